// Application and frame window over Qt Widgets.
#include "platform/ui/app.h"

#include <algorithm>

#include "platform/sys/text.h"
#include "platform/ui/sys.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QWindow>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QScreen>
#include <QString>

#include "platform/ui/busy_qt.h"
#include "platform/ui/keys_qt.h"

namespace ui {
// Named, not anonymous: the Impl structs below hold these types by value.
namespace app_detail {

// The toolkit's application object with the hooks the layer needs: every
// event passes the busy program's watch first (busy.h), and every key press
// the key filter before delivery, once per press (the toolkit's own
// propagation to parent widgets happens inside notify).
class KorvoQApplication : public QApplication {
 public:
  KorvoQApplication(int& argc, char** argv) : QApplication(argc, argv) { WatchEventLoop(); }
  bool notify(QObject* receiver, QEvent* event) override {
    if (TakenWhileBusy(event)) return true;
    if (event->type() == QEvent::KeyPress) {
      bool handled = false;
      if (DispatchKeyPress(receiver, event, &handled)) return handled;
    }
    return QApplication::notify(receiver, event);
  }
};

FrameWindow* g_mainFrame = nullptr;

// Watches the frame's state: a change to restored or maximised calls the
// handler.
class StateWatcher : public QObject {
 public:
  std::function<void()> restored;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && restored) {
      const auto* w = static_cast<QWidget*>(watched);
      if (!(w->windowState() & Qt::WindowMinimized)) restored();
    }
    return false;
  }
};

// How long the window system gets to take a minimised frame off screen.
constexpr int kMinimiseGraceMs = 500;

}  // namespace app_detail

using namespace app_detail;

struct Application::Impl {
  std::unique_ptr<KorvoQApplication> app;  // none when one exists already (tests)
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
  if (!QCoreApplication::instance()) impl_->app = std::make_unique<KorvoQApplication>(argc, argv);
}
Application::~Application() = default;
int Application::Run() { return QApplication::exec(); }
void Application::Quit(int code) { QApplication::exit(code); }

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "korvo";
  static char* argv[] = {name, nullptr};
  new KorvoQApplication(argc, argv);  // lives until the process ends
}

struct FrameWindow::Impl {
  QMainWindow window;
  StateWatcher watcher;
  QLabel* progressText = nullptr;
  QProgressBar* progressBar = nullptr;
};

FrameWindow::FrameWindow() : impl_(std::make_unique<Impl>()) {
  if (!g_mainFrame) g_mainFrame = this;
  impl_->window.installEventFilter(&impl_->watcher);
}
FrameWindow::~FrameWindow() {
  if (g_mainFrame == this) g_mainFrame = nullptr;
}
WindowHandle FrameWindow::Handle() const { return &impl_->window; }
Rect FrameWindow::ViewRect() const {
  QWidget* view = impl_->window.centralWidget() ? impl_->window.centralWidget() : &impl_->window;
  QPoint origin = view->mapToGlobal(QPoint(0, 0));
  return Rect{origin.x(), origin.y(), origin.x() + view->width(), origin.y() + view->height()};
}
FrameWindow* MainFrame() { return g_mainFrame; }

void FrameWindow::SetProgressText(const std::string& text) {
  if (!impl_->progressText) {
    impl_->progressText = new QLabel(impl_->window.statusBar());
    impl_->window.statusBar()->insertWidget(0, impl_->progressText, 1);
  }
  impl_->progressText->setText(QString::fromStdString(ToUtf8(text)));
}

void FrameWindow::ShowProgressBar(int range) {
  if (!impl_->progressBar) {
    impl_->progressBar = new QProgressBar(impl_->window.statusBar());
    impl_->progressBar->setTextVisible(false);
    impl_->window.statusBar()->insertWidget(1, impl_->progressBar, 1);
  }
  impl_->progressBar->setRange(0, std::max(1, range));
  impl_->progressBar->setValue(0);
}

void FrameWindow::SetProgressPos(int pos) {
  if (impl_->progressBar) impl_->progressBar->setValue(pos);
}

void FrameWindow::DestroyProgress() {
  delete impl_->progressText;
  delete impl_->progressBar;
  impl_->progressText = nullptr;
  impl_->progressBar = nullptr;
}

std::string FrameWindow::ProgressText() const {
  return impl_->progressText ? FromUtf8(impl_->progressText->text().toStdString()) : std::string();
}
bool FrameWindow::HasProgressText() const { return impl_->progressText != nullptr; }
bool FrameWindow::HasProgressBar() const { return impl_->progressBar != nullptr; }
int FrameWindow::ProgressPos() const { return impl_->progressBar ? impl_->progressBar->value() : 0; }
void FrameWindow::SetTitle(const std::string& title) {
  impl_->window.setWindowTitle(QString::fromStdString(ToUtf8(title)));
}
std::string FrameWindow::Title() const { return FromUtf8(impl_->window.windowTitle().toStdString()); }
void FrameWindow::ShowMaximized() {
  // A maximise request alone leaves the frame at its small first size where
  // no window manager acts on it: take the available area first.
  const Rect area = ui::ScreenArea();
  impl_->window.setGeometry(area.left, area.top, area.Width(), area.Height());
  impl_->window.showMaximized();
}

void FrameWindow::MoveWindow(const Rect& outer) {
  QMainWindow& w = impl_->window;
  w.showNormal();
  // Qt sizes the client part; the borders and title bar come on top.
  const QRect frame = w.frameGeometry(), inner = w.geometry();
  const int borderW = frame.width() - inner.width(), borderH = frame.height() - inner.height();
  w.move(outer.left, outer.top);
  w.resize(std::max(1, outer.Width() - borderW), std::max(1, outer.Height() - borderH));
}

Rect FrameWindow::WindowRect() const {
  const QRect r = impl_->window.frameGeometry();
  return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
bool FrameWindow::IsVisible() const { return impl_->window.isVisible(); }
void* FrameWindow::Native() const { return &impl_->window; }

bool FrameWindow::Minimize() {
  QMainWindow& w = impl_->window;
  if (!w.isVisible()) return false;
  // These platforms have no window manager that could ever restore it.
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") return false;
  const Qt::WindowStates before = w.windowState();
  w.setWindowState((before & ~Qt::WindowActive) | Qt::WindowMinimized);
  // A minimised window is unmapped; one that stays exposed was left on
  // screen (no window manager) and gets its state back.
  QWindow* handle = w.windowHandle();
  QElapsedTimer clock;
  clock.start();
  while (handle && handle->isExposed() && clock.elapsed() < kMinimiseGraceMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  if (!handle || handle->isExposed()) {
    w.setWindowState(before);
    return false;
  }
  return true;
}

bool FrameWindow::IsMinimized() const { return impl_->window.isMinimized(); }

void FrameWindow::SetRestoredHandler(std::function<void()> handler) { impl_->watcher.restored = std::move(handler); }

bool RunEventsUntil(const std::function<bool()>& done) {
  if (done()) return true;
  if (!QCoreApplication::instance()) return false;
  // The loop ends when done() holds as it falls idle, or when the
  // application quits (exit ends every running event loop).
  QEventLoop loop;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return false;
  const QMetaObject::Connection idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
    if (done()) loop.quit();
  });
  loop.exec();
  QObject::disconnect(idle);
  return done();
}

std::string ToUtf8(const std::string& cp1252) { return plat::Cp1252ToUtf8(cp1252); }

std::string FromUtf8(const std::string& utf8) {
  std::string out;
  plat::Utf8ToCp1252(utf8, &out);  // a character the code page lacks becomes '?'
  return out;
}

}  // namespace ui
