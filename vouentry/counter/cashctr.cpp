// CCashCtr: opening the screen, the configuration and what it enables,
// item entry by code or name, the date, the Enter routine and routed keys.
#include "vouentry/counter/cashctr.h"

#include "model/vouchers/store/voulist.h"

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "dialogs/metrics.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/keys.h"

namespace vouentry {

namespace cash_ctr = dlgid::cash_ctr;

// Runs the counter sale screen, where items are entered by code or name and gathered in m_sale.
// The chosen configuration (m_cfg, slot m_curCfg) decides which fields are open, which price list
// and number series apply, and whether Enter in the item field adds a line at once. ApplyConfig
// resets the entry fields after each configuration change. OnEnter drives the path from item to
// quantity to rate, and OnKey takes the keys routed here while the screen is active. m_date is -1
// while the date field holds no readable date.
CCashCtr::CCashCtr(ui::WindowHandle parent) : CBaseDlg(cash_ctr::kDialog, parent, "DLG_CASHCTR.HTM") {}

bool CCashCtr::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The callback uses this dialog, so OnDestroy drops the watch before anything else.
  m_watch = std::make_unique<model::PickWatch>([this] { NoteSalePicks(); });
  SetDefId(dialogs::kNextFieldId);  // the Enter routine decides
  m_date = core::CompanyCtx().curDate;
  model::CCcConfig& cc = model::CcConfig();
  m_cfgList = cc.GetUserList();
  m_defCfg = cc.GetDefault();
  // Without a default configuration there is nothing to sell with; the dialog ends before its
  // controls are attached.
  if (m_defCfg < 0) {
    EndDialog(ui::kIdCancel);
    return true;
  }
  m_pendQty = 1.0;
  m_pendRate = 0.0;
  const int d = core::CompanyCtx().decimals;
  m_qtyEdit.Attach(*this, cash_ctr::Qty);
  m_qtyEdit.Setup(-1, d);
  m_rateEdit.Attach(*this, cash_ctr::Rate);
  m_rateEdit.Setup(-1, d);
  m_discEdit.Attach(*this, cash_ctr::Disc);
  m_discEdit.Setup(-1, d);
  m_curCfg = m_defCfg;
  m_cfg = cc.Get(m_curCfg);
  SetLimit(cash_ctr::Date, 29);
  SetText(cash_ctr::Date, core::DateText(m_date));
  m_cfgCombo.Attach(*this, cash_ctr::CfgCombo);
  m_cfgCombo.Init(m_cfgList.get(), m_defCfg);
  m_cfgCombo.Fill();
  RegisterCombo(&m_cfgCombo, cash_ctr::CfgCombo);
  m_itemCombo.Attach(*this, cash_ctr::NameCombo);
  // The account name index is shared with other dialogs that filter it differently, as the cost
  // centre split does. The callback lets the combo set the item filter again.
  m_itemCombo.Init(&model::AccList().NameIndex(), -1, -1, -1, true, [] { model::AccList().FilterByKind(1); });
  model::AccList().FilterByKind(1);
  m_itemCombo.Fill();
  SetCurSel(cash_ctr::NameCombo, -1);
  RegisterCombo(&m_itemCombo, cash_ctr::NameCombo);
  SetLimit(cash_ctr::Code, 50);

  m_lineList.Attach(*this, cash_ctr::List);
  m_lineList.SetCellText([this](int row, int, int col) { return Cell(row, col); });
  m_lineList.Init(nullptr, -1,
                  {{"Item", 35, false}, {"Quantity", 15, true}, {"Unit", 15, false}, {"Rate", 15, true},
                   {"Amount", 20, true}});
  m_sale.Clear();
  Refresh();
  m_discount = 0;
  m_discEdit.SetAmount(0);
  if (!dialogs::Metrics().largeFont.IsNull())
    for (int id : {cash_ctr::Total, cash_ctr::Change}) SetCtrlFont(id, dialogs::Metrics().largeFont);
  dialogs::Keys().Activate(dialogs::kKeyCounterSale, this, Handle());

