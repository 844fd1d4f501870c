// The restore list dialog.
#include "exchange/ui/restoredlg.h"

#include <iterator>

#include "dialogs/dlglayout.h"
#include "exchange/bkup.h"
#include "ids/dialogs/exchange.h"

namespace exchange {

namespace restore = dlgid::restore;

CRestoreDlg::CRestoreDlg(std::string source, std::function<bool(std::string&)> selectDrive,
                         ui::WindowHandle parent)
    : dialogs::CBaseDlg(restore::kDialog, parent, ""), source_(std::move(source)), selectDrive_(std::move(selectDrive)) {
  OnClick(restore::ChangeDrive, [this] { ChangeDrive(); });
  On(restore::List, ui::kDblClick, [this] { OnOK(); });
}

bool CRestoreDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  chosen_.clear();
  const int buttons[] = {ui::kIdOk, ui::kIdCancel, restore::ChangeDrive};
  if (dialogs::FitDlgToView(*this, 5, 150, buttons, int(std::size(buttons)), nullptr)) {
    dialogs::StretchCtrlRight(*this, restore::List, restore::Frame, true);
    dialogs::StretchCtrlBottom(*this, restore::List, restore::Frame, true);
  }
  // Name gives up room so the longest heading and a folder name show whole.
  AddColumn(restore::List, "Name", 31);
  AddColumn(restore::List, "Years", 14);
  AddColumn(restore::List, "Data Entered Up To", 19);
  AddColumn(restore::List, "Directory", 19);
  AddColumn(restore::List, "Backup Date", 17);
  SetCellSource(restore::List, [this](int row, int col) { return Cell(row, col); });
  Fill();
  return true;
}

std::string CRestoreDlg::Cell(int row, int col) const {
  if (row < 0 || row >= list_.List().VisibleCount() || col < 0 || col > 4) return "";
  const int32_t slot = list_.List().IdAt(row);
  return RestoreRowTexts(list_.ArchiveOf(slot), list_.InfoOf(slot))[size_t(col)];
}

void CRestoreDlg::Fill() {
  const int rows = list_.Fill(source_);
  SetRowCount(restore::List, rows);
  if (rows > 0) SelectRow(restore::List, 0);
  SetText(restore::Source, source_);
}

void CRestoreDlg::OnOK() {
  const int row = GetSelRow(restore::List);
  if (row < 0 || row >= list_.List().VisibleCount()) return;
  chosen_ = list_.ArchiveOf(list_.List().IdAt(row));
  info_ = list_.InfoOf(list_.List().IdAt(row));
  EndDialog(ui::kIdOk);
}

void CRestoreDlg::ChangeDrive() {
  std::string drive;
  if (!selectDrive_ || !selectDrive_(drive)) return;
  source_ = CBkup::BackupDest(drive);
  Fill();
}

}  // namespace exchange
