// CBatchList: the batches of batch-wise items. "batch" holds one row per
// batch ever created with its running balance; "batchOs" lists the open
// batches (balance not zero), its freed rows chained from the head row 0.
// Layouts: docs/bills-and-documents.md.
//
// Invariants:
//  1. A batch is open exactly when its balance is not 0; an open batch's
//     `openSlot` names its row of "batchOs", which holds {item, batch, -1}.
//  2. Freed "batchOs" rows hold {-1, -1, next free}; the head {-1, -1, first
//     free} starts the chain; a new open batch takes the first free row
//     before the file grows.
//  3. Batch rows are never removed; balances come only from posting.
#pragma once

#include <cstdint>

#include "core/store/recfile.h"
#include "model/vouchers/buffer/batchrec.h"

namespace model {

constexpr size_t kBatchOsRecSize = 12;

// Row of "batchOs" (12 bytes).
struct BatchOsRec {
  int32_t item = -1;
  int32_t batch = -1;
  int32_t nextFree = -1;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const BatchOsRec&) const = default;
};

class CBatchList : public BatchStore {
 public:
  CBatchList();

  // New company: both files, "batchOs" with its head row. 1/0.
  int Create();
  int Open();
  void Close();

  static void InitBatchRec(BatchRec& rec, int32_t mfgDate) { rec = FreshBatchRec(mfgDate); }
  int GetBatch(int32_t id, BatchRec& out) override;
  int PutBatch(int32_t id, const BatchRec& rec);
  int GetOsRec(int32_t slot, BatchOsRec& out);
  int32_t GetOsCount() { return batchOs_.GetCount(); }
  int32_t GetCount() { return batch_.GetCount(); }

  // Appends the batch with balance 0 (and closed); its id, -1 on failure.
  int32_t Append(const BatchRec& rec) override;
  // Posting (+qty) and unposting (-qty): moves the balance, opening or
  // closing the batch's "batchOs" row. 1, or 0 when the batch does not read.
  int AddQty(int32_t batch, int32_t item, double qty);
  // Rebuild: every balance 0 and closed; "batchOs" holds only its head. 1/0.
  int ResetBalances();

 private:
  int PutOsRec(int32_t slot, const BatchOsRec& rec);
  int OpenSlot(BatchRec& b, int32_t id);
  int CloseSlot(BatchRec& b);

  core::CRecFile batch_;
  core::CRecFile batchOs_;
};

// The batch list of the open company.
CBatchList& BatchList();

}  // namespace model
