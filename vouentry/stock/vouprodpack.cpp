// CVouPack and CVouProd.
#include "vouentry/stock/vouprodpack.h"

#include <cmath>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "masters/smalldlgs.h"
#include "model/accounts/acc.h"
#include "model/stock/pack.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/enternew.h"
#include "vouentry/items/vouprodpkg_items.h"
#include "vouentry/stock/vouserv.h"

namespace vouentry {

namespace vou = dlgid::vou;
namespace vou_pack = dlgid::vou_pack;
namespace vou_prod = dlgid::vou_prod;

namespace {
// A quantity of `item` with its unit's decimals and " Dr" or " Cr".
std::string QtyDrCr(double x, int32_t item) {
  return core::Trim(std::string(core::AmtTextDrCr(x, model::ItemUnitDigits(item))));
}
}  // namespace

void InstallStockVouchers(core::Joins& joins) {
  JoinEntryDialog(model::kUiPackage, [](const EntryArgs& a) { return std::make_unique<CVouPack>(a); }, joins);
  JoinEntryDialog(model::kUiProduction, [](const EntryArgs& a) { return std::make_unique<CVouProd>(a); }, joins);
  JoinEntryDialog(model::kUiService, [](const EntryArgs& a) { return std::make_unique<CVouServ>(a); }, joins);
}

// Works on the signed quantities in place, so under a positive factor a produced line stays
// positive and a consumed one negative. Example: a line changed from 10 to 15 gives the factor
// 1.5, and a consumed line of -4 becomes -6. The line at `changed` is skipped because it already
// holds its new quantity.
void ScaleOtherLines(model::CVoucher& v, int changed, double factor) {
  for (int i = 0; i < v.hdr.cISplit; ++i) {
    if (i == changed) continue;
    v.items[size_t(i)].qty *= factor;
    v.items[size_t(i)].secQty *= factor;
  }
}

// The date comes from the control but the number from the voucher, so GetHeaderFields must run
// first or the blank check sees the old number. The date is parsed into a copy: a text that fails
// leaves v.hdr.date as it was.
int ReadItemVoucherHeader(CVouDlg& dlg, model::CVoucher& v, bool silent) {
  core::PackedDate d = v.hdr.date;
  if (!core::ParseDate(dlg.GetText(vou::Date).substr(0, 30).c_str(), d, silent ? 0 : 1) ||
      (!silent && !core::CheckVouDate(d, dlg.DateAction()))) {
    dlg.SetFocus(vou::Date);
    dlg.SetEditSel(vou::Date, 0, -1);
    return 0;
  }
  // Stored before the number check, so AllowBlank is asked with the new date in place, and a
  // refused number still leaves that date in the voucher.
  v.hdr.date = d;
  if (core::Trim(v.hdr.vNum).empty() && !model::VNum().AllowBlank(v)) {
    if (!silent) core::MsgBoxIdWarn(1263);
    dlg.SetFocus(vou::Num);
    dlg.SetEditSel(vou::Num, 0, -1);
    return 0;
  }
  return 1;
}

// ---- Packaging

CVouPack::CVouPack(const EntryArgs& args) : CVouDlg(vou_pack::kDialog, "DLG_VOUPACK.HTM", args) {}

bool CVouPack::Batches() const {
  return core::Company().hdr.isBatch && model::AccList().IsBatchItem(vouBuf->items[0].item);
}

bool CVouPack::OnInitDialog() {
  CVouDlg::OnInitDialog();
  model::CVoucher& v = *vouBuf;
  if (v.hdr.cISplit < 1) v.hdr.cISplit = 1;
  unpack_ = v.hdr.type == model::kVtUnPackage;
  if (unpack_) SetText(vou_pack::LessLbl, "Add :");
  items_.clear();
  // The package found by the loose item supplies the ratios Refresh multiplies by; with none found
  // items_ stays empty and the total stays 0.
  const int def = model::Pack().FindByLooseItem(v.items[0].item);
  if (def >= 0) model::Pack().GetItems(def, items_);
  batch_.Attach(*this, vou_pack::Batch);
  v.newBatch[0] = 0;
  batch_.Fill(v.items[0].item, v.newBatch[0], v.batches[0].name, v.items[0].batchId);
  SetText(vou_pack::Loose, model::AccList().GetAccName(v.items[0].item));
  ReadStock();
  list_.Attach(*this, vou_pack::List);
  list_.Init(nullptr, -1, {{"Item", 70}, {"Qty.", 30, true}});
  list_.SetCellText([this](int row, int, int col) -> std::string {
    const model::CVoucher& b = *vouBuf;
    if (row + 1 >= b.hdr.cISplit) return {};
    const model::ISplit& l = b.items[size_t(row + 1)];
    return col == 0 ? model::AccList().GetAccName(l.item) : model::ItemQtyText(l.qty, l.item);
  });
  OnClick(vou_pack::Add, [this] { OnAdd(); });
  OnClick(vou_pack::Modify, [this] { OnModify(); });
  On(vou_pack::List, ui::kDblClick, [this] { OnModify(); });
  OnClick(vou_pack::Delete, [this] { OnDelete(); });
  OnClick(vou_pack::NewBatch, [this] { OnNewBatch(); });
  OnClick(dialogs::kNextFieldId, [this] { OnReturnKey(); });
  Refresh();
  UpdateAll();
  return false;
}

// Example: the books show 80 with this voucher's loose line of -20 in them, so the stock without
// it is 80 - (-20) = 100. An original dated after the voucher's present date is left alone, as the
// balance to that date does not hold it.
void CVouPack::ReadStock() {
  const model::CVoucher& v = *vouBuf;
  const int loose = v.items[0].item;
  stock_ = loose >= 0 ? model::AccList().GetPeriodBal(loose, v.hdr.date, core::YearStartOf(v.hdr.date)) : 0;
  // The voucher under edit is in the books: its own loose line comes out.
  if (origVou && origVou->hdr.cISplit > 0 && origVou->hdr.date <= v.hdr.date) stock_ -= origVou->items[0].qty;
}

// A change of the lines must end here, because ReadHeader later takes total_ for the loose line
// without adding up again. Example: 5 packs with ratio 12 give 60, and a stock of 100 then closes
// at 40. A line whose item is not in items_ adds nothing.
void CVouPack::Refresh() {
  const model::CVoucher& v = *vouBuf;
  const int sel = list_.GetSelRow();
  list_.SetRowCount(std::max(0, v.hdr.cISplit - 1));
  total_ = 0;
  for (int i = 1; i < v.hdr.cISplit; ++i)
    for (const model::PkgItem& p : items_)
      if (p.item == v.items[size_t(i)].item) total_ += v.items[size_t(i)].qty * p.ratio;
  // Keeps the old row where it still exists; once the last row is deleted, the clamp moves to the
  // new last one.
  if (v.hdr.cISplit > 1) list_.SelectRow(std::clamp(sel, 0, v.hdr.cISplit - 2));
  const int32_t loose = v.hdr.cISplit > 0 ? v.items[0].item : -1;
  SetText(vou_pack::Stock, QtyDrCr(stock_, loose));
  SetText(vou_pack::Total, QtyDrCr(total_, loose));
  SetText(vou_pack::Closing, QtyDrCr(stock_ - total_, loose));
}

void CVouPack::OnDateChange() {
  ReadStock();
  Refresh();
}

// Modify is not switched off here: OnModify opens the line with readOnly set, so a frozen
// voucher's lines can still be looked at.
void CVouPack::EnableControls() {
  const bool frozen = locked || audited;
  for (int id : {vou_pack::BatchLbl, vou_pack::Batch, vou_pack::NewBatch}) Enable(id, !frozen && Batches());
  Enable(vou_pack::Add, !frozen);
  Enable(vou_pack::Delete, !frozen);
}

// The item dialog fills line n before it is counted; cISplit grows after OK, so a cancelled line
// does not become part of the voucher. Both ways of giving up set stop_, which ends the loop in
// OnReturnKey.
void CVouPack::OnAdd() {
  model::CVoucher& v = *vouBuf;
  const int n = NewItemLine();
  if (n < 0) {
    stop_ = 1;
    return;
  }
  CVouPkgItem dlg(v, origVou, cusVou,
                  {.line = n, .unpack = unpack_ != 0, .looseItem = v.items[0].item, .readOnly = locked || audited},
                  Handle());
  if (dlg.DoModal() == ui::kIdOk) {
    ++v.hdr.cISplit;
    Refresh();
    list_.SelectRow(v.hdr.cISplit - 2);
  } else {
    stop_ = 1;
  }
}

void CVouPack::OnModify() {
  model::CVoucher& v = *vouBuf;
  const int row = list_.GetSelRow();
  if (row < 0 || row + 1 >= v.hdr.cISplit) return;
  CVouPkgItem dlg(v, origVou, cusVou,
                  {.line = row + 1, .unpack = unpack_ != 0, .looseItem = v.items[0].item, .readOnly = locked || audited},
                  Handle());
  if (dlg.DoModal() == ui::kIdOk) Refresh();
}

void CVouPack::OnDelete() {
  const int row = list_.GetSelRow();
  if (row < 0 || row + 1 >= vouBuf->hdr.cISplit) return;
  // The row is shifted by one, so the loose line cannot be deleted from the list.
  model::CVouList::RemoveISplit(*vouBuf, row + 1);
  Refresh();
}

void CVouPack::OnNewBatch() {
  model::CVoucher& v = *vouBuf;
  masters::CBatchDetails dlg(v.batches[0], Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  // Holds until ReadHeader, which sets the flag again from the batch then selected, so picking an
  // existing batch afterwards clears it.
  v.newBatch[0] = 1;
  batch_.Fill(v.items[0].item, 1, v.batches[0].name, v.items[0].batchId);
}

// With packed lines in the list, Enter opens the selected one and goes no further. On an empty
// list it adds lines one after another until one is cancelled, then moves on. stop_ is cleared
// first, since an earlier cancel leaves it at 1.
void CVouPack::OnReturnKey() {
  int focused = -1;
  if (OnEnterKey(focused)) return;
  if (focused == vou_pack::List) {
    if (vouBuf->hdr.cISplit > 1) {
      OnModify();
      return;
    }
    stop_ = 0;
    while (!stop_) OnAdd();
  }
  NextDlgCtrl();
}

int CVouPack::ReadHeader(bool silent) {
  model::CVoucher& v = *vouBuf;
  GetHeaderFields();
  if (!ReadItemVoucherHeader(*this, v, silent)) return 0;
  ReadStatusBoxes();
  // The combo gives -2 for the new batch, which newBatch then records; an item without batches
  // gets -1.
  v.items[0].batchId = Batches() ? batch_.GetSelBatch() : -1;
  v.newBatch[0] = v.items[0].batchId == -2 ? 1 : 0;
  v.batches[0].item = v.items[0].item;
  // The loose line balances the packed ones: lines worth 60 loose units make it -60, and the
  // negative total of an un-package makes it positive.
  v.items[0].qty = v.items[0].secQty = -total_;
  return 1;
}

void CVouPack::OnOK() {
  if (!StartOk()) return;
  model::CVoucher& v = *vouBuf;
  // One line means just the loose item, with nothing packed.
  if (v.hdr.cISplit < 2) {
    core::MsgBoxIdWarn(57699);
    return;
  }
  if (!ReadHeader(false)) return;
  if (!CheckCanAccept()) return;
  AcceptOk();
}

// The result is ignored, so a bad date or number does not hold up the cancel. The read is there
// because CancelVoucher compares the voucher buffer, not the controls.
void CVouPack::OnCancel() {
  ReadHeader(true);
  CancelVoucher();
}

// ---- Production

CVouProd::CVouProd(const EntryArgs& args) : CVouDlg(vou_prod::kDialog, "DLG_VOUPROD.HTM", args) {}

// The sign of the quantity picks the column: -3 shows under Consume, 3 under Produce, and the
// other cell stays empty. The test is made at 4 decimals, so a zero quantity shows under Produce.
std::string CVouProd::Cell(int row, int col) const {
  const model::CVoucher& v = *vouBuf;
  if (row < 0 || row >= v.hdr.cISplit) return {};
  const model::ISplit& l = v.items[size_t(row)];
  if (col == 0) return model::AccList().GetAccName(l.item);
  const bool consumed = core::AmtLt(l.qty, 0, 4) != 0;
  return (col == 2) == consumed ? model::ItemQtyText(l.qty, l.item) : std::string();
}

bool CVouProd::OnInitDialog() {
  CVouDlg::OnInitDialog();
  list_.Attach(*this, vou_prod::List);
  list_.Init(nullptr, -1, {{"Item", 50}, {"Produce", 25, true}, {"Consume", 25, true}});
  list_.SetCellText([this](int row, int, int col) { return Cell(row, col); });
  const std::string name = model::kVouType[vouBuf->hdr.type].name;
  SetWindowText(cusVou ? cusVou->name + " (" + name + ")" : name);
  OnClick(vou_prod::Produce, [this] { OnAdd(0); });
  OnClick(vou_prod::Consume, [this] { OnAdd(1); });
  OnClick(vou_prod::Modify, [this] { OnModify(); });
  On(vou_prod::List, ui::kDblClick, [this] { OnModify(); });
  OnClick(vou_prod::Delete, [this] { OnDelete(); });
  OnClick(dialogs::kNextFieldId, [this] {
    int focused = -1;
    if (OnEnterKey(focused)) return;
    // Enter edits the selected line and then moves on, unlike the packaging dialog, which stays on
    // a filled list.
    if (focused == vou_prod::List) OnModify();
    NextDlgCtrl();
  });
  Refresh();
  UpdateAll();
  return false;
}

void CVouProd::Refresh() {
  const int sel = list_.GetSelRow();
  list_.SetRowCount(vouBuf->hdr.cISplit);
  if (vouBuf->hdr.cISplit > 0) list_.SelectRow(std::clamp(sel, 0, vouBuf->hdr.cISplit - 1));
}

void CVouProd::EnableControls() {
  const bool frozen = locked || audited;
  for (int id : {vou_prod::Produce, vou_prod::Consume, vou_prod::Delete}) Enable(id, !frozen);
}

void CVouProd::OnAdd(int consume) {
  model::CVoucher& v = *vouBuf;
  const int n = NewItemLine();
  if (n < 0) return;
  CVouProdItem dlg(v, origVou, cusVou, {.consume = consume != 0, .line = n, .readOnly = locked || audited}, Handle());
  if (dlg.DoModal() == ui::kIdOk) {
    ++v.hdr.cISplit;
    Refresh();
    // Rows and voucher lines have the same index here, with no hidden first line as in packaging.
    list_.SelectRow(v.hdr.cISplit - 1);
  }
}

void CVouProd::OnModify() {
  model::CVoucher& v = *vouBuf;
  const int row = list_.GetSelRow();
  if (row < 0 || row >= v.hdr.cISplit) return;
  // Kept before the dialog opens, because the dialog changes the line in place and the scaling
  // needs the new quantity over the old.
  const double q = v.items[size_t(row)].qty;
  CVouProdItem dlg(v, origVou, cusVou, {.consume = core::AmtLt(q, 0, 4) != 0, .line = row, .readOnly = locked || audited},
                   Handle());
  if (dlg.DoModal() == ui::kIdOk) {
    const double nq = v.items[size_t(row)].qty;
    if (!core::AmtEq(nq, q, core::Company().hdr.digits) && core::MsgBoxIdYesNo(1357))
      ScaleOtherLines(v, row, nq / q);
  }
  Refresh();
}

void CVouProd::OnDelete() {
  const int row = list_.GetSelRow();
  if (row < 0 || row >= vouBuf->hdr.cISplit) return;
  model::CVouList::RemoveISplit(*vouBuf, row);
  Refresh();
}

void CVouProd::OnOK() {
  if (!StartOk()) return;
  model::CVoucher& v = *vouBuf;
  if (v.hdr.cISplit == 0) {
    core::MsgBoxIdWarn(57699);
    return;
  }
  // Fills in the number that the header check then tests. The status boxes follow before AcceptOk,
  // which compares the finished voucher with the original.
  GetHeaderFields();
  if (!ReadItemVoucherHeader(*this, v, false)) return;
  ReadStatusBoxes();
  if (!CheckCanAccept()) return;
  AcceptOk();
}

void CVouProd::OnCancel() {
  GetHeaderFields();
  ReadItemVoucherHeader(*this, *vouBuf, true);
  // Read even when the header check failed, so a changed box still counts when CancelVoucher looks
  // for changes.
  ReadStatusBoxes();
  CancelVoucher();
}

}  // namespace vouentry
