// What a stored voucher names stays: an item named only by a line that posts
// nothing is not deleted under the voucher, a based line names its base
// line's item, an adjustment names a live bill, and the rebuild removes an
// adjustment left against a deleted bill.
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/buffer/vourec.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

class StoreMastersTest : public StoreTest {
 protected:
  int NewItem(const std::string& name) {
    AccRec r;
    CAccList::InitAccRec(r);
    r.name = name;
    r.parent = kGrpItems;
    return AccList().AddAcc(r);
  }
  // A sale of 400 to `party` kept as a bill; its id.
  int32_t AddBill(int party, int item) {
    CVoucher sale = Trade(kVtSales, Day(2, 1), party, item, -4, 100);
    sale.hdr.flags |= kVfCreateOsb;
    return Add(sale);
  }
  // The receipt's party line (line 1) adjusts `amt` of `bill`.
  static void Adjust(CVoucher& v, int32_t bill, double amt) {
    OsbSplit a;
    a.amt = -amt;
    a.bill = bill;
    v.osbSplits[1].push_back(a);
  }
  // A job-work voucher of `type` with its party line and the item lines
  // (item, quantity, base line in `base`; -1 none).
  CVoucher Job(int type, const std::vector<std::pair<int, double>>& lines, int32_t base = -1) {
    CVoucher v(Day(3, 4));
    v.hdr.type = type;
    v.hdr.party = b.suppliers[1];
    v.hdr.flags = kVfPostItems;  // items post, as on a job-work challan they must
    bookgen::VouGen::Line(v, b.suppliers[1], 0);
    for (const auto& [item, qty] : lines) {
      ISplit& l = v.items[v.hdr.cISplit];
      CVouList::InitISplit(l);
      l.item = item;
      l.qty = l.secQty = qty;
      l.basedOnVou = base;
      l.basedOnSplit = base == -1 ? -1 : 0;
      ++v.hdr.cISplit;
    }
    return v;
  }
};

