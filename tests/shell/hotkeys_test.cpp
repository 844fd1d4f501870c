// Hot keys: slots of keys, the reserved keys, the defaults and the menu's
// key texts, validation of what slots name, the "hotkey" file, dispatch and
// the Configure Keyboard dialog.
#include <gtest/gtest.h>

#include <vector>

#include "core/company/global.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/menu.h"
#include "shell/hotkeys.h"
#include "shell/hotkeysdlg.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Slots run in blocks: letters take 26 per modifier state in the order plain, Ctrl, Shift,
// Ctrl+Shift (1 to 104), then F1 to F12 take 12 each in the same order (105 to 152). Ctrl+G is 26
// + 7 = 33, and Shift+F1 is 104 + 24 + 1 = 129. Slot numbers index both the table and the saved
// file, so renumbering would move the keys users have stored.
TEST(HotKeySlotsTest, KeysMapToSlotsAndNames) {
  struct Case {
    int vk;
    ui::KeyMods mods;
    int slot;
    const char* name;
  } cases[] = {
      {'A', {}, 1, "A"},
      {'Z', {}, 26, "Z"},
      {'A', {true, false, false}, 27, "Ctrl+A"},
      {'G', {true, false, false}, 33, "Ctrl+G"},
      {'A', {false, true, false}, 53, "Shift+A"},
      {'Z', {true, true, false}, 104, "Ctrl+Shift+Z"},
      {ui::kVkF1, {}, 105, "F1"},
      {ui::kVkF1 + 1, {}, 106, "F2"},
      {ui::kVkF1, {true, false, false}, 117, "Ctrl+F1"},
      {ui::kVkF1, {false, true, false}, 129, "Shift+F1"},
      {ui::kVkF12, {true, true, false}, 152, "Ctrl+Shift+F12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::SlotOfKey(c.vk, c.mods), c.slot) << c.name;
    EXPECT_EQ(shell::SlotKeyName(c.slot), c.name);
  }
  // A key with the third modifier and a digit key have no slot, and -1 says so.
  EXPECT_EQ(shell::SlotOfKey('A', {false, false, true}), -1);
  EXPECT_EQ(shell::SlotOfKey('5', {}), -1);
  // Reservation goes by slot, not by key: F1, F2 and Shift+F1 are held back, while 130, Shift+F2,
  // stays free to bind.
  EXPECT_TRUE(shell::IsReservedSlot(105));
  EXPECT_TRUE(shell::IsReservedSlot(106));
  EXPECT_TRUE(shell::IsReservedSlot(129));
  EXPECT_FALSE(shell::IsReservedSlot(130));
}

// The key table starts with its default bindings as soon as it is constructed, so the tests use
// Ctrl+A (slot 27) and Ctrl+G (slot 33) without loading a file.
class HotKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    menu = *ui::LoadMenu(128);
    // The table has no menu of its own and asks through this hook whether a command exists; the
    // lookup happens at call time, against the fixture's menu.
    keys.hooks.isMenuCommand = [this](int id) { return menu.FindCommand(id) != nullptr; };
  }
  ui::MenuItem menu;
  shell::CHotKeys keys;
};

TEST_F(HotKeysTest, TheMenuShowsTheTablesKeys) {
  // Marking rewrites item texts, so it is done on a copy and the fixture's menu keeps its plain
  // ones.
  ui::MenuItem marked = menu;
  keys.MarkMenu(marked);
  EXPECT_EQ(marked.FindCommand(32774)->text, "&Accounts ...\tCtrl+A");
  EXPECT_EQ(marked.FindCommand(32776)->text, "&Vouchers ...\tCtrl+V");
  EXPECT_EQ(marked.FindCommand(32775)->text, "&Groups ...\tCtrl+G");
  EXPECT_EQ(marked.FindCommand(32830)->text, "&Calculator ...");  // F2 is the frame's, not a slot
  keys.slots[33] = shell::HotKeySlot{};  // unbind Ctrl+G
  keys.slots[60] = shell::HotKeySlot{shell::kHkMenu, 32774, "Accounts"};  // Shift+H too
  // Marking an already marked menu must replace the old key text: Groups loses its key, and
  // Accounts, now bound in slots 27 and 60, still shows one key.
  keys.MarkMenu(marked);
  EXPECT_EQ(marked.FindCommand(32775)->text, "&Groups ...");
  EXPECT_EQ(marked.FindCommand(32774)->text, "&Accounts ...\tCtrl+A");  // the lower slot
  EXPECT_EQ(keys.ActionText(27), "Menu : Accounts");
  EXPECT_EQ(keys.ActionText(105), "Help");
  EXPECT_EQ(keys.ActionText(106), "Calculator");
}

