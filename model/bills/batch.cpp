// CBatchList: batch rows, their balances and the open list with its free chain.
#include "model/bills/batch.h"

#include <cmath>

#include "core/store/section.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

constexpr double kBatchZero = 1e-8;

}  // namespace

void BatchOsRec::Store(uint8_t* p) const {
  plat::PutI32(p, 0, item);
  plat::PutI32(p, 4, batch);
  plat::PutI32(p, 8, nextFree);
}

void BatchOsRec::Load(const uint8_t* p) {
  item = plat::GetI32(p, 0);
  batch = plat::GetI32(p, 4);
  nextFree = plat::GetI32(p, 8);
}

CBatchList::CBatchList() : batch_("batch", int32_t(kBatchRecSize)), batchOs_("batchOs", int32_t(kBatchOsRecSize)) {}

int CBatchList::Create() {
  if (!batch_.Create() || !batchOs_.Create()) return 0;
  if (!batchOs_.Open()) return 0;
  const int ok = PutOsRec(0, BatchOsRec{});
  batchOs_.Close();
  return ok;
}

int CBatchList::Open() {
  if (!batch_.Open() || !batchOs_.Open()) {
    Close();
    return 0;
  }
  return 1;
}

void CBatchList::Close() {
  batch_.Close();
  batchOs_.Close();
}

int CBatchList::GetBatch(int32_t id, BatchRec& out) { return core::GetRecord<kBatchRecSize>(batch_, id, out); }

int CBatchList::PutBatch(int32_t id, const BatchRec& rec) { return core::PutRecord<kBatchRecSize>(batch_, id, rec); }

int CBatchList::GetOsRec(int32_t slot, BatchOsRec& out) {
  return core::GetRecord<kBatchOsRecSize>(batchOs_, slot, out);
}

int CBatchList::PutOsRec(int32_t slot, const BatchOsRec& rec) {
  return core::PutRecord<kBatchOsRecSize>(batchOs_, slot, rec);
}

int32_t CBatchList::Append(const BatchRec& rec) {
  if (core::RefuseIfBooksClosed()) return -1;
  BatchRec r = rec;
  r.balance = 0;
  r.openSlot = -1;
  const int32_t id = batch_.GetCount();
  return PutBatch(id, r) ? id : -1;
}

int CBatchList::OpenSlot(BatchRec& b, int32_t id) {
  BatchOsRec head;
  if (!GetOsRec(0, head)) return 0;
  int32_t slot = head.nextFree;
  BatchOsRec freed;
  // A free head outside the file or naming a row in use (a damaged head) is
  // not followed: the row goes to the end instead.
  if (slot > 0 && slot < batchOs_.GetCount() && GetOsRec(slot, freed) && freed.batch == -1) {
    head.nextFree = freed.nextFree;
    if (!PutOsRec(0, head)) return 0;
  } else {
    slot = batchOs_.GetCount();
  }
  if (!PutOsRec(slot, BatchOsRec{b.item, id, -1})) return 0;
  b.openSlot = slot;
  return 1;
}

int CBatchList::CloseSlot(BatchRec& b) {
  BatchOsRec head;
  if (!GetOsRec(0, head)) return 0;
  if (!PutOsRec(b.openSlot, BatchOsRec{-1, -1, head.nextFree})) return 0;
  head.nextFree = b.openSlot;
  if (!PutOsRec(0, head)) return 0;
  b.openSlot = -1;
  return 1;
}

int CBatchList::AddQty(int32_t batch, int32_t item, double qty) {
  (void)item;  // the open row takes the batch's own item
  BatchRec b;
  if (!GetBatch(batch, b)) return 0;
  b.balance += qty;
  // Posting and unposting add the same quantities in different orders, and
  // sums of doubles are not exact (0.1 + 0.2 - 0.1 - 0.2 is 5.6e-17): what is
  // left below a hundredth of a millionth is rounding, and the batch empty.
  if (std::fabs(b.balance) < kBatchZero) b.balance = 0;
  if (b.balance == 0) {
    if (b.openSlot != -1 && !CloseSlot(b)) return 0;
  } else if (b.openSlot == -1) {
    if (!OpenSlot(b, batch)) return 0;
  }
  return PutBatch(batch, b);
}

int CBatchList::ResetBalances() {
  const int32_t n = batch_.GetCount();
  for (int32_t id = 0; id < n; ++id) {
    BatchRec b;
    if (!GetBatch(id, b)) return 0;
    b.balance = 0;
    b.openSlot = -1;
    if (!PutBatch(id, b)) return 0;
  }
  batchOs_.Close();
  if (!batchOs_.Create() || !batchOs_.Open()) return 0;
  return PutOsRec(0, BatchOsRec{});
}

CBatchList& BatchList() {
  static CBatchList list;
  return list;
}

}  // namespace model
