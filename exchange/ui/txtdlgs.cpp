// The Import Options and Export dialogs and the two commands.
#include "exchange/ui/txtdlgs.h"

#include "core/company/global.h"
#include "core/store/sync.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "ids/dialogs/exchange.h"

namespace exchange {

CImpOptDlg::CImpOptDlg(ui::WindowHandle parent)
    : shell::CBaseDlg(dlgid::imp_opt::kDialog, parent, "DLG_IMPORTOPT.HTM") {
  OnClick(kIgnore, [this] { UpdateOverwrite(); });
}

bool CImpOptDlg::OnInitDialog() {
  shell::CBaseDlg::OnInitDialog();
  SetCheck(kIgnore, core::Global().importKeepExisting ? 1 : 0);
  SetCheck(kOverwrite, core::Global().importOverwrite ? 1 : 0);
  UpdateOverwrite();
  return true;
}

// While duplicates are ignored nothing is overwritten.
void CImpOptDlg::UpdateOverwrite() {
  if (GetCheck(kIgnore)) {
    core::Global().importOverwrite = 0;
    SetCheck(kOverwrite, 0);
    Enable(kOverwrite, false);
  } else {
    Enable(kOverwrite, true);
  }
}

void CImpOptDlg::OnOK() {
  core::Global().importKeepExisting = GetCheck(kIgnore) ? 1 : 0;
  core::Global().importOverwrite = GetCheck(kOverwrite) ? 1 : 0;
  EndDialog(ui::kIdOk);
}

CExpDlg::CExpDlg(std::function<void(int, int)> run, ui::WindowHandle parent)
    : shell::CBaseDlg(dlgid::exp::kDialog, parent, "DLG_ED_EXP.HTM"), run_(std::move(run)) {
  for (int id : {kAll, kNoVouchers, kFormats, kMasters, kNextYear}) OnClick(id, [this] { OnNextYear(); });
}

bool CExpDlg::OnInitDialog() {
  shell::CBaseDlg::OnInitDialog();
  for (const char* m : kStockMethods) AddString(kMethod, m);
  SetCurSel(kMethod, 7);
  Enable(kMethod, false);
  return true;
}

void CExpDlg::OnNextYear() { Enable(kMethod, GetCheck(kNextYear) != 0); }

void CExpDlg::OnOK() {
  int kind;
  if (GetCheck(kNextYear)) kind = kExpNextYear;
  else if (GetCheck(kMasters)) kind = kExpMasters;
  else if (GetCheck(kFormats)) kind = kExpPickedFormats;
  else if (GetCheck(kNoVouchers)) kind = kExpNoVouchers;
  else if (GetCheck(kAll)) kind = kExpAll;
  else return;  // nothing chosen: the dialog stays
  const int method = GetCurSel(kMethod);
  if (run_) run_(kind, method);
  EndDialog(ui::kIdOk);
}

void OnImportTxtCmd(const TxtFilePicker& pick, ui::WindowHandle parent) {
  if (!core::Sync().BeginExclusive()) return;
  std::string path;
  if (pick.open && pick.open(path))
    ImportTxtCmdFile(path, 0, [parent] { return CImpOptDlg(parent).DoModal() == ui::kIdOk; });
  core::Sync().EndExclusive();
}

void OnExportTxtCmd(const TxtFilePicker& pick, ui::WindowHandle parent) {
  CExpDlg dlg(
      [&pick](int kind, int method) {
        std::string path;
        if (pick.save && pick.save(ExportFileName(kind), path)) ExportTxtCmdFile(kind, method, path);
      },
      parent);
  dlg.DoModal();
}

}  // namespace exchange