TEST_F(HotKeysTest, ValidationEmptiesSlotsThatNameNothing) {
  keys.slots[1] = {shell::kHkMenu, 32843, "Open"};        // not a command of the menu
  keys.slots[2] = {shell::kHkMenu, 34005, "Day Book"};    // a script command: checked when run
  keys.slots[3] = {shell::kHkVoucher, 24, ""};
  // Voucher type 23 is still accepted, while 24 above and -1 below are emptied.
  keys.slots[4] = {shell::kHkVoucher, 23, ""};
  keys.slots[5] = {shell::kHkCustom, 50, ""};
  keys.slots[6] = {shell::kHkBrowser, 3, ""};             // no saved browser can be read
  keys.slots[7] = {9, 1, ""};
  keys.slots[8] = {shell::kHkVoucher, -1, ""};
  keys.slots[105] = {shell::kHkMenu, 32774, "Accounts"};  // F1 stays help
  keys.Validate();
  for (int slot : {1, 3, 5, 6, 7, 8, 105}) EXPECT_EQ(keys.slots[size_t(slot)].type, shell::kHkNone) << slot;
  EXPECT_EQ(keys.slots[2].type, shell::kHkMenu);
  EXPECT_EQ(keys.slots[4].type, shell::kHkVoucher);
  EXPECT_EQ(keys.slots[27].id, 32774);

  // With this hook set, a saved browser that can be found keeps its slot, and its title supplies
  // the action text although the slot's own name is empty.
  keys.hooks.savedBrowserName = [](int id, std::string& title) {
    title = "Debtors";
    return id == 3;
  };
  // The first validation emptied this slot, so it has to be filled again.
  keys.slots[6] = {shell::kHkBrowser, 3, ""};
  keys.Validate();
  EXPECT_EQ(keys.slots[6].type, shell::kHkBrowser);
  EXPECT_EQ(keys.ActionText(6), "Browser : Debtors");
}

TEST_F(HotKeysTest, TheFileHoldsOneRecordOf153Slots) {
  testing_support::TempDir dir;
  // The company path is global to the program, so it is kept here and put back at the end for
  // later tests.
  std::string savedPath = core::Global().CompanyPath();
  core::Global().SetCompanyPath(dir.path());
  keys.slots[152] = {shell::kHkVoucher, 4, ""};
  // Ctrl+G is bound by default, so finding it empty after loading shows that the file's empty
  // slots are not refilled with defaults.
  keys.slots[33] = {};
  ASSERT_EQ(keys.Save(), 1);
  std::string bytes = testing_support::ReadFileBytes(dir / "hotkey");
  ASSERT_EQ(bytes.size(), size_t(shell::kHotKeyRecSize));
  // Slot n starts at byte n * 68, with the type at offset 0, the id at 4 and the name at 8; slot
  // 152 therefore starts at 10336.
  EXPECT_EQ(bytes[152 * 68], 2);  // type
  EXPECT_EQ(bytes[152 * 68 + 4], 4);  // id
  EXPECT_EQ(std::string(&bytes[27 * 68 + 8]), "Accounts");
  shell::CHotKeys loaded;
  loaded.Load();
  EXPECT_EQ(loaded.slots[152].type, shell::kHkVoucher);
  EXPECT_EQ(loaded.slots[33].type, shell::kHkNone);
  EXPECT_EQ(loaded.slots[27].name, "Accounts");
  // Without a file: the defaults.
  core::Global().SetCompanyPath(dir / "none");
  loaded.Load();
  EXPECT_EQ(loaded.slots[33].id, 32775);
  core::Global().SetCompanyPath(savedPath);
}

