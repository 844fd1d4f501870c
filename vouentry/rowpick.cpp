// CRowPickDlg: sorting, quick search and moving on of the picker lists.
#include "vouentry/rowpick.h"
#include "ids/dialogs/vouentry.h"

namespace vouentry {

namespace row_pick = dlgid::row_pick;

// Keeps a picker's record file, quick search and list in step. A change of column or direction is
// stored and passed to the subclass's Resort, which sorts with SortRows, refills the quick search
// and ends with ShowRows. The quick search ids are file row numbers, so a sort without a refill
// would point entries at the wrong records.
void CRowPickDlg::InitOrderControls(const std::vector<std::string>& titles) {
  for (int id : {int(row_pick::SortCol), int(row_pick::QuickCol)}) {
    ResetContent(id);
    for (const std::string& t : titles) AddString(id, t);
  }
  SetCurSel(row_pick::SortCol, sortCol_);
  SetCurSel(row_pick::QuickCol, quickCol_);
  CheckRadio(row_pick::Asc, row_pick::Desc, ascending_ ? row_pick::Asc : row_pick::Desc);
}

void CRowPickDlg::WireListControls() {
  On(row_pick::SortCol, ui::kSelChange, [this] {
    sortCol_ = GetCurSel(row_pick::SortCol);
    Resort();
  });
  On(row_pick::QuickCol, ui::kSelChange, [this] {
    quickCol_ = GetCurSel(row_pick::QuickCol);
    Resort();
  });
  OnClick(row_pick::Asc, [this] {
    ascending_ = true;
    Resort();
  });
  OnClick(row_pick::Desc, [this] {
    ascending_ = false;
    Resort();
  });
  OnChar(row_pick::List, [this](int ch) { return OnListChar(ch); });
}

// Descending order negates the comparison, so rows that compare equal stay equal in both
// directions.
void CRowPickDlg::SortRows(size_t size, const core::RecCompare& compare) {
  const bool asc = ascending_;
  core::SortRecordFile(file_, size, rows_, [asc, &compare](const uint8_t* a, const uint8_t* b) {
    const int c = compare(a, b);
    return asc ? c : -c;
  });
}

void CRowPickDlg::ShowRows() {
  quick_.ShowAll();
  list_.SaveSel();
  list_.Reload();
  list_.RestoreSel();
}

void CRowPickDlg::ReloadToNextRow() {
  const int sel = list_.GetSelRow();
  list_.Reload();
  if (sel + 1 < list_.GetRowCount()) list_.SelectRow(sel + 1);
  else SetFocus(ui::kIdOk);
}

// Goes from list row to quick search entry to file row, and gives -1 when any step finds nothing.
int CRowPickDlg::SelectedRecord() const {
  const int entry = list_.RowToItem(list_.GetSelRow());
  if (entry < 0) return -1;
  const int n = quick_.IdOfEntry(entry);
  return n >= 0 && n < rows_ ? n : -1;
}

void CRowPickDlg::OnDestroy() {
  file_.Close();
  CBaseDlg::OnDestroy();
}

}  // namespace vouentry
