// CompHdr, UserRec and TypeRights: every named offset, sizes, defaults and presets.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/company/comphdr.h"
#include "platform/sys/codec.h"

using namespace core;

// Pins the encoded company header to fixed byte positions, so a field that moves or changes width
// fails here. The layout tests set fields in a CompHdr, turn it into bytes through Encoded and
// read them back at literal offsets without going through Decode. The round trip runs the other
// way, from patterned bytes through Decode and Encode. The last two tests check values instead of
// positions: what InitCompHdr and ApplyPreset leave behind.
static_assert(CompHdr::kSize == 83488);
static_assert(UserRec::kSize == 1600);
static_assert(TypeRights::kSize == 10);
// The user table starts at 320, so ending at 80320 leaves room for 50 records of 1600 bytes.
// Changing kMaxUsers or the record size would shift the fields behind it.
static_assert(CompHdr::kUsersOffset + kMaxUsers * UserRec::kSize == 80320);

namespace {

std::vector<uint8_t> Encoded(const CompHdr& h) {
  // The filler is not zero, so a byte that Encode skips stays 0xEE and cannot pass for an encoded
  // zero.
  std::vector<uint8_t> b(CompHdr::kSize, 0xEE);
  h.Encode(b.data());
  return b;
}

}  // namespace

// Each int32 word of the header lands at its offset.
TEST(CompHdr, IntWordsAtTheirOffsets) {
  struct Case {
    size_t offset;
    std::function<void(CompHdr&, int32_t)> set;
  } cases[] = {
      {0, [](CompHdr& h, int32_t v) { h.version = v; }},
      {300, [](CompHdr& h, int32_t v) { h.bookStart = v; }},
      {304, [](CompHdr& h, int32_t v) { h.booksCount = v; }},
      {308, [](CompHdr& h, int32_t v) { h.firstMonth = v; }},
      {312, [](CompHdr& h, int32_t v) { h.curDate = v; }},
      {316, [](CompHdr& h, int32_t v) { h.digits = v; }},
      {80320, [](CompHdr& h, int32_t v) { h.isInv = v; }},
      {80324, [](CompHdr& h, int32_t v) { h.isCost = v; }},
      {80328, [](CompHdr& h, int32_t v) { h.useBills = v; }},
      {80332, [](CompHdr& h, int32_t v) { h.isBatch = v; }},
      {80336, [](CompHdr& h, int32_t v) { h.lastVouDate = v; }},
      {80340, [](CompHdr& h, int32_t v) { h.isConsol = v; }},
      {80344, [](CompHdr& h, int32_t v) { h.useOrders = v; }},
      {80348, [](CompHdr& h, int32_t v) { h.postItemsBits = uint32_t(v); }},
      {80352, [](CompHdr& h, int32_t v) { h.accSearchMask = v; }},
      {80356, [](CompHdr& h, int32_t v) { h.itemSearchMask = v; }},
      {80360, [](CompHdr& h, int32_t v) { h.lastUser = v; }},
      {80364, [](CompHdr& h, int32_t v) { h.firstAccs[0][0] = v; }},
      {80364 + 40 * 23 + 36, [](CompHdr& h, int32_t v) { h.firstAccs[23][9] = v; }},
      {83328, [](CompHdr& h, int32_t v) { h.showNote = v; }},
      {83332, [](CompHdr& h, int32_t v) { h.askDiscount = v; }},
      {83336, [](CompHdr& h, int32_t v) { h.discountPercent = v; }},
      {83340, [](CompHdr& h, int32_t v) { h.osbSlab[0] = v; }},
      {83384, [](CompHdr& h, int32_t v) { h.osbSlab[11] = v; }},
      {83388, [](CompHdr& h, int32_t v) { h.osbSlabCount = v; }},
      {83392, [](CompHdr& h, int32_t v) { h.reconFrom = v; }},
      {83396, [](CompHdr& h, int32_t v) { h.reconTo = v; }},
      {83400, [](CompHdr& h, int32_t v) { h.lockDate = v; }},
      {83404, [](CompHdr& h, int32_t v) { h.itemAccSide1 = v; }},
      {83408, [](CompHdr& h, int32_t v) { h.itemAccSide0 = v; }},
      {83412, [](CompHdr& h, int32_t v) { h.compType = v; }},
      {83416, [](CompHdr& h, int32_t v) { h.multiUser = v; }},
      {83420, [](CompHdr& h, int32_t v) { h.dateFormat = v; }},
      {83424, [](CompHdr& h, int32_t v) { h.vnumYearMonth = v; }},
      {83428, [](CompHdr& h, int32_t v) { h.devItems = v; }},
      {83432, [](CompHdr& h, int32_t v) { h.cashInJournal = v; }},
      {83436, [](CompHdr& h, int32_t v) { h.osItemViewBits = uint32_t(v); }},
      {83444, [](CompHdr& h, int32_t v) { h.qtyDigits = v; }},
      {83448, [](CompHdr& h, int32_t v) { h.optionBits = uint32_t(v); }},
      {83452, [](CompHdr& h, int32_t v) { h.devAccounts = v; }},
  };
  for (const Case& c : cases) {
    CompHdr h;
    // The four bytes of the value all differ, so a wrong byte order or a shift by one byte changes
    // what is read back.
    c.set(h, 0x12345678);
    auto b = Encoded(h);
    EXPECT_EQ(plat::GetI32(b.data(), c.offset), 0x12345678) << "offset " << c.offset;
    // Nothing else carries the value: the word decodes back from its offset.
    CompHdr back;
    back.Decode(b.data());
    // The literal offset above catches Encode and Decode agreeing on a wrong place; this
    // comparison catches Decode reading from somewhere else than Encode writes.
    EXPECT_EQ(Encoded(back), b) << "offset " << c.offset;
  }
}

