// CVouJob (template 293): the jobwork production vouchers (Jobber
// Production, Production for Principal): the party, produced lines entered
// in CVouProdItem and consumed lines taken from the party's pending
// challans, a fill from a production procedure and "Same As Items Consumed".
#pragma once

#include <vector>

#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "vouentry/voudlg.h"

namespace vouentry {

class CVouJob : public CVouDlg {
 public:
  explicit CVouJob(const EntryArgs& args);

 protected:
  bool OnInitDialog() override;
  void EnableControls() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  enum : int {
    kPartyLbl = 1407, kParty = 1055, kNewAcc = 1439, kFindAcc = 1442, kProducedLbl = 1563, kProduced = 1240,
    kAddProduced = 1285, kDelProduced = 1774, kModProduced = 1775, kConsumed = 1241, kAddConsumed = 1014,
    kDelConsumed = 1776, kModConsumed = 1777, kProduction = 1183, kSame = 1786, kClosed = 1931,
  };
  void FilterParties();
  void Refresh();
  std::string Cell(const std::vector<int>& rows, int row, int col) const;
  void OnAddProduced();
  void OnModify(bool consumed);
  void OnDelete(bool consumed);
  void OnAddConsumed();
  void OnProduction();
  void OnSame();
  int ReadHeader(bool silent);
  int LineOf(bool consumed) const;

  shell::CListCombo party_;
  int partyId_ = -1;
  shell::CSearchView producedList_, consumedList_;
  std::vector<int> produced_, consumed_;  // row -> line index
};

// Registers CVouJob as the dialog of entry mode 6.
void InstallJobwork();

}  // namespace vouentry
