// CRowPickDlg: sorting, quick search and moving on of the picker lists.
#include "vouentry/rowpick.h"
#include "ids/dialogs/vouentry.h"

namespace vouentry {

namespace ctl = dlgid::row_pick;

void CRowPickDlg::InitOrderControls(const std::vector<std::string>& titles) {
  for (int id : {int(ctl::SortCol), int(ctl::QuickCol)}) {
    ResetContent(id);
    for (const std::string& t : titles) AddString(id, t);
  }
  SetCurSel(ctl::SortCol, sortCol_);
  SetCurSel(ctl::QuickCol, quickCol_);
  CheckRadio(ctl::Asc, ctl::Desc, ascending_ ? ctl::Asc : ctl::Desc);
}

void CRowPickDlg::WireListControls() {
  On(ctl::SortCol, ui::kSelChange, [this] {
    sortCol_ = GetCurSel(ctl::SortCol);
    Resort();
  });
  On(ctl::QuickCol, ui::kSelChange, [this] {
    quickCol_ = GetCurSel(ctl::QuickCol);
    Resort();
  });
  OnClick(ctl::Asc, [this] {
    ascending_ = true;
    Resort();
  });
  OnClick(ctl::Desc, [this] {
    ascending_ = false;
    Resort();
  });
  OnChar(ctl::List, [this](int ch) { return OnListChar(ch); });
}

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
