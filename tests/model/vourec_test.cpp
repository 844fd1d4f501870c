// Byte layouts of the voucher records: every field at its offset, reserved
// bytes zero, and a load of a stored record giving the record back.
#include "model/vouchers/buffer/vourec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "model/vouchers/numbering/vnumrec.h"
#include "model/vouchers/buffer/batchrec.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

using plat::GetF64;
using plat::GetI16;
using plat::GetI32;
using plat::GetStr;
using plat::GetU8;

// Checks that every byte outside the given [offset, offset + width) fields is 0.
void ExpectReservedZero(const std::vector<uint8_t>& rec,
                        std::initializer_list<std::pair<size_t, size_t>> fields) {
  // Adjacent fields may be given as one merged range, and the set makes overlaps harmless. The
  // tests fill the record with 0xEE before Store, so a reserved byte that Store skips still reads
  // 0xEE and fails here.
  std::set<size_t> used;
  for (auto [off, width] : fields)
    for (size_t i = off; i < off + width; ++i) used.insert(i);
  for (size_t i = 0; i < rec.size(); ++i)
    if (!used.count(i)) {
      EXPECT_EQ(rec[i], 0) << "reserved byte " << i;
    }
}

// The sizes are literal numbers on purpose. Each one is the stride of records in a file, so a
// field added to a record must fail here before existing files are read at the wrong positions.
TEST(VoucherRecords, SizesOfEveryFile) {
  EXPECT_EQ(kVouHdrSize, 168u);
  EXPECT_EQ(kISplitSize, 96u);
  EXPECT_EQ(kASplitSize, 56u);
  EXPECT_EQ(kCSplitSize, 16u);
  EXPECT_EQ(kOsbSplitSize, 24u);
  EXPECT_EQ(kDayRecSize, 8u);
  // 24 slots of 16 bytes each, the same slot step DayAndRegisterTotals uses below.
  EXPECT_EQ(kRegTotRecSize, 384u);
  EXPECT_EQ(kStatRecSize, 4u);
  EXPECT_EQ(kBatchRecSize, 80u);
  EXPECT_EQ(kVNumSerSize, 112u);
  EXPECT_EQ(kVNumBlockSize, 26624u);
}

TEST(VoucherRecords, HeaderFieldsAtTheirOffsets) {
  VouHdr h;
  // Dates pack a zero-based month, counted on from the base year, above a zero-based day: (14 <<
  // 8) | 3 is 4 March of the year after the base year.
  h.next = 7; h.type = 5; h.flags = 0x4c1; h.party = 42; h.date = (14 << 8) | 3;
  h.reConDate = (15 << 8) | 9; h.cusVouId = 3; h.amtParty = -1234.5; h.osbAmt = 100.25;
  h.billRec = 11; h.adjHead = 12; h.cISplit = 500; h.firstISplit = 13; h.cASplit = 100;
  h.firstASplit = 14; h.ref = "REF-0123456789-0123456789ABC"; h.vNum = "Sale0001";
  h.rem = 15; h.note = 16; h.todel2 = -1; h.lfaCusData = 17; h.addInfo = 18;
  // A non-zero fill proves that Store writes the whole record, gaps included, and does not rely on
  // a cleared buffer.
  std::vector<uint8_t> r(kVouHdrSize, 0xEE);
  h.Store(r.data());
  EXPECT_EQ(GetI32(r.data(), 0), 7);
  EXPECT_EQ(GetI32(r.data(), 4), 5);
  EXPECT_EQ(GetI32(r.data(), 8), 0x4c1);
  EXPECT_EQ(GetI32(r.data(), 12), 42);
  EXPECT_EQ(GetI32(r.data(), 20), (14 << 8) | 3);
  EXPECT_EQ(GetI32(r.data(), 24), (15 << 8) | 9);
  EXPECT_EQ(GetI32(r.data(), 28), 3);
  EXPECT_EQ(GetF64(r.data(), 32), -1234.5);
  EXPECT_EQ(GetF64(r.data(), 40), 100.25);
  EXPECT_EQ(GetI32(r.data(), 48), 11);
  EXPECT_EQ(GetI32(r.data(), 52), 12);
  EXPECT_EQ(GetI32(r.data(), 56), 500);
  EXPECT_EQ(GetI32(r.data(), 60), 13);
  EXPECT_EQ(GetI32(r.data(), 64), 100);
  EXPECT_EQ(GetI32(r.data(), 68), 14);
  // ref keeps 24 characters and its terminator in 25 bytes.
  EXPECT_EQ(GetStr(r.data(), 72, 25), "REF-0123456789-012345678");
  // The last byte of the ref field, 72 + 24, has to be the terminator even though the text given
  // was longer than the field.
  EXPECT_EQ(r[96], 0);
  EXPECT_EQ(GetStr(r.data(), 97, 26), "Sale0001");
  EXPECT_EQ(GetI32(r.data(), 124), 15);
  EXPECT_EQ(GetI32(r.data(), 128), 16);
  EXPECT_EQ(GetI32(r.data(), 136), -1);
  EXPECT_EQ(GetI32(r.data(), 140), 17);
  EXPECT_EQ(GetI32(r.data(), 144), 18);
  // The ranges run fields together: {20, 103} reaches from the date to the end of vNum at 123.
  // That leaves 16 to 19, 123, 132 to 135 and 148 to 167 as the bytes that must be zero.
  ExpectReservedZero(r, {{0, 16}, {20, 103}, {124, 8}, {136, 12}});
  VouHdr back;
  back.Load(r.data());
  // The record kept only 24 characters of ref, so the original is cut to the same length before
  // the two are compared.
  h.ref.resize(24);
  EXPECT_EQ(back, h);
}

