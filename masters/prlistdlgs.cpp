// The Price List and price list properties dialogs.
#include "masters/prlistdlgs.h"

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "ids/dialogs/masters.h"
#include "masters/auxinfo.h"
#include "masters/masterutil.h"
#include "masters/pricesdlgs.h"
#include "model/stock/prlist.h"
#include "platform/ui/keys.h"

namespace masters {

// ---- CEdPrList

CEdPrList::CEdPrList(ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_pr_list::kDialog, parent, "DLG_ED_PRLIST.HTM", {.arrowList = &m_view}) {}

bool CEdPrList::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_view.Attach(*this, dlgid::ed_pr_list::List);
  // Rows are resolved through m_names at the time of the call, so the names are current after each
  // Refill.
  m_view.SetCellText([this](int, int entry, int) {
    std::string name;
    model::PrList().GetName(m_names.IdOfEntry(entry), name);
    return name;
  });
  model::PrList().FillList(m_names);
  m_view.Init(&m_names, 0, {{"Price List", 100, false}});
  Refill();
  OnClick(dlgid::ed_pr_list::Add, [this] { OnAdd(); });
  OnClick(dlgid::ed_pr_list::Edit, [this] { OnEdit(); });
  OnClick(dlgid::ed_pr_list::Delete, [this] { OnDelete(); });
  OnClick(dlgid::ed_pr_list::Sales, [this] { OnPrices(model::kSalePrice); });
  OnClick(dlgid::ed_pr_list::Purchases, [this] { OnPrices(model::kPurchasePrice); });
  On(dlgid::ed_pr_list::List, ui::kDblClick, [this] { OnEdit(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) EndDialog(ui::kIdOk);
    else OnEdit();
  });
  SetFocus(dlgid::ed_pr_list::List);
  return false;
}

// The selection is saved before the rows change and restored afterwards. If that leaves no row
// selected, for instance in a newly filled view, the first row is taken.
void CEdPrList::Refill() {
  m_view.SaveSel();
  model::PrList().FillList(m_names);
  m_view.Reload();
  m_view.RestoreSel();
  if (m_view.GetSelRow() < 0 && m_view.GetRowCount() > 0) m_view.SelectRow(0);
}

// A digit opens the properties of the selected list. Unlike in CEdPrices, the digit itself is not
// passed on.
int CEdPrList::OnKey(int key) {
  if (key >= '0' && key <= '9' && !FocusInCombo()) {
    OnEdit();
    return 1;
  }
  return CBaseDlg::OnKey(key);
}

void CEdPrList::OnAdd() {
  model::CPrList& p = model::PrList();
  if (!p.CanAdd()) return;
  // The definition lives outside the loop: when Add refuses it, the dialog opens again with what
  // the user entered. The loop ends on success or Cancel.
  model::PrListDef def;
  for (;;) {
    // Slot -1 stands for a list that does not exist yet, so the name field stays editable.
    CPrListProp dlg(def, -1, Handle());
    if (dlg.DoModal() != ui::kIdOk) break;
    if (p.Add(def)) break;
  }
  Refill();
}

void CEdPrList::OnEdit() {
  int slot = SelectedSlot();
  model::CPrList& p = model::PrList();
  model::PrListDef def;
  if (slot < 0 || !p.GetDef(slot, def)) return;
  for (;;) {
    CPrListProp dlg(def, slot, Handle());
    if (dlg.DoModal() != ui::kIdOk) break;
    // Only a positive result counts as stored; zero or less brings the dialog back with the same
    // entries.
    if (p.Modify(slot, def) > 0) break;
  }
  Refill();
}

void CEdPrList::OnDelete() {
  int slot = SelectedSlot();
  // Slot 0, the default list, cannot be deleted, and a negative slot means no selection. Both get
  // the same warning.
  if (slot <= 0) {
    core::MsgBoxIdWarn(57677, "delete");
    return;
  }
  model::CPrList& p = model::PrList();
  std::string name;
  p.GetName(slot, name);
  if (!core::MsgBoxIdYesNo(61223, "price list", name.c_str())) return;
  // Delete can still refuse after the user has agreed, namely when accounts refer to the list. The
  // rows are then left as they are.
  if (!p.Delete(slot)) {
    core::MsgBoxIdWarn(57671, "pricelist", name.c_str(), "Pricelist is referred by one or more accounts.");
    return;
  }
  Refill();
}

// No refill follows, because editing prices does not change the names shown here.
void CEdPrList::OnPrices(model::PriceSide side) {
  int slot = SelectedSlot();
  if (slot < 0) return;
  CEdPrices dlg(slot, side, Handle());
  dlg.DoModal();
}

// ---- CPrListProp

