// PostRow: one account's 792-byte row in the monthly posting file "t%04d".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace model {

constexpr size_t kPostRowSize = 792;
constexpr int kDaySlots = 31;
constexpr int kLastSlot = kDaySlots - 1;

struct PostRow {
  double opening = 0;  // balance brought forward into the month (debit positive)
  int32_t count = 0;   // amounts posted into this month's row
  std::array<double, kDaySlots> dr{};      // debit total per day slot
  std::array<double, kDaySlots> cr{};      // credit total per day slot (positive)
  std::array<double, kDaySlots> forced{};  // forced balance per day slot
  std::array<uint8_t, kDaySlots> flag{};   // 1 = the forced balance applies

  // Field by field: amounts as numbers (-0.0 equals 0.0).
  bool operator==(const PostRow&) const = default;
};

constexpr size_t kPostOpeningOffset = 0;
constexpr size_t kPostCountOffset = 8;
constexpr size_t kPostDrOffset = 16;
constexpr size_t kPostCrOffset = 264;
constexpr size_t kPostForcedOffset = 512;
constexpr size_t kPostFlagOffset = 760;
static_assert(kPostDrOffset + 8 * kDaySlots == kPostCrOffset);
static_assert(kPostCrOffset + 8 * kDaySlots == kPostForcedOffset);
static_assert(kPostForcedOffset + 8 * kDaySlots == kPostFlagOffset);
static_assert(kPostFlagOffset + kDaySlots + 1 == kPostRowSize);

void EncodePostRow(const PostRow& r, uint8_t* out);
PostRow DecodePostRow(const uint8_t* in);

}  // namespace model
