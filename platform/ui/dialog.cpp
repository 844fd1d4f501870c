// Dialog lifecycle: the window made from its layout, the modal loop and its
// stack, panels, commands and timers, and the window's own properties.
#include "platform/ui/dialog.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QScreen>

#include "platform/ui/app.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/dialog_qt.h"

namespace ui {

namespace {

// The running modal dialogs, innermost last. The pointers do not own; DoModal adds its dialog and
// takes it out again, also when a handler throws.
std::vector<Dialog*> g_modalStack;
ModalHook g_modalHook;

// Centres `w` on `area`, kept on that screen: a dialog larger than a small
// parent would otherwise start above or left of it, its caption out of reach.
void PlaceCentred(QWidget* w, const QRect& area) {
  // The frame size counts the caption and borders, which have to stay on the screen too.
  QSize size = w->frameGeometry().size();
  QPoint at = area.center() - QPoint(size.width() / 2, size.height() / 2);
  QScreen* s = QGuiApplication::screenAt(area.center());
  if (!s) s = QGuiApplication::primaryScreen();
  if (s) {
    QRect screen = s->availableGeometry();
    // QRect::right() is the last column inside, hence the + 1. On a screen of columns 0 to 1919, a
    // 400 wide dialog that would start at 1600 is moved to 1520. The outer max comes last, so a
    // dialog larger than the screen keeps its top left corner visible.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
  }
  w->move(at);
}

}  // namespace

// Returns the former hook, so a caller can put it back later.
ModalHook SetModalHookInternal(ModalHook hook) { return std::exchange(g_modalHook, std::move(hook)); }
Dialog* TopModalDialog() { return g_modalStack.empty() ? nullptr : g_modalStack.back(); }

Dialog::Dialog(int templateId, WindowHandle parent) : Dialog(std::string(), templateId, parent) {}

// Only the layout is loaded here, and a missing one throws. The window is built from template_ by
// DoModal or CreatePanel, so one object can be run again after it has closed.
Dialog::Dialog(const std::string& layoutSet, int templateId, WindowHandle parent)
    : layoutSet_(layoutSet), templateId_(templateId), parent_(parent) {
  std::optional<DlgTemplate> t = LoadDlgTemplate(templateId, layoutSet);
  if (!t) throw ControlError("no dialog layout " + (layoutSet.empty() ? "" : layoutSet + "/") + std::to_string(templateId));
  template_ = std::move(*t);
}

Dialog::~Dialog() {
  if (impl_ && impl_->widget) delete impl_->widget.data();
}

// Works only while impl_ exists, from OnInitDialog on; an earlier call is dropped.
void Dialog::AppendSystemMenuItem(int id, const std::string& text) {
  if (impl_) impl_->systemMenu.emplace_back(id, text);
}

// Runs the dialog and returns the code given to EndDialog. The parent is the handle from the
// constructor, else the innermost modal dialog, else the main frame.
int Dialog::DoModal() {
  if (HasWindow()) throw ControlError("dialog " + std::to_string(templateId_) + " is already running");
  EnsureApplication();
  // A fresh Impl for each run, so no controls, timers or result are left from the last one.
  impl_ = std::make_unique<Impl>();
  QWidget* parent = static_cast<QWidget*>(const_cast<void*>(parent_));
  if (!parent && TopModalDialog() && TopModalDialog()->HasWindow())
    parent = DialogAccess::Get(*TopModalDialog())->widget;
  if (!parent && MainFrame()) parent = static_cast<QWidget*>(MainFrame()->Native());
  impl_->Build(this, template_, parent);
  // A QPointer turns null if the window is destroyed while handlers run, which the teardown below
  // tests.
  QPointer<DialogWidget> w = impl_->widget;
  w->setWindowModality(Qt::ApplicationModal);
  if (parent) PlaceCentred(w, parent->window()->geometry());
  else if (QScreen* s = QGuiApplication::primaryScreen()) PlaceCentred(w, s->availableGeometry());
  // Added before OnInitDialog, so that a dialog opened from there finds this one as its parent.
  g_modalStack.push_back(this);
  // A handler that throws (a control id its layout lacks) still takes the
  // window and the modal state down with it.
  struct Cleanup {
    Dialog* self;
    bool armed = true;
    ~Cleanup() {
      if (!armed) return;
      auto it = std::find(g_modalStack.begin(), g_modalStack.end(), self);
      if (it != g_modalStack.end()) g_modalStack.erase(it);
      if (self->impl_ && self->impl_->widget) delete self->impl_->widget.data();
      self->impl_.reset();
    }
  } cleanup{this};

  // True asks for the focus on the first usable tab stop in layout order; false leaves the focus
  // as the handler set it. If the handler calls EndDialog, the window is neither shown nor run,
  // but OnDestroy still follows.
  bool focusFirst = OnInitDialog();
  if (!impl_->ending && focusFirst) {
    for (const CtrlTemplate& c : template_.controls) {
      auto it = impl_->controls.find(c.id);
      // The window is not shown yet, so isVisible() would be false for every control; isHidden()
      // tells only of those hidden on purpose.
      if (it != impl_->controls.end() && IsTabStop(c) && !c.Has("hidden") && it->second->isEnabled() &&
          !it->second->isHidden()) {
        it->second->setFocus(Qt::TabFocusReason);
        break;
      }
    }
  }
  if (!impl_->ending) OnShowWindow();
  if (!impl_->ending) {
    w->show();
    impl_->shown = true;
    w->activateWindow();
    if (g_modalHook) {
      // The hook is copied, so replacing g_modalHook before the timer fires does not matter. It
      // runs once events are processed, and not at all if `w` is gone by then.
      ModalHook hook = g_modalHook;
      QTimer::singleShot(0, w, [this, hook] { hook(*this); });
    }
    // Tested again because showing the window can run handlers. EndDialog has no loop to leave
    // before this point, so a loop started after it would not end.
    if (!impl_->ending) {
      QEventLoop loop;
      impl_->loop = &loop;
      loop.exec(QEventLoop::DialogExec);
      impl_->loop = nullptr;
    }
  }
  // Stopped first, so that no OnTimer arrives during or after OnDestroy.
  for (auto& [id, timer] : impl_->timers) timer->stop();
  cleanup.armed = false;
  OnDestroy();
  g_modalStack.erase(std::find(g_modalStack.begin(), g_modalStack.end(), this));
  // Read before impl_ is reset, and taken from impl_ because EndDialog may have been called before
  // the loop existed.
  int result = impl_->result;
  if (w) {
    w->hide();
    delete w.data();
  }
  impl_.reset();
  return result;
}

// Builds the layout as a child inside another window and returns at once: no loop, no place on the
// modal stack. The result of OnInitDialog is not used, so the focus stays where it was.
void Dialog::CreatePanel(void* nativeParent) {
  if (HasWindow()) throw ControlError("dialog " + std::to_string(templateId_) + " is already running");
  EnsureApplication();
  impl_ = std::make_unique<Impl>();
  impl_->Build(this, template_, static_cast<QWidget*>(nativeParent));
  // Makes it an embedded child instead of a window of its own. Changing the flags hides a widget,
  // so this comes before show().
  impl_->widget->setWindowFlags(Qt::Widget);
  OnInitDialog();
  OnShowWindow();
  impl_->widget->show();
  impl_->shown = true;
}

void Dialog::DestroyPanel() {
  if (!HasWindow()) return;
  for (auto& [id, timer] : impl_->timers) timer->stop();
  // Called while the controls still exist, so the handler can read them.
  OnDestroy();
  delete impl_->widget.data();
  impl_.reset();
}

// Only records the code and asks the loop to stop. The window lives on until DoModal gets control
// back, so the calling handler may still use its controls. A panel has no loop and stays open.
void Dialog::EndDialog(int code) {
  if (!impl_) return;
  impl_->ending = true;
  impl_->result = code;
  if (impl_->loop) impl_->loop->exit(code);
}

bool Dialog::HasWindow() const { return impl_ && impl_->widget; }
bool Dialog::IsShown() const { return HasWindow() && impl_->widget->isVisible(); }
WindowHandle Dialog::Handle() const { return HasWindow() ? impl_->widget.data() : nullptr; }

// A handler registered with On comes first, so one for kIdOk replaces the call to OnOK. False
// means that nobody took the command.
bool Dialog::OnCommand(int id, int code) {
  auto h = handlers_.find({id, code});
  if (h != handlers_.end()) {
    auto handler = h->second;  // may replace itself
    handler();
    return true;
  }
  if (code == kBnClicked && id == kIdOk) {
    OnOK();
    return true;
  }
  if (code == kBnClicked && id == kIdCancel) {
    OnCancel();
    return true;
  }
  return false;
}

// OK and Cancel are accepted without a control because OnCommand handles these ids in any dialog.
// A second handler for the same id and code replaces the first.
void Dialog::On(int id, int code, std::function<void()> handler) {
  if (!HasControl(id) && id != kIdOk && id != kIdCancel)
    throw ControlError("handler: dialog " + std::to_string(templateId_) + " has no control " + std::to_string(id));
  handlers_[{id, code}] = std::move(handler);
}

void Dialog::SendCommand(int id, int code) { OnCommand(id, code); }

void Dialog::SetTimer(int timerId, int milliseconds) {
  if (!HasWindow()) return;
  // A reference into the map, so the new timer is stored under its id. Later calls reuse it, and
  // start() restarts it with the new interval. The window owns the timer.
  QTimer*& t = impl_->timers[timerId];
  if (!t) {
    t = new QTimer(impl_->widget);
    QObject::connect(t, &QTimer::timeout, impl_->widget, [this, timerId] { OnTimer(timerId); });
  }
  t->start(std::max(0, milliseconds));
}

void Dialog::KillTimer(int timerId) {
  if (!HasWindow()) return;
  auto it = impl_->timers.find(timerId);
  // The timer is stopped but kept, so SetTimer can start it again.
  if (it != impl_->timers.end()) it->second->stop();
}

// ---- the window's own properties

void Dialog::ShowWindow(bool show) {
  if (!HasWindow()) return;
  if (!show) {
    impl_->widget->hide();
    return;
  }
  // Clears only the minimised bit, so a maximised window stays maximised.
  impl_->widget->setWindowState(impl_->widget->windowState() & ~Qt::WindowMinimized);
  impl_->widget->show();
  impl_->widget->raise();
  impl_->widget->activateWindow();
}

void Dialog::EnableMinimizeBox() {
  if (!HasWindow()) return;
  const bool visible = impl_->widget->isVisible();
  impl_->widget->setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  if (visible) impl_->widget->show();  // a change of flags hides the window
}

void Dialog::MinimizeWindow() {
  if (!HasWindow()) return;
  impl_->widget->setWindowState(impl_->widget->windowState() | Qt::WindowMinimized);
  impl_->widget->show();
}

bool Dialog::IsMinimized() const {
  return HasWindow() && (impl_->widget->windowState() & Qt::WindowMinimized);
}

void Dialog::SetWindowText(const std::string& text) {
  if (HasWindow()) impl_->widget->setWindowTitle(Q(text));
}
// Before the window exists the caption comes from the layout.
std::string Dialog::GetWindowText() const {
  return HasWindow() ? FromUtf8(impl_->widget->windowTitle().toStdString()) : template_.caption;
}
Rect Dialog::ClientRect() const {
  if (!HasWindow()) return Rect{};
  return Rect{0, 0, impl_->widget->width(), impl_->widget->height()};
}
Rect Dialog::WindowRect() const {
  if (!HasWindow()) return Rect{};
  QRect g = impl_->widget->frameGeometry();
  // Right and bottom are exclusive here: a frame at 100 with width 300 ends at 400, where
  // QRect::right() would say 399.
  return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}
void Dialog::MoveWindow(const Rect& r) {
  if (!HasWindow()) return;
  QWidget* w = impl_->widget;
  QRect frame = w->frameGeometry(), client = w->geometry();
  // `r` is the outer frame, while Qt sizes the inside. With 6 pixels of border and 35 of caption
  // and border, a 300 x 200 rectangle gives an inside of 294 x 165.
  int extraW = frame.width() - client.width(), extraH = frame.height() - client.height();
  const int cx = std::max(1, r.Width() - extraW), cy = std::max(1, r.Height() - extraH);
  if (impl_->resizable) w->resize(std::max(cx, w->minimumWidth()), std::max(cy, w->minimumHeight()));
  else w->setFixedSize(cx, cy);
  w->move(r.left, r.top);
}
void Dialog::SetResizable(bool on) {
  if (!HasWindow() || impl_->resizable == on) return;
  impl_->resizable = on;
  QWidget* w = impl_->widget;
  if (on) {
    // The size at this moment becomes the smallest the user can choose; the maximum has to be
    // lifted as well, since a fixed size had set it.
    w->setMinimumSize(w->size());
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    w->setFixedSize(w->size());
  }
}
void Dialog::CenterOnParent() {
  if (!HasWindow()) return;
  QWidget* w = impl_->widget;
  QWidget* p = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  PlaceCentred(w, p ? p->geometry() : QGuiApplication::primaryScreen()->availableGeometry());
}
void Dialog::Invalidate() {
  if (HasWindow()) impl_->widget->update();
}
Rect Dialog::DialogUnitsToPixels(const Rect& du) const {
  int bx = impl_ ? impl_->baseX : 6, by = impl_ ? impl_->baseY : 13;
  // A horizontal unit is a quarter of baseX, a vertical one an eighth of baseY, rounded towards
  // zero. With the fallback of 6 and 13, 50 x 14 units become 75 x 22 pixels.
  return Rect{du.left * bx / 4, du.top * by / 8, du.right * bx / 4, du.bottom * by / 8};
}

}  // namespace ui
