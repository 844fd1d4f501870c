// The dialog harness: modal hook, announced answers and the driver.
#include "platform/ui/harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>

#include <utility>

#include "platform/ui/app.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/keys_qt.h"
#include "platform/ui/sys_qt.h"

namespace ui::testing {
namespace {

// Turns a control id into its widget by way of the dialog's Impl. A dialog without a window throws
// here, so callers can use the result without asking for the window again.
QWidget* Widget(Dialog& d, int id) {
  Dialog::Impl* impl = DialogAccess::Get(d);
  if (!impl) throw ControlError("harness: dialog has no window");
  return impl->Ctrl(d.Template(), id, "harness");
}

// Waits (briefly) until the dialog is the active window, as it is for a user.
void Activate(Dialog& d) {
  Dialog::Impl* impl = DialogAccess::Get(d);
  // Unlike Widget, a missing window is passed over in silence: Key may still find a focused widget
  // elsewhere in the application.
  if (!impl || !impl->widget) return;
  QWidget* w = impl->widget;
  if (w->isActiveWindow()) return;
  w->activateWindow();
  QElapsedTimer clock;
  clock.start();
  // Each round handles events for up to 10 ms and then sleeps 1 ms so that the wait does not spin.
  // After 500 ms the caller simply goes on, so activation is an attempt and no guarantee.
  while (!w->isActiveWindow() && clock.elapsed() < 500) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!w->isActiveWindow()) QThread::msleep(1);
  }
}

// A key press and its release, as the keyboard sends them, to `target`
// (the release only while the press left the widget alive).
void SendKey(QWidget* target, int vk, KeyMods mods) {
  bool keypad = false;
  // This call must come before QtMods: it fills `keypad`, which QtMods needs to mark a key of the
  // numeric pad.
  const int qtKey = QtKeyOf(vk, &keypad);
  const Qt::KeyboardModifiers m = QtMods(mods, keypad);
  const QString text = KeyText(vk, mods);
  QPointer<QWidget> guard = target;
  QKeyEvent press(QEvent::KeyPress, qtKey, m, text);
  // sendEvent returns only when the handlers are done. A key that closes a dialog may have
  // destroyed the target by then, and the QPointer above turns null in that case.
  QApplication::sendEvent(target, &press);
  if (guard) {
    QKeyEvent release(QEvent::KeyRelease, qtKey, m, text);
    QApplication::sendEvent(guard, &release);
  }
}

}  // namespace

// ---- driver

void DialogDriver::Focus(int id) {
  // The window is activated before the focus is set, because Qt gives a widget in an inactive
  // window the real focus only once that window becomes active.
  Activate(dialog_);
  Widget(dialog_, id)->setFocus(Qt::MouseFocusReason);
}

void DialogDriver::SetText(int id, const std::string& text) {
  QWidget* w = Widget(dialog_, id);
  Focus(id);
  // QString::fromStdString expects UTF-8, so the program's own 8-bit text has to pass through
  // ToUtf8 first.
  QString q = QString::fromStdString(ToUtf8(text));
  if (auto* e = dynamic_cast<QLineEdit*>(w)) {
    e->setText(q);
    // QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for the user's
    // typing. Emitting it by hand also reaches code that listens only for the user's edits.
    e->textEdited(q);
  } else if (auto* c = dynamic_cast<QComboBox*>(w); c && c->lineEdit()) {
    c->lineEdit()->setText(q);
    c->lineEdit()->textEdited(q);
  } else {
    // Any other control, a combo box without an edit line included, takes the text through the
    // dialog's own SetText, and no edit signal is added here.
    dialog_.SetText(id, text);
  }
}

