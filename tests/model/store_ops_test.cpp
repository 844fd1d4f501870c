// The voucher store's operations on a generated company: the line limits and
// line rules, the store's own refusals, documents and bills through posting,
// canceled vouchers, modify and delete.
#include <cmath>

#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/numbering/vnum.h"
#include "platform/sys/codec.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

// Fills `v` with `n` account lines (alternating debit and credit, balancing
// when n is even; a service voucher's first line on service head `head`)
// and `items` item lines.
void Fill(CVoucher& v, const bookgen::Books& b, int n, int items, int head = -1) {
  // Line adds at the end and raises the count, so the count has to start at 0. Item lines are
  // written by index instead, and their count is set once at the end.
  v.hdr.cASplit = 0;
  for (int i = 0; i < n; ++i) {
    // The customers are used in turn, so more lines than customers is fine. The index 0 test must
    // come first: it keeps `head`, -1 by default, out of the other types.
    const int acc = i == 0 && v.hdr.type == kVtService ? head : b.customers[size_t(i) % b.customers.size()];
    bookgen::VouGen::Line(v, acc, i % 2 ? -1.0 : 1.0);
  }
  for (int i = 0; i < items; ++i) {
    ISplit& l = v.items[size_t(i)];
    // InitISplit runs before the fields are set, so those not named here hold their defaults.
    CVouList::InitISplit(l);
    l.item = b.items[size_t(i) % b.items.size()];
    l.qty = 1;
    l.acc = v.hdr.type == kVtProduction ? -1 : b.sales;
  }
  v.hdr.cISplit = items;
}

// Add and the rebuild must draw the line at the same place: if Add were looser, the rebuild would
// delete vouchers it had accepted. The lines cancel in pairs of 1 and -1, so the accepted long
// Journal uses 98 lines; an odd 99 would leave 1 over. A Service passes with a single line, a
// Journal does not.
TEST_F(StoreTest, LineLimitsAndRulesAgreeWithTheRebuild) {
  struct Case {
    const char* what;
    int type, lines, items;
    bool accepted;
  } cases[] = {
      {"100 account lines", kVtJournal, 100, 0, false},
      {"99 account lines", kVtJournal, 98, 0, true},
      {"500 item lines", kVtSales, 2, 500, false},
      {"499 item lines", kVtSales, 2, 499, true},
      {"one-line Journal", kVtJournal, 1, 0, false},
      {"one-line Service", kVtService, 1, 0, true},
      {"Service without lines", kVtService, 0, 0, false},
      {"Journal with item lines", kVtJournal, 2, 1, false},
      {"Production with account lines", kVtProduction, 2, 1, false},
      {"Production with an item line", kVtProduction, 0, 1, true},
  };
  const int head = AddAccount("Limit Repairs", model::kGrpService);
  ASSERT_GE(head, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVoucher v(Day(1, 5));
    v.hdr.type = c.type;
    Fill(v, b, c.lines, c.items, head);
    // Sets the flag that goes with item lines that post; the sales cases are the ones here with
    // both item and account lines that must pass.
    if (c.type == kVtSales) v.hdr.flags |= kVfPostItems;
    if (!c.accepted) host.ExpectMessage(1382);
    // Add returns 1 or 0 and not an id, so the voucher count is compared as well: a refused
    // voucher must leave no record behind.
    const int32_t before = VouList().VouCount();
    EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), c.accepted ? 1 : 0);
    EXPECT_EQ(VouList().VouCount(), before + (c.accepted ? 1 : 0));
  }
  // A rebuild keeps every voucher Add accepted, unchanged and unlogged.
  const int32_t count = VouList().VouCount();
  // The problem count shows that the rebuild neither removed nor mended anything, and the loop
  // then reads the vouchers by id, from 0 to count - 1.
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
  CVoucher v(0);
  for (int32_t id = 0; id < count; ++id) EXPECT_EQ(VouList().Read(id, v, kVpAll), 1) << id;
}

// One buffer goes through a row of refusals, each with its own message. The company and the user
// are put back after each step, since a state left behind would cause the next refusal for the
// wrong reason.
TEST_F(StoreTest, TheStoreRefusesWhatTheDialogsRefuse) {
  CVoucher v = Pair(kVtJournal, Day(2, 10), b.expenses[0], b.capital, 100);
  const int32_t before = VouList().VouCount();

  core::Company().readOnly = true;
  host.ExpectMessage(57726);
  EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0);
  core::Company().readOnly = false;

  // The voucher's date lies before the lock date, so it falls in the locked period. Setting the
  // date to 0 below takes the lock off.
  core::Company().hdr.lockDate = Day(3, 1);
  host.ExpectMessage(1355);
  EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0);
  VouList().skipRights = 1;  // trusted paths still keep the lock date
  host.ExpectMessage(1355);
  EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0);
  VouList().skipRights = 0;
  core::Company().hdr.lockDate = 0;

  // `u` refers to the live user record, so the presets take effect at once. The copy is what
  // restores the user at the end.
  core::UserRec& u = core::Company().CurUser();
  const core::UserRec saved = u;
  core::ApplyPreset(u, core::kPresetReadOnly);
  host.ExpectMessage(57727);
  EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0);
  // Read Only Access closes the books to every door, the trusted ones too.
  VouList().skipRights = 1;
  host.ExpectMessage(57727);
  EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0);
  VouList().skipRights = 0;
  // A user without the right to add journals.
  core::ApplyPreset(u, core::kPresetOperator);
  // The operator preset is kept and the flags for journals alone are cleared, so the refusal comes
  // from that one type's rights.
  u.types[kVtJournal].flags = 0;
  host.ExpectMessage(57727);
  EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0);
  VouList().skipRights = 1;
  // This is the one add that gets through, which is why the count at the end is before + 1.
  const int32_t trusted = Add(v);
  EXPECT_GE(trusted, 0) << "the import skips the user's rights";
  VouList().skipRights = 0;
  u = saved;

  // A line without a live account gets a clear message, not the fatal check.
  CVoucher dead = Pair(kVtJournal, Day(2, 10), b.expenses[0], 9999, 5);
  host.ExpectMessage(61251);
  EXPECT_EQ(VouList().Add(dead, {.skipAfterHook = true}), 0);
  // A typo in the year must not create posting files up to that month.
  CVoucher far = Pair(kVtJournal, core::MakeDate(2399, 1), b.expenses[0], b.capital, 5);
  host.ExpectMessage(1382);
  EXPECT_EQ(VouList().Add(far, {.skipAfterHook = true}), 0);
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(Folder(), "t2399")));
  // The refused date must not have stretched the books either: they still end twelve months after
  // the first month.
  EXPECT_EQ(core::Company().hdr.booksCount, b.firstMonth + 12);

  // Refused vouchers took no number and the caller's buffer is as it was.
  EXPECT_EQ(VouList().VouCount(), before + 1);
  // The same buffer was also stored once, so this covers both the refusals and the successful add.
  EXPECT_EQ(v.hdr.cASplit, 2);
  EXPECT_EQ(v.lines[0].amt, 100);
}

