// The filter block of a browser: four sets of up to five conditions, 2600
// bytes stored byte for byte in saved browsers (offsets below).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace browsers {

// A condition's operation (FilterCond::op): its position in the operator list
// the column type offers. Stored in saved browsers.
enum TextOp : int32_t {  // text and remark columns; accounts and groups by name
  kOpHas = 0,
  kOpHasNot = 1,
  kOpBegins = 2,
  kOpBeginsNot = 3,
  kOpEnds = 4,
  kOpEndsNot = 5,
  kOpEmpty = 6,
  kOpNotEmpty = 7,
};
enum TreeOp : int32_t {  // account and group columns, after the six name tests
  kOpUnder = 6,
  kOpImmUnder = 7,
  kOpNotUnder = 8,     // accounts only
  kOpNotImmUnder = 9,  // accounts only
};
enum AmountOp : int32_t {  // amount columns
  kOpAllAmounts = 0,
  kOpAmtEq = 1,
  kOpAmtNe = 2,
  kOpAmtGe = 3,
  kOpAmtLe = 4,
};
enum NumberOp : int32_t {  // whole-number columns
  kOpNumEq = 0,
  kOpNumNe = 1,
  kOpNumGe = 2,
  kOpNumLe = 3,
};
enum FlagOp : int32_t {  // yes/no columns
  kOpFlagOff = 0,
  kOpFlagOn = 1,
};
// FilterCond::amtFlags: amounts of a kind left out.
enum AmtFilterBits : uint32_t {
  kAmtNoCredit = 1,  // debits only, shown as " (Dr)"
  kAmtNoDebit = 2,   // credits only, shown as " (Cr)"
  kAmtNoZero = 4,    // shown as " (Nonzero)"
};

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
