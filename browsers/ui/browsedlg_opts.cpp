// The browser window's remaining tools: Enter in a reconciliation browser,
// the script's Options, the custom-field columns, Stock in Hand and Daily
// Balances.
#include <algorithm>
#include <utility>
#include <vector>

#include "browsers/report_rights.h"
#include "browsers/rows.h"
#include "browsers/runner.h"
#include "browsers/running_total.h"
#include "browsers/ui/broptdlg.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/ui/dailybaldlg.h"
#include "browsers/ui/recondate.h"
#include "core/values/textutil.h"
#include "ids/dialogs/browsers.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace browse = dlgid::browse;

namespace {

// Reconciliation rows hold the voucher id in declared column 0; the voucher
// date and the reconciliation date are the date columns the browse script
// names so. Cleared entries show no voucher date and pending ones no
// reconciliation date: those come from the stored voucher and are not shown.
constexpr int kRecoId = 0;
constexpr const char* kRecoVouDateTitle = "Date";
constexpr const char* kRecoDateTitle = "Reconciled";

// The declared date column titled `title`; -1 when the browser has none.
int DateColumn(const BrRun& run, const char* title) {
  for (int c = 0; c < run.ColCount(); ++c)
    if (run.cols[size_t(c)].type == kColTypeDate && core::EqualNoCase(run.cols[size_t(c)].title, title)) return c;
  return -1;
}

constexpr int kMaxCusFields = 60;

}  // namespace

void CBrowseDlg::OnReconcile() {
  BrRun& run = ctx_->run;
  const int32_t row = Def().curRow;
  if (run.ColCount() <= kRecoId || run.cols[size_t(kRecoId)].type != kColTypeVoucher) return;
  uint32_t idFlags = 0;
  const int32_t id = GetCellInt(run, row, kRecoId, &idFlags);
  model::VouHdr h;
  if (id == -1 || (idFlags & kCellBlank) || !model::VouList().GetHdr(id, h)) return;
  const int dateCol = DateColumn(run, kRecoVouDateTitle), recoCol = DateColumn(run, kRecoDateTitle);
  const core::PackedDate vouDate = dateCol >= 0 ? GetCellInt(run, row, dateCol) : h.date;
  core::PackedDate recon = core::kNoDate;
  if (model::VouList().IsReconciled(id)) recon = recoCol >= 0 ? GetCellInt(run, row, recoCol) : h.reConDate;
  CReconDate dlg(&vouDate, &recon, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  if (!model::VouList().SetReconDate(id, recon)) return;
  // The cleared entries keep their order by date and their balance with it;
  // an entry that leaves them has its rows made again.
  const int32_t now = ReDateRow(run, order_, row, kRecoId, recoCol, recon);
  if (now < 0) {
    EndDialog(kEndRegenerate);
    return;
  }
  if (now != row) MoveTo(now, Def().curCol);
  Invalidate();
}

void CBrowseDlg::OnBrOptions() {
  if (!ctx_->script || !Def().optCount) return;
  std::array<int32_t, kMaxOptValues> values = Def().optValues;
  if (!EditBrOptions(*ctx_->script, ctx_->index, values) || values == Def().optValues) return;
  Def().optValues = values;
  EndDialog(kEndRegenerate);
}

void CBrowseDlg::OnAddCusFields() {
  BrDef& d = Def();
  const uint32_t kinds = d.flags & kBrCusAny;
  if (!kinds) return;
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < std::clamp(d.cusCount, 0, kMaxCusCols); ++i)
    pairs.emplace_back(d.cusCols[size_t(i)].code, d.cusCols[size_t(i)].index);
  const std::vector<std::pair<int, int>> before = pairs;
  if (!model::CusData().SelectFields(pairs, kinds, kMaxCusFields) || pairs == before) return;
  d.cusCount = int32_t(std::min<size_t>(pairs.size(), size_t(kMaxCusCols)));
  for (size_t i = 0; i < d.cusCols.size(); ++i)
    d.cusCols[i] = i < pairs.size() ? CusCol{pairs[i].first, pairs[i].second} : CusCol{};
  drill_ = ctx_->index;
  EndDialog(kEndCusCols);
}

void CBrowseDlg::OnEvalStock() {
  if (stockInHand) stockInHand();
  EndDialog(kEndRegenerate);
}

void CBrowseDlg::OnDailyBalances() {
  uint32_t f = 0;
  const int32_t v = CmdCellValue(&f);
  if (v == -1 || (f & kCellBlank) || cmdCol_ < 0) return;
  drill_ = v;
  const int type = Col(cmdCol_).type;
  int index = -1;
  bool group = false;
  if (type == kColTypeAccount) {
    index = v;
  } else if (type == kColTypeGroup) {
    index = v;
    group = true;
  } else if (type == kColTypeLabel) {
    const int kind = LabelKind(v);
    if (GroupLabel(kind)) group = true;
    else if (!AccLabel(kind)) return;
    index = LabelIndex(v);
  } else {
    return;
  }
  if (group ? !model::GrpList().IsInUse(index) : !model::AccList().IsLive(index)) return;
  // Its list offers every account's figures: the right of the ledgers.
  if (!MayOpen(NeedOfGroup(kDailyBalances), 1)) return;
  const int kind = model::GrpList().GetKind(group ? index : model::AccList().GetGroup(index));
  CDailyBalDlg({.index = index, .kind = kind, .isGroup = group, .monthPos = 0}).DoModal();
  if (type == kColTypeAccount) EndDialog(kEndAccBal);
}

}  // namespace browsers