TEST_F(StoreMastersTest, AnItemNamedOnlyByALineThatPostsNothingWasDeletedUnderItsVoucher) {
  struct Case {
    const char* name;
    int type;
    double idleQty, postedQty;  // the line that posts nothing, the one that posts
  } const cases[] = {
      {"the produced line of a Production for Principal", kVtPrincipalProd, 2, -1},
      {"the consumed line of a Jobber Production", kVtJobberProd, -3, 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int idle = NewItem("Named Only " + std::to_string(n));
    const int posted = NewItem("Posted " + std::to_string(n++));
    ASSERT_GE(idle, 0);
    ASSERT_GE(posted, 0);
    CVoucher v = Job(c.type, {{idle, c.idleQty}, {posted, c.postedQty}});
    const int32_t id = Add(v);
    ASSERT_GE(id, 0);
    EXPECT_EQ(AccList().GetPostingCount(idle), 0) << "such a line gets no posting count";
    EXPECT_EQ(AccList().GetUseCount(idle), 1);
    host.ExpectMessage(61205);
    EXPECT_EQ(AccList().DeleteAcc(idle), 0);
    EXPECT_TRUE(AccList().IsLive(idle));

    // The rebuild counts it again, and the voucher still reads with its item.
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(core::Company().RebuildProblems(), 0);
    EXPECT_EQ(AccList().GetUseCount(idle), 1);
    host.ExpectMessage(61205);
    EXPECT_EQ(AccList().CanDelete(idle, 1), 0);
    CVoucher back(0);
    ASSERT_EQ(VouList().Read(id, back, kVpItems), 1);
    EXPECT_EQ(back.items[0].item, idle);

    // Once the voucher is gone, so is the use.
    ASSERT_EQ(VouList().Delete(id, {.tell = true}), 1);
    EXPECT_EQ(AccList().GetUseCount(idle), 0);
    EXPECT_EQ(AccList().DeleteAcc(idle), 1);
  }
}

TEST_F(StoreMastersTest, AJobberProductionConsumingAnotherItemThanItsChallanWasAccepted) {
  const int sent = NewItem("Cloth Sent"), other = NewItem("Cloth Never Sent"), made = NewItem("Shirts Made");
  CVoucher challan = Job(kVtJobOut, {{sent, -10}});
  const int32_t base = Add(challan);
  ASSERT_GE(base, 0);
  CVoucher wrong = Job(kVtJobberProd, {{other, -3}}, base);
  wrong.items[1] = wrong.items[0];
  wrong.items[1].item = made;
  wrong.items[1].qty = wrong.items[1].secQty = 2;
  wrong.items[1].basedOnVou = -1;
  wrong.items[1].basedOnSplit = -1;
  wrong.hdr.cISplit = 2;
  const int32_t count = VouList().VouCount();
  host.ExpectMessage(61260);
  EXPECT_EQ(Add(wrong), -1);
  EXPECT_EQ(VouList().VouCount(), count);

  // The same voucher consuming the challan's item is stored; an edit to
  // another item is refused as well.
  CVoucher right = wrong;
  right.items[0].item = sent;
  const int32_t id = Add(right);
  ASSERT_GE(id, 0);
  CVoucher edit(0);
  ASSERT_EQ(VouList().Read(id, edit, kVpAll), 1);
  edit.items[0].item = other;
  host.ExpectMessage(61260);
  EXPECT_EQ(VouList().Modify(id, edit), 0);
  ASSERT_EQ(VouList().Read(id, edit, kVpItems), 1);
  EXPECT_EQ(edit.items[0].item, sent);
}

TEST_F(StoreMastersTest, AReceiptAdjustingABillWhoseVoucherIsDeletedWasAccepted) {
  const int party = b.customers[1];
  const int32_t bill = AddBill(party, b.items[2]);
  ASSERT_GE(bill, 0);
  ASSERT_EQ(VouList().Delete(bill, {.tell = true}), 1);
  CVoucher r = Pair(kVtReceipt, Day(2, 3), b.cash, party, 400);
  Adjust(r, bill, 400);
  const int32_t count = VouList().VouCount();
  host.ExpectMessage(61261);
  EXPECT_EQ(Add(r), -1);
  EXPECT_EQ(VouList().VouCount(), count);

  // An edit that adds it is refused the same way.
  CVoucher plain = Pair(kVtReceipt, Day(2, 3), b.cash, party, 400);
  const int32_t id = Add(plain);
  ASSERT_GE(id, 0);
  CVoucher edit(0);
  ASSERT_EQ(VouList().Read(id, edit, kVpAll), 1);
  Adjust(edit, bill, 400);
  host.ExpectMessage(61261);
  EXPECT_EQ(VouList().Modify(id, edit), 0);
}

TEST_F(StoreMastersTest, TheRebuildKeptAnAdjustmentAgainstADeletedBill) {
  // A company written before the store refused it: a receipt's adjustment
  // of 400 against a sale whose header was then marked deleted.
  const int party = b.customers[2];
  const int32_t bill = AddBill(party, b.items[3]);
  ASSERT_GE(bill, 0);
  CVoucher r = Pair(kVtReceipt, Day(2, 3), b.cash, party, 400);
  Adjust(r, bill, 400);
  const int32_t receipt = Add(r);
  ASSERT_GE(receipt, 0);
  VouHdr h;
  ASSERT_EQ(VouList().GetHdr(bill, h), 1);
  h.flags |= kVfDeleted;
  h.ref = kDeletedRef;
  ASSERT_EQ(VouList().PutHdr(bill, h), 1);

  host.ExpectNotes(true);  // the rebuild shows its log
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  // The removal, and the bill's day, whose chain still held the header
  // marked deleted, linked again.
  EXPECT_EQ(core::Company().RebuildProblems(), 2) << "the removal is reported";
  const std::vector<uint8_t> bytes = FileBytes("rebuild.log");
  const std::string log(bytes.begin(), bytes.end());
  const std::string text = "Adjusted Bill " + std::to_string(bill) +
                           " for Voucher entry 1 in Voucher is deleted.\nAdjustment deleted.\nType:Receipt";
  EXPECT_NE(log.find(text), std::string::npos) << log;
  CVoucher back(0);
  ASSERT_EQ(VouList().Read(receipt, back, kVpAll), 1);
  EXPECT_EQ(back.OsbCount(1), 0) << "no adjustment against the deleted bill";
  EXPECT_EQ(back.lines[1].nOsbSplit, 0);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0) << "the second rebuild finds nothing";
}

