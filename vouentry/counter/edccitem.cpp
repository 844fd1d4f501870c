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

namespace ctl = dlgid::ed_cc_item;

CEdCcItem::CEdCcItem(CounterLine& line, uint32_t cfgFlags, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_ED_CCITEM.HTM"), m_line(line), m_copy(line), m_flags(cfgFlags) {}

bool CEdCcItem::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  model::AccRec rec;
  const bool known = model::AccList().GetAcc(m_copy.item, rec);
  SetText(ctl::ItemLabel, known ? rec.name : std::string());
  SetText(ctl::Unit, known ? rec.Item().unit[0].name : std::string());
  m_return = core::AmtLt(m_copy.qty, 0, 4);
  const int d = core::CompanyCtx().decimals;
  m_qtyEdit.Attach(*this, ctl::Qty);
  m_qtyEdit.Setup(-1, known ? rec.Item().unit[0].digits : d);
  m_rateEdit.Attach(*this, ctl::Rate);
  m_rateEdit.Setup(-1, d);
  m_qtyEdit.SetAmount(m_return ? -m_copy.qty : m_copy.qty);
  m_rateEdit.SetAmount(m_copy.rate);
  Enable(ctl::Rate, (m_flags & model::kCcEditRate) != 0);
  ShowAmount();
  On(ctl::Qty, ui::kEnChange, [this] { ShowAmount(); });
  On(ctl::Rate, ui::kEnChange, [this] { ShowAmount(); });
  OnClick(shell::kNextFieldId, [this] {
    if (masters::NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(ctl::Qty);
  SetEditSel(ctl::Qty, 0, -1);
  return false;
}

void CEdCcItem::ShowAmount() {
  const int d = core::CompanyCtx().decimals;
  SetText(ctl::LineAmount, core::Trim(std::string(core::AmtText(m_qtyEdit.GetAmount() * m_rateEdit.GetAmount(), d))));
}

void CEdCcItem::OnOK() {
  if (!CheckTypedAmount(*this, ctl::Qty, "quantity", m_qtyEdit.Decimals()) ||
      !CheckTypedAmount(*this, ctl::Rate, "rate", m_rateEdit.Decimals()))
    return;
  const double qty = m_qtyEdit.GetAmount();
  CounterLine edited = m_copy;
  edited.qty = m_return ? -qty : qty;
  edited.rate = m_rateEdit.GetAmount();
  if (!core::IsAmtOk(edited.qty * edited.rate) || (m_sale && !m_sale->FitsWith(m_row, edited))) {
    core::MsgBoxIdWarn(kMsgLineTooBig, core::Trim(GetText(ctl::Qty)), core::Trim(GetText(ctl::Rate)),
                       core::Trim(std::string(core::AmtText(core::kAmtRecordLimit, 0))));
    SetFocus(ctl::Qty);
    SetEditSel(ctl::Qty, 0, -1);
    return;
  }
  m_copy.qty = edited.qty;
  m_copy.rate = edited.rate;
  m_line = m_copy;
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
