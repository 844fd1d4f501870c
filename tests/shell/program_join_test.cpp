// korvo as its main builds it: every command of the main menu, the toolbar
// and the frame's accelerators has a handler, and every entry the shipped
// scripts add reaches the window's menu.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "browsers/script_menu.h"
#include "browsers/ui/browsedlg.h"
#include "dialogs/skin.h"
#include "ids/commands.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"
#include "platform/ui/sys.h"
#include "shell/command_table.h"
#include "shell/hotkeys.h"
#include "tests/shell/program_fixture.h"

namespace {

// Commands of the menus, toolbar and accelerators that have no handler of
// their own, each with its reason. Empty: every command is handled.
const std::map<int, const char*> kLeftWithoutHandler = {};

// Every command id of a menu tree, with its text.
void CollectMenuIds(const ui::MenuItem& menu, std::map<int, std::string>& ids) {
  for (const ui::MenuItem& item : menu.items) {
    if (item.popup) CollectMenuIds(item, ids);
    else if (!item.separator && item.id != 0) ids.emplace(item.id, ui::PlainMenuText(item.text));
  }
}

// The popup of `menu` with the shown text `text`, or null.
const ui::MenuItem* FindPopup(const ui::MenuItem& menu, const std::string& text) {
  for (const ui::MenuItem& item : menu.items)
    if (item.popup && ui::PlainMenuText(item.text) == text) return &item;
  return nullptr;
}

std::vector<std::string> Texts(const ui::MenuItem& popup) {
  std::vector<std::string> texts;
  for (const ui::MenuItem& item : popup.items)
    if (!item.separator) texts.push_back(ui::PlainMenuText(item.text));
  return texts;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& t : texts)
    if (t == text) return true;
  return false;
}

class ProgramJoinTest : public testing_support::ProgramFixture {};

TEST_F(ProgramJoinTest, EveryCommandOfTheMenusToolbarAndKeysHasAHandler) {
  ASSERT_EQ(OpenNewCompany(), 1);
  std::map<int, std::string> ids;  // id -> where it was met
  CollectMenuIds(App().Frame().Bars().MenuTree(), ids);
  if (auto menu = ui::LoadMenu(128)) CollectMenuIds(*menu, ids);
  auto tools = ui::LoadToolbar(128);
  ASSERT_TRUE(tools);
  for (const ui::ToolButton& b : *tools)
    if (b.id != 0) ids.emplace(b.id, "toolbar button \"" + b.tip + "\"");
  auto keys = ui::LoadAccelerators(128);
  ASSERT_TRUE(keys);
  for (const ui::Accelerator& k : *keys) ids.emplace(k.command, "key " + ui::KeyName(k.vk, k.mods));
  ASSERT_FALSE(ids.empty());

  for (const auto& [id, where] : ids) {
    if (kLeftWithoutHandler.count(id)) continue;
    if (shell::IsScriptCommand(id)) {
      // A script command runs an entry of the scripts loaded with the company.
      EXPECT_LT(id - shell::kFirstScriptCmd, browsers::ScriptCmds().Count()) << id << " " << where;
      EXPECT_LE(id, shell::kLastScriptCmdHandled) << id << " " << where;
      continue;
    }
    EXPECT_TRUE(App().Commands().HasHandler(id)) << id << " " << where;
  }
}

// The "&Browsers" menu showed only "Saved Browsers ...": nothing the
// browse script added reached the window.
TEST_F(ProgramJoinTest, EveryEntryTheShippedScriptsAddReachesTheWindowsMenu) {
  ASSERT_EQ(OpenNewCompany(), 1);
  const int count = browsers::ScriptCmds().Count();
  ASSERT_GT(count, 0) << "the browse script added nothing";
  const ui::MenuItem& menu = App().Frame().Bars().MenuTree();
  for (int i = 0; i < count; ++i) {
    const ui::MenuItem* item = menu.FindCommand(shell::kFirstScriptCmd + i);
    EXPECT_NE(item, nullptr) << "script entry " << i << " is in no menu";
  }

  const ui::MenuItem* br = FindPopup(menu, "Browsers");
  ASSERT_NE(br, nullptr);
  const std::vector<std::string> reports = Texts(*br);
  for (const char* name : {"Saved Browsers ...", "Trial Balance", "Profit and Loss Account", "Balance Sheet",
                           "Recent Vouchers", "Outstanding Bills", "Bills Ageing", "Bills Statement",
                           "Pending Documents", "Pending Items", "Stock Projection", "Batches", "Cash Flow",
                           "Receipts and Payments", "Debit and Credit Flow", "Bank Reconciliation",
                           "Cost Centre Statements", "Registers", "Monthly Registers"})
    EXPECT_TRUE(Holds(reports, name)) << name;
  const ui::MenuItem* registers = FindPopup(*br, "Registers");
  const ui::MenuItem* monthly = FindPopup(*br, "Monthly Registers");
  ASSERT_TRUE(registers && monthly);
  for (const char* name : {"Day Book", "Day Book (Monthly)", "Sales Register", "Asset Purchase Register"})
    EXPECT_TRUE(Holds(Texts(*registers), name)) << name;
  for (const char* name : {"Contra", "Sales", "Asset Purchase"}) EXPECT_TRUE(Holds(Texts(*monthly), name)) << name;
  // The toolbar and the default hot keys count on the first four entries.
  ASSERT_NE(menu.FindCommand(34000), nullptr);
  EXPECT_EQ(ui::PlainMenuText(menu.FindCommand(34000)->text), "Trial Balance");
  EXPECT_EQ(ui::PlainMenuText(menu.FindCommand(34003)->text), "Recent Vouchers");

  // The browser window's Jump list and Customize Keyboard read the same menu.
  ASSERT_TRUE(browsers::BrowseDlg().browseMenu);
  const ui::MenuItem jump = browsers::BrowseDlg().browseMenu();
  EXPECT_NE(jump.FindCommand(34000 + count - 1), nullptr);
  ASSERT_TRUE(shell::HotKeys().hooks.isMenuCommand);
  EXPECT_TRUE(shell::HotKeys().hooks.isMenuCommand(34000 + count - 1));
}

