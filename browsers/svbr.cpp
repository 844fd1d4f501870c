// Saving, listing, editing and deleting saved browsers.
#include "core/store/section.h"
#include "browsers/svbr.h"

#include <algorithm>

#include "browsers/runner.h"
#include "browsers/script_set.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "script/format/ksb_file.h"
#include "script/script.h"
#include "core/values/textutil.h"
#include "platform/sys/fs.h"

namespace browsers {

// Turns a running browser into a saved record, and saves, edits, deletes, lists and reopens such
// records, kept as numbered files in one folder. Save and Edit show the dialog outside the write
// section and look the name up again inside it, because another computer may have changed the
// folder meanwhile. BuildList and Open find the script a record belongs to through BrowserOf, and
// Select offers what BuildList lets the user see.
SvBrFile SvBrFromBrowser(const SvBrSource& src, const BrDef& def, const std::vector<BrCol>& cols) {
  SvBrFile f;
  f.SetInt(kSvFrom, src.from);
  f.SetInt(kSvTo, src.to);
  // Only a single day equal to the work date counts as as-on; a browser saved for one earlier day
  // keeps its ordinary period.
  f.SetInt(kSvAsOn, src.from == src.to && src.from == src.workDate ? 1 : 0);
  f.SetInt(kSvBrowserId, src.browserId);
  f.SetInt(kSvCurAcc, src.curAcc);
  f.SetText(kSvName, kSvNameSize, def.title);
  f.SetText(kSvScript, kSvScriptSize, src.scriptName);
  f.SetInt(kSvColCount, int32_t(cols.size()));
  def.filter.Store(f.rec.data() + kSvFilter);
  // Each key takes 8 bytes, the column at +0 and the direction at +4, so the third key starts at
  // offset 16.
  for (size_t k = 0; k < 3; ++k) {
    f.SetInt(kSvSortKeys + 8 * k, def.sortKeys[k].column);
    f.SetInt(kSvSortKeys + 8 * k + 4, def.sortKeys[k].ascending);
  }
  for (size_t i = 0; i < def.optValues.size(); ++i) f.SetInt(kSvOptValues + 4 * i, def.optValues[i]);
  for (size_t i = 0; i < def.cusCols.size(); ++i) {
    f.SetInt(kSvCusCols + 8 * i, def.cusCols[i].code);
    f.SetInt(kSvCusCols + 8 * i + 4, def.cusCols[i].index);
  }
  f.SetInt(kSvCusCount, def.cusCount);
  f.SetInt(kSvUser, src.user);
  f.SetText(kSvParamText, kSvParamTextSize, src.paramText);
  f.SetInt(kSvVouSel, int32_t(def.vouSel));
  f.header = def.headerText;
  f.footer = def.footerText;
  // Internal columns are stored with flags 0 rather than skipped, so the entries still match the
  // column count stored above.
  for (const BrCol& c : cols)
    f.cols.push_back(SvBrColEntry{(c.flags & kColInternal) ? 0 : int32_t(c.flags & kColStoredBits), c.pos, c.pixelWidth,
                                  c.printWidth});
  return f;
}

// Loops until the record is written, the dialog is cancelled or a step fails. The record keeps its
// changes between rounds, so the dialog comes back with what was entered.
int CSvBr::Save(SvBrFile rec, int32_t user, const SvBrDialog& dialog) {
  for (;;) {
    if (!dialog(rec)) return -1;
    const std::string name = rec.Name();
    const int found = SvBrFindByName(folder_, name);
    if (found >= 0) {
      SvBrFile old;
      if (SvBrRead(SvBrPath(folder_, found), old) && old.Int(kSvUser) != user) {
        core::MsgBoxId(kMsgNotYours);
        continue;
      }
      if (!core::MsgBoxIdYesNo(kMsgOverwrite, name)) continue;
    }
    // The name is looked up again under the change section, so a browser
    // another computer saved under it meanwhile is neither doubled nor
    // overwritten unasked; then the answers above are asked again.
    core::WriteSection section(core::SectionId::kSavedBrowsers);
    if (!section) return -1;
    // -2 means the name's holder changed since the question was asked. If the name was free (-1)
    // and another computer has just saved it as number 7, 7 differs from -1 and nothing is
    // written. Otherwise the existing number is reused, or a new one claimed.
    const int n = SvBrFindByName(folder_, name) != found ? -2 : found >= 0 ? found : SvBrClaim(folder_);
    int written = 0;
    if (n >= 0) {
      written = SvBrWrite(SvBrPath(folder_, n), rec);
      // A number claimed for nothing is given back.
      if (!written && found < 0) plat::RemoveFile(SvBrPath(folder_, n));
    }
    // Ended before the loop goes round, so the dialog never waits for the user while other
    // computers are shut out.
    section.End();
    if (n == -2) continue;
    return written ? n : -1;
  }
}

int CSvBr::Edit(int n, int32_t user, const SvBrDialog& dialog) {
  SvBrFile rec;
  if (!SvBrRead(SvBrPath(folder_, n), rec)) return 0;
  if (rec.Int(kSvUser) != user) {
    core::MsgBoxId(kMsgNotYours);
    return 0;
  }
  for (;;) {
    if (!dialog(rec)) return 0;
    const int found = SvBrFindByName(folder_, rec.Name());
    // Finding the browser's own number is fine: the name was kept.
    if (found >= 0 && found != n) {
      core::MsgBoxId(kMsgNamePresent, "Saved browser", rec.Name());
      continue;
    }
    core::WriteSection section(core::SectionId::kSavedBrowsers);
    if (!section) return 0;
    const int now = SvBrFindByName(folder_, rec.Name());
    // -1 stands for a name taken in the meantime and sends the user back to the dialog, where the
    // check above reports it if the name stays. A failed write gives 0, which ends the loop.
    const int written = now < 0 || now == n ? SvBrWrite(SvBrPath(folder_, n), rec) : -1;
    section.End();
    if (written >= 0) return written;
  }
}

int CSvBr::Delete(int n, int32_t user) {
  SvBrFile rec;
  if (!SvBrRead(SvBrPath(folder_, n), rec)) return 0;
  if (rec.Int(kSvUser) != user) {
    core::MsgBoxId(kMsgNotYours);
    return 0;
  }
  core::WriteSection section(core::SectionId::kSavedBrowsers);
  if (!section) return 0;
  return plat::RemoveFile(SvBrPath(folder_, n)) ? 1 : 0;
}

std::vector<std::pair<int, std::string>> CSvBr::BuildList(int32_t user) const {
  std::vector<std::pair<int, std::string>> out;
  // Files and the temporaries an interrupted write left (read in their stead).
  std::vector<int> numbers;
  for (const std::string& name : plat::ListFolder(folder_, "svbr????*")) {
    // Accepts exactly eight characters, or those plus the temporary ending. Shorter names fail
    // both tests, so the four digits can be cut out below without running past the end.
    if (name.size() != 8 && name != name.substr(0, 8) + ".$$$") continue;
    const std::string digits = name.substr(4, 4);
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const int n = std::stoi(digits);
    // A file and its temporary share a number: svbr0012 and svbr0012.$$$ both give 12, listed
    // once.
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
  }
  for (int n : numbers) {
    SvBrFile f;
    if (!SvBrRead(SvBrPath(folder_, n), f)) continue;
    if (!f.Int(kSvForAll) && f.Int(kSvUser) != user) continue;
    // A browser the user may not open is not offered (one whose script or
    // browser is gone stays, so that it can be deleted).
    int index = -1;
    if (script::CScript* s = BrowserOf(f, index); s && !Runner().MayRun(*s, index, 0)) continue;
    out.emplace_back(n, f.Name());
  }
  // Case is ignored, and names equal but for case keep the order in which the folder listed them.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return plat::FoldCase(a.second) < plat::FoldCase(b.second);
  });
  return out;
}

