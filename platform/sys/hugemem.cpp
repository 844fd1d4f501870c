// Huge-page buffers (hugemem.h).
#include "platform/sys/hugemem.h"

#include <sys/mman.h>

namespace plat {
namespace {

constexpr size_t kHuge = size_t(2) << 20;

size_t Rounded(size_t bytes) { return (bytes + kHuge - 1) & ~(kHuge - 1); }

}  // namespace

uint8_t* MapHuge(size_t bytes) {
  const size_t size = Rounded(bytes);
  if (size == 0) return nullptr;
  // One huge page more than asked, so that a 2 MiB boundary lies inside;
  // the head and tail around it are given back.
  void* raw = mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = uintptr_t(raw);
  const uintptr_t aligned = (start + kHuge - 1) & ~uintptr_t(kHuge - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + size + kHuge;
  if (aligned + size < end) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  auto* p = reinterpret_cast<uint8_t*>(aligned);
  madvise(p, size, MADV_HUGEPAGE);  // advice only: small pages where refused
  return p;
}

void UnmapHuge(uint8_t* at, size_t bytes) {
  if (at) munmap(at, Rounded(bytes));
}

}  // namespace plat
