// CLstRVar: the Insert Variable dialog (template 324); builds the text of one
// print-variable field, {options|name}, from the category and variable lists.
#pragma once

#include <string>

#include "dialogs/basedlg.h"

namespace printing {

class CLstRVar : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 324;
  // Flag bits: 2 voucher categories, 0x20 party information, 4 no account
  // entry number, 8 no item entry number (1 and 0x10 have no effect).
  static constexpr int kVoucher = 2, kNoAccEntry = 4, kNoItemEntry = 8, kParty = 0x20;
  static constexpr int kCategories = 1942, kVariables = 1004, kField = 1608, kEntryLabel = 1943,
                       kEntry = 1944, kCusLabel = 1950, kCusName = 1459, kCusSelect = 1951,
                       kAmountGroup = 1028, kDigitsGroup = 1996;
  static constexpr int kWithCrDr = 1946, kWithoutCrDr = 1947, kMinus = 1948, kWords = 1949,
                       kOnlyDr = 1953, kOnlyCr = 1954;
  static constexpr int kCurrency = 1989, kUnitDigits = 1990, kDigits0 = 1991, kDigits4 = 1995;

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
