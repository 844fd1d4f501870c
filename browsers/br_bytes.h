// Little helpers of the browsers' own files (saved browsers, per-user
// layouts): bytes appended little-endian, and a reader bounded by the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sys/codec.h"

namespace browsers {

inline void PutI32(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  plat::PutI32(b, 0, v);
  out.insert(out.end(), b, b + 4);
}

// A reader that never passes the end of the bytes it was given.
struct Cursor {
  const std::vector<uint8_t>& data;
  size_t at = 0;
  bool Take(void* out, size_t n) {
    if (n > data.size() - at) return false;
    if (n) std::memcpy(out, data.data() + at, n);
    at += n;
    return true;
  }
  bool I32(int32_t& v) {
    uint8_t b[4];
    if (!Take(b, 4)) return false;
    v = plat::GetI32(b, 0);
    return true;
  }
  // A text stored as its length and bytes.
  bool Text(std::string& s) {
    int32_t n = 0;
    if (!I32(n) || n < 0 || size_t(n) > data.size() - at) return false;
    s.assign(reinterpret_cast<const char*>(data.data() + at), size_t(n));
    at += size_t(n);
    return true;
  }
};

// The whole of a file (at most 64 MB); false when it cannot be read.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& out);
// Creates `path` anew with `bytes`; false when it cannot be written.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace browsers
