// Option and column keywords, custom-field columns and the row size.
#include <gtest/gtest.h>

#include <set>

#include "browsers/brdef.h"
#include "core/company/company.h"
#include "core/values/company_context.h"

namespace {

using namespace browsers;

// Bit 8 is the default, and both "nodrange" and "todrange" take it away: "nodrange Sel vou Det"
// gives 0x100, 0x20 and 0x10 without it. "notitles" sets no bit but clears the separate titles
// field. Case does not matter, as the second and third rows show.
TEST(BrDefTest, OptionKeywords) {
  struct Case {
    const char* text;
    uint32_t flags;
    int titles;
    int reco;
  } cases[] = {
      {"", 8, 1, 0},
      {"OP SORT NOTITLES", 8 | 0x40 | 0x80, 0, 0},
      {"op sort notitles", 8 | 0x40 | 0x80, 0, 0},
      {"todrange", 0x10000, 1, 0},
      {"todrange nodrange", 0x10000, 1, 0},
      {"nodrange Sel vou Det", 0x100 | 0x20 | 0x10, 1, 0},
      {"cusvou cusacc cusIEntry cusAEntry accled", 8 | 0x40000 | 0x80000 | 0x100000 | 0x200000 | 0x400000, 1, 0},
      {"ltrHead ltr nototal multsect NoSave Reco unknown", 8 | 0x400 | 0x2000000 | 0x1000000 | 0x800000 | 0x20000, 1, 1},
  };
  for (const Case& c : cases) {
    const BrDef d = NewBrDef(c.text);
    EXPECT_EQ(d.flags, c.flags) << c.text;
    EXPECT_EQ(d.titles, c.titles) << c.text;
    EXPECT_EQ(d.reco, c.reco) << c.text;
    for (const SortKey& k : d.sortKeys) {
      // Column -1 stands for a sort key not chosen yet; the keywords, "sort" included, leave the
      // keys at this start.
      EXPECT_EQ(k.column, -1);
      EXPECT_EQ(k.ascending, 1);
    }
  }
  // Just "Op" takes effect here, adding 0x40 to the default 8. In the one-string form "accled" and
  // "cusvou" set bits as well.
  EXPECT_EQ(NewBrDefV({"Op", "accled", "cusvou"}).flags, 8u | 0x40) << "the word list knows fewer keywords";
}

TEST(BrDefTest, ColumnAttributes) {
  // "qty" takes its decimals from the company. The code returned is the digits plus one, so 3
  // digits give 4, which leaves 0 free to mean that none was given.
  core::Company().hdr.qtyDigits = 3;
  int32_t dec = 0;
  EXPECT_EQ(ParseBrColAttrib("qty total", dec), 0x200000u);
  EXPECT_EQ(dec, 4);
  // Cleared so that the check below can show that attributes without "qty" leave the code alone.
  dec = 0;
  EXPECT_EQ(ParseBrColAttrib("ID Internal dtMonthly dtQuarterly dtDaily other", dec), 0x10000u | 0x20000 | 8 | 0x10);
  EXPECT_EQ(dec, 0);
  // The company is shared by the whole test program, so the digits go back to 0 for the tests that
  // follow.
  core::Company().hdr.qtyDigits = 0;
}

TEST(BrDefTest, ColumnsFromScriptAndRowSize) {
  std::vector<ColSource> src = {{"Text", 0, 30, ""}, {"Amount", 1, 99, "total"}, {"Flag", 12, 0, ""}, {"None", 11, 0, ""}};
  std::vector<BrCol> cols = NewBrColsFromScript(src, nullptr, 0);
  ASSERT_EQ(cols.size(), 4u);
  EXPECT_EQ(cols[0].width, 30);
  EXPECT_EQ(cols[0].pixelWidth, -1);
  // The script's width counts for text only: the amount asked for 99 and gets 25, and the flag
  // column asked for 0 and gets 4.
  EXPECT_EQ(cols[1].width, 25);
  EXPECT_EQ(cols[1].rightAlign, 1);
  EXPECT_EQ(cols[1].flags, uint32_t(kColTotal));
  EXPECT_EQ(cols[2].width, 4);
  EXPECT_EQ(cols[3].pos, 3);
  // The call also writes each column's cell offset, so it must come before the offsets are read. A
  // cell is its value bytes plus 4: 30 + 4 = 34, then 8 + 4 makes 46, 1 + 4 makes 51, and the last
  // column, with no value bytes, ends the row at 55.
  const int32_t size = BrRowSize(cols);
  EXPECT_EQ(cols[1].cellOffset, 34);
  EXPECT_EQ(cols[2].cellOffset, 46);
  EXPECT_EQ(cols[3].cellOffset, 51);
  EXPECT_EQ(size, 55) << "a type 12 value is one byte, type 11 has none";
  std::vector<BrCol> two = NewBrColsFromScript({{"T", 0, 30, ""}, {"A", 1, 0, ""}}, nullptr, 0);
  EXPECT_EQ(BrRowSize(two), 46);
}

TEST(BrDefTest, ColumnsFromAListTakeTheSavedPlacesAndBits) {
  const std::vector<ColV> list = {{"Id", 7, kColId | kColInternal},
                                  {"Name", 0, kColId, 40},
                                  {"Amount", 9, kColTotal},
                                  {"Rate", 13, 0, 99}};
  // Without a saved layout the places follow the order of the list.
  std::vector<BrCol> cols = NewBrColsV(nullptr, list);
  ASSERT_EQ(cols.size(), 4u);
  const struct {
    int type, width, right, pos;
    uint32_t flags;
  } plain[] = {{7, 0, 0, 0, kColId | kColInternal}, {0, 40, 0, 1, kColId}, {9, 25, 1, 2, kColTotal}, {13, 8, 1, 3, 0}};
  for (size_t i = 0; i < cols.size(); ++i) {
    EXPECT_EQ(cols[i].type, plain[i].type) << i;
    EXPECT_EQ(cols[i].width, plain[i].width) << i << ": only a text column takes the given width";
    EXPECT_EQ(cols[i].rightAlign, plain[i].right) << i;
    EXPECT_EQ(cols[i].pos, plain[i].pos) << i;
    EXPECT_EQ(cols[i].flags, plain[i].flags) << i;
  }
  EXPECT_EQ(cols[1].title, "Name");
  // A saved layout: places and the stored bits (Dr/Cr, sub-amounts, hidden,
  // print emphasis); the internal column keeps its own.
  std::vector<BrCol> saved(4);
  // The internal first column ignores its saved place 3 and stays at 0, while the third column
  // takes its saved 0. Places are thus copied column by column and not made unique.
  const int32_t places[] = {3, 2, 0, 1};
  for (size_t i = 0; i < 4; ++i) {
    saved[i].pos = places[i];
    // All columns get the same bits, so what differs afterwards comes from the list: "Amount" has
    // its total bit from there, and "Rate", which has none, must not gain one.
    saved[i].flags = kColDrCr | kColHidden | kColPrintBold | kColSubAmt | kColTotal;
  }
  // With no saved bits, the second column must still keep the id bit that the list gives it.
  saved[1].flags = 0;
  cols = NewBrColsV(&saved, list);
  EXPECT_EQ(cols[0].pos, 0) << "internal";
  EXPECT_EQ(cols[0].flags, kColId | kColInternal);
  EXPECT_EQ(cols[1].pos, 2);
  EXPECT_EQ(cols[1].flags, uint32_t(kColId));
  EXPECT_EQ(cols[2].pos, 0);
  EXPECT_EQ(cols[2].flags, kColTotal | kColDrCr | kColHidden | kColPrintBold | kColSubAmt);
  EXPECT_EQ(cols[3].pos, 1);
  EXPECT_EQ(cols[3].flags, kColDrCr | kColHidden | kColPrintBold | kColSubAmt) << "a saved total bit is no layout bit";
}

TEST(BrDefTest, ColumnDecimalsComeFromTheirDecimalsCode) {
  // Code 0 falls back on the company's decimals, so these are fixed first. Other codes are the
  // decimals plus one: 4 gives 3, and 1 gives 0.
  core::CompanyCtx().decimals = 2;
  std::vector<BrCol> cols(3);
  cols[1].decSpec = 4;
  cols[2].decSpec = 1;
  SetColDecimals(cols);
  EXPECT_EQ(cols[0].decimals, 2) << "the company's";
  EXPECT_EQ(cols[1].decimals, 3);
  EXPECT_EQ(cols[2].decimals, 0);
}

// Field kinds and column types are numbered apart: kind 7 becomes type 5, kind 3 type 12 and kind
// 2 type 6. Code 3 means 2 decimals by the same plus-one rule as above.
TEST(BrDefTest, CustomFieldColumnByKind) {
  const BrCol c7 = CusFieldColumn(7, "Rate");
  EXPECT_EQ(c7.type, 5);
  EXPECT_EQ(c7.decSpec, 3) << "2 decimals";
  EXPECT_EQ(c7.flags, uint32_t(kColTotal));
  EXPECT_EQ(c7.title, "Rate");
  EXPECT_EQ(CusFieldColumn(0, "x").width, 61);
  EXPECT_EQ(CusFieldColumn(3, "x").type, 12);
  EXPECT_EQ(CusFieldColumn(4, "x").type, 4);
  EXPECT_EQ(CusFieldColumn(2, "x").type, 6);
}

// Each kind of column type, as the window, its exports and its print take
// it, written out by number: amounts with Dr/Cr sides are 1, 9, 15 and 16;
// the money amounts add the signed 5 and 10; the eight-byte amounts add the
// number with two decimals, 13, which is shown plainly and never printed
// with a total. One type moved between the sets changes what a column shows.
TEST(BrDefTest, ColumnTypeKindsByNumber) {
  const struct {
    const char* kind;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    bool (*is)(int);
    std::set<int> types;
  } kinds[] = {
      {"sided amount", [](int t) { return IsSidedAmountType(t); }, {1, 9, 15, 16}},
      {"signed amount", [](int t) { return IsSignedAmountType(t); }, {5, 10}},
      {"in and out", [](int t) { return IsInOutType(t); }, {15, 16}},
      {"sub-amount", [](int t) { return TakesSubAmount(t); }, {9, 10, 16}},
      {"money", [](int t) { return IsMoneyType(t); }, {1, 5, 9, 10, 15, 16}},
      {"amount", [](int t) { return IsAmountType(t); }, {1, 5, 9, 10, 13, 15, 16}},
      {"names a master", [](int t) { return NamesMaster(t); }, {2, 3, 8}},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    // The loop runs one past each end of the valid types, so every test must also answer false for
    // -1 and for kColTypeCount.
    for (int t = -1; t <= kColTypeCount; ++t) EXPECT_EQ(k.is(t), k.types.count(t) == 1) << "type " << t;
  }
  // The value bytes of a cell by type (text: its width), type 0 to 17; none
  // out of range.
  const int bytes[kColTypeCount] = {30, 8, 4, 4, 4, 8, 4, 4, 4, 8, 8, 0, 1, 8, 4, 8, 8, 4};
  for (int t = 0; t < kColTypeCount; ++t) EXPECT_EQ(ColValueSize(t, 30), bytes[t]) << "type " << t;
  EXPECT_EQ(ColValueSize(-1, 30), 0);
  EXPECT_EQ(ColValueSize(kColTypeCount, 30), 0);
}

TEST(BrDefTest, BrowseOptions) {
  BrDef d;
  d.optCount = 2;
  d.optValues[0] = 5;
  // Slot 19 lies beyond the count of 2 and is still returned for option 20: the array sets the
  // limit, not optCount. Option 0 is the count itself, option n reads slot n - 1, and numbers
  // outside 0 to 20 give 0.
  d.optValues[19] = 9;
  EXPECT_EQ(d.GetBrowseOption(0), 2);
  EXPECT_EQ(d.GetBrowseOption(1), 5);
  EXPECT_EQ(d.GetBrowseOption(20), 9);
  EXPECT_EQ(d.GetBrowseOption(21), 0);
  EXPECT_EQ(d.GetBrowseOption(-1), 0);
}

}  // namespace
