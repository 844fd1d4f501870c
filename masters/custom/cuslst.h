// The choosers of a custom-field place: CCusLst (template 157, "Custom
// Fields", menu command 32808) and the five places of one voucher type
// (CLstVCus, template 310). InstallCustomFieldDialogs connects the field
// dialogs to the custom-field object of the model.
#pragma once

#include <array>

#include "core/host/event.h"
#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"

namespace masters {

class CCusLst : public dialogs::CBaseDlg {
 public:
  explicit CCusLst(ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void ForGroups();
  void ForVouchers();
  std::array<dialogs::CHintButton, 5> m_hints;
};

// Ends with the id of the button pressed (1110 header, 1111-1114 lines) or Cancel.
class CLstVCus : public dialogs::CBaseDlg {
 public:
  explicit CLstVCus(int vouType, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  int m_type;
};

// Runs "Custom Fields" inside the exclusive-use bracket (command 32808).
void RunCustomFields();
// Fills the dialog seams of model::CusData() (definitions, values, history pick).
void InstallCustomFieldDialogs(core::Joins& joins);

}  // namespace masters
