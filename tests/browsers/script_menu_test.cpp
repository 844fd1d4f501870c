// Script loading at company open and the script menus: "&Browsers" keeps
// its first two items and gets the script's, "&My Commands" loses its
// placeholder, and each item's enabling follows its rights and flags.
#include <gtest/gtest.h>

#include "browsers/br_builtins.h"

#include <fstream>

#include "browsers/runner.h"
#include "browsers/script_menu.h"
#include "browsers/script_set.h"
#include "core/company/comphdr.h"
#include "model/watch/watch.h"
#include "script/script.h"
#include "tests/model/store_fixture.h"
#include "tools/ksc/compiler.h"

namespace {

using namespace browsers;

// Compiles a small script into the store's program folder, loads it through the company hooks and
// checks the menus, enabling, commands and browsers that result. The menus are built inside the
// load handler, so nothing can be checked until loadScripts has run. Entries get ids from 34000 in
// script order, and separators and submenus take none: Ledger is 34000, Trial Balance 34001, Stock
// 34002. The variables loaded and seen are the probes the tests read back to see which handler
// ran.
constexpr const char* kBrowse = R"(
var integer loaded;
var account seen;
on load {
  loaded = loaded + 1;
  browsersmenu {
    menuitem "Ledger|Ctrl+L" index 0 kind 4 rights 4;
    separator;
    submenu "Reports" { menuitem "Trial Balance" index 0 kind 1 flags 1; }
  }
  mymenu { menuitem "Stock" index 0 kind 0 flags 4; }
}
command hello { loaded = 100; }
group "Labels" default TB;
group "AccBal" default Bal;
browser TB {
  mode "TB"; group "Labels"; id 1; version 1;
  column "Label" 8;
}
browser Bal {
  mode "Bal"; group "AccBal"; id 2; version 1;
  column "Label" 8;
  on attrib { seen = GetParamAccount(); }
}
)";

class ScriptMenuTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this check keeps the
    // script from being set up over a half-built store.
    if (HasFatalFailure()) return;
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(kBrowse, "browse", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test calls loadScripts.
    std::ofstream(program / "browse.ksb", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The test's host: browsers run, nobody is asked.
    joins.Install(script::ScriptHost(), static_cast<script::ScriptHostSeam*>(&browsers::PlainBrowserHost()));
    JoinScripts(joins);
  }
  // Undone in reverse: scripts go first, while the joins still stand, and the store goes last.
  void TearDown() override {
    Scripts().FreeScripts();
    joins.Reset();
    StoreTest::TearDown();
  }

  core::Joins joins;
};

TEST_F(ScriptMenuTest, BrowsersPopupHoldsItsFirstTwoItemsAndTheScripts) {
  ASSERT_EQ(core::Company().hooks.loadScripts(0), 1);
  ASSERT_NE(Scripts().Browse(), nullptr);
  EXPECT_EQ(Scripts().Browse()->VarWord(Scripts().Browse()->FindVar("loaded")), 1);
  const MenuItem& br = ScriptCmds().Menus().browsers;
  // Two fixed items plus Ledger, the separator and the Reports submenu make five.
  ASSERT_EQ(br.popup.size(), 5u);
  EXPECT_EQ(br.popup[0].id, 32868);
  EXPECT_TRUE(br.popup[1].separator);
  EXPECT_EQ(br.popup[2].text, "Ledger\tCtrl+L");
  EXPECT_EQ(br.popup[2].id, 34000);
  EXPECT_TRUE(br.popup[3].separator);
  ASSERT_TRUE(br.popup[4].isPopup);
  EXPECT_EQ(br.popup[4].popup.at(0).id, 34001);
  const MenuItem& mine = ScriptCmds().Menus().commands;
  ASSERT_EQ(mine.popup.size(), 1u) << "the placeholder went";
  EXPECT_EQ(mine.popup[0].text, "Stock");
  EXPECT_EQ(ScriptCmds().Count(), 3);

  // A second company open resets the menus before the scripts fill them again.
  ASSERT_EQ(core::Company().hooks.loadScripts(0), 1);
  // Without the reset the script's three items would be appended again, giving 8 here and 6
  // entries below.
  EXPECT_EQ(ScriptCmds().Menus().browsers.popup.size(), 5u);
  EXPECT_EQ(ScriptCmds().Count(), 3);
}

