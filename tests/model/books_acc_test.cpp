// The account list: internal accounts, uniqueness, the table limit, slot
// reuse, deletes, locks, indexes and filters.
#include <gtest/gtest.h>

#include "model/accounts/acc.h"
#include "model/accounts/amat.h"
#include "tests/model/books_fixture.h"

namespace books_test {
namespace {

using namespace model;

// Rows 0 and 1 belong to the internal accounts, which is why other tests expect an added account
// at row 2 or higher. FindInternalAcc ignores case and gives -1 for a name that is not internal.
TEST_F(BooksTest, NewCompanyHasTheTwoInternalAccounts) {
  EXPECT_EQ(acc().GetRecCount(), 2);
  EXPECT_EQ(acc().GetAccName(0), "Cash");
  EXPECT_EQ(acc().GetAccName(1), "Profit and Loss Account");
  EXPECT_EQ(acc().GetGroup(0), kGrpCash);
  EXPECT_EQ(acc().GetGroup(1), kGrpProfitLoss);
  EXPECT_EQ(CAccList::FindInternalAcc("CASH"), 0);
  EXPECT_EQ(CAccList::FindInternalAcc("profit and loss account"), 1);
  EXPECT_EQ(CAccList::FindInternalAcc("Bank"), -1);
  EXPECT_EQ(grp().CheckTree(), 1);
  // Reopened from the file, the table is the same.
  ASSERT_EQ(acc().Open(901133), 1);
  EXPECT_EQ(acc().GetRecCount(), 2);
  EXPECT_EQ(acc().FindByName("cash", kKindAccount), 0);
}

// The cases run in order against the same row 0, and each accepted one changes what the next one
// starts from. A new name and a new group are each refused with 57722, while the same letters in
// another case pass.
TEST_F(BooksTest, InternalAccountsKeepTheirNameAndGroup) {
  struct Case {
    const char* name;
    int group;
    int expectedMsg;  // 0 = accepted
    int result;
  } const cases[] = {
      {"Petty Cash", kGrpCash, 57722, 0},
      {"Cash", kGrpBank, 57722, 0},
      {"CASH", kGrpCash, 0, 1},  // a change of case only
      {"cash", kGrpCash, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AccRec r;
    // The row is read afresh on each pass, so a refused name or group is not carried into the next
    // case.
    ASSERT_EQ(acc().GetAcc(0, r), 1);
    r.name = c.name;
    r.parent = c.group;
    if (c.expectedMsg) host.ExpectMessage(c.expectedMsg);
    EXPECT_EQ(acc().ModifyAcc(0, r), c.result);
  }
  // The last accepted case decides the stored name: "Cash" became "CASH" and then "cash".
  EXPECT_EQ(acc().GetAccName(0), "cash");
  EXPECT_EQ(acc().GetGroup(0), kGrpCash);
  // Deleting an internal account has a message of its own, 57721, and leaves the row live.
  host.ExpectMessage(57721);
  EXPECT_EQ(acc().DeleteAcc(1), 0);
  EXPECT_EQ(acc().IsLive(1), true);
}

// Names and codes are compared without regard to case, and only among rows of one kind. An item
// and a ledger can therefore both be called "Widget", and a lookup has to name the kind to tell
// them apart.
TEST_F(BooksTest, UniquenessByKindNameAndCode) {
  int item1 = Add("Widget", kGrpItems, 0, "W-1");
  ASSERT_GE(item1, 2);
  host.ExpectMessage(61207);
  // The name is new here, so the code alone causes the refusal: "w-1" equals "W-1" once case is
  // ignored.
  EXPECT_EQ(Add("Gadget", kGrpItems, 0, "w-1"), -1) << "two items may not share a code";
  host.ExpectMessage(61207);
  EXPECT_EQ(Add("WIDGET", kGrpItems), -1);
  int ledger = Add("Widget", kGrpExpDirect);
  EXPECT_GE(ledger, 2) << "rows of different kinds may share a name";
  EXPECT_EQ(acc().FindByName("widget", kKindItem), item1);
  EXPECT_EQ(acc().FindByName("widget", kKindAccount), ledger);
  // Kind -1 searches across kinds. Both rows match "widget", and the item, which was added first,
  // is returned.
  EXPECT_EQ(acc().FindByName("widget", -1), item1);
  EXPECT_EQ(acc().FindByCode("W-1", kKindItem), item1);
  host.ExpectMessage(57684);
  EXPECT_EQ(Add("", kGrpExpDirect), -1);
  EXPECT_EQ(Add("Commission", kGrpRevenue) >= 0, true);
  // The account was entered under kGrpRevenue but is stored under kGrpOtherRevenues, so the group
  // read back can differ from the one passed in.
  EXPECT_EQ(acc().GetGroup(acc().FindByName("Commission", 0)), kGrpOtherRevenues);
  host.ExpectMessage(65240);
  EXPECT_EQ(Add("Nowhere", 55), -1) << "a group that is not in use is refused";
}

TEST_F(BooksTest, NamesOfBlanksAloneAreRefusedLikeEmptyOnes) {
  // Once stored side by side: " " and "   " as accounts, "  " and "    " as groups.
  for (const char* name : {" ", "   "}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    host.ExpectMessage(57684);
    EXPECT_EQ(Add(name, kGrpExpDirect), -1);
    host.ExpectMessage(57684);
    // The extra blank gives the groups names of two and four blanks, against one and three for the
    // accounts.
    EXPECT_EQ(AddGroup(std::string(name) + " ", kGrpDebtors), -1);
  }
  EXPECT_GE(Add(" Padded ", kGrpExpDirect), 2) << "a name with text between its blanks is a name";
  // The padded name is already held by an account and is still accepted for a group, so the two do
  // not compete for names.
  EXPECT_GE(AddGroup(" Padded ", kGrpDebtors), 60);
}

TEST_F(BooksTest, GetAccOutsideTheTableGivesAnInitialisedRow) {
  // The three indexes are below the table, one past its last row, and far beyond it.
  for (int index : {-1, acc().GetRecCount(), 99999}) {
    AccRec r;
    // The record is filled with old values first, so the checks below prove that a failed GetAcc
    // resets it and does not just leave it alone. In the links cusData and member, -1 means none.
    r.name = "stale";
    r.cusData = 7;
    EXPECT_EQ(acc().GetAcc(index, r), 0);
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.cusData, -1);
    EXPECT_EQ(r.member, -1);
  }
  AccRec r;
  // The index just past the end is refused too: PutAcc overwrites existing rows and does not
  // append.
  EXPECT_EQ(acc().PutAcc(acc().GetRecCount(), r), 0);
}

// With two internal accounts in place, A, B and C take rows 2, 3 and 4. A reused row must carry
// over nothing that was stored under its number, because the matrices are keyed by row and not by
// name.
TEST_F(BooksTest, DeletedSlotsAreReusedLowestFirstAndStartClean) {
  int a = Add("A", kGrpExpDirect);
  int b = Add("B", kGrpExpDirect);
  int c = Add("C", kGrpExpDirect);
  // Something keyed by row b in a numbered matrix.
  {
    CAccMatrix m;
    ASSERT_EQ(m.Open(5), 1);
    // Row b gets a total, a pair of its own and a pair in which it is the contra, so the cleaning
    // has to cover both directions.
    m.SetTotal(b, 40.0);
    m.SetPair(b, a, 3.0);
    m.SetPair(a, b, 4.0);
  }
  int reused = -1;
  // The returned handle must be kept in a variable, since the hook lasts only as long as the
  // handle does.
  const core::Listening reusing = acc().AddSlotReuseHook([&](int row) { reused = row; });
  // Row c is deleted before b, so taking slots in order of deletion would give c first. Only
  // lowest-first gives b.
  ASSERT_EQ(acc().DeleteAcc(c), 1);
  ASSERT_EQ(acc().DeleteAcc(b), 1);
  // Two internal accounts and three added ones, less the two deleted, leave 3.
  EXPECT_EQ(acc().GetLiveCount(), 3);
  EXPECT_EQ(acc().FindByName("B", -1), -1);
  AccRec dead;
  // A deleted row can still be read: GetAcc succeeds and returns the placeholder name. Code that
  // walks the rows must test IsDeleted or IsLive and not rely on GetAcc failing.
  ASSERT_EQ(acc().GetAcc(b, dead), 1);
  EXPECT_EQ(dead.name, "!!DELETED!!");
  EXPECT_TRUE(dead.IsDeleted());

  EXPECT_EQ(Add("D", kGrpExpDirect), b) << "the lowest deleted slot first";
  EXPECT_EQ(reused, b);
  EXPECT_EQ(Add("E", kGrpExpDirect), c);
  EXPECT_EQ(Add("F", kGrpExpDirect), c + 1) << "then the end of the table";
  CAccMatrix m;
  ASSERT_EQ(m.Open(5), 1);
  int found = 0;
  EXPECT_EQ(m.GetTotal(b), 0.0);
  EXPECT_EQ(m.GetPair(b, a, &found), 0.0);
  // A value of 0.0 could also be a stored zero. The found flag shows that the pair itself is gone.
  EXPECT_EQ(found, 0);
  EXPECT_EQ(m.GetPair(a, b, &found), 0.0);
  EXPECT_EQ(grp().CheckTree(), 1);
  // The reload from the file agrees with the incremental updates.
  acc().LoadIndex();
  // The two internal accounts plus A, D, E and F make 6.
  EXPECT_EQ(acc().GetLiveCount(), 6);
  EXPECT_EQ(acc().FindByName("D", 0), b);
  EXPECT_EQ(grp().CheckTree(), 1);
}

TEST_F(BooksTest, DeleteRefusals) {
  // The opening balance of 100 is what blocks this delete; no voucher has been posted to the
  // account.
  int opening = Add("Opening", kGrpDebtors, 100.0);
  host.ExpectMessage(61206);
  EXPECT_EQ(acc().DeleteAcc(opening), 0);
  // With 0 as second argument CanDelete only answers, so the single message expected above belongs
  // to DeleteAcc.
  EXPECT_EQ(acc().CanDelete(opening, 0), 0) << "silent check";
  int used = Add("Used", kGrpDebtors);
  // A use check returns 0 to allow the delete, or the number of the message that refuses it. The
  // name it fills in ends up in the text of that message, as checked below.
  const core::Listening checking = acc().AddUseCheck([&](int row, std::string& name) {
    name = "Retail Sale";
    return row == used ? 61208 : 0;
  });
  host.ExpectMessage(61208);
  EXPECT_EQ(acc().DeleteAcc(used), 0);
  EXPECT_NE(host.seen().back().text.find("Retail Sale"), std::string::npos);
  EXPECT_EQ(acc().IsLive(used), true);
}

// The account list's delete checks and slot-reuse hooks stay while their
// handles live: an ended one neither refuses a delete nor hears of a reused row.
TEST_F(BooksTest, UseChecksAndReuseHooksLeaveWithTheirHandles) {
  const int used = Add("Used", kGrpDebtors);
  int heardByEnded = -1, heardByLive = -1;
  core::Listening ended = acc().AddSlotReuseHook([&](int row) { heardByEnded = row; });
  const core::Listening live = acc().AddSlotReuseHook([&](int row) { heardByLive = row; });
  // This check refuses just the one row, and it has to be ended before that row can be deleted.
  core::Listening checking = acc().AddUseCheck([&](int row, std::string&) { return row == used ? 61208 : 0; });
  EXPECT_EQ(acc().CanDelete(used, 0), 0);
  checking.Reset();
  EXPECT_EQ(acc().CanDelete(used, 0), 1);
  ASSERT_EQ(acc().DeleteAcc(used), 1);
  // The hook is ended after the delete but before the slot is taken again. Hooks run when a row is
  // reused, so this one must hear nothing.
  ended.Reset();
  EXPECT_EQ(Add("Taker", kGrpDebtors), used) << "the deleted slot is taken again";
  EXPECT_EQ(heardByLive, used);
  EXPECT_EQ(heardByEnded, -1);
}

TEST_F(BooksTest, LocksAndHints) {
  int a = Add("Ravi Traders", AddGroup("North", kGrpDebtors));
  EXPECT_EQ(acc().IsLocked(a), 0);
  acc().ToggleLock(a);
  EXPECT_EQ(acc().IsLocked(a), 1);
  AccRec r;
  acc().GetAcc(a, r);
  // ToggleLock writes the flag into the account's record, so a copy read before the call would
  // hold the old state.
  EXPECT_EQ(r.flags & kAccLocked, kAccLocked) << "the lock is stored";
  acc().ToggleLock(a);
  EXPECT_EQ(acc().IsLocked(a), 0);
  std::string hint;
  acc().GetAccHint(a, hint);
  // For a user's group the hint adds the predefined group above it in brackets. Cash sits directly
  // in a predefined group, so its hint below has no brackets.
  EXPECT_EQ(hint, "'Ravi Traders' Under : 'North' (Sundry Debtors), No Vouchers");
  acc().GetAccHint(0, hint);
  EXPECT_EQ(hint, "'Cash' Under : 'Cash-in-hand', No Vouchers");
}

TEST_F(BooksTest, IndexesAreSortedAndFiltered) {
  Add("beta", kGrpExpDirect);
  Add("Alpha", kGrpExpDirect);
  Add("alpha", kGrpItems, 0, "AL");
  core::ListboxServer& names = acc().NameIndex();
  // Two internal accounts and the three added here. An index counts every row, hidden or not;
  // VisibleCount gives what a filter leaves.
  ASSERT_EQ(names.Count(), 5);
  EXPECT_EQ(names.NameAt(0), "Alpha");
  EXPECT_EQ(names.NameAt(1), "alpha");
  // Sorting ignores case: in plain byte order "Cash" would come before "beta", as capitals sort
  // ahead of small letters.
  EXPECT_EQ(names.NameAt(2), "beta");
  acc().FilterByKind(kKindItem);
  EXPECT_EQ(acc().NameIndex().VisibleCount(), 1);
  EXPECT_EQ(acc().CodeIndex().VisibleCount(), 1);
  acc().FilterByVouType(1, 1, 1);  // Journal, credit side, first lines
  // IsVisible takes the row number of the account, whereas NameAt takes a position in the sorted
  // list.
  EXPECT_TRUE(acc().NameIndex().IsVisible(acc().FindByName("beta", 0)));
  EXPECT_FALSE(acc().NameIndex().IsVisible(0)) << "Cash takes no journal";
  std::string found;
  // The text is found in the name of the account's group, not in "beta" itself, and case is
  // ignored. The result string says which field matched.
  EXPECT_EQ(acc().SearchAcc(acc().FindByName("beta", 0), 64, "direct", found), 1);
  EXPECT_EQ(found, "Group : Expenses (Direct)");
}

TEST_F(BooksTest, MovingAnAccountAsksAndRelinks) {
  int north = AddGroup("North", kGrpDebtors);
  int a = Add("Party", kGrpDebtors);
  AccRec r;
  acc().GetAcc(a, r);
  r.parent = north;
  // Changing the group asks for confirmation. The answer No makes ModifyAcc return 0 and leaves
  // the row where it was.
  host.ExpectMessage(57661, core::kIdNo);
  EXPECT_EQ(acc().ModifyAcc(a, r), 0);
  EXPECT_EQ(acc().GetGroup(a), kGrpDebtors);
  host.ExpectMessage(57661, core::kIdYes);
  EXPECT_EQ(acc().ModifyAcc(a, r), 1);
  EXPECT_EQ(acc().GetGroup(a), north);
  // The move must update both member chains: the account becomes the first member of North, and
  // Sundry Debtors is left with none. North, a group below Sundry Debtors, does not count as its
  // member.
  EXPECT_EQ(grp().GetFirstMember(north), a);
  EXPECT_EQ(grp().GetFirstMember(kGrpDebtors), -1);
  EXPECT_EQ(grp().CheckTree(), 1);
}

}  // namespace
}  // namespace books_test

