// CCashCtr: Add Voucher, Clear, Close, the history, custom data and party
// information buttons, and the menu command that opens the screen.
#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/ccaddr.h"
#include "vouentry/counter/cashctr.h"
#include "vouentry/counter/cchist.h"
#include "vouentry/items/itemcalc.h"

namespace vouentry {

namespace cash_ctr = dlgid::cash_ctr;

namespace {
constexpr int kMsgDiscountAboveSale = 1409, kMsgAccept = 57700, kMsgDiscard = 57701, kMsgClose = 32773;
constexpr int kMsgDiscountCut = 61783;
// The custom fields of the Sales voucher header.
constexpr int kVouCusPlace = 65;
}  // namespace

void CCashCtr::OnOK() { AddVoucher(); }

// The user's maximum discount, held as an item line holds it: a discount
// above it is cut to it, shown at its field with the new total, and said;
// the sale is added when the person adds it again.
int CCashCtr::HoldMaxDiscount(double sale) {
  const int dec = core::CompanyCtx().decimals;
  const double max = core::Company().CurUser().maxDiscount;
  // A discount above the sale itself is refused by its own message (1409).
  if (m_discount == 0 || core::AmtLt(sale, m_discount, dec) ||
      !AboveMaxDiscount(DiscountPercent(sale, m_discount, dec), max))
    return 1;
  m_discount = DiscountAtPercent(sale, max, dec);
  m_discEdit.SetAmount(m_discount);
  ShowTotals();
  core::MsgBoxIdWarn(kMsgDiscountCut, core::Trim(std::string(core::AmtText(max, 2))),
                     core::Trim(std::string(core::AmtText(m_discount, dec))));
  SetFocus(cash_ctr::Disc);
  SetEditSel(cash_ctr::Disc, 0, -1);
  return 0;
}

void CCashCtr::OnCancel() {
  if (core::MsgBoxIdYesNo(kMsgClose)) EndDialog(ui::kIdCancel);
}

// Nothing is posted unless every check passes; a sale refused anywhere
// (date, rights, discount, the question, the store) stays on the screen.
void CCashCtr::AddVoucher() {
  if (m_sale.Count() == 0 || !m_cfg) return;
  if (!CheckDiscount() || !HoldMaxDiscount(m_sale.Sale())) return;
  const std::string text = GetText(cash_ctr::Date).substr(0, 29);
  core::PackedDate d = -1;
  m_date = core::ParseDate(text.c_str(), d, 1) ? d : -1;
  // A date that does not parse (shown as "???") is refused with the reason
  // ParseDate gave: the date test would take -1 for a date of another year.
  if (m_date == -1 || !core::CheckVouDate(m_date)) {
    SetFocus(cash_ctr::Date);
    SetEditSel(cash_ctr::Date, 0, -1);
    return;
  }
  core::CCompany& co = core::Company();
  if (!co.CanAddVou(model::kVtSales, m_date, 1) || !co.CanUseCounter(m_curCfg, 1)) return;
  model::CusData().EditValues(kVouCusPlace, m_vouCusText);
  const int dec = core::CompanyCtx().decimals;
  const double sale = m_sale.Sale();
  if (m_discount != 0 && core::AmtLt(sale, m_discount, dec)) {
    core::MsgBoxIdWarn(kMsgDiscountAboveSale, core::Trim(std::string(core::AmtText(sale, dec))));
    return;
  }
  // What the sale names, as picked (before the custom fields' section above
  // could take up another computer's changes, the watch recorded it).
  NoteSalePicks();
  model::CVoucher v(m_date);
  m_sale.Build(v, *m_cfg, m_curCfg, m_date, m_discount);
  v.picks = m_picks;
  if (co.CurUser().confirmAccept && !core::MsgBoxIdYesNo(kMsgAccept)) return;
  model::VNum().PreviewNumber(v);
  v.addInfo = m_partyText.substr(0, size_t(model::kMaxAddInfo) - 1);
  v.cusData = m_vouCusText;
  if (model::VouList().Add(v) != 1) {
    // A rename the store told is taken up: the sale may be added again.
    model::TakeUpRenames(m_picks, v.picks);
    return;
  }
  ClearSale();
  BackToDefault();
}

void CCashCtr::ClearSale() {
  m_sale.Clear();
  m_picks.clear();
  m_partyText.clear();
  m_vouCusText.clear();
  // Each sale starts clean: the last customer's money is not the next one's.
  SetText(cash_ctr::CashGiven, "");
  Refresh();
}

void CCashCtr::BackToDefault() {
  m_curCfg = m_defCfg;
  m_cfgCombo.SetCurId(m_defCfg);
  m_cfgCombo.Fill();
  ApplyConfig();
}

void CCashCtr::ShowHistory() {
  CCcHist dlg(*m_cfgList, m_curCfg, Handle());
  dlg.DoModal();
}

void CCashCtr::EditVoucherCustom() {
  model::CusData().EditValues(kVouCusPlace, m_vouCusText);
}

void CCashCtr::EditPartyInfo() {
  if (!m_cfg) return;
  CCAddr dlg(m_cfg->addInfo, m_partyText, 0, Handle());
  dlg.DoModal();
}

void RunCounterSale() {
  if (model::CcConfig().GetDefault() < 0) {
    core::MsgBoxIdWarn(kMsgNoCounterConfig);
    return;
  }
  CCashCtr dlg;
  dlg.DoModal();
}

}  // namespace vouentry