TEST_F(StoreTest, AHookThatRefusesStopsTheAddBeforeANumberIsTaken) {
  CVoucher v = Pair(kVtJournal, Day(0, 3), b.expenses[0], b.capital, 10);
  // A hook that returns 0 refuses the voucher. That no number was used up shows further down,
  // where the next voucher still gets Jrnl0001.
  VouList().hooks.beforeAdd = [](CVoucher&) { return 0; };
  EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0);
  VouList().hooks.beforeAdd = nullptr;
  std::vector<int32_t> after;
  // The after-add hook is handed the new id. This add leaves skipAfterHook unset, so the hook
  // runs.
  VouList().hooks.afterAdd = [&](CVoucher&, int32_t id) { after.push_back(id); };
  ASSERT_EQ(VouList().Add(v), 1);
  EXPECT_EQ(after, std::vector<int32_t>{VouList().VouCount() - 1});
  EXPECT_EQ(v.hdr.vNum, "Jrnl0001") << "the first number of the series";
  EXPECT_EQ(VouAddedList().Get(VouAddedList().Count() - 1), VouList().VouCount() - 1);

  // A voucher another computer adds right after the section has ended (seen
  // here through the panes' refresh) must not take the place of this one in
  // the print and after-add hooks.
  VouList().hooks.refreshPanes = [] { VouList().AddPlaceholder(); };
  // With the placeholder added, the newest id is no longer this voucher's. The hooks must get the
  // id kept from the add itself; working it out later from the voucher count would name the
  // placeholder.
  std::vector<int32_t> printed;
  VouList().hooks.printOnSave = [&](CVoucher&, int32_t id) { printed.push_back(id); };
  after.clear();
  ASSERT_EQ(VouList().Add(v), 1);
  const int32_t mine = VouAddedList().Get(VouAddedList().Count() - 1);
  EXPECT_EQ(mine, VouList().VouCount() - 2) << "the placeholder came after it";
  EXPECT_EQ(printed, std::vector<int32_t>{mine});
  EXPECT_EQ(after, std::vector<int32_t>{mine});
}

// An order of 10 is taken up by purchases of 6 and 4. Its row in the document list stays while
// something is pending, is freed when nothing is left, and comes back when a purchase is deleted.
TEST_F(StoreTest, PurchasesTakeUpAnOrderAndUnpostingReopensIt) {
  const int party = b.suppliers[0], item = b.items[0];
  CVoucher order = Trade(kVtPOOut, Day(1, 1), party, item, 10, 4);
  const int32_t po = Add(order);
  ASSERT_GE(po, 0);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  ASSERT_NE(h.billRec, -1);
  // The row number is kept here because the header loses it once the order is closed.
  const int32_t rec = h.billRec;
  EXPECT_DOUBLE_EQ(OsDoc().PendingQty(kVtPOOut, party, item), 10);

  CVoucher p1 = Trade(kVtPurchase, Day(1, 2), party, item, 6, 4, po);
  const int32_t first = Add(p1);
  ASSERT_GE(first, 0);
  EXPECT_DOUBLE_EQ(OsDoc().PendingQty(kVtPOOut, party, item), 4);
  // Party -1 asks for the pending quantity over the parties together. With one order in the list
  // it gives the same 4.
  EXPECT_DOUBLE_EQ(OsDoc().PendingQty(kVtPOOut, -1, item), 4);
  EXPECT_DOUBLE_EQ(OsDoc().PendingQty(kVtPOIn, -1, item), 0) << "only the type asked for";

  CVoucher p2 = Trade(kVtPurchase, Day(1, 3), party, item, 4, 4, po);
  const int32_t second = Add(p2);
  ASSERT_GE(second, 0);
  // The header is read again after each posting: `h` is a copy and does not follow what the
  // purchases change in the file.
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  EXPECT_EQ(h.billRec, -1);
  EXPECT_TRUE(h.flags & kVfAllAdjusted);
  OsListRec r;
  ASSERT_EQ(OsDoc().GetRec(rec, r), 1);
  EXPECT_EQ(r.party, -1) << "the order's record is free";
  EXPECT_DOUBLE_EQ(OsDoc().PendingQty(kVtPOOut, party, item), 0);
  // The balance of 10 is made up of the purchases, 6 + 4. The order itself adds nothing to it.
  EXPECT_DOUBLE_EQ(AccList().GetBal(item, -1), 10);

  // The order cannot go while purchases are based on it.
  host.ExpectMessage(57645);
  EXPECT_EQ(VouList().Delete(po, {.tell = true}), 0);
  // Deleting the second purchase gives back its 4. The order gets a row again, and the check asks
  // for any row, not for the old number.
  ASSERT_EQ(VouList().Delete(second, {.tell = true}), 1);
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  EXPECT_NE(h.billRec, -1);
  EXPECT_FALSE(h.flags & kVfAllAdjusted);
  EXPECT_DOUBLE_EQ(OsDoc().PendingQty(kVtPOOut, party, item), 4);
  EXPECT_DOUBLE_EQ(AccList().GetBal(item, -1), 6);
}

