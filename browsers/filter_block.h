// The filter block of a browser: four sets of up to five conditions, 2600
// bytes stored byte for byte in saved browsers (offsets below).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace browsers {

struct FilterCond {
  static constexpr size_t kSize = 128;
  static constexpr size_t kColumnOff = 0, kOpOff = 4, kAmtFlagsOff = 8, kTextOff = 12, kAmountOff = 112,
                          kGroupOff = 120, kNumberOff = 124, kTextLen = 100;
  int32_t column = 0;
  int32_t op = 0;
  uint32_t amtFlags = 0;  // 1 Dr, 2 Cr, 4 Nonzero
  std::string text;       // at most 99 bytes
  double amount = 0;
  int32_t group = 0;
  int32_t number = 0;
};

struct FilterSet {
  static constexpr size_t kSize = 648, kCondCountOff = 640, kAnyCondOff = 644;
  std::array<FilterCond, 5> conds{};
  int32_t condCount = 0;
  int32_t anyCond = 0;
};

struct FilterBlock {
  static constexpr size_t kSize = 2600, kSetCountOff = 2592, kAnySetOff = 2596;
  std::array<FilterSet, 4> sets{};
  int32_t setCount = 0;
  int32_t anySet = 0;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
};

static_assert(FilterSet::kCondCountOff == 5 * FilterCond::kSize);
static_assert(FilterBlock::kSetCountOff == 4 * FilterSet::kSize);
static_assert(FilterBlock::kAnySetOff + 4 == FilterBlock::kSize);
static_assert(FilterCond::kAmountOff == FilterCond::kTextOff + FilterCond::kTextLen);

}  // namespace browsers
