// What the runner needs of the browser window: set up on a pass, show it
// modally, the end code and the drill-down value it left. The window
// implements it; tests answer with a scripted view.
#pragma once

#include <cstdint>

#include "browsers/browse_context.h"

namespace browsers {

class BrowserView {
 public:
  virtual ~BrowserView() = default;
  // Hands the pass (columns, definition, table) to the window.
  virtual void Setup(script::BrowseContext& ctx) = 0;
  // Shows the window modally; the code it ended with.
  virtual int Show(script::BrowseContext& ctx) = 0;
  // The value of the key cell the window left (drill-down, chosen mode, command id).
  virtual int32_t DrillValue() const = 0;
  // The main frame was restored or maximised: the window is laid out again.
  virtual void LayoutAgain() {}
};

}  // namespace browsers