TEST_F(HotKeysTest, DispatchRunsTheSlotsAction) {
  std::vector<int> ran;
  keys.hooks.runCommand = [&](int id) {
    ran.push_back(id);
    return true;
  };
  int entries = 0;
  // A voucher key keeps opening new entries until the hook returns 0: calls one and two return 1,
  // the third returns 0, so one key press makes three calls.
  keys.hooks.enterNewVou = [&](int type, int custom) {
    EXPECT_EQ(type, 4);
    EXPECT_EQ(custom, -1);
    return ++entries < 3 ? 1 : 0;  // two vouchers saved, then a cancel
  };
  EXPECT_EQ(keys.Dispatch('A', {true, false, false}), 1);
  EXPECT_EQ(ran, std::vector<int>{32774});
  keys.slots[5] = {shell::kHkVoucher, 4, ""};
  EXPECT_EQ(keys.Dispatch('E', {}), 1);
  EXPECT_EQ(entries, 3);
  EXPECT_EQ(keys.Dispatch('Q', {}), 0);  // unbound
  // Nothing validates the table after this assignment, so the refusal comes from Dispatch itself,
  // and the command hook is not run.
  keys.slots[6] = {shell::kHkMenu, 32843, "Open"};  // no such command: checked again
  EXPECT_EQ(keys.Dispatch('F', {}), 0);
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(HotKeysTest, TheDialogAssignsClearsAndRefusesReservedKeys) {
  ModalScript script;
  shell::CHotKeysDlg dlg(keys, menu, {.pickMode = false});
  dlg.pickCustomType = [] { return -1; };  // the user cancels the pick
  keys.slots[2] = {shell::kHkCustom, 7, ""};
  script.Expect(276, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_EQ(g.GetRowCount(1004), 152);
    // Rows count from 0 and slots from 1, so row 151 shows slot 152 and row 26 shows slot 27.
    EXPECT_EQ(g.GetCell(1004, 151, 0), "Ctrl+Shift+F12");
    EXPECT_EQ(g.GetCell(1004, 26, 1), "Menu : Accounts");
    d.Select(1004, 104);  // F1
    EXPECT_FALSE(g.IsEnabled(1671));
    EXPECT_FALSE(g.IsEnabled(1672));
    d.Select(1004, 1);  // B
    d.Click(1699);
    EXPECT_EQ(keys.slots[2].type, shell::kHkCustom);  // a cancelled pick leaves it
    EXPECT_EQ(keys.slots[2].id, 7);
    d.Click(1672);
    EXPECT_EQ(keys.slots[2].type, shell::kHkNone);
    // The click below runs the nested dialog before it returns, so its script must be queued
    // first.
    script.Expect(278, [](DialogDriver& m) {
      // The first double-click leaves the picker open; the second ends it with command 32830.
      m.DoubleClick(1004, 6);  // Help
      m.DoubleClick(1004, 4);  // Calculator ... (after a separator)
    });
    d.Click(1695);
    EXPECT_EQ(keys.slots[2].type, shell::kHkMenu);
    EXPECT_EQ(keys.slots[2].id, 32830);
    // The name is stored without the menu text's ampersand.
    EXPECT_EQ(keys.slots[2].name, "Calculator ...");
    EXPECT_EQ(g.GetCell(1004, 1, 1), "Menu : Calculator ...");
    script.Expect(135, [](DialogDriver& l) {
      l.Type("sa");
      l.Click(1);
    });
    d.Select(1004, 2);
    d.Click(1671);
    // The table changes while the dialog is still open, without waiting for it to close.
    EXPECT_EQ(keys.slots[3].type, shell::kHkVoucher);
    EXPECT_EQ(g.GetCell(1004, 2, 1), "Add Sales voucher");
    d.Click(2);
  });
  dlg.DoModal();
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

TEST_F(HotKeysTest, PickModeChoosesOnlyBoundKeys) {
  ModalScript script;
  shell::CHotKeysDlg dlg(keys, menu, {.pickMode = true, .showButtons = false});
  script.Expect(276, [&](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsVisible(1671));
    d.Select(1004, 0);  // A: unbound
    // OK on an unbound key leaves the dialog open; a double-click on a bound one ends it with OK.
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.DoubleClick(1004, 26);  // Ctrl+A
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.ChosenSlot(), 27);
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

}  // namespace