void DialogDriver::Click(int id) {
  QWidget* w = Widget(dialog_, id);
  auto* b = dynamic_cast<QAbstractButton*>(w);
  if (!b) throw ControlError("harness: control " + std::to_string(id) + " is not a button");
  if (!b->isVisible() || !b->isEnabled()) return;  // a user cannot click it
  Activate(dialog_);
  // QAbstractButton::click() does not move the focus by itself. A button whose policy lacks
  // ClickFocus leaves the focus where it was, as it does under a real mouse.
  if (b->focusPolicy() & Qt::ClickFocus) b->setFocus(Qt::MouseFocusReason);  // the field loses the focus first
  // The click may end the dialog, so nothing after it touches the button.
  b->click();
}

void DialogDriver::Select(int id, int index) {
  QWidget* w = Widget(dialog_, id);
  Focus(id);
  if (auto* c = dynamic_cast<QComboBox*>(w)) {
    // Both steps are needed: setCurrentIndex emits currentIndexChanged only when the index
    // differs, while `activated` is the signal of a user's choice, which also comes when the same
    // entry is picked again.
    c->setCurrentIndex(index);
    c->activated(index);
  } else if (auto* l = dynamic_cast<QListWidget*>(w)) {
    l->setCurrentRow(index);
  } else if (auto* v = dynamic_cast<QTableView*>(w)) {
    // The current cell is set to the first column of the row, then selectRow extends the selection
    // over the whole row.
    v->setCurrentIndex(v->model()->index(index, 0));
    v->selectRow(index);
  }
}

void DialogDriver::DoubleClick(int id, int row) {
  QWidget* w = Widget(dialog_, id);
  // The first click of a real double click already selects the row, so handlers of the double
  // click find it current. The signal is then emitted directly, with no mouse events sent.
  Select(id, row);
  if (auto* l = dynamic_cast<QListWidget*>(w)) l->itemDoubleClicked(l->item(row));
  else if (auto* v = dynamic_cast<QTableView*>(w)) v->doubleClicked(v->model()->index(row, 0));
}

void DialogDriver::Mouse(int id, MouseEvent::Kind kind, int x, int y, int delta, KeyMods mods) {
  Activate(dialog_);
  QWidget* w = Widget(dialog_, id);
  QPointF local(x, y), global = w->mapToGlobal(local);
  Qt::KeyboardModifiers m = QtMods(mods, false);
  if (kind == MouseEvent::kWheel) {
    // The turn goes in as the vertical angle delta, with the pixel delta left empty. A `delta` of
    // -240 is thus two notches towards the user.
    QWheelEvent e(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, m, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return;
  }
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  Qt::MouseButtons held = Qt::NoButton;
  // `button` is the one that caused the event and `held` the ones down after it. Qt counts a
  // pressed button as held but a released one no longer, so kLeftUp leaves `held` empty.
  switch (kind) {
    case MouseEvent::kLeftDown: type = QEvent::MouseButtonPress; button = Qt::LeftButton; held = button; break;
    case MouseEvent::kLeftUp: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case MouseEvent::kLeftDouble: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; held = button; break;
    case MouseEvent::kRightDown: type = QEvent::MouseButtonPress; button = Qt::RightButton; held = button; break;
    // A move has no causing button; it carries the buttons that the application currently holds to
    // be down.
    default: held = QApplication::mouseButtons(); break;
  }
  QMouseEvent e(type, local, global, button, held, m);
  QApplication::sendEvent(w, &e);
}

void DialogDriver::Scroll(int id, int notify, int thumbPos) {
  auto* bar = dynamic_cast<QScrollBar*>(Widget(dialog_, id));
  if (!bar) throw ControlError("Scroll: control " + std::to_string(id) + " is not a scroll bar");
  // The four steps run the slider's own actions, so the distance comes from the bar's single or
  // page step and stays within its range. `thumbPos` counts only in the default case.
  switch (notify) {
    case kSbLineUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case kSbLineDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case kSbPageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case kSbPageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    default:
      // The order matters: Qt emits sliderMoved only while the slider is down, so the position is
      // set between press and release, as a dragged thumb would do it. Any other `notify` code is
      // treated as a thumb drag too.
      bar->setSliderDown(true);
      bar->setSliderPosition(thumbPos);
      bar->setSliderDown(false);
      break;
  }
}

void DialogDriver::Key(int vk, KeyMods mods) {
  Activate(dialog_);
  Dialog::Impl* impl = DialogAccess::Get(dialog_);
  // The focus is asked of the whole application, so a key can land in a window opened over this
  // dialog. The dialog's own window is the fallback when nothing has the focus.
  QWidget* target = QApplication::focusWidget();
  if (!target && impl) target = impl->widget;
  if (!target) return;
  SendKey(target, vk, mods);
}

void KeyToActiveWindow(int vk, KeyMods mods) {
  // Pending events run first, so that a window just shown or closed has settled before the active
  // one is looked up.
  QApplication::processEvents();
  QWidget* target = QApplication::activeWindow();
  if (target && target->focusWidget()) target = target->focusWidget();
  if (!target) return;
  SendKey(target, vk, mods);
}

void QueueKey(WindowHandle window, int vk, KeyMods mods) {
  bool keypad = false;
  const int qtKey = QtKeyOf(vk, &keypad);
  const Qt::KeyboardModifiers m = QtMods(mods, keypad);
  // A cast from void* adjusts nothing, so the handle must hold the address of the QObject itself.
  QObject* target = static_cast<QObject*>(const_cast<void*>(window));
  // postEvent may be called from any thread and takes ownership of the event, hence `new` here
  // where the direct senders use the stack. Events of equal priority keep their order, so the
  // release follows the press.
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, qtKey, m, KeyText(vk, mods)));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, qtKey, m, KeyText(vk, mods)));
}

