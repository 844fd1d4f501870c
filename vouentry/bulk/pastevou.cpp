// CPasteVou with the paste loop, and CMrkDel (see pastevou.h).
#include "vouentry/bulk/pastevou.h"

#include "ids/dialogs/vouentry.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/buffer/batchrec.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/store/voulist.h"
#include "vouentry/enternew.h"

namespace vouentry {

namespace paste_vou = dlgid::paste_vou;
namespace mrk_del = dlgid::mrk_del;

// Lists the copied vouchers and turns a picked one into the start of a new voucher.
// RunPasteVoucher keeps one CPasteVou through its loop, so chosen_ carries the last pick into the
// next round; it reads the picked voucher from the store, lets MakePasteCopy strip what ties it to
// its stored self, and hands it to EnterNewVou as the prefilled buffer. CMrkDel is separate and
// reports its choice through the dialog result.
CPasteVou::CPasteVou(ui::WindowHandle parent)
    : CBaseDlg(paste_vou::kDialog, parent, "DLG_PASTEVOU.HTM", {.arrowList = &view_}) {}

bool CPasteVou::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  view_.Attach(*this, paste_vou::List);
  // The type is checked before it indexes kVouType, so a voucher with an unknown type shows a
  // blank cell instead of reading outside the table.
  view_.SetCellText([this](int, int entry, int col) -> std::string {
    const int32_t id = list_.IdOfEntry(entry);
    if (col == 0) return model::CpVou().GetName(id);
    const int32_t type = model::CpVou().GetVouType(id);
    return model::IsVouType(type) ? model::kVouType[type].name : "";
  });
  view_.Init(&list_, chosen_, {{"Copied Voucher Name", 60, false}, {"Type", 40, false}});
  Reload();
  view_.SelectId(chosen_);
  OnClick(paste_vou::Delete, [this] {
    const int id = view_.GetSelId();
    if (id < 0) return;
    model::CpVou().Delete(id, 1);
    Reload();
  });
  OnClick(paste_vou::Rename, [this] {
    const int id = view_.GetSelId();
    if (id < 0) return;
    model::CpVou().Rename(id);
    Reload();
  });
  On(paste_vou::List, ui::kDblClick, [this] { OnOK(); });
  SetFocus(paste_vou::List);
  return false;
}

// Refills the list from the store and keeps the selection. SaveSel has to come before FillList,
// because the refill changes the rows the selection refers to.
void CPasteVou::Reload() {
  view_.SaveSel();
  model::CpVou().FillList(list_);
  view_.SetList(&list_);
  view_.Reload();
  view_.RestoreSel();
}

// GetSelId is stored even when negative; RunPasteVoucher takes a negative id as the end of the
// loop.
void CPasteVou::OnOK() {
  chosen_ = view_.GetSelId();
  EndDialog(ui::kIdOk);
}

CMrkDel::CMrkDel(ui::WindowHandle parent) : CBaseDlg(mrk_del::kDialog, parent, "DLG_MRKDEL.HTM") {}

bool CMrkDel::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  CheckRadio(mrk_del::Selected, mrk_del::AllMarked, mrk_del::Selected);
  return true;
}

// The id of the checked radio button is itself the dialog result, so callers compare DoModal with
// the two control ids.
void CMrkDel::OnOK() { EndDialog(GetCheck(mrk_del::Selected) ? mrk_del::Selected : mrk_del::AllMarked); }

void MakePasteCopy(model::CVoucher& v) {
  model::VouHdr& h = v.hdr;
  h.vNum.clear();
  h.reConDate = -1;
  h.osbAmt = 0;
  h.billRec = -1;
  h.adjHead = -1;
  h.firstISplit = -1;
  h.firstASplit = -1;
  // These are positions of stored records. With -1 the copy points at none of the original's
  // records.
  h.rem = h.note = h.lfaCusData = h.addInfo = -1;
  h.flags &= ~uint32_t(model::kVfAudited | model::kVfCanceled | model::kVfAllAdjusted | model::kVfCcVou);
  // The slot of a counter configuration means nothing without its flag.
  if (!(h.flags & model::kVfCusVou)) h.cusVouId = 0;
  // The split vectors are cleared together with their counts and first positions; a count left
  // above zero would promise entries that are gone.
  for (int n = 0; n < h.cASplit; ++n) {
    model::ASplit& l = v.lines[size_t(n)];
    v.costSplits[size_t(n)].clear();
    v.osbSplits[size_t(n)].clear();
    l.nCostSplit = 0;
    l.cusData = -1;
    l.firstCSplit = -1;
    l.nOsbSplit = 0;
    l.firstOsb = -1;
    l.descr = -1;
  }
  for (int n = 0; n < h.cISplit; ++n) {
    model::ISplit& l = v.items[size_t(n)];
    v.newBatch[size_t(n)] = 0;
    // Each item line gets a fresh batch record made for the voucher's date, in place of the one
    // read.
    v.batches[size_t(n)] = model::FreshBatchRec(h.date);
    l.adjQty = 0;
    l.cusData = -1;
    l.basedOnVou = -1;
    l.basedOnSplit = -1;
    l.descr = -1;
  }
}

void RunPasteVoucher() {
  CPasteVou dlg;
  for (;;) {
    if (dlg.DoModal() != ui::kIdOk || dlg.ChosenId() < 0) return;
    model::CVoucher v(0);
    if (!model::VouList().Read(dlg.ChosenId(), v, model::kVpAll)) return;
    MakePasteCopy(v);
    // The buffer is passed by address, so v must live until EnterNewVou returns; its parts are
    // freed after that.
    EnterNewVou(v.hdr.type, {.postItems = 1, .askCustom = true, .prefilled = &v});
    model::CVouList::FreeParts(v);
  }
}

}  // namespace vouentry
