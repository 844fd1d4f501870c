// CVouJob (template 293): the jobwork production vouchers (Jobber
// Production, Production for Principal): the party, produced lines entered
// in CVouProdItem and consumed lines taken from the party's pending
// challans, a fill from a production procedure and "Same As Items Consumed".
#pragma once

#include <vector>

#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "core/host/event.h"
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

// Joins CVouJob as the dialog of entry mode 6 while `joins` holds it.
void InstallJobwork(core::Joins& joins);

}  // namespace vouentry
