// Jobwork: pending challan quantities taken as consumed lines by both
// jobwork types, the production fill over pending challans in order, the
// produced lines mirroring the consumed ones, and the dialog picking a
// stored challan.
#include <string>

#include "model/vouchers/buffer/cook.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vou_fixture.h"
#include "vouentry/docs/lstosdoc.h"
#include "vouentry/jobwork/jobfill.h"
#include "vouentry/jobwork/voujob.h"

namespace vouentry_test {
namespace {

// A challan of `type` in memory with one line of `qty`, `adjusted` taken.
model::CVoucher Challan(int type, int item, double qty, double adjusted) {
  model::CVoucher c;
  // InitVoucher runs before the fields are set, so that it cannot wipe what the test puts in.
  model::CVouList::InitVoucher(c);
  c.hdr.type = type;
  c.items[0].item = item;
  c.items[0].qty = c.items[0].secQty = qty;
  c.items[0].adjQty = adjusted;
  c.items[0].rate = 2;
  c.hdr.cISplit = 1;
  return c;
}

// Outward challans hold negative quantities and inward ones positive, yet what is pending comes
// out negative for both, because it is about to be consumed: -100 less -30 is -70, and 100 less 30
// is 70, turned to -70.
TEST(JobFillTest, BothJobworkTypesTakeThePendingQuantityNegative) {
  const struct {
    int type, challanType;
    double qty, adjusted;
  } cases[] = {{model::kVtJobberProd, model::kVtJobOut, -100, -30},
               {model::kVtPrincipalProd, model::kVtProcessIn, 100, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const model::CVoucher challan = Challan(c.challanType, 7, c.qty, c.adjusted);
    EXPECT_DOUBLE_EQ(vouentry::PendingOf(c.type, challan, 0), -70);
    model::CVoucher v;
    model::CVouList::InitVoucher(v);
    v.hdr.type = c.type;
    ASSERT_EQ(vouentry::AddConsumedLine(v, challan, 42, 0, vouentry::PendingOf(c.type, challan, 0)), 1);
    const model::ISplit& l = v.items[0];
    EXPECT_DOUBLE_EQ(l.qty, -70);
    EXPECT_DOUBLE_EQ(l.adjQty, -70);  // a jobwork type keeps its taken quantity
    EXPECT_EQ(l.basedOnVou, 42);
    EXPECT_EQ(l.basedOnSplit, 0);
    // The amount is the pending quantity at the challan's rate, -70 x 2, and not the full quantity
    // of 100.
    EXPECT_DOUBLE_EQ(l.amt, -140);
  }
}

TEST(JobFillTest, ProcedureConsumptionSpreadsOverPendingChallansInOrder) {
  model::CVoucher v;
  model::CVouList::InitVoucher(v);
  v.hdr.type = model::kVtJobberProd;
  v.items[0].item = 99;  // an old line: the fill replaces every line
  v.hdr.cISplit = 1;
  // Each entry holds the item, the pending quantity, the challan and its line. Item 6 sits between
  // the two entries of item 5 to show that the fill passes over other items.
  std::vector<vouentry::PendingLine> pending = {{5, -70, 10, 0}, {6, -40, 10, 1}, {5, -80, 11, 2}};
  // Item 5 needs 120: the first challan gives all of its 70 and the third entry the remaining 50.
  // Item 8 is produced, so its 100 becomes one line based on no challan.
  vouentry::FillFromProcedure(v, {{8, 100}, {5, -120}}, pending);
  ASSERT_EQ(v.hdr.cISplit, 3);
  EXPECT_EQ(v.items[0].item, 8);
  EXPECT_DOUBLE_EQ(v.items[0].qty, 100);
  EXPECT_EQ(v.items[0].basedOnVou, -1);
  EXPECT_DOUBLE_EQ(v.items[1].qty, -70);
  EXPECT_EQ(v.items[1].basedOnVou, 10);
  EXPECT_DOUBLE_EQ(v.items[2].qty, -50);
  EXPECT_EQ(v.items[2].basedOnVou, 11);
  EXPECT_EQ(v.items[2].basedOnSplit, 2);
  EXPECT_DOUBLE_EQ(v.items[2].adjQty, 0);
  // The fill reduces the caller's list in place, from -80 to -30, so a second fill from the same
  // list sees only what is left.
  EXPECT_DOUBLE_EQ(pending[2].pending, -30);
  // More than is pending: the rest is dropped.
  vouentry::FillFromProcedure(v, {{5, -500}}, pending);
  ASSERT_EQ(v.hdr.cISplit, 1);
  // Of the 500 asked for only 30 is left. The entry of item 5 that is used up gives no line of
  // zero quantity, hence the count of 1.
  EXPECT_DOUBLE_EQ(v.items[0].qty, -30);
}

TEST(JobFillTest, SameAsConsumedMirrorsTheConsumedLines) {
  model::CVoucher v;
  model::CVouList::InitVoucher(v);
  v.hdr.type = model::kVtJobberProd;
  const double qty[] = {5, -20, -4};
  for (int i = 0; i < 3; ++i) {
    v.items[size_t(i)].item = i;
    v.items[size_t(i)].qty = qty[i];
    v.items[size_t(i)].amt = qty[i] * 3;
    v.items[size_t(i)].rate = 3;
    // The sign tells the two kinds of line apart: consumed lines are negative and name a challan,
    // produced ones are positive and carry -1.
    v.items[size_t(i)].basedOnVou = qty[i] < 0 ? 1 : -1;
  }
  v.hdr.cISplit = 3;
  vouentry::MirrorConsumed(v);
  // The earlier produced line of 5 is replaced, not kept: the two consumed lines remain and a
  // positive copy of each follows, giving 2 + 2 lines.
  ASSERT_EQ(v.hdr.cISplit, 4);
  EXPECT_DOUBLE_EQ(v.items[2].qty, 20);
  EXPECT_DOUBLE_EQ(v.items[2].amt, 60);
  EXPECT_EQ(v.items[2].basedOnVou, -1);
  EXPECT_DOUBLE_EQ(v.items[3].qty, 4);
}

class JobworkDialogTest : public VouEntryTest {};

TEST_F(JobworkDialogTest, PickingAChallanAddsItsPendingLineAndLocksTheParty) {
  model::CVoucher c(Date(2));
  c.hdr.type = model::kVtJobOut;
  c.hdr.vNum = "JO-1";
  c.hdr.party = b.customers[0];
  c.items[0].item = b.items[0];
  c.items[0].qty = c.items[0].secQty = -100;
  c.hdr.cISplit = 1;
  c.hdr.cASplit = 1;
  c.lines[0].acc = b.customers[0];
  // The challan must be in the store before the dialog opens, as the dialog picks from stored
  // vouchers and not from memory.
  ASSERT_EQ(model::VouList().Add(c, {.skipAfterHook = true}), 1);
  model::CVoucher v(Date(6));
  v.hdr.type = model::kVtJobberProd;
  v.hdr.party = b.customers[0];
  v.hdr.vNum = "J-1";
  script.Expect(293, [&](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(1055));
    d.Click(1014);
    EXPECT_EQ(d.dialog().GetRowCount(1241), 1);
    EXPECT_EQ(d.dialog().GetCell(1241, 0, 2), "100");  // the item keeps whole units
    // Once a challan line is taken the party can no longer be changed, because the line belongs to
    // that party's challan.
    EXPECT_FALSE(d.dialog().IsEnabled(1055));
    d.Click(1786);  // Same As Items Consumed
    EXPECT_EQ(d.dialog().GetRowCount(1240), 1);
    EXPECT_FALSE(d.dialog().IsEnabled(1285));
    d.Click(ui::kIdOk);
  });
  // Queued after 293 although it is used while that dialog is still open: clicking 1014 opens the
  // challan list from inside the first handler, so the queue follows the order of opening, not of
  // closing.
  script.Expect(158, [&](DialogDriver& d) {
    d.Select(1004, 0);
    d.Click(ui::kIdOk);
  });
  host.ExpectMessage(1362, ui::kIdYes);
  vouentry::EntryArgs a;
  a.vou = &v;
  vouentry::CVouJob dlg(a);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  // One consumed line of -100 and its mirror of 100, which Same As Items Consumed added.
  ASSERT_EQ(v.hdr.cISplit, 2);
  EXPECT_DOUBLE_EQ(v.items[0].qty, -100);
  EXPECT_DOUBLE_EQ(v.items[1].qty, 100);
  EXPECT_EQ(v.hdr.cASplit, 1);
  EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
}

TEST_F(JobworkDialogTest, OnePickedLineOfALargeChallanIsNotRefusedForTheChallansOtherLines) {
  // A challan of 200 lines; the voucher has 350 produced lines, so the whole
  // challan would pass the item limit but one of its lines does not.
  model::CVoucher c(Date(2));
  c.hdr.type = model::kVtJobOut;
  c.hdr.vNum = "JO-2";
  c.hdr.party = b.customers[0];
  for (int i = 0; i < 200; ++i) {
    c.items[size_t(i)].item = b.items[0];
    c.items[size_t(i)].qty = c.items[size_t(i)].secQty = -1;
  }
  c.hdr.cISplit = 200;
  c.hdr.cASplit = 1;
  c.lines[0].acc = b.customers[0];
  ASSERT_EQ(model::VouList().Add(c, {.skipAfterHook = true}), 1);
  model::CVoucher v(Date(6));
  v.hdr.type = model::kVtJobberProd;
  v.hdr.party = b.customers[0];
  v.hdr.vNum = "J-2";
  for (int i = 0; i < 350; ++i) {
    model::CVouList::InitISplit(v.items[size_t(i)]);
    v.items[size_t(i)].item = b.items[1];
    v.items[size_t(i)].qty = v.items[size_t(i)].secQty = 1;
  }
  v.hdr.cISplit = 350;
  script.Expect(293, [&](DialogDriver& d) {
    d.Click(1014);
    EXPECT_EQ(d.dialog().GetRowCount(1241), 1);
    d.Click(ui::kIdCancel);
  });
  // Instead of taking the whole challan, this button goes on to the list of its lines, dialog 335,
  // where a single one is picked and its quantity asked for in 132.
  script.Expect(158, [&](DialogDriver& d) { d.Click(vouentry::kShowItems); });
  script.Expect(335, [&](DialogDriver& d) {
    d.Select(1004, 0);
    d.Click(1005);
    d.Click(ui::kIdOk);
  });
  script.Expect(132, [&](DialogDriver& d) {
    d.SetText(1005, "1");
    d.Click(ui::kIdOk);
  });
  vouentry::EntryArgs a;
  a.vou = &v;
  vouentry::CVouJob dlg(a);
  dlg.DoModal();
  // The new line is appended behind the 350 produced ones. It is found in v although the dialog
  // was cancelled, since the dialog works on the caller's voucher directly.
  ASSERT_EQ(v.hdr.cISplit, 351);
  EXPECT_DOUBLE_EQ(v.items[350].qty, -1);
}

}  // namespace
}  // namespace vouentry_test
