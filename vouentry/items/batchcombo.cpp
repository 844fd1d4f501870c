// CBatchCombo over the open-batch list of "batchOs".
#include "vouentry/items/batchcombo.h"

#include "core/values/textutil.h"
#include "model/bills/batch.h"

namespace vouentry {

// Wraps one combo control of a dialog, in which the entries carry their batch id as item data, so
// a choice is read back as an id and not by text or position. Until Attach has run, Fill does
// nothing and the readers answer -1 and 0.
void CBatchCombo::Attach(ui::Dialog& dialog, int controlId) {
  dialog_ = &dialog;
  id_ = controlId;
}

void CBatchCombo::Fill(int item, int allowNew, const std::string& newName, int32_t selBatch) {
  if (!dialog_) return;
  dialog_->ResetContent(id_);
  auto add = [&](const std::string& text, int32_t data) {
    int at = dialog_->AddString(id_, text);
    dialog_->SetItemData(id_, at, data);
    return at;
  };
  add("<No Batch>", -1);
  int newAt = -1, selAt = -1;
  if (allowNew) newAt = add("<" + core::Trim(newName) + ">", -2);
  model::CBatchList& list = model::BatchList();
  const int32_t slots = list.GetOsCount();
  for (int32_t slot = 1; slot < slots; ++slot) {
    model::BatchOsRec os;
    // A negative item matches no slot, which leaves "<No Batch>" as the sole entry unless a new
    // batch is allowed.
    if (!list.GetOsRec(slot, os) || os.item != item || item < 0) continue;
    model::BatchRec b;
    if (!list.GetBatch(os.batch, b)) continue;
    int at = add(b.name, os.batch);
    if (os.batch == selBatch) selAt = at;
  }
  // The item is compared again here, so after an item change the old item's batch is not offered.
  if (selAt < 0 && selBatch >= 0) {
    model::BatchRec b;
    if (list.GetBatch(selBatch, b) && b.item == item) selAt = add(b.name, selBatch);
  }
  dialog_->SetCurSel(id_, newAt >= 0 ? newAt : selAt >= 0 ? selAt : 0);
}

int32_t CBatchCombo::GetSelBatch() const {
  if (!dialog_) return -1;
  int sel = dialog_->GetCurSel(id_);
  return sel < 0 ? -1 : int32_t(dialog_->GetItemData(id_, sel));
}

int CBatchCombo::Count() const { return dialog_ ? dialog_->GetCount(id_) : 0; }

}  // namespace vouentry
