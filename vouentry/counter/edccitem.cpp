// CEdCcItem: the quantity and rate of one counter-sale line.
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"
#include "vouentry/counter/cashctr.h"

namespace vouentry {

namespace ed_cc_item = dlgid::ed_cc_item;

// All editing is done on m_copy. OnOK alone assigns m_line, and only after every check has passed,
// so leaving the dialog in another way changes nothing.
CEdCcItem::CEdCcItem(CounterLine& line, uint32_t cfgFlags, ui::WindowHandle parent)
    : CBaseDlg(ed_cc_item::kDialog, parent, "DLG_ED_CCITEM.HTM"), m_line(line), m_copy(line), m_flags(cfgFlags) {}

bool CEdCcItem::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  model::AccRec rec;
  const bool known = model::AccList().GetAcc(m_copy.item, rec);
  SetText(ed_cc_item::ItemLabel, known ? rec.name : std::string());
  SetText(ed_cc_item::Unit, known ? rec.Item().unit[0].name : std::string());
  // The sign is set aside here and the box shows the plain number: a return of -3 appears as 3 and
  // OnOK makes it negative again.
  m_return = core::AmtLt(m_copy.qty, 0, 4);
  const int d = core::CompanyCtx().decimals;
  m_qtyEdit.Attach(*this, ed_cc_item::Qty);
  // The quantity takes the decimals of the item's first unit, or the company's when the item isn't
  // found.
  m_qtyEdit.Setup(-1, known ? rec.Item().unit[0].digits : d);
  m_rateEdit.Attach(*this, ed_cc_item::Rate);
  m_rateEdit.Setup(-1, d);
  m_qtyEdit.SetAmount(m_return ? -m_copy.qty : m_copy.qty);
  m_rateEdit.SetAmount(m_copy.rate);
  // A locked rate is still filled in above, because ShowAmount and OnOK read it from the box.
  Enable(ed_cc_item::Rate, (m_flags & model::kCcEditRate) != 0);
  ShowAmount();
  On(ed_cc_item::Qty, ui::kEnChange, [this] { ShowAmount(); });
  On(ed_cc_item::Rate, ui::kEnChange, [this] { ShowAmount(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (masters::NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(ed_cc_item::Qty);
  SetEditSel(ed_cc_item::Qty, 0, -1);
  return false;
}

// Uses the typed quantity without the return's sign, so 3 returned at 10 shows 30 here although
// the line's amount will be -30.
void CEdCcItem::ShowAmount() {
  const int d = core::CompanyCtx().decimals;
  // The amount the line will hold, rounded as the list and the voucher have it.
  CounterLine line = m_copy;
  line.qty = m_qtyEdit.GetAmount();
  line.rate = m_rateEdit.GetAmount();
  SetText(ed_cc_item::LineAmount, core::Trim(std::string(core::AmtText(CounterSale::LineAmount(line), d))));
}

void CEdCcItem::OnOK() {
  if (!CheckTypedAmount(*this, ed_cc_item::Qty, "quantity", m_qtyEdit.Decimals()) ||
      !CheckTypedAmount(*this, ed_cc_item::Rate, "rate", m_rateEdit.Decimals()))
    return;
  const double qty = m_qtyEdit.GetAmount();
  CounterLine edited = m_copy;
  edited.qty = m_return ? -qty : qty;
  edited.rate = m_rateEdit.GetAmount();
  // First the unrounded product is tested, then the whole sale with row m_row replaced by the
  // edited line. With no m_sale only the product is checked. A refusal leaves line and copy as
  // they were and returns to the quantity.
  if (!core::IsAmtOk(edited.qty * edited.rate) || (m_sale && !m_sale->FitsWith(m_row, edited))) {
    core::MsgBoxIdWarn(kMsgLineTooBig, core::Trim(GetText(ed_cc_item::Qty)), core::Trim(GetText(ed_cc_item::Rate)),
                       core::Trim(std::string(core::AmtText(core::kAmtRecordLimit, 0))));
    SetFocus(ed_cc_item::Qty);
    SetEditSel(ed_cc_item::Qty, 0, -1);
    return;
  }
  m_copy.qty = edited.qty;
  m_copy.rate = edited.rate;
  m_line = m_copy;
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
