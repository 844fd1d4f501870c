// Test seam of the system services, for the layer's own sources only.
#pragma once

#include <QFileDialog>
#include <QIcon>
#include <QStyle>

#include <functional>
#include <string>

namespace ui {

// Answers a picker or the system message box instead of the user:
// (kind "open" | "save" | "folder" | "color" | "messagebox", caption, in/out value) -> accepted.
using PickerHook = std::function<bool(const std::string& kind, const std::string& caption, std::string& value)>;
// Returns the hook it replaces.
PickerHook SetPickerHookInternal(PickerHook hook);
// Drives a real file dialog in a test: called with the dialog before it
// runs, true when it drives this one (the dialog then runs as for a person);
// false leaves the dialog to the picker hook. Returns the driver it replaces.
using FileDialogDriverHook = std::function<bool(QFileDialog& dialog)>;
FileDialogDriverHook SetFileDialogDriverInternal(FileDialogDriverHook driver);
// The picture of a toolbar button by its name in the toolbar resources; a
// null icon for a name that has none (the button then shows its text).
QIcon ToolIcon(const std::string& name, QStyle* style);
// The hook now in place (popup menus ask it as kind "popup").
bool AskPickerHook(const std::string& kind, const std::string& caption, std::string& value, bool& answered);

}  // namespace ui
