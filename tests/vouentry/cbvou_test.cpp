// The cash book page: types and lines of its vouchers, the running balance,
// rows it refuses, the row editor, the hooks that wait for the end of the
// change section and the rows the store refuses.
#include <vector>
#include "core/values/amount.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/bulk_fixture.h"
#include "vouentry/bulk/cbvou.h"

namespace vouentry_test {
namespace {

TEST_F(BulkTest, CashGivenIsAPaymentAndBankReceivedIsAContra) {
  const int32_t before = model::VouList().VouCount();
  const double cashBefore = YearBalance(b.cash);
  host.ExpectMessage(57700, core::kIdYes);
  // The script is only queued here. It runs inside DoModal below, so expected messages and scripts
  // must be set up before that call.
  script.Expect(269, [&](DialogDriver& d) {
    Row(d, b.expenses[0], "500", "0");
    // A failed ASSERT leaves only this lambda, not the test. The clicks after it are then not
    // made, and the checks below DoModal still run.
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "Payment");
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 3), "") << "given money is no debit of the cash account";
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 4), "500.00");
    Row(d, b.banks[0], "0", "2000");
    EXPECT_EQ(d.dialog().GetCell(kList, 1, 1), "Contra");
    EXPECT_EQ(d.dialog().GetCell(kList, 1, 3), "2,000.00");
    d.Click(ui::kIdOk);
  });
  vouentry::CCbVou dlg(b.cash);
  // The balance after the rows: the year's balance, less 500, plus 2000.
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  // Read after the rows were stored, the figure must count each amount once: both rows together
  // add 1500, whether they are still in the list or already in the year's balance.
  EXPECT_NEAR(dlg.RunningBalance(), cashBefore - 500 + 2000, 0.001);
  ASSERT_EQ(model::VouList().VouCount(), before + 2);
  // New vouchers go to the end of the store in row order, so the old count is the index of the
  // first one and the count plus one that of the second.
  const model::CVoucher pay = Read(before), contra = Read(before + 1);
  EXPECT_EQ(pay.hdr.type, model::kVtPayment);
  EXPECT_EQ(pay.lines[0].acc, b.cash);
  EXPECT_DOUBLE_EQ(pay.lines[0].amt, -500);
  EXPECT_EQ(pay.lines[1].acc, b.expenses[0]);
  EXPECT_DOUBLE_EQ(pay.lines[1].amt, 500);
  EXPECT_EQ(contra.hdr.type, model::kVtContra);
  EXPECT_EQ(contra.lines[0].acc, b.banks[0]);
  EXPECT_DOUBLE_EQ(contra.lines[0].amt, -2000);
  EXPECT_EQ(contra.lines[1].acc, b.cash);
  EXPECT_DOUBLE_EQ(contra.lines[1].amt, 2000);
  EXPECT_NEAR(YearBalance(b.cash), cashBefore + 1500, 0.001);
}

// Cancel with a row still in the list asks 57701, and Yes lets the dialog end without saving.
// RunningBalance still counts the unsaved row, which is why it is 500 below the year's balance.
TEST_F(BulkTest, RunningBalanceFallsByTheAmountGiven) {
  const double cashBefore = YearBalance(b.cash);
  host.ExpectMessage(57701, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    Row(d, b.expenses[0], "500", "0");
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
  EXPECT_NEAR(dlg.RunningBalance(), cashBefore - 500, 0.001);
}

// The amount is valid, so the account is the only thing missing. The list stays empty, and Cancel
// then has no rows to ask about: 57701 is not expected here.
TEST_F(BulkTest, RowWithoutAccountIsRefusedWith57743) {
  host.ExpectMessage(57743);
  script.Expect(269, [&](DialogDriver& d) {
    d.dialog().SetCurSel(kAcc, -1);
    d.SetText(kOut, "100");
    d.Click(kAdd);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
}

// The editor shows the amount without its sign and puts the sign back at OK: -250 is shown as
// 250.00, and 300 typed in comes back as -300. The result is written into the caller's row.
TEST_F(BulkTest, ZeroAmountInTheRowEditorIsRefusedWith1672) {
  vouentry::CbEntry row;
  row.date = Date(3);
  row.type = model::kVtPayment;
  row.amount = -250;
  row.account = b.expenses[0];
  host.ExpectMessage(1672);
  script.Expect(331, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1029), "250.00");
    d.SetText(1029, "0");
    d.Click(ui::kIdOk);
    // The refused OK leaves the dialog open, so the same script can enter a valid amount and press
    // OK again.
    EXPECT_FALSE(d.Ended());
    d.SetText(1029, "300");
    d.Click(ui::kIdOk);
  });
  vouentry::CEdCbEntry dlg(row, true);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_DOUBLE_EQ(row.amount, -300) << "the side stays out-going";
}

