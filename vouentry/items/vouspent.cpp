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

namespace ctl = dlgid::vou_sp_ent;

CVouSPEnt::CVouSPEnt(model::CVoucher& vou, const model::CVoucher* orig, int lineIndex, const int* sideInfo,
                     int party, int readOnly, int isReturn, const model::CusVouRec* cusVou, const int* icusUsed,
                     double otherTotal, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_VOUSPENT.HTM", {.scriptPanel = true}),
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
  if (vou.hdr.type == model::kVtSalesReturn || vou.hdr.type == model::kVtPurchaseReturn) m_priceSide = model::SideOf(!m_side);
  RegisterCombo(&m_accCombo, ctl::Acc);
  RegisterCombo(&m_nameCombo, ctl::Name);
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

bool CVouSPEnt::TypeHasAccount() const {
  const model::VouType* vt = model::GetVouType(m_vou.hdr.type);
  return vt && vt->accGroup != -1;
}

bool CVouSPEnt::TypePostsStock() const {
  const model::VouType* vt = model::GetVouType(m_vou.hdr.type);
  return vt && ((vt->classBits & model::kVcStock) ||
                ((vt->classBits & model::kVcStockIfFlag) && (m_vou.hdr.flags & model::kVfPostItems)));
}

bool CVouSPEnt::OnInitDialog() {
  SetText(ctl::BasedText, "");
  SetText(ctl::AdjText, "");
  m_skipRecalc = 0;
  CBaseDlg::OnInitDialog();
  PrepareWork();
  InitAmountFields();
  InitItemFields();
  const core::CompHdr& h = core::Company().hdr;
  if (m_work.item >= 0 || h.isInv) {
    SetCheck(ctl::UseItem, (m_isNewLine || m_work.item >= 0) ? 1 : 0);
  } else {
    SetCheck(ctl::UseItem, 0);
    Enable(ctl::UseItem, false);
    HideItemPart();
  }
  ApplyUseItem();
  UnitQuantities();
  m_cfPlace = (Outgoing() ? 156 : 132) + m_vou.hdr.type;
  Enable(ctl::Custom, model::CusData().CountVisible(m_cfPlace) > 0);
  DisableWhatIsFixed();
  WireFields();
  ShowBill();
  return true;
}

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
  m_calc = ItemLineCalc{};
  m_calc.qty = m_work.secQty;
  m_calc.rate = m_work.rate;
  m_calc.amount = m_work.amt;
  if (m_work.item >= 0) DeriveDiscount(m_calc, Decimals());
}

void CVouSPEnt::InitAmountFields() {
  const int d = Decimals();
  m_qtyEdit.Attach(*this, ctl::Qty);
  m_qtyEdit.Setup(-1, 4);
  m_priQtyEdit.Attach(*this, ctl::PriQty);
  m_priQtyEdit.Setup(-1, 4);
  m_rateEdit.Attach(*this, ctl::Rate);
  m_rateEdit.Setup(-1, d);
  m_amtEdit.Attach(*this, ctl::Amt);
  m_amtEdit.Setup(-1, d);
  m_discAmtEdit.Attach(*this, ctl::DiscAmt);
  m_discAmtEdit.Setup(-1, d);
  m_discPctEdit.Attach(*this, ctl::DiscPct);
  m_discPctEdit.Setup(-1, 4);
  m_qtyEdit.SetAmount(m_work.secQty);
  m_priQtyEdit.SetAmount(m_work.qty);
  m_rateEdit.SetAmount(m_work.rate);
  m_amtEdit.SetAmount(m_work.amt);
  m_discAmtEdit.SetAmount(m_calc.discAmt);
  m_discPctEdit.SetAmount(m_calc.discPct);
  SetLimit(ctl::Descr, model::kMaxDescr);
  SetText(ctl::Descr, m_descr);
  SetStrings(ctl::DiscKind, {"Less Discount", "Add"});
  SetCurSel(ctl::DiscKind, m_calc.discAdd);
}

