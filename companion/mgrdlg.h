// CMgrDlg: the companion's main window (dialog 102). Shows the version and
// folder, hides itself two seconds after start (Close and Esc only hide it),
// drives the backup service once a second (timer 100), and runs the update
// check of button 1015. On a desktop without a notification area there is
// no icon to bring it back or stop it: the window then stays (Close and Esc
// minimise it) and shows its own "Stop and Exit KORVO Manager" (1016).
#pragma once

#include <string>

#include "companion/backup_service.h"
#include "companion/mgr_settings.h"
#include "companion/mgrpaint.h"
#include "platform/ui/dialog.h"

namespace companion {

class CMgrDlg : public ui::Dialog {
 public:
  static constexpr int kTimer = 100;
  static constexpr const char* kTitle = "KORVO Manager (Version 9.01)";

  // `folder` is the companion's folder; settings are saved to its file.
  CMgrDlg(std::string folder, MgrSettings& settings, BackupService& service);

  void OnOpen() { ShowWindow(true); }
  void OnStopExit();
  void OnCheckUpdate();
  // The backup service's tick plus the hide countdown (timer 100).
  void Tick();
  // The system menu's About item (id 16).
  static constexpr int kSysAbout = 16;
  void OnSysCommand(int id) override;
  // F1: the companion's help page ("help/tamsel.htm" of its folder).
  bool OnHelpKey() override;

  int hideCountdown = 0;
  // Whether a notification area shows the icon; set from the desktop when
  // the object is made (tests stand in either kind of desktop).
  bool hasTray = false;
  CTrayIcon& Tray() { return tray_; }
  // The icon and its tip while a backup runs, and after.
  void ShowBusy(bool busy);

 protected:
  bool OnInitDialog() override;
  void OnOK() override { OnCancel(); }
  void OnCancel() override;
  void OnTimer(int timerId) override;
  bool OnCommand(int id, int code) override;
  void OnPaint(ui::DC& dc) override { MgrPaintBkgnd(*this, dc); }
  void OnDestroy() override { KillTimer(kTimer); }

 private:
  std::string folder_;
  MgrSettings& settings_;
  BackupService& service_;
  CTrayIcon tray_{129};
};

}  // namespace companion
