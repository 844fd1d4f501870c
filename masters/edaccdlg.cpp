// The Edit Account dialog: initialisation, the group-change rules and the
// chain of sub-dialogs on OK.
#include "masters/edaccdlg.h"

#include <algorithm>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "ids/dialogs/masters.h"
#include "masters/auxinfo.h"
#include "masters/auxitemdlg.h"
#include "masters/defcsplit.h"
#include "masters/edgrp.h"
#include "masters/edpartyaux.h"
#include "model/accounts/acc.h"
#include "model/mastername.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"

namespace masters {

namespace ed_acc = dlgid::ed_acc;

namespace {

const char* const kKindNames[] = {"Account", "Item", "Cost Center"};
const char* const kBlankNames[] = {"Account name", "Item name", "Cost center name"};
const char* const kGroupNames[] = {"Group", "Item group", "Cost center group"};
}  // namespace

CEdAccDlg::CEdAccDlg(model::AccRec& rec, int index, MasterKind kind, ItemPrices& prices, bool internal,
                     ui::WindowHandle parent)
    : CBaseDlg(ed_acc::kDialog, parent, "DLG_ED_ACC.HTM"),
      m_work(rec),
      m_rec(rec),
      m_index(index),
      m_kind(MasterKindOf(kind)),
      m_prices(prices),
      m_workPrices(prices),
      m_internal(internal) {}

bool CEdAccDlg::HasPostings() const {
  return m_index >= 0 && model::AccList().GetPostingCount(m_index) > 0;
}

bool CEdAccDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetWindowText(std::string(m_index < 0 ? "Create " : "Edit ") + kKindNames[m_kind]);
  if (m_kind != kAccountKind) Show(ed_acc::CostCentres, false);
  if (m_kind == kItemKind) {
    SetText(ed_acc::OpeningLabel, "Opening &Quantity :");
    Show(ed_acc::DrCr, false);
  } else {
    Enable(ed_acc::Code, false);
    Enable(ed_acc::CodeLabel, false);
  }
  // Devanagari descriptions, as the company's options say for items and accounts.
  const core::CompHdr& hdr = core::Company().hdr;
  if (m_kind == kItemKind ? hdr.devItems : hdr.devAccounts) {
    m_descrFont = ui::Font("Shivaji01", 25, 400);
    SetCtrlFont(ed_acc::Descr, m_descrFont);
  }
  if (m_internal) {
    for (int id : {ed_acc::Name, ed_acc::Code, ed_acc::Descr, ed_acc::Group, ed_acc::NewGroup}) Enable(id, false);
  }
  SetLimit(ed_acc::Name, int(model::kAccNameWidth) - 1);
  SetLimit(ed_acc::Code, int(model::kAccCodeWidth) - 1);
  SetLimit(ed_acc::Descr, int(model::kAccDescrWidth) - 1);
  SetText(ed_acc::Name, m_work.name);
  SetText(ed_acc::Code, m_work.code);
  SetText(ed_acc::Descr, m_work.descr);
  m_opening.Attach(*this, ed_acc::Opening);
  // An item's opening shows in its own decimals when it has more than the
  // company's quantities: read back on OK, fewer would round it.
  const int qtyDigits = std::max(core::Company().hdr.qtyDigits, m_kind == kItemKind ? m_work.Item().unit[0].digits : 0);
  m_opening.Setup(m_kind == kItemKind ? -1 : ed_acc::DrCr, m_kind == kItemKind ? qtyDigits : core::CompanyCtx().decimals);
  // The record's opening shows before the group rules below read the field
  // back into the working copy (an empty field read back was a zero opening).
  m_opening.SetAmount(m_work.opBal);
  m_group.Attach(*this, ed_acc::Group);
  m_group.Init(&model::GrpList().NameList(), m_work.parent, ed_acc::NewGroup);
  RegisterCombo(&m_group, ed_acc::Group);
  ShowLockNotice(*this, "");
  BuildGroupList();
  // A change of the group shown, a box blanked by a name that matches no
  // group included, runs the group rules.
  On(ed_acc::Group, ui::kSelChange, [this] { OnGroupChange(); });
  m_group.OnTypedChange([this] { OnGroupChange(); });
  OnClick(ed_acc::NewGroup, [this] { OnNewGroup(); });
  OnClick(ed_acc::CostCentres, [this] { OnCostCentres(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(m_internal ? ed_acc::Opening : ed_acc::Name);
  return false;
}

void CEdAccDlg::BuildGroupList() {
  model::CGrpList& g = model::GrpList();
  if (m_index >= 0 && m_kind == kAccountKind && HasPostings() && g.IsInUse(m_work.parent)) g.FilterSameMasks(m_work.parent);
  else g.FilterByKind(m_kind);
  g.FilterAccHolders();
  m_group.SetCurId(m_work.parent);
  m_group.Fill();
  OnGroupChange();
}

void CEdAccDlg::OnGroupChange() {
  model::CGrpList& g = model::GrpList();
  int group = m_group.GetSelId();
  Enable(ed_acc::CostCentres, group >= 0 && g.IsUnder(group, model::kGrpRevenue));
  if (IsEnabled(ed_acc::Opening)) m_work.opBal = m_opening.GetAmount();
  bool zeroOnly = group < 0 || g.IsUnder(group, model::kGrpRevenue) || g.IsUnder(group, model::kGrpCostCenter);
  bool firstYear = core::CompanyCtx().firstMonth <= 11;
  bool locked = DataLocked();
  bool enable = !zeroOnly && firstYear && !locked;
  m_opening.SetDefaultCr(group >= 0 && (g.GetFlags(g.GetTopGroup(group)) & model::kGrpLiability));
  m_opening.SetAmount(zeroOnly ? 0.0 : m_work.opBal);
  Enable(ed_acc::Opening, enable);
  Enable(ed_acc::DrCr, enable);
  if (!locked) return;
  // The account list keeps the group of a master with postings or an
  // opening (GroupLocked): not offered here.
  if (m_index >= 0 && model::AccList().GroupLocked(m_index)) {
    Enable(ed_acc::Group, false);
    Enable(ed_acc::NewGroup, false);
    ShowLockNotice(*this, "As the data is locked, you cannot edit opening balance or change the parent group.");
  } else if (m_index >= 0) {
    ShowLockNotice(*this, "As the data is locked, you cannot edit opening balance.");
  } else {
    ShowLockNotice(*this, "As the data is locked, you cannot create an account with non-zero opening balance.");
  }
}

void CEdAccDlg::OnNewGroup() {
  if (!IsEnabled(ed_acc::NewGroup) || !core::Sync().BeginExclusive()) return;
  model::GrpDef def;
  model::CGrpList::InitGrpDef(def);
  def.kind = m_kind;
  def.parent = m_group.GetSelId();
  CEdGrp dlg(def, kNewMaster, m_kind, Handle());
  if (dlg.DoModal() == ui::kIdOk) {
    int added = model::GrpList().AddGrp(def, 0);
    if (added >= 0) {
      m_work.parent = added;
      BuildGroupList();
    }
  }
  core::Sync().EndExclusive();
}

void CEdAccDlg::OnCostCentres() {
  EditCcSplit(m_work.dcss, Handle());
  NextDlgCtrl();
}

void CEdAccDlg::OnOK() {
  model::CGrpList& g = model::GrpList();
  m_work.name = model::NameAsKept(GetText(ed_acc::Name));
  m_work.code = GetText(ed_acc::Code);
  m_work.descr = GetText(ed_acc::Descr);
  if (m_work.name.empty()) {
    core::MsgBoxIdWarn(57684, kBlankNames[m_kind]);
    SetFocus(ed_acc::Name);
    return;
  }
  // A group box left blank is refused, never filled from the record (for a
  // new entry, the group of the one added before). A box the dialog greyed
  // (an internal account, a group the lock keeps) keeps the record's own.
  const int group = m_group.GetSelId();
  if (group < 0 && IsEnabled(ed_acc::Group)) {
    core::MsgBoxIdWarn(57684, kGroupNames[m_kind]);
    SetFocus(ed_acc::Group);
    return;
  }
  if (group >= 0) m_work.parent = group;
  // Read only once a group is had: a blank box, by the group rules, greys
  // the opening and shows it as 0.00, while the working copy keeps the one
  // typed, which comes back with the group chosen again.
  m_work.opBal = m_opening.GetAmount();
  if (m_kind == kItemKind) {
    model::ItemInfo item = m_work.Item();
    CAuxItemDlg dlg(item, m_workPrices, m_index < 0, Handle());
    if (dlg.DoModal() != ui::kIdOk) return;
    m_work.SetItem(item);
  }
  if (m_kind == kAccountKind && (g.IsUnder(m_work.parent, model::kGrpDebtors) || g.IsUnder(m_work.parent, model::kGrpCreditors))) {
    model::PartyInfo party = m_work.Party();
    if (m_index < 0) party.billByBill = core::Company().hdr.useBills ? 1 : 0;
    CEdPartyAux dlg(party, m_index < 0, Handle());
    if (dlg.DoModal() != ui::kIdOk) return;
    m_work.SetParty(party);
  }
  if (m_kind == kAccountKind && g.IsUnder(m_work.parent, model::kGrpTaxes)) {
    model::TaxInfo tax = m_work.Tax();
    CAuxDutyDlg dlg(tax, Handle());
    if (dlg.DoModal() != ui::kIdOk) return;
    m_work.SetTax(tax);
  }
  if (m_kind == kAccountKind && g.IsUnder(m_work.parent, model::kGrpFixedAssets)) {
    model::DeprInfo depr = m_work.Depr();
    CAuxAssetDlg dlg(depr, Handle());
    if (dlg.DoModal() == ui::kIdOk) m_work.SetDepr(depr);
  }
  if (!model::AccList().CheckUnique(m_kind, m_index, m_work)) {
    SetFocus(ed_acc::Name);
    SetEditSel(ed_acc::Name, 0, -1);
    return;
  }
  model::CCusData& cus = model::CusData();
  std::string block;
  cus.GetValues(m_work.cusData, block);
  if (cus.EditValues(g.GetTopGroup(m_work.parent), block, {.record = m_work.cusData, .index = m_index}))
    m_work.cusData = cus.PutValues(m_work.cusData, block);
  m_rec = m_work;
  m_prices = m_workPrices;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