TEST_F(StoreTest, AnOrderTakenUpInFractionsStaysClosedWhenItIsEdited) {
  // 0.1 + 0.2 is not exactly 0.3: the order is taken up within the company's
  // decimals, and posting it again must see it so, as the rebuild does.
  const int party = b.suppliers[0], item = b.items[0];
  CVoucher order = Trade(kVtPOOut, Day(1, 1), party, item, 0.3, 4);
  const int32_t po = Add(order);
  ASSERT_GE(po, 0);
  for (double q : {0.1, 0.2}) {
    CVoucher p = Trade(kVtPurchase, Day(1, 2), party, item, q, 4, po);
    ASSERT_GE(Add(p), 0);
  }
  // Counts the rows in use in the document list. Row 0 is the head, and a free row has party -1.
  auto listed = [&] {
    int n = 0;
    for (int32_t i = 1; i < OsDoc().RecCount(); ++i) {
      OsListRec r;
      if (OsDoc().GetRec(i, r) && r.party != -1) ++n;
    }
    return n;
  };
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  ASSERT_EQ(h.billRec, -1);
  ASSERT_EQ(listed(), 0);

  // The remark is the one change, so the edit posts the same 0.3 against the same 0.1 + 0.2. An
  // exact comparison would find a tiny rest and list the order again.
  CVoucher edit(0);
  ASSERT_EQ(VouList().Read(po, edit, kVpAll), 1);
  edit.remark = "confirmed";
  ASSERT_EQ(VouList().Modify(po, edit), 1);
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  EXPECT_EQ(h.billRec, -1) << "editing a taken-up order does not reopen it";
  EXPECT_EQ(listed(), 0);

  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  EXPECT_EQ(h.billRec, -1);
  EXPECT_EQ(listed(), 0);

  // Quantities finer than the amounts' decimals are still quantities: an
  // order of 0.0004 units is pending, and stays so when a voucher based on
  // it takes up a part.
  ASSERT_EQ(core::CompanyCtx().decimals, 2);
  CVoucher small = Trade(kVtPOOut, Day(1, 5), party, item, 0.0004, 10000);
  const int32_t tiny = Add(small);
  ASSERT_GE(tiny, 0);
  EXPECT_EQ(listed(), 1);
  CVoucher part = Trade(kVtPurchase, Day(1, 6), party, item, 0.0001, 10000, tiny);
  ASSERT_GE(Add(part), 0);
  EXPECT_EQ(listed(), 1);
  EXPECT_NEAR(OsDoc().PendingQty(kVtPOOut, party, item), 0.0003, 1e-12);
}

TEST_F(StoreTest, BillAdjustmentsNeverNameAPendingDocument) {
  // A document's bill-or-document record is a row of "osDoclst": adjusting
  // it as a bill would hand that row to "osblist" (or give the document a
  // bill row that its next posting frees from the document list).
  const int party = b.suppliers[0], item = b.items[0];
  CVoucher order = Trade(kVtPOOut, Day(1, 1), party, item, 10, 4);
  const int32_t po = Add(order);
  CVoucher p = Trade(kVtPurchase, Day(1, 2), party, item, 10, 4, po);
  ASSERT_GE(Add(p), 0);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  ASSERT_EQ(h.billRec, -1) << "the order is taken up";

  CVoucher pay = Pair(kVtPayment, Day(1, 3), party, b.cash, 5);
  OsbSplit a;
  a.amt = 5;
  a.bill = po;
  pay.osbSplits[0].push_back(a);
  host.ExpectMessage(1382);
  EXPECT_EQ(VouList().Add(pay, {.skipAfterHook = true}), 0);
  // Called directly, AdjustBill does not pass through the checks of Add. It must refuse by itself,
  // since the rebuild can meet such an adjustment in stored data.
  EXPECT_EQ(VouList().Posting().AdjustBill(po, 5, 1, 0), 0) << "stored data naming one changes nothing";
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  EXPECT_EQ(h.billRec, -1);
  EXPECT_EQ(h.osbAmt, 0);
  // No row in use in the bill list may name the order. Free rows are let through, whatever voucher
  // number is left in them.
  for (int32_t i = 1; i < Osb().RecCount(); ++i) {
    OsListRec r;
    ASSERT_EQ(Osb().GetRec(i, r), 1);
    EXPECT_TRUE(r.party == -1 || r.vou != po) << "row " << i;
  }

  // A stored payment whose adjustment names the order is kept by the rebuild,
  // which ignores the adjustment as posting does.
  pay.osbSplits[0].clear();
  const int32_t paid = Add(pay);
  ASSERT_GE(paid, 0);
  CVoucher edit(0);
  ASSERT_EQ(VouList().Read(paid, edit, kVpAll), 1);
  CVoucher bill = Trade(kVtPurchase, Day(1, 4), party, item, 1, 4);
  a.bill = Add(bill);  // a real bill first; the damage then points it at the order
  ASSERT_GE(a.bill, 0);
  edit.osbSplits[0].push_back(a);
  ASSERT_EQ(VouList().Modify(paid, edit), 1);
  // The voucher is read again after Modify because the record number of the adjustment, firstOsb,
  // is needed for the raw write below.
  ASSERT_EQ(VouList().Read(paid, edit, kVpAll), 1);
  uint8_t raw[kOsbSplitSize];
  ASSERT_EQ(VouList().OsbFile().GetRaw(raw, edit.lines[0].firstOsb), 1);
  // Just the bill number is changed. The amount and the links stay valid, so the type of the
  // voucher named is the one thing wrong.
  plat::PutI32(raw, OsbSplit::kBillOff, po);
  ASSERT_EQ(VouList().OsbFile().PutRaw(raw, edit.lines[0].firstOsb), 1);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(VouList().Read(paid, edit, kVpAll), 1);
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  EXPECT_EQ(h.billRec, -1);
  EXPECT_EQ(h.osbAmt, 0);
}

