// AccRec: the 968-byte row of "accounts" (every account, item, cost centre
// and service head), with the four layouts of its kind part.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/groups/ccsplit.h"

namespace model {

constexpr size_t kAccRecSize = 968;
constexpr size_t kAccKindPartOffset = 248;
constexpr size_t kAccKindPartSize = 504;
static_assert(kAccKindPartOffset + kAccKindPartSize == 752);

// Widths of the text fields (with their terminator).
constexpr size_t kAccNameWidth = 51;
constexpr size_t kAccCodeWidth = 51;
constexpr size_t kAccDescrWidth = 122;

constexpr uint32_t kAccDeleted = 1;
constexpr uint32_t kAccLocked = 2;
inline constexpr const char* kDeletedAccName = "!!DELETED!!";

// Party accounts (groups under Sundry Debtors 28 or Sundry Creditors 31).
struct PartyInfo {
  std::string Addr1, Addr2, Addr3, Addr4;           // char[50] each
  std::string phoneO, phoneR, phoneF, phoneM;       // char[21] each
  std::string email, cst, sst, pan;                 // char[51] each
  uint8_t billByBill = 0;
  int32_t crLimit = 0;  // days
  int32_t prList = 0;   // default price list
};

// Tax accounts (groups under Duties & Taxes 29).
struct TaxInfo {
  double percent = 0;
  int32_t roundType = 0;  // 0 nearest, 1 up, 2 down
  double roundTo = 0;
};

// Depreciable assets (groups under Fixed Assets 16).
struct DeprInfo {
  double year = 0;
  double halfyear = 0;
  int32_t roundType = 0;
  double roundTo = 0;
};

struct ItemUnit {
  std::string name;  // char[16]
  double ratio = 0;  // primary units per this unit
  int32_t digits = 0;
};

struct ItemTax {
  int32_t acc = -1;
  double percent = 0;
};

// Items (kind 1).
struct ItemInfo {
  double minQty = 0;
  double maxQty = 0;
  std::array<ItemUnit, 4> unit{};  // unit 0 primary
  int32_t secUnitCount = 0;        // 0..3
  int32_t isBatch = 0;
  int32_t taxSaleCount = 0;  // 0..5
  std::array<ItemTax, 5> taxSale{};
  int32_t taxPurcCount = 0;  // 0..5
  std::array<ItemTax, 5> taxPurc{};
  double opVal = 0;
};

struct AccRec {
  std::string name;   // at most 50 characters
  std::string code;   // at most 50
  std::string descr;  // at most 121
  uint32_t flags = 0;  // kAccDeleted, kAccLocked
  int32_t parent = 0;  // group
  double opBal = 0;    // debit positive; items: opening quantity
  int32_t postCount = 0;
  // Stored voucher lines naming the row that post nothing on it and so get
  // no posting count (stock lines a type's sign rule skips). Kept by the
  // voucher store in the word the layout leaves reserved; a company written
  // before it was kept gets it at its next rebuild.
  int32_t useCount = 0;
  // The kind part as stored; read and write it through the typed views below.
  std::array<uint8_t, kAccKindPartSize> kindPart{};
  // A fresh row (CAccList::InitAccRec) is all zero but cusData and member.
  int32_t next = 0;
  int32_t prev = 0;
  int32_t cusData = -1;
  CcSplit dcss;
  int32_t member = -1;
  // Which master holds the row: given when a master is created in it (a
  // stamp of the account-list version, unique in the company) and kept by
  // every change of that master, so that a rename keeps it and a delete
  // and re-add in the same row does not. 0 on rows written before it was
  // kept (in the word the layout leaves reserved after `member`).
  int32_t born = 0;

  bool IsDeleted() const { return (flags & kAccDeleted) != 0; }
  // Field by field: the opening as a number (-0.0 equals 0.0), the kind part
  // as its bytes.
  bool operator==(const AccRec&) const = default;

  PartyInfo Party() const;
  void SetParty(const PartyInfo& v);
  TaxInfo Tax() const;
  void SetTax(const TaxInfo& v);
  DeprInfo Depr() const;
  void SetDepr(const DeprInfo& v);
  ItemInfo Item() const;
  void SetItem(const ItemInfo& v);
};

// Whole-row codec (968 bytes). The second decoder fills `out` in place,
// every field of it, reusing its texts' room: a reader of many rows keeps
// one AccRec and makes no copy.
void EncodeAccRec(const AccRec& r, uint8_t* out);
AccRec DecodeAccRec(const uint8_t* in);
void DecodeAccRec(const uint8_t* in, AccRec& out);
// Unit `unit` (0 primary, 1-3 extra) of an item's whole row, the rest of the
// row left unread; as AccRec::Item().unit[unit].
ItemUnit DecodeItemUnit(const uint8_t* in, size_t unit);

// Offsets of single fields that callers write in place.
constexpr size_t kAccFlagsOffset = 224;
constexpr size_t kAccPostCountOffset = 240;
constexpr size_t kAccUseCountOffset = 244;
constexpr size_t kAccNextOffset = 752;
constexpr size_t kAccPrevOffset = 756;
constexpr size_t kAccBornOffset = 936;

}  // namespace model
