// The "cusdata" heap of custom-field value blocks.
#include "model/vouchers/records/cusheap.h"

#include <memory>

namespace model {

// Created on the first call; later calls return the same object.
CCusHeap& CusHeap() {
  static CCusHeap heap;
  return heap;
}

int CCusHeap::GetValues(int32_t handle, std::string& out) {
  out.clear();
  std::unique_ptr<char[]> text;
  // On a failed read `out` is already empty, so no earlier record's values remain in it.
  if (!heap_.ReadAlloc(handle, text, kMaxBlock)) return 0;
  if (text) out = text.get();
  return 1;
}

int32_t CCusHeap::PutValues(int32_t handle, const std::string& text) {
  return heap_.Write(handle, text.c_str(), kMaxBlock);
}

}  // namespace model