  On(cash_ctr::CfgCombo, ui::kSelChange, [this] {
    const int slot = m_cfgCombo.GetSelId();
    // A slot without a configuration is ignored and the current one stays in force.
    if (!model::CcConfig().Get(slot)) return;
    m_curCfg = slot;
    ApplyConfig();
  });
  On(cash_ctr::Date, ui::kEnKillFocus, [this] { OnDateLeft(); });
  On(cash_ctr::Disc, ui::kEnKillFocus, [this] { OnDiscountLeft(); });
  On(cash_ctr::Code, ui::kEnKillFocus, [this] { OnCodeLeave(); });
  On(cash_ctr::NameCombo, ui::kSelChange, [this] { OnNameChosen(); });
  On(cash_ctr::Rate, ui::kEnSetFocus, [this] { OnRateEnter(); });
  On(cash_ctr::Disc, ui::kEnChange, [this] {
    const double v = m_discEdit.GetAmount();
    // A negative discount counts as 0 in the totals, although the field still shows what was
    // typed.
    m_discount = v > 0 ? v : 0;
    ShowTotals();
  });
  On(cash_ctr::CashGiven, ui::kEnChange, [this] { ShowTotals(); });
  OnClick(cash_ctr::CodeBtn, [this] { SetMode(1); });
  OnClick(cash_ctr::NameBtn, [this] { SetMode(0); });
  OnClick(cash_ctr::PlusOne, [this] { StepSelected(1); });
  OnClick(cash_ctr::MinusOne, [this] { StepSelected(0); });
  OnClick(cash_ctr::EditLine, [this] { EditSelected(); });
  OnClick(cash_ctr::DeleteLine, [this] { DeleteSelected(); });
  OnClick(cash_ctr::Clear, [this] {
    if (!core::MsgBoxIdYesNo(57701)) return;
    ClearSale();
    BackToDefault();
  });
  OnClick(cash_ctr::History, [this] { ShowHistory(); });
  OnClick(cash_ctr::Custom, [this] { EditVoucherCustom(); });
  OnClick(cash_ctr::AddInfo, [this] { EditPartyInfo(); });
  OnClick(dialogs::kNextFieldId, [this] { OnEnter(); });

  // Comes after the controls and handlers are in place, since it writes to nearly the whole
  // screen.
  ApplyConfig();
  OnNameChosen();
  return false;
}

void CCashCtr::OnActivate(bool active) {
  if (active) dialogs::Keys().Activate(dialogs::kKeyCounterSale, this, Handle());
  else dialogs::Keys().Deactivate(dialogs::kKeyCounterSale, this);
}

// Builds a throwaway voucher from the unfinished sale, because the names in use are gathered from
// a voucher's rows. With no lines there is nothing to note.
void CCashCtr::NoteSalePicks() {
  if (!m_cfg || m_sale.Count() == 0) return;
  model::CVoucher v(m_date);
  m_sale.Build(v, *m_cfg, m_curCfg, m_date, m_discount);
  model::NotePicks(m_picks, model::VouChecks::NamedRows(v));
}

void CCashCtr::OnDestroy() {
  m_watch.reset();
  dialogs::KeyRouting& keys = dialogs::Keys();
  // The routing entries are cleared only if they still point here, so a screen that has taken them
  // over keeps its keys.
  if (keys.keyWnd == Handle()) keys.keyWnd = nullptr;
  if (keys.targets[dialogs::kKeyCounterSale] == this) keys.targets[dialogs::kKeyCounterSale] = nullptr;
  CBaseDlg::OnDestroy();
}

// ---- Configuration ---------------------------------------------------------------

void CCashCtr::ApplyConfig() {
  m_cfg = model::CcConfig().Get(m_curCfg);
  if (!m_cfg) return;
  SetText(cash_ctr::DebitTo, model::AccList().GetAccName(m_cfg->drAcc));
  // An unreadable date left in the field is replaced by the current date before the text is
  // written and parsed again.
  if (m_date == -1) m_date = core::CompanyCtx().curDate;
  SetText(cash_ctr::Date, core::DateText(m_date));
  // Also shows the voucher number that belongs to the new configuration.
  OnDateLeave();
  EnableByConfig();
  m_pendQty = 1.0;
  m_pendRate = 0.0;
  m_discount = 0.0;
  m_qtyEdit.SetAmount(m_pendQty);
  m_rateEdit.SetAmount(m_pendRate);
  m_discEdit.SetAmount(m_discount);
  // Scanning works through the code field, so the gun option selects code mode even when the code
  // option is off.
  m_codeMode = m_cfg->Has(model::kCcUseCode) || m_cfg->Has(model::kCcUseGun) ? 1 : 0;
  ShowMode();
  SetCheck(cash_ctr::Return, 0);
  Show(cash_ctr::Return, m_cfg->Has(model::kCcAcceptReturn));
  ShowTotals();
}

