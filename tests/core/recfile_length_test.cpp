// Record-file lengths known inside a write section: every write through any
// record file of the table keeps them right, a new section measures afresh,
// and a read past the end is still fatal.
#include <gtest/gtest.h>

#include "core/company/global.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "tests/core/company_dir.h"
#include "tests/support/scripted_host.h"

using namespace testing_support;

namespace {

class RecFileLength : public CompanyDirTest {
 protected:
  void SetUp() override {
    CompanyDirTest::SetUp();
    // Set before the sync object is created and opened. TearDown closes that object first and then
    // puts the global flag back to 0 for later tests.
    core::Global().networkFlag = 1;
    ASSERT_EQ(core::Sync().Create(), 1);
    ASSERT_EQ(core::Sync().Open(), 1);
    WriteFileBytes(Path("t"), TestRecords(1, 0, 3));
    WriteFileBytes(Path("t.ctr"), CounterBytes(3));
  }
  void TearDown() override {
    core::Sync().CloseSync();
    core::Global().networkFlag = 0;
    CompanyDirTest::TearDown();
  }
  // The pointer is valid only while `s` lives. A temporary string lasts until the end of the full
  // expression, so pass the result straight to a call and do not store it.
  static const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
  // Index stamp of record `i` as read through `t`.
  static int32_t StampAt(core::CRecFile& t, int32_t i) {
    uint8_t b[kTestRec];
    // TestRecords puts the generation at byte 0 and the record's index at byte 4. -1 is no valid
    // index, so a failed read cannot look like a match.
    return t.Get(b, i, 0) ? plat::GetI32(b, 4) : -1;
  }
  ScriptedHost host;
};

TEST_F(RecFileLength, WritesThroughEveryHandleOfTheTableMoveTheKnownLength) {
  core::CRecFile a("t", kTestRec), b("t", kTestRec);
  ASSERT_EQ(a.Open(), 1);
  ASSERT_EQ(b.Open(), 1);
  // The known length applies only inside a held write section, hence the check of held() before
  // any count.
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  EXPECT_EQ(a.GetCount(), 3);  // learnt
  EXPECT_EQ(b.GetCount(), 3);
  // Appends through the other handle, checked and raw.
  ASSERT_EQ(b.Put(Bytes(TestRecords(1, 3, 1)), 3, 0), 1);
  // `a` has already learnt 3 and writes nothing here. It must still report 3 + 1 + 1 = 5, so the
  // length belongs to the table and not to one handle.
  ASSERT_EQ(b.PutRaw(Bytes(TestRecords(1, 4, 1)), 4), 1);
  EXPECT_EQ(a.GetCount(), 5);
  uint8_t part[4];
  EXPECT_EQ(a.GetP(part, 4, 0, 4, 4), 1) << "a part read of the appended record passes its check";
  EXPECT_EQ(StampAt(a, 4), 4);
  ASSERT_EQ(a.PutN(Bytes(TestRecords(1, 5, 2)), 5, 2, 0), 1);
  EXPECT_EQ(b.GetCount(), 7);
  section.End();
  // The section is over, so agreement with the 7 counted inside it shows the tracked length had
  // not drifted from the file.
  EXPECT_EQ(a.GetCount(), 7);
}

TEST_F(RecFileLength, ANewSectionMeasuresWhatOthersWroteBetween) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  EXPECT_EQ(t.GetCount(), 3);
  section.End();
  // Another program appends two records between the sections.
  {
    // Written through a plain file handle, so no record file object learns of the append.
    plat::File f = plat::OpenFile(Path("t"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    // 16 bytes at offset 24 extend the file from 3 to 5 records. The counter file is left at 3.
    ASSERT_EQ(f.WriteAt(TestRecords(2, 3, 2).data(), 2 * kTestRec, 3 * kTestRec), size_t(2 * kTestRec));
  }
  core::WriteSection next(core::SectionId::kStockValue);
  ASSERT_TRUE(next.held());
  // A length kept from the first section would give 3 here and make the read of record 4 below
  // fatal.
  EXPECT_EQ(t.GetCount(), 5);
  uint8_t part[4];
  EXPECT_EQ(t.GetP(part, 4, 0, 4, 0), 1);
  // Generation 2 proves that the bytes come from the outside append.
  EXPECT_EQ(plat::GetI32(part, 0), 2);
  next.End();
}

TEST_F(RecFileLength, ACheckPastTheKnownEndIsStillFatal) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  // Learns the length first, so the part read below is checked against the known value: index 3
  // needs 4 records.
  EXPECT_EQ(t.GetCount(), 3);
  host.ExpectMessage(1411, core::kIdOk);
  uint8_t part[4];
  EXPECT_THROW(t.GetP(part, 3, 0, 4, 0), core::FatalStop);
  EXPECT_NE(ReadFileBytes(Path("postInfo")).find("CheckSizeP failed.\nindex=3, count=1"), std::string::npos);
  section.End();
}

TEST_F(RecFileLength, ATruncatedTableIsMeasuredAgain) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  ASSERT_EQ(t.PutN(Bytes(TestRecords(1, 3, 3)), 3, 3, 0), 1);
  EXPECT_EQ(t.GetCount(), 6);
  // The known length of 6 must not outlive the cut. The table is opened again before it is
  // counted.
  ASSERT_EQ(t.Truncate(2), 1);
  ASSERT_EQ(t.Open(), 1);
  EXPECT_EQ(t.GetCount(), 2);
  host.ExpectMessage(1411, core::kIdOk);
  uint8_t part[4];
  // Index 2 is the first one past the new end. With a stale length of 6 it would pass the check.
  EXPECT_THROW(t.GetP(part, 2, 0, 4, 0), core::FatalStop);
  section.End();
}

}  // namespace
