// The companion's dialogs: the shared background painting, the About box,
// and the notification-area icon with its popup menu 129.
#pragma once

#include <string>

#include "companion/layouts.h"
#include "ids/dialogs/companion.h"
#include "platform/ui/dialog.h"
#include "platform/ui/trayicon.h"

namespace companion {

constexpr int kIconNormal = 128;
constexpr int kIconBusy = 129;
constexpr int kCmdOpen = 32771;
constexpr int kCmdStopExit = 32772;
constexpr int kWmUser = 1024;

// Fills the client area light blue, then the area of frame 1193 (its top
// moved 8 pixels down) with the button face colour.
void MgrPaintBkgnd(ui::Dialog& dlg, ui::DC& dc);

class CAboutDlg : public ui::Dialog {
 public:
  explicit CAboutDlg(ui::WindowHandle parent = nullptr)
      : ui::Dialog(kLayoutSet, dlgid::tamsel::about::kDialog, parent) {}
};

// One notification-area icon (id 129): tooltip, icon, and its menu.
class CTrayIcon {
 public:
  explicit CTrayIcon(int id);
  ~CTrayIcon();
  // The window and message that receive mouse notifications.
  void SetNotificationWnd(ui::Dialog* wnd, int message);
  // Shows (or changes) the icon; iconId 0 removes it. 1 done.
  int SetIcon(int iconId, const std::string& tooltip);
  // Right button: the popup with its first item as the default; double
  // click: the first item's command. 1 handled, 0 not for this icon.
  int OnTrayNotification(int id, int mouse);
  ui::TrayIcon& Icon() { return icon_; }
  // The popup menu 129.
  static const std::vector<ui::TrayIcon::MenuItem>& Menu();

 private:
  int id_;
  int message_ = 0;
  ui::Dialog* wnd_ = nullptr;
  ui::TrayIcon icon_;
};

}  // namespace companion