void CCashCtr::EnableByConfig() {
  if (!m_cfg) return;
  const bool gun = m_cfg->Has(model::kCcUseGun);
  Enable(cash_ctr::Date, m_cfg->Has(model::kCcEditDate));
  // With a gun, quantity and rate are closed whatever the edit options say, because a scan adds
  // its line directly.
  const bool qty = m_cfg->Has(model::kCcEditQty) && !gun;
  const bool rate = m_cfg->Has(model::kCcEditRate) && !gun;
  Enable(cash_ctr::Qty, qty);
  Enable(cash_ctr::QtyLabel, qty);
  Enable(cash_ctr::Rate, rate);
  Enable(cash_ctr::RateLabel, rate);
  const bool disc = m_cfg->accDiscount != -1;
  Enable(cash_ctr::Disc, disc);
  Enable(cash_ctr::DiscLabel, disc);
  // Editing an existing line follows the two edit options alone; the gun does not close it.
  Enable(cash_ctr::EditLine, m_cfg->Has(model::kCcEditQty) || m_cfg->Has(model::kCcEditRate));
}

// ---- Item entry --------------------------------------------------------------------

void CCashCtr::ShowMode() {
  Show(cash_ctr::Code, m_codeMode != 0);
  Show(cash_ctr::NameCombo, m_codeMode == 0);
  SetText(cash_ctr::ItemLabel, m_codeMode ? "&Item Code : " : "&Item Name : ");
  SetCheck(cash_ctr::CodeBtn, m_codeMode ? 1 : 0);
  SetCheck(cash_ctr::NameBtn, m_codeMode ? 0 : 1);
  SetFocus(m_codeMode ? cash_ctr::Code : cash_ctr::NameCombo);
  EnableByConfig();
}

void CCashCtr::SetMode(int codeMode) {
  m_codeMode = codeMode;
  ShowMode();
}

void CCashCtr::OnDateLeave() {
  const std::string text = GetText(cash_ctr::Date).substr(0, 29);
  core::PackedDate d = -1;
  if (!core::ParseDate(text.c_str(), d, 0)) {
    m_date = -1;
    SetText(cash_ctr::WeekDay, "???");
    return;
  }
  m_date = d;
  std::string number;
  if (m_cfg && model::VNum().PeekNumberFor(m_cfg->vNum, -1, m_curCfg, d, number)) SetText(cash_ctr::VouNum, number);
  SetText(cash_ctr::WeekDay, core::WeekDayName(core::WeekDay(d)));
}

bool CCashCtr::LeftForAnotherField() const {
  // A button is no field: Add Voucher checks every field itself, and Cancel,
  // Clear or History need none.
  const int next = FocusId();
  return next >= 0 && KindOf(next) != ui::CtrlKind::kButton;
}

void CCashCtr::OnDateLeft() {
  // Runs before the focus test, so m_date is current even when a button such as Add Voucher took
  // the focus.
  OnDateLeave();
  if (!LeftForAnotherField()) return;
  // A date that is no date is named and kept in its field, as Enter does.
  core::PackedDate d = -1;
  if (core::ParseDate(GetText(cash_ctr::Date).substr(0, 29).c_str(), d, 1)) return;
  SetFocus(cash_ctr::Date);
  SetEditSel(cash_ctr::Date, 0, -1);
}

void CCashCtr::OnDiscountLeft() {
  if (LeftForAnotherField()) CheckDiscount();
}

// Sale price from the configuration's price list, or 0 when no configuration is loaded.
double CCashCtr::ItemPrice(int32_t item) const {
  return m_cfg ? model::PrList().GetPrice({.list = m_cfg->prList, .item = item, .side = model::kSalePrice}) : 0.0;
}

