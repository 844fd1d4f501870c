// The companion's main window.
#include "companion/mgrdlg.h"
#include "companion/layouts.h"
#include "ids/dialogs/companion.h"

#include <cstdio>
#include <ctime>

#include "companion/upddlg.h"
#include "companion/update_check.h"
#include "companion/userinfodlg.h"
#include "core/company/mgrlock.h"
#include "platform/sys/fs.h"
#include "platform/ui/help.h"
#include "platform/ui/sys.h"

namespace companion {

namespace mgr = dlgid::tamsel::mgr;

// Settings and service are held by reference and must outlive the window. CMgrApp declares both
// before its dialog pointer, so the dialog is destroyed first.
CMgrDlg::CMgrDlg(std::string folder, MgrSettings& settings, BackupService& service)
    : ui::Dialog(kLayoutSet, mgr::kDialog), folder_(std::move(folder)), settings_(settings), service_(service) {
  OnClick(mgr::CheckNow, [this] { OnCheckUpdate(); });
  OnClick(mgr::StopExit, [this] { OnStopExit(); });
  // Read once here; the start countdown, the visible stop button and the choice between hiding and
  // minimising all follow from this one value.
  hasTray = tray_.Icon().IsNative();
}

// Reached through the service's onBusy seam, which JoinTamsel fills.
void CMgrDlg::ShowBusy(bool busy) {
  if (busy)
    tray_.SetIcon(kIconBusy, "Backup in progress");
  else
    tray_.SetIcon(kIconNormal, "KORVO Manager");
}

bool CMgrDlg::OnInitDialog() {
  AppendSystemMenuItem(kSysAbout, "&About tamsel...");
  // The window is set before the icon appears, because CTrayIcon ignores mouse notifications while
  // it has no window.
  tray_.SetNotificationWnd(this, kWmUser);
  tray_.SetIcon(kIconNormal, "KORVO Manager");
  // One tick a second; the countdown below is therefore in seconds.
  SetTimer(kTimer, 1000);
  char line[400];
  std::snprintf(line, sizeof line, "KORVO Version : %d.%02d (%03d)", 9, 1, 133);
  SetText(mgr::Version, line);
  SetText(mgr::Folder, "KORVO Directory : " + folder_);
  SetWindowText(kTitle);
  // Hidden, the window could be reached only through the icon.
  hideCountdown = hasTray ? 2 : 0;
  Show(mgr::StopExit, !hasTray);
  if (!hasTray) EnableMinimizeBox();
  return true;
}

void CMgrDlg::OnCancel() {
  // Neither branch ends the dialog, so the timer goes on serving backups. Only OnStopExit ends it.
  if (hasTray)
    ShowWindow(false);
  else
    MinimizeWindow();
}

bool CMgrDlg::OnCommand(int id, int code) {
  // The tray menu's commands have no control in the layout.
  if (id == kCmdOpen) OnOpen();
  else if (id == kCmdStopExit) OnStopExit();
  else return ui::Dialog::OnCommand(id, code);
  return true;
}

void CMgrDlg::OnTimer(int timerId) {
  if (timerId == kTimer) Tick();
}

void CMgrDlg::Tick() {
  // From 2 the first tick leaves 1 and the second reaches 0 and hides the window. The test for 0
  // comes first, so a finished or cancelled countdown stays at 0 instead of going negative.
  if (hideCountdown != 0 && --hideCountdown == 0) OnCancel();
  // A second start asked this one to show itself.
  const std::string show = core::MgrShowPath(folder_);
  // (Something else of that name, which no start could have left, cannot be
  // deleted and asks for nothing.)
  if (plat::FileExists(show) && plat::RemoveFile(show)) OnOpen();
  // This runs inside the timer call and serves at most one request, so several waiting requests
  // are spread over several ticks.
  service_.ScanBackupRequests(std::time(nullptr));
}

void CMgrDlg::OnStopExit() {
  // Icon 0 removes the icon; after that the dialog ends and InitInstance returns from DoModal.
  tray_.SetIcon(0, "");
  EndDialog(ui::kIdOk);
}

void CMgrDlg::OnSysCommand(int id) {
  // The low four bits are masked off before comparing, so ids 16 to 31 all open the About box.
  if ((id & 0xFFF0) == kSysAbout) CAboutDlg(Handle()).DoModal();
}

bool CMgrDlg::OnHelpKey() {
  const std::string page = plat::JoinPath(plat::JoinPath(folder_, "help"), "tamsel.htm");
  if (!ui::ShowHelpPage(page))
    ui::SystemMessageBox("There is no help page for KORVO Manager (" + page + ").", "KORVO Manager", 0x40);
  return true;
}

void CMgrDlg::OnCheckUpdate() {
  // Cancels a hide still pending from the start, which would otherwise take the window away while
  // the user works with the form.
  hideCountdown = 0;
  // Nothing to ask without a server: said so at once, before the form, and
  // not as a connection that failed.
  if (settings_.serverHost.empty()) {
    ui::SystemMessageBox("No update server is set for KORVO Manager (\"serverHost\" in " + SettingsPath(folder_) +
                             "), so it cannot check for a newer version.",
                         "KORVO Manager", 0x40);
    return;
  }
  CUserInfoDlg form(settings_, folder_, Handle());
  if (form.DoModal() != ui::kIdOk) return;
  // Built only after the form was accepted; a cancelled form sends nothing.
  const std::string body = BuildUpdateBody(ReadRecList(folder_), settings_.user);
  const std::string request = BuildUpdateRequest(settings_.serverHost, settings_.serverPort, settings_.serverPath, body);
  std::string reply;
  int32_t userNo = 0;
  std::string text;
  // Events are pumped during the wait so that the window stays responsive. SplitReply runs only
  // after a successful exchange, and a failure of either leaves the stored user number untouched.
  if (!ExchangeUpdate(settings_, request, reply, [] { ui::PumpEvents(); }) || !SplitReply(reply, userNo, text)) {
    ui::SystemMessageBox("KORVO Manager cannot connect to the update server " + settings_.serverHost +
                             ".\n\nPlease check the Internet connection and try again.",
                         "KORVO Manager", 0x30);
    return;
  }
  // Stored and saved before the result is shown; BuildUpdateBody sends this number back as "ui" at
  // the next check.
  settings_.user.userNo = userNo;
  settings_.Save(SettingsPath(folder_));
  CUpdDlg(text, folder_, Handle()).DoModal();
}

}  // namespace companion
