// CAccMatrix over its node file.
#include <gtest/gtest.h>

#include "core/company/global.h"
#include "model/accounts/amat.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace {

using model::CAccMatrix;

// Each test gets a temporary directory of its own as the company path, where the numbered matrices
// keep their files. The path is cleared in TearDown, while the directory still exists, because it
// is global and would outlast the test.
class AmatTest : public ::testing::Test {
 protected:
  void SetUp() override { core::Global().SetCompanyPath(dir.path()); }
  void TearDown() override { core::Global().SetCompanyPath(""); }
  testing_support::TempDir dir;
};

TEST_F(AmatTest, NewMatrixHasFifteenThousandEmptyHeads) {
  CAccMatrix m;
  ASSERT_EQ(m.Open(3), 1);
  // One head of 24 bytes for each of 15000 accounts makes 360000 bytes. The matrix number is
  // padded to four digits in the file name.
  EXPECT_EQ(plat::FileSize(dir / "amat0003"), 360000);
  EXPECT_EQ(m.GetTotal(14999), 0.0);
  // A cursor of -1 starts the walk at the first pair.
  int cursor = -1;
  double amt = 0;
  EXPECT_EQ(m.NextPair(5, &cursor, &amt), 0);
}

TEST_F(AmatTest, PairsTotalsAndIterationInCreationOrder) {
  CAccMatrix m;
  ASSERT_EQ(m.Open(1), 1);
  EXPECT_EQ(m.SubPair(7, 8, 5.0), 0) << "a missing pair is not created by SubPair";
  // Starting from 1 proves that GetPair writes the flag when nothing is found.
  int found = 1;
  EXPECT_EQ(m.GetPair(7, 8, &found), 0.0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(plat::FileSize(dir / "amat0001"), 360000) << "SubPair wrote nothing";
  EXPECT_EQ(m.AddPair(7, 8, 5.0), 1) << "AddPair creates a missing pair";
  EXPECT_EQ(m.SetPair(7, 2, 1.25), 1);
  EXPECT_EQ(m.AddPair(7, 8, 2.5), 1);
  EXPECT_EQ(m.SubPair(7, 2, 0.25), 1);
  EXPECT_EQ(m.GetPair(7, 8, &found), 7.5);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(plat::FileSize(dir / "amat0001"), 360000 + 2 * 24) << "one node per pair";

  int cursor = -1;
  double amt = 0;
  ASSERT_EQ(m.NextPair(7, &cursor, &amt), 1);
  // The cursor holds the contra account of the pair just returned. 8 comes before 2 because its
  // pair was created first; the numbers are not sorted.
  EXPECT_EQ(cursor, 8);
  EXPECT_EQ(amt, 7.5);
  ASSERT_EQ(m.NextPair(7, &cursor, &amt), 1);
  EXPECT_EQ(cursor, 2);
  EXPECT_EQ(amt, 1.0);
  EXPECT_EQ(m.NextPair(7, &cursor, &amt), 0) << "after the last pair";

  EXPECT_EQ(m.SetTotal(7, 100.0), 1);
  EXPECT_EQ(m.AddTotal(7, 5.5), 1);
  // The total is kept apart from the pairs: it is 100 + 5.5 here, while the pairs add up to 8.5.
  EXPECT_EQ(m.GetTotal(7), 105.5);
  EXPECT_EQ(m.SubTotal(7, 0.5), 1);
  EXPECT_EQ(m.GetTotal(7), 105.0);

  // The file keeps its content across handles.
  CAccMatrix again;
  // The first handle is still open, so its changes can be read without closing it.
  ASSERT_EQ(again.Open(1), 1);
  EXPECT_EQ(again.GetTotal(7), 105.0);
  EXPECT_EQ(again.GetPair(7, 2, &found), 1.0);
}

TEST_F(AmatTest, AccountsOutsideTheTableDoNothing) {
  CAccMatrix m;
  ASSERT_EQ(m.OpenTemp(), 1);
  struct Case {
    int account, contra;
  } const cases[] = {{-1, 3}, {3, -1}, {15000, 3}, {3, 15000}, {-7, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.account << "," << c.contra);
    int found = 1;
    EXPECT_EQ(m.SetPair(c.account, c.contra, 1.0), 0);
    EXPECT_EQ(m.AddPair(c.account, c.contra, 1.0), 0);
    EXPECT_EQ(m.GetPair(c.account, c.contra, &found), 0.0);
    EXPECT_EQ(found, 0);
  }
  EXPECT_EQ(m.SetTotal(-1, 4.0), 0);
  EXPECT_EQ(m.AddTotal(15000, 4.0), 0);
  EXPECT_EQ(m.GetTotal(-1), 0.0);
  int cursor = -1;
  double amt = 0;
  EXPECT_EQ(m.NextPair(-1, &cursor, &amt), 0);
}

TEST_F(AmatTest, ResetEmptiesAndADamagedChainEndsTheWalk) {
  CAccMatrix m;
  ASSERT_EQ(m.Open(2), 1);
  ASSERT_EQ(m.SetPair(4, 5, 3.0), 1);
  ASSERT_EQ(m.SetTotal(4, 9.0), 1);
  ASSERT_EQ(m.Reset(), 1);
  // Reset drops the pair nodes and leaves only the heads, so the file is back to its first size.
  EXPECT_EQ(plat::FileSize(dir / "amat0002"), 360000);
  EXPECT_EQ(m.GetTotal(4), 0.0);

  // A head whose next points back at itself (a damaged file) must not loop.
  ASSERT_EQ(m.SetPair(4, 5, 3.0), 1);
  // The handle is closed before its file is rewritten from outside and opened again afterwards to
  // read the damaged bytes.
  m.Close();
  std::string bytes = testing_support::ReadFileBytes(dir / "amat0002");
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  // Node 15000 is the first after the heads, and its next field takes four bytes from offset 16,
  // lowest byte first. Writing 4 closes a loop from head 4 to the pair and back.
  p[15000 * 24 + 16] = 4;  // the pair node's next -> node 4
  p[15000 * 24 + 17] = p[15000 * 24 + 18] = p[15000 * 24 + 19] = 0;
  testing_support::WriteFileBytes(dir / "amat0002", bytes);
  ASSERT_EQ(m.Open(2), 1);
  int found = 0;
  // Contra 6 is not in the chain, so the search has to go past the pair and meet the bad link.
  EXPECT_EQ(m.GetPair(4, 6, &found), 0.0);
  EXPECT_EQ(found, 0);
  // A cursor of 5 continues after the only pair, so this walk follows the same bad link and has to
  // end there.
  int cursor = 5;
  double amt = 0;
  EXPECT_EQ(m.NextPair(4, &cursor, &amt), 0);
}

}  // namespace
