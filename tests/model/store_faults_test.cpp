// Regressions of the voucher store under odd sequences and bad input: each
// test is named after the fault it reproduces.
#include <set>
#include <vector>

#include "core/values/amount.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/checks/vouchecks.h"
#include "model/vouchers/checks/linerules.h"
#include "platform/sys/codec.h"
#include "tests/model/store_derived.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

// A sales voucher whose item line names its own sale account, one that no
// account line names: deleting that account must be refused while the
// voucher stands, on every posting branch, and the rebuild keeps the voucher.
TEST_F(StoreTest, AnAccountNamedOnlyOnAnItemLineCouldBeDeletedUnderItsVoucher) {
  const int32_t exportSales = AddAccount("Export Sales", kGrpSales);
  ASSERT_GE(exportSales, 0);
  struct Case {
    const char* what;
    uint32_t flags;
  };
  const Case cases[] = {{"posted with items", kVfPostItems},
                        {"posted without items", 0},
                        {"canceled", kVfPostItems | kVfCanceled},
                        {"not posted", kVfNoPost}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVoucher v = Trade(kVtSales, Day(1, 5), b.customers[0], b.items[0], -2, 10);
    v.hdr.flags = c.flags;
    v.items[0].acc = exportSales;
    const int32_t id = Add(v);
    ASSERT_GE(id, 0);
    EXPECT_EQ(AccList().GetPostingCount(exportSales), 1);
    host.AllowMessage(61205);
    EXPECT_EQ(AccList().DeleteAcc(exportSales), 0);
    ASSERT_TRUE(AccList().IsLive(exportSales));
    CVoucher stored(0);
    ASSERT_EQ(VouList().Read(id, stored, kVpAll), 1);
    stored.hdr.flags ^= kVfCanceled;  // posted <-> canceled
    ASSERT_EQ(VouList().Modify(id, stored), 1);
    VouList().FreeParts(stored);
    EXPECT_EQ(AccList().GetPostingCount(exportSales), 1);
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(core::Company().RebuildProblems(), 0);
    ASSERT_EQ(VouList().Read(id, stored, kVpHeader), 1) << "the rebuild kept the voucher";
    EXPECT_EQ(AccList().GetPostingCount(exportSales), 1);
    ASSERT_EQ(VouList().Delete(id), 1);
    EXPECT_EQ(AccList().GetPostingCount(exportSales), 0);
  }
  EXPECT_EQ(AccList().DeleteAcc(exportSales), 1);
}

