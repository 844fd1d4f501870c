// The entry controls: amounts with their Dr/Cr side, percent and hundredths,
// keys that are dropped, the calculator on an operator key, yes/no fields and
// the completing combo.
#include <gtest/gtest.h>

#include <cmath>

#include "core/values/company_context.h"
#include "platform/ui/app.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "dialogs/calcdlg.h"
#include "dialogs/editctl.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

const char* kLayout = R"(dialog 9952 "Fields" 260 120
edit      101  10  10 100  12 ""
edit      102 115  10  24  12 ""
edit      103  10  28 100  12 ""
edit      104  10  46 100  12 ""
edit      105  10  64  40  12 ""
combo     106 120  28 120  80 "" dropdown
button      1 150 100  50  14 "OK"
button      2 205 100  50  14 "Cancel"
)";

class EditCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
    core::CompanyCtx().decimals = 2;
  }
  void Run(const std::function<void(DialogDriver&)>& body) {
    ui::Dialog dlg(9952);
    script.Expect(9952, [&](DialogDriver& d) {
      body(d);
      d.dialog().EndDialog(ui::kIdCancel);
    });
    dlg.DoModal();
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  }
  ModalScript script;
};

TEST_F(EditCtlTest, AmountsShowTheirMagnitudeAndSide) {
  Run([](DialogDriver& d) {
    dialogs::CAmtEdit amt;
    amt.Attach(d.dialog(), 101);
    amt.Setup(102, 2);
    struct Case {
      double value;
      bool defaultCr;
      const char* text;
      const char* side;
    } cases[] = {
        {-0.0001, false, "0.00", "Dr"}, {-0.0001, true, "0.00", "Cr"}, {-0.001, false, "0.00", "Cr"},
        {1234.5, false, "1234.50", "Dr"}, {-99.999, false, "100.00", "Cr"},
    };
    for (const Case& c : cases) {
      amt.SetDefaultCr(c.defaultCr);
      amt.SetAmount(c.value);
      EXPECT_EQ(d.Text(101), c.text) << c.value;
      EXPECT_EQ(d.Text(102), c.side) << c.value;
    }
    amt.SetAmount(-250);
    EXPECT_DOUBLE_EQ(amt.GetAmount(), -250);
    d.Focus(101);
    d.Type("d");  // D makes it a debit, the digits stay
    EXPECT_EQ(d.Text(101), "250.00");
    EXPECT_DOUBLE_EQ(amt.GetAmount(), 250);
    d.Type(".x.");  // a letter and a second point are dropped
    EXPECT_EQ(d.Text(101), "250.00");
  });
}

// A zero left on the credit side ("0.00 Cr", the default of a liability's
// opening) was read as -0.0, stored so, and differed from the 0.00 a
// rebuild of the books writes: a company's own backup was asked about.
TEST_F(EditCtlTest, ZeroOnTheCreditSideIsReadAsAPlainZero) {
  Run([](DialogDriver& d) {
    dialogs::CAmtEdit amt;
    amt.Attach(d.dialog(), 101);
    amt.Setup(102, 2);
    amt.SetDefaultCr(true);
    for (const char* typed : {"0.00", "0", "", "0.001"}) {
      d.dialog().SetText(101, typed);
      ASSERT_EQ(d.Text(102), "Cr");
      const double got = amt.GetAmount();
      EXPECT_EQ(got, 0) << typed;
      EXPECT_FALSE(std::signbit(got)) << "'" << typed << " Cr' read as -0.0";
    }
    d.dialog().SetText(101, "0.01");
    EXPECT_DOUBLE_EQ(amt.GetAmount(), -0.01);
  });
}

