// CEdGrp: creates or edits one user group of the account, item or
// cost-centre tree on a copy of its definition; storing it is the caller's.
#pragma once

#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"
#include "masters/masterkind.h"
#include "model/groups/grprec.h"

namespace masters {

class CEdGrp : public dialogs::CBaseDlg {
 public:
  // index kNewMaster: a new group. Predefined groups (below 60) end at once with Cancel.
  CEdGrp(model::GrpDef& def, int index, MasterKind kind, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void BuildParentList();
  void OnParentChange();
  void OnCostCentres();
  void OnNewGroup();

  model::GrpDef m_work;
  model::GrpDef& m_def;
  MasterKind m_kind;
  int m_index;
  dialogs::CListCombo m_parent;
};

// The caption words of the three group kinds ("Group", "Item Group", "Cost Center Group").
const char* GroupKindTitle(int kind);

}  // namespace masters
