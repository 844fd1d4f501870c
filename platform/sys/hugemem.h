// Large buffers on huge pages: memory mapped on a 2 MiB boundary with the
// advice to back it by huge pages, so that a first touch makes 2 MiB present
// in one fault. In a virtual machine each first touch of a small page costs
// several microseconds (about 2 ms a MiB), more than reading the bytes that
// fill it from the page cache.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// `bytes` rounded up to whole 2 MiB, zero-filled by the system, not yet
// present; null when no memory is to be had. Given back with munmap.
uint8_t* MapHuge(size_t bytes);
// Gives back what MapHuge(bytes) gave (null is none).
void UnmapHuge(uint8_t* at, size_t bytes);

}  // namespace plat
