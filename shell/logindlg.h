// CLoginDlg (template 284): the user and password at company open; the
// company checks them (CCompany::Login).
#pragma once

#include <string>
#include <vector>

#include "dialogs/basedlg.h"

namespace shell {

class CLoginDlg : public dialogs::CBaseDlg {
 public:
  CLoginDlg(const std::string& companyName, ui::WindowHandle parent = nullptr);
  // Offered names (the users in use) and the one chosen first.
  std::vector<std::string> users;
  int preselect = 0;
  // Set while a reconsolidation opens its members: Admin only.
  bool adminOnly = false;
  // After IDOK.
  std::string m_name, m_password;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string m_company;
};

}  // namespace shell
