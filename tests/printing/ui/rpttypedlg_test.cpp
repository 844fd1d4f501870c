// Select Report to Print: the caller's text and allowed choices, the chosen
// id on OK, and the voucher formats opened without leaving the dialog.
#include <gtest/gtest.h>

#include "dialogs/cmdrunner.h"
#include "ids/commands.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/rpttypedlg.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using printing::CRptTypeDlg;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class RptTypeTest : public testing_support::ModalDialogTest {};

TEST_F(RptTypeTest, ChoicesAsAllowedAndTheCheckedOneReturned) {
  struct Case {
    bool selected, all;
    int click, result;
  } cases[] = {{true, true, CRptTypeDlg::kAll, CRptTypeDlg::kAll},
               {true, false, CRptTypeDlg::kSelected, CRptTypeDlg::kSelected},
               {false, false, 0, CRptTypeDlg::kReport}};
  for (const Case& c : cases) {
    int formatsOpened = 0;
    script.Expect(194, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(CRptTypeDlg::kReport), "Print &Day Book");
      EXPECT_EQ(d.dialog().GetCheck(CRptTypeDlg::kReport), 1);
      EXPECT_EQ(d.dialog().IsEnabled(CRptTypeDlg::kSelected), c.selected);
      EXPECT_EQ(d.dialog().IsEnabled(CRptTypeDlg::kAll), c.all);
      d.Click(CRptTypeDlg::kVoucherFormats);
      EXPECT_FALSE(d.Ended());
      if (c.click) d.Click(c.click);
      d.Click(ui::kIdOk);
    });
    CRptTypeDlg dlg("Print &Day Book", c.selected, c.all);
    const shell::MenuCommandRunner saved = shell::SetMenuCommandRunner([&](int id) {
      formatsOpened += id == cmdid::VouPrintFormats;
      return true;
    });
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    shell::SetMenuCommandRunner(saved);
    EXPECT_EQ(dlg.Result(), c.result);
    EXPECT_EQ(formatsOpened, 1);
  }
}

}  // namespace