void SetClipboardUtf8(const std::string& utf8) {
  // The clipboard belongs to the application object, which therefore has to exist first.
  EnsureApplication();
  QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

void DialogDriver::ContextMenu() {
  Activate(dialog_);
  Dialog::Impl* impl = DialogAccess::Get(dialog_);
  if (!impl || !impl->widget) return;
  QWidget* w = impl->widget;
  // The event goes straight to the dialog's window, not to whatever child lies under the point.
  // The same point is given in local and in screen coordinates.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(w, &event);
}

void DialogDriver::Type(const std::string& text) {
  for (char ch : text) {
    // Without the unsigned cast, a character above 127 could be negative where char is signed.
    unsigned char c = static_cast<unsigned char>(ch);
    // The virtual key of a letter is its capital's code: 'b' is 98, and 98 - 32 gives 66, the code
    // of 'B'. A capital sends the same key, so the second KeyMods flag is all that tells the two
    // apart.
    if (c >= 'a' && c <= 'z') Key(c - 32);
    else if (c >= 'A' && c <= 'Z') Key(c, KeyMods{false, true, false});
    else if (c >= '0' && c <= '9') Key(c);
    else if (c == ' ') Key(kVkSpace);
    else {
      // Other characters go in as text without a virtual key of their own.
      QWidget* target = QApplication::focusWidget();
      // Only this character is dropped; the loop goes on, and a later letter can still reach the
      // dialog's window through Key.
      if (!target) continue;
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromStdString(ToUtf8(std::string(1, ch))));
      QApplication::sendEvent(target, &press);
    }
  }
}

void DialogDriver::TypeUtf8(const std::string& utf8) {
  const QString all = QString::fromStdString(utf8);
  // Splitting by code point rather than by QChar keeps a character beyond the basic plane whole:
  // U+1F600 takes two QChars but arrives as one key press.
  for (uint u : all.toUcs4()) {
    // The focus is looked up again for each character, since the one before may have moved it or
    // closed the window. With no focus left, the rest of the text is dropped.
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    const char32_t c = char32_t(u);
    const QString one = QString::fromUcs4(&c, 1);
    QPointer<QWidget> guard = target;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
    QApplication::sendEvent(target, &press);
    if (guard) {
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
      QApplication::sendEvent(guard, &release);
    }
  }
}