// Of 10 ordered 6 are taken up, so 4 are pending. Cutting the order to 6 leaves nothing pending,
// though no purchase is posted at that moment: the edit itself has to close the order.
TEST_F(StoreTest, AnOrderEditedDownToWhatWasTakenUpIsMarkedClosed) {
  const int party = b.suppliers[0], item = b.items[0];
  CVoucher order = Trade(kVtPOOut, Day(1, 1), party, item, 10, 4);
  const int32_t po = Add(order);
  CVoucher p = Trade(kVtPurchase, Day(1, 2), party, item, 6, 4, po);
  ASSERT_GE(Add(p), 0);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  ASSERT_NE(h.billRec, -1);
  ASSERT_FALSE(h.flags & kVfAllAdjusted);

  CVoucher edit(0);
  ASSERT_EQ(VouList().Read(po, edit, kVpAll), 1);
  edit.items[0].qty = 6;
  // The amount follows the quantity: 6 at 4 is 24.
  edit.items[0].amt = 24;
  ASSERT_EQ(VouList().Modify(po, edit), 1);
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  EXPECT_EQ(h.billRec, -1);
  EXPECT_TRUE(h.flags & kVfAllAdjusted) << "a document that is not listed is marked fully adjusted";
  // The whole flag word is compared across the rebuild, so Modify and the rebuild must agree on
  // more than the closing flag.
  const uint32_t before = h.flags;
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  ASSERT_EQ(VouList().GetHdr(po, h), 1);
  EXPECT_EQ(h.flags, before);
  EXPECT_EQ(h.billRec, -1);
}

TEST_F(StoreTest, AStoredVoucherAddedAgainAsNewGetsItsOwnBillEntry) {
  // Pasting a copied voucher adds a buffer read from a stored one: its bill
  // row, adjustment chain and adjusted sum belong to the original.
  const int party = b.customers[3];
  CVoucher sale = Trade(kVtSales, Day(6, 1), party, b.items[4], -2, 100);
  sale.hdr.flags |= kVfCreateOsb;
  const int32_t bill = Add(sale);
  CVoucher receipt = Pair(kVtReceipt, Day(6, 2), b.banks[0], party, 50);
  OsbSplit a;
  a.amt = -50;
  a.bill = bill;
  receipt.osbSplits[1].push_back(a);
  ASSERT_GE(Add(receipt), 0);
  // The receipt covers 50 of 200, so the original still has both a bill row and an adjustment
  // chain. Those are the links a copy could wrongly take along.
  VouHdr orig;
  ASSERT_EQ(VouList().GetHdr(bill, orig), 1);
  ASSERT_NE(orig.billRec, -1);
  ASSERT_NE(orig.adjHead, -1);

  CVoucher copy(0);
  ASSERT_EQ(VouList().Read(bill, copy, kVpAll), 1);
  const int32_t again = Add(copy);
  ASSERT_GE(again, 0);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(again, h), 1);
  EXPECT_NE(h.billRec, -1);
  // If the copy kept the original's row number, two vouchers would share one row, and deleting
  // either would take the other off the list.
  EXPECT_NE(h.billRec, orig.billRec) << "a row of its own";
  EXPECT_EQ(h.adjHead, -1);
  EXPECT_EQ(h.osbAmt, 0);
  OsListRec r;
  ASSERT_EQ(Osb().GetRec(h.billRec, r), 1);
  EXPECT_EQ(r.vou, again);
  ASSERT_EQ(Osb().GetRec(orig.billRec, r), 1);
  EXPECT_EQ(r.vou, bill) << "the original keeps its row";

  // Deleting the copy tests the separation from the other side: its own row may go, the original's
  // must stay.
  ASSERT_EQ(VouList().Delete(again, {.tell = true}), 1);
  ASSERT_EQ(Osb().GetRec(orig.billRec, r), 1);
  EXPECT_EQ(r.vou, bill) << "deleting the copy leaves the original listed";
  EXPECT_EQ(r.party, party);

  // A copy of an order partly taken up is a whole new order.
  const int supplier = b.suppliers[1], item = b.items[4];
  CVoucher order = Trade(kVtPOOut, Day(6, 3), supplier, item, 10, 4);
  const int32_t po = Add(order);
  CVoucher p = Trade(kVtPurchase, Day(6, 4), supplier, item, 6, 4, po);
  ASSERT_GE(Add(p), 0);
  ASSERT_EQ(VouList().Read(po, copy, kVpAll), 1);
  // Makes sure the buffer really carries the 6 taken up, since the check for 0 below would
  // otherwise prove nothing.
  ASSERT_DOUBLE_EQ(copy.items[0].adjQty, 6);
  const int32_t po2 = Add(copy);
  ASSERT_GE(po2, 0);
  ASSERT_EQ(VouList().Read(po2, copy, kVpItems), 1);
  EXPECT_EQ(copy.items[0].adjQty, 0);
  // The original still has 10 - 6 = 4 pending, and the copy adds its full 10.
  EXPECT_DOUBLE_EQ(OsDoc().PendingQty(kVtPOOut, supplier, item), 4 + 10);
}

TEST_F(StoreTest, EditingAJobWorkLineBasedOnAChallanKeepsItTakenUpAsTheRebuildDoes) {
  // Job-work lines based on a voucher count their own quantity as adjusted
  // (the rebuild sets adjQty = qty); an edit of that quantity must too.
  const int party = b.suppliers[2], item = b.items[6];
  auto job = [&](int type, double qty, int32_t base) {
    CVoucher v(Day(7, 1));
    v.hdr.type = type;
    v.hdr.party = party;
    v.hdr.flags = kVfPostItems;
    bookgen::VouGen::Line(v, party, 0);
    ISplit& l = v.items[0];
    l.item = item;
    l.qty = qty;
    l.basedOnVou = base;
    l.basedOnSplit = base == -1 ? -1 : 0;
    v.hdr.cISplit = 1;
    return v;
  };
  CVoucher out = job(kVtJobOut, -10, -1);
  const int32_t challan = Add(out);
  ASSERT_GE(challan, 0);
  CVoucher made = job(kVtJobberProd, 5, challan);
  const int32_t prod = Add(made);
  ASSERT_GE(prod, 0);
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(prod, v, kVpAll), 1);
  // The based line counts its own 5 as taken up, so nothing of it is pending and the voucher has
  // no row in the document list.
  ASSERT_DOUBLE_EQ(v.items[0].adjQty, 5);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(prod, h), 1);
  ASSERT_EQ(h.billRec, -1);

  // If adjQty stayed at 5 while the quantity rises to 7, a rest of 2 would look pending and the
  // voucher would be listed.
  v.items[0].qty = 7;
  ASSERT_EQ(VouList().Modify(prod, v), 1);
  ASSERT_EQ(VouList().Read(prod, v, kVpAll), 1);
  EXPECT_DOUBLE_EQ(v.items[0].adjQty, 7);
  ASSERT_EQ(VouList().GetHdr(prod, h), 1);
  EXPECT_EQ(h.billRec, -1) << "not pending after the edit";
  // The rebuild works the value out again. It must reach the same 7, or the books would change
  // without an edit.
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  ASSERT_EQ(VouList().Read(prod, v, kVpAll), 1);
  EXPECT_DOUBLE_EQ(v.items[0].adjQty, 7);
  ASSERT_EQ(VouList().GetHdr(prod, h), 1);
  EXPECT_EQ(h.billRec, -1);
}