TEST(VoucherRecords, ItemLineFieldsAtTheirOffsets) {
  ISplit s;
  s.item = 9; s.qty = -2.5; s.rate = 10; s.amt = -25; s.adjQty = 1.5; s.secUnit = 2;
  s.secQty = -5; s.cusData = 33; s.basedOnVou = 44; s.basedOnSplit = 3; s.acc = 55;
  s.batchId = 66; s.descr = 77;
  std::vector<uint8_t> r(kISplitSize, 0xEE);
  s.Store(r.data());
  EXPECT_EQ(GetI32(r.data(), 0), 9);
  EXPECT_EQ(GetF64(r.data(), 8), -2.5);
  EXPECT_EQ(GetF64(r.data(), 16), 10);
  EXPECT_EQ(GetF64(r.data(), 24), -25);
  EXPECT_EQ(GetF64(r.data(), 32), 1.5);
  EXPECT_EQ(GetU8(r.data(), 40), 2);
  EXPECT_EQ(GetF64(r.data(), 48), -5);
  EXPECT_EQ(GetI32(r.data(), 56), 33);
  EXPECT_EQ(GetI32(r.data(), 60), 44);
  EXPECT_EQ(GetI16(r.data(), 64), 3);
  EXPECT_EQ(GetI32(r.data(), 68), 55);
  EXPECT_EQ(GetI32(r.data(), 72), 66);
  EXPECT_EQ(GetI32(r.data(), 76), 77);
  EXPECT_EQ(GetI32(r.data(), 88), -1);  // a new line carries -1 there
  // Bytes 88 to 91 hold -1, so they must be listed as used although the test sets no field there.
  // The gaps checked are 4 to 7, 41 to 47, 66 to 67, 80 to 87 and 92 to 95.
  ExpectReservedZero(r, {{0, 4}, {8, 33}, {48, 18}, {68, 12}, {88, 4}});
  ISplit back;
  back.Load(r.data());
  EXPECT_EQ(back, s);
}

TEST(VoucherRecords, AccountLineSplitAndAdjustmentLayouts) {
  ASplit a;
  a.acc = 3; a.amt = 99.5; a.isCoocked = 1; a.cusData = 4; a.nCostSplit = 2;
  a.firstCSplit = 5; a.nOsbSplit = 1; a.firstOsb = 6; a.descr = 7;
  std::vector<uint8_t> r(kASplitSize, 0xEE);
  a.Store(r.data());
  EXPECT_EQ(GetI32(r.data(), 0), 3);
  EXPECT_EQ(GetF64(r.data(), 8), 99.5);
  EXPECT_EQ(GetU8(r.data(), 16), 1);
  EXPECT_EQ(GetI32(r.data(), 20), 4);
  EXPECT_EQ(GetI32(r.data(), 24), 2);
  EXPECT_EQ(GetI32(r.data(), 28), 5);
  EXPECT_EQ(GetI32(r.data(), 32), 1);
  EXPECT_EQ(GetI32(r.data(), 36), 6);
  EXPECT_EQ(GetI32(r.data(), 40), 7);
  // {20, 24} covers the six 32-bit fields from cusData to descr. The one-byte flag at 16 leaves 17
  // to 19 empty, and 44 to 55 are the tail.
  ExpectReservedZero(r, {{0, 4}, {8, 9}, {20, 24}});
  ASplit aBack;
  aBack.Load(r.data());
  EXPECT_EQ(aBack, a);

  CSplit c{12.5, 8};
  std::vector<uint8_t> cr(kCSplitSize, 0xEE);
  c.Store(cr.data());
  EXPECT_EQ(GetF64(cr.data(), 0), 12.5);
  EXPECT_EQ(GetI32(cr.data(), 8), 8);
  ExpectReservedZero(cr, {{0, 12}});

  OsbSplit o{-50, 10, 20, 3, -1};
  // One double and four 32-bit fields fill all 24 bytes, so there is no gap to check and no 0xEE
  // fill is needed.
  std::vector<uint8_t> orr(kOsbSplitSize);
  o.Store(orr.data());
  EXPECT_EQ(GetF64(orr.data(), 0), -50);
  EXPECT_EQ(GetI32(orr.data(), 8), 10);
  EXPECT_EQ(GetI32(orr.data(), 12), 20);
  EXPECT_EQ(GetI32(orr.data(), 16), 3);
  EXPECT_EQ(GetI32(orr.data(), 20), -1);
  OsbSplit oBack;
  oBack.Load(orr.data());
  EXPECT_EQ(oBack, o);
}