void CCashCtr::ShowItem(int32_t item) {
  model::AccRec rec;
  if (!model::AccList().GetAcc(item, rec)) return;
  const model::ItemInfo info = rec.Item();
  SetText(cash_ctr::Unit, info.unit[0].name);
  m_pendRate = ItemPrice(item);
  // The quantity takes as many decimals as the item's first unit allows, replacing the company's
  // setting from the start.
  m_qtyEdit.SetDecimals(info.unit[0].digits);
  m_rateEdit.SetAmount(m_pendRate);
}

void CCashCtr::OnCodeLeave() {
  const std::string code = GetText(cash_ctr::Code).substr(0, 50);
  const int item = model::AccList().FindByCode(code, model::kKindItem);
  // An unknown code is repeated in the info field, where a known one shows the item's name.
  SetText(cash_ctr::ItemInfo, item >= 0 ? model::AccList().GetAccName(item) : code);
  if (code.empty() || item < 0) return;
  ShowItem(item);
}

void CCashCtr::OnNameChosen() {
  const int item = m_itemCombo.GetSelId();
  if (item < 0) return;
  model::AccRec rec;
  // The reverse of code mode: the item was chosen by name, so the info field shows its code.
  if (model::AccList().GetAcc(item, rec)) SetText(cash_ctr::ItemInfo, rec.code);
  ShowItem(item);
}

// Reads the item from whichever field the mode shows; a negative result means none was found.
int CCashCtr::ChosenItem() const {
  if (m_codeMode) return model::AccList().FindByCode(GetText(cash_ctr::Code).substr(0, 50), model::kKindItem);
  return m_itemCombo.GetSelId();
}

void CCashCtr::OnRateEnter() {
  m_pendRate = m_rateEdit.GetAmount();
  const int item = ChosenItem();
  // Fills in the list price only when the rate is zero, so a rate typed earlier survives a return
  // to the field.
  if (core::AmtEq(m_pendRate, 0, core::CompanyCtx().decimals) && item >= 0) {
    m_pendRate = ItemPrice(item);
    m_rateEdit.SetAmount(m_pendRate);
  }
  SetEditSel(cash_ctr::Rate, 0, -1);
}

void CCashCtr::ResetPending() {
  SetText(cash_ctr::Unit, "");
  m_qtyEdit.SetAmount(1.0);
  m_rateEdit.SetAmount(0.0);
  m_pendQty = 1.0;
  m_pendRate = 0.0;
}

void CCashCtr::ReturnToEntry() {
  if (m_codeMode) {
    SetText(cash_ctr::Code, "");
    SetFocus(cash_ctr::Code);
  } else {
    SetFocus(cash_ctr::NameCombo);
  }
}

// ---- Enter and keys -----------------------------------------------------------------

