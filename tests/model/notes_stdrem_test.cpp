// Standard remarks: trimming, cutting, duplicates per type, the combo fill,
// the exclusive use, and files that are missing, torn or hold bad records.
#include <gtest/gtest.h>

#include <vector>

#include "core/company/global.h"
#include "model/notes/stdrem.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/model/notes_fixture.h"

namespace notes_test {
namespace {

using model::CStdRem;
using model::StdRem;
using model::StdRemRec;

// Checks the list of standard remarks that StdRem() keeps in memory and in the file "stdrem".
// Tests change it through Add, Append or Edit, then compare Records() with OnDisk(), which decodes
// the bytes without the class's own reader, so a matching mistake in its writing and reading
// cannot hide. Damaged files are written by hand and then opened. The object and the global
// network flag are shared by the tests, so TearDown frees the one and resets the other.
class StdRemTest : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    ASSERT_EQ(StdRem().Create(), 1);
  }
  void TearDown() override {
    StdRem().Free();
    core::Global().networkFlag = 0;
    NotesTest::TearDown();
  }
  // The records as stored, decoded straight from the file's bytes.
  std::vector<StdRemRec> OnDisk() {
    std::string bytes = testing_support::ReadFileBytes(dir / "stdrem");
    std::vector<StdRemRec> out;
    // Stops at the last whole record, so a torn tail is not decoded.
    for (size_t at = 0; at + StdRemRec::kSize <= bytes.size(); at += StdRemRec::kSize) {
      const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
      StdRemRec r;
      r.type = plat::GetI32(p, 0);
      r.text = plat::GetStr(p, 4, 504);
      out.push_back(r);
    }
    return out;
  }
};

class FakeCombo : public model::RemarkCombo {
 public:
  std::string GetEditText() const override { return edit; }
  void SetEditText(const std::string& text) override { edit = text; }
  // Clears the list alone; the edit text is a separate member that a test can preset and inspect.
  void ResetContent() override { items.clear(); }
  void AddString(const std::string& text) override { items.push_back(text); }
  std::string edit;
  std::vector<std::string> items;
};

TEST_F(StdRemTest, AddTrimsCutsAndRefusesTheSameTextForTheSameType) {
  EXPECT_EQ(StdRem().Add(3, "  Paid by cheque  "), 1);
  EXPECT_EQ(StdRem().Add(3, "Paid by cheque"), 0) << "same text, same type";
  EXPECT_EQ(StdRem().Add(3, "   Paid by cheque "), 0) << "same once trimmed";
  EXPECT_EQ(StdRem().Add(4, "Paid by cheque"), 1) << "another type";
  EXPECT_EQ(StdRem().Add(3, "paid by cheque"), 1) << "case counts";
  std::string long600(600, 'x');
  // The repeating alphabet makes a cut at the wrong end or place visible, which a run of one
  // letter would not.
  for (size_t i = 0; i < long600.size(); ++i) long600[i] = char('a' + i % 26);
  EXPECT_EQ(StdRem().Add(5, long600), 1);
  std::vector<StdRemRec> disk = OnDisk();
  // Two of the six adds were refused, so the long text is the fourth record, at index 3.
  ASSERT_EQ(disk.size(), 4u);
  EXPECT_EQ(disk[0].type, 3);
  EXPECT_EQ(disk[0].text, "Paid by cheque");
  EXPECT_EQ(disk[1].type, 4);
  EXPECT_EQ(disk[3].text, long600.substr(0, 500));
  // Read back by a fresh open.
  ASSERT_EQ(StdRem().Open(), 1);
  ASSERT_EQ(StdRem().Records().size(), 4u);
  EXPECT_EQ(StdRem().Records()[3].text.size(), 500u);
}

TEST_F(StdRemTest, EveryWriterRefusesABadTypeOrAnEmptyText) {
  struct Case {
    const char* what;
    int type;
    const char* text;
  } const cases[] = {
      {"negative type", -1, "x"}, {"type 24", 24, "x"}, {"huge type", 1 << 30, "x"},
      {"empty", 2, ""},           {"only blanks", 2, "   \t "},
  };
  for (const Case& c : cases) {
    // Both ways in are tried with each case. A tab counts as blank, so the last text is empty once
    // trimmed.
    EXPECT_EQ(StdRem().Add(c.type, c.text), 0) << c.what;
    EXPECT_EQ(StdRem().Append(c.type, c.text), 0) << c.what;
  }
  EXPECT_TRUE(StdRem().Records().empty());
  // Append checks for blank text but does not trim, unlike Add.
  EXPECT_EQ(StdRem().Append(2, " as imported "), 1) << "the import's text is kept as given";
  EXPECT_EQ(StdRem().Records()[0].text, " as imported ");
  StdRem().editDialog = [](CStdRem::Array& a) {
    a.push_back({30, "bad type"});
    return true;
  };
  // One bad record refuses the whole edit, even though the dialog said OK; the file keeps its
  // single record.
  EXPECT_EQ(StdRem().Edit(), 0);
  EXPECT_EQ(OnDisk().size(), 1u);
  // TearDown leaves this hook alone, so a test that sets it clears it.
  StdRem().editDialog = nullptr;
}

