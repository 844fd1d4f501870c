// The group tree: predefined groups, user groups, deletes, masks and the
// tree check with its repair.
#include <gtest/gtest.h>

#include "core/host/msgbox.h"
#include "model/groups/grp.h"
#include "tests/model/books_fixture.h"

namespace books_test {
namespace {

using namespace model;

// Drives the group table through the fixture's company, where each test starts from the predefined
// groups and two internal accounts. Tests build user groups with AddGroup, change them through
// grp(), and mostly use CheckTree as the verdict on parent, child, sibling and member links. Group
// records also hold the heads of the account chains, so the two damage tests mend both sides in
// order: members cleared, group links rebuilt, accounts chained again. Message boxes are queued on
// the scripted host before the call that raises them.
TEST_F(BooksTest, NewCompanyHasExactlyThePredefinedGroupsAndASoundTree) {
  for (int i = 0; i < kGrpSlots; ++i) EXPECT_EQ(grp().IsInUse(i), i < kPredefGrpCount ? 1 : 0) << i;
  // Slots 5 to 10 are in use but hang under no parent, so the tree check has to accept them as
  // they are.
  for (int i = 5; i <= 10; ++i) {
    EXPECT_EQ(grp().GetParent(i), -1);
    EXPECT_EQ(grp().GetFlags(i), 5u);
  }
  EXPECT_EQ(grp().CheckTree(), 1);
  EXPECT_EQ(grp().NameList().Count(), kPredefGrpCount);
  // Every predefined group is a child of its tabled parent, in table order.
  EXPECT_EQ(grp().Slot(kGrpLedger).firstChild, 11);
  EXPECT_EQ(grp().Slot(14).firstChild, 23);
  EXPECT_EQ(grp().Slot(23).nextGroup, 24);
  EXPECT_EQ(grp().Slot(27).nextGroup, 28);
  // Slots 29 and 31 lie under group 15, so the sibling chain of group 14 jumps from 28 straight to
  // 42.
  EXPECT_EQ(grp().Slot(28).nextGroup, 42);
  // The table reads back the same from the file.
  ASSERT_EQ(grp().Load(), 1);
  EXPECT_EQ(grp().GetName(31), "Sundry Creditors");
  EXPECT_EQ(grp().Slot(39).masks, PredefGrp(39).masks);
  EXPECT_EQ(grp().CheckTree(), 1);
}

TEST_F(BooksTest, UserGroupsTakeTheFirstFreeSlotFromSixty) {
  int a = AddGroup("North", kGrpDebtors);
  EXPECT_EQ(a, 60);
  int b = AddGroup("South", kGrpDebtors);
  EXPECT_EQ(b, 61);
  EXPECT_EQ(grp().DeleteGrp(a), 1);
  EXPECT_EQ(grp().IsInUse(a), 0);
  EXPECT_EQ(AddGroup("East", kGrpDebtors), 60) << "a deleted slot is taken again";
  EXPECT_EQ(grp().CheckTree(), 1);
  host.ExpectMessage(61207);
  EXPECT_EQ(AddGroup("EAST", kGrpCreditors), -1) << "names are unique within a kind without case";
  EXPECT_EQ(AddGroup("East", kGrpItems), 62) << "another kind may share the name";
  // AddGroup sets only a name and a parent, so the item kind is taken over from the parent.
  EXPECT_EQ(grp().GetKind(62), kKindItem);
}

TEST_F(BooksTest, RevenueParentBecomesOtherRevenuesAndMovesKeepMasks) {
  // The requested parent is replaced on adding, and masks and flags then come from the group that
  // was really used.
  int g = AddGroup("Commission", kGrpRevenue);
  ASSERT_GE(g, 60);
  EXPECT_EQ(grp().GetParent(g), kGrpOtherRevenues);
  EXPECT_EQ(grp().Slot(g).masks, grp().Slot(kGrpOtherRevenues).masks);
  EXPECT_EQ(grp().Slot(g).flags, grp().Slot(kGrpOtherRevenues).flags);

  GrpDef d;
  ASSERT_EQ(grp().GetGrpDef(g, d), 1);
  d.parent = kGrpDebtors;
  EXPECT_EQ(grp().ModifyGrp(g, d), 1);
  EXPECT_EQ(grp().GetParent(g), kGrpDebtors);
  EXPECT_EQ(grp().Slot(g).masks, grp().Slot(kGrpOtherRevenues).masks) << "a moved group keeps its masks";
  EXPECT_EQ(grp().CheckTree(), 1);

  // A group cannot move under its own subtree.
  int child = AddGroup("Sub", g);
  d.parent = child;
  // The call still returns 1 with the parent left unchanged, so the result alone does not tell
  // whether the move took place.
  EXPECT_EQ(grp().ModifyGrp(g, d), 1);
  EXPECT_EQ(grp().GetParent(g), kGrpDebtors);
  EXPECT_EQ(grp().CheckTree(), 1);
}

TEST_F(BooksTest, JournalOptionOpensCashAndBankToJournals) {
  grp().RefreshMasks(true);
  for (int g : {int(kGrpBank), int(kGrpCash), int(kGrpBankOd)})
    for (int m = 0; m < 4; ++m) EXPECT_TRUE(grp().Slot(g).masks[size_t(m)] & 2u) << g << "/" << m;
  EXPECT_EQ(grp().HasVouBit(kGrpCash, 1, 1), 1);
  // Switching the option off must clear bit 1 (value 2) in all four masks again, not merely stop
  // setting it.
  grp().RefreshMasks(false);
  for (int g : {int(kGrpBank), int(kGrpCash), int(kGrpBankOd)})
    for (int m = 0; m < 4; ++m) EXPECT_FALSE(grp().Slot(g).masks[size_t(m)] & 2u) << g << "/" << m;
}

TEST_F(BooksTest, GroupDeletesAreRefusedWithTheirMessages) {
  struct Case {
    int parent;
    bool child;  // a subgroup (else an account) under the group
    const char* what;
  } const cases[] = {
      {kGrpDebtors, false, "accounts"},
      {kGrpDebtors, true, "sub groups"},
      {kGrpItems, false, "items"},
      {kGrpCostCenter, true, "cost center groups"},
  };
  // The counter keeps names distinct: the refused groups stay in the table, and a repeated name
  // within a kind would be refused.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int g = AddGroup("G" + std::to_string(n), c.parent);
    ASSERT_GE(g, 60);
    if (c.child) ASSERT_GE(AddGroup("C" + std::to_string(n), g), 60);
    else ASSERT_GE(Add("A" + std::to_string(n), g), 2);
    ++n;
    host.ExpectMessage(61209);
    EXPECT_EQ(grp().DeleteGrp(g), 0);
    // All four refusals share one message number, so only the text shows which reason was found.
    EXPECT_NE(host.seen().back().text.find(c.what), std::string::npos) << host.seen().back().text;
    EXPECT_EQ(grp().IsInUse(g), 1);
  }
  // Debtors holds subgroups from the first two cases by now, yet the message for predefined groups
  // comes up, so that test goes first.
  host.ExpectMessage(57733);
  EXPECT_EQ(grp().DeleteGrp(kGrpDebtors), 0);
}

TEST_F(BooksTest, SiblingLoopFailsTheTreeCheckAndTheRepairRestoresIt) {
  int a = AddGroup("A", kGrpDebtors);
  int b = AddGroup("B", kGrpDebtors);
  int acc1 = Add("Party 1", a);
  int acc2 = Add("Party 2", b);
  ASSERT_EQ(grp().CheckTree(), 1);
  // B's next points back at A: a loop in the sibling chain, as saved.
  const_cast<GrpRec&>(grp().Slot(b)).nextGroup = a;
  // Going through the file shows that loading keeps the damaged link as it is and leaves finding
  // it to CheckTree.
  ASSERT_EQ(grp().Save(), 1);
  ASSERT_EQ(grp().Load(), 1);
  EXPECT_EQ(grp().CheckTree(), 0);

  grp().ClearMembers();
  ASSERT_EQ(grp().RebuildLinks(), 1);
  acc().RebuildChains();
  EXPECT_EQ(grp().CheckTree(), 1);
  EXPECT_EQ(grp().Slot(a).nextGroup, b);
  EXPECT_EQ(grp().Slot(b).nextGroup, -1);
  EXPECT_EQ(grp().GetFirstMember(a), acc1);
  EXPECT_EQ(grp().GetFirstMember(b), acc2);
  // Neither party sits directly under Debtors; the count of 2 comes from its subgroups A and B.
  EXPECT_EQ(grp().CountAccs(kGrpDebtors), 2);
}

TEST_F(BooksTest, AnAccountOnTwoChainsFailsTheTreeCheck) {
  int a = AddGroup("A", kGrpDebtors);
  int b = AddGroup("B", kGrpDebtors);
  int p1 = Add("P1", a);
  Add("P2", b);
  ASSERT_EQ(grp().CheckTree(), 1);
  grp().SetFirstMember(b, p1);  // P1 now also heads B's chain
  // P1 can now be reached from A and from B, while P2 is no longer at the head of its own chain.
  EXPECT_EQ(grp().CheckTree(), 0);
  grp().ClearMembers();
  grp().RebuildLinks();
  acc().RebuildChains();
  EXPECT_EQ(grp().CheckTree(), 1);
}

TEST_F(BooksTest, GroupFiltersHintsAndSplits) {
  int g = AddGroup("North", kGrpDebtors);
  grp().FilterByKind(kKindItem);
  EXPECT_EQ(grp().NameList().VisibleCount(), 1);  // Item Groups
  grp().FilterUnderGroup(model::UnderGroup::kOnly, kGrpDebtors);
  // Groups hidden by the item filter are visible again, so this filter starts from the whole list
  // instead of narrowing the last result.
  EXPECT_EQ(grp().NameList().VisibleCount(), 2);
  grp().ShowAllNames();
  grp().FilterAccHolders();
  EXPECT_FALSE(grp().NameList().IsVisible(kGrpRevenue));
  EXPECT_FALSE(grp().NameList().IsVisible(7));
  EXPECT_TRUE(grp().NameList().IsVisible(g));
  grp().FilterMainByKind(kKindAccount);
  EXPECT_TRUE(grp().NameList().IsVisible(14));   // Current Assets, under Ledger Groups
  EXPECT_FALSE(grp().NameList().IsVisible(28));  // Sundry Debtors, under Current Assets
  std::string hint;
  grp().GetHint(g, hint);
  EXPECT_EQ(hint, "'North' Under : 'Sundry Debtors'");
  grp().GetHint(kGrpRoot, hint);
  EXPECT_EQ(hint, "'Root'");
  CcSplit s;
  grp().GetCcSplit(g, s);
  EXPECT_EQ(s.dcssType, 1) << "a user group without a split asks";
  // The climb stops at the predefined group Debtors, although that group itself sits under 14.
  EXPECT_EQ(grp().GetTopGroup(g), kGrpDebtors);
  EXPECT_EQ(grp().IsUnder(g, 14), 1);
  EXPECT_EQ(grp().IsUnder(14, g), 0);
  EXPECT_EQ(grp().FindByName("north", -1), g);
  // A kind of -1 searches every kind; a given kind limits the match, and North is an account
  // group.
  EXPECT_EQ(grp().FindByName("north", kKindItem), -1);
}

// The check counted its visits in the accounts' work marks and left them
// set, which a report reads as the accounts a person chose.
TEST_F(BooksTest, TreeCheckLeftAWorkMarkOnEveryAccount) {
  const int party = Add("Anand Stores", kGrpDebtors);
  const int item = Add("Rice", kGrpItems);
  const int bank = Add("State Bank", kGrpBank);
  for (int a : {party, item, bank}) ASSERT_GE(a, 0);
  EXPECT_EQ(grp().CheckTree(), 1);
  // The loop starts at row 0, so the two internal accounts are checked along with the three added
  // here.
  for (int a = 0; a < acc().GetRecCount(); ++a) EXPECT_EQ(acc().GetWork(a), 0) << acc().GetAccName(a);
}

}  // namespace
}  // namespace books_test
