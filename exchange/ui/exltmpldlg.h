// "EXCEL Templates" (314): the workbook templates of "<program folder>/extmpl",
// added, edited, deleted and run. No command of the program opens it.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "exchange/exltmpl.h"

namespace exchange {

class CExlTmplDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kNameMax = 70;
  explicit CExlTmplDlg(ui::WindowHandle parent = nullptr);

  // "<program folder>/extmpl".
  static std::string Folder();

 protected:
  bool OnInitDialog() override;

 private:
  void Fill();
  // The selected template's path; empty without a selection.
  std::string Selected() const;
  void OnAdd();

  CExlTmpl tmpl_;
};

}  // namespace exchange
