// The busy program's view of its event loop: when the loop last woke from
// waiting, and the keys pressed while it is away (Ctrl+Break).
//
// Every event passes TakenWhileBusy first (the application's notify): the
// event dispatcher says when it is about to wait, and the first event
// delivered after that is the loop waking. While BreakKeyPressed takes the
// waiting events, they pass the same way before any key filter or window
// sees them, and those that would run the program's own handlers are
// dropped; its events are no wake, as the program has not waited. While a
// modal wait catches Ctrl+Break (CatchBreak), a press its own loop takes is
// kept for the next look.
#include "platform/ui/busy.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include "platform/ui/busy_qt.h"

namespace ui {
namespace {

struct LoopState {
  QElapsedTimer clock;
  qint64 wokeAt = -1;
  bool waiting = false;
  bool looking = false;
  bool sawBreak = false;
  int catching = 0;       // CatchBreak
  bool caughtBreak = false;  // pressed while catching, not yet looked at
};

LoopState& State() {
  static LoopState s;
  return s;
}

// X11 names Ctrl+Pause "Break", a key the toolkit gives no key code of its
// own: it comes as key 0 with this native key.
constexpr quint32 kX11Break = 0xff6b;

bool IsBreak(const QKeyEvent& key) {
  if (!(key.modifiers() & Qt::ControlModifier)) return false;
  return key.key() == Qt::Key_Pause || key.key() == Qt::Key_Cancel || key.nativeVirtualKey() == kX11Break;
}

// What a busy program drops: input, and what would run its handlers before
// the work in hand has ended (a timer ticks again later).
bool DroppedWhileBusy(const QEvent& event) {
  if (event.isInputEvent()) return true;
  switch (event.type()) {
    case QEvent::Timer:
    case QEvent::Close:
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

void WatchEventLoop() {
  LoopState& s = State();
  if (!s.clock.isValid()) s.clock.start();
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  if (d && QCoreApplication::instance())
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, QCoreApplication::instance(),
                     [] { State().waiting = true; });
}

bool TakenWhileBusy(QEvent* event) {
  LoopState& s = State();
  if (!s.looking) {
    if (s.waiting) {
      s.waiting = false;
      s.wokeAt = s.clock.elapsed();
    }
    if (s.catching > 0 && event->type() == QEvent::KeyPress && IsBreak(*static_cast<QKeyEvent*>(event)))
      s.caughtBreak = true;
    return false;
  }
  if (event->type() == QEvent::KeyPress && IsBreak(*static_cast<QKeyEvent*>(event))) s.sawBreak = true;
  return DroppedWhileBusy(*event);
}

uint32_t MsSinceWoke() {
  const LoopState& s = State();
  if (s.wokeAt < 0) return UINT32_MAX;
  return uint32_t(std::min<qint64>(s.clock.elapsed() - s.wokeAt, UINT32_MAX - 1));
}

bool BreakKeyPressed() {
  if (!QCoreApplication::instance()) return false;
  LoopState& s = State();
  if (s.looking) return false;  // a look from inside a look sees nothing new
  s.looking = true;
  s.sawBreak = false;
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  s.looking = false;
  const bool caught = s.caughtBreak;
  s.caughtBreak = false;
  return s.sawBreak || caught;
}

void CatchBreak(bool on) {
  LoopState& s = State();
  s.catching += on ? 1 : (s.catching > 0 ? -1 : 0);
  // A key pressed before the wait began is the look's, and one caught in
  // it goes to the look after it.
  if (on && s.catching == 1) s.caughtBreak = false;
}

}  // namespace ui
