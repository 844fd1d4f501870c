// CKorvoApp: its window shown, the menus, Customize Keyboard, the opening
// screen and shut-down (the start-up order is shell/korvo_join.cpp's).
#include "ids/commands.h"
#include "shell/korvoapp.h"

#include <cstdint>
#include <vector>

#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/script_menu.h"
#include "browsers/script_set.h"
#include "masters/edcuracc.h"
#include "masters/notes/notesdlgs.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/daterangedlg.h"
#include "script/script.h"

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/mgrlock.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "model/custom/cusvou.h"
#include "vouentry/enternew.h"
#include "model/watch/watch.h"
#include "shell/hotkeys.h"
#include "shell/hotkeysdlg.h"
#include "dialogs/cmdrunner.h"
#include "dialogs/skin.h"
#include "exchange/bkup.h"
#include "platform/sys/fs.h"
#include "platform/sys/process.h"
#include "platform/ui/app.h"

namespace shell {

CKorvoApp::CKorvoApp() : frame_(std::make_unique<CMainFrame>(commands_)) {}

CKorvoApp::~CKorvoApp() = default;

void CKorvoApp::ShowMainWindow(bool startCompanion) {
  frame_->InitLedgerCombo();
  frame_->RefreshLedgerCombo();
  frame_->FillRegistersCombo();
  frame_->Show();
  // The companion runs on the server computer, once.
  if (startCompanion && core::Global().serverComputer) {
    std::string folder = core::Global().ProgramPath();
    if (!core::IsMgrRunning(folder))
      plat::StartDetached({plat::JoinPath(folder, "tamsel")}, folder);
  }
}

void CKorvoApp::WireHotKeys() {
  commands_.Register(cmdid::CustomizeKeyboard, [this] { CustomizeKeyboard(); });
}

namespace {

ui::MenuItem ToUiMenu(const browsers::MenuItem& from) {
  ui::MenuItem to;
  to.text = from.text;
  to.id = from.id;
  to.popup = from.isPopup;
  to.separator = from.separator;
  for (const browsers::MenuItem& item : from.popup) to.items.push_back(ToUiMenu(item));
  return to;
}

// The main menu's popups that mirror the scripts' "&Browsers" and "&My
// Commands" (popups 2 and 3).
constexpr size_t kBrowsersPopup = 2, kCommandsPopup = 3;

}  // namespace

void CKorvoApp::RefreshMenus() {
  ui::MenuItem menu = frame_->Bars().MenuTree();
  // Before the first company open the scripts have built nothing: the
  // menu's own items stay.
  browsers::ScriptMenuModel& scripts = browsers::ScriptCmds().Menus();
  if (!scripts.browsers.popup.empty() && menu.items.size() > kCommandsPopup) {
    menu.items[kBrowsersPopup].items = ToUiMenu(scripts.browsers).items;
    menu.items[kCommandsPopup].items = ToUiMenu(scripts.commands).items;
  }
  HotKeys().MarkMenu(menu);
  frame_->Bars().SetMenu(menu);
}

void CKorvoApp::CustomizeKeyboard() {
  // A look at the keys writes nothing; a change is refused by the store in
  // a company closed to writing.
  if (!core::Sync().BeginExclusive(core::CSync::ExclusiveFor::kRead)) return;
  ui::MenuItem menu = frame_->Bars().MenuTree();
  // The dialog edits the live table and both OK and Cancel keep what it
  // did: the file is written only when a key changed, so a look at the
  // keys leaves the company's files as they were.
  std::vector<uint8_t> before(kHotKeyRecSize), after(kHotKeyRecSize);
  HotKeys().Encode(before.data());
  CHotKeysDlg dlg(HotKeys(), menu, {.pickMode = false});
  dlg.DoModal();
  HotKeys().Encode(after.data());
  if (after != before) HotKeys().Save();
  core::Sync().EndExclusive();
  RefreshMenus();
  frame_->Redraw();
}

bool CKorvoApp::RunOpeningScreen() {
  // A company a restore left aside when it was cut short comes back first.
  exchange::CBkup::RecoverSwapsCutShort(core::Global().DataPath());
  if (!hooks.openingScreen) return true;  // no company dialogs in this build
  while (!core::Company().isOpen) {
    if (hooks.openingScreen()) continue;
    if (core::MsgBoxIdYesNo(57734)) {
      core::Global().Shutdown();
      return false;
    }
  }
  frame_->Redraw();
  core::RtfMsgId(61222);
  return true;
}

void CKorvoApp::OnShutdown() {
  if (core::Company().isOpen) core::Company().Close(1);
  browsers::Scripts().FreeScripts();
  ui::Application::Quit(0);
}

}  // namespace shell
