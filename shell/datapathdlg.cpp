// The Data Path list over the settings' data folders.
#include "shell/datapathdlg.h"

#include "core/company/global.h"
#include "core/values/textutil.h"
#include "ids/dialogs/shell.h"
#include "platform/ui/sys.h"

namespace shell {

namespace ctl = dlgid::data_path;

namespace {
core::ProgCnf& Cnf() { return core::Global().cnf; }

std::string RowText(int row) {
  if (row == 0) return "KORVO Path (" + core::Global().DefaultDataFolder() + ")";
  return Cnf().DataFolder(row);
}
}  // namespace

CDataPathDlg::CDataPathDlg(ui::WindowHandle parent) : dialogs::CBaseDlg(ctl::kDialog, parent, "DLG_LST_DP.HTM") {
  OnClick(ctl::Browse, [this] { Browse(); });
  OnClick(ctl::AddToList, [this] { AddToList(); });
  OnClick(ctl::DeleteFromList, [this] { DeleteFromList(); });
  OnClick(ctl::SetDefault, [this] { SetDefault(); });
  On(ctl::Folders, ui::kSelChange, [this] { OnSelect(); });
}

std::string CDataPathDlg::RowPath(int row) {
  return row == 0 ? core::Global().DefaultDataFolder() : Cnf().DataFolder(row);
}

bool CDataPathDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  core::ProgCnf& cnf = Cnf();
  if (cnf.DataFolderCount() <= 0) cnf.SetDataFolderCount(1);
  if (cnf.DataFolderCount() > core::ProgCnf::kMaxDataFolders) cnf.SetDataFolderCount(core::ProgCnf::kMaxDataFolders);
  if (cnf.DefaultDataFolder() < 0 || cnf.DefaultDataFolder() >= cnf.DataFolderCount()) cnf.SetDefaultDataFolder(0);
  SetLimit(ctl::Path, 255);
  Fill();
  SetCurSel(ctl::Folders, cnf.DefaultDataFolder());
  OnSelect();
  return true;
}

void CDataPathDlg::Fill() {
  ResetContent(ctl::Folders);
  for (int i = 0; i < Cnf().DataFolderCount(); ++i) AddString(ctl::Folders, RowText(i));
  ShowDefault();
}

void CDataPathDlg::ShowDefault() { SetText(ctl::DefaultFolder, RowText(Cnf().DefaultDataFolder())); }

void CDataPathDlg::OnSelect() {
  int row = GetCurSel(ctl::Folders);
  if (row >= 0) SetText(ctl::Path, RowPath(row));
}

void CDataPathDlg::Browse() {
  std::string folder = GetText(ctl::Path);
  if (ui::PickFolder("Select", folder)) SetText(ctl::Path, folder);
}

void CDataPathDlg::AddToList() {
  core::ProgCnf& cnf = Cnf();
  int count = cnf.DataFolderCount();
  if (count >= core::ProgCnf::kMaxDataFolders) return;
  std::string path = GetText(ctl::Path);
  if (!core::IsDataPathOk(path)) return;
  for (int i = 0; i < count; ++i)
    if (core::EqualNoCase(RowPath(i), path)) return;
  cnf.SetDataFolder(count, path);
  cnf.SetDataFolderCount(count + 1);
  AddString(ctl::Folders, path);
  SetCurSel(ctl::Folders, count);
  core::Global().SaveCnf();
}

void CDataPathDlg::DeleteFromList() {
  core::ProgCnf& cnf = Cnf();
  int row = GetCurSel(ctl::Folders);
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
  int row = GetCurSel(ctl::Folders);
  if (row < 0) return;
  Cnf().SetDefaultDataFolder(row);
  ShowDefault();
  core::Global().SaveCnf();
}

void CDataPathDlg::OnOK() {
  std::string path = GetText(ctl::Path);
  if (!core::IsDataPathOk(path)) return;
  m_path = path;
  EndDialog(ui::kIdOk);
}

}  // namespace shell
