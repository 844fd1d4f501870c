// The key filter: Qt key events to virtual-key codes, and the dispatch hook
// that the application object calls for every key press.
#include "platform/ui/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/keys_qt.h"

namespace ui {
namespace {

// Translates Qt key presses to virtual-key codes, offers them to one installed filter and turns
// codes back into Qt keys. DispatchKeyPress runs on each press: it builds a KeyMessage with
// VirtualKeyOf, calls the filter, then lets the press through, swallows it, or sends a rewritten
// one made with QtKeyOf. PressKey goes the other way, building a press from a code and sending it
// through the application. The file-level pointers below mark the message being filtered and the
// replacement being delivered, so both must be restored after nested dispatches.
KeyFilter g_filter;
// Points into the KeyMessage that DispatchKeyPress holds on its stack, so it is set only for the
// length of the filter call; null otherwise.
const KeyMods* g_dispatching = nullptr;
const QEvent* g_replacement = nullptr;  // a rewritten press on its way, not filtered again

// Shifted digits of the US layout: Windows reports the digit key itself.
int ShiftedDigit(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    // 0 can mean "not a shifted digit" because the results are character codes: '0' itself is 48.
    default: return 0;
  }
}

}  // namespace

// Hands the old filter back by move, so a caller can install its own for a while and put the
// previous one back afterwards.
KeyFilter SetKeyFilter(KeyFilter filter) {
  KeyFilter previous = std::move(g_filter);
  g_filter = std::move(filter);
  return previous;
}

bool IsSameOrChild(WindowHandle ancestor, WindowHandle window) {
  if (!ancestor || !window) return false;
  const QWidget* w = static_cast<const QWidget*>(window);
  while (w) {
    if (w == ancestor) return true;
    // Tested after the comparison, so a top-level ancestor still matches itself, while the climb
    // stops before it reaches the owner of a dialog.
    if (w->isWindow()) return false;
    w = w->parentWidget();
  }
  return false;
}

KeyMods CurrentKeyMods() {
  // While the filter runs, the answer comes from the event and not the keyboard: a press made by
  // PressKey with Ctrl counts as Ctrl although no key is held down.
  if (g_dispatching) return *g_dispatching;
  Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  return KeyMods{bool(m & Qt::ControlModifier), bool(m & Qt::ShiftModifier), bool(m & Qt::AltModifier)};
}

int VirtualKeyOf(int qtKey, bool keypad) {
  // Keypad keys go first because Qt gives them the same key values as the main block, told apart
  // only by the flag: Key_5 becomes kVkNumpad0 + 5 here but '5' further down.
  if (keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kVkNumpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
      case Qt::Key_Plus: return kVkAdd;
      case Qt::Key_Minus: return kVkSubtract;
      case Qt::Key_Asterisk: return kVkMultiply;
      case Qt::Key_Slash: return kVkDivide;
      case Qt::Key_Period: case Qt::Key_Comma: return kVkDecimal;
      case Qt::Key_Enter: return kVkReturn;
      // Other keypad keys, such as the arrows and Home, go on to the common table and get the same
      // code as their main-block twins.
      default: break;
    }
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return kVkF1 + (qtKey - Qt::Key_F1);
  // Must come before the switch: Key_Percent gives '5', and an asterisk without the keypad flag
  // gives '8', not kVkMultiply.
  if (int d = ShiftedDigit(qtKey)) return d;
  switch (qtKey) {
    case Qt::Key_Backspace: return kVkBack;
    // Qt reports Shift+Tab as Key_Backtab; both map to one code, and the shift state travels in
    // the modifiers.
    case Qt::Key_Tab: case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Return: case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: return kVkMenu;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return kVkPrior;
    case Qt::Key_PageDown: return kVkNext;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_Menu: return kVkApps;
    // Both characters of one US-layout key share a code, so the reverse mapping in QtKeyOf can
    // return only one of them, here Key_Plus.
    case Qt::Key_Plus: case Qt::Key_Equal: return kVkOemPlus;
    case Qt::Key_Minus: case Qt::Key_Underscore: return kVkOemMinus;
    case Qt::Key_Comma: case Qt::Key_Less: return kVkOemComma;
    case Qt::Key_Period: case Qt::Key_Greater: return kVkOemPeriod;
    default: return 0;
  }
}

int QtKeyOf(int vk, bool* keypad) {
  *keypad = false;
  if (vk >= kVkNumpad0 && vk <= kVkNumpad9) {
    *keypad = true;
    return Qt::Key_0 + (vk - kVkNumpad0);
  }
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= kVkF1 && vk <= kVkF12) return Qt::Key_F1 + (vk - kVkF1);
  switch (vk) {
    case kVkAdd: *keypad = true; return Qt::Key_Plus;
    case kVkSubtract: *keypad = true; return Qt::Key_Minus;
    case kVkMultiply: *keypad = true; return Qt::Key_Asterisk;
    case kVkDivide: *keypad = true; return Qt::Key_Slash;
    // A comma from the keypad comes back as a period, as VirtualKeyOf folds both into kVkDecimal.
    case kVkDecimal: *keypad = true; return Qt::Key_Period;
    case kVkBack: return Qt::Key_Backspace;
    case kVkTab: return Qt::Key_Tab;
    case kVkReturn: return Qt::Key_Return;
    case kVkEscape: return Qt::Key_Escape;
    case kVkSpace: return Qt::Key_Space;
    case kVkPrior: return Qt::Key_PageUp;
    case kVkNext: return Qt::Key_PageDown;
    case kVkEnd: return Qt::Key_End;
    case kVkHome: return Qt::Key_Home;
    case kVkLeft: return Qt::Key_Left;
    case kVkUp: return Qt::Key_Up;
    case kVkRight: return Qt::Key_Right;
    case kVkDown: return Qt::Key_Down;
    case kVkInsert: return Qt::Key_Insert;
    case kVkDelete: return Qt::Key_Delete;
    case kVkApps: return Qt::Key_Menu;
    case kVkCancel: return Qt::Key_Cancel;
    case kVkPause: return Qt::Key_Pause;
    case kVkOemPlus: return Qt::Key_Plus;
    case kVkOemMinus: return Qt::Key_Minus;
    case kVkOemComma: return Qt::Key_Comma;
    case kVkOemPeriod: return Qt::Key_Period;
    // Modifier codes such as kVkShift end here too; DispatchKeyPress takes 0 as "cannot be
    // rewritten to this".
    default: return 0;
  }
}