TEST_F(StdRemTest, EditStoresTheDialogsCopyOnOkOnly) {
  ASSERT_EQ(StdRem().Add(0, "one"), 1);
  StdRem().editDialog = [](CStdRem::Array& a) {
    // The hook works on a copy: after a cancel the stored text must still read "one".
    a[0].text = "changed";
    return false;
  };
  EXPECT_EQ(StdRem().Edit(), 0);
  EXPECT_EQ(StdRem().Records()[0].text, "one");
  StdRem().editDialog = [](CStdRem::Array& a) {
    a.push_back({7, "seven"});
    return true;
  };
  EXPECT_EQ(StdRem().Edit(), 1);
  EXPECT_EQ(OnDisk().size(), 2u);
  EXPECT_EQ(OnDisk()[1].text, "seven");
  StdRem().editDialog = nullptr;
}

TEST_F(StdRemTest, PerTypeViewsAndTheComboKeepFileOrderAndTheTypedText) {
  for (auto [type, text] : std::vector<std::pair<int, const char*>>{
           {1, "a1"}, {2, "b1"}, {1, "a2"}, {2, "b2"}, {1, "a3"}})
    ASSERT_EQ(StdRem().Add(type, text), 1);
  const CStdRem::Array& all = StdRem().Records();
  EXPECT_EQ(CStdRem::CountOfType(1, all), 3);
  EXPECT_EQ(CStdRem::CountOfType(9, all), 0);
  // The file order is a1, b1, a2, b2, a3. Positions within a type count from 0, so the third of
  // type 1 is a3, and the second of type 2 sits at index 3 of the whole array. A position past the
  // end gives -1 and a negative one an empty text.
  EXPECT_EQ(CStdRem::GetNth(1, 2, all), "a3");
  EXPECT_EQ(CStdRem::IndexOf(2, 1, all), 3);
  EXPECT_EQ(CStdRem::IndexOf(2, 2, all), -1);
  EXPECT_EQ(CStdRem::GetNth(2, -1, all), "");
  FakeCombo combo;
  combo.edit = "typed so far";
  // The stale entry shows that filling empties the list first, while the text being typed must
  // survive.
  combo.items = {"stale"};
  StdRem().FillCombo(1, combo);
  EXPECT_EQ(combo.items, (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(combo.edit, "typed so far");
}

TEST_F(StdRemTest, RefusedExclusiveUseAddsNothing) {
  // With the flag set, Add needs exclusive use. Message 1443 is answered No, 57659 follows, and
  // neither memory nor file may gain a record.
  core::Global().networkFlag = 1;
  host.ExpectMessage(1443, core::kIdNo);
  host.ExpectMessage(57659);
  EXPECT_EQ(StdRem().Add(1, "x"), 0);
  EXPECT_TRUE(StdRem().Records().empty());
  EXPECT_TRUE(OnDisk().empty());
}

TEST_F(StdRemTest, AMissingFileOpensEmptyAndIsCreated) {
  plat::RemoveFile(dir / "stdrem");
  ASSERT_FALSE(plat::FileExists(dir / "stdrem"));
  EXPECT_EQ(StdRem().Open(), 1);
  EXPECT_TRUE(StdRem().Records().empty());
  EXPECT_TRUE(plat::FileExists(dir / "stdrem"));
}

TEST_F(StdRemTest, ATornFileKeepsItsWholeRecordsAndDropsBadOnes) {
  ASSERT_EQ(StdRem().Add(1, "kept"), 1);
  ASSERT_EQ(StdRem().Add(2, "caf\xe9 cr\xe8me"), 1);  // Windows-1252 bytes
  std::string bytes = testing_support::ReadFileBytes(dir / "stdrem");
  // A third record with a type no voucher has, and a torn fourth.
  std::string bad(StdRemRec::kSize, '\0');
  // The type's low byte comes first, so this reads as type 99. The text "z" is not empty, so the
  // type alone gets the record dropped.
  bad[0] = 99;
  bad[4] = 'z';
  // A text field without a terminator is cut to 500 characters.
  testing_support::WriteFileBytes(dir / "stdrem", bytes + bad + std::string(100, 'q'));
  // Removed so that Open has only the data file's bytes to go by, not what the earlier adds left
  // beside it.
  plat::RemoveFile(dir / "stdrem.ctr");
  ASSERT_EQ(StdRem().Open(), 1);
  ASSERT_EQ(StdRem().Records().size(), 2u);
  EXPECT_EQ(StdRem().Records()[1].text, "caf\xe9 cr\xe8me");
  EXPECT_EQ(StdRem().DroppedAtOpen(), 1);
  EXPECT_TRUE(StdRem().TornAtOpen());
  ASSERT_EQ(StdRem().Add(3, "third"), 1);
  // After the next add the file is exactly three records long, so the bad record and the 100 stray
  // bytes are gone from disk too.
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "stdrem").size(), 3 * StdRemRec::kSize);
}

TEST_F(StdRemTest, AnUnterminatedTextIsReadAsItsFirst500Characters) {
  std::string rec(StdRemRec::kSize, 'k');
  // Sets the four type bytes to 1 and leaves the text field all "k", with no zero byte to end it.
  rec[0] = 1, rec[1] = rec[2] = rec[3] = 0;
  testing_support::WriteFileBytes(dir / "stdrem", rec);
  plat::RemoveFile(dir / "stdrem.ctr");
  ASSERT_EQ(StdRem().Open(), 1);
  ASSERT_EQ(StdRem().Records().size(), 1u);
  EXPECT_EQ(StdRem().Records()[0].text, std::string(500, 'k'));
}

}  // namespace
}  // namespace notes_test
