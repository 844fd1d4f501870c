// CLstMembers (template 199, "Member Companies"): the member companies of a
// consolidated company with their short names; works on a copy of the list.
#pragma once

#include <functional>
#include <string>

#include "core/company/company.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace masters {

class CLstMembers : public dialogs::CBaseDlg {
 public:
  // `selectCompany(folder)`: the company selection; true with a folder of the data root.
  CLstMembers(core::MemberCoList& members, std::function<bool(std::string& folder)> selectCompany,
              ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Refill(int row);
  core::MemberCoList m_copy;
  core::MemberCoList& m_members;
  std::function<bool(std::string&)> m_select;
  dialogs::CSearchView m_view;
};

// The name of the company in `folder` of the data root: from its "company",
// else from "company.$$$"; empty when neither can be read.
std::string MemberCompanyName(const std::string& folder);

}  // namespace masters
