// Keyboard: virtual-key codes of key presses, the application-wide key filter
// that the shell's key routing installs, and the modifier state of the key
// being dispatched.
#pragma once

#include <functional>

#include "platform/ui/types.h"

namespace ui {

// One key-down message on its way to a window.
struct KeyMessage {
  WindowHandle window = nullptr;  // the window (control) the key was sent to
  int key = 0;                    // virtual-key code; a filter may rewrite it
  KeyMods mods;
};

// Called for every key-down message of the application before any window
// sees it (Alt combinations included: the filter decides). Returns true when
// the message is used up. A rewritten `key` is what the window then sees.
using KeyFilter = std::function<bool(KeyMessage&)>;

// Installs the filter (empty: none); returns the previous one.
KeyFilter SetKeyFilter(KeyFilter filter);

// True when `window` is `ancestor` or lies inside it without crossing into
// another top-level window (a message box over a dialog is not inside it).
bool IsSameOrChild(WindowHandle ancestor, WindowHandle window);

// The modifier state: that of the key message being dispatched while one is,
// else the keyboard's current state.
KeyMods CurrentKeyMods();
// Presses and releases a key in the application (to the control with the
// focus), through the application's key filter; nothing system-wide.
void PressKey(int vk, KeyMods mods = {});

}  // namespace ui