int CSvBr::Open(int n, int32_t workDate, int32_t curFirstMonth) {
  SvBrFile f;
  if (!SvBrRead(SvBrPath(folder_, n), f)) return 0;
  int32_t from = 0, to = 0;
  SvBrMovePeriod(f, workDate, curFirstMonth, from, to);
  // The moved period goes into the copy in memory that is handed to the runner; the file keeps the
  // period it was saved with.
  f.SetInt(kSvFrom, from);
  f.SetInt(kSvTo, to);
  int index = -1;
  script::CScript* s = BrowserOf(f, index);
  if (!s) return 0;
  Runner().RunBrowser(*s, index, 0, &f);
  return 1;
}

// The index is set only on success, so callers must test the returned script first.
script::CScript* BrowserOf(const SvBrFile& f, int& index) {
  // The owning script by its saved name.
  const std::string name = f.Text(kSvScript, kSvScriptSize);
  ScriptSet& set = Scripts();
  script::CScript* s = nullptr;
  if (plat::EqualNoCase(name, "browse")) s = set.Browse();
  else if (plat::EqualNoCase(name, "company")) s = set.CompanyScript();
  else if (set.Module() && plat::EqualNoCase(name, set.Module()->GetName())) s = set.Module();
  // The folder's scripts are tried only when none of the fixed ones matched, and the first match
  // wins.
  for (const auto& folder : set.Folder())
    if (!s && folder && plat::EqualNoCase(name, folder->GetName())) s = folder.get();
  if (!s || !s->IsLoaded()) return nullptr;
  const script::KsbFile& file = s->File();
  const int32_t id = f.Int(kSvBrowserId);
  // The browser is found by its id, not by its place in the table, and that place is what the
  // caller gets back.
  for (int i = 0; i < file.Count(script::kTabBrowsers); ++i)
    if (script::GetWord(file.Rec(script::kTabBrowsers, i), script::brw::kId) == id) {
      index = i;
      return s;
    }
  return nullptr;
}

bool CSvBr::GetName(int n, std::string& name) const {
  SvBrFile f;
  if (!SvBrRead(SvBrPath(folder_, n), f)) return false;
  name = f.Name();
  return true;
}

int CSvBr::HotKeyText(int n, std::string& out) const {
  // The key function may be empty, and calling an empty std::function throws, hence the test.
  out = keyText_ ? keyText_(n) : std::string();
  return out.empty() ? 0 : 1;
}

int CSvBr::Select(int32_t user) const {
  core::PickRequest req;
  req.caption = "Select the browser";
  for (const auto& [n, name] : BuildList(user)) {
    std::string key;
    // The name is cut to 40 characters only when a key text follows it. The row carries the file
    // number, which becomes the result.
    req.rows.emplace_back(HotKeyText(n, key) ? name.substr(0, 40) + "  [" + key + "]" : name, n);
  }
  if (req.rows.empty()) return -1;
  // The first row is preselected; the host replaces it with the user's pick.
  req.chosen.push_back(req.rows.front().second);
  if (!core::GetHost().PickFromList(req) || req.chosen.empty()) return -1;
  return req.chosen.front();
}

}  // namespace browsers
