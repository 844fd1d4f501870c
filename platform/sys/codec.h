// Fixed-width little-endian field codecs. Every on-disk record is read and
// written field by field at its offsets through these helpers, never by
// copying a C++ struct, so layouts stay exact on any compiler.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace plat {

inline void PutU8(uint8_t* p, size_t off, uint8_t v) { p[off] = v; }
inline uint8_t GetU8(const uint8_t* p, size_t off) { return p[off]; }

// Multi-byte fields are one unaligned load or store, swapped only on a
// big-endian host: record decoding and the script engine's variables go
// through these on every field.
namespace codec_detail {
template <typename T>
inline T ToLittle(T v) {
  if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
    return v;
  } else if constexpr (sizeof(T) == 2) {
    return T(__builtin_bswap16(v));
  } else if constexpr (sizeof(T) == 4) {
    return T(__builtin_bswap32(v));
  } else {
    return T(__builtin_bswap64(v));
  }
}
template <typename T>
inline void Store(uint8_t* p, size_t off, T v) {
  v = ToLittle(v);
  std::memcpy(p + off, &v, sizeof v);
}
template <typename T>
inline T Load(const uint8_t* p, size_t off) {
  T v;
  std::memcpy(&v, p + off, sizeof v);
  return ToLittle(v);
}
}  // namespace codec_detail

inline void PutU16(uint8_t* p, size_t off, uint16_t v) { codec_detail::Store(p, off, v); }
inline uint16_t GetU16(const uint8_t* p, size_t off) { return codec_detail::Load<uint16_t>(p, off); }
inline void PutI16(uint8_t* p, size_t off, int16_t v) { PutU16(p, off, uint16_t(v)); }
inline int16_t GetI16(const uint8_t* p, size_t off) { return int16_t(GetU16(p, off)); }

inline void PutU32(uint8_t* p, size_t off, uint32_t v) { codec_detail::Store(p, off, v); }
inline uint32_t GetU32(const uint8_t* p, size_t off) { return codec_detail::Load<uint32_t>(p, off); }
inline void PutI32(uint8_t* p, size_t off, int32_t v) { PutU32(p, off, uint32_t(v)); }
inline int32_t GetI32(const uint8_t* p, size_t off) { return int32_t(GetU32(p, off)); }

inline void PutU64(uint8_t* p, size_t off, uint64_t v) { codec_detail::Store(p, off, v); }
inline uint64_t GetU64(const uint8_t* p, size_t off) { return codec_detail::Load<uint64_t>(p, off); }
inline void PutI64(uint8_t* p, size_t off, int64_t v) { PutU64(p, off, uint64_t(v)); }
inline int64_t GetI64(const uint8_t* p, size_t off) { return int64_t(GetU64(p, off)); }

// IEEE-754 doubles and floats, stored little-endian as the record files hold them.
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
