// Fixed-width little-endian field codecs. Every on-disk record is read and
// written field by field at its offsets through these helpers, never by
// copying a C++ struct, so layouts stay exact on any compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace plat {

inline void PutU8(uint8_t* p, size_t off, uint8_t v) { p[off] = v; }
inline uint8_t GetU8(const uint8_t* p, size_t off) { return p[off]; }

inline void PutU16(uint8_t* p, size_t off, uint16_t v) {
  p[off] = uint8_t(v);
  p[off + 1] = uint8_t(v >> 8);
}
inline uint16_t GetU16(const uint8_t* p, size_t off) {
  return uint16_t(p[off] | (p[off + 1] << 8));
}
inline void PutI16(uint8_t* p, size_t off, int16_t v) { PutU16(p, off, uint16_t(v)); }
inline int16_t GetI16(const uint8_t* p, size_t off) { return int16_t(GetU16(p, off)); }

inline void PutU32(uint8_t* p, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[off + i] = uint8_t(v >> (8 * i));
}
inline uint32_t GetU32(const uint8_t* p, size_t off) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(p[off + i]) << (8 * i);
  return v;
}
inline void PutI32(uint8_t* p, size_t off, int32_t v) { PutU32(p, off, uint32_t(v)); }
inline int32_t GetI32(const uint8_t* p, size_t off) { return int32_t(GetU32(p, off)); }

inline void PutU64(uint8_t* p, size_t off, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[off + i] = uint8_t(v >> (8 * i));
}
inline uint64_t GetU64(const uint8_t* p, size_t off) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t(p[off + i]) << (8 * i);
  return v;
}
inline void PutI64(uint8_t* p, size_t off, int64_t v) { PutU64(p, off, uint64_t(v)); }
inline int64_t GetI64(const uint8_t* p, size_t off) { return int64_t(GetU64(p, off)); }

// IEEE-754 doubles and floats, stored little-endian as on the original platform.
inline void PutF64(uint8_t* p, size_t off, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  PutU64(p, off, bits);
}
inline double GetF64(const uint8_t* p, size_t off) {
  uint64_t bits = GetU64(p, off);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}
inline void PutF32(uint8_t* p, size_t off, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  PutU32(p, off, bits);
}
inline float GetF32(const uint8_t* p, size_t off) {
  uint32_t bits = GetU32(p, off);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

// A zero-terminated text field of `width` bytes. The text is cut to width-1
// bytes so the terminator always fits, and the rest of the field is zeroed.
inline void PutStr(uint8_t* p, size_t off, size_t width, std::string_view s) {
  size_t n = s.size() < width ? s.size() : (width ? width - 1 : 0);
  std::memcpy(p + off, s.data(), n);
  std::memset(p + off + n, 0, width - n);
}
// Reads a text field, stopping at the first zero byte or at the field's end
// (a field filled to its last byte has no terminator).
inline std::string GetStr(const uint8_t* p, size_t off, size_t width) {
  const uint8_t* b = p + off;
  size_t n = 0;
  while (n < width && b[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(b), n);
}

// Raw bytes, for reserved areas that must round-trip unchanged.
inline void PutBytes(uint8_t* p, size_t off, const void* src, size_t n) {
  std::memcpy(p + off, src, n);
}
inline void GetBytes(const uint8_t* p, size_t off, void* dst, size_t n) {
  std::memcpy(dst, p + off, n);
}

}  // namespace plat
