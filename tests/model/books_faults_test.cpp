// Regressions of the account list and the group tree under bad input: each
// test is named after the fault it reproduces.
#include "tests/model/books_fixture.h"

namespace books_test {
namespace {

using namespace model;

// Names were checked before they were cut to the field: two long names
// sharing the stored prefix were both accepted and stored as one name.
TEST_F(BooksTest, LongAccountNamesSharingTheStoredPrefixWereStoredTwice) {
  const std::string stem(50, 'L');
  const int a = Add(stem + "ABCD", kGrpDebtors);
  ASSERT_GE(a, 0);
  EXPECT_EQ(acc().GetAccName(a), stem);
  host.ExpectMessage(61207);
  EXPECT_EQ(Add(stem + "WXYZ", kGrpDebtors), -1);
  const int other = Add("Other", kGrpDebtors);
  ASSERT_GE(other, 0);
  AccRec r;
  ASSERT_EQ(acc().GetAcc(other, r), 1);
  r.name = stem + "Q";
  host.ExpectMessage(61207);
  EXPECT_EQ(acc().ModifyAcc(other, r), 0);
  EXPECT_EQ(acc().GetAccName(other), "Other");
}

TEST_F(BooksTest, LongGroupNamesSharingTheStoredPrefixWereStoredTwice) {
  const std::string stem(51, 'G');
  const int g = AddGroup(stem + "ABC", kGrpDebtors);
  ASSERT_GE(g, 0);
  host.ExpectMessage(61207);
  EXPECT_EQ(AddGroup(stem + "XYZ", kGrpDebtors), -1);
  const int other = AddGroup("Other", kGrpDebtors);
  ASSERT_GE(other, 0);
  GrpDef d;
  ASSERT_EQ(grp().GetGrpDef(other, d), 1);
  d.name = stem + "Q";
  host.ExpectMessage(61207);
  EXPECT_EQ(grp().ModifyGrp(other, d), -1);
}

// An empty group name stopped the program in the record check of the save.
TEST_F(BooksTest, AnEmptyGroupNameStoppedTheProgram) {
  host.ExpectMessage(57684);
  EXPECT_EQ(AddGroup("", kGrpDebtors), -1);
  const int g = AddGroup("Named", kGrpDebtors);
  ASSERT_GE(g, 0);
  GrpDef d;
  ASSERT_EQ(grp().GetGrpDef(g, d), 1);
  d.name = "";
  host.ExpectMessage(57684);
  EXPECT_EQ(grp().ModifyGrp(g, d), -1);
}

// Root, Ledger Groups and the reserved slots took accounts; under the
// reserved ones the tree check failed at every later open. They are
// refused, and say why.
TEST_F(BooksTest, AccountsUnderRootStructuralOrReservedGroupsWereAccepted) {
  for (int parent : {0, 1, 5, 6, 7, 8, 9, 10}) {
    SCOPED_TRACE(parent);
    host.ExpectMessage(65240);  // said, not refused silently
    EXPECT_EQ(Add("Misplaced " + std::to_string(parent), parent), -1);
  }
  EXPECT_GE(Add("Direct Item", kGrpItems), 0) << "item, cost centre and service groups take members";
  EXPECT_GE(Add("Direct Centre", kGrpCostCenter), 0);
  const int fine = Add("Placed", kGrpDebtors);
  ASSERT_GE(fine, 0);
  AccRec r;
  ASSERT_EQ(acc().GetAcc(fine, r), 1);
  r.parent = 7;
  host.ExpectMessage(65240);
  EXPECT_EQ(acc().ModifyAcc(fine, r), 0);
  EXPECT_EQ(acc().GetGroup(fine), kGrpDebtors);
  EXPECT_EQ(grp().CheckTree(), 1);
}

}  // namespace
}  // namespace books_test
