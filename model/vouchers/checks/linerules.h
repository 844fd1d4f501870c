// The line rules of each voucher type, shared by the store's check before a
// voucher is written and by the rebuild's check of stored vouchers, so that
// a voucher the store accepts is never removed or changed by a rebuild:
// how many lines of each sort a type holds, and the kind of master each
// place of a line names.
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

// The kinds of master (a row's kind is its group's) the places of a
// voucher's lines name. Names are unique only within a kind, so a row is
// right for a place only when it is live and of the place's kind.
constexpr int32_t kLedgerKind = 0, kItemKind = 1, kCostCentreKind = 2, kServiceHeadKind = 4;

// Account line `line` of a voucher of `type`: the service head on line 0 of
// a service voucher (type 17); every other account line (a party, which
// alone carries bill adjustments, a bank, a sundry entry, the party of a
// service voucher) names a ledger account.
inline int32_t AccountLineKind(int32_t type, int32_t line) {
  return type == 17 && line == 0 ? kServiceHeadKind : kLedgerKind;
}
// A service voucher stored with its party (a ledger account) on line 0 and
// its service head on line 1, the order the store once accepted: kept as
// it is where stored vouchers are checked. The kinds of such a voucher's
// account lines.
inline bool PartyFirstService(int32_t type, int32_t kind0, int32_t kind1) {
  return type == 17 && kind0 == kLedgerKind && kind1 == kServiceHeadKind;
}
inline int32_t StoredAccountLineKind(int32_t type, int32_t line, bool partyFirst) {
  if (type == 17 && partyFirst) return line == 1 ? kServiceHeadKind : kLedgerKind;
  return AccountLineKind(type, line);
}
// The header's party: a ledger account, or on a service voucher its service
// head (the scripts' add takes the party from line 0, which there is the
// head, and the exports write such a party as a service head).
inline bool PartyKindFits(int32_t type, int32_t kind) {
  return kind == kLedgerKind || (type == 17 && kind == kServiceHeadKind);
}
// An item line's item, the sale or purchase account it posts to, and a
// cost-centre split of an account line.
constexpr int32_t kItemLineKind = kItemKind;
constexpr int32_t kItemAccountKind = kLedgerKind;
constexpr int32_t kCostLineKind = kCostCentreKind;

// Base types whose vouchers moved the stock already: a voucher whose first
// item line is based on one of them does not post its items again.
inline bool BaseMovedStock(int32_t baseType) {
  return baseType == 6 || baseType == 7 || baseType == 19 || baseType == 21;
}

}  // namespace model