TEST(VoucherRecords, DayAndRegisterTotals) {
  DayRec d{4, 9};
  uint8_t dr[kDayRecSize];
  d.Store(dr);
  EXPECT_EQ(GetI32(dr, 0), 4);
  EXPECT_EQ(GetI32(dr, 4), 9);

  // The first and last slots are enough to pin the step: slot 23 starts at 23 * 16 = 368 and ends
  // exactly at the record size of 384.
  RegTotRec t;
  t.amount[0] = 1.5; t.count[0] = 2;
  t.amount[23] = 7.25; t.count[23] = 3;
  std::vector<uint8_t> r(kRegTotRecSize, 0xEE);
  t.Store(r.data());
  EXPECT_EQ(GetF64(r.data(), 0), 1.5);
  EXPECT_EQ(GetI32(r.data(), 8), 2);
  EXPECT_EQ(GetF64(r.data(), 23 * 16), 7.25);
  EXPECT_EQ(GetI32(r.data(), 23 * 16 + 8), 3);
  // A slot is an 8-byte amount, a 4-byte count and 4 unused bytes, which must be zero in untouched
  // slots too.
  for (int s = 0; s < 24; ++s) EXPECT_EQ(GetI32(r.data(), s * 16 + 12), 0);
  RegTotRec back;
  back.Load(r.data());
  EXPECT_EQ(back, t);
}

TEST(VoucherRecords, DayNumbersGiveEveryMonth31Slots) {
  struct C { int32_t date, day; };
  // The number is month * 31 + day, so day 30 of month 0 and day 0 of month 1 are neighbours at 30
  // and 31, and (12 << 8) | 27 gives 399. Short months leave slots unused, which is what lets the
  // number turn back into a date without a calendar.
  const C cases[] = {{0, 0}, {30, 30}, {(1 << 8) | 0, 31}, {(12 << 8) | 27, 12 * 31 + 27}};
  for (const C& c : cases) {
    EXPECT_EQ(DayNumber(c.date), c.day);
    EXPECT_EQ(DayNumberDate(c.day), c.date);
  }
}

TEST(VoucherRecords, BatchRowLayout) {
  BatchRec b;
  b.balance = 4.5; b.item = 12; b.name = "LOT-7"; b.mfgDate = (3 << 8) | 1; b.nDays = 90;
  b.openSlot = 2;
  std::vector<uint8_t> r(kBatchRecSize, 0xEE);
  b.Store(r.data());
  EXPECT_EQ(GetF64(r.data(), 0), 4.5);
  EXPECT_EQ(GetI32(r.data(), 12), 12);
  EXPECT_EQ(GetStr(r.data(), 16, 52), "LOT-7");
  EXPECT_EQ(GetI32(r.data(), 68), (3 << 8) | 1);
  EXPECT_EQ(GetI32(r.data(), 72), 90);
  EXPECT_EQ(GetI32(r.data(), 76), 2);
  // {12, 9} is the item and just the five letters of "LOT-7". The rest of the 52-byte name field,
  // from 21 to 67, must therefore be zero and not leftovers of the buffer.
  ExpectReservedZero(r, {{0, 8}, {12, 9}, {68, 12}});
  BatchRec back;
  back.Load(r.data());
  EXPECT_EQ(back, b);
}

}  // namespace
}  // namespace model
