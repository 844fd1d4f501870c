// Background painting and the notification-area icon of the companion.
#include "companion/mgrpaint.h"

#include "platform/ui/dc.h"
#include "platform/ui/sys.h"

namespace companion {

namespace {
// The group box of the companion's layouts (those that have one); its inside is painted as a button face.
constexpr int kGroupBoxId = 1193;
}  // namespace

void MgrPaintBkgnd(ui::Dialog& dlg, ui::DC& dc) {
  dc.FillSolid(dlg.ClientRect(), ui::Rgb(200, 200, 255));
  if (!dlg.HasControl(kGroupBoxId)) return;
  ui::Rect r = dlg.CtrlRect(kGroupBoxId);
  r.top += 8;
  dc.FillSolid(r, ui::ButtonFaceColor());
}

CTrayIcon::CTrayIcon(int id) : id_(id) {
  icon_.onNotify = [this](int mouse) { OnTrayNotification(id_, mouse); };
}

CTrayIcon::~CTrayIcon() { icon_.Remove(); }

void CTrayIcon::SetNotificationWnd(ui::Dialog* wnd, int message) {
  wnd_ = wnd;
  message_ = message;
}

int CTrayIcon::SetIcon(int iconId, const std::string& tooltip) {
  if (iconId == 0) return icon_.Remove() ? 1 : 0;
  return icon_.Show(iconId, tooltip.substr(0, 64)) ? 1 : 0;
}

const std::vector<ui::TrayIcon::MenuItem>& CTrayIcon::Menu() {
  static const std::vector<ui::TrayIcon::MenuItem> menu = {
      {kCmdOpen, "&Open ...", true}, {0, "", false}, {kCmdStopExit, "Stop and Exit KORVO Manager", false}};
  return menu;
}

int CTrayIcon::OnTrayNotification(int id, int mouse) {
  if (id != id_ || !wnd_) return 0;
  if (mouse == ui::TrayIcon::kRButtonUp) {
    icon_.TrackPopup(Menu(), [this](int cmd) { wnd_->SendCommand(cmd); });
    return 1;
  }
  if (mouse == ui::TrayIcon::kLButtonDblClk) {
    wnd_->SendCommand(Menu().front().id);
    return 1;
  }
  return 0;
}

}  // namespace companion