namespace books_test {
namespace {

using namespace model;

TEST_F(BooksTest, NewAccountDialogNeedsTheRightAndStoresItemPrices) {
  // With an empty mask the user has no rights, so the first NewAccDlg call must be refused.
  core::Company().hdr.users[0].maskA = 0;
  // The callback plays the user's part in the dialog: it fills in the record and both prices, and
  // true means the entry was confirmed.
  acc().dialogs.editAccount = [](AccRec& rec, int kind, double& sale, double& purc) {
    rec.name = kind == kKindItem ? "Bolt" : "Rent";
    rec.parent = kind == kKindItem ? kGrpItems : kGrpExpIndirect;
    sale = 12.5;
    purc = 10.0;
    return true;
  };
  int pricedItem = -1;
  double pricedSale = 0;
  acc().dialogs.setCommonPrices = [&](int item, double sale, double) {
    pricedItem = item;
    pricedSale = sale;
  };
  host.ExpectMessage(57727);
  EXPECT_EQ(acc().NewAccDlg(kKindItem), -1) << "without the right";
  // Rights go by kind: this one opens the door for items, and the last call shows that accounts
  // stay closed.
  core::Company().hdr.users[0].maskA = core::kRightItemEdit;
  int item = acc().NewAccDlg(kKindItem);
  EXPECT_EQ(acc().GetAccName(item), "Bolt");
  // The prices are set for the row number that the new item received, so the item has to be in the
  // table before this callback runs.
  EXPECT_EQ(pricedItem, item);
  EXPECT_EQ(pricedSale, 12.5);
  host.ExpectMessage(57727);
  EXPECT_EQ(acc().NewAccDlg(kKindAccount), -1) << "items' right is not the accounts' right";
}

// A master without a group that may hold it was refused without a word,
// and the new-account door closed on what was typed. The books say why
// (or keep why for a caller that tells it) and the door asks again with
// the entry as typed.
TEST_F(BooksTest, AMasterWithoutAGroupThatHoldsItIsRefusedWithWords) {
  const struct {
    const char* why;
    // No group has been added in this test, so a slot past kFirstUserGrp is certain to be free.
    int group;
    int msg;
  } cases[] = {
      {"no group", -1, 57684},
      {"a group not in use", kFirstUserGrp + 5, 65240},
  };
  const int rent = Add("Rent", kGrpExpIndirect);
  ASSERT_GE(rent, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    AccRec r;
    CAccList::InitAccRec(r);
    r.name = "Office Rent";
    r.parent = c.group;
    // One message is expected although AddAcc is called twice: the second call passes a
    // MasterRefusal, which receives the number instead of the screen.
    host.ExpectMessage(c.msg);
    EXPECT_EQ(acc().AddAcc(r), -1);
    MasterRefusal kept;
    EXPECT_EQ(acc().AddAcc(r, &kept), -1);
    EXPECT_EQ(kept.msg, c.msg) << "kept for the caller, not shown";
    AccRec old;
    ASSERT_EQ(acc().GetAcc(rent, old), 1);
    old.parent = c.group;
    host.ExpectMessage(c.msg);
    EXPECT_EQ(acc().ModifyAcc(rent, old), 0);
    EXPECT_EQ(acc().GetGroup(rent), kGrpExpIndirect);
  }
  EXPECT_EQ(acc().FindByName("Office Rent", kKindAccount), -1);
  // Message 57684 is also used for blank names, so the text is checked to show that it speaks of
  // the group here.
  EXPECT_EQ(host.seen()[0].text, "Group cannot be blank.");

  // The new-account door: refused once, the dialog comes back with the
  // name typed, and a group picked there adds it.
  core::Company().hdr.users[0].maskA = core::kRightAccEdit;
  std::vector<std::string> shown;
  acc().dialogs.editAccount = [&](AccRec& rec, int, double&, double&) {
    shown.push_back(rec.name);
    // The first showing types a name without a group. The second picks only the group, so the
    // finished account can be called "Courier" only if the typed entry was kept.
    if (shown.size() == 1) {
      rec.name = "Courier";
      rec.parent = -1;
    } else {
      rec.parent = kGrpExpIndirect;
    }
    return true;
  };
  host.ExpectMessage(57684);
  const int courier = acc().NewAccDlg(kKindAccount);
  EXPECT_EQ(shown, (std::vector<std::string>{"", "Courier"}));
  EXPECT_EQ(acc().GetAccName(courier), "Courier");
  EXPECT_EQ(acc().GetGroup(courier), kGrpExpIndirect);
}

TEST_F(BooksTest, StockCheckAsksUntilTheDateIsOpenAndHasBooks) {
  acc().PostVoucher(D(2, 1));  // books for months 0..2
  // The lock date is the first open day, so the message names the day before it.
  core::Company().hdr.lockDate = D(0, 11);  // locked up to the 10th
  // The first answer falls before the lock date, the second in month 5 when books reach only month
  // 2, and the third is open and has books. Each bad date brings one message and another question.
  std::vector<int32_t> answers = {D(0, 5), D(5, 1), D(1, 3)};
  size_t asked = 0;
  acc().dialogs.askDate = [&](const std::string& caption, int32_t& date) {
    EXPECT_EQ(caption, "Stock Check Date");
    // Once the answers are used up the dialog reports a cancel, which keeps the vector from being
    // read past its end.
    if (asked == answers.size()) return false;
    date = answers[asked++];
    return true;
  };
  int32_t checked = -1;
  acc().dialogs.stockCheck = [&](int32_t date) { checked = date; };
  host.ExpectMessage(1355);
  host.ExpectMessage(1387);
  acc().StockCheck();
  EXPECT_EQ(checked, D(1, 3));
  EXPECT_NE(host.seen()[0].text.find("10/01/"), std::string::npos) << host.seen()[0].text;
  // The second message gives the last day that has books, the end of month 2, which is March here.
  EXPECT_NE(host.seen()[1].text.find("31/03/"), std::string::npos) << host.seen()[1].text;
}

}  // namespace
}  // namespace books_test
