// A bill that receipts adjust could be canceled (or made not posted)
// through the store's Modify, which scripts reach, while its delete was
// refused and the invoice dialog disables Canceled: the receipts' money
// then silently became on account. The store refuses it as it refuses the
// delete, saying it cannot cancel (its delete's words said "Cannot delete
// the voucher"), and nothing changes.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/bills/osb.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/checks/vouchecks.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

class AdjustedBillCancelTest : public StoreTest {
 protected:
  // A sale of 1,000 making a bill, and a receipt of 400 adjusting it.
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    party = b.customers[2];
    CVoucher sale = Trade(kVtSales, Day(2, 1), party, b.items[1], -10, 100);
    sale.hdr.flags |= kVfCreateOsb;
    bill = Add(sale);
    ASSERT_GE(bill, 0);
    CVoucher receipt = Pair(kVtReceipt, Day(2, 5), b.banks[0], party, 400);
    receipt.hdr.party = party;
    OsbSplit a;
    a.amt = -400;
    a.bill = bill;
    receipt.osbSplits[1].push_back(a);
    this->receipt = Add(receipt);
    ASSERT_GE(this->receipt, 0);
  }

  // What a cancel could change: the vouchers, their lines and adjustments,
  // the bills list and the postings.
  std::map<std::string, std::vector<uint8_t>> Books() {
    std::map<std::string, std::vector<uint8_t>> s;
    for (int m = 0; m < core::Company().hdr.booksCount; ++m) {
      char name[16];
      snprintf(name, sizeof name, "t%04d", m);
      s[name] = FileBytes(name);
    }
    for (const char* f : {"voulist", "isplit", "asplit", "osblist"}) s[f] = FileBytes(f);
    return s;
  }

  int32_t party = -1, bill = -1, receipt = -1;
};

TEST_F(AdjustedBillCancelTest, ModifyCanceledAnAdjustedBillThatItsDeleteKeeps) {
  struct Case {
    const char* what;
    uint32_t flag;
  };
  for (const Case& c : {Case{"canceled", kVfCanceled}, Case{"not posted", kVfNoPost}}) {
    SCOPED_TRACE(c.what);
    const auto before = Books();
    CVoucher v(0);
    ASSERT_EQ(VouList().Read(bill, v, kVpAll), 1);
    v.hdr.flags |= c.flag;
    // Its words say what was refused: a cancel, not a delete.
    host.ExpectMessage(c.flag == kVfCanceled ? VouChecks::kMsgCancelAdjusted : VouChecks::kMsgNoPostAdjusted);
    EXPECT_EQ(VouList().Modify(bill, v), 0);
    VouList().FreeParts(v);
    const auto now = Books();
    for (const auto& [name, bytes] : before) EXPECT_TRUE(now.at(name) == bytes) << name << " changed";
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(bill, h), 1);
    EXPECT_EQ(h.flags & (kVfCanceled | kVfNoPost), 0u);
    EXPECT_DOUBLE_EQ(h.osbAmt, -400);
  }
  // Once the receipt no longer adjusts it, the bill may be canceled, and
  // a canceled bill edited again stays as it is.
  CVoucher r(0);
  ASSERT_EQ(VouList().Read(receipt, r, kVpAll), 1);
  r.osbSplits[1].clear();
  ASSERT_EQ(VouList().Modify(receipt, r), 1);
  VouList().FreeParts(r);
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(bill, v, kVpAll), 1);
  v.hdr.flags |= kVfCanceled;
  EXPECT_EQ(VouList().Modify(bill, v), 1);
  VouList().FreeParts(v);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
}

