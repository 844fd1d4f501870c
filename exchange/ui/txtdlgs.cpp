// The Import Options and Export dialogs and the two commands.
#include "exchange/ui/txtdlgs.h"

#include "core/company/global.h"
#include "core/store/sync.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "ids/dialogs/exchange.h"

namespace exchange {

namespace imp_opt = dlgid::imp_opt;
namespace exp = dlgid::exp;

// Runs the import and export commands for text files, with the dialogs they ask through. The
// import takes exclusive use, asks for a path and hands the options dialog to ImportTxtCmdFile as
// a callback; its choices travel through flags in core::Global(). The export dialog passes a kind
// and a method to its own callback, which asks for the file and writes it.
CImpOptDlg::CImpOptDlg(ui::WindowHandle parent)
    : dialogs::CBaseDlg(imp_opt::kDialog, parent, "DLG_IMPORTOPT.HTM") {
  OnClick(imp_opt::Ignore, [this] { UpdateOverwrite(); });
}

bool CImpOptDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  SetCheck(imp_opt::Ignore, core::Global().importKeepExisting ? 1 : 0);
  SetCheck(imp_opt::Overwrite, core::Global().importOverwrite ? 1 : 0);
  UpdateOverwrite();
  return true;
}

// While duplicates are ignored nothing is overwritten.
void CImpOptDlg::UpdateOverwrite() {
  if (GetCheck(imp_opt::Ignore)) {
    core::Global().importOverwrite = 0;
    // Cleared as well as disabled, because OnOK stores whatever the box shows.
    SetCheck(imp_opt::Overwrite, 0);
    Enable(imp_opt::Overwrite, false);
  } else {
    Enable(imp_opt::Overwrite, true);
  }
}

void CImpOptDlg::OnOK() {
  core::Global().importKeepExisting = GetCheck(imp_opt::Ignore) ? 1 : 0;
  core::Global().importOverwrite = GetCheck(imp_opt::Overwrite) ? 1 : 0;
  EndDialog(ui::kIdOk);
}

CExpDlg::CExpDlg(std::function<void(int, int)> run, ui::WindowHandle parent)
    : dialogs::CBaseDlg(exp::kDialog, parent, "DLG_ED_EXP.HTM"), run_(std::move(run)) {
  // The five choices share one handler, since a click on any of them can turn NextYear on or off.
  for (int id : {exp::All, exp::NoVouchers, exp::Formats, exp::Masters, exp::NextYear}) OnClick(id, [this] { OnNextYear(); });
}

bool CExpDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  for (const char* m : kStockMethods) AddString(exp::Method, m);
  // Selected although the list starts disabled: OnOK reads the method for every kind.
  SetCurSel(exp::Method, 7);
  Enable(exp::Method, false);
  return true;
}

void CExpDlg::OnNextYear() { Enable(exp::Method, GetCheck(exp::NextYear) != 0); }

void CExpDlg::OnOK() {
  int kind;
  if (GetCheck(exp::NextYear)) kind = kExpNextYear;
  else if (GetCheck(exp::Masters)) kind = kExpMasters;
  else if (GetCheck(exp::Formats)) kind = kExpPickedFormats;
  else if (GetCheck(exp::NoVouchers)) kind = kExpNoVouchers;
  else if (GetCheck(exp::All)) kind = kExpAll;
  else return;  // nothing chosen: the dialog stays
  const int method = GetCurSel(exp::Method);
  // The export runs while the dialog is still up. The callback returns nothing, so the dialog also
  // closes with OK when the file picker was cancelled.
  if (run_) run_(kind, method);
  EndDialog(ui::kIdOk);
}

void OnImportTxtCmd(const TxtFilePicker& pick, ui::WindowHandle parent) {
  // Once this succeeds, the function must reach EndExclusive; a cancelled picker only skips the
  // import.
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
