// CCpVou: vouchers copied under a name for pasting as the start of a new
// voucher ("cpvou", shared by all users; rewritten whole under exclusive
// use). VouAdded: the ids of the vouchers added through the store since the
// company was opened. Layout: docs/bills-and-documents.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/values/listbox.h"

namespace model {

constexpr size_t kCpVouRecSize = 56;

struct CpVouRec {
  int32_t vou = 0;
  std::string name;  // at most 51 characters

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
};

class CCpVou {
 public:
  static constexpr int kMax = 100;

  // Company open: reads "cpvou" (a missing file leaves the list empty). 1.
  int Open();
  void Close() { list_.clear(); }
  // Writes "cpvou" whole through a record-file rewrite. 1/0.
  int Save();
  // Drops the entries whose voucher no longer reads, and saves.
  void Purge();

  int CopyVoucher(int32_t id);
  int FillList(core::ListboxServer& list);
  int Delete(int32_t id, int ask);
  int Rename(int32_t id);
  int32_t GetVouType(int32_t id);
  std::string GetName(int32_t id) const;
  int IsCopied(int32_t id) const { return Find(id) >= 0; }
  int Count() const { return int(list_.size()); }
  const CpVouRec& Entry(int n) const { return list_[size_t(n)]; }

 private:
  int Find(int32_t id) const;
  int FindName(const std::string& name) const;
  // Asks for a name (prefilled with `value`) until it is cancelled or one is
  // accepted by `accept`; false when cancelled.
  template <typename Accept>
  bool AskName(const char* label, std::string value, Accept accept);

  std::vector<CpVouRec> list_;
};

// The ids of vouchers added in this run, for the scripts.
class VouAdded {
 public:
  void Clear() {
    ids_.clear();
    ids_.shrink_to_fit();
  }
  void Push(int32_t id) {
    if (ids_.size() + 1 >= ids_.capacity()) ids_.reserve(ids_.capacity() < 100 ? 100 : ids_.capacity() + 100);
    ids_.push_back(id);
  }
  int32_t Count() const { return int32_t(ids_.size()); }
  int32_t Get(int32_t index) const {
    return index >= 0 && index < Count() ? ids_[size_t(index)] : -1;
  }

 private:
  std::vector<int32_t> ids_;
};

CCpVou& CpVou();
VouAdded& VouAddedList();

}  // namespace model
