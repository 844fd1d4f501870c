// The Data Path list over the settings' data folders.
#include "shell/datapathdlg.h"

#include "core/global.h"
#include "core/textutil.h"
#include "platform/ui/sys.h"

namespace shell {

namespace {
core::ProgCnf& Cnf() { return core::Global().cnf; }

std::string RowText(int row) {
  if (row == 0) return "KORVO Path (" + core::Global().DefaultDataFolder() + ")";
  return Cnf().DataFolder(row);
}
}  // namespace

CDataPathDlg::CDataPathDlg(ui::WindowHandle parent) : CBaseDlg(311, parent, "DLG_LST_DP.HTM", 1, 0, 1) {
  OnClick(1201, [this] { Browse(); });
  OnClick(1013, [this] { AddToList(); });
  OnClick(1015, [this] { DeleteFromList(); });
  OnClick(1879, [this] { SetDefault(); });
  On(1004, ui::kSelChange, [this] { OnSelect(); });
}

std::string CDataPathDlg::RowPath(int row) {
  return row == 0 ? core::Global().DefaultDataFolder() : Cnf().DataFolder(row);
}

bool CDataPathDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  core::ProgCnf& cnf = Cnf();
  if (cnf.DataFolderCount() <= 0) cnf.SetDataFolderCount(1);
  if (cnf.DataFolderCount() > core::ProgCnf::kMaxDataFolders) cnf.SetDataFolderCount(core::ProgCnf::kMaxDataFolders);
  if (cnf.DefaultDataFolder() < 0 || cnf.DefaultDataFolder() >= cnf.DataFolderCount()) cnf.SetDefaultDataFolder(0);
  SetLimit(1169, 255);
  Fill();
  SetCurSel(1004, cnf.DefaultDataFolder());
  OnSelect();
  return true;
}

void CDataPathDlg::Fill() {
  ResetContent(1004);
  for (int i = 0; i < Cnf().DataFolderCount(); ++i) AddString(1004, RowText(i));
  ShowDefault();
}

void CDataPathDlg::ShowDefault() { SetText(1449, RowText(Cnf().DefaultDataFolder())); }

void CDataPathDlg::OnSelect() {
  int row = GetCurSel(1004);
  if (row >= 0) SetText(1169, RowPath(row));
}

void CDataPathDlg::Browse() {
  std::string folder = GetText(1169);
  if (ui::PickFolder("Select", folder)) SetText(1169, folder);
}

void CDataPathDlg::AddToList() {
  core::ProgCnf& cnf = Cnf();
  int count = cnf.DataFolderCount();
  if (count >= core::ProgCnf::kMaxDataFolders) return;
  std::string path = GetText(1169);
  if (!core::IsDataPathOk(path)) return;
  for (int i = 0; i < count; ++i)
    if (core::EqualNoCase(RowPath(i), path)) return;
  cnf.SetDataFolder(count, path);
  cnf.SetDataFolderCount(count + 1);
  AddString(1004, path);
  SetCurSel(1004, count);
  core::Global().SaveCnf();
}

void CDataPathDlg::DeleteFromList() {
  core::ProgCnf& cnf = Cnf();
  int row = GetCurSel(1004);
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
  int row = GetCurSel(1004);
  if (row < 0) return;
  Cnf().SetDefaultDataFolder(row);
  ShowDefault();
  core::Global().SaveCnf();
}

void CDataPathDlg::OnOK() {
  std::string path = GetText(1169);
  if (!core::IsDataPathOk(path)) return;
  m_path = path;
  EndDialog(ui::kIdOk);
}

}  // namespace shell