bool DialogDriver::Ended() const {
  Dialog::Impl* impl = DialogAccess::Get(const_cast<Dialog&>(dialog_));
  // A dialog without an Impl counts as ended, so callers may ask this after an action that closed
  // it.
  return !impl || impl->ending;
}

bool DialogDriver::WaitEnded(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  // The state is tested before any event runs, so a limit of 0 only reports how things stand.
  while (!Ended() && clock.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!Ended()) QThread::msleep(1);
  }
  // Asking again, rather than reporting how the loop stopped, counts a dialog that ended in the
  // very last round as ended.
  return Ended();
}

void DialogDriver::Pump(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  // The body runs before the time is checked, so the default of 0 ms still gives the waiting
  // events one round.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (clock.elapsed() < milliseconds);
}

void DialogDriver::Idle(int milliseconds) {
  // Unlike Pump, which keeps polling, a nested event loop sleeps between events, so the program
  // sees a truly idle stretch. The timer has to be started before exec, which blocks until it
  // fires.
  QEventLoop wait;
  QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
  wait.exec();
}

bool DialogDriver::Render(const std::string& pngPath) const {
  Dialog::Impl* impl = DialogAccess::Get(const_cast<Dialog&>(dialog_));
  if (!impl || !impl->widget) return false;
  // The result is also false when the picture cannot be written.
  return impl->widget->grab().save(QString::fromStdString(pngPath), "PNG");
}

// ---- a real file dialog

namespace {

// Closes any window that opens over `dialog` while `send` runs (the
// toolkit's own message boxes), each recorded as a failure, so that a key
// never leaves a test waiting. With `answer` (a key) the first such window
// is answered by that key instead, its words kept in `asked`.
void GuardedSend(QFileDialog& dialog, std::vector<std::string>& failures, const std::function<void()>& send,
                 int answer = 0, std::string* asked = nullptr) {
  QPointer<QFileDialog> own = &dialog;
  QTimer guard;
  guard.setInterval(50);
  QPointer<QWidget> answered;  // closing after its answer (a button's click takes a moment)
  // A key that opens a message box does not return from `send` until the box closes, because the
  // box runs its own event loop. This timer fires inside that loop, which is how the box can be
  // dealt with at all.
  QObject::connect(&guard, &QTimer::timeout, [&failures, &answer, &answered, asked, own] {
    QWidget* modal = QApplication::activeModalWidget();
    // The file dialog is itself modal and must not be closed here. A window already answered is
    // skipped too, or the next tick would record it as a failure while it is still closing.
    if (!modal || modal == own || modal == answered) return;
    QString text = modal->windowTitle();
    for (auto* label : modal->findChildren<QLabel*>())
      if (!label->text().isEmpty()) text += ": " + label->text();
    if (answer) {
      if (asked) *asked = text.toStdString();
      // The window is marked before the key goes out, since handling the key can run events and
      // let this timer fire again.
      answered = modal;
      // The exchange sets `answer` to 0 as it hands the key over, so a second window takes the
      // failure path below.
      SendKey(modal, std::exchange(answer, 0), {});
      return;
    }
    failures.push_back("file dialog: a window opened over it: " + text.toStdString());
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    else modal->close();
  });
  guard.start();
  send();
  guard.stop();
}

}  // namespace

void FileDialogDriver::Key(int vk, KeyMods mods) {
  GuardedSend(dialog_, failures_, [&] {
    // The dialog's own focus widget is used, not the application's, so the key reaches the field
    // even while the dialog is not the active window.
    QWidget* target = dialog_.focusWidget() ? dialog_.focusWidget() : &dialog_;
    SendKey(target, vk, mods);
  });
}