// Every read of a voucher by id refuses an id outside "voulist" instead of
// stopping the program in the record check.
TEST_F(StoreTest, AVoucherIdOutsideTheListStoppedTheProgram) {
  CVoucher v = Pair(kVtJournal, Day(0, 3), b.expenses[0], b.cash, 5);
  ASSERT_GE(Add(v), 0);
  const int32_t count = VouList().VouCount();
  for (int32_t id : {int32_t(-2), count, count + 7, int32_t(0x7FFFFFFF)}) {
    SCOPED_TRACE(id);
    CVoucher r(0);
    VouHdr h;
    std::string summary = "x";
    int more = 0, gone = 0;
    EXPECT_EQ(VouList().Read(id, r, kVpAll), 0);
    EXPECT_EQ(VouList().GetHdr(id, h), 0);
    EXPECT_EQ(VouList().GetParty(id), -1);
    EXPECT_EQ(VouList().GetFlags(id), 0u);
    EXPECT_EQ(VouList().IsReconciled(id), 0);
    EXPECT_EQ(VouList().SetReconDate(id, Day(0, 4)), 0);
    VouList().SetAudited(id, 1);
    EXPECT_EQ(VouList().Edit(id, {}, more, gone), 0);
    VouList().GetSummary(id, summary);
    EXPECT_EQ(summary, "");
    EXPECT_EQ(VouList().VouCount(), count);
  }
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

// Rows of the bill list (or the document list) that name voucher `vou`.
int ListRows(bool docs, int32_t vou) {
  int n = 0;
  const int32_t count = docs ? OsDoc().RecCount() : Osb().RecCount();
  for (int32_t i = 1; i < count; ++i) {
    OsListRec r;
    if ((docs ? OsDoc().GetRec(i, r) : Osb().GetRec(i, r)) && r.party != -1 && r.vou == vou) ++n;
  }
  return n;
}

int ToggleFlag(int32_t id, uint32_t flag) {
  CVoucher v(0);
  if (!VouList().Read(id, v, kVpAll)) return 0;
  v.hdr.flags ^= flag;
  const int ok = VouList().Modify(id, v);
  VouList().FreeParts(v);
  return ok;
}

int MoveDate(int32_t id, int32_t date) {
  CVoucher v(0);
  if (!VouList().Read(id, v, kVpAll)) return 0;
  v.hdr.date = date;
  const int ok = VouList().Modify(id, v);
  VouList().FreeParts(v);
  return ok;
}

// A bill canceled after a receipt adjusted part of it got an "osblist" row
// when the receipt was edited; editing the bill orphaned that row and
// re-posting added a second. The store no longer cancels an adjusted bill;
// books copied from a company that did come in through the import.
TEST_F(StoreTest, ACanceledBillAdjustedByAReceiptGotABillsListRow) {
  const int party = b.customers[0];
  CVoucher sale = Trade(kVtSales, Day(2, 1), party, b.items[1], -10, 100);
  sale.hdr.flags |= kVfCreateOsb | kVfCanceled;
  const int32_t bill = Add(sale);
  ASSERT_GE(bill, 0);
  EXPECT_EQ(ListRows(false, bill), 0) << "a canceled bill is not listed";
  CVoucher receipt = Pair(kVtReceipt, Day(2, 5), b.banks[0], party, 400);
  receipt.hdr.party = party;
  OsbSplit a;
  a.amt = -400;
  a.bill = bill;
  receipt.osbSplits[1].push_back(a);
  core::Global().importing = 1;
  ASSERT_EQ(VouList().Add(receipt, {.skipAfterHook = true, .importing = true}), 1);
  core::Global().importing = 0;
  const int32_t rid = VouList().VouCount() - 1;
  ASSERT_EQ(core::Company().RebuildBooks(), 1);  // as the import ends
  EXPECT_EQ(ListRows(false, bill), 0) << "a canceled bill is not listed";
  ASSERT_EQ(MoveDate(rid, Day(2, 6)), 1);
  EXPECT_EQ(ListRows(false, bill), 0) << "editing the receipt listed the canceled bill";
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  EXPECT_EQ(h.billRec, -1);
  EXPECT_DOUBLE_EQ(h.osbAmt, -400) << "the adjustment still stands against it";

  ASSERT_EQ(ToggleFlag(bill, kVfCanceled), 1);
  EXPECT_EQ(ListRows(false, bill), 1);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(ListRows(false, bill), 1);

  // A new adjustment naming a voucher that can never be listed is refused
  // (on a bill nothing adjusts yet: an adjusted one keeps posting).
  CVoucher second = Trade(kVtSales, Day(2, 2), party, b.items[1], -5, 100);
  second.hdr.flags |= kVfCreateOsb;
  const int32_t free = Add(second);
  ASSERT_GE(free, 0);
  for (uint32_t flag : {kVfCanceled, kVfNoPost}) {
    ASSERT_EQ(ToggleFlag(free, flag), 1);
    CVoucher more = Pair(kVtReceipt, Day(2, 7), b.banks[0], party, 100);
    more.hdr.party = party;
    a.amt = -100;
    a.bill = free;
    more.osbSplits[1].push_back(a);
    host.ExpectMessage(1382);
    EXPECT_EQ(VouList().Add(more, {.skipAfterHook = true}), 0);
    ASSERT_EQ(ToggleFlag(free, flag), 1);
  }
  host.ExpectMessage(VouChecks::kMsgCancelAdjusted);
  EXPECT_EQ(ToggleFlag(bill, kVfCanceled), 0) << "the receipt adjusts it";
}

// A company exported whole holds a receipt adjusting a bill canceled after
// the receipt was entered (the store keeps such adjustments); importing it
// refused the receipt, so the voucher was lost and the ids fell out of step.
TEST_F(StoreTest, AnImportedReceiptAdjustingACanceledBillWasRefused) {
  const int party = b.customers[3];
  for (uint32_t flag : {kVfCanceled, kVfNoPost}) {
    SCOPED_TRACE(flag);
    CVoucher sale = Trade(kVtSales, Day(2, 1), party, b.items[1], -10, 100);
    sale.hdr.flags |= kVfCreateOsb | flag;
    const int32_t bill = Add(sale);
    ASSERT_GE(bill, 0);
    CVoucher receipt = Pair(kVtReceipt, Day(2, 5), b.banks[0], party, 400);
    receipt.hdr.party = party;
    OsbSplit a;
    a.amt = -400;
    a.bill = bill;
    receipt.osbSplits[1].push_back(a);
    core::Global().importing = 1;
    const int added = VouList().Add(receipt, {.skipAfterHook = true, .importing = true});
    core::Global().importing = 0;
    ASSERT_EQ(added, 1);
    EXPECT_EQ(VouList().VouCount(), bill + 2);
    // The import ends with a rebuild: the adjustment stands, with no row.
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(core::Company().RebuildProblems(), 0);
    CheckAgainstVouchers("after the import's rebuild");
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(bill, h), 1);
    EXPECT_DOUBLE_EQ(h.osbAmt, -400);
    EXPECT_EQ(ListRows(false, bill), 0);
    // A pending document is still no bill, imported or not.
    CVoucher order = Trade(kVtPOIn, Day(2, 6), party, b.items[1], -3, 100);
    const int32_t doc = Add(order);
    ASSERT_GE(doc, 0);
    receipt.osbSplits[1][0].bill = doc;
    core::Global().importing = 1;
    host.ExpectMessage(1382);
    EXPECT_EQ(VouList().Add(receipt, {.skipAfterHook = true, .importing = true}), 0);
    core::Global().importing = 0;
  }
}

