// The main window's Ledger box by keys: a Ctrl shortcut of a menu command
// pressed while the box has the focus runs the command, and Alt with a
// menu's letter opens that menu; neither opens the box's list nor types
// into it. Letters typed into the box are a name, never a command.
#include <gtest/gtest.h>

#include "ids/dialogs/shell.h"
#include "platform/ui/harness.h"
#include "shell/korvoapp.h"
#include "shell/mainfrm.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace ledger_box_keys_test {

using ui::testing::DialogDriver;
using ui::testing::FrameDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kGroupsList = 133, kVouchers = 183, kSelectCashBank = 135;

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

// "x" typed into the Ledger box opened Cash Bank Vouchers and "t" was
// eaten: the main window's plain-letter keys (X, T) acted in the box too.
// Typed into the box they search the list for the name; on the view X still
// opens Cash Bank Vouchers.
TEST_F(LedgerBoxKeysTest, LettersTypedInTheLedgerBoxRanTheMainWindowsLetterKeys) {
  ASSERT_EQ(OpenNewCompany("Ledger Letters Traders"), 1);
  ModalScript script;
  shell::CBarDlg& bar = App().Frame().Bar();
  DialogDriver d(bar);
  for (const char* name : {"x", "t", "Xerox", "tx9"}) {
    SCOPED_TRACE(name);
    bar.ShowDropDown(dlgid::bar::Ledger, false);
    d.Focus(dlgid::bar::Ledger);
    d.Type(name);
    d.Pump(50);
    EXPECT_EQ(bar.ledger.Typed(), name) << "every key is the name's";
    EXPECT_TRUE(bar.IsDroppedDown(dlgid::bar::Ledger)) << "the list opens on the name";
  }
  bar.ShowDropDown(dlgid::bar::Ledger, false);
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;

  int opened = 0;
  script.Expect(kSelectCashBank, [&](DialogDriver& v) {
    ++opened;
    v.Key(ui::kVkEscape);
  });
  FrameDriver frame(App().Frame().Bars());
  frame.Key('X');
  frame.Pump(50);
  EXPECT_EQ(opened, 1) << "X on the view opens Cash Bank Vouchers (its account first)";
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

// Ctrl keys in the Ledger box: a hot key runs its command (Ctrl+V opens
// Vouchers); one that is no hot key (Ctrl+Z) neither types nor opens the list.
TEST_F(LedgerBoxKeysTest, CtrlKeysInTheLedgerBoxRunHotKeysOnly) {
  ASSERT_EQ(OpenNewCompany("Ledger Ctrl Traders"), 1);
  ModalScript script;
  int opened = 0;
  script.Expect(kVouchers, [&](DialogDriver& v) {
    ++opened;
    v.Key(ui::kVkEscape);
  });
  shell::CBarDlg& bar = App().Frame().Bar();
  DialogDriver d(bar);
  d.Focus(dlgid::bar::Ledger);
  const std::string shown = d.Text(dlgid::bar::Ledger);
  d.Key('V', kCtrl);
  d.Pump(50);
  EXPECT_EQ(opened, 1) << "Ctrl+V opens Vouchers";
  d.Focus(dlgid::bar::Ledger);
  d.Key('Z', kCtrl);
  d.Pump(50);
  EXPECT_FALSE(bar.IsDroppedDown(dlgid::bar::Ledger));
  EXPECT_EQ(d.Text(dlgid::bar::Ledger), shown);
  EXPECT_EQ(bar.ledger.Typed(), "");
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

// Alt+C with the focus in the Ledger box, its list open on a name typed,
// typed "c" into the name: the box's bar has no label of that letter, so
// the list closes and the menu bar's Company opens.
TEST_F(LedgerBoxKeysTest, AltWithAMenuLetterInTheLedgerBoxTypedIntoTheBox) {
  ASSERT_EQ(OpenNewCompany("Ledger Alt Traders"), 1);
  ModalScript script;
  shell::CBarDlg& bar = App().Frame().Bar();
  FrameDriver frame(App().Frame().Bars());
  DialogDriver d(bar);
  struct Case {
    char letter;
    const char* menu;
  } cases[] = {{'C', "&Company"}, {'D', "&Data"}, {'B', "&Browsers"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    for (bool listOpen : {false, true}) {
      SCOPED_TRACE(listOpen ? "list open" : "list closed");
      bar.ShowDropDown(dlgid::bar::Ledger, false);
      d.Focus(dlgid::bar::Ledger);
      if (listOpen) d.Type("q");
      ASSERT_EQ(bar.IsDroppedDown(dlgid::bar::Ledger), listOpen);
      const std::string typed = bar.ledger.Typed();
      d.Key(c.letter, kAlt);
      EXPECT_EQ(frame.OpenMenu(), c.menu);
      frame.CloseMenus();
      EXPECT_FALSE(bar.IsDroppedDown(dlgid::bar::Ledger));
      EXPECT_EQ(bar.ledger.Typed(), typed);
    }
  }
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

}  // namespace ledger_box_keys_test
