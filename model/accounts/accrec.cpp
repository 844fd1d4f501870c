// Codec of AccRec and of its kind-part layouts.
#include "model/accounts/accrec.h"

#include <algorithm>

#include "platform/sys/codec.h"

namespace model {
namespace {

using plat::GetF64;
using plat::GetI32;
using plat::GetStr;
using plat::PutF64;
using plat::PutI32;
using plat::PutStr;

// Offsets inside the kind part (row offset - 248).
constexpr size_t kAddrOff[4] = {0, 50, 100, 150};
// Each group starts where the one before ends: four 50-byte addresses fill 0-199, four 21-byte
// phones 200-283 and four 51-byte texts 284-487.
constexpr size_t kPhoneOff[4] = {200, 221, 242, 263};
constexpr size_t kTextOff[4] = {284, 335, 386, 437};
// One byte; the three after it belong to no field, so that the next int32 starts at 492, a
// multiple of 4.
constexpr size_t kBillByBillOff = 488;
constexpr size_t kCrLimitOff = 492;
constexpr size_t kPrListOff = 496;

// Items lay the same 504 bytes out differently: two quantities in 0-15, then four 32-byte units in
// 16-143, which ends exactly at the extra-unit count.
constexpr size_t kUnitOff = 16;
constexpr size_t kUnitSize = 32;
constexpr size_t kSecUnitCountOff = 144;
constexpr size_t kIsBatchOff = 152;
constexpr size_t kTaxSaleCountOff = 156;
constexpr size_t kTaxSaleOff = 160;
constexpr size_t kTaxPurcCountOff = 240;
constexpr size_t kTaxPurcOff = 248;
// An entry is an int32 account, four unused bytes and a double at +8. Five of them take 80 bytes,
// so the sale table at 160 ends at 240 and the purchase table at 248 ends at 328, where opVal
// starts.
constexpr size_t kTaxEntrySize = 16;
constexpr size_t kOpValOff = 328;
// These tie the part's offsets to offsets in the whole row, so a shift of the part's start or of a
// field stops the build instead of misreading stored rows.
static_assert(kAccKindPartOffset + kSecUnitCountOff == 392);
static_assert(kAccKindPartOffset + kTaxPurcOff == 496);
static_assert(kAccKindPartOffset + kOpValOff == 576);
static_assert(kAccKindPartOffset + kPrListOff == 744);

}  // namespace

// Nothing here checks which layout the bytes hold: the caller has to know from the account's group
// that this is a party, or it gets another layout's bytes read as texts and numbers.
PartyInfo AccRec::Party() const {
  const uint8_t* p = kindPart.data();
  PartyInfo v;
  std::string* addr[4] = {&v.Addr1, &v.Addr2, &v.Addr3, &v.Addr4};
  std::string* phone[4] = {&v.phoneO, &v.phoneR, &v.phoneF, &v.phoneM};
  std::string* text[4] = {&v.email, &v.cst, &v.sst, &v.pan};
  for (int i = 0; i < 4; ++i) {
    *addr[i] = GetStr(p, kAddrOff[i], 50);
    *phone[i] = GetStr(p, kPhoneOff[i], 21);
    *text[i] = GetStr(p, kTextOff[i], 51);
  }
  v.billByBill = p[kBillByBillOff];
  v.crLimit = GetI32(p, kCrLimitOff);
  v.prList = GetI32(p, kPrListOff);
  return v;
}

void AccRec::SetParty(const PartyInfo& v) {
  // The four layouts share these bytes, so the part is cleared first. Otherwise remains of another
  // layout would stay in the gaps, and operator==, which compares the part byte by byte, would see
  // a difference.
  kindPart.fill(0);
  uint8_t* p = kindPart.data();
  // These tables have to keep the order of those in Party(): entry i goes to offset i, so a swap
  // in one of them alone would exchange two fields of stored rows.
  const std::string* addr[4] = {&v.Addr1, &v.Addr2, &v.Addr3, &v.Addr4};
  const std::string* phone[4] = {&v.phoneO, &v.phoneR, &v.phoneF, &v.phoneM};
  const std::string* text[4] = {&v.email, &v.cst, &v.sst, &v.pan};
  for (int i = 0; i < 4; ++i) {
    PutStr(p, kAddrOff[i], 50, *addr[i]);
    PutStr(p, kPhoneOff[i], 21, *phone[i]);
    PutStr(p, kTextOff[i], 51, *text[i]);
  }
  p[kBillByBillOff] = v.billByBill;
  PutI32(p, kCrLimitOff, v.crLimit);
  PutI32(p, kPrListOff, v.prList);
}

TaxInfo AccRec::Tax() const {
  const uint8_t* p = kindPart.data();
  // The int32 at 8 is followed by four unused bytes, which puts roundTo at 16.
  return TaxInfo{GetF64(p, 0), GetI32(p, 8), GetF64(p, 16)};
}

void AccRec::SetTax(const TaxInfo& v) {
  kindPart.fill(0);
  uint8_t* p = kindPart.data();
  PutF64(p, 0, v.percent);
  PutI32(p, 8, v.roundType);
  PutF64(p, 16, v.roundTo);
}

DeprInfo AccRec::Depr() const {
  const uint8_t* p = kindPart.data();
  return DeprInfo{GetF64(p, 0), GetF64(p, 8), GetI32(p, 16), GetF64(p, 24)};
}

void AccRec::SetDepr(const DeprInfo& v) {
  kindPart.fill(0);
  uint8_t* p = kindPart.data();
  PutF64(p, 0, v.year);
  PutF64(p, 8, v.halfyear);
  PutI32(p, 16, v.roundType);
  PutF64(p, 24, v.roundTo);
}

ItemInfo AccRec::Item() const {
  const uint8_t* p = kindPart.data();
  ItemInfo v;
  v.minQty = GetF64(p, 0);
  v.maxQty = GetF64(p, 8);
  for (size_t i = 0; i < 4; ++i) {
    size_t o = kUnitOff + i * kUnitSize;
    v.unit[i].name = GetStr(p, o, 16);
    v.unit[i].ratio = GetF64(p, o + 16);
    v.unit[i].digits = GetI32(p, o + 24);
  }
  // Counts from the file are kept to the room of their arrays.
  v.secUnitCount = std::clamp(GetI32(p, kSecUnitCountOff), 0, 3);
  v.isBatch = GetI32(p, kIsBatchOff);
  v.taxSaleCount = std::clamp(GetI32(p, kTaxSaleCountOff), 0, 5);
  v.taxPurcCount = std::clamp(GetI32(p, kTaxPurcCountOff), 0, 5);
  // All five entries are read whatever the counts say. In a zeroed part an entry past the count
  // has acc 0, not the default -1, so the count tells which entries are in use.
  for (size_t i = 0; i < 5; ++i) {
    v.taxSale[i].acc = GetI32(p, kTaxSaleOff + i * kTaxEntrySize);
    v.taxSale[i].percent = GetF64(p, kTaxSaleOff + i * kTaxEntrySize + 8);
    v.taxPurc[i].acc = GetI32(p, kTaxPurcOff + i * kTaxEntrySize);
    v.taxPurc[i].percent = GetF64(p, kTaxPurcOff + i * kTaxEntrySize + 8);
  }
  v.opVal = GetF64(p, kOpValOff);
  return v;
}

void AccRec::SetItem(const ItemInfo& v) {
  kindPart.fill(0);
  uint8_t* p = kindPart.data();
  PutF64(p, 0, v.minQty);
  PutF64(p, 8, v.maxQty);
  for (size_t i = 0; i < 4; ++i) {
    size_t o = kUnitOff + i * kUnitSize;
    PutStr(p, o, 16, v.unit[i].name);
    PutF64(p, o + 16, v.unit[i].ratio);
    PutI32(p, o + 24, v.unit[i].digits);
  }
  PutI32(p, kSecUnitCountOff, v.secUnitCount);
  PutI32(p, kIsBatchOff, v.isBatch);
  PutI32(p, kTaxSaleCountOff, v.taxSaleCount);
  PutI32(p, kTaxPurcCountOff, v.taxPurcCount);
  for (size_t i = 0; i < 5; ++i) {
    PutI32(p, kTaxSaleOff + i * kTaxEntrySize, v.taxSale[i].acc);
    PutF64(p, kTaxSaleOff + i * kTaxEntrySize + 8, v.taxSale[i].percent);
    PutI32(p, kTaxPurcOff + i * kTaxEntrySize, v.taxPurc[i].acc);
    PutF64(p, kTaxPurcOff + i * kTaxEntrySize + 8, v.taxPurc[i].percent);
  }
  PutF64(p, kOpValOff, v.opVal);
}

void EncodeAccRec(const AccRec& r, uint8_t* out) {
  // Clears the gaps and the tail after `born` (bytes 940-967), so equal records give equal rows.
  // `out` needs room for all 968 bytes.
  std::fill(out, out + kAccRecSize, uint8_t(0));
  PutStr(out, 0, kAccNameWidth, r.name);
  PutStr(out, 51, kAccCodeWidth, r.code);
  PutStr(out, 102, kAccDescrWidth, r.descr);
  plat::PutU32(out, kAccFlagsOffset, r.flags);
  PutI32(out, 228, r.parent);
  PutF64(out, 232, r.opBal);
  // Counts and links go out with the rest, so encoding an old copy of a record would undo single
  // fields written in place since it was read.
  PutI32(out, kAccPostCountOffset, r.postCount);
  PutI32(out, kAccUseCountOffset, r.useCount);
  // Copied as raw bytes, whichever layout they hold.
  plat::PutBytes(out, kAccKindPartOffset, r.kindPart.data(), kAccKindPartSize);
  PutI32(out, kAccNextOffset, r.next);
  PutI32(out, kAccPrevOffset, r.prev);
  PutI32(out, 760, r.cusData);
  PutCcSplit(out, 764, r.dcss);
  PutI32(out, 932, r.member);
  PutI32(out, kAccBornOffset, r.born);
}

AccRec DecodeAccRec(const uint8_t* in) {
  AccRec r;
  DecodeAccRec(in, r);
  return r;
}

// Sets the same fields as EncodeAccRec writes; one left out here would keep the value of the row
// decoded before into the same record.
void DecodeAccRec(const uint8_t* in, AccRec& r) {
  r.name = GetStr(in, 0, kAccNameWidth);
  r.code = GetStr(in, 51, kAccCodeWidth);
  r.descr = GetStr(in, 102, kAccDescrWidth);
  r.flags = plat::GetU32(in, kAccFlagsOffset);
  r.parent = GetI32(in, 228);
  r.opBal = GetF64(in, 232);
  r.postCount = GetI32(in, kAccPostCountOffset);
  r.useCount = GetI32(in, kAccUseCountOffset);
  plat::GetBytes(in, kAccKindPartOffset, r.kindPart.data(), kAccKindPartSize);
  r.next = GetI32(in, kAccNextOffset);
  r.prev = GetI32(in, kAccPrevOffset);
  r.cusData = GetI32(in, 760);
  r.dcss = GetCcSplit(in, 764);
  r.member = GetI32(in, 932);
  r.born = GetI32(in, kAccBornOffset);
}

ItemUnit DecodeItemUnit(const uint8_t* in, size_t unit) {
  const uint8_t* p = in + kAccKindPartOffset;
  // A unit above 3 reads as unit 3. Unit 2 starts at 16 + 2 * 32 = 80 in the part, byte 328 of the
  // row.
  const size_t o = kUnitOff + std::min<size_t>(unit, 3) * kUnitSize;
  return ItemUnit{GetStr(p, o, 16), GetF64(p, o + 16), GetI32(p, o + 24)};
}

}  // namespace model
