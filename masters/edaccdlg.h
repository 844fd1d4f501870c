// CEdAccDlg: creates or edits one account, item or cost centre on a copy of
// its record; OK runs the sub-dialogs of its kind and group and hands the
// copy back. Storing the record is the caller's.
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "masters/masterutil.h"
#include "masters/masterkind.h"
#include "model/accounts/accrec.h"
#include "platform/ui/dc.h"

namespace masters {

class CEdAccDlg : public dialogs::CBaseDlg {
 public:
  // index kNewMaster: a new entry; `prices` go to Item
  // Information and come back changed.
  CEdAccDlg(model::AccRec& rec, int index, MasterKind kind, ItemPrices& prices, bool internal,
            ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void BuildGroupList();
  void OnGroupChange();
  void OnNewGroup();
  void OnCostCentres();
  bool HasPostings() const;

  model::AccRec m_work;
  model::AccRec& m_rec;
  int m_index;
  MasterKind m_kind;
  ItemPrices& m_prices;
  ItemPrices m_workPrices;
  bool m_internal;
  dialogs::CAmtEdit m_opening;
  dialogs::CListCombo m_group;
  ui::Font m_descrFont;  // the Devanagari description font, while the dialog lives
};

}  // namespace masters
