// CVouPartyEdit (template 321): the plainer account voucher dialog of entry
// mode 7: account lines through CASplit, Debit and Credit totals and the
// checks every balanced voucher needs; no self-balancing first line, no
// indicators, bill box or type change. No type row uses the mode.
#pragma once

#include "vouentry/acclines.h"

namespace vouentry {

class CVouPartyEdit : public CAccLinesDlg {
 public:
  explicit CVouPartyEdit(const EntryArgs& args);
  std::string CellText(int row, int col) const override;

 protected:
  bool OnInitDialog() override;
  void EnableControls() override;

 private:
  void RefreshList() override;
  void OnAdd() override;
  void OnListFocus() override;
  int ReadHeader(bool silent) override;
};

}  // namespace vouentry