// Add's import option and the session's import flag were two sources: a
// caller that set only the option got the number it carried kept and no
// print, but the checks inside the write section, the reset of derived
// fields, the posting and the section's commit took it as no import.
TEST_F(StoreTest, AnAddAskedAsAnImportWasOnlyHalfAnImport) {
  const int party = b.customers[0];
  CVoucher sale = Trade(kVtSales, Day(2, 1), party, b.items[1], -10, 100);
  sale.hdr.flags |= kVfCreateOsb | kVfCanceled;
  const int32_t bill = Add(sale);
  ASSERT_GE(bill, 0);
  std::vector<int> importingAtSectionEnd;
  core::Company().hooks.sectionEnded = [&] { importingAtSectionEnd.push_back(core::Global().importing); };
  ASSERT_EQ(core::Global().importing, 0);
  // A receipt adjusting the canceled bill, as the source company had it:
  // its own adjusted sum is kept and the bill's is not added to.
  CVoucher receipt = Pair(kVtReceipt, Day(2, 5), b.banks[0], party, 400);
  receipt.hdr.party = party;
  receipt.hdr.osbAmt = -75;
  OsbSplit a;
  a.amt = -400;
  a.bill = bill;
  receipt.osbSplits[1].push_back(a);
  ASSERT_EQ(VouList().Add(receipt, {.skipAfterHook = true, .importing = true}), 1)
      << "the check inside the section took it as no import";
  core::Company().hooks.sectionEnded = nullptr;
  EXPECT_EQ(core::Global().importing, 0) << "the flag is the caller's again";
  ASSERT_FALSE(importingAtSectionEnd.empty());
  EXPECT_EQ(importingAtSectionEnd.back(), 1) << "the section's commit was not the import's";
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(VouList().VouCount() - 1, h), 1);
  EXPECT_DOUBLE_EQ(h.osbAmt, -75) << "the derived sum was reset";
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  EXPECT_DOUBLE_EQ(h.osbAmt, 0) << "the adjustment was posted to the bill";
}

