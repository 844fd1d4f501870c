// BatchRec: one row of the record file "batch" (80 bytes). Voucher buffers carry
// one per item line for batches created with the voucher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace model {

constexpr size_t kBatchRecSize = 80;

struct BatchRec {
  static constexpr size_t kBalanceOff = 0, kItemOff = 12, kNameOff = 16, kNameWidth = 52,
                          kMfgDateOff = 68, kNDaysOff = 72, kOpenSlotOff = 76;
  double balance = 0;     // quantity in stock, primary units
  int32_t item = -1;
  std::string name;       // at most 51 characters
  int32_t mfgDate = 0;    // packed date
  int32_t nDays = 0;      // shelf life in days
  int32_t openSlot = -1;  // row of "batchOs" while open, -1 closed

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const BatchRec&) const = default;
};

// A fresh row: zero with item -1, open slot -1 and the given manufacturing date.
inline BatchRec FreshBatchRec(int32_t mfgDate) {
  BatchRec r;
  r.mfgDate = mfgDate;
  return r;
}

// The batch list as the voucher store uses it: the batch records of item lines
// are read with the voucher, and batches entered with a voucher are created
// when the voucher is written.
class BatchStore {
 public:
  virtual ~BatchStore() = default;
  virtual int GetBatch(int32_t id, BatchRec& out) = 0;
  // Appends the batch with balance 0; its new id.
  virtual int32_t Append(const BatchRec& rec) = 0;
};

}  // namespace model