void FileDialogDriver::Type(const std::string& utf8) {
  const QString all = QString::fromStdString(utf8);
  for (uint u : all.toUcs4()) {
    // Each character gets its own guard, so a window opened by one is closed before the next is
    // typed.
    GuardedSend(dialog_, failures_, [&] {
      QWidget* target = dialog_.focusWidget() ? dialog_.focusWidget() : &dialog_;
      const char32_t c = char32_t(u);
      const QString one = QString::fromUcs4(&c, 1);
      QPointer<QWidget> guard = target;
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
      QApplication::sendEvent(target, &press);
      if (guard) {
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(guard, &release);
      }
    });
  }
}

void FileDialogDriver::KeyAnswering(int vk, int answer, std::string* asked) {
  // When `vk` opens no window, the answer is never sent and `asked` keeps what it held.
  GuardedSend(
      dialog_, failures_,
      [&] {
        QWidget* target = dialog_.focusWidget() ? dialog_.focusWidget() : &dialog_;
        SendKey(target, vk, {});
      },
      answer, asked);
}

std::vector<std::string> FileDialogDriver::Listed() {
  auto* view = dialog_.findChild<QAbstractItemView*>("listView");
  std::vector<std::string> names;
  if (!view || !view->model()) return names;
  // The folder is read by another thread: the list is taken once it has
  // stayed the same for a while.
  QElapsedTimer clock;
  clock.start();
  // No row count equals -1, so the first round always records a count and starts the steady
  // period.
  int rows = -1;
  qint64 steadySince = 0;
  // If 12 rows are first seen at 40 ms and stay 12, the loop ends soon after 340 ms. An empty
  // folder looks like one not yet read, so it takes the full 3000 ms and gives an empty list.
  while (clock.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int now = view->model()->rowCount(view->rootIndex());
    if (now != rows) {
      rows = now;
      steadySince = clock.elapsed();
    } else if (rows > 0 && clock.elapsed() - steadySince > 300) {
      break;
    }
  }
  for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
    names.push_back(view->model()->index(r, 0, view->rootIndex()).data().toString().toStdString());
  return names;
}

std::string FileDialogDriver::Folder() const { return dialog_.directory().absolutePath().toStdString(); }
std::string FileDialogDriver::Filter() const { return dialog_.selectedNameFilter().toStdString(); }
std::string FileDialogDriver::Title() const { return dialog_.windowTitle().toStdString(); }
// This goes by visibility alone, so a dialog not yet shown also counts as ended.
bool FileDialogDriver::Ended() const { return !dialog_.isVisible(); }
bool FileDialogDriver::Render(const std::string& pngPath) const {
  return dialog_.grab().save(QString::fromStdString(pngPath), "PNG");
}

// ---- the frame

void FrameDriver::Key(int vk, KeyMods mods) {
  auto* view = static_cast<QWidget*>(bars_.ViewNative());
  view->window()->activateWindow();
  view->setFocus(Qt::OtherFocusReason);
  bool keypad = false;
  int qtKey = QtKeyOf(vk, &keypad);
  Qt::KeyboardModifiers m = QtMods(mods, keypad);
  // Only the press is sent, with no release after it.
  QKeyEvent press(QEvent::KeyPress, qtKey, m, KeyText(vk, mods));
  QApplication::sendEvent(view, &press);
}

void FrameDriver::Click(int x, int y, bool right) {
  auto* view = static_cast<QWidget*>(bars_.ViewNative());
  Qt::MouseButton b = right ? Qt::RightButton : Qt::LeftButton;
  // The button is given twice: as the cause of the event and as the one now held.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), view->mapToGlobal(QPointF(x, y)), b, b, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
}

std::string FrameDriver::Pane(int pane) const { return bars_.PaneText(pane); }

const MenuItem* FrameDriver::Item(int commandId) { return bars_.MenuTree().FindCommand(commandId); }

void FrameDriver::Pump(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (clock.elapsed() < milliseconds);
}

std::string FrameDriver::OpenMenu() const {
  QCoreApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  // A popup that is no QMenu gives "" as well, just like no popup at all.
  return menu ? menu->title().toStdString() : std::string();
}

