// CCashCtr: opening the screen, the configuration and what it enables,
// item entry by code or name, the date, the Enter routine and routed keys.
#include "vouentry/counter/cashctr.h"

#include "core/amount.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "dialogs/metrics.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/vnum.h"
#include "platform/ui/keys.h"
#include "vouentry/counter/cashctr_ids.h"

namespace vouentry {

using namespace cashctr_ids;

CCashCtr::CCashCtr(ui::WindowHandle parent) : CBaseDlg(226, parent, "DLG_CASHCTR.HTM") {}

bool CCashCtr::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(shell::kNextFieldId);  // the Enter routine decides
  m_date = core::CompanyCtx().curDate;
  model::CCcConfig& cc = model::CcConfig();
  m_cfgList = cc.GetUserList();
  m_defCfg = cc.GetDefault();
  if (m_defCfg < 0) {
    EndDialog(ui::kIdCancel);
    return true;
  }
  m_pendQty = 1.0;
  m_pendRate = 0.0;
  const int d = core::CompanyCtx().decimals;
  m_qtyEdit.Attach(*this, kQty);
  m_qtyEdit.Setup(-1, d);
  m_rateEdit.Attach(*this, kRate);
  m_rateEdit.Setup(-1, d);
  m_discEdit.Attach(*this, kDisc);
  m_discEdit.Setup(-1, d);
  m_curCfg = m_defCfg;
  m_cfg = cc.Get(m_curCfg);
  SetLimit(kDate, 29);
  SetText(kDate, core::DateText(m_date));
  m_cfgCombo.Attach(*this, kCfgCombo);
  m_cfgCombo.Init(m_cfgList.get(), m_defCfg);
  m_cfgCombo.Fill();
  RegisterCombo(&m_cfgCombo, kCfgCombo);
  m_itemCombo.Attach(*this, kNameCombo);
  m_itemCombo.Init(&model::AccList().NameIndex(), -1, -1, -1, true, [] { model::AccList().FilterByKind(1); });
  model::AccList().FilterByKind(1);
  m_itemCombo.Fill();
  SetCurSel(kNameCombo, -1);
  RegisterCombo(&m_itemCombo, kNameCombo);
  SetLimit(kCode, 50);

  m_lineList.Attach(*this, kList);
  m_lineList.SetCellText([this](int row, int, int col) { return Cell(row, col); });
  m_lineList.Init(nullptr, -1,
                  {{"Item", 35, false}, {"Quantity", 15, true}, {"Unit", 15, false}, {"Rate", 15, true},
                   {"Amount", 20, true}});
  m_sale.Clear();
  Refresh();
  m_discount = 0;
  m_discEdit.SetAmount(0);
  if (!shell::Metrics().largeFont.IsNull())
    for (int id : {kTotal, kChange}) SetCtrlFont(id, shell::Metrics().largeFont);
  shell::Keys().Activate(shell::kKeyCounterSale, this, Handle());

  On(kCfgCombo, ui::kSelChange, [this] {
    const int slot = m_cfgCombo.GetSelId();
    if (!model::CcConfig().Get(slot)) return;
    m_curCfg = slot;
    ApplyConfig();
  });
  On(kDate, ui::kEnKillFocus, [this] { OnDateLeave(); });
  On(kCode, ui::kEnKillFocus, [this] { OnCodeLeave(); });
  On(kNameCombo, ui::kSelChange, [this] { OnNameChosen(); });
  On(kRate, ui::kEnSetFocus, [this] { OnRateEnter(); });
  On(kDisc, ui::kEnChange, [this] {
    const double v = m_discEdit.GetAmount();
    m_discount = v > 0 ? v : 0;
    ShowTotals();
  });
  On(kCashGiven, ui::kEnChange, [this] { ShowTotals(); });
  OnClick(kCodeBtn, [this] { SetMode(1); });
  OnClick(kNameBtn, [this] { SetMode(0); });
  OnClick(kPlusOne, [this] { StepSelected(1); });
  OnClick(kMinusOne, [this] { StepSelected(0); });
  OnClick(kEditLine, [this] { EditSelected(); });
  OnClick(kDeleteLine, [this] { DeleteSelected(); });
  OnClick(kClear, [this] {
    if (!core::MsgBoxIdYesNo(57701)) return;
    ClearSale();
    BackToDefault();
  });
  OnClick(kHistory, [this] { ShowHistory(); });
  OnClick(kCustom, [this] { EditVoucherCustom(); });
  OnClick(kAddInfo, [this] { EditPartyInfo(); });
  OnClick(shell::kNextFieldId, [this] { OnEnter(); });