// The bills dialog lists the voucher's own bill, so a sale may adjust
// itself. Its edit took the stored osbAmt and chain from before the
// unposting had taken that adjustment back: the adjustment was counted
// twice, and once canceled the voucher kept it with a bill-list row.
TEST_F(StoreTest, AVoucherAdjustingItsOwnBillCountedItTwiceWhenEdited) {
  CVoucher sale = Trade(kVtSales, Day(2, 1), b.customers[0], b.items[1], -10, 100);
  sale.hdr.flags |= kVfCreateOsb;
  const int32_t bill = Add(sale);
  ASSERT_GE(bill, 0);
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(bill, v, kVpAll), 1);
  OsbSplit a;
  a.amt = -400;
  a.bill = bill;
  v.osbSplits[0].push_back(a);
  ASSERT_EQ(VouList().Modify(bill, v), 1);
  VouList().FreeParts(v);
  CheckAgainstVouchers("adjusting itself");
  ASSERT_EQ(MoveDate(bill, Day(2, 3)), 1);
  CheckAgainstVouchers("edited");
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  EXPECT_DOUBLE_EQ(h.osbAmt, -400);
  ASSERT_EQ(ToggleFlag(bill, kVfCanceled), 1);
  CheckAgainstVouchers("canceled");
  EXPECT_EQ(ListRows(false, bill), 0);
  ASSERT_EQ(ToggleFlag(bill, kVfCanceled), 1);
  CheckAgainstVouchers("posted again");
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
  CheckAgainstVouchers("rebuilt");
}

// A journal adjusted as a bill lost its row when it was edited and got it
// back at the rebuild.
TEST_F(StoreTest, AJournalAdjustedAsABillLostItsRowOnEdit) {
  const int party = b.customers[1];
  CVoucher j = Pair(kVtJournal, Day(1, 3), party, b.capital, 500);
  j.hdr.party = party;
  j.hdr.amtParty = 500;
  const int32_t jid = Add(j);
  ASSERT_GE(jid, 0);
  EXPECT_EQ(ListRows(false, jid), 0) << "no bill of its own";
  CVoucher receipt = Pair(kVtReceipt, Day(1, 9), b.banks[1], party, 200);
  receipt.hdr.party = party;
  OsbSplit a;
  a.amt = -200;
  a.bill = jid;
  receipt.osbSplits[1].push_back(a);
  ASSERT_GE(Add(receipt), 0);
  EXPECT_EQ(ListRows(false, jid), 1);
  ASSERT_EQ(MoveDate(jid, Day(1, 4)), 1);
  EXPECT_EQ(ListRows(false, jid), 1) << "the edit dropped the row";
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(ListRows(false, jid), 1);
}

