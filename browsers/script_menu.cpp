// The script menu table and its popups.
#include "browsers/script_menu.h"

#include "browsers/report_rights.h"
#include "browsers/runner.h"
#include "core/company/company.h"
#include "ids/commands.h"
#include "script/format/stmt_kinds.h"
#include "script/script.h"

namespace browsers {

// The order of the items counts: Reset cuts "&Browsers" back to its first two, and Add finds the
// placeholder of "&My Commands" by its id at the front.
void ScriptMenuModel::Init() {
  browsers = MenuItem{"&Browsers", 0, false, {}, true};
  browsers.popup.push_back(MenuItem{"Saved Bro&wsers ...", cmdid::SavedBrowsers, false, {}, false});
  browsers.popup.push_back(MenuItem{"", 0, true, {}, false});
  commands = MenuItem{"&My Commands", 0, false, {}, true};
  commands.popup.push_back(MenuItem{"&Script Commands", cmdid::ScriptCommands, false, {}, false});
}

CScriptCmds& ScriptCmds() {
  static CScriptCmds cmds;
  return cmds;
}

// Init runs only while both popups are empty, so later calls trim the existing menus in place.
// With the entries gone, ids start again at 34000.
void CScriptCmds::Reset() {
  if (menus_.browsers.popup.empty() && menus_.commands.popup.empty()) menus_.Init();
  // The size test matters: on a shorter popup resize would append blank items.
  if (menus_.browsers.popup.size() > 2) menus_.browsers.popup.resize(2);
  // "&My Commands" keeps its placeholder until a script adds a command.
  menus_.commands.popup.assign(1, MenuItem{"&Script Commands", cmdid::ScriptCommands, false, {}, false});
  entries_.clear();
}

// An item's id is the base plus its entry's position, which is how Run and IsEnabled find it
// again. Separators take no entry, so the third command gets 34002 even with separators in
// between.
int CScriptCmds::Add(MenuItem* menu, script::CScript* s, int32_t kind, const std::string& text, int32_t index,
                     uint32_t rightsA, uint32_t rightsB, uint32_t flags, int32_t vouType) {
  if (!menu) return 0;
  if (kind == script::kMenuSeparator) {
    menu->popup.push_back(MenuItem{"", 0, true, {}, false});
    return 1;
  }
  if (int(entries_.size()) >= kMaxScriptCmds) return 0;
  std::string shown = text;
  const size_t bar = shown.find('|');
  // Only the first bar turns into a tab: "A|B|C" keeps the bar before C.
  if (bar != std::string::npos) shown[bar] = '\t';
  if (!menu->popup.empty() && menu->popup.front().id == cmdid::ScriptCommands) menu->popup.erase(menu->popup.begin());
  // The id is taken before the entry is appended; the other way round it would point one entry too
  // far.
  menu->popup.push_back(MenuItem{shown, kScriptCmdBase + int32_t(entries_.size()), false, {}, false});
  entries_.push_back(Entry{s, kind, index, rightsA, rightsB, flags, vouType});
  return 1;
}

// Only a command gets `ctx` and has its index checked here; browser and group indexes go to the
// runner as they are.
void RunMenuEntry(script::CScript& s, int kind, int index, script::BrowseContext* ctx) {
  const script::KsbFile& f = s.File();
  switch (kind) {
    case script::kRunCommand:
      if (index >= 0 && index < f.Count(script::kTabCmds)) {
        script::RunArgs args;
        args.value = -1;
        args.browse = ctx;
        s.Exec(script::GetWord(f.Rec(script::kTabCmds, index), script::cmd::kFirst), args);
      }
      break;
    case script::kRunBrowser: Runner().RunBrowser(s, index, 0); break;
    case script::kRunGroup: Runner().RunGroup(s, index, 0); break;
    default: break;
  }
}

void CScriptCmds::Run(int32_t id, script::BrowseContext* ctx) {
  const int32_t i = id - kScriptCmdBase;
  if (i < 0 || i >= int32_t(entries_.size())) return;
  if (!IsEnabled(id, 1)) return;
  const Entry e = entries_[size_t(i)];  // the run may reset the table
  if (e.script) RunMenuEntry(*e.script, e.kind, e.index, ctx);
}

// Two tests in turn: the entry's own rights, then those of the report it opens. Run checks the id
// range itself, since an id outside the table counts as enabled here.
int CScriptCmds::IsEnabled(int32_t id, int show) const {
  const int32_t i = id - kScriptCmdBase;
  if (i < 0 || i >= int32_t(entries_.size())) return 1;
  const Entry& e = entries_[size_t(i)];
  if (!MayOpen(ReportNeed{e.rightsA, e.rightsB, e.flags, e.vouType}, show)) return 0;
  if (!e.script) return 1;
  // The report an item of the browse script opens: the browser, or the
  // group's default browser (its modes share the group's need).
  int browser = -1;
  if (e.kind == script::kRunBrowser) {
    browser = e.index;
  } else if (e.kind == script::kRunGroup && e.script->IsLoaded() && e.index >= 0 &&
             e.index < e.script->File().Count(script::kTabGroups)) {
    browser = script::GetWord(e.script->File().Rec(script::kTabGroups, e.index), script::group::kDefault);
  }
  // The conditional covers the whole `||`: with no browser found the answer is 1 and MayRun is not
  // asked.
  return browser < 0 || Runner().MayRun(*e.script, browser, show) ? 1 : 0;
}

}  // namespace browsers
