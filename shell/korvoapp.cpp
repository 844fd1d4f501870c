// CKorvoApp: start-up, the menu-command runner and shut-down.
#include "shell/korvoapp.h"

#include "core/company.h"
#include "core/global.h"
#include "core/host.h"
#include "dialogs/cmdrunner.h"
#include "dialogs/keyroute.h"
#include "dialogs/skin.h"
#include "platform/sys/fs.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/process.h"
#include "platform/ui/app.h"

namespace shell {

CKorvoApp::CKorvoApp() : frame_(std::make_unique<CMainFrame>(commands_)) {}

CKorvoApp::~CKorvoApp() {
  SetMenuCommandRunner(nullptr);
  core::Global().onShutdown = nullptr;
}

int CKorvoApp::InitInstance(bool startCompanion) {
  Keys().Install();
  RegisterCommands();
  // Dialogs run menu commands (the "&Vou.Prn.Fmt" button) through the same
  // runner as the menu, so the enable rule holds there too.
  SetMenuCommandRunner([this](int id) { return commands_.Run(id); });
  core::Global().onShutdown = [this] { OnShutdown(); };
  if (hooks.loadScripts) hooks.loadScripts();
  frame_->Create();
  frame_->InitLedgerCombo();
  frame_->RefreshLedgerCombo();
  frame_->FillRegistersCombo();
  frame_->Show();
  // The companion runs on the server computer, once.
  if (startCompanion && core::Global().serverComputer) {
    std::string folder = core::Global().ProgramPath();
    if (!plat::InstanceLockHeld(plat::CompanionLockPath(folder)))
      plat::StartDetached({plat::JoinPath(folder, "tamsel")}, folder);
  }
  return 1;
}

void CKorvoApp::OnShutdown() {
  if (core::Company().isOpen) core::Company().Close(1);
  if (hooks.freeScripts) hooks.freeScripts();
  ui::Application::Quit(0);
}

}  // namespace shell
