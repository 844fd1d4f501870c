// The Login dialog.
#include "shell/logindlg.h"

#include "core/values/textutil.h"
#include "ids/dialogs/shell.h"

namespace shell {

namespace ctl = dlgid::login;

CLoginDlg::CLoginDlg(const std::string& companyName, ui::WindowHandle parent)
    : dialogs::CBaseDlg(ctl::kDialog, parent, "DLG_LOGIN.HTM"), m_company(companyName) {}

bool CLoginDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  SetLimit(ctl::Password, 15);
  for (const std::string& name : users) AddString(ctl::UserName, name);
  std::string first = adminOnly ? std::string("Admin")
                                : (preselect >= 0 && preselect < int(users.size()) ? users[size_t(preselect)] : "");
  for (int i = 0; i < GetCount(ctl::UserName); ++i)
    if (core::EqualNoCase(GetItemText(ctl::UserName, i), first)) SetCurSel(ctl::UserName, i);
  if (GetCurSel(ctl::UserName) < 0 && GetCount(ctl::UserName) > 0) SetCurSel(ctl::UserName, 0);
  if (adminOnly) Enable(ctl::UserName, false);
  SetWindowText("Login (" + m_company + ")");
  SetFocus(ctl::Password);
  return false;
}

void CLoginDlg::OnOK() {
  int sel = GetCurSel(ctl::UserName);
  m_name = sel >= 0 ? GetItemText(ctl::UserName, sel).substr(0, 20) : "";
  m_password = GetText(ctl::Password).substr(0, 15);
  EndDialog(ui::kIdOk);
}

}  // namespace shell
