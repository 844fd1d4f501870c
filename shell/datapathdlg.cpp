// The Data Path list over the settings' data folders.
#include "shell/datapathdlg.h"

#include "core/company/global.h"
#include "core/values/textutil.h"
#include "ids/dialogs/shell.h"
#include "platform/ui/sys.h"

namespace shell {

namespace data_path = dlgid::data_path;

namespace {
// Edits the list of data folders in the program's shared settings and hands one folder to the
// caller in m_path. Row i of the list box stands for slot i of the settings, except that row 0
// shows the program's default data folder in place of a stored one. Adding, deleting and setting
// the default change the settings and save them at once, so Cancel does not undo them. The caller
// gets what the Path field holds on OK, which need not be in the list.
core::ProgCnf& Cnf() { return core::Global().cnf; }

std::string RowText(int row) {
  if (row == 0) return "KORVO Path (" + core::Global().DefaultDataFolder() + ")";
  return Cnf().DataFolder(row);
}
}  // namespace

CDataPathDlg::CDataPathDlg(ui::WindowHandle parent) : dialogs::CBaseDlg(data_path::kDialog, parent, "DLG_LST_DP.HTM") {
  OnClick(data_path::Browse, [this] { Browse(); });
  OnClick(data_path::AddToList, [this] { AddToList(); });
  OnClick(data_path::DeleteFromList, [this] { DeleteFromList(); });
  OnClick(data_path::SetDefault, [this] { SetDefault(); });
  On(data_path::Folders, ui::kSelChange, [this] { OnSelect(); });
}

std::string CDataPathDlg::RowPath(int row) {
  return row == 0 ? core::Global().DefaultDataFolder() : Cnf().DataFolder(row);
}

// Brings the count into 1..kMaxDataFolders and the default into the list before Fill, since row 0
// must exist and the default's text is looked up by its index. The repaired values are not saved
// here.
bool CDataPathDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  core::ProgCnf& cnf = Cnf();
  if (cnf.DataFolderCount() <= 0) cnf.SetDataFolderCount(1);
  if (cnf.DataFolderCount() > core::ProgCnf::kMaxDataFolders) cnf.SetDataFolderCount(core::ProgCnf::kMaxDataFolders);
  if (cnf.DefaultDataFolder() < 0 || cnf.DefaultDataFolder() >= cnf.DataFolderCount()) cnf.SetDefaultDataFolder(0);
  SetLimit(data_path::Path, 255);
  Fill();
  SetCurSel(data_path::Folders, cnf.DefaultDataFolder());
  OnSelect();
  return true;
}

void CDataPathDlg::Fill() {
  ResetContent(data_path::Folders);
  for (int i = 0; i < Cnf().DataFolderCount(); ++i) AddString(data_path::Folders, RowText(i));
  ShowDefault();
}

void CDataPathDlg::ShowDefault() { SetText(data_path::DefaultFolder, RowText(Cnf().DefaultDataFolder())); }

void CDataPathDlg::OnSelect() {
  int row = GetCurSel(data_path::Folders);
  if (row >= 0) SetText(data_path::Path, RowPath(row));
}

void CDataPathDlg::Browse() {
  std::string folder = GetText(data_path::Path);
  if (ui::PickFolder("Select", folder)) SetText(data_path::Path, folder);
}

void CDataPathDlg::AddToList() {
  core::ProgCnf& cnf = Cnf();
  int count = cnf.DataFolderCount();
  if (count >= core::ProgCnf::kMaxDataFolders) return;
  std::string path = GetText(data_path::Path);
  if (!core::IsDataPathOk(path)) return;
  // Compares through RowPath, not the stored slots, so the folder behind row 0 counts as a
  // duplicate too; case is ignored.
  for (int i = 0; i < count; ++i)
    if (core::EqualNoCase(RowPath(i), path)) return;
  cnf.SetDataFolder(count, path);
  cnf.SetDataFolderCount(count + 1);
  AddString(data_path::Folders, path);
  SetCurSel(data_path::Folders, count);
  core::Global().SaveCnf();
}

// Closes the gap and moves the default along. With four rows, deleting row 1 shifts rows 2 and 3
// down and blanks slot 3; a default of 3 becomes 2, and a default of 1 falls back to 0. Row 0
// cannot be deleted.
void CDataPathDlg::DeleteFromList() {
  core::ProgCnf& cnf = Cnf();
  int row = GetCurSel(data_path::Folders);
  int count = cnf.DataFolderCount();
  if (row <= 0 || row >= count) return;
  for (int i = row; i + 1 < count; ++i) cnf.SetDataFolder(i, cnf.DataFolder(i + 1));
  cnf.SetDataFolder(count - 1, "");
  cnf.SetDataFolderCount(count - 1);
  if (cnf.DefaultDataFolder() == row) cnf.SetDefaultDataFolder(0);
  else if (cnf.DefaultDataFolder() > row) cnf.SetDefaultDataFolder(cnf.DefaultDataFolder() - 1);
  Fill();
  core::Global().SaveCnf();
}

void CDataPathDlg::SetDefault() {
  int row = GetCurSel(data_path::Folders);
  if (row < 0) return;
  Cnf().SetDefaultDataFolder(row);
  ShowDefault();
  core::Global().SaveCnf();
}

void CDataPathDlg::OnOK() {
  std::string path = GetText(data_path::Path);
  if (!core::IsDataPathOk(path)) return;
  m_path = path;
  EndDialog(ui::kIdOk);
}

}  // namespace shell
