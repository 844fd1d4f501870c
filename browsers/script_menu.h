// The script menus without a window: the "&Browsers" and "&My Commands"
// popups as a model the main window mirrors, and CScriptCmds, the table of
// the items scripts add (ids 34000 + entry), which runs them and decides
// whether they are enabled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace script {
class CScript;
struct BrowseContext;
}

namespace browsers {

struct MenuItem {
  std::string text;
  int32_t id = 0;
  bool separator = false;
  std::vector<MenuItem> popup;  // a submenu when `isPopup`
  bool isPopup = false;
};

// The two popups of the main menu that scripts fill.
struct ScriptMenuModel {
  MenuItem browsers;   // popup 2, "&Browsers"
  MenuItem commands;   // popup 3, "&My Commands"
  // Fresh popups: "&Browsers" with its two fixed items, "&My Commands" with
  // the placeholder "Script Commands".
  void Init();
};

inline constexpr int32_t kScriptCmdBase = 34000;
inline constexpr int kMaxScriptCmds = 1000;

class CScriptCmds {
 public:
  struct Entry {
    script::CScript* script = nullptr;
    int32_t kind = 0;  // what it opens: script::kRunCommand, kRunBrowser or kRunGroup
    int32_t index = 0;
    uint32_t rightsA = 0, rightsB = 0;
    uint32_t flags = 0;  // 1 Browsers right, 2 register right of vouType, 4 inventory
    int32_t vouType = 0;
  };

  // Empties the table; "&Browsers" keeps its first two items, "&My
  // Commands" only its placeholder.
  void Reset();
  // Adds an item to `menu` (kind script::kMenuSeparator: a separator, no entry); 1 added, 0 the
  // table is full.
  int Add(MenuItem* menu, script::CScript* script, int32_t kind, const std::string& text, int32_t index,
          uint32_t rightsA, uint32_t rightsB, uint32_t flags, int32_t vouType);
  // Runs entry id - 34000 (nothing when there is none); an entry that is
  // not enabled runs nothing and says why (the routes that pass by the
  // menu: hot keys, Jump to Browser, commands scripts send).
  void Run(int32_t id, script::BrowseContext* ctx);
  // Whether item `id` is enabled (ids past the table are): its own rights
  // and flags words, and for an item of the browse script's reports the
  // need of the report (report_rights.h). With `show` a refusal is told.
  int IsEnabled(int32_t id, int show = 0) const;

  int Count() const { return int(entries_.size()); }
  const Entry& At(int i) const { return entries_[size_t(i)]; }
  ScriptMenuModel& Menus() { return menus_; }

 private:
  std::vector<Entry> entries_;
  ScriptMenuModel menus_;
};

// The table of the program.
CScriptCmds& ScriptCmds();

// Runs one menu entry of a script by its kind: a command's list
// (script::kRunCommand), a browser (kRunBrowser), or a browser group's
// remembered or default browser (kRunGroup).
void RunMenuEntry(script::CScript& script, int kind, int index, script::BrowseContext* ctx);

}  // namespace browsers
