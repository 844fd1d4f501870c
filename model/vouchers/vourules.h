// The line rules of each voucher type, shared by the store's check before a
// voucher is written and by the rebuild's check of stored vouchers, so that
// a voucher the store accepts is never removed or changed by a rebuild.
#pragma once

#include <cstdint>

namespace model {

struct LineRule {
  int32_t minAcc;     // fewest account lines
  bool accAllowed;    // account lines may be present
  int32_t minItem;    // fewest item lines
  bool itemsAllowed;  // item lines may be present
};

// The rule of a type; types outside 0 to 23 get an impossible rule.
inline LineRule LineRuleOf(int32_t type) {
  switch (type) {
    case 0: case 1: case 2: case 4: case 23: return {2, true, 0, false};
    case 3: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 13: case 14: case 22:
      return {2, true, 0, true};
    case 8: return {0, false, 1, true};
    case 15: case 16: return {0, false, 2, true};
    case 17: return {1, true, 0, false};
    case 18: case 19: case 20: case 21: return {1, true, 1, true};
    default: return {1 << 30, false, 1 << 30, false};
  }
}

// Base types whose vouchers moved the stock already: a voucher whose first
// item line is based on one of them does not post its items again.
inline bool BaseMovedStock(int32_t baseType) {
  return baseType == 6 || baseType == 7 || baseType == 19 || baseType == 21;
}

}  // namespace model