TEST_F(ScriptMenuTest, EnablingFollowsRightsAndFlags) {
  ASSERT_EQ(core::Company().hooks.loadScripts(0), 1);
  // A reference into the live company header, so each change to maskA takes effect at the next
  // IsEnabled; the saved copy is put back before the inventory checks.
  core::UserRec& user = core::Company().hdr.users[0];
  const core::UserRec saved = user;
  user.maskA = 4;  // no administrator bit, no Browsers right
  EXPECT_EQ(ScriptCmds().IsEnabled(34000), 1) << "rights 4 held";
  EXPECT_EQ(ScriptCmds().IsEnabled(34001), 0) << "flag 1 needs the Browsers right";
  user.maskA = 4 | 0x10000;
  EXPECT_EQ(ScriptCmds().IsEnabled(34001), 1);
  user.maskA = 0;
  EXPECT_EQ(ScriptCmds().IsEnabled(34000), 0);
  user = saved;
  core::Company().hdr.isInv = 0;
  EXPECT_EQ(ScriptCmds().IsEnabled(34002), 0) << "flag 4 needs inventory";
  core::Company().hdr.isInv = 1;
  EXPECT_EQ(ScriptCmds().IsEnabled(34002), 1);
  // Id 34999 is index 999 in a table of three; an id with no entry counts as enabled.
  EXPECT_EQ(ScriptCmds().IsEnabled(34999), 1) << "ids past the table";
}

TEST_F(ScriptMenuTest, RunningACommandEntry) {
  ASSERT_EQ(core::Company().hooks.loadScripts(0), 1);
  // Stock has kind 0 and index 0, which runs the first command, hello; loaded goes from 1 to 100.
  ScriptCmds().Run(34002, nullptr);
  EXPECT_EQ(Scripts().Browse()->VarWord(Scripts().Browse()->FindVar("loaded")), 100);
}

TEST_F(ScriptMenuTest, ClosingTheCompanyDropsTheEntriesOfItsScripts) {
  ASSERT_EQ(core::Company().hooks.loadScripts(0), 1);
  ASSERT_EQ(ScriptCmds().Count(), 3);
  core::Company().hooks.freeScripts();
  EXPECT_EQ(ScriptCmds().Count(), 0);
  ScriptCmds().Run(34000, nullptr);  // nothing left to run
  // With the table empty, 34000 is itself past its end, hence 1.
  EXPECT_EQ(ScriptCmds().IsEnabled(34000), 1);
}

TEST_F(ScriptMenuTest, WatchItemsOpenedNothingForWantOfTheRunner) {
  ASSERT_EQ(core::Company().hooks.loadScripts(0), 1);
  ASSERT_TRUE(model::Watch().setCurAcc && model::Watch().openBrowser);
  // Its attribute handler only notes the account: no definition, so said.
  host.AllowMessage(browsers::kMsgNoDefinition);
  script::CScript& s = *Scripts().Browse();
  const int acc = b.customers[2];
  model::Watch().setCurAcc(acc);
  // The script spells the group "AccBal", so the lookup ignores case.
  model::Watch().openBrowser("accbal");
  EXPECT_EQ(s.VarWord(s.FindVar("seen")), acc) << "the group ran for the watch's account";
  // Overwrites the first result, so the next check passes only if the handler runs again.
  s.SetVarWord(s.FindVar("seen"), -5);
  OpenBrowserByName("AccBal", b.customers[3]);
  EXPECT_EQ(s.VarWord(s.FindVar("seen")), b.customers[3]);
  // Reset clears the watch's hooks; they are installed again afterwards so that TearDown starts
  // from the joined state.
  joins.Reset();
  EXPECT_FALSE(model::Watch().openBrowser);
  // The test's host: browsers run, nobody is asked.
  joins.Install(script::ScriptHost(), static_cast<script::ScriptHostSeam*>(&browsers::PlainBrowserHost()));
  JoinScripts(joins);
}

TEST_F(ScriptMenuTest, UnknownModuleFailsTheLoad) {
  // A failed load reports 0, against the 1 the other tests require.
  EXPECT_EQ(core::Company().hooks.loadScripts(4242), 0);
}

}  // namespace
