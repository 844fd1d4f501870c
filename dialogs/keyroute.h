// Key routing: keys typed in a dialog (or another key-target window) go to
// the current key target's OnKey before the window handles them.
#pragma once

#include "core/host/event.h"
#include "platform/ui/keys.h"

namespace dialogs {

// A window that takes routed keys.
class KeyTarget {
 public:
  virtual ~KeyTarget() = default;
  // Nonzero when the key was used; the window then never sees it.
  virtual int OnKey(int key) = 0;
};

// Key-target modes.
enum KeyTargetMode : int {
  kKeyBrowser = 0,
  kKeyPreview = 1,
  kKeyDesigner = 2,
  kKeyCounterSale = 3,
  kKeySticker = 4,
  kKeyDialog = 5,
};

// The application's key-target state: the mode, one target per mode and the
// key window (CKorvoApp::m_hKeyWnd). Targets set and clear themselves.
class KeyRouting {
 public:
  int mode = kKeyBrowser;
  KeyTarget* targets[6] = {};
  ui::WindowHandle keyWnd = nullptr;

  // Makes `target` the target of `mode` with its window as the key window.
  void Activate(int newMode, KeyTarget* target, ui::WindowHandle window);
  // Clears the key window and, when it is `target`, the mode's pointer; the
  // mode stays.
  void Deactivate(int oldMode, KeyTarget* target);

  // The filter: routes one key-down message; 1 when it was used up.
  int ProcessMessageFilter(ui::KeyMessage& message);

  // Installs ProcessMessageFilter as the application's key filter.
  void Install();
  // The same for as long as `joins` holds it (a program's join): `filter`
  // names it in the seam registry, so a program that forgot it, in which
  // no dialog sees a routed key, fails the join test by name.
  void Install(core::Joins& joins);
  core::InterfaceSeam<KeyRouting> filter{"Keys().filter"};
};

// The process's key-target state.
KeyRouting& Keys();

// True for the keys that are routed to a target.
bool IsRoutedKey(int key);

}  // namespace dialogs
