// TrayIcon over QSystemTrayIcon, or the stand-in where none is available.
#include "platform/ui/trayicon.h"

#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "platform/ui/app.h"

namespace ui {

// Puts an icon and its popup menu in the notification area through Qt, or only keeps their state
// when there is no such area. The constructor decides this once: impl_->icon stays null without a
// tray, and the methods that touch Qt test that pointer first. Clicks on the real icon go through
// Simulate to onNotify, the same path a test takes.
struct TrayIcon::Impl {
  std::unique_ptr<QSystemTrayIcon> icon;
};

TrayIcon::TrayIcon() : impl_(std::make_unique<Impl>()) {
  // The application object must exist before Qt is asked about the tray.
  EnsureApplication();
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  impl_->icon = std::make_unique<QSystemTrayIcon>();
  QObject::connect(impl_->icon.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::DoubleClick) Simulate(kLButtonDblClk);
    if (r == QSystemTrayIcon::Context) Simulate(kRButtonUp);
  });
}

TrayIcon::~TrayIcon() { Remove(); }

bool TrayIcon::IsNative() const { return impl_->icon != nullptr; }

bool TrayIcon::Show(int bitmapId, const std::string& tooltip) {
  bitmapId_ = bitmapId;
  // Cut while still in code-page bytes, so the cut cannot split a UTF-8 sequence.
  tooltip_ = tooltip.substr(0, 63);
  if (impl_->icon) {
    impl_->icon->setIcon(QIcon(QPixmap(QString(":/bitmaps/%1.xpm").arg(bitmapId))));
    impl_->icon->setToolTip(QString::fromStdString(ToUtf8(tooltip_)));
    impl_->icon->show();
  }
  shown_ = true;
  return true;
}

bool TrayIcon::Remove() {
  if (impl_->icon) impl_->icon->hide();
  shown_ = false;
  return true;
}

void TrayIcon::Simulate(int mouse) {
  if (onNotify) onNotify(mouse);
}

void TrayIcon::TrackPopup(const std::vector<MenuItem>& items, const std::function<void(int id)>& onCommand) {
  lastMenu_ = items;
  if (!impl_->icon) return;
  QMenu menu;
  for (const MenuItem& item : items) {
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(QString::fromStdString(ToUtf8(item.text)));
    a->setData(item.id);
    if (item.isDefault) {
      QFont f = a->font();
      f.setBold(true);
      a->setFont(f);
      menu.setDefaultAction(a);
    }
  }
  // exec blocks until the menu closes and gives null when it is dismissed; the chosen action
  // belongs to `menu`, so its id is read here.
  if (QAction* chosen = menu.exec(QCursor::pos()); chosen && onCommand) onCommand(chosen->data().toInt());
}

}  // namespace ui