  ApplyConfig();
  OnNameChosen();
  return false;
}

void CCashCtr::OnActivate(bool active) {
  if (active) shell::Keys().Activate(shell::kKeyCounterSale, this, Handle());
  else shell::Keys().Deactivate(shell::kKeyCounterSale, this);
}

void CCashCtr::OnDestroy() {
  shell::KeyRouting& keys = shell::Keys();
  if (keys.keyWnd == Handle()) keys.keyWnd = nullptr;
  if (keys.targets[shell::kKeyCounterSale] == this) keys.targets[shell::kKeyCounterSale] = nullptr;
  CBaseDlg::OnDestroy();
}

// ---- Configuration ---------------------------------------------------------------

void CCashCtr::ApplyConfig() {
  m_cfg = model::CcConfig().Get(m_curCfg);
  if (!m_cfg) return;
  SetText(kDebitTo, model::AccList().GetAccName(m_cfg->drAcc));
  if (m_date == -1) m_date = core::CompanyCtx().curDate;
  SetText(kDate, core::DateText(m_date));
  OnDateLeave();
  EnableByConfig();
  m_pendQty = 1.0;
  m_pendRate = 0.0;
  m_discount = 0.0;
  m_qtyEdit.SetAmount(m_pendQty);
  m_rateEdit.SetAmount(m_pendRate);
  m_discEdit.SetAmount(m_discount);
  m_codeMode = m_cfg->Has(model::kCcUseCode) || m_cfg->Has(model::kCcUseGun) ? 1 : 0;
  ShowMode();
  SetCheck(kReturn, 0);
  Show(kReturn, m_cfg->Has(model::kCcAcceptReturn));
  ShowTotals();
}

void CCashCtr::EnableByConfig() {
  if (!m_cfg) return;
  const bool gun = m_cfg->Has(model::kCcUseGun);
  Enable(kDate, m_cfg->Has(model::kCcEditDate));
  const bool qty = m_cfg->Has(model::kCcEditQty) && !gun;
  const bool rate = m_cfg->Has(model::kCcEditRate) && !gun;
  Enable(kQty, qty);
  Enable(kQtyLabel, qty);
  Enable(kRate, rate);
  Enable(kRateLabel, rate);
  const bool disc = m_cfg->accDiscount != -1;
  Enable(kDisc, disc);
  Enable(kDiscLabel, disc);
  Enable(kEditLine, m_cfg->Has(model::kCcEditQty) || m_cfg->Has(model::kCcEditRate));
}

// ---- Item entry --------------------------------------------------------------------

void CCashCtr::ShowMode() {
  Show(kCode, m_codeMode != 0);
  Show(kNameCombo, m_codeMode == 0);
  SetText(kItemLabel, m_codeMode ? "&Item Code : " : "&Item Name : ");
  SetCheck(kCodeBtn, m_codeMode ? 1 : 0);
  SetCheck(kNameBtn, m_codeMode ? 0 : 1);
  SetFocus(m_codeMode ? kCode : kNameCombo);
  EnableByConfig();
}

void CCashCtr::SetMode(int codeMode) {
  m_codeMode = codeMode;
  ShowMode();
}

void CCashCtr::OnDateLeave() {
  const std::string text = GetText(kDate).substr(0, 29);
  core::PackedDate d = -1;
  if (!core::ParseDate(text.c_str(), d, 0)) {
    m_date = -1;
    SetText(kWeekDay, "???");
    return;
  }
  m_date = d;
  std::string number;
  if (m_cfg && model::VNum().PeekNumberFor(m_cfg->vNum, -1, m_curCfg, d, number)) SetText(kVouNum, number);
  SetText(kWeekDay, core::WeekDayName(core::WeekDay(d)));
}

double CCashCtr::ItemPrice(int32_t item) const {
  return m_cfg ? model::PrList().GetPrice(m_cfg->prList, item, 0, 1) : 0.0;
}

void CCashCtr::ShowItem(int32_t item) {
  model::AccRec rec;
  if (!model::AccList().GetAcc(item, rec)) return;
  const model::ItemInfo info = rec.Item();
  SetText(kUnit, info.unit[0].name);
  m_pendRate = ItemPrice(item);
  m_qtyEdit.SetDecimals(info.unit[0].digits);
  m_rateEdit.SetAmount(m_pendRate);
}

void CCashCtr::OnCodeLeave() {
  const std::string code = GetText(kCode).substr(0, 50);
  const int item = model::AccList().FindByCode(code, model::kKindItem);
  SetText(kItemInfo, item >= 0 ? model::AccList().GetAccName(item) : code);
  if (code.empty() || item < 0) return;
  ShowItem(item);
}

