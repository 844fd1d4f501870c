// Little-endian field codecs at exact offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/sys/codec.h"

using namespace plat;

TEST(Codec, CounterRecordLayout) {
  // The 6-byte counter record: marker, int32 count at offset 1, marker.
  std::array<uint8_t, 6> rec{};
  PutU8(rec.data(), 0, 0x55);
  PutI32(rec.data(), 1, 0x01020304);
  PutU8(rec.data(), 5, 0xAA);
  std::array<uint8_t, 6> want = {0x55, 0x04, 0x03, 0x02, 0x01, 0xAA};
  EXPECT_EQ(rec, want);
  EXPECT_EQ(GetI32(rec.data(), 1), 0x01020304);
}

TEST(Codec, SignedAndFloatingRoundTrip) {
  uint8_t b[32] = {};
  PutI16(b, 0, -2);
  PutI32(b, 2, -123456789);
  PutF64(b, 6, -1005.5);
  PutI64(b, 14, -1);
  PutF32(b, 22, 0.25f);
  EXPECT_EQ(GetI16(b, 0), -2);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(GetI32(b, 2), -123456789);
  EXPECT_EQ(GetF64(b, 6), -1005.5);
  EXPECT_EQ(GetI64(b, 14), -1);
  EXPECT_EQ(GetF32(b, 22), 0.25f);
  // A double is stored as its IEEE-754 bits, low byte first: 1.0 = 3FF0...0.
  PutF64(b, 0, 1.0);
  EXPECT_EQ(b[7], 0x3F);
  EXPECT_EQ(b[6], 0xF0);
  EXPECT_EQ(b[0], 0x00);
}

TEST(Codec, TextFieldsAreCutAndZeroFilled) {
  uint8_t b[8];
  std::fill(std::begin(b), std::end(b), 0xEE);
  PutStr(b, 0, 8, "Cash");
  EXPECT_EQ(GetStr(b, 0, 8), "Cash");
  for (int i = 4; i < 8; ++i) EXPECT_EQ(b[i], 0) << i;
  PutStr(b, 0, 8, "Profit and Loss");
  EXPECT_EQ(GetStr(b, 0, 8), "Profit ");  // width - 1 bytes and the terminator
  EXPECT_EQ(b[7], 0);
  uint8_t full[4] = {'A', 'B', 'C', 'D'};
  EXPECT_EQ(GetStr(full, 0, 4), "ABCD");  // no terminator: stops at the field's end
}

// Edge values of every width: the stored bytes are checked against the
// value's own little-endian bytes worked out by shifts, at an odd offset (an
// unaligned field), with the bytes around the field left as they were.
TEST(Codec, EdgeValuesRoundTripAtUnalignedOffsets) {
  auto leBytes = [](uint64_t v, int n) {
    std::vector<uint8_t> b;
    for (int i = 0; i < n; ++i) b.push_back(uint8_t((v >> (8 * i)) & 0xFF));
    return b;
  };
  const uint64_t values[] = {0,
                             1,
                             0x7F,
                             0x80,
                             0xFF,
                             0x0102030405060708ull,
                             0x7FFF,
                             0x8000,
                             0xFFFF,
                             0x7FFFFFFF,
                             0x80000000u,
                             0xFFFFFFFFu,
                             0x7FFFFFFFFFFFFFFFull,
                             0x8000000000000000ull,
                             0xFFFFFFFFFFFFFFFFull,
                             0xA5A55A5A12345678ull};
  constexpr size_t kOff = 3;
  for (uint64_t v : values) {
    for (int width : {2, 4, 8}) {
      uint8_t b[16];
      std::fill(std::begin(b), std::end(b), 0xCC);
      const uint64_t mask = width == 8 ? ~0ull : (1ull << (8 * width)) - 1;
      const uint64_t w = v & mask;
      if (width == 2) PutU16(b, kOff, uint16_t(w));
      if (width == 4) PutU32(b, kOff, uint32_t(w));
      if (width == 8) PutU64(b, kOff, w);
      const std::vector<uint8_t> want = leBytes(w, width);
      EXPECT_EQ(std::vector<uint8_t>(b + kOff, b + kOff + width), want) << std::hex << w << " width " << width;
      EXPECT_EQ(b[kOff - 1], 0xCC);
      EXPECT_EQ(b[kOff + size_t(width)], 0xCC);
      // Read back unsigned and signed; the signed value is the two's
      // complement of the same bits.
      const int64_t sign = (w >> (8 * width - 1)) & 1 ? int64_t(w | ~mask) : int64_t(w);
      if (width == 2) {
        EXPECT_EQ(GetU16(b, kOff), uint16_t(w));
        EXPECT_EQ(GetI16(b, kOff), int16_t(sign));
      } else if (width == 4) {
        EXPECT_EQ(GetU32(b, kOff), uint32_t(w));
        EXPECT_EQ(GetI32(b, kOff), int32_t(sign));
      } else {
        EXPECT_EQ(GetU64(b, kOff), w);
        EXPECT_EQ(GetI64(b, kOff), sign);
      }
    }
  }
  // Signed writers store the same bits as the unsigned ones.
  uint8_t b[8] = {};
  PutI16(b, 1, INT16_MIN);
  EXPECT_EQ(b[1], 0x00);
  EXPECT_EQ(b[2], 0x80);
  PutI32(b, 1, INT32_MIN);
  EXPECT_EQ(GetU32(b, 1), 0x80000000u);
  PutI64(b, 0, INT64_MIN);
  EXPECT_EQ(b[7], 0x80);
  EXPECT_EQ(GetI64(b, 0), INT64_MIN);
}

// Floating values keep their exact bits, the ones a decimal print would lose
// included; the stored bytes are those of the value's IEEE-754 bits.
TEST(Codec, FloatingEdgeValuesKeepTheirBits) {
  const double doubles[] = {0.0, -0.0, 0.1, -1e308, 4.9406564584124654e-324, 1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double d : doubles) {
    uint8_t b[11] = {};
    PutF64(b, 3, d);
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b[3 + i], uint8_t(bits >> (8 * i))) << d << " byte " << i;
    const double back = GetF64(b, 3);
    uint64_t backBits;
    std::memcpy(&backBits, &back, 8);
    EXPECT_EQ(backBits, bits) << d;
  }
  const float floats[] = {0.0f, -0.0f, 0.1f, 1e-45f, 3.4028235e38f, -std::numeric_limits<float>::infinity()};
  for (float x : floats) {
    uint8_t b[7] = {};
    PutF32(b, 3, x);
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[3 + i], uint8_t(bits >> (8 * i))) << x << " byte " << i;
    EXPECT_EQ(GetU32(b, 3), bits);
    const float back = GetF32(b, 3);
    EXPECT_EQ(std::memcmp(&back, &x, 4), 0) << x;
  }
}
