// korvo built exactly as its main builds it (shell::KorvoProgram), in a
// program folder of its own that holds the built scripts, for tests of the
// assembled program. Questions go to a scripted host installed after the
// build; tear-down closes the company and empties what the program filled.
// A child forked from the test (another computer) leaves the windows alone.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "ids/dialogs/shell.h"
#include "model/accounts/acc.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/menu.h"
#include "script/run_watch.h"
#include "shell/korvo_program.h"
#include "shell/mainfrm.h"
#include "testdata/books_gen.h"
#include "tests/support/peer.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    ASSERT_TRUE(InstallBrowseScript(programDir.path()));
    core::Global().ClearRebuild();
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    // The program joins every part itself: a company generated earlier in
    // this process gives its joins up first.
    bookgen::GeneratedJoins().Reset();
    program = std::make_unique<shell::KorvoProgram>(programDir.path(), false);
    host = std::make_unique<ScriptedHost>();
    Peer::SetChildStart(LeaveTheWindows);
  }

  void TearDown() override {
    Peer::SetChildStart(nullptr);
    core::Company().Close(0);
    host.reset();
    program.reset();
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    model::AccList().ClearHooks();
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }

  // Creates a company in the program's data root and opens it as its
  // administrator, as Create New does; 1 when it is open.
  int OpenNewCompany(const std::string& name = "Joined Traders", bool inventory = true) {
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 3);
    h.name = name;
    h.isInv = inventory ? 1 : 0;
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    if (core::Company().Create(h) != 1) return 0;
    return core::Company().Open(h.folder);
  }

  shell::CKorvoApp& App() { return program->App(); }

  // Runs `work` in another process that opens this program's company for
  // itself, as another computer does, and closes it after; the child's exit
  // status: what `work` returned (0 done), 11 when the company did not open.
  static int InAnotherComputer(const std::function<int()>& work) {
    const std::string folder = core::Company().hdr.folder;
    Peer other([&](Peer&) {
      core::Company().Close(0);
      model::AccList().dialogs.ledgerListChanged = nullptr;  // no window here
      core::Global().networkFlag = 1;
      if (core::Company().Open(folder) != 1) return 11;
      model::AccList().dialogs.ledgerListChanged = nullptr;
      const int done = work();
      core::Company().Close(0);
      return done;
    });
    return other.Finish();
  }

  // First in a child forked from this process: it has none of Qt's threads,
  // so it must never run the windows' events (a paint there waits for ever
  // on Qt's thread pool; the test's scripted dialogs could run there too).
  // A running script's look at the keyboard is what would run them.
  static void LeaveTheWindows() {
    script::Watch().breakPressed = nullptr;
    script::Watch().sinceWoke = nullptr;
  }

  // The command of the menu item reached through `path` (popups, then the
  // item, as shown without their "&"), as a click on it sends; 0 when the
  // menu has none.
  int MenuCommand(std::initializer_list<const char*> path) {
    const ui::MenuItem* at = &App().Frame().Bars().MenuTree();
    for (const char* text : path) {
      const ui::MenuItem* next = nullptr;
      for (const ui::MenuItem& item : at->items)
        if (!item.separator && ui::PlainMenuText(item.text) == text) next = &item;
      if (!next) return 0;
      at = next;
    }
    return at->popup ? 0 : at->id;
  }

  // Main menu `menu` opened from the ledger bar by Alt and its letter (its
  // text as shown is `shown`) and its item taken by the key `item`, as a
  // person does; the menu is shut after the item's command ran.
  void MenuByKeys(char menu, const std::string& shown, char item) {
    ui::testing::FrameDriver frame(App().Frame().Bars());
    ui::testing::DialogDriver bar(App().Frame().Bar());
    bar.Focus(dlgid::bar::Ledger);
    bar.Key(menu, ui::KeyMods{false, false, true});
    ASSERT_EQ(frame.OpenMenu(), shown);
    frame.MenuKey(item);
    frame.Pump(50);
    EXPECT_EQ(frame.OpenMenu(), "");
  }

  TempDir programDir;
  std::unique_ptr<shell::KorvoProgram> program;
  std::unique_ptr<ScriptedHost> host;
};

// The program showing its own message boxes, every dialog answered by keys
// through `script`: each one announced must come, no other may.
class KeysFixture : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  ui::testing::ModalScript script;
};

}  // namespace testing_support