TEST_F(StoreTest, AReceiptSettlesABillAndTheBillStaysUntilTheReceiptGoes) {
  const int party = b.customers[0];
  CVoucher sale = Trade(kVtSales, Day(2, 1), party, b.items[1], -10, 100);
  sale.hdr.flags |= kVfCreateOsb;
  const int32_t bill = Add(sale);
  ASSERT_GE(bill, 0);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  // Kept for later: settling the bill clears the row number from the header, and the test then
  // looks at the row itself.
  const int32_t rec = h.billRec;
  ASSERT_NE(rec, -1);

  CVoucher receipt = Pair(kVtReceipt, Day(2, 5), b.banks[0], party, 1000);
  receipt.hdr.party = party;
  OsbSplit a;
  a.amt = -1000;
  a.bill = bill;
  receipt.osbSplits[1].push_back(a);
  const int32_t rid = Add(receipt);
  ASSERT_GE(rid, 0);
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  // The party amount of 1000 and the adjustments of -1000 cancel, which is what takes the bill off
  // the list.
  EXPECT_DOUBLE_EQ(h.amtParty + h.osbAmt, 0);
  EXPECT_EQ(h.billRec, -1);
  OsListRec r;
  ASSERT_EQ(Osb().GetRec(rec, r), 1);
  EXPECT_EQ(r.party, -1);
  EXPECT_NE(h.adjHead, -1) << "the adjustment heads the bill's chain";

  host.ExpectMessage(57638);
  // A bill with an adjustment against it cannot be deleted, so the receipt has to go first.
  // Deleting the receipt lists the bill again and empties its chain.
  EXPECT_EQ(VouList().Delete(bill, {.tell = true}), 0);
  ASSERT_EQ(VouList().Delete(rid, {.tell = true}), 1);
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  EXPECT_NE(h.billRec, -1) << "deleting the receipt reopens the bill";
  EXPECT_EQ(h.adjHead, -1);
  EXPECT_EQ(VouList().Delete(bill, {.tell = true}), 1);
  EXPECT_EQ(VouList().Delete(bill, {.tell = true}), 1) << "deleting again succeeds quietly";
}

TEST_F(StoreTest, ACanceledVoucherChangesCountsOnly) {
  // A canceled voucher still raises the posting counts of its accounts and its item, but it moves
  // no balance and is left out of the register totals and the year's count.
  CVoucher sale = Trade(kVtSales, Day(1, 7), b.customers[1], b.items[2], -3, 50);
  sale.hdr.flags |= kVfCanceled;
  // The item's count is compared with its value before the add; the customer is expected at
  // exactly 1.
  const int before = AccList().GetPostingCount(b.items[2]);
  RegTotRec tot;
  const core::DateRange all{0, Day(11, 28)};
  ASSERT_GE(Add(sale), 0);
  EXPECT_EQ(AccList().GetPostingCount(b.items[2]), before + 1);
  EXPECT_EQ(AccList().GetPostingCount(b.customers[1]), 1);
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.items[2], -1), 0);
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.customers[1], -1), 0);
  VouList().SumRegTot(all, -1, tot);
  EXPECT_EQ(tot.count[kVtSales], 0);
  VouList().CountYear();
  EXPECT_EQ(VouList().curYearCount, 0);
}

// Voucher `a` changes its date, one account and its amount in one edit. The old postings must
// vanish from the old day and account, and the new ones appear once.
TEST_F(StoreTest, ModifyIsUnpostAndPostAndADateChangeMovesTheVoucher) {
  CVoucher a = Pair(kVtJournal, Day(3, 4), b.expenses[0], b.capital, 10);
  CVoucher c = Pair(kVtJournal, Day(3, 9), b.expenses[1], b.capital, 20);
  const int32_t ida = Add(a), idc = Add(c);
  ASSERT_GE(ida, 0);
  ASSERT_GE(idc, 0);
  CVoucher edit(0);
  ASSERT_EQ(VouList().Read(ida, edit, kVpAll), 1);
  edit.hdr.date = Day(3, 9);
  edit.lines[0].acc = b.expenses[2];
  edit.lines[0].amt = 30;
  edit.lines[1].amt = -30;
  ASSERT_EQ(VouList().Modify(ida, edit), 1);
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.expenses[0], -1), 0);
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.expenses[2], -1), 30);
  // Capital gets -30 from the edited voucher and -20 from the other. A leftover of the old posting
  // would make it -60.
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.capital, -1), -50);
  EXPECT_EQ(AccList().GetPostingCount(b.expenses[0]), 0);
  DayRec day;
  ASSERT_EQ(VouList().GetDay(Day(3, 9), day), 1);
  // A day's chain runs in the order of arrival, not by id: `ida` is the lower id but came to this
  // day last.
  EXPECT_EQ(day.first, idc);
  EXPECT_EQ(day.last, ida) << "the changed voucher ends the new day's chain";
  ASSERT_EQ(VouList().GetDay(Day(3, 4), day), 1);
  // The old day held one voucher. With it moved away the chain is empty, which first = -1 says.
  EXPECT_EQ(day.first, -1);
  RegTotRec tot;
  VouList().SumRegTot({Day(3, 1), Day(3, 28)}, kVtJournal, tot);
  EXPECT_EQ(tot.count[kVtJournal], 2);
  // The register totals follow the edit too: 30 + 20 = 50 over two journals.
  EXPECT_DOUBLE_EQ(tot.amount[kVtJournal], 50);
}

