// CCashCtr: adding lines, the list and its totals, the line commands.
#include <algorithm>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "vouentry/counter/cashctr.h"

namespace vouentry {

namespace cash_ctr = dlgid::cash_ctr;

namespace {
constexpr int kMsgInvalid = 57689, kMsgNoCode = 57730, kMsgSelectItem = 1366;
// The custom fields of the credit item lines of Sales vouchers.
constexpr int kItemCusPlace = 161;

std::string Trimmed(const char* text) { return core::Trim(std::string(text)); }

// The largest amount a voucher keeps, as the messages name it.
std::string VoucherLimit() { return Trimmed(core::AmtText(core::kAmtRecordLimit, 0)); }

// The field reads only `decimals` places; a non-zero digit past them would
// be dropped without a word.
bool TypedAmountCut(const std::string& text, int decimals) {
  const size_t point = text.find('.');
  return point != std::string::npos &&
         text.find_first_not_of('0', point + 1 + size_t(decimals < 0 ? 0 : decimals)) != std::string::npos;
}

}  // namespace

bool TypedAmountKept(const std::string& typed, int decimals) {
  const std::string text = core::Trim(typed);
  double value = 0;
  core::TextToAmt(text.c_str(), value, decimals);
  return !TypedAmountCut(text, decimals) && core::IsAmtOk(value);
}

int CheckTypedAmount(ui::Dialog& dlg, int id, const char* what, int decimals) {
  const std::string text = core::Trim(dlg.GetText(id));
  const bool cut = TypedAmountCut(text, decimals);
  double value = 0;
  core::TextToAmt(text.c_str(), value, decimals);
  if (cut) core::MsgBoxIdWarn(kMsgTooManyDecimals, what, text, decimals);
  else if (!core::IsAmtOk(value)) core::MsgBoxIdWarn(kMsgEntryTooBig, what, text, VoucherLimit());
  else return 1;
  dlg.SetFocus(id);
  dlg.SetEditSel(id, 0, -1);
  return 0;
}

int CCashCtr::CheckPending(int withRate) {
  if (!CheckTypedAmount(*this, cash_ctr::Qty, "quantity", m_qtyEdit.Decimals())) return 0;
  return !withRate || CheckTypedAmount(*this, cash_ctr::Rate, "rate", m_rateEdit.Decimals());
}

// The discount as typed: refused at its field when the sale would not use
// it as shown (decimals past the company's, or too big for a voucher).
int CCashCtr::CheckDiscount() {
  return CheckTypedAmount(*this, cash_ctr::Disc, "discount", core::CompanyCtx().decimals);
}

// A line is rung up only under a date that is one: a date that does not
// parse is named with its reason and the focus goes back to it.
int CCashCtr::CheckDate() {
  core::PackedDate d = -1;
  m_dateRefused = !core::ParseDate(GetText(cash_ctr::Date).substr(0, 29).c_str(), d, 1);
  if (!m_dateRefused) return 1;
  SetFocus(cash_ctr::Date);
  SetEditSel(cash_ctr::Date, 0, -1);
  return 0;
}

int CCashCtr::DecimalsOf(int32_t item) const { return model::ItemUnitDigits(item); }

int CCashCtr::AddLine(double qty, double rate) {
  if (!CheckDate()) return 0;
  const int d = core::CompanyCtx().decimals;
  if (core::AmtEq(qty, 0, d)) {
    core::MsgBoxIdWarn(kMsgInvalid, "quantity");
    return 0;
  }
  if (GetCheck(cash_ctr::Return)) qty = -qty;
  int32_t item = -1;
  if (m_codeMode) {
    const std::string code = GetText(cash_ctr::Code).substr(0, 50);
    item = model::AccList().FindByCode(code, model::kKindItem);
    if (item < 0) {
      core::MsgBoxIdWarn(kMsgNoCode, code);
      return 0;
    }
  } else {
    item = m_itemCombo.GetSelId();
    if (item < 0) {
      core::MsgBoxIdWarn(kMsgSelectItem);
      return 0;
    }
  }
  if (core::AmtEq(rate, 0, d)) rate = ItemPrice(item);
  // Refused here, not by the store at Add Voucher: the line never shows
  // "Too big" and the sale stays one the store takes.
  if (!m_sale.FitsAfterAdd(item, qty, rate)) {
    core::MsgBoxIdWarn(kMsgLineTooBig, Trimmed(core::AmtTextSigned(qty, DecimalsOf(item))),
                       Trimmed(core::AmtText(rate, d)), VoucherLimit());
    return 0;
  }
  const bool fresh = m_sale.WouldAppend(item, qty, rate);
  if (fresh && m_sale.Count() >= CounterSale::kMaxLines) {
    core::MsgBoxIdWarn(kMsgLinesFull);
    return 0;
  }
  const int at = m_sale.Add(item, qty, rate);
  model::Repick(m_picks, item);
  if (fresh && m_cfg && m_cfg->Has(model::kCcEditCusFld) && m_cfg->Has(model::kCcEditCusFldItem) &&
      model::CusData().CountVisible(kItemCusPlace) > 0)
    model::CusData().EditValues(kItemCusPlace, m_sale.Line(at).cusText, {.index = at});
  Refresh();
  m_lineList.SelectRow(at);
  ShowMode();
  return 1;
}

void CCashCtr::Refresh() {
  const int sel = m_lineList.GetSelRow();
  m_lineList.SetRowCount(m_sale.Count());
  if (m_sale.Count() > 0) m_lineList.SelectRow(sel < 0 ? 0 : std::min(sel, m_sale.Count() - 1));
  ShowTotals();
}

void CCashCtr::ShowTotals() {
  const int d = core::CompanyCtx().decimals;
  const std::string& curr = core::CompanyCtx().currHigh;
  // No total from a discount the sale would not take as typed (the field
  // refuses it when it is left).
  if (IsEnabled(cash_ctr::Disc) && !TypedAmountKept(GetText(cash_ctr::Disc), d)) {
    SetText(cash_ctr::Total, "");
    SetText(cash_ctr::Change, "");
    return;
  }
  const double total = m_sale.Gross() - m_discount;
  SetText(cash_ctr::Total, curr + " " + Trimmed(core::AmtTextSigned(total, d)));
  double given = 0;
  const std::string text = GetText(cash_ctr::CashGiven);
  core::TextToAmt(text.c_str(), given, d);
  if (core::AmtGt(total, 0, d) && core::AmtGt(given, total, d))
    SetText(cash_ctr::Change, curr + " " + Trimmed(core::AmtTextSigned(given - total, d)));
  else
    SetText(cash_ctr::Change, "");
}

std::string CCashCtr::Cell(int row, int col) const {
  if (row < 0 || row >= m_sale.Count()) return {};
  const CounterLine& l = m_sale.Line(row);
  const int d = core::CompanyCtx().decimals;
  model::AccRec rec;
  const bool known = model::AccList().GetAcc(l.item, rec);
  switch (col) {
    case 0: return known ? rec.name : std::string();
    case 1: return Trimmed(core::AmtTextSigned(l.qty, known ? rec.Item().unit[0].digits : 0));
    case 2: return known ? rec.Item().unit[0].name : std::string();
    case 3: return Trimmed(core::AmtText(l.rate, d));
    default: return Trimmed(core::AmtTextSigned(CounterSale::LineAmount(l), d));
  }
}

void CCashCtr::StepSelected(int up) {
  const int row = m_lineList.GetSelRow();
  if (up && row >= 0 && row < m_sale.Count()) {
    CounterLine more = m_sale.Line(row);
    more.qty += 1.0;
    if (!m_sale.FitsWith(row, more)) {
      core::MsgBoxIdWarn(kMsgLineTooBig, Trimmed(core::AmtTextSigned(more.qty, DecimalsOf(more.item))),
                         Trimmed(core::AmtText(more.rate, core::CompanyCtx().decimals)), VoucherLimit());
      ReturnToEntry();
      return;
    }
  }
  if (up ? m_sale.StepUp(row) : m_sale.StepDown(row)) Refresh();
  ReturnToEntry();
}

void CCashCtr::EditSelected() {
  const int row = m_lineList.GetSelRow();
  if (row >= 0 && row < m_sale.Count() && m_cfg) {
    CEdCcItem dlg(m_sale.Line(row), m_cfg->flags, Handle());
    dlg.CheckWith(m_sale, row);
    if (dlg.DoModal() == ui::kIdOk) Refresh();
  }
  ReturnToEntry();
}

void CCashCtr::DeleteSelected() {
  if (m_sale.Remove(m_lineList.GetSelRow())) Refresh();
  ReturnToEntry();
}

}  // namespace vouentry