void CCashCtr::OnEnter() {
  const int focus = FocusId();
  // Ctrl+Enter finishes the sale from any field, as Enter on the OK button does.
  if (ui::CurrentKeyMods().ctrl || focus == ui::kIdOk) {
    AddVoucher();
    return;
  }
  if (!m_cfg) return;
  const bool gun = m_cfg->Has(model::kCcUseGun);
  // Quick entry means there is nothing to type after the item: either a gun is used, or neither
  // quantity nor rate may be edited. Enter in the item field then adds one piece at once.
  const bool quick = gun || (!m_cfg->Has(model::kCcEditQty) && !m_cfg->Has(model::kCcEditRate));
  if (focus == cash_ctr::Code || focus == cash_ctr::NameCombo) {
    if (!quick) {
      NextDlgCtrl();
      return;
    }
    m_pendQty = 1.0;
    m_pendRate = 0.0;
    // A refused date keeps the focus there (and the scan in its field).
    if (!AddLine(1.0, 0.0) && m_dateRefused) return;
    // The field is made ready for the next item even when the line was not added, unless the date
    // was the reason.
    if (focus == cash_ctr::Code) {
      SetText(cash_ctr::Code, "");
      SetFocus(cash_ctr::Code);
    } else {
      SetFocus(cash_ctr::NameCombo);
    }
    ResetPending();
    return;
  }
  if (focus == cash_ctr::Qty) {
    if (!CheckPending(0)) return;
    // The line waits for the rate field if that is open; otherwise Enter in the quantity completes
    // it.
    if (m_cfg->Has(model::kCcEditRate) && !gun) {
      NextDlgCtrl();
      return;
    }
    AfterLineFromEdit(cash_ctr::Qty, AddLine(m_qtyEdit.GetAmount(), 0.0));
    return;
  }
  if (focus == cash_ctr::Rate) {
    if (!CheckPending(1)) return;
    AfterLineFromEdit(cash_ctr::Rate, AddLine(m_qtyEdit.GetAmount(), m_rateEdit.GetAmount()));
    return;
  }
  // A refused discount stops the move to the next field.
  if (focus == cash_ctr::Disc && !CheckDiscount()) return;
  if (focus == cash_ctr::Date) {
    // A date that is no date is named here, not left to Add Voucher.
    core::PackedDate d = -1;
    if (!core::ParseDate(GetText(cash_ctr::Date).substr(0, 29).c_str(), d, 1)) {
      SetFocus(cash_ctr::Date);
      SetEditSel(cash_ctr::Date, 0, -1);
      return;
    }
  }
  NextDlgCtrl();
}

// A failed line leaves the focus in the edit it came from with its text selected for retyping; a
// successful one goes back to the item field and resets the pending values.
void CCashCtr::AfterLineFromEdit(int editId, int added) {
  if (!added) {
    if (m_dateRefused) return;  // the date was refused: it keeps the focus
    SetFocus(editId);
    SetEditSel(editId, 0, -1);
    return;
  }
  ReturnToEntry();
  ResetPending();
}

// Returns 1 for a key used up here and 0 for one left to the focused control. A Ctrl combination
// returns 0 even when it switched the configuration.
int CCashCtr::OnKey(int key) {
  const ui::KeyMods mods = ui::CurrentKeyMods();
  if (mods.ctrl) {
    const int slot = model::CcConfig().FindByHotKey(key);
    // A hot key works only for a configuration in this user's list, so hidden ones cannot be
    // reached by keyboard.
    if (slot >= 0 && m_cfgList->IsVisible(slot)) {
      m_cfgCombo.SetCurId(slot);
      m_cfgCombo.Fill();
      m_curCfg = slot;
      ApplyConfig();
    }
    return 0;
  }
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  // In code mode a letter or digit typed outside the edits listed below starts a new code, so the
  // user need not click into the field first.
  if (letter && m_codeMode) {
    // The edits that take typed characters keep them (the date edit too:
    // a date is typed in digits).
    const int focus = FocusId();
    if (focus == cash_ctr::Disc || focus == cash_ctr::Qty || focus == cash_ctr::Rate || focus == cash_ctr::Code ||
        focus == cash_ctr::CashGiven || focus == cash_ctr::Date)
      return 0;
    SetText(cash_ctr::Code, std::string(1, char(key)));
    SetFocus(cash_ctr::Code);
    SetEditSel(cash_ctr::Code, 0, -1);
    return 1;
  }
  // The arrows move through the sale lines in name mode, except in the name combo, which needs
  // them itself.
  if ((key == ui::kVkUp || key == ui::kVkDown) && !m_codeMode && FocusId() != cash_ctr::NameCombo) {
    const int row = m_lineList.GetSelRow();
    const int rows = m_lineList.GetRowCount();
    if (key == ui::kVkUp && row > 0) m_lineList.SelectRow(row - 1);
    // With no row selected, Down picks the first one. In an empty list row is -1 and rows - 1 is
    // also -1, so nothing is selected.
    if (key == ui::kVkDown && row < rows - 1) m_lineList.SelectRow(row < 0 ? 0 : row + 1);
    return 1;
  }
  // The plus and minus keys do the same as the PlusOne and MinusOne buttons, in both entry modes.
  if (key == ui::kVkAdd || key == ui::kVkSubtract) {
    StepSelected(key == ui::kVkAdd ? 1 : 0);
    return 1;
  }
  return 0;
}

}  // namespace vouentry
