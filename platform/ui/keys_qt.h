// Toolkit side of the keyboard layer, for the layer's own sources only.
#pragma once

#include <QString>
#include <Qt>

#include "platform/ui/types.h"

class QObject;
class QEvent;

namespace ui {

// Qt key (with the keypad flag) to virtual-key code, 0 when it has none.
int VirtualKeyOf(int qtKey, bool keypad);
// Virtual-key code to Qt key; *keypad tells whether it is a keypad key.
int QtKeyOf(int vk, bool* keypad);

// Runs the installed key filter for a key press on its way to `receiver`.
// Returns true when the press must not be delivered as it is (*handled then
// holds the result of the delivery that took its place).
bool DispatchKeyPress(QObject* receiver, QEvent* event, bool* handled);
// The text a key press carries (none with Ctrl or Alt) and its modifier flags.
QString KeyText(int vk, KeyMods mods);
Qt::KeyboardModifiers QtMods(KeyMods mods, bool keypad);

}  // namespace ui