void CVouSPEnt::InitItemFields() {
  m_accCombo.Attach(*this, ctl::Acc);
  m_nameCombo.Attach(*this, ctl::Name);
  m_codeCombo.Attach(*this, ctl::Code);
  m_batchCombo.Attach(*this, ctl::Batch);
  FillAccounts();
  FillItems();
  if (m_work.basedOnVou >= 0) {
    for (int id : {ctl::Name, ctl::Code, ctl::UseItem, ctl::NewItem, ctl::FindItem}) Enable(id, false);
    model::VouHdr bh;
    if (model::VouList().GetHdr(m_work.basedOnVou, bh))
      SetText(ctl::BasedText, "Based on voucher '" + bh.vNum + "'");
  }
  SetCodeView(m_useCode != 0);
}

void CVouSPEnt::HideItemPart() {
  for (int id : {ctl::UseItem,  ctl::ItemLabel, ctl::Name,     ctl::Code,      ctl::OtherLabel, ctl::Other,
                 ctl::UseCodes, ctl::NewItem,   ctl::FindItem, ctl::Stock,     ctl::BatchLabel, ctl::Batch,
                 ctl::NewBatch, ctl::QtyLabel,  ctl::Qty,      ctl::UnitLabel, ctl::Unit,       ctl::OneUnit,
                 ctl::PriLabel, ctl::PriQty,    ctl::PriUnit,  ctl::RateLabel, ctl::Rate,       ctl::Per,
                 ctl::RateUnit, ctl::DiscKind,  ctl::DiscAmt,  ctl::DiscPct,   ctl::PctSign,    ctl::Clear})
    Show(id, false);
  // The rows below the item part move up under the account.
  const ui::Rect top = CtrlRect(ctl::UseItem);
  const int shift = CtrlRect(ctl::AmtLabel).top - top.top;
  for (int id : {ctl::AmtLabel, ctl::Amt, ctl::DescrLabel, ctl::Descr, ctl::EditDescr, ctl::Custom, ctl::BillLabel,
                 ctl::Bill, ctl::BasedText, ctl::AdjText}) {
    ui::Rect r = CtrlRect(id);
    r.top -= shift;
    r.bottom -= shift;
    MoveCtrl(id, r);
  }
  // The frame and the window lose the same height.
  ui::Rect g = CtrlRect(ctl::Group);
  g.bottom -= shift;
  MoveCtrl(ctl::Group, g);
  ui::Rect w = WindowRect();
  w.bottom -= shift;
  MoveWindow(w);
  SetWindowText("Voucher Entry");
}

void CVouSPEnt::DisableWhatIsFixed() {
  if (m_readOnly) {
    Show(ctl::Lock, true);
    for (int id : {ctl::Acc,      ctl::NewAcc,  ctl::FindAcc,  ctl::UseItem,  ctl::Name,     ctl::Code,
                   ctl::UseCodes, ctl::NewItem, ctl::FindItem, ctl::Batch,    ctl::NewBatch, ctl::Qty,
                   ctl::Unit,     ctl::PriQty,  ctl::Rate,     ctl::DiscKind, ctl::DiscAmt,  ctl::DiscPct,
                   ctl::Clear,    ctl::Amt,     ctl::Descr,    int(ui::kIdOk)})
      Enable(id, false);
    SetReadOnly(ctl::Descr, true);
  }
  if (m_cusVou && !(m_cusVou->sale.flags & 1))
    for (int id : {ctl::AccLabel, ctl::Acc, ctl::FindAcc, ctl::NewAcc}) Enable(id, false);
  if (!core::Company().hdr.askDiscount)
    for (int id : {ctl::DiscKind, ctl::DiscAmt, ctl::DiscPct}) Enable(id, false);
  // A quantity other vouchers adjust keeps its item.
  if (!core::AmtEq(m_work.adjQty, 0, 4)) {
    for (int id : {ctl::Name, ctl::Code, ctl::NewItem, ctl::FindItem, ctl::UseCodes, ctl::UseItem}) Enable(id, false);
    model::AccRec rec;
    model::AccList().GetAcc(m_work.item, rec);
    const model::ItemInfo info = rec.Item();
    SetText(ctl::AdjText, "Quantity '" +
                              core::Trim(std::string(core::AmtText(std::fabs(m_work.adjQty), info.unit[0].digits))) +
                              " " + info.unit[0].name + "' is adjusted by other vouchers");
  }
}

