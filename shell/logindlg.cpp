// The Login dialog.
#include "shell/logindlg.h"

#include "core/textutil.h"

namespace shell {

CLoginDlg::CLoginDlg(const std::string& companyName, ui::WindowHandle parent)
    : CBaseDlg(284, parent, "DLG_LOGIN.HTM", 1, 0, 1), m_company(companyName) {}

bool CLoginDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(1010, 15);
  for (const std::string& name : users) AddString(1009, name);
  std::string first = adminOnly ? std::string("Admin")
                                : (preselect >= 0 && preselect < int(users.size()) ? users[size_t(preselect)] : "");
  for (int i = 0; i < GetCount(1009); ++i)
    if (core::EqualNoCase(GetItemText(1009, i), first)) SetCurSel(1009, i);
  if (GetCurSel(1009) < 0 && GetCount(1009) > 0) SetCurSel(1009, 0);
  if (adminOnly) Enable(1009, false);
  SetWindowText("Login (" + m_company + ")");
  SetFocus(1010);
  return false;
}

void CLoginDlg::OnOK() {
  int sel = GetCurSel(1009);
  m_name = sel >= 0 ? GetItemText(1009, sel).substr(0, 20) : "";
  m_password = GetText(1010).substr(0, 15);
  EndDialog(ui::kIdOk);
}

}  // namespace shell
