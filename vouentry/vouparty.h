// CVouPartyEdit (template 321): the plainer account voucher dialog of entry
// mode 7: account lines through CASplit, Debit and Credit totals and the
// checks every balanced voucher needs; no self-balancing first line, no
// indicators, bill box or type change. No type row uses the mode.
#pragma once

#include "dialogs/searchview.h"
#include "vouentry/voudlg.h"

namespace vouentry {

class CVouPartyEdit : public CVouDlg {
 public:
  explicit CVouPartyEdit(const EntryArgs& args);
  std::string CellText(int row, int col) const;
  int Balanced() const { return balanced_; }

 protected:
  bool OnInitDialog() override;
  void EnableControls() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  bool FixedEntries() const { return cusVou && cusVou->isFixed; }
  void RefreshList();
  void OnAdd();
  void OnModify();
  void OnDelete();
  void OnListFocus();
  int ReadHeader(bool silent);

  shell::CSearchView list_;
  int balanced_ = 1;
  double balancing_ = 0;
  int addCancelled_ = 0;
  bool inListFocus_ = false;
};

}  // namespace vouentry
