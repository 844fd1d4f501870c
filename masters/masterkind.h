// The kinds of master the account and group dialogs edit (the list of
// accounts, of items or of cost centres), and the index that asks for a new
// entry.
#pragma once

namespace masters {

enum MasterKind : int { kAccountKind = 0, kItemKind = 1, kCostCentreKind = 2 };
constexpr int kNewMaster = -1;

// A stored kind as a MasterKind; anything else is taken as an account.
inline MasterKind MasterKindOf(int kind) {
  return kind == kItemKind || kind == kCostCentreKind ? MasterKind(kind) : kAccountKind;
}

}  // namespace masters
