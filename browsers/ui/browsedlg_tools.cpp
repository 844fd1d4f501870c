// The browser window's voucher tools and helpers: the export of the listed
// vouchers, Add and Copy Voucher, the calculator and the help topic.
#include "browsers/rows.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/vou_export.h"
#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "core/values/listbox.h"
#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"
#include "dialogs/calcdlg.h"
#include "dialogs/pickdlg.h"
#include "browsers/runner.h"
#include "ids/dialogs/browsers.h"
#include "script/format/ksb_file.h"
#include "model/vouchers/store/cpvou.h"
#include "platform/ui/sys.h"
#include "script/script.h"
#include "vouentry/lstvou.h"

namespace browsers {

namespace browse = dlgid::browse;

namespace {
constexpr int kMsgWithMasters = 1400;
}  // namespace

bool CBrowseDlg::PickExportFile(std::string& path) {
  // When set, this callback replaces the dialog, and its path is used as it stands, without an
  // added extension.
  if (pickSaveFile) return pickSaveFile(path);
  if (!ui::PickSaveFile("Export Vouchers", "Text Files (*.txt)", path)) return false;
  // Only the name after the last slash is searched: /data/v1.2/march has its dot in a folder and
  // becomes /data/v1.2/march.txt. Without a slash, npos + 1 wraps to 0 and the whole path is
  // searched.
  if (path.find('.', path.find_last_of('/') + 1) == std::string::npos) path += ".txt";
  return true;
}

// Returns 0 when a check refuses or the user cancels, otherwise the result of the export. The
// rights and the list are checked before any question is put.
int CBrowseDlg::OnExportVouchers() {
  if (!core::Company().HasRight(core::kRightExport, 0, {.change = false, .tell = true})) return 0;
  // With kBrOp set, one row alone is not enough to export: at least two are needed.
  const bool op = Def().flags & kBrOp;
  if (!IsVou() || RowCount() < (op ? 2 : 1)) return 0;
  int key = -1;
  // Looks from the current column towards the first, in declared order, for the nearest voucher id
  // column; the one found supplies the ids for the whole list.
  for (int c = DeclaredIndex(Def().curCol); c >= 0 && key < 0; --c) {
    const BrCol& col = ctx_->run.cols[size_t(c)];
    if ((col.flags & kColId) && col.type == kColTypeVoucher) key = c;
  }
  if (key < 0) return 0;
  // Only the vouchers the user may view are written; none: refused before
  // anything is asked.
  int leftOut = 0;
  const std::vector<int32_t> viewable = ViewableVouchers(ListedVouchers(ctx_->run, key), leftOut);
  if (!MayViewAny(viewable, leftOut)) return 0;
  std::string path;
  if (!PickExportFile(path)) return 0;
  // A file that may not be written is refused before anything more is asked.
  if (core::RefuseNamedFile(path)) return 0;
  const bool masters = core::MsgBoxIdYesNo(kMsgWithMasters) != 0;
  const int done = ExportListedVouchers(ctx_->run, key, path, masters);
  // The path is remembered, and the left-out vouchers reported, only after an export that
  // succeeded.
  if (done) {
    lastExport_ = path;
    model::TellVouchersLeftOut(leftOut);
  }
  return done;
}

void CBrowseDlg::OnAddVoucher() {
  if (!core::Company().HasRight(0, 0, {.change = true, .tell = true})) return;
  vouentry::CLstVou(Handle()).DoModal();
  // The browser is regenerated however the voucher list was closed, since its rows may be out of
  // date.
  EndDialog(kEndRegenerate);
}

void CBrowseDlg::OnCopyVoucher() {
  if (!RowCount()) return;
  for (int c = DeclaredIndex(Def().curCol); c >= 0; --c) {
    const BrCol& col = ctx_->run.cols[size_t(c)];
    if (!(col.flags & kColId) || col.type != kColTypeVoucher) continue;
    uint32_t f = 0;
    const int32_t id = GetCellInt(ctx_->run, Def().curRow, c, &f);
    // A blank cell or an id of -1 stands for no voucher, so there is nothing to copy.
    if (!(f & kCellBlank) && id != -1) model::CpVou().CopyVoucher(id);
  }
}

// Collects the browsers of the same script that share the current one's group. The list comes back
// empty without a script or with an index outside the table, and OnModes then shows nothing.
core::ListboxServer CBrowseDlg::ModeList() const {
  core::ListboxServer list;
  if (!ctx_ || !ctx_->script || ctx_->index < 0) return list;
  const script::KsbFile& f = ctx_->script->File();
  const int n = f.Count(script::kTabBrowsers);
  if (ctx_->index >= n) return list;
  const int32_t group = script::GetWord(f.Rec(script::kTabBrowsers, ctx_->index), script::brw::kGroup);
  // The count of all browsers is the upper bound; those of other groups are not added.
  list.Alloc(n);
  for (int b = 0; b < n; ++b) {
    const uint8_t* rec = f.Rec(script::kTabBrowsers, b);
    if (script::GetWord(rec, script::brw::kGroup) == group)
      list.Add(script::GetText(rec, script::brw::kMode, script::brw::kModeSize), b);
  }
  list.ShowAll();
  return list;
}

void CBrowseDlg::OnModes() {
  core::ListboxServer list = ModeList();
  if (!list.Count()) return;
  dialogs::CLstDlg pick(&list, "Select Mode", {.curId = ctx_->index, .mustChoose = true}, Handle());
  if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) return;
  // The list's ids are browser indexes in the script, so the choice can be stored as it is. It is
  // set before the dialog ends, ready for whoever handles kEndMode.
  drill_ = pick.ResultId();
  EndDialog(kEndMode);
}

void CBrowseDlg::OnCalculator() { dialogs::CCalcDlg(Handle()).DoModal(); }

std::string CBrowseDlg::HelpTopicName() const {
  // The topic of the running browser's group, which its modes share.
  std::string name;
  if (ctx_ && ctx_->script && ctx_->script->IsLoaded()) {
    const script::KsbFile& f = ctx_->script->File();
    if (ctx_->index >= 0 && ctx_->index < f.Count(script::kTabBrowsers)) {
      const int32_t group = script::GetWord(f.Rec(script::kTabBrowsers, ctx_->index), script::brw::kGroup);
      // The group number comes from the script file, so it is checked against the table before
      // use. Without a valid group the topic is br_.htm.
      if (group >= 0 && group < f.Count(script::kTabGroups))
        name = script::GetText(f.Rec(script::kTabGroups, group), script::group::kName, script::group::kNameSize);
    }
  }
  return "br_" + name + ".htm";
}

void CBrowseDlg::ShowHelp() { dialogs::ShowHelpTopic(HelpTopicName()); }

}  // namespace browsers
