// The on-disk records of custom fields and custom voucher types: a place's
// field definitions ("cusdef"), a field's value history ("cushist"), a custom
// voucher type with its entries ("cusvou"). Layouts: docs/custom-files.md.
// Load clamps every count it reads, so no stored number is used as an index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/store/recfile.h"

namespace model {

// ---- Custom fields -------------------------------------------------------
constexpr int kCusPlaces = 180;        // 0-59 masters, 60+t headers, 84+t..156+t lines
constexpr int kCusMaxFields = 50;      // fields of one place
constexpr size_t kCusNameMax = 50;     // characters of a field or type name
constexpr int32_t kCusMaxOrder = 4999; // display orders stay below 5000
constexpr size_t kCusValueMax = 60;    // characters of one value
constexpr int kCusHistValues = 40;     // values in a history ring
// The most history ids there can be (ids are never reused, fields never deleted).
constexpr int32_t kCusMaxHistId = kCusPlaces * kCusMaxFields;

// Field types (CusFldDef::type).
enum CusFldType : int32_t {
  kCftString = 0, kCftAmount = 1, kCftNumber = 2, kCftFlag = 3, kCftDate = 4, kCftAmtDig0 = 5, kCftAmtDig4 = 9,
};
// CusFldDef::flags.
enum CusFldFlags : uint32_t { kCffHidden = 0x1, kCffList = 0x2, kCffNoUpdate = 0x4 };

// One field definition, 68 bytes.
struct CusFldDef {
  static constexpr size_t kSize = 68;
  static constexpr size_t kNameOff = 0, kNameWidth = 52, kOrderOff = 52, kFlagsOff = 56, kHistOff = 60,
                          kTypeOff = 64;
  std::string name;       // at most 50 characters
  int32_t order = 0;      // display position, 0 to 4999
  uint32_t flags = 0;
  int32_t histId = 0;     // record of "cushist"; 0 = none
  int32_t type = 0;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const CusFldDef&) const = default;
};

// The field set of one place, 3,404 bytes; "cusdef" holds 180 in place order.
struct CusPlace {
  static constexpr size_t kSize = 4 + kCusMaxFields * CusFldDef::kSize;
  int32_t count = 0;  // 0 to 50
  std::array<CusFldDef, kCusMaxFields> defs{};

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const CusPlace&) const = default;
};

// The value history of one field, 2,448 bytes: a ring of 40 values.
struct CusHist {
  static constexpr size_t kSize = 8 + kCusHistValues * 61;
  static constexpr size_t kValueWidth = 61;
  int32_t count = 0;  // 0 to 40
  int32_t next = 0;   // slot the next new value overwrites, 0 to 39
  std::array<std::string, kCusHistValues> values{};

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
};

// A history record as it was stored: a count of 0 to 40 values, the next
// slot among them, every value ending in its field. 1 when it is.
int CheckCusHist(const uint8_t* rec, int32_t index, int32_t value, int mode);

constexpr size_t kCusDefFileSize = size_t(kCusPlaces) * CusPlace::kSize;

// ---- Custom voucher types --------------------------------------------------
constexpr int kCusVouSlots = 50;
constexpr int kCusVouMaxEntries = 20;   // journal entries or sundry entries
constexpr int32_t kCusVouStandard = 10000;  // "(Standard)" in the type chooser

// A group set: bit g of the 32 words names group g.
using GrpSet = std::array<uint32_t, 32>;

// CusVouEntry::flags.
enum CusEntryFlags : uint32_t { kCveEditAcc = 0x1, kCveAccUnderGrp = 0x2 };

// One entry of a custom voucher type, 360 bytes.
struct CusVouEntry {
  static constexpr size_t kSize = 360;
  static constexpr size_t kPromptOff = 0, kPromptWidth = 52, kAmtTypeOff = 52, kBasedOnOff = 56, kAmtOff = 64,
                          kItemTaxOff = 72, kEditPercOff = 76, kMulOff = 80, kRoundTypeOff = 88, kRoundToOff = 96,
                          kEditAmtOff = 104, kFlagsOff = 108, kAccOff = 112, kGrpOff = 116, kSelAccOff = 244,
                          kSelAmtOff = 248, kSelPercOff = 256, kRunTotalOff = 264, kSignOff = 272,
                          kFormulaOff = 276, kFormulaWidth = 51;
  std::string prompt;        // at most 50 characters
  int32_t amtType = 0;       // 0 Balance, 1 Fixed, 2 BasedOn, 3 Rounding, 4 ItemBased
  int32_t amtBasedOn = 0;    // 0-22
  double amt = 0;
  int32_t isItemTax = 0;
  int32_t isEditPerc = 0;
  double mulFactor = 0;
  int32_t roundType = 0;     // 0 Nearest, 1 Up, 2 Down
  double roundTo = 0;
  int32_t isEditAmt = 0;
  uint32_t flags = 0;
  int32_t acc = -1;          // default account; -1 = chosen at entry
  GrpSet grpList{};
  int32_t selAcc = 0;        // working values of voucher entry
  double selAmt = 0;
  double selPerc = 0;
  double runTotal = 0;
  int32_t signType = 0;      // 0 debit, 1 credit, 2 auto
  std::string formula;       // at most 50 characters

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const CusVouEntry&) const = default;
};

