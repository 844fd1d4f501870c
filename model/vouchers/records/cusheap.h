// CCusHeap: the text heap "cusdata" of custom-field value blocks. A block holds
// the values of one record's custom fields joined by TABs (at most 3,050
// bytes); the owning record keeps only its handle, -1 = none. Voucher headers
// and lines and the account list read and write their blocks through it.
#pragma once

#include <cstdint>
#include <string>

#include "core/store/textstore.h"

namespace model {

class CCusHeap {
 public:
  static constexpr int32_t kMaxBlock = 3050;

  CCusHeap() : heap_("cusdata", -1) {}

  int Create() { return heap_.Create(); }
  int Open() { return heap_.Open(); }
  int Close() { return heap_.Close(); }

  // The block at `handle` (empty for -1); 0 when it cannot be read.
  int GetValues(int32_t handle, std::string& out);
  // Stores a block over the old one when it fits, else at the end; -1 for an
  // empty block (nothing stored).
  int32_t PutValues(int32_t handle, const std::string& text);

 private:
  core::CTextStore heap_;
};

// The "cusdata" heap of the open company.
CCusHeap& CusHeap();

}  // namespace model