TEST(CompHdr, TextFieldsAtTheirOffsetsAndWidths) {
  CompHdr h;
  // Twelve characters and the terminator fill the 13 bytes exactly, and the name follows at 4 + 13
  // = 17 with no gap.
  h.folder = "ABCDE000.cmp";
  h.name = std::string(60, 'N');  // cut to 49 + terminator
  h.addr1 = "a1";
  h.addr4 = "a4";
  h.currHigh = "Rs.";
  h.currLow = "Paise";
  h.note = std::string(2100, 'x');
  auto b = Encoded(h);
  EXPECT_EQ(plat::GetStr(b.data(), 4, 13), "ABCDE000.cmp");
  EXPECT_EQ(plat::GetStr(b.data(), 17, 50), std::string(49, 'N'));
  // Looks at the raw byte, because the width passed to GetStr could hide a missing terminator. The
  // 0xEE filler makes it fail if nothing was written.
  EXPECT_EQ(b[17 + 49], 0);
  EXPECT_EQ(plat::GetStr(b.data(), 67, 50), "a1");
  EXPECT_EQ(plat::GetStr(b.data(), 217, 50), "a4");
  EXPECT_EQ(plat::GetStr(b.data(), 267, 16), "Rs.");
  EXPECT_EQ(plat::GetStr(b.data(), 283, 16), "Paise");
  EXPECT_EQ(plat::GetStr(b.data(), 81324, 2001).size(), 2000u);
}

