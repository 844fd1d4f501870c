// The script tooling dialogs: Profile (the statements' run counters) and
// Insert Variable (the print-format variables by category).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"

namespace script {

class CScript;

class CProfileDlg : public dialogs::CBaseDlg {
 public:
  explicit CProfileDlg(const CScript& script);

 protected:
  bool OnInitDialog() override;

 private:
  const CScript& script_;
};

// One row of the print-format variable table: its name, context mask (1
// general, 2 voucher, 4 account entry, 8 item entry) and advanced flag. The
// row's position is the variable's number.
struct PrintVarRow {
  std::string name;
  int32_t mask = 0;
  bool advanced = false;
};

// The print-format variable table, filled by the print engines (empty until
// they do).
std::function<std::vector<PrintVarRow>()>& PrintVarTable();

class CInsVarDlg : public dialogs::CBaseDlg {
 public:
  explicit CInsVarDlg(int32_t advancedMask);
  // After IDOK: the chosen variable's number.
  int Chosen() const { return chosen_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Choose(int category);

  int32_t advancedMask_;
  int category_ = 0;
  int chosen_ = -1;
  std::vector<PrintVarRow> rows_;
};

}  // namespace script
