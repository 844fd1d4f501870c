// The dialogs dlgrender draws through their classes: each folder's samples
// register themselves here (one file per folder), so adding a dialog's sample
// never touches the renderer itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/values/listbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"

namespace dlgrender {

// Makes a dialog with sample contents; `variant` picks one of its looks.
using SampleMaker = std::function<std::unique_ptr<ui::Dialog>(int variant)>;

// A static object of this type registers the sample of layout `id` of the
// layout set `set` ("" for korvo's own dialogs, "tamsel" for the companion's).
struct Sample {
  Sample(const char* set, int id, SampleMaker make);
};

// The registered sample of a layout, or null.
const SampleMaker* FindSample(const std::string& set, int id);

// Sample data shared by several folders' samples.
core::ListboxServer& SampleAccounts();
const ui::MenuItem& SampleMenu();

// The main window: variant 0 without a company, 1 with a company and the
// watch panel, 2 with the shortcut sets, 3 read-only.
int RenderFrame(const std::string& out, int variant);

}  // namespace dlgrender
