// Little-endian field codecs at exact offsets.
#include <gtest/gtest.h>

#include <array>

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
