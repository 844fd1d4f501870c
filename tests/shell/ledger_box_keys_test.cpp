// The main window's Ledger box by keys: a Ctrl shortcut of a menu command
// pressed while the box has the focus runs the command; it neither opens the
// box's list nor types into it.
#include <gtest/gtest.h>

#include "ids/dialogs/shell.h"
#include "platform/ui/harness.h"
#include "shell/korvoapp.h"
#include "shell/mainfrm.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace ledger_box_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kGroupsList = 133;

class LedgerBoxKeysTest : public ProgramFixture {};

// Ctrl+G in the Ledger box opened the box's list and did nothing else: the
// box took every Ctrl key as its own.
TEST_F(LedgerBoxKeysTest, ACtrlShortcutInTheLedgerBoxWasSwallowedByTheBox) {
  ASSERT_EQ(OpenNewCompany("Ledger Keys Traders"), 1);
  ModalScript script;
  int opened = 0;
  script.Expect(kGroupsList, [&](DialogDriver& d) {
    ++opened;
    EXPECT_EQ(d.dialog().GetWindowText(), "Groups");
    d.Key(ui::kVkEscape);
  });
  shell::CBarDlg& bar = App().Frame().Bar();
  DialogDriver d(bar);
  d.Focus(dlgid::bar::Ledger);
  const std::string shown = d.Text(dlgid::bar::Ledger);
  d.Key('G', kCtrl);
  d.Pump(50);
  EXPECT_EQ(opened, 1) << "Ctrl+G opens Groups";
  EXPECT_FALSE(bar.IsDroppedDown(dlgid::bar::Ledger));
  EXPECT_EQ(d.Text(dlgid::bar::Ledger), shown);
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

}  // namespace ledger_box_keys_test
