// Work that runs long on the one window thread without going back to the
// event loop (a script that runs on): how long the program has been away
// from its loop, and a look at the keys pressed meanwhile for Ctrl+Break.
#pragma once

#include <cstdint>

namespace ui {

// Milliseconds since the event loop last took an event after it had waited
// for one (a key, a click, a timer): how long the program has been busy
// since it last waited on the person. UINT32_MAX when that is not known
// (no event loop has waited since the watch began).
uint32_t MsSinceWoke();

// Takes the events the window system holds for the program while it is
// busy, without running the program's own handlers: windows repaint; keys,
// clicks, timer ticks and close requests are dropped (a busy program takes
// no input, and a timer's tick comes again). True when Ctrl+Break (or
// Ctrl+Pause, which some keyboards send for it) was among the keys.
bool BreakKeyPressed();

// While on (counted): Ctrl+Break pressed in a window the person answers
// meanwhile (a modal wait, whose own loop takes the keys) is kept, and the
// next BreakKeyPressed returns true.
void CatchBreak(bool on);

}  // namespace ui