void FrameDriver::MenuKey(int vk, KeyMods mods) {
  QCoreApplication::processEvents();
  if (QWidget* menu = QApplication::activePopupWidget()) SendKey(menu, vk, mods);
}

// Closing the active popup can bring the one beneath it to the top, so the loop goes from the
// innermost submenu outwards until none is left.
void FrameDriver::CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  QCoreApplication::processEvents();
}

// ---- announced answers

void InstallDefaultAnswers(std::function<void(const std::string& what)> report) {
  // Both hooks keep their own copy of `report`, so it stays usable after this function returns.
  SetModalHookInternal([report](Dialog& d) {
    DialogDriver driver(d);
    if (driver.Ended()) return;
    // The report is made before EndDialog, while the dialog still has its caption to read.
    report("dialog " + std::to_string(d.TemplateId()) + " \"" + d.GetWindowText() +
           "\" was shown with no answer announced (ended with IDCANCEL)");
    d.EndDialog(kIdCancel);
  });
  SetPickerHookInternal([report](const std::string& kind, const std::string& caption, std::string&) {
    report(kind + " \"" + caption + "\" was shown with no answer announced (cancelled)");
    return false;
  });
}

void RunEndedEventLoop() {
  // The timer is set first, because exec blocks. Starting the main loop anew clears the quit state
  // that an earlier exit leaves in the thread, under which nested loops would return at once.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

AnswerEvery::AnswerEvery(std::function<void(DialogDriver&)> dialog,
                         std::function<bool(const std::string&, const std::string&, std::string&)> picker) {
  EnsureApplication();
  // The setter hands back the hook it replaces, which is kept for the destructor.
  previousModal_ = SetModalHookInternal([dialog = std::move(dialog)](Dialog& d) {
    DialogDriver driver(d);
    if (driver.Ended()) return;
    Activate(d);
    dialog(driver);
    // The dialog is ended without any record, and an exception from the action is not caught here,
    // unlike in ModalScript::Run.
    if (!driver.Ended()) d.EndDialog(kIdCancel);
  });
  previousPicker_ = SetPickerHookInternal(std::move(picker));
}

AnswerEvery::~AnswerEvery() {
  // Putting back what was found works only when such objects end in the reverse order of their
  // creation, as nested scopes do.
  SetModalHookInternal(std::move(previousModal_));
  SetPickerHookInternal(std::move(previousPicker_));
}

ModalScript::ModalScript() {
  EnsureApplication();
  // The hooks hold `this`, so the script must stay at its address and outlive any dialog it
  // answers; copying is deleted and the destructor takes the hooks out.
  previousModal_ = SetModalHookInternal([this](Dialog& d) { Run(d); });
  previousPicker_ = SetPickerHookInternal([this](const std::string& kind, const std::string& caption, std::string& value) {
    return Pick(kind, caption, value);
  });
  previousFileDriver_ = SetFileDialogDriverInternal([this](QFileDialog& dialog) {
    if (fileDialogs_.empty()) return false;
    // The action leaves the queue before it runs, so a file dialog opened meanwhile meets the next
    // one.
    std::function<void(FileDialogDriver&)> action = std::move(fileDialogs_.front());
    fileDialogs_.pop_front();
    // Runs once the dialog shows, inside its own loop, as a person meets it.
    QPointer<QFileDialog> shown = &dialog;
    // With the dialog as the timer's context, Qt drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [this, shown, action] {
      if (!shown) return;
      shown->activateWindow();
      QElapsedTimer clock;
      clock.start();
      while (!shown->isActiveWindow() && clock.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      FileDialogDriver driver(*shown, failures_);
      try {
        action(driver);
      } catch (const std::exception& e) {
        // An exception must not travel through Qt's event loop, so it ends here as a failure text.
        failures_.push_back(std::string("file dialog: ") + e.what());
      }
      // The action may have closed or even destroyed the dialog, so the pointer is tested again
      // before use.
      if (shown && shown->isVisible()) {
        failures_.push_back("file dialog \"" + shown->windowTitle().toStdString() + "\" left running (cancelled)");
        shown->reject();
      }
    });
    return true;
  });
}

