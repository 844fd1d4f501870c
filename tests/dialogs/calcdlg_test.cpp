// The calculator as the user drives it: key sequences and what they leave
// on the display, computed by hand.
#include <gtest/gtest.h>

#include "core/values/company_context.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "dialogs/calcdlg.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

struct Sequence {
  const char* keys;
  const char* display;
};

TEST(CalcDlgTest, KeySequencesShowTheirResults) {
  ui::EnsureApplication();
  core::CompanyCtx().amtInMillions = false;
  const Sequence cases[] = {
      {"200%10=", "20.0000"},               // 10 percent of 200
      {"12+*3=", "36.0000"},                // the second operator replaces the first
      {"5/.001=", "5.0000"},                // division by less than 0.01 is skipped
      {"0", "0.0000"},                      // no leading zero
      {"0.05", "0.0500"},                   // zeros after the point
      {"123456789012", "12,34,56,78,901.0000"},  // a twelfth integer digit is ignored
      {"1.23456", "1.2345"},                // a fifth decimal is ignored
      {"2L", "2,00,000.0000"},
      {"2T", "2,000.0000"},
      {"2H", "200.0000"},
      {"1.5+.5=", "2.0000"},                // the point starts a new number
      {"45C", "0.0000"},
      {"9-4-1=", "4.0000"},
  };
  for (const Sequence& s : cases) {
    ModalScript script;
    dialogs::CCalcDlg calc;
    std::string shown;
    script.Expect(103, [&](DialogDriver& d) {
      d.Type(s.keys);
      shown = calc.Display();
      d.Key(ui::kVkEscape);
    });
    EXPECT_EQ(calc.DoModal(), ui::kIdCancel);
    EXPECT_EQ(shown, s.display) << s.keys;
    EXPECT_TRUE(script.Failures().empty()) << s.keys;
  }
}

TEST(CalcDlgTest, ButtonsAndBackspaceAndEnter) {
  ui::EnsureApplication();
  ModalScript script;
  dialogs::CCalcDlg calc;
  script.Expect(103, [&](DialogDriver& d) {
    d.Click(1165);  // 1
    d.Click(1167);  // 3
    d.Key(ui::kVkBack);
    d.Click(1059);  // +
    d.Click(1166);  // 2
    EXPECT_EQ(calc.Display(), "2.0000");
    EXPECT_EQ(calc.PendingOp(), '+');
    d.Key(ui::kVkReturn);  // "=" applies, the standalone calculator stays
    EXPECT_EQ(calc.Display(), "3.0000");
    EXPECT_FALSE(d.Ended());
    d.Click(2);
  });
  EXPECT_EQ(calc.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(script.Failures().empty());
}

}  // namespace
