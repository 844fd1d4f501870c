// On-disk records of the price lists ("prNames", "prlist"), the packaging
// definitions ("pkggrp", "pkgitem") and the production procedures
// ("prodHdr", "prodItem"). Layouts: docs/stock-files.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

constexpr size_t kPrListDefSize = 80;
constexpr size_t kPrRecSize = 64;
constexpr size_t kPkgDefSize = 68;
constexpr size_t kPkgItemSize = 16;
constexpr size_t kProdDefSize = 60;
constexpr size_t kProdItemSize = 16;

// Flag bits of a price list.
enum PrListFlags : uint32_t {
  kPrSaleNoLearn = 1, kPrPurcNoLearn = 2, kPrBasedOnDef = 4, kPrBasedOnPurc = 8,
  kPrRoundUp = 16, kPrRoundDown = 32, kPrRound = 64,
};

// One slot of "prNames".
struct PrListDef {
  static constexpr size_t kInUseOff = 0, kNameOff = 4, kNameWidth = 52, kFlagsOff = 56, kPercentOff = 64,
                          kRoundToOff = 72;
  int32_t inUse = 0;
  std::string name;  // at most 51 characters
  uint32_t flags = 0;
  double percent = 0;
  double roundTo = 0;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const PrListDef&) const = default;
};

// One item's prices in one list ("prlist" record list x 15,000 + row).
struct PrRec {
  static constexpr size_t kSaleOff = 0, kPurcOff = 32;
  std::array<double, 4> salePr{};
  std::array<double, 4> purcPr{};

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const PrRec&) const = default;
};

// A packaging definition ("pkggrp").
struct PkgDef {
  static constexpr size_t kNameOff = 0, kNameWidth = 52, kLooseItemOff = 52, kUseCountOff = 56,
                          kNPackItemOff = 60, kFirstItemOff = 64;
  std::string name;
  int32_t looseItem = -1;
  int32_t useCount = 0;
  int32_t nPackItem = 0;
  int32_t firstItem = -1;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const PkgDef&) const = default;
};

// A pack item of a definition ("pkgitem").
struct PkgItem {
  static constexpr size_t kItemOff = 0, kRatioOff = 8;
  int32_t item = -1;
  double ratio = 1.0;  // loose units in one primary unit of the pack item

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const PkgItem&) const = default;
};

// A line of a production procedure ("prodItem").
struct ProdItem {
  static constexpr size_t kItemOff = 0, kQtyOff = 8;
  int32_t item = -1;
  double qty = 0;  // positive produced, negative consumed

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const ProdItem&) const = default;
};

// A production procedure: its "prodHdr" record and, in memory, its lines.
struct ProdDef {
  static constexpr size_t kNameOff = 0, kNameWidth = 52, kItemCountOff = 52, kFirstItemOff = 56;
  std::string name;
  int32_t itemCount = 0;
  int32_t firstItem = -1;
  std::vector<ProdItem> items;  // not stored in the record

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
};

}  // namespace model