// Print-on-save and after-add run once the section has ended, and the
// date question is asked once per date before it: none in the saving pass.
TEST_F(BulkTest, HooksRunAfterTheSectionAndDateQuestionsComeBeforeIt) {
  // The hooks only record what they see, and the checks follow once the dialog has ended. A write
  // depth of 0 inside a hook means that no change section is open at that moment.
  std::vector<int> depths;
  std::vector<double> printed, after;
  model::VouList().hooks.printOnSave = [&](model::CVoucher& v, int32_t) {
    depths.push_back(core::Sync().WriteDepth());
    printed.push_back(v.lines[1].amt);
  };
  model::VouList().hooks.afterAdd = [&](model::CVoucher& v, int32_t) {
    depths.push_back(core::Sync().WriteDepth());
    after.push_back(v.lines[1].amt);
  };
  // A date of the year before: each row asks at Add, and the save asks once.
  const std::string earlier = core::DateText(core::MakeDate(b.firstMonth - 2, 10));
  // 57742 is allowed rather than expected because it comes more than once. The exact number is
  // counted from the host's message list afterwards.
  host.AllowMessage(57742, core::kIdYes);
  host.ExpectMessage(57700, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    d.SetText(kDate, earlier);
    Row(d, b.expenses[0], "100", "0");
    // The date is set again so that the second row does not depend on what Add leaves in the
    // field. Both rows must share one date for the save to ask only once.
    d.SetText(kDate, earlier);
    Row(d, b.expenses[1], "200", "0");
    ASSERT_EQ(d.dialog().GetRowCount(kList), 2);
    d.Click(ui::kIdOk);
  });
  vouentry::CCbVou dlg(b.cash);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  int asked = 0;
  for (int id : host.MessageIds()) asked += id == 57742;
  EXPECT_EQ(asked, 3) << "two at Add, one for the date at save, none inside the section";
  // Two vouchers times two hooks make four records. The size is checked first because the loop
  // below would pass on an empty list.
  ASSERT_EQ(depths.size(), 4u);
  for (int depth : depths) EXPECT_EQ(depth, 0);
  EXPECT_EQ(printed, (std::vector<double>{100, 200})) << "each saved voucher printed once, in order";
  EXPECT_EQ(after, (std::vector<double>{100, 200}));
}

