// The Statistics dialog: the register totals of the period for every voucher
// type, in the order of the sorted type names.
#include "browsers/ui/statdlg.h"

#include <cstdio>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "dialogs/daterangedlg.h"
#include "ids/dialogs/browsers.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"

namespace browsers {

namespace stat = dlgid::stat;

// Shows the count and total of vouchers per voucher type for one date range, and opens a type's
// register from its row. The rows come from types_, whose entry id is the type number that indexes
// both totals_ and model::kVouType. Compute refills totals_ for range_ and reloads the list, whose
// cell callback reads totals_, so a new range or a return from a register has to pass through
// Compute to be seen.
CStatDlg::CStatDlg(ReportOpener open, const core::DateRange* range)
    : CBaseDlg(stat::kDialog, nullptr, "DLG_STAT.HTM"), open_(std::move(open)), types_(model::VouTypeList()) {
  if (range) range_ = *range;
  else core::CurYearRange(range_);
}

bool CStatDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  list_.Attach(*this, stat::List);
  list_.SetCellText([this](int, int entry, int col) -> std::string {
    const int32_t type = entry >= 0 ? types_.IdOfEntry(entry) : -1;
    // A row without an entry arrives as -1, which must not index kVouType or totals_; its cells
    // stay blank.
    if (!model::IsVouType(type)) return {};
    if (col == 0) return model::kVouType[type].name;
    if (col == 1) return totals_.count[type] ? std::to_string(totals_.count[type]) : std::string();
    const int dec = core::CompanyCtx().decimals;
    return core::AmtEq(totals_.amount[type], 0, dec) ? std::string() : core::AmtText(totals_.amount[type], dec);
  });
  list_.Init(&types_, -1, {{"Voucher Type", 50, false}, {"Count", 20, true}, {"Transactions", 30, true}});
  On(stat::List, ui::kDblClick, [this] { Details(); });
  OnClick(stat::Details, [this] { Details(); });
  OnClick(stat::Change, [this] {
    // The range is edited on a copy, so cancelling leaves range_ and the shown totals as they
    // were.
    core::DateRange r = range_;
    if (dialogs::CDateRangeDlg(&r, Handle()).DoModal() != ui::kIdOk) return;
    range_ = r;
    Compute();
  });
  Compute();
  if (list_.GetRowCount() > 0) list_.SelectRow(0);
  return true;
}

void CStatDlg::Compute() {
  char text[80];
  core::DateRangeText(range_, text, sizeof text);
  SetText(stat::Range, text);
  model::VouList().RefreshCounts();
  // Starts from a fresh record so that nothing of the previous range carries over into the new
  // sums.
  totals_ = model::RegTotRec{};
  model::VouList().SumRegTot(range_, -1, totals_);
  list_.SaveSel();
  list_.Reload();
  list_.RestoreSel();
}

void CStatDlg::Details() {
  const int entry = list_.RowToItem(list_.GetSelRow());
  const int32_t type = entry >= 0 ? types_.IdOfEntry(entry) : -1;
  if (!model::IsVouType(type)) return;
  if (open_) open_(model::kVouType[type].regBr, range_, -1);
  // The totals are taken again once open_ returns, so vouchers changed by then are counted.
  Compute();
  SetFocus(stat::List);
}

}  // namespace browsers
