// The Login dialog.
#include "shell/logindlg.h"

#include "core/values/textutil.h"
#include "ids/dialogs/shell.h"

namespace shell {

namespace login = dlgid::login;

CLoginDlg::CLoginDlg(const std::string& companyName, ui::WindowHandle parent)
    : dialogs::CBaseDlg(login::kDialog, parent, "DLG_LOGIN.HTM"), m_company(companyName) {}

// The base class runs first, then the list is filled and a user chosen. With adminOnly the wanted
// name is Admin whatever preselect says; a preselect outside the list of users gives an empty
// name.
bool CLoginDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  SetLimit(login::Password, 15);
  for (const std::string& name : users) AddString(login::UserName, name);
  std::string first = adminOnly ? std::string("Admin")
                                : (preselect >= 0 && preselect < int(users.size()) ? users[size_t(preselect)] : "");
  // The row is found by its text, without regard to case, so it need not match the position in
  // users.
  for (int i = 0; i < GetCount(login::UserName); ++i)
    if (core::EqualNoCase(GetItemText(login::UserName, i), first)) SetCurSel(login::UserName, i);
  if (GetCurSel(login::UserName) < 0 && GetCount(login::UserName) > 0) SetCurSel(login::UserName, 0);
  if (adminOnly) Enable(login::UserName, false);
  SetWindowText("Login (" + m_company + ")");
  SetFocus(login::Password);
  return false;
}

void CLoginDlg::OnOK() {
  int sel = GetCurSel(login::UserName);
  // No selected row gives an empty name.
  m_name = sel >= 0 ? GetItemText(login::UserName, sel).substr(0, 20) : "";
  m_password = GetText(login::Password).substr(0, 15);
  EndDialog(ui::kIdOk);
}

}  // namespace shell
