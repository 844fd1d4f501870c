// Test seam of the system services, for the layer's own sources only.
#pragma once

#include <functional>
#include <string>

namespace ui {

// Answers a picker or the system message box instead of the user:
// (kind "open" | "save" | "folder" | "color" | "messagebox", caption, in/out value) -> accepted.
using PickerHook = std::function<bool(const std::string& kind, const std::string& caption, std::string& value)>;
// Returns the hook it replaces.
PickerHook SetPickerHookInternal(PickerHook hook);

}  // namespace ui