ModalScript::~ModalScript() {
  SetModalHookInternal(std::move(previousModal_));
  SetPickerHookInternal(std::move(previousPicker_));
  SetFileDialogDriverInternal(std::move(previousFileDriver_));
}

void ModalScript::Expect(int templateId, std::function<void(DialogDriver&)> action) {
  // Dialogs, pickers and file dialogs wait in separate queues: order is checked within each, not
  // between them.
  dialogs_.push_back(DialogAnswer{templateId, std::move(action)});
}

void ModalScript::ExpectPicker(const std::string& kind, const std::string& value, bool accept) {
  pickers_.push_back(PickerAnswer{kind, value, accept});
}

void ModalScript::ExpectFileDialog(std::function<void(FileDialogDriver&)> action) {
  fileDialogs_.push_back(std::move(action));
}

std::vector<std::string> DialogDriver::AccessKeyFaults() const {
  Dialog::Impl* impl = DialogAccess::Get(const_cast<Dialog&>(dialog_));
  // No window gives an empty list, the same as a dialog without faults.
  return impl ? impl->AccessKeyFaults() : std::vector<std::string>{};
}

void ModalScript::Run(Dialog& d) {
  DialogDriver driver(d);
  // A dialog that has already ended uses up no announced answer.
  if (driver.Ended()) return;
  // On a mismatch the announced answer stays queued: with 188 expected and 190 shown, 190 is
  // cancelled and recorded, and a later 188 still gets its answer.
  if (dialogs_.empty() || dialogs_.front().templateId != d.TemplateId()) {
    failures_.push_back("unexpected dialog " + std::to_string(d.TemplateId()) + " \"" + d.GetWindowText() + "\"" +
                        (dialogs_.empty() ? "" : " (expected " + std::to_string(dialogs_.front().templateId) + ")"));
    d.EndDialog(kIdCancel);
    return;
  }
  DialogAnswer answer = std::move(dialogs_.front());
  // The answer is removed before its action runs, so a dialog that the action opens is matched
  // against the next one.
  dialogs_.pop_front();
  Activate(d);
  // The check comes before the action, which could change labels or end the dialog.
  if (checkAccessKeys_)
    for (const std::string& fault : driver.AccessKeyFaults())
      failures_.push_back("dialog " + std::to_string(d.TemplateId()) + " \"" + d.GetWindowText() + "\": " + fault);
  try {
    answer.action(driver);
  } catch (const std::exception& e) {
    failures_.push_back("dialog " + std::to_string(d.TemplateId()) + ": " + e.what());
  }
  // This is reached after an exception too, so an action that throws with the dialog still open
  // leaves two failures.
  if (!driver.Ended()) {
    failures_.push_back("dialog " + std::to_string(d.TemplateId()) + " left running by its answer");
    d.EndDialog(kIdCancel);
  }
}

bool ModalScript::Pick(const std::string& kind, const std::string& caption, std::string& value) {
  // Caption and proposal are recorded before the match, so unexpected pickers appear in both lists
  // and their entries stay paired by index.
  captions_.push_back(caption);
  proposals_.push_back(value);
  // Only the kind is compared, never the caption; an answer of another kind stays at the front of
  // the queue.
  if (pickers_.empty() || pickers_.front().kind != kind) {
    failures_.push_back("unexpected " + kind + " \"" + caption + "\"");
    return false;
  }
  PickerAnswer answer = pickers_.front();
  pickers_.pop_front();
  // A refused picker leaves `value` as the caller proposed it, so the announced value has no
  // effect then.
  if (answer.accept) value = answer.value;
  return answer.accept;
}

}  // namespace ui::testing
