// CStockLineDlg: the shared part of the packaging-item and production-item
// dialogs.
#include "vouentry/items/stocklinedlg.h"

#include <cmath>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "masters/masterutil.h"
#include "masters/smalldlgs.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/items/stockinfo.h"
#include "vouentry/voudlg.h"

namespace vouentry {

namespace stock_line = dlgid::stock_line;

// Edits one item line of a voucher on copies taken by the constructor, which OnOK alone writes
// back, so closing the dialog in another way leaves the voucher's line as it was. ItemChanged
// brings the batch row, unit, decimals and closing stock in step with the chosen item, both at
// opening and on each later selection. The voucher's per-line arrays run parallel, and lineIndex
// must be valid in each of them before the dialog is made.
CStockLineDlg::CStockLineDlg(int templateId, const char* help, const Ids& ids, model::CVoucher& vou,
                             const model::CVoucher* orig, const model::CusVouRec* cusVou, int lineIndex,
                             bool outgoing, int readOnly, ui::WindowHandle parent)
    : CBaseDlg(templateId, parent, help),
      m_vou(vou),
      m_orig(orig),
      m_cusVou(cusVou),
      m_line(lineIndex),
      m_outgoing(outgoing),
      m_readOnly(readOnly),
      m_ids(ids),
      m_work(vou.items[size_t(lineIndex)]),
      m_batch(vou.batches[size_t(lineIndex)]),
      m_newBatch(vou.newBatch[size_t(lineIndex)]),
      m_cusText(vou.itemCusData[size_t(lineIndex)]) {}

bool CStockLineDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(stock_line::Descr, model::kMaxDescr);
  SetText(stock_line::Descr, m_vou.itemDescr[size_t(m_line)]);
  m_qtyEdit.Attach(*this, m_ids.qty);
  m_qtyEdit.Setup(-1, 4);
  // The sign is hidden from the person: a stored -5 is shown as 5, and OnOK puts the sign back
  // from m_outgoing.
  m_qtyEdit.SetAmount(std::fabs(m_work.qty));
  m_itemCombo.Attach(*this, m_ids.item);
  m_batchCombo.Attach(*this, stock_line::Batch);
  FillItems();
  if (m_work.item < 0) SetCurSel(m_ids.item, -1);
  // Called directly because the selection handler is joined only further down.
  ItemChanged();
  SetFocus(m_ids.item);
  if (m_readOnly) {
    Show(stock_line::Lock, true);
    // The custom data and description buttons are not in this list, as their handlers pass the
    // read-only flag on to what they open.
    for (int id : {m_ids.itemLabel, m_ids.item, m_ids.qtyLabel, m_ids.qty, stock_line::BatchLabel, stock_line::Batch, stock_line::NewBatch,
                   stock_line::DescrLabel, stock_line::Descr, int(ui::kIdOk)})
      Enable(id, false);
    SetFocus(ui::kIdCancel);
  }
  On(m_ids.item, ui::kSelChange, [this] { ItemChanged(); });
  On(m_ids.item, ui::kCbnSelEndOk, [this] { m_chosen.Chose(m_itemCombo.TakenId()); });
  OnClick(stock_line::NewBatch, [this] { OnNewBatch(); });
  OnClick(stock_line::Custom, [this] {
    OnCustomData();
    NextDlgCtrl();
  });
  OnClick(stock_line::EditDescr, [this] { OnEditDescr(); });
  OnClick(dialogs::kNextFieldId, [this] { NextDlgCtrl(); });
  return false;
}

// Batches apply only when both the company and the item have them switched on; a missing item
// record counts as no batches.
bool CStockLineDlg::BatchesFor(int item) const {
  model::AccRec rec;
  return item >= 0 && core::Company().hdr.isBatch && model::AccList().GetAcc(item, rec) && rec.Item().isBatch;
}