void CCashCtr::OnNameChosen() {
  const int item = m_itemCombo.GetSelId();
  if (item < 0) return;
  model::AccRec rec;
  if (model::AccList().GetAcc(item, rec)) SetText(kItemInfo, rec.code);
  ShowItem(item);
}

int CCashCtr::ChosenItem() const {
  if (m_codeMode) return model::AccList().FindByCode(GetText(kCode).substr(0, 50), model::kKindItem);
  return m_itemCombo.GetSelId();
}

void CCashCtr::OnRateEnter() {
  m_pendRate = m_rateEdit.GetAmount();
  const int item = ChosenItem();
  if (core::AmtEq(m_pendRate, 0, core::CompanyCtx().decimals) && item >= 0) {
    m_pendRate = ItemPrice(item);
    m_rateEdit.SetAmount(m_pendRate);
  }
  SetEditSel(kRate, 0, -1);
}

void CCashCtr::ResetPending() {
  SetText(kUnit, "");
  m_qtyEdit.SetAmount(1.0);
  m_rateEdit.SetAmount(0.0);
  m_pendQty = 1.0;
  m_pendRate = 0.0;
}

void CCashCtr::ReturnToEntry() {
  if (m_codeMode) {
    SetText(kCode, "");
    SetFocus(kCode);
  } else {
    SetFocus(kNameCombo);
  }
}

// ---- Enter and keys -----------------------------------------------------------------

void CCashCtr::OnEnter() {
  const int focus = FocusId();
  if (ui::CurrentKeyMods().ctrl || focus == ui::kIdOk) {
    AddVoucher();
    return;
  }
  if (!m_cfg) return;
  const bool gun = m_cfg->Has(model::kCcUseGun);
  const bool quick = gun || (!m_cfg->Has(model::kCcEditQty) && !m_cfg->Has(model::kCcEditRate));
  if (focus == kCode || focus == kNameCombo) {
    if (!quick) {
      NextDlgCtrl();
      return;
    }
    m_pendQty = 1.0;
    m_pendRate = 0.0;
    AddLine(1.0, 0.0);
    if (focus == kCode) {
      SetText(kCode, "");
      SetFocus(kCode);
    } else {
      SetFocus(kNameCombo);
    }
    ResetPending();
    return;
  }
  if (focus == kQty) {
    if (m_cfg->Has(model::kCcEditRate) && !gun) {
      NextDlgCtrl();
      return;
    }
    AfterLineFromEdit(kQty, AddLine(m_qtyEdit.GetAmount(), 0.0));
    return;
  }
  if (focus == kRate) {
    AfterLineFromEdit(kRate, AddLine(m_qtyEdit.GetAmount(), m_rateEdit.GetAmount()));
    return;
  }
  NextDlgCtrl();
}

void CCashCtr::AfterLineFromEdit(int editId, int added) {
  if (!added) {
    SetFocus(editId);
    SetEditSel(editId, 0, -1);
    return;
  }
  ReturnToEntry();
  ResetPending();
}

int CCashCtr::OnKey(int key) {
  const ui::KeyMods mods = ui::CurrentKeyMods();
  if (mods.ctrl) {
    const int slot = model::CcConfig().FindByHotKey(key);
    if (slot >= 0 && m_cfgList->IsVisible(slot)) {
      m_cfgCombo.SetCurId(slot);
      m_cfgCombo.Fill();
      m_curCfg = slot;
      ApplyConfig();
    }
    return 0;
  }
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (letter && m_codeMode) {
    // The edits that take typed characters keep them (the date edit too:
    // a date is typed in digits).
    const int focus = FocusId();
    if (focus == kDisc || focus == kQty || focus == kRate || focus == kCode || focus == kCashGiven || focus == kDate)
      return 0;
    SetText(kCode, std::string(1, char(key)));
    SetFocus(kCode);
    SetEditSel(kCode, 0, -1);
    return 1;
  }
  if ((key == ui::kVkUp || key == ui::kVkDown) && !m_codeMode && FocusId() != kNameCombo) {
    const int row = m_lineList.GetSelRow();
    const int rows = m_lineList.GetRowCount();
    if (key == ui::kVkUp && row > 0) m_lineList.SelectRow(row - 1);
    if (key == ui::kVkDown && row < rows - 1) m_lineList.SelectRow(row < 0 ? 0 : row + 1);
    return 1;
  }
  if (key == ui::kVkAdd || key == ui::kVkSubtract) {
    StepSelected(key == ui::kVkAdd ? 1 : 0);
    return 1;
  }
  return 0;
}

}  // namespace vouentry
