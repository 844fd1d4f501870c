// GrpRec (the 272-byte slot of "groups"), GrpDef, the static table of the 43
// predefined groups with their voucher-type masks, and the group alias table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/groups/ccsplit.h"

namespace model {

constexpr int kGrpSlots = 500;
constexpr int kPredefGrpCount = 43;
constexpr int kFirstUserGrp = 60;
constexpr size_t kGrpRecSize = 272;
constexpr size_t kGrpNameWidth = 52;  // at most 51 characters

// Predefined group indexes that code tests directly.
enum PredefGroup : int {
  kGrpRoot = 0,
  kGrpLedger = 1,
  kGrpItems = 2,
  kGrpCostCenter = 3,
  kGrpService = 4,
  kGrpFirstReserved = 5,
  kGrpLastReserved = 10,
  kGrpRevenue = 11,
  kGrpCapital = 13,
  kGrpCurrentAssets = 14,
  kGrpCurrentLiabilities = 15,
  kGrpFixedAssets = 16,
  kGrpProfitLoss = 20,
  kGrpBank = 23,
  kGrpCash = 24,
  kGrpStock = 27,
  kGrpDebtors = 28,
  kGrpTaxes = 29,
  kGrpCreditors = 31,
  kGrpBankOd = 32,
  kGrpExpDirect = 35,
  kGrpExpIndirect = 36,
  kGrpIncIndirect = 37,
  kGrpPurchase = 38,
  kGrpSales = 39,
  kGrpOtherRevenues = 40,
  kGrpIncDirect = 41,
};

// What a list filter by group does with the entries under the group and
// with the rest (CGrpList and CAccList::FilterUnderGroup).
enum class UnderGroup {
  kOnly,  // shows the entries under the group, hides the rest
  kAlso,  // shows the entries under the group too, leaves the rest as they are
  kHide,  // hides the entries under the group, leaves the rest
};

// Group kinds (the kind of every account under the group).
enum GroupKind : int { kKindAccount = 0, kKindItem = 1, kKindCostCenter = 2, kKindService = 4 };

// Flags of a group.
constexpr uint32_t kGrpStructural = 1;
constexpr uint32_t kGrpBalance = 2;
constexpr uint32_t kGrpNoCheck = 4;
constexpr uint32_t kGrpAsset = 8;
constexpr uint32_t kGrpLiability = 16;
// Status bits.
constexpr uint32_t kGrpInUse = 1;
constexpr uint32_t kGrpVisited = 2;  // tree check, memory only

struct GrpRec {
  std::string name;
  int32_t firstChild = -1;
  int32_t nextGroup = -1;
  int32_t prevGroup = -1;
  int32_t parent = 0;
  int32_t firstMember = -1;
  int32_t lastMember = -1;
  uint32_t flags = 0;
  std::array<uint32_t, 4> masks{};
  uint32_t status = 0;
  CcSplit split;
  int32_t kind = 0;
};

void EncodeGrpRec(const GrpRec& g, uint8_t* out);
GrpRec DecodeGrpRec(const uint8_t* in);

// The definition passed to add or modify a group.
struct GrpDef {
  std::string name;
  int32_t parent = -1;
  uint32_t flags = 0;
  std::array<uint32_t, 4> masks{};
  int32_t kind = 0;
  CcSplit split;
  int32_t reserved = 0;
};

// Row i of the predefined groups (0 <= i < 43).
const GrpDef& PredefGrp(int i);

// The trading groups {38, 39, 35, 41} and the Profit & Loss groups
// {36, 37, 40}, one static table read by the results and by statements.
extern const std::array<int, 7> kResultGroups;
constexpr int kTradingGroupCount = 4;

// The predefined group name that a group name of another chart of accounts
// maps to (first match, case-insensitive); null when none.
const char* MapGroupAlias(const std::string& name);
constexpr int kGroupAliasRows = 44;

}  // namespace model
