// The sundry line dialog: the stored sign from Add/Less and the side, the
// tax percent and its rounding, the refusal of a line without an account,
// and Cancel leaving the line as it was.
#include <string>

#include "model/accounts/accrec.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/money_ties.h"
#include "tests/vouentry/vouentry_fixture.h"
#include "vouentry/items/vouspsnd.h"

namespace vouentry_test {
namespace {

constexpr int kKind = 1048, kAcc = 1044, kPct = 1442, kAmt = 1029, kBill = 1987, kDescr = 1653;

class SundryTest : public EntryTest {
 protected:
  int Run(int line, int newLine, double itemsTotal, double billWithout) {
    side = model::GetVouType(vou.hdr.type)->side;
    vouentry::CVouSPSnd dlg(&side, vou, nullptr, line, itemsTotal, 0, newLine, nullptr, billWithout);
    return dlg.DoModal();
  }
  // A fresh voucher of `type` with a cleared sundry line 1.
  void Prepare(int type) {
    Fresh(type);
    vou.hdr.cASplit = 1;
    vou.lines[0].acc = type == model::kVtSales ? b.customers[0] : b.suppliers[0];
  }
  // Makes an account under `group`; with a tax percent and rounding.
  int AddAccount(const std::string& name, int group, double pct = 0, int roundType = 0, double roundTo = 0) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = group;
    if (pct != 0) {
      model::TaxInfo t;
      t.percent = pct;
      t.roundType = roundType;
      t.roundTo = roundTo;
      r.SetTax(t);
    }
    return model::AccList().AddAcc(r);
  }
  int side = 0;
};

TEST_F(SundryTest, AddAndLessGiveTheStoredSignBySide) {
  const int freight = AddAccount("Freight", model::kGrpExpDirect);
  const int discount = AddAccount("Discount", model::kGrpExpIndirect);
  (void)freight;
  (void)discount;
  const struct {
    int type;
    const char* kind;
    const char* amount;
    double stored;
  } cases[] = {{model::kVtSales, "Add", "18", -18},
               {model::kVtSales, "Less", "5", 5},
               {model::kVtPurchase, "Add", "18", 18},
               {model::kVtPurchase, "Less", "5", -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(model::kVouType[c.type].name) + " " + c.kind);
    Prepare(c.type);
    script.Expect(153, [&](DialogDriver& d) {
      SelectText(d, kKind, c.kind);
      ASSERT_GT(d.dialog().GetCount(kAcc), 0);
      d.Select(kAcc, 0);
      d.SetText(kAmt, c.amount);
      d.Click(ui::kIdOk);
    });
    const double items = c.type == model::kVtSales ? -1000 : 1000;
    ASSERT_EQ(Run(1, 1, items, items), ui::kIdOk);
    EXPECT_DOUBLE_EQ(vou.lines[1].amt, c.stored);
    EXPECT_GE(vou.lines[1].acc, 0);
  }
}

TEST_F(SundryTest, TaxPercentIsRoundedByTheAccount) {
  AddAccount("Tax 12.5", model::kGrpTaxes, 12.5, 1, 1);
  Prepare(model::kVtSales);
  script.Expect(153, [&](DialogDriver& d) {
    SelectText(d, kAcc, "Tax 12.5");
    d.Focus(kPct);  // leaving the account fills in its percent
    EXPECT_EQ(std::stod(d.Text(kPct)), 12.5);
    d.Focus(kAmt);  // leaving the percent: 125.125 rounded up to 1
    EXPECT_EQ(d.Text(kAmt), "126.00");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(1, 1, -1001, 1001), ui::kIdOk);
  EXPECT_DOUBLE_EQ(vou.lines[1].amt, -126);
}

// A percentage on half a paisa (5 % of 12.50 is 0.625) showed and stored
// 0.62: the sundry now rounds it as every amount, half away from zero.
TEST_F(SundryTest, PercentOnHalfAPaisaRoundsUp) {
  AddAccount("Cess", model::kGrpTaxes);
  for (const money_ties::PctTie& t : money_ties::kPctTies) {
    SCOPED_TRACE(std::string(t.pct) + " % of " + money_ties::PaiseText(t.basePaise));
    const int64_t paise = money_ties::PctPaise(t);
    ASSERT_EQ(money_ties::PaiseText(paise), t.shown);
    Prepare(model::kVtSales);
    script.Expect(153, [&](DialogDriver& d) {
      SelectText(d, kAcc, "Cess");
      d.Focus(kPct);
      d.SetText(kPct, t.pct);
      d.Focus(kAmt);
      EXPECT_EQ(d.Text(kAmt), t.shown);
      d.Click(ui::kIdOk);
    });
    const double base = double(t.basePaise) / 100;
    ASSERT_EQ(Run(1, 1, -base, base), ui::kIdOk);
    EXPECT_DOUBLE_EQ(vou.lines[1].amt, -double(paise) / 100);
  }
}

TEST_F(SundryTest, ZeroPercentLeavesATypedAmountAndExistingLinesShowTheirKind) {
  const int tax = AddAccount("Tax 10", model::kGrpTaxes, 10);
  Prepare(model::kVtSales);
  vou.hdr.cASplit = 2;
  vou.lines[1].acc = tax;
  vou.lines[1].amt = -40;  // a credit on a sale: "Add"
  script.Expect(153, [&](DialogDriver& d) {
    EXPECT_EQ(ComboText(d, kKind), "Add");
    EXPECT_EQ(std::stod(d.Text(kAmt)), 40);
    EXPECT_EQ(d.Text(kBill), "1,040.00");
    d.SetText(kAmt, "55");
    d.Focus(kPct);
    d.SetText(kPct, "0");
    d.Focus(kAmt);
    EXPECT_EQ(std::stod(d.Text(kAmt)), 55);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(Run(1, 0, -1000, -1000), ui::kIdOk);
  EXPECT_DOUBLE_EQ(vou.lines[1].amt, -55);
}

TEST_F(SundryTest, OkRefusesALineWithoutAccountAndCancelChangesNothing) {
  Prepare(model::kVtSales);
  vou.lineDescr[1] = "old";
  const model::ASplit before = vou.lines[1];
  host.ExpectMessage(57743);
  script.Expect(153, [&](DialogDriver& d) {
    d.dialog().SetCurSel(kAcc, -1);
    d.SetText(kAmt, "18");
    d.SetText(kDescr, "new");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), kAcc);
    d.Select(kAcc, 0);
    d.SetText(kAmt, "0");
    d.Click(ui::kIdOk);  // a zero amount is refused without a message
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.FocusId(), kAmt);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(Run(1, 1, 1000, 1000), ui::kIdCancel);
  EXPECT_EQ(vou.lines[1], before);
  EXPECT_EQ(vou.lineDescr[1], "old");
}

}  // namespace
}  // namespace vouentry_test
