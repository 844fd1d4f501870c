// CLstRVar: the Insert Variable dialog (template 324); builds the text of one
// print-variable field, {options|name}, from the category and variable lists.
#pragma once

#include <string>

#include "dialogs/basedlg.h"

namespace printing {

class CLstRVar : public dialogs::CBaseDlg {
 public:
  // Flag bits: 2 voucher categories, 0x20 party information, 4 no account
  // entry number, 8 no item entry number (1 and 0x10 have no effect).
  static constexpr int kVoucher = 2, kNoAccEntry = 4, kNoItemEntry = 8, kParty = 0x20;

  explicit CLstRVar(int flags, ui::WindowHandle parent = nullptr);
  // The built field text (valid after OK).
  const std::string& Field() const { return field_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnCategory();
  void OnVariable();
  void OnSelectCustomField();
  void Rebuild();
  // The chosen category and entry indexes into the catalogue, -1 none.
  int Category() const;
  int Entry() const;

  int flags_;
  std::string field_;
};

// Runs the dialog with `flags`; true with the field text in `text` on OK.
bool InsertVariable(int flags, std::string& text, ui::WindowHandle parent = nullptr);

}  // namespace printing