void CVouSPEnt::WireFields() {
  On(ctl::Name, ui::kSelChange, [this] { OnItemChosen(ctl::Name); });
  On(ctl::Code, ui::kSelChange, [this] { OnItemChosen(ctl::Code); });
  On(ctl::Name, ui::kCbnSelEndOk, [this] { OnItemTaken(ctl::Name); });
  On(ctl::Code, ui::kCbnSelEndOk, [this] { OnItemTaken(ctl::Code); });
  On(ctl::Acc, ui::kCbnSelEndOk, [this] { m_chosen.Chose(m_accCombo.TakenId()); });
  On(ctl::Unit, ui::kSelChange, [this] { OnUnitChosen(); });
  On(ctl::UseItem, ui::kBnClicked, [this] { ApplyUseItem(); });
  On(ctl::Qty, ui::kEnKillFocus, [this] {
    UnitQuantities();
    Recalc(kRecalcQuantity);
    StockWarnings();
  });
  On(ctl::Rate, ui::kEnKillFocus, [this] { Recalc(kRecalcQuantity); });
  On(ctl::DiscAmt, ui::kEnKillFocus, [this] { Recalc(kRecalcDiscAmount); });
  On(ctl::DiscPct, ui::kEnKillFocus, [this] { Recalc(kRecalcDiscPercent); });
  On(ctl::DiscKind, ui::kSelChange, [this] { Recalc(kRecalcDiscAmount); });
  On(ctl::DiscAmt, ui::kEnSetFocus, [this] { SetEditSel(ctl::DiscAmt, 0, -1); });
  On(ctl::DiscPct, ui::kEnSetFocus, [this] { SetEditSel(ctl::DiscPct, 0, -1); });
  OnClick(ctl::Clear, [this] {
    m_discAmtEdit.SetAmount(0);
    Recalc(kRecalcDiscAmount);
  });
  On(ctl::Amt, ui::kEnKillFocus, [this] {
    if (GetCheck(ctl::UseItem)) Recalc(kRecalcAmount);
    else ShowBill();
  });
  OnClick(ctl::UseCodes, [this] { OnUseCodes(); });
  OnClick(ctl::NewBatch, [this] { OnNewBatch(); });
  OnClick(ctl::Custom, [this] { OnCustomData(); });
  OnClick(ctl::EditDescr, [this] { OnEditDescr(); });
  OnClick(ctl::NewAcc, [this] { OnNewAccount(); });
  OnClick(ctl::NewItem, [this] { OnNewItem(); });
  OnClick(ctl::FindAcc, [this] { OnFindAccount(); });
  OnClick(ctl::FindItem, [this] { OnFindItem(); });
  OnClick(dialogs::kNextFieldId, [this] { OnNextField(); });
}

void CVouSPEnt::FilterAccounts() {
  model::CAccList& acc = model::AccList();
  acc.FilterByVouType(m_side, m_vou.hdr.type, 1);
  if (m_cusVou && (m_cusVou->sale.flags & 2)) acc.FilterByGrpSet(m_cusVou->sale.grpList.data());
}