TEST_F(StoreTest, DeleteRefusesAuditedAndLockedAccountsButNotLockedItems) {
  CVoucher v = Pair(kVtJournal, Day(0, 2), b.expenses[0], b.capital, 7);
  const int32_t id = Add(v);
  ASSERT_GE(id, 0);
  // The audit mark and the account lock are tried in turn, each taken off before the next step, so
  // that each refusal has a single cause.
  VouList().SetAudited(id, 1);
  host.ExpectMessage(32777);
  EXPECT_EQ(VouList().Delete(id, {.tell = true}), 0);
  VouList().SetAudited(id, 0);
  // ToggleLock flips the state, so the calls must come in pairs: the second one unlocks the
  // account again.
  AccList().ToggleLock(b.capital);
  host.ExpectMessage(1377);
  EXPECT_EQ(VouList().Delete(id, {.tell = true}), 0);
  AccList().ToggleLock(b.capital);
  EXPECT_EQ(VouList().Delete(id), 1);

  CVoucher sale = Trade(kVtSales, Day(0, 3), b.customers[0], b.items[0], -1, 5);
  const int32_t sid = Add(sale);
  ASSERT_GE(sid, 0);
  AccList().ToggleLock(b.items[0]);
  EXPECT_EQ(VouList().Delete(sid, {.tell = true}), 1) << "only account lines are examined for locks";
  AccList().ToggleLock(b.items[0]);
}

