// The script engine's tooling: pick a command or a drawn panel by name and
// run or show it, and list the statements' run counters for the Profile.
#include <cstdio>

#include "core/host/host.h"
#include "core/values/listbox.h"
#include "script/script.h"

namespace script {
namespace {

// A single-choice pick over the names at `nameOff` of a table's records;
// the chosen index, -1 on Cancel or when the table is empty.
int PickByName(const KsbFile& f, int table, int nameOff, int nameSize, const char* title) {
  const int n = f.Count(table);
  if (n <= 0) return -1;
  core::ListboxServer list;
  list.Alloc(n);
  for (int i = 0; i < n; ++i) list.Add(GetText(f.Rec(table, i), nameOff, nameSize), i);
  list.Sort();
  list.ShowAll();
  core::PickRequest req;
  req.caption = title;
  for (int i = 0; i < list.VisibleCount(); ++i) req.rows.emplace_back(list.NameAt(i), list.IdAt(i));
  if (!core::GetHost().PickFromList(req) || req.chosen.empty()) return -1;
  const int32_t chosen = req.chosen.front();
  return chosen >= 0 && chosen < n ? chosen : -1;
}

}  // namespace

void CScript::SelectCommand() {
  if (!loaded_) return;
  const int i = PickByName(file_, kTabCmds, cmd::kName, cmd::kNameSize, "Select Command");
  if (i >= 0) Exec(GetWord(file_.Rec(kTabCmds, i), cmd::kFirst));
}

void CScript::SelectPanel() {
  if (!loaded_) return;
  const int i = PickByName(file_, kTabDrawPanels, dpanel::kName, dpanel::kNameSize, "Select Panel");
  if (i >= 0) GetScriptHostSeam().ShowPanel(*this, i);
}

std::vector<std::string> CScript::ProfileLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < file_.Count(kTabStmts); ++i) {
    const uint8_t* st = file_.Rec(kTabStmts, i);
    const uint32_t runs = uint32_t(GetWord(st, stmt::kRunCount));
    if (runs == 0) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%08u    %05d   %05u", uint32_t(GetWord(st, stmt::kDuration)),
                  GetWord(st, stmt::kRef), runs);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace script
