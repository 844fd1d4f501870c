// Codecs of the price-list, packaging and production records.
#include "model/stock/stockrecs.h"

#include <cstring>

#include "platform/sys/codec.h"

namespace model {

// Turns each stock record struct into a fixed-size byte image and back, with one Store and Load
// pair per struct built on the plat codec helpers. Both halves of a pair use the same offset
// constants, so changing an offset moves the field for both and changes how records already on
// disk are read. The caller must pass a buffer of the record's full size, as nothing here checks
// it. The asserts tie the end of each last field to its record size; they do not look at gaps or
// overlaps between earlier fields.
static_assert(PrListDef::kRoundToOff + 8 == kPrListDefSize);
static_assert(PrRec::kPurcOff + 4 * 8 == kPrRecSize);
static_assert(PkgDef::kFirstItemOff + 4 == kPkgDefSize);
static_assert(PkgItem::kRatioOff + 8 == kPkgItemSize);
static_assert(ProdItem::kQtyOff + 8 == kProdItemSize);
static_assert(ProdDef::kFirstItemOff + 4 == kProdDefSize);

void PrListDef::Store(uint8_t* p) const {
  // The fill covers bytes that no field writes, here 60 to 63 between `flags` and `percent`, so no
  // stale buffer content reaches the record.
  std::memset(p, 0, kPrListDefSize);
  plat::PutI32(p, kInUseOff, inUse);
  plat::PutStr(p, kNameOff, kNameWidth, name);
  plat::PutU32(p, kFlagsOff, flags);
  plat::PutF64(p, kPercentOff, percent);
  plat::PutF64(p, kRoundToOff, roundTo);
}

void PrListDef::Load(const uint8_t* p) {
  inUse = plat::GetI32(p, kInUseOff);
  name = plat::GetStr(p, kNameOff, kNameWidth);
  flags = plat::GetU32(p, kFlagsOff);
  percent = plat::GetF64(p, kPercentOff);
  roundTo = plat::GetF64(p, kRoundToOff);
}

void PrRec::Store(uint8_t* p) const {
  // No zero fill is needed because the eight doubles cover all 64 bytes: u = 1 puts the sale price
  // at 8 and the purchase price at 40.
  for (size_t u = 0; u < 4; ++u) {
    plat::PutF64(p, kSaleOff + 8 * u, salePr[u]);
    plat::PutF64(p, kPurcOff + 8 * u, purcPr[u]);
  }
}

void PrRec::Load(const uint8_t* p) {
  for (size_t u = 0; u < 4; ++u) {
    salePr[u] = plat::GetF64(p, kSaleOff + 8 * u);
    purcPr[u] = plat::GetF64(p, kPurcOff + 8 * u);
  }
}

void PkgDef::Store(uint8_t* p) const {
  std::memset(p, 0, kPkgDefSize);
  plat::PutStr(p, kNameOff, kNameWidth, name);
  plat::PutI32(p, kLooseItemOff, looseItem);
  plat::PutI32(p, kUseCountOff, useCount);
  plat::PutI32(p, kNPackItemOff, nPackItem);
  plat::PutI32(p, kFirstItemOff, firstItem);
}

void PkgDef::Load(const uint8_t* p) {
  name = plat::GetStr(p, kNameOff, kNameWidth);
  looseItem = plat::GetI32(p, kLooseItemOff);
  useCount = plat::GetI32(p, kUseCountOff);
  nPackItem = plat::GetI32(p, kNPackItemOff);
  firstItem = plat::GetI32(p, kFirstItemOff);
}

void PkgItem::Store(uint8_t* p) const {
  std::memset(p, 0, kPkgItemSize);
  plat::PutI32(p, kItemOff, item);
  plat::PutF64(p, kRatioOff, ratio);
}

void PkgItem::Load(const uint8_t* p) {
  item = plat::GetI32(p, kItemOff);
  ratio = plat::GetF64(p, kRatioOff);
}

void ProdItem::Store(uint8_t* p) const {
  std::memset(p, 0, kProdItemSize);
  plat::PutI32(p, kItemOff, item);
  plat::PutF64(p, kQtyOff, qty);
}

void ProdItem::Load(const uint8_t* p) {
  item = plat::GetI32(p, kItemOff);
  qty = plat::GetF64(p, kQtyOff);
}

void ProdDef::Store(uint8_t* p) const {
  std::memset(p, 0, kProdDefSize);
  plat::PutStr(p, kNameOff, kNameWidth, name);
  plat::PutI32(p, kItemCountOff, itemCount);
  plat::PutI32(p, kFirstItemOff, firstItem);
}

void ProdDef::Load(const uint8_t* p) {
  // `items` stays as it was, since the record holds only the count and the first line's number;
  // the lines have to be filled in separately.
  name = plat::GetStr(p, kNameOff, kNameWidth);
  itemCount = plat::GetI32(p, kItemCountOff);
  firstItem = plat::GetI32(p, kFirstItemOff);
}

}  // namespace model
