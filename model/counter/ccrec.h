// CcConfigRec: one cash counter configuration, a 96-byte record of "ctrcnf"
// (layout in docs/counter-files.md), and its option bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace model {

constexpr int kCcSlots = 30;
constexpr size_t kCcNameMax = 51;

// Bits of CcConfigRec::flags (0x4 is not used).
enum CcFlag : uint32_t {
  kCcEditDate = 0x1,
  kCcEditRate = 0x2,
  kCcDefault = 0x8,
  kCcUseCode = 0x10,
  kCcEditCusFld = 0x20,
  kCcEditCusFldSale = 0x40,
  kCcEditCusFldItem = 0x80,
  kCcEditQty = 0x100,
  kCcUseGun = 0x200,
  kCcAcceptReturn = 0x400,
};

struct CcConfigRec {
  static constexpr size_t kSize = 96;

  std::string name;          // 0, char[52]
  int32_t inUse = 0;         // 52
  uint32_t flags = 0;        // 56
  int32_t accSale = 0;       // 60
  int32_t drAcc = 0;         // 64
  int32_t accDiscount = 0;   // 68, -1 = no discount
  int32_t isUseBarCode = 0;  // 72
  int32_t vouFmt = 0;        // 76
  int32_t vNum = 0;          // 80
  int32_t hotKey = 0;        // 84, 'A'-'Z' or 0
  int32_t prList = 0;        // 88
  int32_t addInfo = 0;       // 92, -1 = every detail

  // A new slot: zero bytes with every customer detail asked.
  static CcConfigRec Fresh() {
    CcConfigRec r;
    r.addInfo = -1;
    return r;
  }
  bool Has(uint32_t bit) const { return (flags & bit) != 0; }
  void Set(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

  void Load(const uint8_t* p);
  void Store(uint8_t* p) const;
};

}  // namespace model