TEST_F(StoreMastersTest, TheRebuildLeftAnAdjustmentAgainstABillItDeletedItself) {
  // Damaged bills the rebuild deletes: its scan, before or after the receipt
  // that adjusts the bill, or its posting pass (a bill whose lines do not
  // balance). No receipt may keep an adjustment against one.
  enum Damage { kNoLines, kUnbalanced };
  struct Case {
    const char* name;
    bool receiptFirst;  // the receipt has the lower id (an edit added the adjustment)
    Damage damage;
  } const cases[] = {
      {"a bill the scan deletes after the receipt", true, kNoLines},
      {"a bill the scan deletes before the receipt", false, kNoLines},
      {"an unbalanced bill after the receipt", true, kUnbalanced},
      {"an unbalanced bill before the receipt", false, kUnbalanced},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int party = b.customers[size_t(n++ % 3)];
    int32_t receipt = -1, bill = -1;
    if (c.receiptFirst) {
      CVoucher plain = Pair(kVtReceipt, Day(2, 3), b.cash, party, 400);
      receipt = Add(plain);
      bill = AddBill(party, b.items[1]);
      CVoucher edit(0);
      ASSERT_EQ(VouList().Read(receipt, edit, kVpAll), 1);
      Adjust(edit, bill, 400);
      ASSERT_EQ(VouList().Modify(receipt, edit), 1);
      VouList().FreeParts(edit);
    } else {
      bill = AddBill(party, b.items[1]);
      CVoucher r = Pair(kVtReceipt, Day(2, 3), b.cash, party, 400);
      Adjust(r, bill, 400);
      receipt = Add(r);
    }
    ASSERT_GE(receipt, 0);
    ASSERT_GE(bill, 0);
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(bill, h), 1);
    if (c.damage == kNoLines) {
      h.cASplit = 0;
      h.firstASplit = -1;
      ASSERT_EQ(VouList().PutHdr(bill, h), 1);
    } else {
      // The bill's second line's amount, as damage leaves it in the file.
      core::Company().Close(0);
      const std::string path = plat::JoinPath(Folder(), "asplit");
      plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone,
                                    plat::Disposition::OpenExisting);
      ASSERT_TRUE(f.IsOpen());
      uint8_t amt[8];
      plat::PutF64(amt, 0, -1.0);
      const uint64_t at = uint64_t(h.firstASplit + 1) * kASplitSize + ASplit::kAmtOff;
      ASSERT_EQ(f.WriteAt(amt, 8, at), 8u);
      f.Close();
      ASSERT_EQ(core::Company().Open(b.folder), 1);
    }
    host.ExpectNotes(true);
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_GE(core::Company().RebuildProblems(), 2) << "the bill and the adjustment are reported";
    ASSERT_EQ(VouList().GetHdr(bill, h), 1);
    EXPECT_TRUE(h.flags & kVfDeleted);
    CVoucher back(0);
    ASSERT_EQ(VouList().Read(receipt, back, kVpAll), 1);
    EXPECT_EQ(back.OsbCount(1), 0) << "no adjustment against the deleted bill";
    EXPECT_EQ(back.lines[1].nOsbSplit, 0);
    VouList().FreeParts(back);
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(core::Company().RebuildProblems(), 0) << "the second rebuild finds nothing";
  }
}

}  // namespace
}  // namespace store_test
