// The default answers of the windowing test programs: a dialog, message box or
// picker that no test announced ends at once and fails the test instead of
// waiting for a user who never comes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "platform/ui/sys.h"

namespace {

const char* kLayout = R"(dialog 9931 "Forgotten" 120 60
edit      101  10  10 100  12 ""
button      1  10  40  50  14 "OK"
)";

void ShowForgottenDialog() {
  ui::Dialog dlg(9931);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

void ShowForgottenMessageBox() { EXPECT_EQ(ui::SystemMessageBox("Go on?", "Forgotten", 0), ui::kIdCancel); }

void ShowForgottenPicker() {
  std::string path = "unchanged";
  EXPECT_FALSE(ui::PickOpenFile("Open", "*.txt", path));
  EXPECT_EQ(path, "unchanged");
}

TEST(ModalGuardTest, AForgottenModalScriptEndsTheDialogAndFailsTheTest) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
  EXPECT_NONFATAL_FAILURE(ShowForgottenDialog(), "dialog 9931 \"Forgotten\" was shown with no answer announced");
  EXPECT_NONFATAL_FAILURE(ShowForgottenMessageBox(), "messagebox \"Forgotten\nGo on?\" was shown");
  EXPECT_NONFATAL_FAILURE(ShowForgottenPicker(), "open \"Open\" was shown");
}

TEST(ModalGuardTest, TheDefaultComesBackWhenAModalScriptEnds) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
  {
    ui::testing::ModalScript script;
    script.Expect(9931, [](ui::testing::DialogDriver& d) { d.Click(ui::kIdOk); });
    ui::Dialog dlg(9931);
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_TRUE(script.Failures().empty());
  }
  EXPECT_NONFATAL_FAILURE(ShowForgottenDialog(), "was shown with no answer announced");
}

}  // namespace
