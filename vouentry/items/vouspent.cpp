// CVouSPEnt: construction, set-up and OK. The reactions to the fields are
// in vouspent_fields.cpp.
#include "vouentry/items/vouspent.h"

#include <cmath>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/scripthooks.h"

namespace vouentry {

namespace vou_sp_ent = dlgid::vou_sp_ent;

// Edits one item line of a voucher on private copies and writes it back only when OK has passed
// its checks. The constructor copies the line; OnInitDialog turns an outgoing line positive and
// fills the fields before it wires them. From then on the fields hold quantity, rate and amount:
// OnOK reads them back, checks them, lets SettleLine restore the stored signs and asks the script
// panel before anything reaches m_vou. Account and item lists filter one shared index, so each
// fill sets its own filter first.
CVouSPEnt::CVouSPEnt(model::CVoucher& vou, const model::CVoucher* orig, int lineIndex, const int* sideInfo,
                     int party, int readOnly, int isReturn, const model::CusVouRec* cusVou, const int* icusUsed,
                     double otherTotal, ui::WindowHandle parent)
    : CBaseDlg(vou_sp_ent::kDialog, parent, "DLG_VOUSPENT.HTM", {.scriptPanel = true}),
      m_vou(vou),
      m_orig(orig),
      m_lineIndex(lineIndex),
      m_side(sideInfo ? sideInfo[0] : 0),
      m_stockAffected(sideInfo ? sideInfo[1] : 1),
      m_party(party),
      m_readOnly(readOnly),
      m_isReturn(isReturn),
      m_cusVou(cusVou),
      m_icusUsed(icusUsed),
      m_otherTotal(otherTotal),
      m_isNewLine(lineIndex == vou.hdr.cISplit),
      m_priceSide(model::SideOf(m_side)) {
  const size_t i = size_t(lineIndex);
  m_work = vou.items[i];
  m_batch = vou.batches[i];
  m_newBatch = vou.newBatch[i];
  m_cusText = vou.itemCusData[i];
  m_descr = vou.itemDescr[i];
  // A return takes its price from the opposite side: with m_side 0, the price lookups and the
  // learnt price use SideOf(1).
  if (vou.hdr.type == model::kVtSalesReturn || vou.hdr.type == model::kVtPurchaseReturn) m_priceSide = model::SideOf(!m_side);
  RegisterCombo(&m_accCombo, vou_sp_ent::Acc);
  RegisterCombo(&m_nameCombo, vou_sp_ent::Name);
  m_scriptLine = lineIndex;
  m_scriptData.Add(m_work.item);
  m_scriptData.Add(m_work.qty);
  m_scriptData.Add(m_work.rate);
  m_scriptData.Add(m_work.amt);
  m_scriptData.Add(m_cusText, size_t(model::kMaxCusValues) + 1);
  m_scriptData.Add(m_scriptLine);
  SetScriptData(&m_scriptData);
}

int CVouSPEnt::Decimals() const { return core::Company().hdr.digits; }

// True guarantees that GetVouType found the type, which is why FillAccounts uses its pointer
// without a null test. An unknown type counts as one without an account.
bool CVouSPEnt::TypeHasAccount() const {
  const model::VouType* vt = model::GetVouType(m_vou.hdr.type);
  return vt && vt->accGroup != -1;
}

bool CVouSPEnt::TypePostsStock() const {
  const model::VouType* vt = model::GetVouType(m_vou.hdr.type);
  return vt && ((vt->classBits & model::kVcStock) ||
                ((vt->classBits & model::kVcStockIfFlag) && (m_vou.hdr.flags & model::kVfPostItems)));
}

// The order matters. PrepareWork precedes the fields because they show m_work and m_calc.
// InitItemFields refreshes the item rows before the UseItem box is set, so ApplyUseItem repeats
// the refresh with the right tick, and UnitQuantities then needs the unit list that refresh
// filled. DisableWhatIsFixed follows because the refresh enables fields again.
bool CVouSPEnt::OnInitDialog() {
  SetText(vou_sp_ent::BasedText, "");
  SetText(vou_sp_ent::AdjText, "");
  m_skipRecalc = 0;
  CBaseDlg::OnInitDialog();
  PrepareWork();
  InitAmountFields();
  InitItemFields();
  const core::CompHdr& h = core::Company().hdr;
  // A line that already has an item keeps its item part even in a company without inventory. With
  // inventory, a new line starts ticked and a stored line without an item unticked.
  if (m_work.item >= 0 || h.isInv) {
    SetCheck(vou_sp_ent::UseItem, (m_isNewLine || m_work.item >= 0) ? 1 : 0);
  } else {
    SetCheck(vou_sp_ent::UseItem, 0);
    Enable(vou_sp_ent::UseItem, false);
    HideItemPart();
  }
  ApplyUseItem();
  UnitQuantities();
  // Direction and voucher type together choose the custom-field place: a type value of 3 gives 159
  // outgoing and 135 incoming. OnCustomData opens the same place, so the button is enabled only
  // when that place has visible fields.
  m_cfPlace = (Outgoing() ? 156 : 132) + m_vou.hdr.type;
  Enable(vou_sp_ent::Custom, model::CusData().CountVisible(m_cfPlace) > 0);
  DisableWhatIsFixed();
  WireFields();
  ShowBill();
  return true;
}

// This is its own inverse: -5 and -500 become 5 and 500, and a second call restores them. The rate
// has no direction, and adjQty is left alone, which is why the checks use its absolute value.
void CVouSPEnt::FlipSigns() {
  m_work.qty = -m_work.qty;
  m_work.amt = -m_work.amt;
  m_work.secQty = -m_work.secQty;
}

void CVouSPEnt::PrepareWork() {
  m_useCode = (core::Company().hdr.optionBits & 1) ? 1 : 0;
  if (m_work.item >= 0) {
    model::AccRec rec;
    if (!model::AccList().GetAcc(m_work.item, rec) || rec.code.empty()) m_useCode = 0;
  }
  if (Outgoing()) FlipSigns();
  if (m_isNewLine && m_work.item >= 0)
    m_work.rate = model::PrList().GetItemPrice(m_party, m_work.item, 0, m_priceSide);
  // The rate belongs to the chosen unit, so the calculation takes secQty and not the primary qty.
  // Only quantity, rate and amount are copied from the line; DeriveDiscount has to get the
  // discount out of those three.
  m_calc = ItemLineCalc{};
  m_calc.qty = m_work.secQty;
  m_calc.rate = m_work.rate;
  m_calc.amount = m_work.amt;
  if (m_work.item >= 0) DeriveDiscount(m_calc, Decimals());
}

// Money fields take the company's digits, quantities and the percentage 4 decimals; UnitQuantities
// later sets the quantity fields to the digits of their units. The position in DiscKind equals
// m_calc.discAdd, 0 for less and 1 for add, so the two strings must keep their order.
void CVouSPEnt::InitAmountFields() {
  const int d = Decimals();
  m_qtyEdit.Attach(*this, vou_sp_ent::Qty);
  m_qtyEdit.Setup(-1, 4);
  m_priQtyEdit.Attach(*this, vou_sp_ent::PriQty);
  m_priQtyEdit.Setup(-1, 4);
  m_rateEdit.Attach(*this, vou_sp_ent::Rate);
  m_rateEdit.Setup(-1, d);
  m_amtEdit.Attach(*this, vou_sp_ent::Amt);
  m_amtEdit.Setup(-1, d);
  m_discAmtEdit.Attach(*this, vou_sp_ent::DiscAmt);
  m_discAmtEdit.Setup(-1, d);
  m_discPctEdit.Attach(*this, vou_sp_ent::DiscPct);
  m_discPctEdit.Setup(-1, 4);
  m_qtyEdit.SetAmount(m_work.secQty);
  m_priQtyEdit.SetAmount(m_work.qty);
  m_rateEdit.SetAmount(m_work.rate);
  m_amtEdit.SetAmount(m_work.amt);
  m_discAmtEdit.SetAmount(m_calc.discAmt);
  m_discPctEdit.SetAmount(m_calc.discPct);
  SetLimit(vou_sp_ent::Descr, model::kMaxDescr);
  SetText(vou_sp_ent::Descr, m_descr);
  SetStrings(vou_sp_ent::DiscKind, {"Less Discount", "Add"});
  SetCurSel(vou_sp_ent::DiscKind, m_calc.discAdd);
}

void CVouSPEnt::InitItemFields() {
  m_accCombo.Attach(*this, vou_sp_ent::Acc);
  m_nameCombo.Attach(*this, vou_sp_ent::Name);
  m_codeCombo.Attach(*this, vou_sp_ent::Code);
  m_batchCombo.Attach(*this, vou_sp_ent::Batch);
  FillAccounts();
  FillItems();
  if (m_work.basedOnVou >= 0) {
    for (int id : {vou_sp_ent::Name, vou_sp_ent::Code, vou_sp_ent::UseItem, vou_sp_ent::NewItem, vou_sp_ent::FindItem}) Enable(id, false);
    model::VouHdr bh;
    if (model::VouList().GetHdr(m_work.basedOnVou, bh))
      SetText(vou_sp_ent::BasedText, "Based on voucher '" + bh.vNum + "'");
  }
  SetCodeView(m_useCode != 0);
}

// This has to run after InitItemFields, because SetCodeView shows the name or code combo there.
// With no item and the UseItem box unticked and disabled, later refreshes leave the hidden rows
// hidden.
void CVouSPEnt::HideItemPart() {
  for (int id : {vou_sp_ent::UseItem,  vou_sp_ent::ItemLabel, vou_sp_ent::Name,     vou_sp_ent::Code,      vou_sp_ent::OtherLabel, vou_sp_ent::Other,
                 vou_sp_ent::UseCodes, vou_sp_ent::NewItem,   vou_sp_ent::FindItem, vou_sp_ent::Stock,     vou_sp_ent::BatchLabel, vou_sp_ent::Batch,
                 vou_sp_ent::NewBatch, vou_sp_ent::QtyLabel,  vou_sp_ent::Qty,      vou_sp_ent::UnitLabel, vou_sp_ent::Unit,       vou_sp_ent::OneUnit,
                 vou_sp_ent::PriLabel, vou_sp_ent::PriQty,    vou_sp_ent::PriUnit,  vou_sp_ent::RateLabel, vou_sp_ent::Rate,       vou_sp_ent::Per,
                 vou_sp_ent::RateUnit, vou_sp_ent::DiscKind,  vou_sp_ent::DiscAmt,  vou_sp_ent::DiscPct,   vou_sp_ent::PctSign,    vou_sp_ent::Clear})
    Show(id, false);
  // The rows below the item part move up under the account.
  const ui::Rect top = CtrlRect(vou_sp_ent::UseItem);
  // The shift is the height of the hidden block: with UseItem at 60 and AmtLabel at 220, each
  // lower control moves up by 160. It is worked out before the loop moves AmtLabel itself.
  const int shift = CtrlRect(vou_sp_ent::AmtLabel).top - top.top;
  for (int id : {vou_sp_ent::AmtLabel, vou_sp_ent::Amt, vou_sp_ent::DescrLabel, vou_sp_ent::Descr, vou_sp_ent::EditDescr, vou_sp_ent::Custom, vou_sp_ent::BillLabel,
                 vou_sp_ent::Bill, vou_sp_ent::BasedText, vou_sp_ent::AdjText}) {
    ui::Rect r = CtrlRect(id);
    r.top -= shift;
    r.bottom -= shift;
    MoveCtrl(id, r);
  }
  // The frame and the window lose the same height.
  ui::Rect g = CtrlRect(vou_sp_ent::Group);
  g.bottom -= shift;
  MoveCtrl(vou_sp_ent::Group, g);
  ui::Rect w = WindowRect();
  w.bottom -= shift;
  MoveWindow(w);
  SetWindowText("Voucher Entry");
}

void CVouSPEnt::DisableWhatIsFixed() {
  if (m_readOnly) {
    Show(vou_sp_ent::Lock, true);
    for (int id : {vou_sp_ent::Acc,      vou_sp_ent::NewAcc,  vou_sp_ent::FindAcc,  vou_sp_ent::UseItem,  vou_sp_ent::Name,     vou_sp_ent::Code,
                   vou_sp_ent::UseCodes, vou_sp_ent::NewItem, vou_sp_ent::FindItem, vou_sp_ent::Batch,    vou_sp_ent::NewBatch, vou_sp_ent::Qty,
                   vou_sp_ent::Unit,     vou_sp_ent::PriQty,  vou_sp_ent::Rate,     vou_sp_ent::DiscKind, vou_sp_ent::DiscAmt,  vou_sp_ent::DiscPct,
                   vou_sp_ent::Clear,    vou_sp_ent::Amt,     vou_sp_ent::Descr,    int(ui::kIdOk)})
      Enable(id, false);
    SetReadOnly(vou_sp_ent::Descr, true);
  }
  if (m_cusVou && !(m_cusVou->sale.flags & 1))
    for (int id : {vou_sp_ent::AccLabel, vou_sp_ent::Acc, vou_sp_ent::FindAcc, vou_sp_ent::NewAcc}) Enable(id, false);
  if (!core::Company().hdr.askDiscount)
    for (int id : {vou_sp_ent::DiscKind, vou_sp_ent::DiscAmt, vou_sp_ent::DiscPct}) Enable(id, false);
  // A quantity other vouchers adjust keeps its item.
  if (!core::AmtEq(m_work.adjQty, 0, 4)) {
    for (int id : {vou_sp_ent::Name, vou_sp_ent::Code, vou_sp_ent::NewItem, vou_sp_ent::FindItem, vou_sp_ent::UseCodes, vou_sp_ent::UseItem}) Enable(id, false);
    model::AccRec rec;
    model::AccList().GetAcc(m_work.item, rec);
    const model::ItemInfo info = rec.Item();
    SetText(vou_sp_ent::AdjText, "Quantity '" +
                              core::Trim(std::string(core::AmtText(std::fabs(m_work.adjQty), info.unit[0].digits))) +
                              " " + info.unit[0].name + "' is adjusted by other vouchers");
  }
}

void CVouSPEnt::WireFields() {
  On(vou_sp_ent::Name, ui::kSelChange, [this] { OnItemChosen(vou_sp_ent::Name); });
  On(vou_sp_ent::Code, ui::kSelChange, [this] { OnItemChosen(vou_sp_ent::Code); });
  On(vou_sp_ent::Name, ui::kCbnSelEndOk, [this] { OnItemTaken(vou_sp_ent::Name); });
  On(vou_sp_ent::Code, ui::kCbnSelEndOk, [this] { OnItemTaken(vou_sp_ent::Code); });
  On(vou_sp_ent::Acc, ui::kCbnSelEndOk, [this] { m_chosen.Chose(m_accCombo.TakenId()); });
  On(vou_sp_ent::Unit, ui::kSelChange, [this] { OnUnitChosen(); });
  On(vou_sp_ent::UseItem, ui::kBnClicked, [this] { ApplyUseItem(); });
  On(vou_sp_ent::Qty, ui::kEnKillFocus, [this] {
    UnitQuantities();
    Recalc(kRecalcQuantity);
    StockWarnings();
  });
  On(vou_sp_ent::Rate, ui::kEnKillFocus, [this] { Recalc(kRecalcQuantity); });
  On(vou_sp_ent::DiscAmt, ui::kEnKillFocus, [this] { Recalc(kRecalcDiscAmount); });
  On(vou_sp_ent::DiscPct, ui::kEnKillFocus, [this] { Recalc(kRecalcDiscPercent); });
  On(vou_sp_ent::DiscKind, ui::kSelChange, [this] { Recalc(kRecalcDiscAmount); });
  On(vou_sp_ent::DiscAmt, ui::kEnSetFocus, [this] { SetEditSel(vou_sp_ent::DiscAmt, 0, -1); });
  On(vou_sp_ent::DiscPct, ui::kEnSetFocus, [this] { SetEditSel(vou_sp_ent::DiscPct, 0, -1); });
  OnClick(vou_sp_ent::Clear, [this] {
    m_discAmtEdit.SetAmount(0);
    Recalc(kRecalcDiscAmount);
  });
  On(vou_sp_ent::Amt, ui::kEnKillFocus, [this] {
    if (GetCheck(vou_sp_ent::UseItem)) Recalc(kRecalcAmount);
    else ShowBill();
  });
  OnClick(vou_sp_ent::UseCodes, [this] { OnUseCodes(); });
  OnClick(vou_sp_ent::NewBatch, [this] { OnNewBatch(); });
  OnClick(vou_sp_ent::Custom, [this] { OnCustomData(); });
  OnClick(vou_sp_ent::EditDescr, [this] { OnEditDescr(); });
  OnClick(vou_sp_ent::NewAcc, [this] { OnNewAccount(); });
  OnClick(vou_sp_ent::NewItem, [this] { OnNewItem(); });
  OnClick(vou_sp_ent::FindAcc, [this] { OnFindAccount(); });
  OnClick(vou_sp_ent::FindItem, [this] { OnFindItem(); });
  OnClick(dialogs::kNextFieldId, [this] { OnNextField(); });
}

void CVouSPEnt::FilterAccounts() {
  model::CAccList& acc = model::AccList();
  acc.FilterByVouType(m_side, m_vou.hdr.type, 1);
  if (m_cusVou && (m_cusVou->sale.flags & 2)) acc.FilterByGrpSet(m_cusVou->sale.grpList.data());
}

void CVouSPEnt::FillAccounts() {
  if (!TypeHasAccount()) {
    for (int id : {vou_sp_ent::Acc, vou_sp_ent::AccLabel, vou_sp_ent::NewAcc, vou_sp_ent::FindAcc}) Show(id, false);
    Enable(vou_sp_ent::UseItem, false);
    return;
  }
  const model::VouType* vt = model::GetVouType(m_vou.hdr.type);
  if (vt->accGroup == model::kGrpPurchase) SetText(vou_sp_ent::AccLabel, "&Purchase Account :");
  if (m_vou.hdr.type == model::kVtCreditExpense) SetText(vou_sp_ent::AccLabel, "E&xpense Account :");
  FilterAccounts();
  // The custom type's account is only a proposal for a new line without one. A stored line's
  // account is kept even when the filter does not show it, as the next test replaces a hidden
  // account only on new lines.
  if (m_cusVou && m_isNewLine && m_cusVou->sale.acc >= 0 && m_work.acc < 0) m_work.acc = m_cusVou->sale.acc;
  // A line without an account the list offers starts with the first account
  // of the group the type's lines are made for (the Purchase Account group
  // for a purchase), not the first allowed account by name.
  if (m_work.acc < 0 || (m_isNewLine && !model::AccList().NameIndex().IsVisible(m_work.acc)))
    m_work.acc = FirstShownUnder(vt->accGroup);
  m_accCombo.Init(&model::AccList().NameIndex(), m_work.acc, vou_sp_ent::NewAcc, vou_sp_ent::FindAcc, true,
                  [this] { FilterAccounts(); });
  m_accCombo.Fill();
}

// For types without an account, a script hook chosen by side runs after the kind filter. Either
// hook may be unset, and calling an empty std::function would throw, hence the test.
void CVouSPEnt::FilterItems() {
  model::AccList().FilterByKind(model::kKindItem);
  if (!TypeHasAccount()) {
    CScriptHooks& hooks = ScriptHooks();
    std::function<void()>& hook = m_side == 1 ? hooks.onItemEvent1 : hooks.onItemEvent2;
    if (hook) hook();
  }
}

int32_t CVouSPEnt::FirstShownUnder(int group) const {
  model::CAccList& acc = model::AccList();
  const core::ListboxServer& names = acc.NameIndex();
  for (int vis = 0; vis < names.VisibleCount(); ++vis) {
    const int32_t id = names.IdAt(vis);
    if (acc.IsUnder(id, group)) return id;
  }
  return -1;
}

void CVouSPEnt::FillItems() {
  model::CAccList& acc = model::AccList();
  FilterItems();
  m_nameCombo.Init(&acc.NameIndex(), m_work.item, vou_sp_ent::NewItem, vou_sp_ent::FindItem);
  m_nameCombo.Fill();
  m_codeCombo.Init(&acc.CodeIndex(), m_work.item, vou_sp_ent::NewItem, vou_sp_ent::FindItem);
  m_codeCombo.Fill();
}

// Each check returns before m_vou is touched, so a refused OK leaves the voucher as it was and the
// dialog open. The item stays in a local until CheckItem has accepted it or replaced it by -1.
void CVouSPEnt::OnOK() {
  // 1. Read back.
  m_work.acc = TypeHasAccount() ? m_accCombo.GetSelId() : -1;
  int item = CurItem();
  m_work.secQty = m_qtyEdit.GetAmount();
  // PriQty is visible only for a unit other than the first. Two boxes of 12 give secQty 2 and qty
  // 24; in the first unit both are the same number.
  m_work.qty = IsVisible(vou_sp_ent::PriQty) ? m_priQtyEdit.GetAmount() : m_work.secQty;
  m_work.rate = m_rateEdit.GetAmount();
  m_work.amt = m_amtEdit.GetAmount();
  std::string descr = GetText(vou_sp_ent::Descr);
  // 2-5. The checks, each with its message and the focus on the field.
  if (!CheckFormulaFields(item)) return;
  if (!CheckItem(item)) return;
  m_work.item = item;
  if (!CheckAmountAndAccount()) return;
  // 6-10.
  descr = core::Trim(descr);
  if (descr.size() > size_t(model::kMaxDescr)) descr.resize(size_t(model::kMaxDescr));
  SettleLine(item);
  // 11. The script panel.
  if (!ScriptValidate()) {
    if (Outgoing()) FlipSigns();  // back to the positive working form
    return;
  }
  // 12. The account the next new line starts with; the caller keeps it and
  // the company remembers it only with a stored voucher.
  if (TypeHasAccount()) m_learntAcc = m_work.acc;
  // 13. Into the voucher.
  const size_t i = size_t(m_lineIndex);
  m_vou.items[i] = m_work;
  m_vou.batches[i] = m_batch;
  m_vou.newBatch[i] = m_newBatch;
  m_vou.itemCusData[i] = m_cusText;
  m_vou.itemDescr[i] = descr;
  m_chosen.HandTo(m_vou.picks, {m_work.item, m_work.acc});
  // 14. The price learnt for the party's list.
  if (item >= 0) model::PrList().LearnPrice(m_party, item, m_work.secUnit, m_priceSide, m_work.rate);
  EndDialog(ui::kIdOk);
}

// A custom type whose formula sundries read an item field takes only items
// that agree with the first line's item in every such field.
bool CVouSPEnt::CheckFormulaFields(int item) {
  if (!m_cusVou || !m_icusUsed || item < 0 || m_vou.hdr.cISplit <= 0 || (m_vou.hdr.cISplit == 1 && m_lineIndex == 0))
    return true;
  const int first = m_vou.items[0].item;
  model::CAccList& acc = model::AccList();
  model::CCusData& cd = model::CusData();
  model::AccRec a, b;
  if (first < 0 || !acc.GetAcc(item, a) || !acc.GetAcc(first, b)) return true;
  const int place = model::kGrpItems;
  // There is one mark for each custom field number. If field 7 is marked and the first item has
  // 12.5 there, an item with 12 is refused and the message names the field and 12.5.
  for (int n = 0; n < 50; ++n) {
    if (!m_icusUsed[n]) continue;
    const double mine = cd.GetAmt(a.cusData, n), theirs = cd.GetAmt(b.cusData, n);
    if (!core::AmtEq(mine, theirs, 4)) {
      core::MsgBoxIdWarn(1673, cd.GetFieldName(place, n), core::Trim(std::string(core::AmtPlain(theirs, 4))));
      return false;
    }
  }
  return true;
}

// An unticked UseItem box turns the item into -1 for the caller and skips the quantity checks,
// which concern item lines only.
bool CVouSPEnt::CheckItem(int& item) {
  if (!GetCheck(vou_sp_ent::UseItem)) {
    item = -1;
    return true;
  }
  if (item < 0) {
    core::MsgBoxIdWarn(57716);
    SetFocus(m_useCode ? vou_sp_ent::Code : vou_sp_ent::Name);
    return false;
  }
  if (core::AmtEq(m_work.qty, 0, 4)) {
    core::MsgBoxIdWarn(57689, "quantity");
    SetFocus(vou_sp_ent::Qty);
    return false;
  }
  // Both figures are in the primary unit and positive. With adjQty -10, a quantity of 8 is refused
  // and 10 passes, so the line cannot be cut below what other vouchers adjust.
  if (core::AmtLt(m_work.qty, std::fabs(m_work.adjQty), 4)) {
    model::AccRec rec;
    model::AccList().GetAcc(item, rec);
    core::MsgBoxIdWarn(61225, core::Trim(std::string(core::AmtText(std::fabs(m_work.adjQty), Decimals()))),
                       rec.Item().unit[0].name);
    SetFocus(vou_sp_ent::Qty);
    return false;
  }
  return true;
}

bool CVouSPEnt::CheckAmountAndAccount() {
  // Free goods.
  if (core::AmtEq(m_work.amt, 0, Decimals()) && !core::MsgBoxIdYesNo(57690)) {
    SetFocus(vou_sp_ent::Amt);
    return false;
  }
  if (TypeHasAccount() && m_work.acc < 0) {
    core::MsgBoxIdWarn(57639);
    SetFocus(vou_sp_ent::Acc);
    return false;
  }
  return true;
}

// This runs once for each OK that passes the checks, since a second call would flip the signs
// again; OnOK turns them back when the script refuses.
void CVouSPEnt::SettleLine(int item) {
  if (Outgoing()) FlipSigns();
  if (IsVisible(vou_sp_ent::Batch) && item >= 0) {
    m_work.batchId = m_batchCombo.GetSelBatch();
  } else {
    m_work.batchId = -1;
  }
  // A selection of -2 stands for the new batch, so the flag follows the final choice in the combo
  // and not the NewBatch click. A hidden batch field gives -1 and clears the flag.
  m_newBatch = m_work.batchId == -2 ? 1 : 0;
  m_batch.item = item;
  m_work.secUnit = uint8_t(item >= 0 ? CurUnit() : 0);
  if (!TypeHasAccount()) m_work.acc = -1;
}

}  // namespace vouentry