TEST_F(StoreTest, IteratorFiltersByStatus) {
  auto add = [&](uint32_t flags) {
    CVoucher v = Pair(kVtJournal, Day(4, 1), b.expenses[0], b.capital, 1);
    v.hdr.flags = flags;
    return Add(v);
  };
  // The five vouchers share one day, so the iterator meets them in the order they were added, and
  // the id lists below depend on that order.
  const int32_t plain = add(0), noPost = add(kVfNoPost), canceled = add(kVfCanceled),
                both = add(kVfCanceled | kVfNoPost), audited = add(0);
  VouList().SetAudited(audited, 1);
  // A voucher that is both canceled and not posted goes by its canceled state: kViWithCanceled
  // alone returns it. `skipped` is no tally: the last case leaves out four vouchers and expects 1,
  // the case that returns all five expects 0.
  struct Case {
    int32_t flags;
    std::vector<int32_t> ids;
    int skipped;
  } cases[] = {
      {0, {plain, audited}, 1},
      {kViWithCanceled, {plain, canceled, both, audited}, 1},
      {kViOnlyNoPost, {}, 1},
      {kViOnlyNoPost | kViWithNoPost, {noPost}, 1},
      {kViWithNoPost | kViWithCanceled, {plain, noPost, canceled, both, audited}, 0},
      {kViWithNoPost | kViWithCanceled | kViNoAudited, {plain, noPost, canceled, both}, 1},
      {kViWithNoPost | kViWithCanceled | kViOnlyAudited, {audited}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    VouIter it;
    VouList().IterStart(it, {Day(0, 1), Day(11, 28)}, -1, -1, kVpHeader, c.flags);
    CVoucher v(0);
    std::vector<int32_t> got;
    while (VouList().IterNext(it, v)) got.push_back(it.lastId);
    EXPECT_EQ(got, c.ids);
    EXPECT_EQ(it.skipped, c.skipped);
  }
  VouIter it;
  CVoucher v(0);
  // The range begins far beyond the last day of the books, so the first call has to end the loop
  // at once.
  VouList().IterStart(it, {Day(11, 28) + 31 * 400, Day(11, 28) + 31 * 500}, -1, -1, kVpHeader, 4);
  EXPECT_EQ(VouList().IterNext(it, v), 0) << "a range after the last day";
}

TEST_F(StoreTest, RenumberingFollowsDateAndChainOrder) {
  // Two vouchers share the 9th, to show that equal dates are settled by the day's chain. The order
  // wanted is ids[3], ids[1], ids[0], ids[2]; of these ids[1] already has number 2 and stays,
  // which leaves three changes.
  std::vector<int32_t> days = {Day(5, 9), Day(5, 2), Day(5, 9), Day(5, 1)};
  std::vector<int32_t> ids;
  for (int32_t d : days) {
    CVoucher v = Pair(kVtContra, d, b.banks[0], b.cash, 1);
    ids.push_back(Add(v));
  }
  // Numbered 1 to 4 as added; in date order three of them move.
  EXPECT_EQ(VouList().Renumber().changed, 3);
  // Reads the header from the store at each call, since Renumber changes the stored numbers and
  // not the buffers used for adding.
  auto num = [&](int32_t id) {
    VouHdr h;
    VouList().GetHdr(id, h);
    return h.vNum;
  };
  EXPECT_EQ(num(ids[3]), "Ctra0001");
  EXPECT_EQ(num(ids[1]), "Ctra0002");
  EXPECT_EQ(num(ids[0]), "Ctra0003");
  EXPECT_EQ(num(ids[2]), "Ctra0004");
  EXPECT_EQ(VouList().Renumber().changed, 0) << "numbers already in order stay";
}

// Renumber Vouchers swapped the numbers of vouchers inside the locked
// period. They keep their numbers; the counter still counts them, so the
// vouchers after the lock follow on; the result counts both.
TEST_F(StoreTest, RenumberingRenumberedVouchersInsideTheLockedPeriod) {
  std::vector<int32_t> days = {Day(5, 9), Day(5, 2), Day(6, 3), Day(6, 1)};
  std::vector<int32_t> ids;
  for (int32_t d : days) {
    CVoucher v = Pair(kVtContra, d, b.banks[0], b.cash, 1);
    ids.push_back(Add(v));
    ASSERT_GE(ids.back(), 0);
  }
  // The lock covers month 5 and leaves month 6 open. The two locked vouchers are out of date order
  // and must stay so; the open ones swap 3 and 4, which makes the two changes counted.
  core::Company().hdr.lockDate = Day(5, 31) + 1;
  const CVouList::RenumberResult r = VouList().Renumber();
  EXPECT_EQ(r.changed, 2);
  EXPECT_EQ(r.locked, 2);
  auto num = [&](int32_t id) {
    VouHdr h;
    VouList().GetHdr(id, h);
    return h.vNum;
  };
  EXPECT_EQ(num(ids[0]), "Ctra0001") << "locked: kept";
  EXPECT_EQ(num(ids[1]), "Ctra0002") << "locked: kept";
  // The two locked vouchers moved the counter on to 3. Had it not counted them, the open vouchers
  // would start again at Ctra0001.
  EXPECT_EQ(num(ids[3]), "Ctra0003");
  EXPECT_EQ(num(ids[2]), "Ctra0004");
  core::Company().hdr.lockDate = 0;
}

// A locked voucher whose number was typed by hand keeps it through Renumber
// Vouchers, and the counter gave that very number to a voucher after the
// lock: two contras numbered Ctra0004. A not-posted voucher, never
// renumbered, keeps its number at any date and was passed by the same way.
// A number a voucher keeps is now passed over.
TEST_F(StoreTest, RenumberingGaveALockedHandNumberToAnotherVoucher) {
  struct Case {
    const char* what;
    int32_t notPosted;  // the day of a not-posted voucher holding the number; 0: the locked voucher holds it
    const char* hand;  // the number typed by hand
    std::vector<std::string> after;  // the numbers of the posted vouchers after the lock
  };
  // In the first case the locked voucher counts as number 1, the next two get 2 and 3, 4 is held
  // by hand, and the last gets 5. Numbers are compared without regard to case. A not-posted
  // voucher does not move the counter, it just blocks its number. The last case shows that kept
  // numbers must be known before numbering starts, as their holder comes after the vouchers
  // numbered.
  const Case cases[] = {
      {"a number the counter reaches", 0, "Ctra0004", {"Ctra0002", "Ctra0003", "Ctra0005"}},
      {"the same in other letters", 0, "ctra0003", {"Ctra0002", "Ctra0004", "Ctra0005"}},
      {"a number the counter never reaches", 0, "Ctra0099", {"Ctra0002", "Ctra0003", "Ctra0004"}},
      {"not posted inside the lock", Day(5, 4), "Ctra0003", {"Ctra0002", "Ctra0004", "Ctra0005"}},
      {"not posted after the lock", Day(6, 2), "Ctra0002", {"Ctra0003", "Ctra0004", "Ctra0005"}},
      {"not posted after them all", Day(6, 9), "ctra0004", {"Ctra0002", "Ctra0003", "Ctra0005"}},
  };
  std::vector<int32_t> ids;
  // The first voucher falls inside the lock, the other three after it. They are in date order, so
  // the expected numbers can be listed by index.
  for (int32_t d : {Day(5, 2), Day(6, 1), Day(6, 3), Day(6, 5)}) {
    CVoucher v = Pair(kVtContra, d, b.banks[0], b.cash, 1);
    ids.push_back(Add(v));
    ASSERT_GE(ids.back(), 0);
  }
  auto num = [&](int32_t id) {
    VouHdr h;
    VouList().GetHdr(id, h);
    return h.vNum;
  };
  // Types a number by hand through Read and Modify, the way an edit does, and checks that Modify
  // kept the text exactly, letter case included.
  auto setNum = [&](int32_t id, const char* text) {
    CVoucher v(0);
    ASSERT_EQ(VouList().Read(id, v, kVpAll), 1);
    v.hdr.vNum = text;
    ASSERT_EQ(VouList().Modify(id, v), 1);
    VouList().FreeParts(v);
    ASSERT_EQ(num(id), text);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lock is off while a case is set up, because the setup edits or adds vouchers dated
    // inside the locked period.
    core::Company().hdr.lockDate = 0;
    int32_t holder = ids[0];
    if (c.notPosted) {
      // The cases share the four vouchers, and an earlier case left a typed number on the first.
      // It goes back to Ctra0001 so that the not-posted voucher is the one holder of a hand
      // number.
      setNum(ids[0], "Ctra0001");
      CVoucher v = Pair(kVtContra, c.notPosted, b.banks[0], b.cash, 1);
      v.hdr.flags |= kVfNoPost;
      holder = Add(v);
      ASSERT_GE(holder, 0);
    }
    setNum(holder, c.hand);
    core::Company().hdr.lockDate = Day(5, 31) + 1;
    VouList().Renumber();
    EXPECT_EQ(num(holder), c.hand) << "kept";
    EXPECT_EQ(num(ids[0]), c.notPosted ? "Ctra0001" : c.hand) << "locked: kept";
    std::vector<std::string> after;
    for (size_t i = 1; i < ids.size(); ++i) after.push_back(num(ids[i]));
    EXPECT_EQ(after, c.after);
    core::Company().hdr.lockDate = 0;
    // The extra voucher goes before the next case: its number would otherwise still be passed over
    // there.
    if (holder != ids[0]) {
      ASSERT_EQ(VouList().Delete(holder), 1);
    }
  }
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

using namespace model;

// A return based on a bill takes up quantity of the bill's item line, as a purchase does with an
// order. The bill's row number belongs to the bill list, though, so the document list must neither
// use it nor grow.
TEST_F(StoreTest, AReturnBasedOnABillLeavesTheBillsListEntryAlone) {
  const int party = b.customers[3];
  CVoucher sale = Trade(kVtSales, Day(6, 1), party, b.items[6], -5, 20);
  sale.hdr.flags |= kVfCreateOsb;
  const int32_t bill = Add(sale);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  const int32_t rec = h.billRec;
  ASSERT_NE(rec, -1);
  const int32_t docsBefore = OsDoc().RecCount();
  CVoucher ret = Trade(kVtSalesReturn, Day(6, 2), party, b.items[6], 2, 20, bill);
  ret.lines[0].amt = -40;  // the party is credited, the sales account debited
  ret.lines[1].amt = 40;
  ret.lines[1].acc = b.sales;
  ret.items[0].acc = b.sales;
  ret.hdr.amtParty = -40;
  const int32_t rid = Add(ret);
  ASSERT_GE(rid, 0);
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  EXPECT_EQ(h.billRec, rec) << "a bill's list entry is no document entry";
  EXPECT_EQ(OsDoc().RecCount(), docsBefore);
  OsListRec r;
  ASSERT_EQ(Osb().GetRec(rec, r), 1);
  EXPECT_EQ(r.vou, bill);
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(bill, v, kVpItems), 1);
  EXPECT_DOUBLE_EQ(v.items[0].adjQty, 2) << "the returned quantity is taken up";
  // Deleting the return gives the 2 back to the item line. The bill's row must come through this
  // step unchanged as well.
  ASSERT_EQ(VouList().Delete(rid), 1);
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  EXPECT_EQ(h.billRec, rec);
  ASSERT_EQ(VouList().Read(bill, v, kVpItems), 1);
  EXPECT_DOUBLE_EQ(v.items[0].adjQty, 0);
}

TEST_F(StoreTest, EditOpensTheEntryDialogAndSavesThroughModify) {
  CVoucher v = Pair(kVtJournal, Day(7, 3), b.expenses[1], b.capital, 12);
  const int32_t id = Add(v);
  int more = 0, gone = 0;
  // Without a dialog hook Edit has nothing to open and returns 0.
  EXPECT_EQ(VouList().Edit(id, {.hasNext = true}, more, gone), 0) << "no dialog attached";

  VouEntryCall seen;
  double storedAmt = 0;
  // Stands in for the user: it changes 12 to 15 on both sides, sets `changed` so that the edit is
  // saved, and gives a code in `more`, which Edit hands back to its caller. The stored amount is
  // copied during the call, before the work copy is changed.
  VouList().hooks.entryDialog = [&](VouEntryCall& call) {
    seen = call;
    storedAmt = call.stored->lines[0].amt;
    call.work->lines[0].amt = 15;
    call.work->lines[1].amt = -15;
    call.changed = 1;
    call.more = 1335;
    return 1;
  };
  EXPECT_EQ(VouList().Edit(id, {.hasNext = true}, more, gone), 1);
  EXPECT_EQ(more, 1335);
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(seen.uiMode, kUiJournal);
  EXPECT_EQ(seen.hasNext, 1);
  EXPECT_DOUBLE_EQ(storedAmt, 12) << "the stored copy is the voucher as stored";
  // The balance is 15 and not 27, so the old posting was taken back before the new one was made.
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.expenses[1], -1), 15);

  // A refusal by this hook does not keep the dialog shut. It is still called, with readOnly set,
  // and Edit returns 0.
  VouList().hooks.beforeEdit = [](CVoucher&, int32_t) { return 0; };
  EXPECT_EQ(VouList().Edit(id, {}, more, gone), 0) << "a refusing script opens the voucher read-only";
  EXPECT_EQ(seen.readOnly, 1);
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.expenses[1], -1), 15);

  ASSERT_EQ(VouList().Delete(id), 1);
  EXPECT_EQ(VouList().Edit(id, {}, more, gone), 0);
  // `gone` sets a deleted voucher apart from the other cases in which Edit returns 0.
  EXPECT_EQ(gone, 1);
}

