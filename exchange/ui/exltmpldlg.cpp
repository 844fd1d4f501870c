// "EXCEL Templates": the list of "*.xlsx" templates and its four buttons.
#include "exchange/ui/exltmpldlg.h"

#include "core/company/global.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/exchange.h"
#include "platform/sys/fs.h"

namespace exchange {

namespace exl_tmpl = dlgid::exl_tmpl;

CExlTmplDlg::CExlTmplDlg(ui::WindowHandle parent) : dialogs::CBaseDlg(exl_tmpl::kDialog, parent, "DLG_LST_EXLTMPL.HTM") {
  OnClick(exl_tmpl::Add, [this] { OnAdd(); });
  OnClick(exl_tmpl::Edit, [this] {
    const std::string path = Selected();
    if (path.empty()) return;
    tmpl_.Edit(path);
    Fill();
  });
  // Fill reads the folder again instead of dropping the row, so a file that could not be removed
  // still shows in the list.
  OnClick(exl_tmpl::Delete, [this] {
    const std::string path = Selected();
    if (path.empty()) return;
    plat::RemoveFile(path);
    Fill();
  });
  OnClick(exl_tmpl::Run, [this] {
    const std::string path = Selected();
    if (path.empty()) return;
    tmpl_.Run(path);
    Fill();
  });
}

std::string CExlTmplDlg::Folder() { return plat::JoinPath(core::Global().ProgramPath(), "extmpl"); }

bool CExlTmplDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  Fill();
  return true;
}

// The folder is made before it is listed, so a first use shows an empty list. Names keep their
// extension because Selected joins the row's text to the folder to get the path.
void CExlTmplDlg::Fill() {
  ResetContent(exl_tmpl::List);
  plat::MakePath(Folder());
  for (const std::string& name : plat::ListFolder(Folder(), "*.xlsx")) AddString(exl_tmpl::List, name);
}

// Empty when no row is selected; the Edit, Delete and Run handlers test for that and do nothing.
std::string CExlTmplDlg::Selected() const {
  const int sel = GetCurSel(exl_tmpl::List);
  return sel < 0 ? "" : plat::JoinPath(Folder(), GetItemText(exl_tmpl::List, sel));
}

void CExlTmplDlg::OnAdd() {
  std::string name;
  if (!dialogs::AskText("Excel Template Name", name, kNameMax)) return;
  // Cut at the first dot, so a typed extension is not doubled: "sales.v2.xlsx" becomes "sales",
  // then "sales.xlsx". Without a dot the whole name stays; ".xlsx" leaves nothing and is refused
  // below.
  name = name.substr(0, name.find('.'));
  // The name is a file name inside the folder, never a path out of it.
  if (name.empty() || name.find('/') != std::string::npos) return;
  tmpl_.Create(plat::JoinPath(Folder(), name + ".xlsx"));
  Fill();
}

}  // namespace exchange