TEST(UserRec, FieldsAtTheirOffsets) {
  CompHdr h;
  // A record other than the first makes the 1600-byte stride count: user 7 starts at 320 + 11200 =
  // 11520.
  UserRec& u = h.users[7];
  u.name = "Ravi";
  u.pwHash = 0x11;
  u.maskA = 0x80000001u;
  u.maskB = 1;
  u.types[0].flags = 0xF8;
  u.types[23].viewDays = 30;
  u.preset = 2;
  u.ccAccess = 4;
  u.ccMask = 0x5;
  u.maxDiscount = 12.5;
  u.inUse = 1;
  u.amtInMillions = 1;
  u.skin = -1;
  u.hideZeros = 1;
  u.monthlySummary = 1;
  u.returnForNext = 1;
  u.dateToday = 1;
  u.shortcutSet = 9;
  u.shortcutSets[9][0] = 'S';
  u.browserUpdateMode = 3;
  u.res1536[63] = 0x7F;
  auto b = Encoded(h);
  const uint8_t* p = b.data() + 320 + 1600 * 7;
  EXPECT_EQ(plat::GetStr(p, 0, 24), "Ravi");
  EXPECT_EQ(plat::GetI32(p, 24), 0x11);
  EXPECT_EQ(plat::GetU32(p, 32), 0x80000001u);
  EXPECT_EQ(plat::GetU32(p, 36), 1u);
  EXPECT_EQ(plat::GetU16(p, 40), 0xF8);
  // The rights table starts at 40 with 10 bytes per type, so type 23 begins at 270 and its
  // viewDays sits 8 bytes further, at 278.
  EXPECT_EQ(plat::GetI16(p, 40 + 230 + 8), 30);
  EXPECT_EQ(plat::GetI32(p, 280), 2);
  EXPECT_EQ(plat::GetI32(p, 284), 4);
  EXPECT_EQ(plat::GetU32(p, 288), 5u);
  EXPECT_EQ(plat::GetF64(p, 296), 12.5);
  EXPECT_EQ(plat::GetI32(p, 320), 1);
  EXPECT_EQ(plat::GetI32(p, 324), 1);
  EXPECT_EQ(plat::GetI32(p, 328), -1);
  EXPECT_EQ(plat::GetI32(p, 332), 1);
  EXPECT_EQ(plat::GetI32(p, 336), 1);
  EXPECT_EQ(plat::GetI32(p, 344), 1);
  EXPECT_EQ(plat::GetI32(p, 360), 1);
  EXPECT_EQ(plat::GetI32(p, 368), 9);
  // Sets are 116 bytes apart, so set 9 starts at 1416 and ends at 1532, where browserUpdateMode
  // follows.
  EXPECT_EQ(p[372 + 116 * 9], 'S');
  EXPECT_EQ(plat::GetI32(p, 1532), 3);
  EXPECT_EQ(p[1599], 0x7F);
}

// Reserved and unknown bytes survive a decode and encode.
TEST(CompHdr, RoundTripKeepsEveryByte) {
  std::vector<uint8_t> b(CompHdr::kSize);
  // The multiplier is odd, so any 256 bytes in a row hold all 256 values, and a moved or dropped
  // byte shows up.
  for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 131 + 7);
  // Text fields must hold terminated texts to round-trip; give them zeros.
  for (size_t off : {size_t(4 + 12), size_t(17 + 49), size_t(67 + 49), size_t(117 + 49), size_t(167 + 49),
                     size_t(217 + 49), size_t(267 + 15), size_t(283 + 15), size_t(81324 + 2000)})
    b[off] = 0;
  for (int u = 0; u < kMaxUsers; ++u) b[320 + 1600 * size_t(u) + 23] = 0;
  // Bytes after a terminator are not kept (texts are zero-padded); zero them.
  auto zeroAfter = [&](size_t off, size_t width) {
    size_t n = 0;
    while (n < width && b[off + n]) ++n;
    // Example: the pattern itself is zero at 211, inside the field at 167. That text ends after 44
    // characters, and bytes 212 to 216 must be cleared because Encode would write zeros there.
    for (size_t i = n; i < width; ++i) b[off + i] = 0;
  };
  zeroAfter(4, 13);
  zeroAfter(17, 50);
  zeroAfter(67, 50);
  zeroAfter(117, 50);
  zeroAfter(167, 50);
  zeroAfter(217, 50);
  zeroAfter(267, 16);
  zeroAfter(283, 16);
  zeroAfter(81324, 2001);
  for (int u = 0; u < kMaxUsers; ++u) zeroAfter(320 + 1600 * size_t(u), 24);
  CompHdr h;
  h.Decode(b.data());
  // Starts from zeros, not from a copy of the input, so a reserved byte that Encode fails to write
  // differs from the pattern.
  std::vector<uint8_t> out(CompHdr::kSize, 0);
  h.Encode(out.data());
  EXPECT_EQ(out, b);
}