// "My Commands > Script Commands" answered 57740 even after a script had
// added its commands there.
TEST_F(ProgramJoinTest, ScriptCommandsPlaceholderAnswersOnlyWhileNoScriptAddedCommands) {
  ASSERT_EQ(OpenNewCompany(), 1);
  const ui::MenuItem* mine = FindPopup(App().Frame().Bars().MenuTree(), "My Commands");
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(mine->FindCommand(cmdid::ScriptCommands), nullptr)
      << "the shipped scripts add no command: the placeholder explains the menu";
  host->ExpectMessage(57740);
  EXPECT_TRUE(App().Commands().Run(cmdid::ScriptCommands));

  // A script adds a command to the menu (as its menu statement does).
  browsers::CScriptCmds& cmds = browsers::ScriptCmds();
  ASSERT_EQ(cmds.Add(&cmds.Menus().commands, nullptr, 0, "Stock", 0, 0, 0, 0, 0), 1);
  App().RefreshMenus();
  mine = FindPopup(App().Frame().Bars().MenuTree(), "My Commands");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->FindCommand(cmdid::ScriptCommands), nullptr);
  EXPECT_NE(mine->FindCommand(shell::kFirstScriptCmd + cmds.Count() - 1), nullptr);
  EXPECT_FALSE(App().Commands().State(cmdid::ScriptCommands).enabled);
  EXPECT_FALSE(App().Commands().Run(cmdid::ScriptCommands));  // no message: the host fails on one
}

}  // namespace

namespace {

// A company script's company-open handler runs after the window was
// refreshed at the open: what it adds to "My Commands" was missing from the
// menu until some later refresh.
TEST_F(ProgramJoinTest, CommandAddedInTheCompanyOpenHandlerWasMissingFromTheMenu) {
  ASSERT_EQ(OpenNewCompany(), 1);
  browsers::CScriptCmds& cmds = browsers::ScriptCmds();
  ASSERT_EQ(cmds.Add(&cmds.Menus().commands, nullptr, 0, "Month End", 0, 0, 0, 0, 0), 1);
  const int added = shell::kFirstScriptCmd + cmds.Count() - 1;
  const ui::MenuItem* mine = FindPopup(App().Frame().Bars().MenuTree(), "My Commands");
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->FindCommand(added), nullptr) << "nothing refreshed the menu yet";
  // The end of the company open: the scripts' handler, then whatever follows it.
  ASSERT_TRUE(core::Company().hooks.onCompanyOpen);
  core::Company().hooks.onCompanyOpen();
  mine = FindPopup(App().Frame().Bars().MenuTree(), "My Commands");
  ASSERT_NE(mine, nullptr);
  const ui::MenuItem* item = mine->FindCommand(added);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(ui::PlainMenuText(item->text), "Month End");
}

}  // namespace

namespace {

// The start-up never looked at the screen's depth, so the skins' true-colour
// fills were never used on any screen.
class SkinDepthJoinTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    dialogs::Skin().trueColor = -1;  // neither answer: only the start-up can set it
    ProgramFixture::SetUp();
  }
};

TEST_F(SkinDepthJoinTest, StartUpSetsTheTrueColourFlagFromTheScreensDepth) {
  EXPECT_EQ(dialogs::Skin().trueColor, ui::ScreenBitsPerPixel() > 8 ? 1 : 0);
}

}  // namespace
