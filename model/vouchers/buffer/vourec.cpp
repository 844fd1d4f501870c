// Field-by-field codecs of the voucher records. Reserved bytes are written as 0.
#include "model/vouchers/buffer/vourec.h"

#include <cstring>

#include "platform/sys/codec.h"

namespace model {

using namespace plat;

// Fills exactly kVouHdrSize bytes at `p`, which the caller must provide. Counts and handles go out
// as they stand in the struct, so whoever writes the item and account lines has to set cISplit,
// firstISplit and the like beforehand.
void VouHdr::Store(uint8_t* p) const {
  // The fields leave gaps (bytes 16 to 19, 123, 132 to 135 and 148 to 167); without the clearing,
  // whatever the caller's buffer held would reach the record.
  std::memset(p, 0, kVouHdrSize);
  PutI32(p, kNextOff, next);
  PutI32(p, kTypeOff, type);
  PutU32(p, kFlagsOff, flags);
  PutI32(p, kPartyOff, party);
  PutI32(p, kDateOff, date);
  PutI32(p, kReConDateOff, reConDate);
  PutI32(p, kCusVouIdOff, cusVouId);
  PutF64(p, kAmtPartyOff, amtParty);
  PutF64(p, kOsbAmtOff, osbAmt);
  PutI32(p, kBillRecOff, billRec);
  PutI32(p, kAdjHeadOff, adjHead);
  PutI32(p, kCISplitOff, cISplit);
  PutI32(p, kFirstISplitOff, firstISplit);
  PutI32(p, kCASplitOff, cASplit);
  PutI32(p, kFirstASplitOff, firstASplit);
  // The width counts the terminator: 25 bytes from offset 72 hold 24 characters and end at 97,
  // where vNum starts.
  PutStr(p, kRefOff, kRefWidth, ref);
  PutStr(p, kVNumOff, kVNumWidth, vNum);
  PutI32(p, kRemOff, rem);
  PutI32(p, kNoteOff, note);
  PutI32(p, kTodel2Off, todel2);
  PutI32(p, kLfaCusDataOff, lfaCusData);
  PutI32(p, kAddInfoOff, addInfo);
}

// Reads the offsets Store writes. Reserved bytes are not kept, so loading and storing a record
// zeroes them. The counts are taken unchecked; code that indexes lines by them must bound them
// first, as RoundVoucherMoney does with clamp.
void VouHdr::Load(const uint8_t* p) {
  next = GetI32(p, kNextOff);
  type = GetI32(p, kTypeOff);
  flags = GetU32(p, kFlagsOff);
  party = GetI32(p, kPartyOff);
  date = GetI32(p, kDateOff);
  reConDate = GetI32(p, kReConDateOff);
  cusVouId = GetI32(p, kCusVouIdOff);
  amtParty = GetF64(p, kAmtPartyOff);
  osbAmt = GetF64(p, kOsbAmtOff);
  billRec = GetI32(p, kBillRecOff);
  adjHead = GetI32(p, kAdjHeadOff);
  cISplit = GetI32(p, kCISplitOff);
  firstISplit = GetI32(p, kFirstISplitOff);
  cASplit = GetI32(p, kCASplitOff);
  firstASplit = GetI32(p, kFirstASplitOff);
  ref = GetStr(p, kRefOff, kRefWidth);
  vNum = GetStr(p, kVNumOff, kVNumWidth);
  rem = GetI32(p, kRemOff);
  note = GetI32(p, kNoteOff);
  todel2 = GetI32(p, kTodel2Off);
  lfaCusData = GetI32(p, kLfaCusDataOff);
  addInfo = GetI32(p, kAddInfoOff);
}

void ISplit::Store(uint8_t* p) const {
  std::memset(p, 0, kISplitSize);
  PutI32(p, kItemOff, item);
  PutF64(p, kQtyOff, qty);
  PutF64(p, kRateOff, rate);
  PutF64(p, kAmtOff, amt);
  PutF64(p, kAdjQtyOff, adjQty);
  PutU8(p, kSecUnitOff, secUnit);
  PutF64(p, kSecQtyOff, secQty);
  PutI32(p, kCusDataOff, cusData);
  PutI32(p, kBasedOnVouOff, basedOnVou);
  // Two bytes only: 64 and 65 are written, 66 and 67 stay zero, and acc follows at 68.
  PutI16(p, kBasedOnSplitOff, basedOnSplit);
  PutI32(p, kAccOff, acc);
  PutI32(p, kBatchIdOff, batchId);
  PutI32(p, kDescrOff, descr);
  // Carried through Load and Store although it lies in the reserved area; left out here, the
  // clearing above would turn a line's -1 into 0.
  PutI32(p, kMark88Off, mark88);
}

void ISplit::Load(const uint8_t* p) {
  item = GetI32(p, kItemOff);
  qty = GetF64(p, kQtyOff);
  rate = GetF64(p, kRateOff);
  amt = GetF64(p, kAmtOff);
  adjQty = GetF64(p, kAdjQtyOff);
  secUnit = GetU8(p, kSecUnitOff);
  secQty = GetF64(p, kSecQtyOff);
  cusData = GetI32(p, kCusDataOff);
  basedOnVou = GetI32(p, kBasedOnVouOff);
  basedOnSplit = GetI16(p, kBasedOnSplitOff);
  acc = GetI32(p, kAccOff);
  batchId = GetI32(p, kBatchIdOff);
  descr = GetI32(p, kDescrOff);
  mark88 = GetI32(p, kMark88Off);
}

// Sees only the record, not the split vectors of CVoucher, so nCostSplit and nOsbSplit must
// already match them.
void ASplit::Store(uint8_t* p) const {
  std::memset(p, 0, kASplitSize);
  PutI32(p, kAccOff, acc);
  PutF64(p, kAmtOff, amt);
  PutU8(p, kIsCoockedOff, isCoocked);
  PutI32(p, kCusDataOff, cusData);
  PutI32(p, kNCostSplitOff, nCostSplit);
  PutI32(p, kFirstCSplitOff, firstCSplit);
  PutI32(p, kNOsbSplitOff, nOsbSplit);
  PutI32(p, kFirstOsbOff, firstOsb);
  PutI32(p, kDescrOff, descr);
}

void ASplit::Load(const uint8_t* p) {
  acc = GetI32(p, kAccOff);
  amt = GetF64(p, kAmtOff);
  isCoocked = GetU8(p, kIsCoockedOff);
  cusData = GetI32(p, kCusDataOff);
  nCostSplit = GetI32(p, kNCostSplitOff);
  firstCSplit = GetI32(p, kFirstCSplitOff);
  nOsbSplit = GetI32(p, kNOsbSplitOff);
  firstOsb = GetI32(p, kFirstOsbOff);
  descr = GetI32(p, kDescrOff);
}

void CSplit::Store(uint8_t* p) const {
  // The fields end at byte 12; this zeroes the last four of the 16.
  std::memset(p, 0, kCSplitSize);
  PutF64(p, kAmtOff, amt);
  PutI32(p, kCostOff, cost);
}

void CSplit::Load(const uint8_t* p) {
  amt = GetF64(p, kAmtOff);
  cost = GetI32(p, kCostOff);
}

// Needs no clearing, because one double and four int32 fill all 24 bytes. A field removed or moved
// so as to leave a gap would need the memset the other records have.
void OsbSplit::Store(uint8_t* p) const {
  PutF64(p, kAmtOff, amt);
  PutI32(p, kBillOff, bill);
  PutI32(p, kVouOff, vou);
  PutI32(p, kLineOff, line);
  PutI32(p, kNextOff, next);
}

void OsbSplit::Load(const uint8_t* p) {
  amt = GetF64(p, kAmtOff);
  bill = GetI32(p, kBillOff);
  vou = GetI32(p, kVouOff);
  line = GetI32(p, kLineOff);
  next = GetI32(p, kNextOff);
}

void DayRec::Store(uint8_t* p) const {
  PutI32(p, 0, first);
  PutI32(p, 4, last);
}

// Takes the bytes as they are: a zero-filled record gives 0 and 0, not the -1 defaults.
void DayRec::Load(const uint8_t* p) {
  first = GetI32(p, 0);
  last = GetI32(p, 4);
}

void RegTotRec::Store(uint8_t* p) const {
  std::memset(p, 0, kRegTotRecSize);
  for (int t = 0; t < 24; ++t) {
    // The slot index is the voucher type. Type 23 has its amount at 368 and its count at 376,
    // leaving 380 to 383 reserved.
    PutF64(p, t * kSlotSize, amount[t]);
    PutI32(p, t * kSlotSize + 8, count[t]);
  }
}

void RegTotRec::Load(const uint8_t* p) {
  for (int t = 0; t < 24; ++t) {
    amount[t] = GetF64(p, t * kSlotSize);
    count[t] = GetI32(p, t * kSlotSize + 8);
  }
}

// These checks tie the last field plus its reserved tail to the record size, here 144 + 4 + 20 =
// 168. They don't catch an overlap between fields in the middle.
static_assert(VouHdr::kAddInfoOff + 4 + 20 == kVouHdrSize);
// 97 + 26 + 1 = 124: one padding byte keeps rem on a multiple of four.
static_assert(VouHdr::kVNumOff + kVNumWidth + 1 == VouHdr::kRemOff);
static_assert(VouHdr::kRefOff + kRefWidth == VouHdr::kVNumOff);
static_assert(ISplit::kMark88Off + 4 + 4 == kISplitSize);
static_assert(ASplit::kDescrOff + 4 + 12 == kASplitSize);
// 20 + 4 = 24, with no tail, which OsbSplit::Store relies on.
static_assert(OsbSplit::kNextOff + 4 == kOsbSplitSize);
static_assert(RegTotRec::kSlotSize * 24 == kRegTotRecSize);

}  // namespace model