// One of two rows is refused by the store. The saved one must leave the list and the refused one
// must stay, with both balances on the page following that split.
TEST_F(BulkTest, RowsTheStoreRefusesStayInTheList) {
  const int32_t before = model::VouList().VouCount();
  const double cashBefore = YearBalance(b.cash);
  auto shown = [](double amount) { return core::Trim(std::string(core::AmtTextDrCr(amount, 2))); };
  model::VouList().hooks.beforeAdd = [](model::CVoucher& v) {
    return core::AmtEq(v.lines[0].amt, -200, 2) ? 0 : 1;
  };
  // The three messages belong to successive steps: the question at OK, the report of the refused
  // row, and the question at Cancel because a row is still listed.
  host.ExpectMessage(57700, core::kIdYes);
  host.ExpectMessage(61400);
  host.ExpectMessage(57701, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    Row(d, b.expenses[0], "100", "0");
    Row(d, b.expenses[1], "200", "0");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 4), "200.00");
    // The balance before the vouchers now holds the one saved (100 given);
    // the running balance takes the row kept (200 given) from it.
    EXPECT_EQ(d.Text(1664), shown(cashBefore - 100));
    // 100 is already in the stored balance and the kept row takes another 200, so the page shows
    // 300 less than at the start.
    EXPECT_EQ(d.Text(1665), shown(cashBefore - 300));
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
  EXPECT_EQ(model::VouList().VouCount(), before + 1);
}

// A row needs exactly one amount; the page holds at most 100 rows.
TEST_F(BulkTest, CashBookRowNeedsOneAmountAndThePageHoldsAHundred) {
  host.AllowMessage(57701, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    // rowsAfter is the running count of the list, not the rows added by one case. The first three
    // cases add nothing, and the last two bring it to 1 and then 2.
    const struct {
      const char* given;
      const char* received;
      int rowsAfter;
    } cases[] = {{"100", "50", 0}, {"0", "0", 0}, {"", "", 0}, {"0", "75", 1}, {"40", "0", 2}};
    for (const auto& c : cases) {
      Row(d, b.expenses[0], c.given, c.received);
      EXPECT_EQ(d.dialog().GetRowCount(kList), c.rowsAfter) << c.given << " / " << c.received;
    }
    // Two rows are already listed and the loop tries 99 more, which would make 101. The first 98
    // fill the page and the last one is refused.
    for (int n = 2; n < 101; ++n) Row(d, b.expenses[0], "1", "0");
    EXPECT_EQ(d.dialog().GetRowCount(kList), 100) << "the 101st row is not taken";
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
  ASSERT_EQ(dlg.RowCount(), 100);
  // Received money is kept as a positive amount and given money as a negative one. The rows can
  // still be read after Cancel.
  EXPECT_DOUBLE_EQ(dlg.Row(0).amount, 75);
  EXPECT_DOUBLE_EQ(dlg.Row(1).amount, -40);
}

TEST_F(BulkTest, UntickedFieldsAreEmptiedAndAnAmountFieldStaysInUse) {
  constexpr int kNum = 1267, kBoxNum = 1621, kBoxOut = 1623, kBoxIn = 1624;
  host.AllowMessage(57701, core::kIdYes);
  script.Expect(269, [&](DialogDriver& d) {
    d.SetText(kNum, "77");
    d.Click(kBoxNum);
    EXPECT_EQ(d.Text(kNum), "");
    EXPECT_FALSE(d.dialog().IsEnabled(kNum));
    // At least one amount field must stay usable. With out-going off, in-coming is the last one,
    // so switching that off as well turns out-going on again.
    d.Click(kBoxOut);  // out-going off
    EXPECT_FALSE(d.dialog().IsEnabled(kOut));
    d.Click(kBoxIn);  // in-coming off: out-going comes back
    EXPECT_EQ(d.dialog().GetCheck(kBoxOut), 1);
    EXPECT_TRUE(d.dialog().IsEnabled(kOut));
    EXPECT_FALSE(d.dialog().IsEnabled(kIn));
    Row(d, b.expenses[0], "60", "");
    d.Click(ui::kIdCancel);
  });
  vouentry::CCbVou dlg(b.cash);
  dlg.DoModal();
  ASSERT_EQ(dlg.RowCount(), 1);
  // The 77 typed before the box was unticked must not reach the row.
  EXPECT_EQ(dlg.Row(0).vNum, "");
  EXPECT_DOUBLE_EQ(dlg.Row(0).amount, -60);
}


}  // namespace
}  // namespace vouentry_test
