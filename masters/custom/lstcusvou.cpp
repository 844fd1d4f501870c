// CLstCusVou: the list of custom voucher types.
#include "masters/custom/lstcusvou.h"

#include "core/host/msgbox.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/masters.h"
#include "masters/custom/edcusvoudef.h"
#include "model/groups/grp.h"
#include "model/vouchers/buffer/voutype.h"

namespace masters {

namespace lst_cus_vou = dlgid::lst_cus_vou;

namespace {
// The list allows more than the 50 slots so that Add stays enabled and the
// refusal comes from its own message.
constexpr int kListMaximum = 100;

// The groups a type allows on a side, as a set.
void GroupsOf(bool first, int vouType, int side, model::GrpSet& set) {
  // The ticks are only a means to build the set: the voucher mask filter narrows the group list,
  // each name left visible is ticked, and GetSelSet turns the ticks into `set`.
  model::CGrpList& g = model::GrpList();
  if (first) g.FilterByVouMask(vouType, side);
  else g.FilterByVouMask2(vouType, side);
  core::ListboxServer& names = g.NameList();
  for (int v = 0; v < names.VisibleCount(); ++v) names.SetCheck(v, true);
  g.GetSelSet(set.data(), 1);
  // The list is shared, so the ticks must not outlive this call. Add calls this up to four times
  // in a row, and leftovers from one side could slip into the next.
  names.UncheckAll();
}
}  // namespace

CLstCusVou::CLstCusVou(model::CCusVou& types, Hooks hooks, ui::WindowHandle parent)
    : CBaseDlg(lst_cus_vou::kDialog, parent, "DLG_LST_CUSVOU.HTM", {.arrowList = &m_view}), m_types(types),
      m_hooks(std::move(hooks)) {}

bool CLstCusVou::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The view gets only a raw pointer to this list, so the dialog owns it for as long as the view
  // shows it.
  m_names = m_types.FillList();
  m_view.Attach(*this, lst_cus_vou::List);
  // Rows carry list entries, not slots: m_names turns an entry into its slot, and the slot gives
  // the record. A slot without a definition shows as an empty cell.
  m_view.SetCellText([this](int, int entry, int col) -> std::string {
    int32_t slot = m_names->IdOfEntry(entry);
    const model::CusVouRec* r = m_types.GetDef(slot);
    if (!r) return "";
    if (col == 0) return r->name;
    const model::VouType* t = model::GetVouType(r->vouType);
    return t ? t->name : "";
  });
  m_view.Init(m_names.get(), -1, {{"Voucher Name", 60, false}, {"Voucher Type", 40, false}}, lst_cus_vou::Add, lst_cus_vou::Edit,
              lst_cus_vou::Delete, kListMaximum, lst_cus_vou::Counter, "Custom voucher");
  m_view.Reload();
  m_view.SelectRow(0);
  OnClick(lst_cus_vou::Add, [this] { Add(); });
  OnClick(lst_cus_vou::Edit, [this] { Edit(); });
  On(lst_cus_vou::List, ui::kDblClick, [this] { Edit(); });
  OnClick(lst_cus_vou::Delete, [this] { Delete(); });
  // On the list, this key adds when there are no rows and edits the selected type otherwise. On OK
  // it accepts, and elsewhere it moves on.
  OnClick(dialogs::kNextFieldId, [this] {
    if (FocusId() == ui::kIdOk) OnOK();
    else if (FocusId() != lst_cus_vou::List) NextDlgCtrl();
    else if (m_view.GetRowCount() == 0) Add();
    else Edit();
  });
  SetFocus(lst_cus_vou::List);
  return false;
}

// FillList builds a new list and the assignment frees the old one, so SetList must follow before
// Reload reads the rows. A negative slot selects nothing, as after a deletion.
void CLstCusVou::Refill(int slot) {
  m_names = m_types.FillList();
  m_view.SetList(m_names.get());
  m_view.Reload();
  if (slot >= 0) m_view.SelectId(slot);
}

