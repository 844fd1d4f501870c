// The application's key filter over the key-target state.
#include "dialogs/keyroute.h"

namespace dialogs {

KeyRouting& Keys() {
  static KeyRouting routing;
  return routing;
}

bool IsRoutedKey(int key) {
  if (key >= 'A' && key <= 'Z') return true;
  if (key >= '0' && key <= '9') return true;
  switch (key) {
    case ui::kVkUp:
    case ui::kVkDown:
    case ui::kVkLeft:
    case ui::kVkRight:
    case ui::kVkHome:
    case ui::kVkEnd:
    case ui::kVkPrior:
    case ui::kVkNext:
    case ui::kVkF2:
    case ui::kVkF5:
    case ui::kVkApps:
    case ui::kVkSpace:
    case ui::kVkAdd:
    case ui::kVkSubtract:
    case ui::kVkReturn:
      return true;
    default:
      return false;
  }
}

void KeyRouting::Activate(int newMode, KeyTarget* target, ui::WindowHandle window) {
  mode = newMode;
  if (newMode >= 0 && newMode <= 5) targets[newMode] = target;
  keyWnd = window;
}

void KeyRouting::Deactivate(int oldMode, KeyTarget* target) {
  if (oldMode < 0 || oldMode > 5 || targets[oldMode] != target) return;
  targets[oldMode] = nullptr;
  // The window system may tell the old window it is inactive after the new
  // one became active: the key window is cleared only while it is still the
  // leaving target's.
  if (mode == oldMode) keyWnd = nullptr;
}

int KeyRouting::ProcessMessageFilter(ui::KeyMessage& message) {
  // Alt combinations arrive as system keys, which are never routed.
  if (message.mods.alt) return 0;
  if (!keyWnd || !ui::IsSameOrChild(keyWnd, message.window)) return 0;
  // A keypad digit becomes the digit, for the target and the window alike.
  if (message.key >= ui::kVkNumpad0 && message.key <= ui::kVkNumpad9) message.key = '0' + (message.key - ui::kVkNumpad0);
  if (!IsRoutedKey(message.key)) return 0;
  KeyTarget* target = mode >= 0 && mode <= 5 ? targets[mode] : nullptr;
  if (target && target->OnKey(message.key)) return 1;
  return 0;
}

void KeyRouting::Install() {
  ui::SetKeyFilter([this](ui::KeyMessage& message) { return ProcessMessageFilter(message) != 0; });
}

void KeyRouting::Install(core::Joins& joins) {
  Install();
  joins.Hold(core::Listening([] { ui::SetKeyFilter(nullptr); }));
  joins.Install(filter, this);
}

}  // namespace dialogs
