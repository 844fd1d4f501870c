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

namespace vou_sp_ent = dlgid::vou_sp_ent;

// Reacts to the fields while the dialog is open. Another item or unit first sets the price; for an
// item, ItemRefresh then rebuilds the rows that depend on it. UnitQuantities converts to the
// primary unit, and Recalc works quantity, rate, discount and amount into each other before
// ShowBill. Values travel through the field texts, so a handler must write its fields before it
// calls Recalc. m_useCode decides which of the two item combos counts, and CurItem reads that one
// alone.
int CVouSPEnt::CurItem() const {
  return m_useCode ? m_codeCombo.GetSelId() : m_nameCombo.GetSelId();
}

int CVouSPEnt::CurUnit() const {
  int sel = GetCurSel(vou_sp_ent::Unit);
  return sel < 0 ? 0 : sel;
}

// Both combos are set, so the hidden one is ready when the view switches. The filter is applied
// again because other lists use the same index.
void CVouSPEnt::SelectItem(int item) {
  FilterItems();
  for (dialogs::CListCombo* c : {&m_nameCombo, &m_codeCombo}) {
    c->SetCurId(item);
    c->Fill();
    if (item < 0) SetCurSel(c->ControlId(), -1);
  }
}

// m_useCode must change first, because ItemRefresh reads the item through CurItem. The selection
// comes from m_work.item, so a caller stores the current choice there before switching, as
// OnUseCodes does.
void CVouSPEnt::SetCodeView(bool codes) {
  m_useCode = codes ? 1 : 0;
  Show(vou_sp_ent::Code, codes);
  Show(vou_sp_ent::Name, !codes);
  SetText(vou_sp_ent::ItemLabel, codes ? "&Code :" : "&Name :");
  SetText(vou_sp_ent::OtherLabel, codes ? "Name :" : "Code :");
  SetText(vou_sp_ent::UseCodes, codes ? "&Use Names" : "&Use Codes");
  SelectItem(m_work.item);
  ItemRefresh();
  if (IsEnabled(codes ? vou_sp_ent::Code : vou_sp_ent::Name)) SetFocus(codes ? vou_sp_ent::Code : vou_sp_ent::Name);
}

void CVouSPEnt::ApplyUseItem() {
  const bool on = GetCheck(vou_sp_ent::UseItem) != 0;
  // The guards repeat the cases in which the item is fixed, so a refresh of the tick cannot reopen
  // these fields.
  for (int id : {vou_sp_ent::Name, vou_sp_ent::Code, vou_sp_ent::UseCodes, vou_sp_ent::NewItem, vou_sp_ent::FindItem})
    if (!m_readOnly && m_work.basedOnVou < 0 && core::AmtEq(m_work.adjQty, 0, 4)) Enable(id, on);
  ItemRefresh();
}

void CVouSPEnt::ItemRefresh() {
  const int item = GetCheck(vou_sp_ent::UseItem) ? CurItem() : -1;
  const bool has = item >= 0;
  for (int id : {vou_sp_ent::Batch, vou_sp_ent::NewBatch, vou_sp_ent::Qty, vou_sp_ent::Rate, vou_sp_ent::Unit, vou_sp_ent::PriQty, vou_sp_ent::DiscKind, vou_sp_ent::DiscAmt,
                 vou_sp_ent::DiscPct, vou_sp_ent::Clear})
    if (!m_readOnly) Enable(id, has);
  // The loop above has just enabled the discount fields, so the company setting has to be enforced
  // again at each refresh.
  if (has && !core::Company().hdr.askDiscount)
    for (int id : {vou_sp_ent::DiscKind, vou_sp_ent::DiscAmt, vou_sp_ent::DiscPct}) Enable(id, false);
  model::AccRec rec;
  model::ItemInfo info;
  if (has && model::AccList().GetAcc(item, rec)) info = rec.Item();
  // Units: a combo for an item with more than one, else the unit's name.
  std::vector<std::string> units;
  // Up to three units follow the primary one, at positions 1 to 3. A stored unit the item lacks
  // falls back to its last one: secUnit 3 with one extra unit selects 1.
  const int extra = has ? std::clamp(info.secUnitCount, 0, 3) : 0;
  for (int u = 0; u <= extra; ++u) units.push_back(info.unit[size_t(u)].name);
  const int keep = std::min(int(m_work.secUnit), extra);
  SetStrings(vou_sp_ent::Unit, units);
  SetCurSel(vou_sp_ent::Unit, has ? keep : -1);
  Show(vou_sp_ent::Unit, extra > 0);
  Show(vou_sp_ent::OneUnit, has && extra == 0);
  // The access key only while there is a unit to choose: a single unit is
  // shown as text.
  SetText(vou_sp_ent::UnitLabel, extra > 0 ? "Uni&t :" : "Unit :");
  SetText(vou_sp_ent::OneUnit, has ? info.unit[0].name : "");
  m_batchCombo.Fill(item, m_newBatch, m_batch.name, m_work.batchId);
  SetText(vou_sp_ent::Other, has ? (m_useCode ? rec.name : rec.code) : "");
  const bool batches = has && m_stockAffected && core::Company().hdr.isBatch && info.isBatch;
  for (int id : {vou_sp_ent::BatchLabel, vou_sp_ent::Batch, vou_sp_ent::NewBatch}) Show(id, batches);
  if (has && TypePostsStock()) {
    std::string closing;
    // The figures are kept in m_stock for StockWarnings, which runs later without asking again.
    // The other branch clears them, so those of a former item cannot linger.
    m_stock = StockWithVoucher(item, m_vou, m_orig, m_lineIndex, &closing);
    SetText(vou_sp_ent::Stock, closing);
  } else {
    m_stock = ItemStock{};
    SetText(vou_sp_ent::Stock, "");
  }
}

