// The restore list dialog.
#include "exchange/ui/restoredlg.h"

#include <iterator>

#include "core/host/msgbox.h"
#include "dialogs/dlglayout.h"
#include "exchange/bkup.h"
#include "ids/dialogs/exchange.h"

namespace exchange {

namespace restore = dlgid::restore;

// The count under the list: the rows, the archives read and all there are;
// the rows once every archive is read.
constexpr int kMsgReading = 65118, kMsgListed = 65119;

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
    dialogs::StretchCtrlRight(*this, restore::Count, restore::Frame, true);
    dialogs::MoveCtrlBottom(*this, restore::Count, restore::Frame, true);
    dialogs::StretchCtrlBottom(*this, restore::List, restore::Count, false);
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
  return list_.RowTexts(list_.List().IdAt(row))[size_t(col)];
}

// The timer that reads the archives left.
constexpr int kReadTimer = 1;

void CRestoreDlg::Fill() {
  KillTimer(kReadTimer);
  list_.Begin(source_);
  SetRowCount(restore::List, 0);
  SetText(restore::Source, source_);
  ReadSlice(kFirstSlice, kFirstRows);
  // Interval 0: the next slice as soon as keys and paints are taken.
  if (!list_.Done()) SetTimer(kReadTimer, 0, [this] { ReadSlice(kSlice); });
}

void CRestoreDlg::ReadSlice(std::chrono::milliseconds budget, int most) {
  // The archive chosen is taken before the slice sorts new rows in.
  const int32_t chosen = ChosenId();
  list_.ReadFor(budget, most);
  ShowRows(chosen);
  if (list_.Done()) KillTimer(kReadTimer);
}

int32_t CRestoreDlg::ChosenId() {
  const int was = GetSelRow(restore::List);
  return was >= 0 && was < GetRowCount(restore::List) ? list_.List().IdAt(was) : -1;
}

void CRestoreDlg::ShowRows(int32_t chosen) {
  // The archive chosen stays chosen as rows sort in before it; the first
  // row is chosen once there is one.
  const int rows = list_.List().VisibleCount();
  SetRowCount(restore::List, rows);
  if (rows > 0) SelectRow(restore::List, chosen >= 0 ? list_.List().VisibleIndexOf(chosen) : 0);
  SetText(restore::Count, list_.Done() ? core::FormatMsgId(kMsgListed, rows)
                                   : core::FormatMsgId(kMsgReading, rows, list_.ReadCount(), list_.Total()));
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