void CVouSPEnt::FillAccounts() {
  if (!TypeHasAccount()) {
    for (int id : {ctl::Acc, ctl::AccLabel, ctl::NewAcc, ctl::FindAcc}) Show(id, false);
    Enable(ctl::UseItem, false);
    return;
  }
  const model::VouType* vt = model::GetVouType(m_vou.hdr.type);
  if (vt->accGroup == model::kGrpPurchase) SetText(ctl::AccLabel, "&Purchase Account :");
  if (m_vou.hdr.type == model::kVtCreditExpense) SetText(ctl::AccLabel, "E&xpense Account :");
  FilterAccounts();
  if (m_cusVou && m_isNewLine && m_cusVou->sale.acc >= 0 && m_work.acc < 0) m_work.acc = m_cusVou->sale.acc;
  // A line without an account the list offers starts with the first account
  // of the group the type's lines are made for (the Purchase Account group
  // for a purchase), not the first allowed account by name.
  if (m_work.acc < 0 || (m_isNewLine && !model::AccList().NameIndex().IsVisible(m_work.acc)))
    m_work.acc = FirstShownUnder(vt->accGroup);
  m_accCombo.Init(&model::AccList().NameIndex(), m_work.acc, ctl::NewAcc, ctl::FindAcc, true,
                  [this] { FilterAccounts(); });
  m_accCombo.Fill();
}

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
  m_nameCombo.Init(&acc.NameIndex(), m_work.item, ctl::NewItem, ctl::FindItem);
  m_nameCombo.Fill();
  m_codeCombo.Init(&acc.CodeIndex(), m_work.item, ctl::NewItem, ctl::FindItem);
  m_codeCombo.Fill();
}

void CVouSPEnt::OnOK() {
  // 1. Read back.
  m_work.acc = TypeHasAccount() ? m_accCombo.GetSelId() : -1;
  int item = CurItem();
  m_work.secQty = m_qtyEdit.GetAmount();
  m_work.qty = IsVisible(ctl::PriQty) ? m_priQtyEdit.GetAmount() : m_work.secQty;
  m_work.rate = m_rateEdit.GetAmount();
  m_work.amt = m_amtEdit.GetAmount();
  std::string descr = GetText(ctl::Descr);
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

bool CVouSPEnt::CheckItem(int& item) {
  if (!GetCheck(ctl::UseItem)) {
    item = -1;
    return true;
  }
  if (item < 0) {
    core::MsgBoxIdWarn(57716);
    SetFocus(m_useCode ? ctl::Code : ctl::Name);
    return false;
  }
  if (core::AmtEq(m_work.qty, 0, 4)) {
    core::MsgBoxIdWarn(57689, "quantity");
    SetFocus(ctl::Qty);
    return false;
  }
  if (core::AmtLt(m_work.qty, std::fabs(m_work.adjQty), 4)) {
    model::AccRec rec;
    model::AccList().GetAcc(item, rec);
    core::MsgBoxIdWarn(61225, core::Trim(std::string(core::AmtText(std::fabs(m_work.adjQty), Decimals()))),
                       rec.Item().unit[0].name);
    SetFocus(ctl::Qty);
    return false;
  }
  return true;
}

bool CVouSPEnt::CheckAmountAndAccount() {
  // Free goods.
  if (core::AmtEq(m_work.amt, 0, Decimals()) && !core::MsgBoxIdYesNo(57690)) {
    SetFocus(ctl::Amt);
    return false;
  }
  if (TypeHasAccount() && m_work.acc < 0) {
    core::MsgBoxIdWarn(57639);
    SetFocus(ctl::Acc);
    return false;
  }
  return true;
}

void CVouSPEnt::SettleLine(int item) {
  if (Outgoing()) FlipSigns();
  if (IsVisible(ctl::Batch) && item >= 0) {
    m_work.batchId = m_batchCombo.GetSelBatch();
  } else {
    m_work.batchId = -1;
  }
  m_newBatch = m_work.batchId == -2 ? 1 : 0;
  m_batch.item = item;
  m_work.secUnit = uint8_t(item >= 0 ? CurUnit() : 0);
  if (!TypeHasAccount()) m_work.acc = -1;
}

}  // namespace vouentry