// A canceled order became pending once a purchase was based on it.
TEST_F(StoreTest, ACanceledOrderBecamePendingOnceAPurchaseWasBasedOnIt) {
  const int party = b.suppliers[0], item = b.items[3];
  for (uint32_t flag : {kVfCanceled, kVfNoPost}) {
    SCOPED_TRACE(flag);
    CVoucher order = Trade(kVtPOOut, Day(1, 1), party, item, 10, 4);
    order.hdr.flags = flag;
    const int32_t po = Add(order);
    ASSERT_GE(po, 0);
    EXPECT_EQ(ListRows(true, po), 0);
    CVoucher p = Trade(kVtPurchase, Day(1, 2), party, item, 4, 4, po);
    const int32_t pid = Add(p);
    ASSERT_GE(pid, 0);
    EXPECT_EQ(ListRows(true, po), 0) << "the purchase listed the order";
    ASSERT_EQ(MoveDate(pid, Day(1, 3)), 1);
    EXPECT_EQ(ListRows(true, po), 0);
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(ListRows(true, po), 0);
    ASSERT_EQ(ToggleFlag(po, flag), 1);  // posted now: 6 of 10 pending
    EXPECT_EQ(ListRows(true, po), 1);
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(ListRows(true, po), 1);
  }
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

int Reopen(const std::string& folder) { return core::Company().Open(folder); }

void CutFile(const std::string& path, int64_t size) {
  std::string bytes = testing_support::ReadFileBytes(path);
  bytes.resize(size_t(size));
  testing_support::WriteFileBytes(path, bytes);
}

// A posting file shorter than its rows read as zeros, and the next posting
// forwarded the wrong balance into every later month.
TEST_F(StoreTest, AShortPostingFileForwardedAWrongBalance) {
  const int exp = b.expenses[0];
  double total = 0;
  for (int m = 0; m < 4; ++m) {
    CVoucher v = Pair(kVtJournal, Day(m, 5), exp, b.cash, 10.0 * (m + 1));
    ASSERT_GE(Add(v), 0);
    total += 10.0 * (m + 1);
  }
  core::Company().Close(0);
  char name[16];
  snprintf(name, sizeof name, "t%04d", b.firstMonth + 1);
  CutFile(plat::JoinPath(Folder(), name), 2 * 792);
  host.ExpectMessage(1288);  // the open asks for the rebuild
  host.ExpectMessage(1443, core::kIdYes);
  host.ExpectMessage(1186, core::kIdNo);
  ASSERT_EQ(Reopen(b.folder), 1);
  ASSERT_FALSE(host.seen().empty()) << "the open asked for no rebuild";
  EXPECT_NE(host.seen().front().text.find(name), std::string::npos) << "the message names the file";
  CVoucher more = Pair(kVtJournal, Day(1, 6), exp, b.cash, 5);
  ASSERT_GE(Add(more), 0);
  total += 5;
  EXPECT_DOUBLE_EQ(AccList().GetBal(exp, Day(3, 28)), total);
  EXPECT_DOUBLE_EQ(AccList().GetBal(b.cash, Day(3, 28)), -total);
}

// A short or emptied "vnum" restarted the numbering: the next voucher got
// the number of one already stored.
TEST_F(StoreTest, AShortOrEmptiedCounterFileRestartedTheNumbering) {
  struct Case {
    const char* what;
    int64_t keep;  // bytes of "vnum" left
  };
  const Case cases[] = {{"emptied", 0}, {"cut inside the first block", 1000}, {"first block only", 26624}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> numbers;
    for (int m = 0; m < 3; ++m) {
      CVoucher v = Trade(kVtSales, Day(m, 3), b.customers[0], b.items[0], -1, 10);
      const int32_t id = Add(v);
      ASSERT_GE(id, 0);
      VouHdr h;
      ASSERT_EQ(VouList().GetHdr(id, h), 1);
      numbers.insert(h.vNum);
    }
    core::Company().Close(0);
    CutFile(plat::JoinPath(Folder(), "vnum"), c.keep);
    ASSERT_EQ(Reopen(b.folder), 1);
    for (int m = 0; m < 3; ++m) {
      CVoucher v = Trade(kVtSales, Day(2 - m, 4), b.customers[1], b.items[0], -1, 10);
      const int32_t id = Add(v);
      ASSERT_GE(id, 0);
      VouHdr h;
      ASSERT_EQ(VouList().GetHdr(id, h), 1);
      EXPECT_TRUE(numbers.insert(h.vNum).second) << "duplicate voucher number " << h.vNum;
    }
  }
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

// A document or bill that only a canceled (or not-posted) voucher names
// showed nothing taken up, so it could be deleted; the rebuild then cut the
// dangling link out of the stored voucher.
TEST_F(StoreTest, AVoucherNamedOnlyByACanceledOneCouldBeDeleted) {
  const int party = b.suppliers[1], item = b.items[4];
  CVoucher order = Trade(kVtPOOut, Day(1, 1), party, item, 10, 4);
  const int32_t po = Add(order);
  ASSERT_GE(po, 0);
  CVoucher p = Trade(kVtPurchase, Day(1, 2), party, item, 4, 4, po);
  p.hdr.flags |= kVfCanceled;
  ASSERT_GE(Add(p), 0);
  host.ExpectMessage(57645);
  EXPECT_EQ(VouList().Delete(po, {.tell = true}), 0);

  CVoucher sale = Trade(kVtSales, Day(1, 3), b.customers[2], item, -2, 10);
  sale.hdr.flags |= kVfCreateOsb;
  const int32_t bill = Add(sale);
  ASSERT_GE(bill, 0);
  CVoucher receipt = Pair(kVtReceipt, Day(1, 4), b.banks[0], b.customers[2], 5);
  receipt.hdr.party = b.customers[2];
  receipt.hdr.flags = kVfNoPost;
  OsbSplit a;
  a.amt = -5;
  a.bill = bill;
  receipt.osbSplits[1].push_back(a);
  ASSERT_GE(Add(receipt), 0);
  host.ExpectMessage(57638);
  EXPECT_EQ(VouList().Delete(bill, {.tell = true}), 0);

  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

// A bill adjusted past its amount kept its row on the side it was made on,
// while a rebuild that met the adjustment first (an older receipt edited to
// adjust a newer bill) listed it on the other side.
TEST_F(StoreTest, ABillAdjustedPastItsAmountStayedOnItsFirstSide) {
  const int party = b.customers[3];
  CVoucher sale = Trade(kVtSales, Day(2, 1), party, b.items[1], -10, 100);
  sale.hdr.flags |= kVfCreateOsb;
  const int32_t bill = Add(sale);
  ASSERT_GE(bill, 0);
  auto side = [&] {
    VouHdr h;
    OsListRec r;
    return VouList().GetHdr(bill, h) && h.billRec != -1 && Osb().GetRec(h.billRec, r) ? r.kind : -1;
  };
  EXPECT_EQ(side(), 0) << "a debit balance";
  CVoucher receipt = Pair(kVtReceipt, Day(2, 5), b.banks[0], party, 1500);
  receipt.hdr.party = party;
  OsbSplit a;
  a.amt = -1500;
  a.bill = bill;
  receipt.osbSplits[1].push_back(a);
  ASSERT_GE(Add(receipt), 0);
  EXPECT_EQ(side(), 1) << "500 paid in advance: a credit balance";
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(side(), 1);
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

// Every kind of voucher, posted, canceled and not posted, with a party
// amount and CreateOsb set: a receipt adjusts those that may be bills; the
// bill and document lists follow the stored vouchers through edits that
// toggle canceled and not-posted, and through the rebuild.
TEST_F(StoreTest, EveryVoucherKindPostedCanceledOrNotPostedKeepsTheListsRight) {
  const int party = b.customers[2];
  const int head = AddAccount("Every Kind Repairs", kGrpService);
  ASSERT_GE(head, 0);
  std::vector<int32_t> ids;
  for (int t = 0; t < kVouTypeCount; ++t)
    for (uint32_t flag : {0u, uint32_t(kVfCanceled), uint32_t(kVfNoPost)}) {
      SCOPED_TRACE(std::to_string(t) + "/" + std::to_string(flag));
      const LineRule rule = LineRuleOf(t);
      CVoucher v(Day(1, 1 + t));
      v.hdr.type = t;
      v.hdr.party = party;
      v.hdr.flags = flag | kVfCreateOsb | ((kVouType[t].classBits & kVcStockIfFlag) ? kVfPostItems : 0u);
      if (rule.minAcc == 1) {
        bookgen::VouGen::Line(v, t == kVtService ? head : party, 100);
      } else if (rule.minAcc >= 2) {
        bookgen::VouGen::Line(v, party, 100);
        bookgen::VouGen::Line(v, b.sales, -100);
      }
      v.hdr.amtParty = rule.minAcc > 0 ? 100 : 0;
      const int nItems = rule.itemsAllowed ? std::max(1, rule.minItem) : 0;
      for (int n = 0; n < nItems; ++n) {
        ISplit& l = v.items[n];
        l.item = b.items[size_t(n)];
        l.qty = n ? -3 : 5;
        l.rate = 10;
        l.amt = l.qty * 10;
        l.acc = IsJobType(t) ? -1 : kVouType[t].accGroup == 38 ? b.purchase : b.sales;
      }
      v.hdr.cISplit = nItems;
      const int32_t id = Add(v);
      EXPECT_GE(id, 0);
      if (id >= 0) ids.push_back(id);
    }
  CheckAgainstVouchers("added");
  const Derived due = Recompute();
  ASSERT_FALSE(due.bills.empty());
  ASSERT_FALSE(due.docs.empty());
  CVoucher r = Pair(kVtReceipt, Day(3, 1), b.banks[0], party, 40);
  r.hdr.party = party;
  for (int32_t id : ids) {
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(id, h), 1);
    if ((h.flags & (kVfCanceled | kVfNoPost)) || IsDoc(h.type)) continue;
    OsbSplit a;
    a.amt = -40.0 / 64;
    a.bill = id;
    r.osbSplits[1].push_back(a);
  }
  const CVoucher receipt = r;
  int32_t rid = Add(r);
  ASSERT_GE(rid, 0);
  CheckAgainstVouchers("adjusted");
  for (uint32_t flag : {uint32_t(kVfCanceled), uint32_t(kVfNoPost)}) {
    // The store keeps a voucher the receipt adjusts posting, as it keeps
    // it from being deleted...
    for (int32_t id : ids) {
      VouHdr h;
      ASSERT_EQ(VouList().GetHdr(id, h), 1);
      if (core::AmtEq(h.osbAmt, 0, 2)) continue;
      host.ExpectMessage(flag == kVfCanceled ? VouChecks::kMsgCancelAdjusted : VouChecks::kMsgNoPostAdjusted);
      ASSERT_EQ(ToggleFlag(id, flag), 0);
    }
    // ... books copied from a company that did not come in through the
    // import: the vouchers toggled, then the receipt imported after them.
    ASSERT_EQ(VouList().Delete(rid, {.tell = true}), 1);
    for (int32_t id : ids) ASSERT_EQ(ToggleFlag(id, flag), 1);
    CVoucher again = receipt;
    core::Global().importing = 1;
    ASSERT_EQ(VouList().Add(again, {.skipAfterHook = true, .importing = true}), 1);
    core::Global().importing = 0;
    rid = VouList().VouCount() - 1;
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    CheckAgainstVouchers("toggled");
    ASSERT_EQ(MoveDate(rid, Day(3, flag == kVfCanceled ? 2 : 3)), 1);  // its adjustments taken back and made again
    CheckAgainstVouchers("receipt edited");
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    CheckAgainstVouchers("rebuilt");
    for (int32_t id : ids) ASSERT_EQ(ToggleFlag(id, flag), 1);
    CheckAgainstVouchers("toggled back");
  }
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

// The reconciliation date rewrote the voucher's header outside any change
// section: with another computer holding the write lock it still wrote, so
// a header that computer changed meanwhile could be written back stale.
TEST_F(StoreTest, AReconciliationDateWasWrittenWithoutTheWriteLock) {
  CVoucher v = Pair(kVtPayment, Day(1, 4), b.expenses[0], b.banks[0], 75);
  const int32_t id = Add(v);
  ASSERT_GE(id, 0);
  WhileAnotherHoldsTheWriteLock([&] {
    host.ExpectRetry(false);
    EXPECT_EQ(VouList().SetReconDate(id, Day(1, 9)), 0);
  });
  EXPECT_EQ(VouList().IsReconciled(id), 0) << "nothing written without the lock";
  ASSERT_EQ(VouList().SetReconDate(id, Day(1, 9)), 1);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(id, h), 1);
  EXPECT_EQ(h.reConDate, Day(1, 9));
}

// A fuzzed "stat" (a month's voucher count out of range) overflowed the sum
// of the year's count and opened with a wrapped count: the open takes it as
// damage and rebuilds the counts from the vouchers.
TEST_F(StoreTest, AFuzzedMonthCountWrappedTheYearsVoucherCount) {
  for (int m = 0; m < 3; ++m) {
    CVoucher v = Pair(kVtJournal, Day(m, 5), b.expenses[0], b.cash, 10.0 * (m + 1));
    ASSERT_GE(Add(v), 0);
  }
  core::Company().Close(0);
  const std::string stat = plat::JoinPath(Folder(), "stat");
  const std::string pristine = testing_support::ReadFileBytes(stat);
  for (int32_t damaged : {int32_t(2147483647), int32_t(-5), int32_t(4)}) {
    SCOPED_TRACE(damaged);
    std::string bytes = pristine;
    plat::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), 4 * size_t(b.firstMonth + 1), damaged);
    testing_support::WriteFileBytes(stat, bytes);
    host.AllowMessage(1426);  // the reason for the rebuild
    host.AllowMessage(1443, core::kIdYes);
    host.AllowMessage(1186, core::kIdNo);
    ASSERT_EQ(Reopen(b.folder), 1);
    EXPECT_EQ(VouList().curYearCount, 3);
    const std::string counted = testing_support::ReadFileBytes(stat);
    ASSERT_GE(counted.size(), 4 * size_t(b.firstMonth + 3));
    for (int m = 0; m < 3; ++m)
      EXPECT_EQ(plat::GetI32(reinterpret_cast<const uint8_t*>(counted.data()), 4 * size_t(b.firstMonth + m)), 1);
    core::Company().Close(0);
  }
}

}  // namespace
}  // namespace store_test