// The dialog edits `rec` in place and stores nothing in m_types itself; the callers do that with
// PutDef on true. Families other than sales and journal share CEdCusVouOth.
bool CLstCusVou::RunDefinition(model::CusVouRec& rec, int slot, bool isNew) {
  switch (rec.Family()) {
    case model::kCvfSales: {
      CEdCusVouDef dlg(rec, {.slot = slot, .isNew = isNew});
      return dlg.DoModal() == ui::kIdOk;
    }
    case model::kCvfJournal: {
      CEdCusVouDefFa dlg(rec, {.slot = slot, .isNew = isNew});
      return dlg.DoModal() == ui::kIdOk;
    }
    default: {
      CEdCusVouOth dlg(rec, {.slot = slot, .isNew = isNew});
      return dlg.DoModal() == ui::kIdOk;
    }
  }
}

void CLstCusVou::Add() {
  // Looked up before the type is picked, so a full table is refused at once. The slot is only
  // taken by PutDef, and a cancel leaves it free.
  int slot = m_types.FirstFreeSlot();
  if (slot < 0) {
    core::MsgBoxId(57679, model::kCusVouSlots);
    SetFocus(lst_cus_vou::List);
    return;
  }
  core::ListboxServer& types = const_cast<core::ListboxServer&>(model::VouTypeList());
  dialogs::CLstDlg pick(&types, "Select Voucher Type", {.mustChoose = true});
  if (pick.DoModal() != ui::kIdOk || !model::IsVouType(pick.ResultId())) {
    SetFocus(lst_cus_vou::List);
    return;
  }
  model::CusVouRec rec;
  rec.vouType = pick.ResultId();
  rec.vNumSer = rec.vouType;
  const int t = rec.vouType;
  // A new type starts with every group its base type allows. Sales types take side 1 for `sale`
  // and side 0 for `party`. Journals need four sets, debit and credit for the first line and for
  // the rest. Other families start with no preset groups.
  if (rec.Family() == model::kCvfSales) {
    model::CCusVou::InitEntry(rec.party);
    model::CCusVou::InitEntry(rec.sale);
    GroupsOf(true, t, 1, rec.sale.grpList);
    GroupsOf(true, t, 0, rec.party.grpList);
  } else if (rec.Family() == model::kCvfJournal) {
    GroupsOf(true, t, 0, rec.grpLists[model::CusVouRec::kDrFirst]);
    GroupsOf(true, t, 1, rec.grpLists[model::CusVouRec::kCrFirst]);
    GroupsOf(false, t, 0, rec.grpLists[model::CusVouRec::kDrRest]);
    GroupsOf(false, t, 1, rec.grpLists[model::CusVouRec::kCrRest]);
  }
  if (RunDefinition(rec, slot, true)) {
    rec.inUse = 1;
    m_types.PutDef(slot, rec);
    Refill(slot);
  }
  SetFocus(lst_cus_vou::List);
}

void CLstCusVou::Edit() {
  int slot = m_view.GetSelId();
  model::CusVouRec* cur = m_types.GetDef(slot);
  if (!cur) return;
  // The dialog works on this copy, so Cancel leaves the stored definition as it was.
  model::CusVouRec rec = *cur;
  if (RunDefinition(rec, slot, false)) {
    m_types.PutDef(slot, rec);
    Refill(slot);
  }
  SetFocus(lst_cus_vou::List);
}

void CLstCusVou::Delete() {
  int slot = m_view.GetSelId();
  const model::CusVouRec* r = m_types.GetDef(slot);
  if (!r) return;
  // Both refusals come before the question, so the user is never asked to confirm a deletion that
  // cannot happen.
  if (m_types.GetUseCount(slot) != 0) {
    core::MsgBoxId(57745, r->name);
    return;
  }
  if (m_hooks.hasPrintFormat && m_hooks.hasPrintFormat(slot)) {
    core::MsgBoxId(57749, r->name);
    return;
  }
  if (!core::MsgBoxIdYesNo(61223, "custom voucher", r->name)) return;
  // Only the mark is cleared; the record's other fields stay in the slot.
  m_types.Slot(slot).inUse = 0;
  // Hot keys are bound by slot number. Left behind, they would call up whichever type takes this
  // slot later.
  if (m_hooks.removeHotKeys) m_hooks.removeHotKeys(slot);
  Refill(-1);
  SetFocus(lst_cus_vou::List);
}

}  // namespace masters
