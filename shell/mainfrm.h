// CMainFrame: the main window. Menu 128, toolbar 128, the dialog bar 128
// with the "Ledger :" and "Registers :" lists, four status panes, the client
// view, frame accelerators and the timers 120 (free space, recount) and 101
// (tutorial). Every command goes to the command table's one runner.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/listctl.h"
#include "ids/dialogs/shell.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"
#include "shell/command_table.h"
#include "shell/mainview.h"
#include "core/host/seam.h"

namespace shell {

// The dialog bar: the ledger list (a type-ahead combo over the accounts)
// and the register list.
class CBarDlg : public ui::Dialog {
 public:
  CBarDlg() : ui::Dialog(dlgid::bar::kDialog) {}
  CListCombo ledger;

 protected:
  bool OnInitDialog() override;
};

class CMainFrame {
 public:
  // Seams that later parts fill: the browse script opens browser groups.
  struct Hooks {
    core::Seam<void(const std::string& group, int32_t account)> openBrowser{"Frame().hooks.openBrowser"};
    core::Seam<void()> tutorialStep{"Frame().hooks.tutorialStep"};
  };
  Hooks hooks;

  explicit CMainFrame(CommandTable& commands);
  ~CMainFrame();

  // Makes the bars, panes and view (the frame's OnCreate).
  void Create();
  void Show();
  ui::FrameWindow& Window() { return window_; }
  ui::FrameBars& Bars() { return *bars_; }
  CMainView& View() { return view_; }
  CBarDlg& Bar() { return bar_; }

  void UpdateStatusPanes();
  void InitLedgerCombo();
  void RefreshLedgerCombo();
  void FillRegistersCombo();
  void RefreshWatches();
  // After a company opens or closes, a year changes...: title, panes, view.
  void Redraw();
  // F1 and ID_HELP.
  void OnHelp();
  // Timer 120: the free-space check on the server computer and the recount.
  void OnTimer120();
  void OnTutorial();
  // The close box and "Exit": 57734, then the orderly shut-down.
  bool QueryClose();
  // The restored flag: raised by the size handler after a restore or a
  // maximise.
  bool Restored() const { return restored_; }
  // A browser's minimise: clears the flag, minimises the frame and
  // dispatches messages until the frame is restored or maximised, the
  // company closes or the program quits; at once when the window system
  // leaves the frame on screen.
  void MinimiseAndWait();

 private:
  void OnLedgerSel();
  void OnRegisterSel();

  CommandTable& commands_;
  ui::FrameWindow window_;
  std::unique_ptr<ui::FrameBars> bars_;
  CMainView view_;
  CBarDlg bar_;
  bool inTimer_ = false;
  bool restored_ = false;
  int freeSpaceTick_ = 0;
  int recountTick_ = 0;
};

// Free space below which the server computer stops (6 MB).
constexpr int64_t kMinFreeSpace = 0x600000;

}  // namespace shell