void CVouSPEnt::OnItemChosen(int comboId) {
  if (comboId != (m_useCode ? vou_sp_ent::Code : vou_sp_ent::Name)) return;  // the hidden combo follows only
  const int item = CurItem();
  // Unit, batch and discounts belonged to the former item, so they are reset before ItemRefresh
  // and Recalc read them. The unit returns to 0, the one the price below is asked for.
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
  if (comboId == (m_useCode ? vou_sp_ent::Code : vou_sp_ent::Name)) m_chosen.Chose((m_useCode ? m_codeCombo : m_nameCombo).TakenId());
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
  core::TextToAmt(GetText(vou_sp_ent::Qty).substr(0, 79).c_str(), qty, unit.digits);
  const bool other = u > 0;
  for (int id : {vou_sp_ent::PriLabel, vou_sp_ent::PriQty, vou_sp_ent::PriUnit}) Show(id, other);
  m_priQtyEdit.SetDecimals(info.unit[0].digits);
  // With ratio 12, a quantity of 2.5 gives 30 in the primary unit. For the primary unit itself the
  // field is hidden but still filled, because StockWarnings reads it in both cases.
  m_priQtyEdit.SetAmount(other ? qty * unit.ratio : qty);
  SetText(vou_sp_ent::PriUnit, info.unit[0].name);
  SetText(vou_sp_ent::RateUnit, unit.name);
}

void CVouSPEnt::Recalc(int kind) {
  // The flag swallows a single call, the one set off when OnNextField leaves a field it passes
  // over.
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
  // Inputs are read again from the field texts, and discount and amount are written back together,
  // as a change to one can move the others. Quantity and rate stay as entered.
  m_calc.qty = read(vou_sp_ent::Qty, 4);
  m_calc.rate = read(vou_sp_ent::Rate, d);
  m_calc.discAmt = read(vou_sp_ent::DiscAmt, d);
  m_calc.discPct = read(vou_sp_ent::DiscPct, 4);
  m_calc.amount = read(vou_sp_ent::Amt, d);
  m_calc.discAdd = GetCurSel(vou_sp_ent::DiscKind) == 1 ? 1 : 0;
  RecalcRules rules;
  rules.decimals = d;
  rules.askPercent = c.hdr.discountPercent != 0;
  rules.maxDiscount = c.CurUser().maxDiscount;
  Recalculate(m_calc, kind, rules);
  SetCurSel(vou_sp_ent::DiscKind, m_calc.discAdd);
  m_discPctEdit.SetAmount(m_calc.discPct);
  m_discAmtEdit.SetAmount(m_calc.discAmt);
  m_amtEdit.SetAmount(m_calc.amount);
  ShowBill();
}

void CVouSPEnt::ShowBill() {
  double amount = 0;
  core::TextToAmt(GetText(vou_sp_ent::Amt).c_str(), amount, Decimals());
  // The field shows a positive amount while m_otherTotal keeps the voucher's signs. Outgoing, 500
  // minus -200 gives 700; incoming, 500 plus 200 gives 700.
  const double bill = Outgoing() ? amount - m_otherTotal : amount + m_otherTotal;
  SetText(vou_sp_ent::Bill, core::Trim(std::string(core::AmtText(bill, Decimals()))));
}

void CVouSPEnt::StockWarnings() {
  const int item = GetCheck(vou_sp_ent::UseItem) ? CurItem() : -1;
  if (item < 0 || !TypePostsStock()) return;
  double first = 0;
  core::TextToAmt(GetText(vou_sp_ent::PriQty).c_str(), first, 4);
  // The quantity is passed as a signed movement: 24 pieces going out become -24.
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
  // A cancelled dialog leaves the flag alone. After OK, SettleLine still sets it anew from the
  // selected batch, so picking another batch later drops the new one.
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
  std::string text = GetText(vou_sp_ent::Descr);
  if (Services().editRemark && Services().editRemark(text, m_readOnly != 0)) {
    if (text.size() > size_t(model::kMaxDescr)) text.resize(size_t(model::kMaxDescr));
    SetText(vou_sp_ent::Descr, text);
  }
}

void CVouSPEnt::OnNewAccount() {
  // The item is read before FillAccounts puts the account filter on the shared index. FillItems
  // must follow to bring the item list back, and it starts from m_work.item.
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
  // Called directly so that the new item gets the same price lookup and the same reset of unit,
  // batch and discounts as one picked in the list.
  OnItemChosen(m_useCode ? vou_sp_ent::Code : vou_sp_ent::Name);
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
  OnItemChosen(m_useCode ? vou_sp_ent::Code : vou_sp_ent::Name);
  m_chosen.Chose(dlg.ResultId());
}

void CVouSPEnt::OnNextField() {
  if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) {
    SetFocus(vou_sp_ent::Acc);  // the field left runs its recalculation first
    OnOK();
    return;
  }
  const int from = FocusId();
  const bool ask = core::Company().hdr.askDiscount != 0, percent = core::Company().hdr.discountPercent != 0;
  NextDlgCtrl();
  if (ask && ((from == vou_sp_ent::Rate && percent) || (from == vou_sp_ent::DiscAmt && !percent))) {
    // Skip the field the default does not ask, without its recalculation.
    m_skipRecalc = 1;
    NextDlgCtrl();
    // Cleared by hand in case the skipped field ran no recalculation; a flag left standing would
    // swallow the next real one.
    m_skipRecalc = 0;
  }
}

}  // namespace vouentry
