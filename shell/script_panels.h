// The dialogs' script panels joined to the scripts: CBaseDlg's panel calls
// go to CScriptHooks, and a dialog's typed data table is handed on as the
// panel's data.
#pragma once

#include <functional>
#include <string>

#include "core/host/event.h"

namespace shell {

// Installs the join as the dialogs' panel hooks, the scripts' one host seam
// (the browsers' runs with the scripts' windows: forms, drawn panels, the
// file and amount prompts, menu commands through `runCommand`), Insert
// Variable's list of print-format variables, and what the watch over a
// running script asks of the windows (Ctrl+Break, the last wait); the end
// of `joins` removes them. A host another part installed is refused (core::SeamTaken).
void JoinScriptPanels(std::function<bool(int)> runCommand, core::Joins& joins);

// While it lives, the scripts' file picker is captioned `caption` (the
// words of the command that runs the script); else it names the type of
// file it lists.
class PickCaption {
 public:
  explicit PickCaption(std::string caption);
  ~PickCaption();
  PickCaption(const PickCaption&) = delete;
  PickCaption& operator=(const PickCaption&) = delete;

 private:
  std::string before_;
};

}  // namespace shell
