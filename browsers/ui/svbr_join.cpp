// The saved browsers of the open company, joined to the runner and the menu.
#include "browsers/ui/svbr_join.h"

#include "browsers/runner.h"
#include "browsers/ui/svbrdlgs.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/global.h"
#include "script/format/ksb_file.h"
#include "script/script.h"

namespace browsers {
namespace {

// Ties the saved browsers in the open company's folder to the program. The runner's saveBrowser
// hook turns a script's browser into a record and saves it through the Save Browser dialog, while
// the other functions list, pick, name and open saved browsers by number. Each use builds its own
// CSvBr on the current company folder, so nothing is held here between calls.
int SaveDialog(SvBrFile& rec) { return CBrSaveDlg(rec).DoModal() == ui::kIdOk ? 1 : 0; }

}  // namespace

void JoinSavedBrowsers(core::Joins& joins) {
  joins.Fill(Runner().saveBrowser, [](script::BrowseContext& ctx) {
    if (!ctx.script || !core::Company().isOpen) return;
    script::CScript& s = *ctx.script;
    const uint8_t* rec = s.File().Rec(script::kTabBrowsers, ctx.index);
    SvBrSource src;
    src.scriptName = s.GetName();
    // The browser is identified by the id in its script record, not by ctx.index, which only
    // locates that record in the table.
    src.browserId = script::GetWord(rec, script::brw::kId);
    src.from = s.ActivePeriod().from;
    src.to = s.ActivePeriod().to;
    src.curAcc = s.ActivePeriod().curAcc;
    // A negative kParam means no parameter: the text is not looked up and paramText stays empty.
    if (script::GetWord(rec, script::brw::kParam) >= 0)
      src.paramText = s.StringAt(script::GetWord(rec, script::brw::kParamText));
    src.workDate = core::Company().hdr.curDate;
    src.user = core::Company().curUser;
    CSvBr(core::Company().FolderPath()).Save(SvBrFromBrowser(src, ctx.run.def, ctx.run.cols), src.user, SaveDialog);
  });
}

void ShowSavedBrowsers(const SvBrKeyText& keyText) {
  if (!core::Company().isOpen) return;
  CSvBr svbr(core::Company().FolderPath(), keyText);
  // Both the dialog and the hot-key callback refer to the local svbr, which works because DoModal
  // returns before svbr goes out of scope.
  CLstSvBr(svbr, core::Company().curUser, [](int n) { OpenSavedBrowser(n); }, [&svbr](int n) {
    std::string key;
    svbr.HotKeyText(n, key);
    return key;
  }).DoModal();
}

int SelectSavedBrowser(const SvBrKeyText& keyText) {
  if (!core::Company().isOpen) return -1;
  return CSvBr(core::Company().FolderPath(), keyText).Select(core::Company().curUser);
}

bool SavedBrowserName(int n, std::string& name) {
  // Asked while the company opens (its hot keys are checked before the
  // company counts as open), so only the folder is needed.
  return CSvBr(core::Company().FolderPath()).GetName(n, name);
}

void OpenSavedBrowser(int n) {
  if (!core::Company().isOpen) return;
  CSvBr(core::Company().FolderPath()).Open(n, core::Company().hdr.curDate, core::CompanyCtx().firstMonth);
}

}  // namespace browsers
