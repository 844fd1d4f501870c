// PrnFont: the 96-byte font description of the voucher printing formats
// (face, size, style and alignment flags, background and text colours),
// read and written field by field.
//
//   0  char[80] face (zero-terminated)   84 uint32 flags
//   80 int32 size                         88 int32 bgColor (0x00BBGGRR, -1 none)
//                                         92 int32 foreColor (0x00BBGGRR)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vouprint {

struct PrnFont {
  static constexpr size_t kSize = 96;
  static constexpr size_t kFaceWidth = 80;
  enum Flag : uint32_t {
    kAlignLeft = 0x1, kAlignCenter = 0x2, kAlignRight = 0x4, kBold = 0x8, kItalic = 0x10, kULine = 0x20,
    kLineTop = 0x40, kLineRight = 0x80, kLineBottom = 0x100, kLineLeft = 0x200
  };
  static constexpr uint32_t kAlignMask = kAlignLeft | kAlignCenter | kAlignRight;
  static constexpr uint32_t kLineMask = kLineTop | kLineRight | kLineBottom | kLineLeft;

  std::string face;        // at most 79 characters
  int32_t size = 10;
  uint32_t flags = kAlignLeft;
  int32_t bgColor = -1;
  int32_t foreColor = 0;

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const PrnFont&) const = default;
};

}  // namespace vouprint