// Layout families of a definition, by the base type's entry mode.
enum CusVouFamily : int { kCvfJournal = 0, kCvfSales = 1, kCvfOther = 2 };
// The family of base type `vouType` (other for a number outside 0-23).
CusVouFamily FamilyOf(int32_t vouType);

// One custom voucher type, 8,312 bytes; slot n of "cusvou" is type n.
struct CusVouRec {
  static constexpr size_t kSize = 8312;
  static constexpr size_t kNameOff = 0, kNameWidth = 52, kInUseOff = 52, kVouTypeOff = 56, kMaskOff = 60,
                          kMaskWidth = 50, kFamilyOff = 312, kVNumSerOff = 8240;
  // Journal family.
  static constexpr size_t kFixedOff = 312, kGrpListsOff = 316, kEntryCountOff = 828, kEntriesOff = 832;
  // Sales/purchase family.
  static constexpr size_t kPartyOff = 312, kSaleOff = 672, kSundCountOff = 1032, kSundriesOff = 1040;

  enum Mask { kMaskVou = 0, kMaskADr = 1, kMaskACr = 2, kMaskIDr = 3, kMaskICr = 4 };
  enum GrpListId { kDrFirst = 0, kDrRest = 1, kCrFirst = 2, kCrRest = 3 };

  std::string name;           // at most 50 characters
  int32_t inUse = 0;
  int32_t vouType = 0;        // base type 0-23
  std::array<std::array<uint8_t, kMaskWidth>, 5> masks{};  // cfhVou, cfhADr, cfhACr, cfhIDr, cfhICr
  int32_t isFixed = 0;        // journal; the other family's word at 312 too
  std::array<GrpSet, 4> grpLists{};
  int32_t entryCount = 0;     // journal entries, 0-20
  std::array<CusVouEntry, kCusVouMaxEntries> entries{};
  CusVouEntry party, sale;    // sales/purchase
  int32_t sundCount = 0;      // 0-20
  std::array<CusVouEntry, kCusVouMaxEntries> sundries{};
  int32_t vNumSer = 0;

  CusVouFamily Family() const { return FamilyOf(vouType); }
  // Writes the fields of its family; every other byte is 0.
  void Store(uint8_t* p) const;
  // Reads the fields of the stored base type's family; the entry counts are
  // kept as stored (the record check judges them) but Entries() clamps them.
  void Load(const uint8_t* p);
  // Number of usable entries of the family's list (0-20), and the list.
  int EntryCount() const;
  const CusVouEntry& Entry(int n) const;
  CusVouEntry& Entry(int n);
  // Calls `f` on every entry whose account the type names: party, sale and
  // sundries (sales/purchase), every journal entry (journal, fixed or not).
  template <class F>
  void ForEachAccEntry(F f) const {
    EachAccEntry(*this, f);
  }
  template <class F>
  void ForEachAccEntry(F f) {
    EachAccEntry(*this, f);
  }

 private:
  template <class Self, class F>
  static void EachAccEntry(Self& self, F& f) {
    if (self.Family() == kCvfSales) {
      f(self.party);
      f(self.sale);
    }
    for (int n = 0; n < self.EntryCount(); ++n) f(self.Entry(n));
  }
};

// The record check of "cusvou" (CRecFile validator): free slots pass; a
// definition needs a name, a base type, at most 20 entries or sundries, and
// for every entry that names an account an account number inside the table
// (-1 = chosen at entry) and a sound amount.
int ValidateCusVou(const uint8_t* rec, int32_t index, int32_t value, int mode);
// "cusvou" of a company folder that is not open, each definition checked as
// above against the accounts of that folder. Only reads.
core::FileFault CheckCusVouFolder(const std::string& folder);

// What the value dialog is opened on beside the block: the fields hidden
// (50 bytes, 1 = hidden; null: the fields' own hidden bits), the record,
// line and row a company script's panel is told (-1 none), and whether the
// values may only be read.
struct CusValuesAsk {
  const uint8_t* hiddenMask = nullptr;
  int32_t record = -1;
  int32_t index = -1;
  int32_t row = -1;
  bool readOnly = false;
};

}  // namespace model
