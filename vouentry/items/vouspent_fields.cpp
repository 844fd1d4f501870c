// CVouSPEnt: what the fields do while the dialog is open: item and unit
// choice, quantities, the recalculation, the bill total, stock line and
// warnings, and the buttons beside the fields.
#include <algorithm>
#include <cmath>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "masters/findaccdlg.h"
#include "masters/masterutil.h"
#include "masters/smalldlgs.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "platform/ui/keys.h"
#include "vouentry/items/vouspent.h"
#include "vouentry/voudlg.h"

namespace vouentry {

namespace ctl = dlgid::vou_sp_ent;

int CVouSPEnt::CurItem() const {
  return m_useCode ? m_codeCombo.GetSelId() : m_nameCombo.GetSelId();
}

int CVouSPEnt::CurUnit() const {
  int sel = GetCurSel(ctl::Unit);
  return sel < 0 ? 0 : sel;
}

void CVouSPEnt::SelectItem(int item) {
  FilterItems();
  for (dialogs::CListCombo* c : {&m_nameCombo, &m_codeCombo}) {
    c->SetCurId(item);
    c->Fill();
    if (item < 0) SetCurSel(c->ControlId(), -1);
  }
}

void CVouSPEnt::SetCodeView(bool codes) {
  m_useCode = codes ? 1 : 0;
  Show(ctl::Code, codes);
  Show(ctl::Name, !codes);
  SetText(ctl::ItemLabel, codes ? "&Code :" : "&Name :");
  SetText(ctl::OtherLabel, codes ? "Name :" : "Code :");
  SetText(ctl::UseCodes, codes ? "&Use Names" : "&Use Codes");
  SelectItem(m_work.item);
  ItemRefresh();
  if (IsEnabled(codes ? ctl::Code : ctl::Name)) SetFocus(codes ? ctl::Code : ctl::Name);
}

void CVouSPEnt::ApplyUseItem() {
  const bool on = GetCheck(ctl::UseItem) != 0;
  for (int id : {ctl::Name, ctl::Code, ctl::UseCodes, ctl::NewItem, ctl::FindItem})
    if (!m_readOnly && m_work.basedOnVou < 0 && core::AmtEq(m_work.adjQty, 0, 4)) Enable(id, on);
  ItemRefresh();
}

void CVouSPEnt::ItemRefresh() {
  const int item = GetCheck(ctl::UseItem) ? CurItem() : -1;
  const bool has = item >= 0;
  for (int id : {ctl::Batch, ctl::NewBatch, ctl::Qty, ctl::Rate, ctl::Unit, ctl::PriQty, ctl::DiscKind, ctl::DiscAmt,
                 ctl::DiscPct, ctl::Clear})
    if (!m_readOnly) Enable(id, has);
  if (has && !core::Company().hdr.askDiscount)
    for (int id : {ctl::DiscKind, ctl::DiscAmt, ctl::DiscPct}) Enable(id, false);
  model::AccRec rec;
  model::ItemInfo info;
  if (has && model::AccList().GetAcc(item, rec)) info = rec.Item();
  // Units: a combo for an item with more than one, else the unit's name.
  std::vector<std::string> units;
  const int extra = has ? std::clamp(info.secUnitCount, 0, 3) : 0;
  for (int u = 0; u <= extra; ++u) units.push_back(info.unit[size_t(u)].name);
  const int keep = std::min(int(m_work.secUnit), extra);
  SetStrings(ctl::Unit, units);
  SetCurSel(ctl::Unit, has ? keep : -1);
  Show(ctl::Unit, extra > 0);
  Show(ctl::OneUnit, has && extra == 0);
  // The access key only while there is a unit to choose: a single unit is
  // shown as text.
  SetText(ctl::UnitLabel, extra > 0 ? "Uni&t :" : "Unit :");
  SetText(ctl::OneUnit, has ? info.unit[0].name : "");
  m_batchCombo.Fill(item, m_newBatch, m_batch.name, m_work.batchId);
  SetText(ctl::Other, has ? (m_useCode ? rec.name : rec.code) : "");
  const bool batches = has && m_stockAffected && core::Company().hdr.isBatch && info.isBatch;
  for (int id : {ctl::BatchLabel, ctl::Batch, ctl::NewBatch}) Show(id, batches);
  if (has && TypePostsStock()) {
    std::string closing;
    m_stock = StockWithVoucher(item, m_vou, m_orig, m_lineIndex, &closing);
    SetText(ctl::Stock, closing);
  } else {
    m_stock = ItemStock{};
    SetText(ctl::Stock, "");
  }
}

void CVouSPEnt::OnItemChosen(int comboId) {
  if (comboId != (m_useCode ? ctl::Code : ctl::Name)) return;  // the hidden combo follows only
  const int item = CurItem();
  m_work.item = item;
  m_work.secUnit = 0;
  m_work.batchId = -1;
  SelectItem(item);
  m_rateEdit.SetAmount(item >= 0 ? model::PrList().GetItemPrice(m_party, item, 0, m_priceSide) : 0);
  m_discAmtEdit.SetAmount(0);
  m_discPctEdit.SetAmount(0);
  ItemRefresh();
  UnitQuantities();
  Recalc(kRecalcQuantity);
}

void CVouSPEnt::OnItemTaken(int comboId) {
  if (comboId == (m_useCode ? ctl::Code : ctl::Name)) m_chosen.Chose((m_useCode ? m_codeCombo : m_nameCombo).TakenId());
}

void CVouSPEnt::OnUnitChosen() {
  const int item = CurItem();
  m_work.secUnit = uint8_t(CurUnit());
  if (item >= 0) m_rateEdit.SetAmount(model::PrList().GetItemPrice(m_party, item, CurUnit(), m_priceSide));
  UnitQuantities();
  Recalc(kRecalcQuantity);
}

void CVouSPEnt::UnitQuantities() {
  const int item = CurItem();
  model::AccRec rec;
  model::ItemInfo info;
  if (item >= 0 && model::AccList().GetAcc(item, rec)) info = rec.Item();
  const int u = item >= 0 ? CurUnit() : 0;
  const model::ItemUnit& unit = info.unit[size_t(u)];
  m_qtyEdit.SetDecimals(unit.digits);
  double qty = 0;
  core::TextToAmt(GetText(ctl::Qty).substr(0, 79).c_str(), qty, unit.digits);
  const bool other = u > 0;
  for (int id : {ctl::PriLabel, ctl::PriQty, ctl::PriUnit}) Show(id, other);
  m_priQtyEdit.SetDecimals(info.unit[0].digits);
  m_priQtyEdit.SetAmount(other ? qty * unit.ratio : qty);
  SetText(ctl::PriUnit, info.unit[0].name);
  SetText(ctl::RateUnit, unit.name);
}

void CVouSPEnt::Recalc(int kind) {
  if (m_skipRecalc) {
    m_skipRecalc = 0;
    return;
  }
  const core::CCompany& c = core::Company();
  const int d = Decimals();
  auto read = [&](int id, int decimals) {
    double v = 0;
    core::TextToAmt(GetText(id).c_str(), v, decimals);
    return v;
  };
  m_calc.qty = read(ctl::Qty, 4);
  m_calc.rate = read(ctl::Rate, d);
  m_calc.discAmt = read(ctl::DiscAmt, d);
  m_calc.discPct = read(ctl::DiscPct, 4);
  m_calc.amount = read(ctl::Amt, d);
  m_calc.discAdd = GetCurSel(ctl::DiscKind) == 1 ? 1 : 0;
  RecalcRules rules;
  rules.decimals = d;
  rules.askPercent = c.hdr.discountPercent != 0;
  rules.maxDiscount = c.CurUser().maxDiscount;
  Recalculate(m_calc, kind, rules);
  SetCurSel(ctl::DiscKind, m_calc.discAdd);
  m_discPctEdit.SetAmount(m_calc.discPct);
  m_discAmtEdit.SetAmount(m_calc.discAmt);
  m_amtEdit.SetAmount(m_calc.amount);
  ShowBill();
}

void CVouSPEnt::ShowBill() {
  double amount = 0;
  core::TextToAmt(GetText(ctl::Amt).c_str(), amount, Decimals());
  const double bill = Outgoing() ? amount - m_otherTotal : amount + m_otherTotal;
  SetText(ctl::Bill, core::Trim(std::string(core::AmtText(bill, Decimals()))));
}

void CVouSPEnt::StockWarnings() {
  const int item = GetCheck(ctl::UseItem) ? CurItem() : -1;
  if (item < 0 || !TypePostsStock()) return;
  double first = 0;
  core::TextToAmt(GetText(ctl::PriQty).c_str(), first, 4);
  WarnStockLimits(item, Outgoing() ? -first : first, m_stock);
}

void CVouSPEnt::OnUseCodes() {
  const bool toCodes = !m_useCode;
  const int item = CurItem();
  if (toCodes && item >= 0) {
    model::AccRec rec;
    if (model::AccList().GetAcc(item, rec) && rec.code.empty() && !core::MsgBoxIdYesNo(57652)) return;
  }
  m_work.item = item;
  SetCodeView(toCodes);
}

void CVouSPEnt::OnNewBatch() {
  masters::CBatchDetails dlg(m_batch, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  m_newBatch = 1;
  m_batchCombo.Fill(CurItem(), 1, m_batch.name, m_work.batchId);
}

void CVouSPEnt::OnCustomData() {
  const uint8_t* mask = nullptr;
  if (m_cusVou)
    mask = m_cusVou->masks[Outgoing() ? model::CusVouRec::kMaskICr : model::CusVouRec::kMaskIDr].data();
  model::CusData().EditValues(m_cfPlace, m_cusText,
                              {.hiddenMask = mask, .index = m_lineIndex, .readOnly = m_readOnly != 0});
}

void CVouSPEnt::OnEditDescr() {
  std::string text = GetText(ctl::Descr);
  if (Services().editRemark && Services().editRemark(text, m_readOnly != 0)) {
    if (text.size() > size_t(model::kMaxDescr)) text.resize(size_t(model::kMaxDescr));
    SetText(ctl::Descr, text);
  }
}

void CVouSPEnt::OnNewAccount() {
  const int item = CurItem();
  const int made = model::AccList().NewAccDlg(model::kKindAccount);
  if (made < 0) return;
  m_work.acc = made;
  m_chosen.Chose(made);
  FillAccounts();
  m_work.item = item;
  FillItems();
  SelectItem(item);
}

void CVouSPEnt::OnNewItem() {
  const int account = m_accCombo.GetSelId();
  const int made = model::AccList().NewAccDlg(model::kKindItem);
  if (made < 0) return;
  FillItems();
  SelectItem(made);
  OnItemChosen(m_useCode ? ctl::Code : ctl::Name);
  m_chosen.Chose(made);
  m_work.acc = account;
  FillAccounts();
}

void CVouSPEnt::OnFindAccount() {
  masters::CFindAccDlg dlg({.pick = true}, Handle());
  const bool found = dlg.DoModal() == ui::kIdOk && dlg.ResultId() >= 0;
  // The search left only what it found visible; an account this line does
  // not offer leaves the choice as it was.
  FilterAccounts();
  const int keep = m_accCombo.GetSelId();
  m_accCombo.SetCurId(found && model::AccList().NameIndex().IsVisible(dlg.ResultId()) ? dlg.ResultId() : keep);
  m_accCombo.Fill();
  if (found && model::AccList().NameIndex().IsVisible(dlg.ResultId())) m_chosen.Chose(dlg.ResultId());
}

void CVouSPEnt::OnFindItem() {
  masters::CFindAccDlg dlg({.items = true, .pick = true}, Handle());
  const bool found = dlg.DoModal() == ui::kIdOk && dlg.ResultId() >= 0;
  FilterItems();
  if (!found || !model::AccList().NameIndex().IsVisible(dlg.ResultId())) {
    SelectItem(CurItem());  // the search's list replaced by the line's own
    return;
  }
  SelectItem(dlg.ResultId());
  OnItemChosen(m_useCode ? ctl::Code : ctl::Name);
  m_chosen.Chose(dlg.ResultId());
}

void CVouSPEnt::OnNextField() {
  if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) {
    SetFocus(ctl::Acc);  // the field left runs its recalculation first
    OnOK();
    return;
  }
  const int from = FocusId();
  const bool ask = core::Company().hdr.askDiscount != 0, percent = core::Company().hdr.discountPercent != 0;
  NextDlgCtrl();
  if (ask && ((from == ctl::Rate && percent) || (from == ctl::DiscAmt && !percent))) {
    // Skip the field the default does not ask, without its recalculation.
    m_skipRecalc = 1;
    NextDlgCtrl();
    m_skipRecalc = 0;
  }
}

}  // namespace vouentry
