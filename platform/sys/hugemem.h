// Large buffers on huge pages: memory mapped on a 2 MiB boundary with the
// advice to back it by huge pages, so that a first touch makes 2 MiB present
// in one fault. In a virtual machine each first touch of a small page costs
// several microseconds (about 2 ms a MiB), more than reading the bytes that
// fill it from the page cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace plat {

// `bytes` rounded up to whole 2 MiB, zero-filled by the system, not yet
// present; null when no memory is to be had. Give it back with UnmapHuge.
uint8_t* MapHuge(size_t bytes);
void UnmapHuge(uint8_t* p, size_t bytes);

// An allocator for byte vectors that may grow large: from 1 MiB on it maps
// huge pages (MapHuge), and resize() without a value leaves the new bytes
// as the memory holds them (zero from the system) instead of writing them,
// so that a buffer that is read into is touched only once.
template <class T>
struct HugeAllocator {
  using value_type = T;
  static constexpr size_t kHugeFrom = size_t(1) << 20;
  HugeAllocator() = default;
  template <class U>
  HugeAllocator(const HugeAllocator<U>&) {}
  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
#ifndef __SANITIZE_ADDRESS__  // the sanitizer watches heap memory only
    if (bytes >= kHugeFrom) {
      uint8_t* p = MapHuge(bytes);
      if (!p) throw std::bad_alloc();  // as operator new: deallocate tells the two apart by size
      return reinterpret_cast<T*>(p);
    }
#endif
    return static_cast<T*>(::operator new(bytes));
  }
  void deallocate(T* p, size_t n) {
#ifndef __SANITIZE_ADDRESS__
    if (n * sizeof(T) >= kHugeFrom) {
      UnmapHuge(reinterpret_cast<uint8_t*>(p), n * sizeof(T));
      return;
    }
#endif
    ::operator delete(p);
  }
  // Value-initialisation leaves the bytes alone; given values are written.
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
  }
  bool operator==(const HugeAllocator&) const { return true; }
};

}  // namespace plat