TEST(CompHdr, NewCompanyDefaults) {
  CompHdr h;
  // The month argument counts from 1 but firstMonth counts from 0, so 3 is April. February 2025
  // falls before April, and the books therefore start in 2024.
  InitCompHdr(h, 2025, 2);
  EXPECT_EQ(h.bookStart, 2024);
  EXPECT_EQ(h.firstMonth, 3);
  InitCompHdr(h, 2025, 4);
  EXPECT_EQ(h.bookStart, 2025);
  EXPECT_EQ(h.firstMonth, 3);
  EXPECT_EQ(h.version, 901133);
  EXPECT_EQ(h.digits, 2);
  EXPECT_EQ(h.qtyDigits, 2);
  EXPECT_EQ(h.currHigh, "Rs.");
  EXPECT_EQ(h.currLow, "Paise");
  EXPECT_EQ(h.accSearchMask, -1);
  EXPECT_EQ(h.itemSearchMask, -1);
  EXPECT_EQ(h.isInv, 1);
  EXPECT_EQ(h.osbSlabCount, 4);
  // Only the first osbSlabCount entries of the table are compared. The outer parentheses keep the
  // macro from splitting the braced lists at their commas.
  EXPECT_EQ((std::array<int32_t, 4>{h.osbSlab[0], h.osbSlab[1], h.osbSlab[2], h.osbSlab[3]}),
            (std::array<int32_t, 4>{30, 60, 90, 120}));
  EXPECT_EQ(h.reconFrom, -1);
  EXPECT_EQ(h.reconTo, -1);
  const UserRec& admin = h.users[0];
  EXPECT_EQ(admin.name, "Admin");
  EXPECT_EQ(admin.inUse, 1);
  EXPECT_EQ(admin.pwHash, 0);
  EXPECT_EQ(admin.monthlySummary, 1);
  EXPECT_EQ(admin.returnForNext, 1);
  EXPECT_EQ(admin.confirmAccept, 1);
  EXPECT_EQ(admin.confirmDiscard, 1);
  EXPECT_EQ(admin.maxDiscount, 100.0);
  EXPECT_EQ(h.users[1].inUse, 0);

  // Reuses the filled header, so isInv has to be written as 0 over the 1 left by the earlier call.
  InitCompHdr(h, 2025, 6, true);  // the keyboard tutorial
  EXPECT_EQ(h.isInv, 0);
  EXPECT_EQ(h.users[0].editDate, 1);
}

TEST(UserRec, Presets) {
  UserRec u;
  ApplyPreset(u, kPresetOperator);
  EXPECT_EQ(u.maskA, 0x4048u);
  EXPECT_EQ(u.maskB, 0u);
  EXPECT_EQ(u.ccAccess, 2);
  for (const TypeRights& t : u.types) {
    EXPECT_EQ(t.flags, 0xF8);
    EXPECT_EQ(t.addDays, 30);
    EXPECT_EQ(t.deleteDays, 30);
    EXPECT_EQ(t.editDays, 30);
    EXPECT_EQ(t.viewDays, 30);
  }
  // The same record is reused on purpose. A preset replaces the mask: adding bits to the
  // operator's 0x4048 would give 0x4049 here, not 0x1.
  ApplyPreset(u, kPresetAdmin);
  EXPECT_EQ(u.maskA, 0x1u);
  EXPECT_EQ(u.ccAccess, 1);
  ApplyPreset(u, kPresetReadOnly);
  EXPECT_EQ(u.maskA, 0x2u);
  // Custom starts from the operator's mask, whatever was there before (0x2 here); only the stored
  // preset number tells the two apart in these checks.
  ApplyPreset(u, kPresetCustom);
  EXPECT_EQ(u.maskA, 0x4048u);
  EXPECT_EQ(u.preset, kPresetCustom);
  // Rows are looked up by position, so inserting or reordering rows in the table breaks these two
  // checks.
  EXPECT_EQ(kPermissionRows[18].maskA, 0x400000u);
  EXPECT_EQ(kPermissionRows[2].maskB, 0x1u);
}
