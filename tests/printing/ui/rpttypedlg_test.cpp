// Select Report to Print: the caller's text and allowed choices, the chosen
// id on OK, and the voucher formats opened without leaving the dialog.
#include <gtest/gtest.h>

#include "dialogs/cmdrunner.h"
#include "ids/commands.h"
#include "ids/dialogs/printing.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/rpttypedlg.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using printing::CRptTypeDlg;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Runs the report choice dialog from one table of allowed choices and checks which choices are
// enabled, what OK returns and that opening the voucher formats leaves the dialog open.
class RptTypeTest : public testing_support::ModalDialogTest {};

TEST_F(RptTypeTest, ChoicesAsAllowedAndTheCheckedOneReturned) {
  // The result is the id of the checked choice, so click and result agree in the first two cases.
  // In the third, click 0 means no click: Report stays checked, as at opening, and is returned.
  struct Case {
    bool selected, all;
    int click, result;
  } cases[] = {{true, true, dlgid::rpt_type::All, dlgid::rpt_type::All},
               {true, false, dlgid::rpt_type::Selected, dlgid::rpt_type::Selected},
               {false, false, 0, dlgid::rpt_type::Report}};
  for (const Case& c : cases) {
    int formatsOpened = 0;
    script.Expect(194, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(dlgid::rpt_type::Report), "Print &Day Book");
      EXPECT_EQ(d.dialog().GetCheck(dlgid::rpt_type::Report), 1);
      EXPECT_EQ(d.dialog().IsEnabled(dlgid::rpt_type::Selected), c.selected);
      EXPECT_EQ(d.dialog().IsEnabled(dlgid::rpt_type::All), c.all);
      d.Click(dlgid::rpt_type::VoucherFormats);
      EXPECT_FALSE(d.Ended());
      if (c.click) d.Click(c.click);
      d.Click(ui::kIdOk);
    });
    CRptTypeDlg dlg("Print &Day Book", {.selectedVoucher = c.selected, .allVouchers = c.all});
    const dialogs::MenuCommandRunner saved = dialogs::SetMenuCommandRunner([&](int id) {
      // Other commands would add 0, so the final count of 1 proves that the button ran
      // VouPrintFormats exactly once.
      formatsOpened += id == cmdid::VouPrintFormats;
      return true;
    });
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    dialogs::SetMenuCommandRunner(saved);
    EXPECT_EQ(dlg.Result(), c.result);
    EXPECT_EQ(formatsOpened, 1);
  }
}

}  // namespace