// An adjusted bill was edited below what a receipt adjusts (1,000 cut to
// 300 with 400 adjusted), moved to another party while the first party's
// receipt still adjusted it, or dated after that receipt: each stored
// silently. Refused in words of an edit (the delete's 57638 said "Cannot
// delete the voucher"), nothing changed; edits that leave the adjustments
// sound still go in.
TEST_F(AdjustedBillCancelTest, ModifyLeftAnAdjustedBillBelowItsAdjustments) {
  struct Case {
    const char* what;
    std::function<void(CVoucher&)> edit;
    bool refused;
  };
  auto amount = [](double qty) {
    return [qty](CVoucher& v) {
      v.items[0].qty = -qty;
      v.items[0].amt = -qty * 100;
      v.lines[0].amt = qty * 100;
      v.lines[1].amt = -qty * 100;
      v.hdr.amtParty = qty * 100;
    };
  };
  const int other = b.customers[3];
  const Case cases[] = {
      {"amount below the adjusted sum", amount(3), true},
      {"amount below zero", amount(-2), true},
      {"another party", [&](CVoucher& v) { v.hdr.party = other; v.lines[0].acc = other; }, true},
      {"dated after the receipt", [&](CVoucher& v) { v.hdr.date = Day(2, 9); }, true},
      {"dated on the receipt's day", [&](CVoucher& v) { v.hdr.date = Day(2, 5); }, false},
      {"amount down to the adjusted sum", amount(4), false},
      {"amount up", amount(12), false},
      {"dated earlier", [&](CVoucher& v) { v.hdr.date = Day(1, 20); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = Books();
    CVoucher v(0);
    ASSERT_EQ(VouList().Read(bill, v, kVpAll), 1);
    c.edit(v);
    if (c.refused) host.ExpectMessage(VouChecks::kMsgEditAdjusted);
    EXPECT_EQ(VouList().Modify(bill, v), c.refused ? 0 : 1);
    VouList().FreeParts(v);
    if (c.refused) {
      ASSERT_FALSE(host.seen().empty());
      const std::string& told = host.seen().back().text;
      EXPECT_NE(told.find("'" + v.hdr.vNum + "'"), std::string::npos) << told;
      EXPECT_TRUE(told.ends_with("Cannot change the voucher.")) << told;
      const auto now = Books();
      for (const auto& [name, bytes] : before) EXPECT_TRUE(now.at(name) == bytes) << name << " changed";
    }
    // Read back: the bill keeps its party and the receipt's 400.
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(bill, h), 1);
    EXPECT_EQ(h.party, party);
    EXPECT_DOUBLE_EQ(h.osbAmt, -400);
    CVoucher r(0);
    ASSERT_EQ(VouList().Read(receipt, r, kVpAll), 1);
    ASSERT_EQ(r.osbSplits[1].size(), 1u);
    EXPECT_EQ(r.osbSplits[1][0].bill, bill);
    EXPECT_DOUBLE_EQ(r.osbSplits[1][0].amt, -400);
    VouList().FreeParts(r);
  }
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
}

// A bill dated after a receipt that adjusts it (10 to a bill of 1 Feb on
// 25 Jan) could not be moved earlier, even nearer the receipt: the date
// rule refused any move while the bill stayed after the receipt. A move on
// or before its old date goes in; a move later, past the receipt, is still
// refused, nothing changed.
TEST_F(AdjustedBillCancelTest, ModifyRefusedMovingABillAdjustedBeforeItsDateEarlier) {
  CVoucher early = Pair(kVtReceipt, Day(1, 25), b.banks[0], party, 10);
  early.hdr.party = party;
  OsbSplit a;
  a.amt = -10;
  a.bill = bill;
  early.osbSplits[1].push_back(a);
  ASSERT_GE(Add(early), 0);
  struct Case {
    const char* what;
    int32_t date;
    bool refused;
  };
  const Case cases[] = {
      {"earlier, still after the receipt", Day(1, 28), false},
      {"on its own date again", Day(1, 28), false},
      {"later again, past the receipt", Day(1, 30), true},
      {"onto the receipt's day", Day(1, 25), false},
      {"later, past the receipt", Day(1, 26), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VouHdr before;
    ASSERT_EQ(VouList().GetHdr(bill, before), 1);
    const auto books = Books();
    CVoucher v(0);
    ASSERT_EQ(VouList().Read(bill, v, kVpAll), 1);
    v.hdr.date = c.date;
    if (c.refused) host.ExpectMessage(VouChecks::kMsgEditAdjusted);
    EXPECT_EQ(VouList().Modify(bill, v), c.refused ? 0 : 1);
    VouList().FreeParts(v);
    VouHdr h;
    ASSERT_EQ(VouList().GetHdr(bill, h), 1);
    EXPECT_EQ(h.date, c.refused ? before.date : c.date);
    EXPECT_DOUBLE_EQ(h.osbAmt, -410);
    if (c.refused) {
      const auto now = Books();
      for (const auto& [name, bytes] : books) EXPECT_TRUE(now.at(name) == bytes) << name << " changed";
    }
  }
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
}

// A document whose items a later voucher takes up keeps posting too: its
// cancel is refused, in words that name the cancel.
TEST_F(AdjustedBillCancelTest, ModifyCanceledADocumentOthersAreBasedOn) {
  CVoucher order = Trade(kVtPOOut, Day(2, 2), b.suppliers[0], b.items[0], 4, 10);
  order.hdr.flags = 0;
  const int32_t doc = Add(order);
  ASSERT_GE(doc, 0);
  CVoucher purchase = Trade(kVtPurchase, Day(2, 6), b.suppliers[0], b.items[0], 2, 10, doc);
  ASSERT_GE(Add(purchase), 0);
  const auto before = Books();
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(doc, v, kVpAll), 1);
  v.hdr.flags |= kVfCanceled;
  host.ExpectMessage(VouChecks::kMsgCancelBasedOn);
  EXPECT_EQ(VouList().Modify(doc, v), 0);
  VouList().FreeParts(v);
  const auto now = Books();
  for (const auto& [name, bytes] : before) EXPECT_TRUE(now.at(name) == bytes) << name << " changed";
}

}  // namespace
}  // namespace store_test
