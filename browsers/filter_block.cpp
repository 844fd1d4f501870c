// Field-by-field codec of the 2600-byte filter block.
#include "browsers/filter_block.h"

#include <cstring>

#include "platform/sys/codec.h"

namespace browsers {

namespace {

// Copies a filter block between its structs and its stored bytes, each field at a fixed offset.
// Store and Load walk all four sets and all five conditions of each, whatever the counts say, so
// unused slots are kept too. Condition 3 of set 2 starts at 2 * 648 + 3 * 128 = 1680. The caller's
// buffer must hold the full 2600 bytes.
void StoreCond(const FilterCond& c, uint8_t* p) {
  plat::PutI32(p, FilterCond::kColumnOff, c.column);
  plat::PutI32(p, FilterCond::kOpOff, c.op);
  plat::PutU32(p, FilterCond::kAmtFlagsOff, c.amtFlags);
  // Zeroing the whole field clears the tail behind a short text, and copying at most 99 bytes
  // leaves the last one as terminator.
  std::memset(p + FilterCond::kTextOff, 0, FilterCond::kTextLen);
  std::memcpy(p + FilterCond::kTextOff, c.text.data(), std::min(c.text.size(), FilterCond::kTextLen - 1));
  plat::PutF64(p, FilterCond::kAmountOff, c.amount);
  plat::PutI32(p, FilterCond::kGroupOff, c.group);
  plat::PutI32(p, FilterCond::kNumberOff, c.number);
}

void LoadCond(FilterCond& c, const uint8_t* p) {
  c.column = plat::GetI32(p, FilterCond::kColumnOff);
  c.op = plat::GetI32(p, FilterCond::kOpOff);
  c.amtFlags = plat::GetU32(p, FilterCond::kAmtFlagsOff);
  const char* t = reinterpret_cast<const char*>(p + FilterCond::kTextOff);
  // The length is bounded, so a field without a terminator still loads, cut at 99 bytes.
  c.text.assign(t, strnlen(t, FilterCond::kTextLen - 1));
  c.amount = plat::GetF64(p, FilterCond::kAmountOff);
  c.group = plat::GetI32(p, FilterCond::kGroupOff);
  c.number = plat::GetI32(p, FilterCond::kNumberOff);
}

}  // namespace

void FilterBlock::Store(uint8_t* p) const {
  for (size_t s = 0; s < sets.size(); ++s) {
    uint8_t* sp = p + s * FilterSet::kSize;
    for (size_t c = 0; c < 5; ++c) StoreCond(sets[s].conds[c], sp + c * FilterCond::kSize);
    plat::PutI32(sp, FilterSet::kCondCountOff, sets[s].condCount);
    plat::PutI32(sp, FilterSet::kAnyCondOff, sets[s].anyCond);
  }
  plat::PutI32(p, kSetCountOff, setCount);
  plat::PutI32(p, kAnySetOff, anySet);
}

void FilterBlock::Load(const uint8_t* p) {
  for (size_t s = 0; s < sets.size(); ++s) {
    const uint8_t* sp = p + s * FilterSet::kSize;
    for (size_t c = 0; c < 5; ++c) LoadCond(sets[s].conds[c], sp + c * FilterCond::kSize);
    sets[s].condCount = plat::GetI32(sp, FilterSet::kCondCountOff);
    sets[s].anyCond = plat::GetI32(sp, FilterSet::kAnyCondOff);
  }
  setCount = plat::GetI32(p, kSetCountOff);
  anySet = plat::GetI32(p, kAnySetOff);
}

}  // namespace browsers