TEST_F(EditCtlTest, DroppedKeysPercentAndHundredths) {
  Run([](DialogDriver& d) {
    dialogs::CAmtEdit amt;
    amt.Attach(d.dialog(), 103);
    amt.Setup(-1, 2, true, 2000);
    d.Focus(103);
    d.Type("1a0");
    EXPECT_EQ(d.Text(103), "10");
    d.Type("%");
    EXPECT_EQ(d.Text(103), "200.00");
    d.dialog().SetText(103, "");
    d.Type("1.5.");
    EXPECT_EQ(d.Text(103), "1.5");
    amt.SetHundredths(1250);
    EXPECT_EQ(d.Text(103), "12.50");
    d.dialog().SetText(103, "4.10");
    EXPECT_EQ(amt.GetHundredths(), 410);

    dialogs::CDrCrEdit side;
    side.Attach(d.dialog(), 102);
    d.Focus(102);
    d.Type("c");
    EXPECT_EQ(d.Text(102), "Cr");
    d.Type("xd");
    EXPECT_EQ(d.Text(102), "Dr");
    d.dialog().SendCommand(102);  // a click swaps
    EXPECT_EQ(d.Text(102), "Cr");

    dialogs::CYesNoEdit yes;
    yes.Attach(d.dialog(), 105);
    yes.SetYes(false);
    d.Focus(105);
    d.Type("y");
    EXPECT_TRUE(yes.IsYes());
    d.Type(" ");
    EXPECT_FALSE(yes.IsYes());
    d.Type("tq");
    EXPECT_EQ(d.Text(105), "Yes");
  });
}

// Ctrl+A reached the number keys as character 1 and was dropped there, so the
// edit never selected its text and typing went in front of "0.00".
TEST_F(EditCtlTest, CtrlAInAnAmountFieldSelectsAllSoTypingReplacesTheAmount) {
  Run([](DialogDriver& d) {
    dialogs::CAmtEdit amt;
    amt.Attach(d.dialog(), 101);
    amt.Setup(102, 2);
    amt.SetAmount(0);
    dialogs::CNumEdit num;
    num.Attach(d.dialog(), 103);
    num.Setup(false, 2);
    d.dialog().SetText(103, "7.25");
    for (int id : {101, 103}) {
      d.Focus(id);
      d.dialog().SetEditSel(id, 0, 0);
      d.Key('A', ui::KeyMods{true, false, false});
      d.Type("50");
      EXPECT_EQ(d.Text(id), "50") << id;
    }
    EXPECT_DOUBLE_EQ(amt.GetAmount(), 50);
    d.Focus(101);
    d.Key('Q', ui::KeyMods{true, false, false});  // other control keys still type nothing
    EXPECT_EQ(d.Text(101), "50");
  });
}

TEST_F(EditCtlTest, AnOperatorKeyOpensTheCalculatorOnTheFieldsValue) {
  Run([&](DialogDriver& d) {
    dialogs::CAmtEdit amt;
    amt.Attach(d.dialog(), 104);
    amt.Setup(-1, 2);
    amt.SetAmount(1000);
    script.Expect(103, [](DialogDriver& c) {
      auto& calc = static_cast<dialogs::CCalcDlg&>(c.dialog());
      EXPECT_EQ(calc.PendingOp(), '+');
      EXPECT_EQ(calc.Display(), "1,000.0000");
      c.Type("250=");
    });
    d.Focus(104);
    d.Type("+");
    EXPECT_EQ(d.Text(104), "1250.00");
    // Escape leaves the field as it was.
    script.Expect(103, [](DialogDriver& c) {
      c.Type("5");
      c.Key(ui::kVkEscape);
    });
    d.Focus(104);
    d.Type("*");
    EXPECT_EQ(d.Text(104), "1250.00");
    d.Focus(104);
    // Without the percent flag '%' is the calculator's percent.
    script.Expect(103, [](DialogDriver& c) { c.Type("10="); });
    d.Type("%");
    EXPECT_EQ(d.Text(104), "125.00");
  });
}

TEST_F(EditCtlTest, TheComboCompletesAndKeepsTheTypedCase) {
  Run([](DialogDriver& d) {
    for (const char* town : {"Mumbai", "Mysore", "Nagpur"}) d.dialog().AddString(106, town);
    dialogs::CAutoCombo combo;
    combo.Attach(d.dialog(), 106);
    d.Focus(106);
    d.Type("m");
    EXPECT_EQ(d.Text(106), "mumbai");
    d.Type("y");
    EXPECT_EQ(d.Text(106), "mysore");
    int start = 0, end = 0;
    d.dialog().GetEditSel(106, start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 6);  // "sore" selected
    d.Key(ui::kVkBack);  // removes the selection without completing again
    EXPECT_EQ(d.Text(106), "my");
    d.Type("Z");
    EXPECT_EQ(d.Text(106), "myZ");
  });
}

}  // namespace
