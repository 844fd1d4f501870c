// Batch blocks of text command files: one block per batch row, appended in
// order on import (balances come from posting the vouchers).
#include "core/host/host.h"
#include "exchange/txtblocks.h"
#include "model/bills/batch.h"

namespace exchange {

// Reads one batch block into a fresh record and appends it, and writes each readable row of the
// batch list as such a block. Both sides name the same five fields, so a field added to one
// belongs in the other. Rows carry no number, so their order in the file decides their place.
void ImportBatchTxt(CTxtCmd& r) {
  core::GetHost().ProgressPush("Importing Batches ...");
  model::BatchRec rec;
  model::CBatchList::InitBatchRec(rec, 0);
  double balance = 0;
  const int32_t k = TxtCmdRead(r, tk::BatchBeg, tk::BatchEnd,
                               {{tk::Name, rec.name, model::BatchRec::kNameWidth - 1},
                                {tk::Balance, balance},
                                {tk::Item, rec.item},
                                {tk::MfgDate, rec.mfgDate},
                                {tk::Days, rec.nDays}});
  core::GetHost().ProgressPop();
  // A block that stops before its end adds no batch.
  if (k != tk::BatchEnd) return;
  // The balance read above goes to a local and is dropped.
  rec.balance = 0;
  if (model::BatchList().Append(rec) < 0) r.Fail("Batch '" + rec.name + "' could not be added");
}

void ExportBatchTxt(CTxtCmd& w, FILE* f) {
  model::CBatchList& list = model::BatchList();
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    model::BatchRec rec;
    if (!list.GetBatch(i, rec)) continue;
    TxtCmdWrite(w, f, tk::BatchBeg, tk::BatchEnd,
                {{tk::Name, rec.name, model::BatchRec::kNameWidth - 1},
                 {tk::Balance, rec.balance},
                 {tk::Item, rec.item},
                 {tk::MfgDate, rec.mfgDate},
                 {tk::Days, rec.nDays}});
  }
}

}  // namespace exchange
