// On-disk layouts of the books: AccRec, GrpRec, PostRow, matrix nodes, and
// the static tables of predefined groups and group aliases.
#include <gtest/gtest.h>

#include <vector>

#include "model/accounts/accrec.h"
#include "model/accounts/amat.h"
#include "model/groups/grprec.h"
#include "model/accounts/postrow.h"
#include "platform/sys/codec.h"

namespace {

using namespace model;

// Fixes the file format by encoding filled records and reading single fields back at literal byte
// offsets. A round trip alone would still pass if encoder and decoder moved together, so the
// decode checks only add to the offset checks. Changing an offset or width here means that files
// already written would be read wrongly. The last two tests compare the predefined group table and
// the alias lookup with literal values; no test here needs a company folder.
TEST(BooksRecords, AccRecFieldsSitAtTheirOffsets) {
  AccRec r;
  r.name = "Alpha";
  r.code = "A-1";
  r.descr = "first";
  r.flags = kAccLocked;
  r.parent = 28;
  r.opBal = -12.5;
  r.postCount = 7;
  r.useCount = 11;
  r.next = 9;
  r.prev = 3;
  r.cusData = 44;
  r.dcss.dcssType = 2;
  r.dcss.count = 1;
  r.dcss.entries[0] = {5, 2500};
  r.member = 2;
  PartyInfo p;
  p.Addr1 = "Line 1";
  p.Addr4 = "Line 4";
  p.phoneM = "98765";
  p.pan = "PAN9";
  p.billByBill = 1;
  p.crLimit = 30;
  p.prList = 3;
  r.SetParty(p);
  std::vector<uint8_t> b(kAccRecSize);
  EncodeAccRec(r, b.data());
  EXPECT_EQ(plat::GetStr(b.data(), 0, 51), "Alpha");
  EXPECT_EQ(plat::GetStr(b.data(), 51, 51), "A-1");
  // The text fields follow one another without gaps: 51 + 51 = 102, and 102 + 122 = 224, where the
  // flags begin.
  EXPECT_EQ(plat::GetStr(b.data(), 102, 122), "first");
  EXPECT_EQ(plat::GetU32(b.data(), 224), kAccLocked);
  EXPECT_EQ(plat::GetI32(b.data(), 228), 28);
  EXPECT_EQ(plat::GetF64(b.data(), 232), -12.5);
  EXPECT_EQ(plat::GetI32(b.data(), 240), 7);
  EXPECT_EQ(plat::GetI32(b.data(), 244), 11);
  // The kind part starts at 248, and its four address lines take 50 bytes each, which puts the
  // fourth at 248 + 3 * 50 = 398.
  EXPECT_EQ(plat::GetStr(b.data(), 248, 50), "Line 1");
  EXPECT_EQ(plat::GetStr(b.data(), 398, 50), "Line 4");
  EXPECT_EQ(plat::GetStr(b.data(), 511, 21), "98765");
  EXPECT_EQ(plat::GetStr(b.data(), 685, 51), "PAN9");
  EXPECT_EQ(b[736], 1);
  // The flag before this is a single byte at 736; the next integer starts at the following
  // multiple of four.
  EXPECT_EQ(plat::GetI32(b.data(), 740), 30);
  EXPECT_EQ(plat::GetI32(b.data(), 744), 3);
  EXPECT_EQ(plat::GetI32(b.data(), 752), 9);
  EXPECT_EQ(plat::GetI32(b.data(), 756), 3);
  EXPECT_EQ(plat::GetI32(b.data(), 760), 44);
  EXPECT_EQ(plat::GetI32(b.data(), 764), 2);
  EXPECT_EQ(plat::GetI32(b.data(), 768), 1);
  EXPECT_EQ(plat::GetI32(b.data(), 772), 5);
  EXPECT_EQ(plat::GetI32(b.data(), 776), 2500);
  // The split list has room for 20 entries of 8 bytes whatever its count says: 772 + 20 * 8 = 932,
  // where member follows.
  EXPECT_EQ(plat::GetI32(b.data(), 932), 2);
  AccRec back = DecodeAccRec(b.data());
  EXPECT_EQ(back.name, "Alpha");
  EXPECT_EQ(back.Party().pan, "PAN9");
  EXPECT_EQ(back.dcss, r.dcss);
  EXPECT_EQ(back.member, 2);
  EXPECT_EQ(back.useCount, 11);
}

TEST(BooksRecords, ItemTaxAndDeprPartsSitAtTheirOffsets) {
  AccRec r;
  ItemInfo it;
  it.minQty = 1;
  it.maxQty = 2;
  it.unit[0] = {"kg", 1, 3};
  it.unit[3] = {"ton", 1000, 0};
  it.secUnitCount = 3;
  it.isBatch = 1;
  it.taxSaleCount = 1;
  it.taxSale[0] = {12, 5.0};
  it.taxPurcCount = 1;
  // Entry 4 lies past the count of 1 on purpose: the encoder stores the whole array, and the
  // decoder gives the entry back.
  it.taxPurc[4] = {13, 7.5};
  it.opVal = 99.5;
  r.SetItem(it);
  std::vector<uint8_t> b(kAccRecSize);
  EncodeAccRec(r, b.data());
  EXPECT_EQ(plat::GetF64(b.data(), 256), 2.0);
  EXPECT_EQ(plat::GetStr(b.data(), 264, 16), "kg");
  EXPECT_EQ(plat::GetI32(b.data(), 288), 3);
  // A unit takes 32 bytes: text at 0, a double at 16 and an integer at 24. The fourth one is
  // therefore at 3 * 32 = 96, and the four together end at 392, where the secondary unit count
  // sits.
  EXPECT_EQ(plat::GetStr(b.data(), 264 + 96, 16), "ton");
  EXPECT_EQ(plat::GetF64(b.data(), 264 + 96 + 16), 1000.0);
  EXPECT_EQ(plat::GetI32(b.data(), 392), 3);
  EXPECT_EQ(plat::GetI32(b.data(), 400), 1);
  EXPECT_EQ(plat::GetI32(b.data(), 404), 1);
  // Tax entries take 16 bytes, with the percentage 8 bytes in. Five of them from 408 end at 488,
  // the place of the purchase tax count.
  EXPECT_EQ(plat::GetI32(b.data(), 408), 12);
  EXPECT_EQ(plat::GetF64(b.data(), 416), 5.0);
  EXPECT_EQ(plat::GetI32(b.data(), 488), 1);
  // The purchase array starts at 496, as the integer count at 488 is padded to keep the doubles
  // aligned. Entry 4 is at 4 * 16 = 64 from there.
  EXPECT_EQ(plat::GetI32(b.data(), 496 + 64), 13);
  EXPECT_EQ(plat::GetF64(b.data(), 496 + 72), 7.5);
  EXPECT_EQ(plat::GetF64(b.data(), 576), 99.5);
  EXPECT_EQ(DecodeAccRec(b.data()).Item().taxPurc[4].percent, 7.5);

  r.SetTax({18.0, 1, 0.5});
  // Party, item, tax and depreciation parts share the bytes from 248 on. The buffer still holds
  // the item encoded before, so the encoder has to overwrite the whole area, not just the fields
  // of the new part.
  EncodeAccRec(r, b.data());
  EXPECT_EQ(plat::GetF64(b.data(), 248), 18.0);
  EXPECT_EQ(plat::GetI32(b.data(), 256), 1);
  EXPECT_EQ(plat::GetF64(b.data(), 264), 0.5);
  EXPECT_EQ(plat::GetF64(b.data(), 576), 0.0) << "a new kind part replaces the old one whole";

  r.SetDepr({15.0, 7.5, 2, 1.0});
  EncodeAccRec(r, b.data());
  EXPECT_EQ(plat::GetF64(b.data(), 256), 7.5);
  // The integer is followed by four bytes of padding, so the next double starts at 272.
  EXPECT_EQ(plat::GetI32(b.data(), 264), 2);
  EXPECT_EQ(plat::GetF64(b.data(), 272), 1.0);
}

TEST(BooksRecords, CountsReadFromAFileStayWithinTheirArrays) {
  std::vector<uint8_t> b(kAccRecSize, 0);
  plat::PutI32(b.data(), 392, 9);      // secondary units
  plat::PutI32(b.data(), 404, 77);     // sale taxes
  plat::PutI32(b.data(), 488, -3);     // purchase taxes
  plat::PutI32(b.data(), 764 + 4, 500);  // split entries
  // Counts from a file would otherwise be used to walk fixed arrays. Decoding limits them at both
  // ends: 9 becomes 3, 77 becomes 5, -3 becomes 0 and 500 becomes 20.
  AccRec r = DecodeAccRec(b.data());
  EXPECT_EQ(r.Item().secUnitCount, 3);
  EXPECT_EQ(r.Item().taxSaleCount, 5);
  EXPECT_EQ(r.Item().taxPurcCount, 0);
  EXPECT_EQ(r.dcss.count, 20);
}

TEST(BooksRecords, GrpRecPostRowAndMatrixNode) {
  GrpRec g;
  g.name = "Debtors North";
  g.firstChild = 61;
  g.nextGroup = 62;
  g.prevGroup = 63;
  g.parent = 28;
  g.firstMember = 100;
  g.lastMember = 101;
  g.flags = 10;
  g.masks = {1, 2, 3, 4};
  // The visited bit is a mark for use in memory; it is set here to show that encoding masks it
  // out.
  g.status = kGrpInUse | kGrpVisited;
  g.split.dcssType = 1;
  g.kind = 0;
  std::vector<uint8_t> b(kGrpRecSize);
  EncodeGrpRec(g, b.data());
  EXPECT_EQ(plat::GetI32(b.data(), 52), 61);
  EXPECT_EQ(plat::GetI32(b.data(), 64), 28);
  EXPECT_EQ(plat::GetI32(b.data(), 72), 101);
  EXPECT_EQ(plat::GetU32(b.data(), 92), 4u);
  EXPECT_EQ(plat::GetU32(b.data(), 96), kGrpInUse) << "the visited bit is never stored";
  EXPECT_EQ(plat::GetI32(b.data(), 100), 1);
  // The split part takes 168 bytes from 100: two integers and 20 entries of 8 bytes. That puts the
  // kind at 268.
  EXPECT_EQ(plat::GetI32(b.data(), 268), 0);

  PostRow p;
  p.opening = 10;
  p.count = 2;
  p.dr[0] = 1;
  p.cr[30] = 2;
  p.forced[9] = 3;
  p.flag[9] = 1;
  std::vector<uint8_t> pb(kPostRowSize);
  EncodePostRow(p, pb.data());
  // The row holds three arrays of 31 doubles, 248 bytes each, at 16, 264 and 512. Element 30 of
  // the credits is therefore at 264 + 30 * 8.
  EXPECT_EQ(plat::GetF64(pb.data(), 16), 1.0);
  EXPECT_EQ(plat::GetF64(pb.data(), 264 + 240), 2.0);
  EXPECT_EQ(plat::GetF64(pb.data(), 512 + 72), 3.0);
  EXPECT_EQ(pb[760 + 9], 1);
  // The 31 day flags end at byte 790; this last byte pads the row to 792 and has to be written as
  // zero.
  EXPECT_EQ(pb[791], 0);

  uint8_t nb[kAmatNodeSize];
  EncodeAmatNode(AmatNode{7, 9, 1.5, 15001}, nb);
  EXPECT_EQ(plat::GetI32(nb, 0), 7);
  EXPECT_EQ(plat::GetI32(nb, 4), 9);
  EXPECT_EQ(plat::GetF64(nb, 8), 1.5);
  EXPECT_EQ(plat::GetI32(nb, 16), 15001);
}

// A few rows of the predefined table with their masks spelt out as numbers.
TEST(BooksRecords, PredefinedGroupsCarryTheirTabledMasks) {
  struct Case {
    int index;
    const char* name;
    int parent, kind;
    uint32_t flags, m0, m1, m2, m3;
  } const cases[] = {
      {0, "Root", -1, -1, 1, 0, 0, 0, 0},
      {5, "Reserved3", -1, -1, 5, 0, 0, 0, 0},
      // 1-4 6 10 11 13 | 1 2 4 5 7 9 12 14 | 1 2 4 | 1 2 4
      {12, "Branch / Divisions", 1, 0, 2, 0x2C5E, 0x52B6, 0x16, 0x16},
      // 0 2 3 6 10 11 13 | 0 4 5 7 9 12 | 0 2 13 | 0 4 5 7 9 12
      {24, "Cash-in-hand", 14, 0, 10, 0x2C4D, 0x12B1, 0x2005, 0x12B1},
      // 1-4 6 10 11 13 20 22 23 | 1 2 4 5 7 9 12 14 18 | 1 2 4 6 20 | 1 2 4 7 18
      {31, "Sundry Creditors", 15, 0, 18, 0xD02C5E, 0x452B6, 0x100056, 0x40096},
      // 1-7 9-14 22 | 1-7 9-14 22 23
      {29, "Duties & Taxes", 15, 0, 2, 0x16, 0x16, 0x407EFE, 0xC07EFE},
      {42, "Credit Card Accounts", 14, 0, 2, 0x16, 0x16, 0x7EFE, 0x807EFE},
  };
  // The lists above each row name the set bits: 1 2 4 gives 2 + 4 + 16 = 0x16.
  for (const Case& c : cases) {
    const GrpDef& d = PredefGrp(c.index);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.parent, c.parent);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.flags, c.flags);
    EXPECT_EQ(d.masks[0], c.m0);
    EXPECT_EQ(d.masks[1], c.m1);
    EXPECT_EQ(d.masks[2], c.m2);
    EXPECT_EQ(d.masks[3], c.m3);
  }
}

TEST(BooksRecords, GroupAliasesMatchFirstRowWithoutCase) {
  struct Case {
    const char* name;
    const char* expected;
  } const cases[] = {
      {"Deposits (Asset)", "Deposits"},
      {"bank occ a/c", "Bank OD a/c"},
      {"MISC EXPENSES (ASSET)", "Misc. Expenses"},
      {"Expenditure Account", "Expenses (Indirect)"},
      {"Income (Direct)", "Income (Direct)"},  // not the later "Revenue Accounts" row
      {"Direct Incomes", "Income (Direct)"},
      {"Suspense A/c", "Suspense Account"},
      {"Unknown Group", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const char* got = MapGroupAlias(c.name);
    if (!c.expected) {
      EXPECT_EQ(got, nullptr) << c.name;
    } else {
      // A missing alias has to end the test here, because the string comparison below needs a real
      // pointer.
      ASSERT_NE(got, nullptr) << c.name;
      EXPECT_STREQ(got, c.expected);
    }
  }
}

}  // namespace
