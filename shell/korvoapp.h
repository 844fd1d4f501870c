// CKorvoApp: the application. Owns the command table and the main frame,
// registers the commands whose owners live in the shell and shuts down;
// it is put together by shell/korvo_join.cpp (StartApplication), whose
// joins it never holds.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/host/event.h"
#include "shell/command_table.h"
#include "shell/mainfrm.h"
#include "shell/qthost.h"
#include "core/host/seam.h"

namespace shell {

class CKorvoApp {
 public:
  // Seams filled by the company dialogs (shell/companycmds.cpp, bkupcmds.cpp).
  struct Hooks {
    // The opening screen (company selection and creation): true once a
    // company is open, false when the user chose Quit.
    core::Seam<bool()> openingScreen{"App().hooks.openingScreen"};
    // Select Company (32772) and Create New (32773).
    core::Seam<void()> selectCompany{"App().hooks.selectCompany"};
    core::Seam<void()> createCompany{"App().hooks.createCompany"};
    // The opening screen's Restore Company (the screen stays open after it).
    core::Seam<void()> restoreCompany{"App().hooks.restoreCompany"};
  };
  Hooks hooks;

  CKorvoApp();
  ~CKorvoApp();

  CommandTable& Commands() { return commands_; }
  CMainFrame& Frame() { return *frame_; }

  // The last step of start-up (StartApplication, shell/korvo_join.cpp):
  // the lists of the frame filled and the window shown; `startCompanion`
  // starts tamsel on the server computer unless a companion already runs.
  void ShowMainWindow(bool startCompanion);
  // The opening screen until a company is open, then the welcome message;
  // false when the user quit there (the program ends).
  bool RunOpeningScreen();
  // The orderly end (CGlobal::onShutdown): closes the company, frees the
  // scripts and ends the event loop.
  void OnShutdown();

  // The commands of the shell's own handlers (exposed for tests).
  void RegisterCommands();
  void RegisterVoucherEntry();
  // The hot keys' names beside the menu's commands (CHotKeys::RefreshMenus).
  void RefreshMenus();
  // Customize Keyboard (32867).
  void CustomizeKeyboard();
  // Customize Keyboard beside the hot keys' seams.
  void WireHotKeys();

 private:
  void RegisterUpdates();
  // The commands of the folders joined in JoinFolders (saved browsers,
  // ratios, statistics, Excel import, script menus, voucher printing
  // formats, the cash counter).
  void RegisterFolderCommands();
  void OnChangeCurrentDate();
  void OnDateIsToday();
  void OnNetworkMode();
  void OnChangeUser();
  void OnNote();
  void OnUnlockData();

  CommandTable commands_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace shell