CPrListProp::CPrListProp(model::PrListDef& def, int slot, ui::WindowHandle parent)
    : CBaseDlg(dlgid::pr_list_prop::kDialog, parent, "DLG_PRLISTPROP.HTM"), m_def(def), m_work(def), m_slot(slot) {}

bool CPrListProp::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(dlgid::pr_list_prop::Name, 50);
  SetText(dlgid::pr_list_prop::Name, m_work.name);
  // The default list keeps its name: the field is disabled here, and OnOK does not read it for
  // slot 0.
  if (m_slot == 0) Enable(dlgid::pr_list_prop::Name, false);
  m_percent.Attach(*this, dlgid::pr_list_prop::Percent);
  m_percent.Setup(-1, 4);
  m_percent.SetAmount(m_work.percent);
  m_roundTo.Attach(*this, dlgid::pr_list_prop::RoundTo);
  m_roundTo.Setup(-1, core::CompanyCtx().decimals);
  m_roundTo.SetAmount(m_work.roundTo);
  for (const char* text : {"Every Item Stores the Sale Price Independently",
                           "Sale Prices are Based on Sale Prices in 'Default Price List'",
                           "Sale Prices are Based on Purchase Prices (of this price list)"})
    AddString(dlgid::pr_list_prop::Basis, text);
  uint32_t f = m_work.flags;
  // Index 0 has no flag of its own and means independent prices. If both basis flags were set, the
  // default list would win.
  SetCurSel(dlgid::pr_list_prop::Basis, (f & model::kPrBasedOnDef) ? 1 : (f & model::kPrBasedOnPurc) ? 2 : 0);
  FillRoundCombo(*this, dlgid::pr_list_prop::Round, (f & model::kPrRoundUp) ? 1 : (f & model::kPrRoundDown) ? 2 : 0);
  // The flags say "no learning" while the boxes say "learn", so a clear flag shows as a tick. OnOK
  // inverts it again.
  SetCheck(dlgid::pr_list_prop::LearnSale, (f & model::kPrSaleNoLearn) ? 0 : 1);
  SetCheck(dlgid::pr_list_prop::LearnPurc, (f & model::kPrPurcNoLearn) ? 0 : 1);
  // Has to follow the loading of the boxes, because it may clear LearnSale again.
  ApplyBasis();
  On(dlgid::pr_list_prop::Basis, ui::kSelChange, [this] { ApplyBasis(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(m_slot == 0 ? dlgid::pr_list_prop::Basis : dlgid::pr_list_prop::Name);
  return false;
}

// Percentage and rounding matter only when sale prices are derived from other prices. Learning
// sale prices is then switched off; going back to independent prices enables the box but does not
// restore its tick.
void CPrListProp::ApplyBasis() {
  bool based = GetCurSel(dlgid::pr_list_prop::Basis) > 0;
  for (int id : {dlgid::pr_list_prop::PercentLabel, dlgid::pr_list_prop::Percent, dlgid::pr_list_prop::RoundTo,
                 dlgid::pr_list_prop::Round})
    Enable(id, based);
  if (based) SetCheck(dlgid::pr_list_prop::LearnSale, 0);
  Enable(dlgid::pr_list_prop::LearnSale, !based);
}

void CPrListProp::OnOK() {
  if (m_slot != 0) m_work.name = GetText(dlgid::pr_list_prop::Name).substr(0, 50);
  m_work.percent = m_percent.GetAmount();
  m_work.roundTo = m_roundTo.GetAmount();
  int basis = GetCurSel(dlgid::pr_list_prop::Basis), round = GetCurSel(dlgid::pr_list_prop::Round);
  // The flags are built from zero and not merged with the old ones. Both boxes ticked, basis 0 and
  // rounding 0 give just kPrRound.
  uint32_t f = 0;
  if (!GetCheck(dlgid::pr_list_prop::LearnSale)) f |= model::kPrSaleNoLearn;
  if (!GetCheck(dlgid::pr_list_prop::LearnPurc)) f |= model::kPrPurcNoLearn;
  if (basis == 1) f |= model::kPrBasedOnDef;
  if (basis == 2) f |= model::kPrBasedOnPurc;
  f |= round == 1 ? model::kPrRoundUp : round == 2 ? model::kPrRoundDown : model::kPrRound;
  m_work.flags = f;
  // The default list cannot be based on itself.
  if (m_slot == 0 && basis == 1) {
    core::MsgBoxIdWarn(57683);
    SetFocus(dlgid::pr_list_prop::Basis);
    return;
  }
  // A derived list needs a percentage other than zero; an independent one is not tested.
  if (basis > 0 && core::AmtEq(m_work.percent, 0, core::CompanyCtx().decimals)) {
    core::MsgBoxIdWarn(57682, "Percentage");
    SetFocus(dlgid::pr_list_prop::Percent);
    return;
  }
  // The caller's definition changes only here, after both checks have passed.
  m_def = m_work;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