bool DispatchKeyPress(QObject* receiver, QEvent* event, bool* handled) {
  // The replacement sent below passes through this hook again; without the g_replacement test it
  // would be filtered a second time.
  if (!g_filter || !receiver->isWidgetType() || event == g_replacement) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  Qt::KeyboardModifiers m = key->modifiers();
  KeyMessage msg;
  msg.window = static_cast<QWidget*>(receiver);
  msg.key = VirtualKeyOf(key->key(), m & Qt::KeypadModifier);
  msg.mods = KeyMods{bool(m & Qt::ControlModifier), bool(m & Qt::ShiftModifier), bool(m & Qt::AltModifier)};
  // A key without a virtual code is delivered as usual and the filter never hears of it.
  if (!msg.key) return false;
  const int original = msg.key;
  // The filter may cause another key press to be dispatched before it returns, so the outer
  // pointer is kept and put back, not reset to null.
  const KeyMods* outer = g_dispatching;
  g_dispatching = &msg.mods;
  bool used = g_filter(msg);
  g_dispatching = outer;
  if (used) {
    *handled = true;
    return true;
  }
  if (msg.key == original) return false;
  // The filter rewrote the key (a keypad digit became a digit): the window
  // gets the rewritten key instead of the original one.
  bool keypad = false;
  int qtKey = QtKeyOf(msg.key, &keypad);
  // A rewrite to a code with no Qt key is dropped and the original press is delivered.
  if (!qtKey) return false;
  // The keypad flag follows the new key, not the old one: keypad 5 rewritten to '5' loses it, or
  // the window would still see a keypad digit. The other modifiers come from the event, so changes
  // the filter makes to msg.mods are not sent.
  Qt::KeyboardModifiers mods = m & ~Qt::KeypadModifier;
  if (keypad) mods |= Qt::KeypadModifier;
  QKeyEvent replaced(QEvent::KeyPress, qtKey, mods, key->text(), key->isAutoRepeat(), ushort(key->count()));
  const QEvent* outerReplacement = g_replacement;
  g_replacement = &replaced;
  *handled = QApplication::sendEvent(receiver, &replaced);
  g_replacement = outerReplacement;
  // The sender looks at the original event, so it must carry the window's verdict on the
  // replacement.
  event->setAccepted(replaced.isAccepted());
  return true;
}

// The text a key press carries (none with Ctrl or Alt).
QString KeyText(int vk, KeyMods mods) {
  if (mods.ctrl || mods.alt) return QString();
  // Letter codes are the capitals; adding 32 gives the small letter, 'A' (65) to 'a' (97).
  if (vk >= 'A' && vk <= 'Z') return QString(QChar(mods.shift ? vk : vk + 32));
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  if (vk >= kVkNumpad0 && vk <= kVkNumpad9) return QString(QChar('0' + vk - kVkNumpad0));
  switch (vk) {
    case kVkSpace: return " ";
    case kVkReturn: return "\r";
    case kVkAdd: case kVkOemPlus: return "+";
    case kVkSubtract: case kVkOemMinus: return "-";
    case kVkMultiply: return "*";
    case kVkDivide: return "/";
    case kVkDecimal: case kVkOemPeriod: return ".";
    case kVkOemComma: return ",";
    default: return QString();
  }
}

// The modifier flags of a key event for `mods`.
Qt::KeyboardModifiers QtMods(KeyMods mods, bool keypad) {
  Qt::KeyboardModifiers m;
  if (mods.ctrl) m |= Qt::ControlModifier;
  if (mods.shift) m |= Qt::ShiftModifier;
  if (mods.alt) m |= Qt::AltModifier;
  if (keypad) m |= Qt::KeypadModifier;
  return m;
}

void PressKey(int vk, KeyMods mods) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return;
  bool keypad = false;
  int qtKey = QtKeyOf(vk, &keypad);
  Qt::KeyboardModifiers m = QtMods(mods, keypad);
  QString text = KeyText(vk, mods);
  // Handling the press may destroy the target, for example when the key closes its dialog; the
  // guard then turns null and no release is sent.
  QPointer<QWidget> guard = target;
  QKeyEvent press(QEvent::KeyPress, qtKey, m, text);
  QApplication::sendEvent(target, &press);
  if (!guard) return;
  QKeyEvent release(QEvent::KeyRelease, qtKey, m, text);
  QApplication::sendEvent(guard, &release);
}

}  // namespace ui