TEST_F(StoreTest, ImportedVouchersKeepTheirNumberAndAreNotPrinted) {
  int printed = 0;
  VouList().hooks.printOnSave = [&](CVoucher&, int32_t) { ++printed; };
  CVoucher v = Pair(kVtJournal, Day(0, 4), b.expenses[0], b.capital, 3);
  v.hdr.vNum = "IMP-9";
  // With `importing` set, the number typed into the voucher is stored as it is and the print hook
  // is not called.
  ASSERT_EQ(VouList().Add(v, {.skipAfterHook = true, .importing = true}), 1);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(VouList().VouCount() - 1, h), 1);
  EXPECT_EQ(h.vNum, "IMP-9");
  EXPECT_EQ(printed, 0);
  CVoucher w = Pair(kVtJournal, Day(0, 4), b.expenses[0], b.capital, 3);
  // The same add without `importing` is printed, which shows that skipAfterHook does not hold back
  // the print hook.
  ASSERT_EQ(VouList().Add(w, {.skipAfterHook = true}), 1);
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(w.hdr.vNum, "Jrnl0001") << "the import took no number of the series";
}

TEST_F(StoreTest, PlaceholdersSummariesAndReconciliation) {
  const int32_t before = VouList().VouCount();
  // A placeholder uses up a voucher id but holds no voucher: Read returns 0 for it and its summary
  // is empty. Code that walks the ids has to allow for such gaps.
  ASSERT_EQ(VouList().AddPlaceholder(), 1);
  EXPECT_EQ(VouList().VouCount(), before + 1);
  CVoucher v(0);
  EXPECT_EQ(VouList().Read(before, v, kVpAll), 0);
  std::string text;
  VouList().GetSummary(before, text);
  EXPECT_EQ(text, "");

  CVoucher j = Pair(kVtJournal, Day(0, 9), b.expenses[0], b.capital, 3);
  j.hdr.ref = "R-7";
  j.remark = "rent";
  const int32_t id = Add(j);
  VouList().GetSummary(id, text);
  // The summary joins number, reference and remark in this order with three spaces between them;
  // the test fixes the exact text.
  EXPECT_EQ(text, "VounNum:Jrnl0001   Ref:R-7   Remark:rent");
  EXPECT_EQ(VouList().LastRemark(kVtJournal), "rent");
  EXPECT_EQ(VouList().IsReconciled(id), 0);
  ASSERT_EQ(VouList().SetReconDate(id, Day(0, 12)), 1);
  EXPECT_EQ(VouList().IsReconciled(id), 1);
  // The store also remembers, for each voucher type, the account used on the first line.
  EXPECT_EQ(core::Company().hdr.firstAccs[kVtJournal][0], b.expenses[0]);
}

}  // namespace
}  // namespace store_test
