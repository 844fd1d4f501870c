// The Edit Group dialog.
#include "masters/edgrp.h"

#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/masters.h"
#include "masters/defcsplit.h"
#include "masters/masterutil.h"
#include "model/groups/grp.h"

namespace masters {

namespace ed_grp = dlgid::ed_grp;

namespace {

// Indexed by the master kind, as are the titles below: 0 account, 1 item, 2 cost centre.
const char* const kBlankNames[] = {"Group name", "Item group name", "Cost center group name"};

// An account group with sub-groups or member accounts keeps the voucher
// types that use it: it may only move below groups with its masks.
bool HasMembers(int index) {
  model::CGrpList& g = model::GrpList();
  // Member accounts are the quick test. Only without them are the group slots scanned for a
  // sub-group, from kFirstUserGrp on, so the slots before it are not looked at.
  if (g.GetFirstMember(index) >= 0) return true;
  for (int i = model::kFirstUserGrp; i < model::kGrpSlots; ++i)
    if (g.IsInUse(i) && g.GetParent(i) == index) return true;
  return false;
}
}  // namespace

const char* GroupKindTitle(int kind) {
  static const char* const titles[] = {"Group", "Item Group", "Cost Center Group"};
  // A kind outside 0 to 2 falls back to the first title, so 7 gives "Group" and not a read past
  // the table.
  return titles[kind >= 0 && kind < 3 ? kind : 0];
}

CEdGrp::CEdGrp(model::GrpDef& def, int index, MasterKind kind, ui::WindowHandle parent)
    : CBaseDlg(ed_grp::kDialog, parent, "DLG_ED_GRP.HTM"), m_work(def), m_def(def), m_kind(MasterKindOf(kind)), m_index(index) {}

bool CEdGrp::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // A predefined group cannot be edited: the dialog closes as cancelled before any field is
  // filled.
  if (model::CGrpList::IsPredefined(m_index)) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  SetWindowText(std::string(m_index < 0 ? "Create " : "Edit ") + GroupKindTitle(m_kind));
  if (m_kind != kAccountKind) Show(ed_grp::CostCentres, false);
  SetLimit(ed_grp::Name, 51);
  SetText(ed_grp::Name, m_work.name);
  m_parent.Attach(*this, ed_grp::Parent);
  m_parent.Init(&model::GrpList().NameList(), m_work.parent, ed_grp::NewGroup);
  RegisterCombo(&m_parent, ed_grp::Parent);
  BuildParentList();
  // Connected after the first fill, which does not need it: BuildParentList calls OnParentChange
  // itself.
  On(ed_grp::Parent, ui::kSelChange, [this] { OnParentChange(); });
  OnClick(ed_grp::CostCentres, [this] { OnCostCentres(); });
  OnClick(ed_grp::NewGroup, [this] { OnNewGroup(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  ShowLockNotice(*this, "");
  // The lock holds only the parent of an existing group; a new one may still be placed anywhere
  // the list allows.
  if (DataLocked() && m_index >= 0) {
    Enable(ed_grp::Parent, false);
    Enable(ed_grp::NewGroup, false);
    ShowLockNotice(*this, "As the data is locked, you cannot edit the parent group.");
  }
  SetFocus(ed_grp::Name);
  return false;
}

void CEdGrp::BuildParentList() {
  model::CGrpList& g = model::GrpList();
  g.FilterByKind(m_kind);
  if (m_index >= 0) {
    if (m_kind == kAccountKind && HasMembers(m_index)) g.FilterSameMasks(m_index);
    g.FilterUnderGroup(model::UnderGroup::kHide, m_index);  // never below itself: no loop
  }
  g.FilterAccHolders();
  // The choice comes from the working copy, not from the box. OnNewGroup relies on this: it puts
  // the added group in m_work.parent and rebuilds the list to show it chosen.
  m_parent.SetCurId(m_work.parent);
  m_parent.Fill();
  OnParentChange();
}

void CEdGrp::OnParentChange() {
  int parent = m_parent.GetSelId();
  // A default split is offered only below the revenue groups, and with no parent chosen the button
  // is greyed.
  Enable(ed_grp::CostCentres, parent >= 0 && model::GrpList().IsUnder(parent, model::kGrpRevenue));
}

void CEdGrp::OnCostCentres() {
  // Changes the working copy only, so cancelling the group dialog also drops a split accepted
  // here.
  EditCcSplit(m_work.split, Handle());
  NextDlgCtrl();
}

void CEdGrp::OnNewGroup() {
  if (!IsEnabled(ed_grp::NewGroup)) return;
  model::GrpDef def;
  model::CGrpList::InitGrpDef(def);
  def.kind = m_kind;
  def.parent = m_parent.GetSelId();
  // The dialog opens a second one of its own class on a separate definition, with the parent now
  // chosen as its starting parent. This can nest further.
  CEdGrp sub(def, kNewMaster, m_kind, Handle());
  if (sub.DoModal() != ui::kIdOk) return;
  // The new group is stored at once, so it remains even if this dialog is cancelled afterwards.
  int added = model::GrpList().AddGrp(def, 0);
  if (added < 0) return;
  m_work.parent = added;
  BuildParentList();
}

void CEdGrp::OnOK() {
  // Trimmed before the test below, so a name of blanks counts as empty.
  m_work.name = core::Trim(GetText(ed_grp::Name));
  m_work.parent = m_parent.GetSelId();
  if (m_work.name.empty()) {
    core::MsgBoxIdWarn(57684, kBlankNames[m_kind]);
    SetFocus(ed_grp::Name);
    return;
  }
  // On a clash the dialog stays open with the whole name selected, ready to be typed over.
  if (!model::GrpList().CheckUnique(m_kind, m_index, m_work)) {
    SetFocus(ed_grp::Name);
    SetEditSel(ed_grp::Name, 0, -1);
    return;
  }
  // The caller's definition changes only here, after both checks; adding or updating the group is
  // left to the caller, as OnNewGroup does with AddGrp.
  m_def = m_work;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
