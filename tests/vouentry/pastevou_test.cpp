// Paste Voucher (the copy that clears what a new voucher cannot carry, the
// loop and its preselection) and Delete Vouchers.
#include "testdata/cpvou_seed.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/bulk_fixture.h"
#include "vouentry/bulk/pastevou.h"

namespace vouentry_test {
namespace {

// Runs the paste loop against scripted dialogs and checks the copying function on its own. Dialog
// 197 lists the seeded copies, 141 shows the pasted voucher, and 197 then comes back until it is
// cancelled, so the handlers are queued in that order before RunPasteVoucher starts. Copies are
// seeded by voucher id, which means the vouchers have to be stored first. The delete test stands
// apart and checks only which id its dialog returns.
TEST_F(BulkTest, PastedAuditedReconciledVoucherOpensAsANewOne) {
  const int32_t id = Store(model::kVtPayment, b.expenses[0], b.banks[0], 700, Date(5));
  ASSERT_GE(id, 0);
  model::CVoucher stored = Read(id);
  stored.hdr.reConDate = Date(6);
  stored.hdr.flags |= model::kVfAudited;
  // The marks have to reach the stored voucher, because the paste is seeded with its id and does
  // not see this local object.
  ASSERT_EQ(model::VouList().PutHdr(id, stored.hdr), 1);
  ASSERT_TRUE(bookgen::SeedCopiedVouchers({{id, "Rent"}}));
  const std::string oldNum = stored.hdr.vNum;
  const int32_t before = model::VouList().VouCount();
  script.Expect(197, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 0), "Rent");
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "Payment");
    d.Select(kList, 0);
    d.Click(ui::kIdOk);
  });
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  script.Expect(197, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  vouentry::RunPasteVoucher();
  ASSERT_EQ(model::VouList().VouCount(), before + 1);
  // Voucher ids count from 0, so the count taken before the paste is the id of the voucher the
  // paste adds.
  const model::CVoucher copy = Read(before);
  EXPECT_EQ(copy.hdr.reConDate, -1);
  EXPECT_EQ(copy.hdr.flags & model::kVfAudited, 0u);
  // The Payment series numbers Pymt0001, Pymt0002...: the copy takes the
  // number after the voucher it was pasted from.
  ASSERT_EQ(oldNum, "Pymt0001");
  EXPECT_EQ(copy.hdr.vNum, "Pymt0002");
  EXPECT_DOUBLE_EQ(copy.lines[0].amt, stored.lines[0].amt);
  EXPECT_EQ(copy.lines[1].acc, stored.lines[1].acc);
}

// Fills the fields by hand and calls MakePasteCopy without a store or dialog. Cleared positions
// and dates become -1, because 0 is a valid position, while cusVouId and newBatch go back to 0.
TEST(PasteCopy, ClearsLinksStatesAndStoredPositions) {
  model::CVoucher v(0);
  v.hdr.vNum = "12";
  v.hdr.flags = model::kVfAudited | model::kVfCanceled | model::kVfAllAdjusted | model::kVfCcVou | model::kVfPostItems;
  v.hdr.cusVouId = 3;
  v.hdr.reConDate = 100;
  v.hdr.billRec = 4;
  v.hdr.adjHead = 5;
  v.hdr.rem = 6;
  v.remark = "kept";
  v.hdr.cASplit = 1;
  v.lines[0].acc = 2;
  v.lines[0].descr = 9;
  v.osbSplits[0].push_back(model::OsbSplit{});
  v.hdr.cISplit = 1;
  v.items[0].basedOnVou = 8;
  v.items[0].adjQty = 3;
  v.newBatch[0] = 1;
  vouentry::MakePasteCopy(v);
  EXPECT_EQ(v.hdr.vNum, "");
  // The flags are masked, not zeroed: of the five set above, kVfPostItems alone survives.
  EXPECT_EQ(v.hdr.flags, uint32_t(model::kVfPostItems));
  EXPECT_EQ(v.hdr.cusVouId, 0);
  EXPECT_EQ(v.hdr.reConDate, -1);
  EXPECT_EQ(v.hdr.billRec, -1);
  EXPECT_EQ(v.hdr.adjHead, -1);
  EXPECT_EQ(v.hdr.rem, -1);
  EXPECT_EQ(v.remark, "kept");
  EXPECT_EQ(v.lines[0].acc, 2);
  EXPECT_EQ(v.lines[0].descr, -1);
  EXPECT_TRUE(v.osbSplits[0].empty());
  EXPECT_EQ(v.items[0].basedOnVou, -1);
  EXPECT_DOUBLE_EQ(v.items[0].adjQty, 0);
  EXPECT_EQ(v.newBatch[0], 0);
}

TEST_F(BulkTest, DeleteVouchersChoiceEndsWithTheTickedButton) {
  script.Expect(272, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCheck(1254), 1);
    d.Click(1668);
    d.Click(ui::kIdOk);
  });
  vouentry::CMrkDel dlg;
  // OK closes the dialog, but the result is the id of the ticked button and not kIdOk.
  EXPECT_EQ(dlg.DoModal(), 1668);
}


// The paste loop runs one dialog object: its second run preselects the
// copy picked in the first.
TEST_F(BulkTest, PasteLoopPreselectsTheLastPick) {
  const int32_t a = Store(model::kVtPayment, b.expenses[0], b.banks[0], 100, Date(5));
  const int32_t c = Store(model::kVtReceipt, b.banks[0], b.customers[0], 300, Date(6));
  ASSERT_GE(a, 0);
  ASSERT_GE(c, 0);
  ASSERT_TRUE(bookgen::SeedCopiedVouchers({{a, "Alpha"}, {c, "Charlie"}}));
  const int32_t before = model::VouList().VouCount();
  script.Expect(197, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetCell(kList, 1, 0), "Charlie");
    d.Select(kList, 1);
    d.Click(ui::kIdOk);
  });
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  script.Expect(197, [](DialogDriver& d) {
    // Row 1 was picked on purpose: a list that merely started at its first row would show 0 here.
    EXPECT_EQ(d.dialog().GetSelRow(kList), 1);
    d.Click(ui::kIdCancel);
  });
  vouentry::RunPasteVoucher();
  EXPECT_EQ(model::VouList().VouCount(), before) << "a cancelled paste stores nothing";
}


}  // namespace
}  // namespace vouentry_test
