// Toolkit side of the busy program's watch (busy.h), for the layer's own
// sources only: the application object passes every event through it.
#pragma once

class QEvent;

namespace ui {

// Starts noting when the event loop waits; called once the application
// object exists.
void WatchEventLoop();
// Called for every event before it is delivered: notes the loop's waking,
// and while BreakKeyPressed looks, notes Ctrl+Break and returns true for an
// event that must be dropped.
bool TakenWhileBusy(QEvent* event);

}  // namespace ui