void CStockLineDlg::ItemChanged() {
  const int item = CurItem();
  const bool batches = BatchesFor(item);
  for (int id : {stock_line::BatchLabel, stock_line::Batch, stock_line::NewBatch}) Enable(id, batches && !m_readOnly);
  // The line's own batch id is passed even after the item has changed, since Fill offers it only
  // if it belongs to the new item.
  if (batches) m_batchCombo.Fill(item, m_newBatch, m_batch.name, m_work.batchId);
  else m_batchCombo.Fill(-1, 0, "", -1);
  model::AccRec rec;
  model::ItemInfo info;
  if (item >= 0 && model::AccList().GetAcc(item, rec)) info = rec.Item();
  SetText(stock_line::Unit, item >= 0 ? info.unit[0].name : "");
  m_qtyEdit.SetDecimals(item >= 0 ? info.unit[0].digits : 4);
  std::string closing;
  // Leaving out m_line keeps the quantity this line already has in the voucher from counting in
  // the stock shown.
  StockWithVoucher(item, m_vou, m_orig, m_line, &closing);
  SetText(stock_line::Stock, closing);
}

void CStockLineDlg::OnNewBatch() {
  masters::CBatchDetails dlg(m_batch, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  m_newBatch = 1;
  // Refilling with the flag set selects the new batch's entry, whose -2 OnOK later turns back into
  // m_newBatch.
  m_batchCombo.Fill(CurItem(), 1, m_batch.name, m_work.batchId);
}

void CStockLineDlg::OnCustomData() {
  // Item lines: 132 + type on the debit side (stock in), 156 + type on the credit side.
  const uint8_t* mask = nullptr;
  // Without a custom voucher type the mask stays null. For type 3 the sum below gives 135 for
  // stock in and 159 for stock out.
  if (m_cusVou)
    mask = m_cusVou->masks[m_outgoing ? model::CusVouRec::kMaskICr : model::CusVouRec::kMaskIDr].data();
  model::CusData().EditValues((m_outgoing ? 156 : 132) + m_vou.hdr.type, m_cusText,
                              {.hiddenMask = mask, .index = m_line, .readOnly = m_readOnly != 0});
}

void CStockLineDlg::OnEditDescr() {
  std::string text = GetText(stock_line::Descr);
  // The editor is an optional service: when none is set the button does nothing.
  if (Services().editRemark && Services().editRemark(text, m_readOnly != 0)) {
    if (text.size() > size_t(model::kMaxDescr)) text.resize(size_t(model::kMaxDescr));
    SetText(stock_line::Descr, text);
  }
}

void CStockLineDlg::OnOK() {
  const int item = CurItem();
  if (item < 0) {  // no line without an item may reach the voucher
    core::MsgBoxIdWarn(57716);
    SetFocus(m_ids.item);
    return;
  }
  double qty = m_qtyEdit.GetAmount();
  if (core::AmtEq(qty, 0, core::Company().hdr.digits)) {
    core::MsgBoxIdWarn(57682, "Quantity");
    SetFocus(m_ids.qty);
    SetEditSel(m_ids.qty, 0, -1);
    return;
  }
  // A typed sign has no effect: 5 and -5 both become -5 on an outgoing line and 5 on an incoming
  // one.
  qty = std::fabs(qty);
  if (m_outgoing) qty = -qty;
  m_work.item = item;
  m_work.qty = m_work.secQty = qty;
  m_work.batchId = BatchesFor(item) ? m_batchCombo.GetSelBatch() : -1;
  // Choosing another entry after making a new batch clears the flag here.
  m_newBatch = m_work.batchId == -2 ? 1 : 0;
  // Set at OK because the item may have been changed after the batch details were entered.
  m_batch.item = item;
  std::string descr = core::Trim(GetText(stock_line::Descr));
  if (descr.size() > size_t(model::kMaxDescr)) descr.resize(size_t(model::kMaxDescr));
  const size_t i = size_t(m_line);
  // The voucher is first touched here, after the item and quantity checks have passed, so a
  // refused OK leaves it unchanged.
  m_vou.items[i] = m_work;
  m_vou.batches[i] = m_batch;
  m_vou.newBatch[i] = m_newBatch;
  m_vou.itemCusData[i] = m_cusText;
  m_vou.itemDescr[i] = descr;
  m_chosen.HandTo(m_vou.picks, {item});
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
