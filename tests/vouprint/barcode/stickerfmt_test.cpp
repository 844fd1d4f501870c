// The "barcode" record at its offsets, the defaults, the page grid and the
// page loop of a print run.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vouprint/barcode/stickerfmt.h"
#include "vouprint/barcode/stickerrun.h"

namespace vouprint {
namespace {

// Assembles the value byte by byte, low byte first, so it reads any offset whatever the alignment
// or the host's byte order. The shifts are done unsigned and only the sum becomes signed: F4 FF FF
// FF gives -12.
int32_t I32(const uint8_t* r, size_t off) {
  return int32_t(uint32_t(r[off]) | uint32_t(r[off + 1]) << 8 | uint32_t(r[off + 2]) << 16 |
                 uint32_t(r[off + 3]) << 24);
}

TEST(StickerFmt, DefaultsLieAtTheirOffsets) {
  StickerFmt f;
  EXPECT_EQ(SetStickerDefaults(f), 1);
  // The 0xEE fill makes the zero checks below meaningful: a byte the encoder left alone would
  // still read 0xEE.
  std::vector<uint8_t> rec(kStickerFmtSize, 0xEE);
  EncodeStickerFmt(f, rec.data());
  // Thirteen 4-byte integers fill bytes 0 to 51, which is why the text lines start at 52.
  const int32_t ints[] = {300, 70, 10, 10, 20, 20, 20, 4, 4, 0, 4, 4, 3};
  for (size_t k = 0; k < std::size(ints); ++k) EXPECT_EQ(I32(rec.data(), 4 * k), ints[k]) << k;
  // Line 1 cell 0 at 52 + 324: height -12, face "brixo", text "itemcode", barcode 1.
  const size_t c = 52 + 324;
  // A cell takes 108 bytes, with its height at +0, face at +4, text at +52 and barcode flag at
  // +104. Three cells make a line of 324.
  EXPECT_EQ(I32(rec.data(), c), -12);
  EXPECT_STREQ(reinterpret_cast<const char*>(&rec[c + 4]), "brixo");
  EXPECT_STREQ(reinterpret_cast<const char*>(&rec[c + 52]), "itemcode");
  EXPECT_EQ(I32(rec.data(), c + 104), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&rec[52 + 4]), "Courier New");
  EXPECT_STREQ(reinterpret_cast<const char*>(&rec[52 + 52]), "wendmarsh");
  EXPECT_EQ(I32(rec.data(), 52 + 2 * 324), -8);
  EXPECT_STREQ(reinterpret_cast<const char*>(&rec[52 + 2 * 324 + 4]), "Arial");
  // The centre cell of line 0 and everything of lines 3 and 4 stay zero.
  for (size_t o = 52 + 108; o < 52 + 324; ++o) ASSERT_EQ(rec[o], 0) << o;
  for (size_t o = 52 + 3 * 324; o < 1672; ++o) ASSERT_EQ(rec[o], 0) << o;
  // The five lines end at 52 + 5 x 324 = 1672, where two more integers and then the printer name
  // follow.
  EXPECT_EQ(I32(rec.data(), 1672), 0);
  EXPECT_EQ(I32(rec.data(), 1676), 0);
  EXPECT_EQ(rec[1680], 0);
  EXPECT_EQ(rec[1979], 0);
}

TEST(StickerFmt, RoundTripsEveryField) {
  StickerFmt f;
  SetStickerDefaults(f);
  // The last cell of the last line lies farthest from the start, so an error in the cell or line
  // stride shows here.
  f.lines[4][2] = {-36, "Liberation Sans", 0x00FF8040, 8 | 32, "SalePrice", 0};
  f.border = 1;
  f.cutLines = 1;
  f.printer = "Label printer";
  std::vector<uint8_t> rec(kStickerFmtSize);
  EncodeStickerFmt(f, rec.data());
  StickerFmt g;
  DecodeStickerFmt(rec.data(), g);
  std::vector<uint8_t> again(kStickerFmtSize);
  EncodeStickerFmt(g, again.data());
  EXPECT_EQ(rec, again);
  // Equal bytes only show that encoder and decoder agree with each other; these checks tie them to
  // the values set above.
  EXPECT_EQ(g.lines[4][2].face, "Liberation Sans");
  EXPECT_EQ(g.lines[4][2].color, 0x00FF8040);
  // The style bits 8 and 32 are stored as one integer, 40, at 52 + 1296 + 216 + 48 = 1612.
  EXPECT_EQ(I32(rec.data(), 52 + 4 * 324 + 2 * 108 + 48), 40);
  EXPECT_EQ(g.printer, "Label printer");
  EXPECT_EQ(g.border, 1);
}

// The page is 800 x 1100 hundredths of an inch. Three columns would need 3 x 300 + 2 x 4 = 908,
// and fifteen rows 15 x 70 + 14 x 4 = 1106, so 2 by 14 is the most that fits.
TEST(StickerGrid, DefaultsOnA600DpiPageGive2By14) {
  StickerFmt f;
  SetStickerDefaults(f);
  StickerGrid g;
  ASSERT_EQ(ComputeStickerGrid(f, 600, 600, 4800, 6600, g), 1);
  EXPECT_EQ(g.columns, 2);
  EXPECT_EQ(g.rows, 14);
  // The page-number band takes a fifth of an inch, 120 units at 600 dpi.
  EXPECT_EQ(g.bandTop, 6600 - 120);
}

TEST(StickerGrid, LastStickerNeedsNoSpacingAfterIt) {
  // 3 inches wide with 0.5 spacing on 6.4 inches: the pitch fits once, the
  // rest of 3.4 inches still holds a sticker.
  StickerFmt f;
  SetStickerDefaults(f);
  f.pageLeft = f.pageRight = 0;
  f.width = 300;
  f.hSpacing = 50;
  StickerGrid g;
  ASSERT_EQ(ComputeStickerGrid(f, 100, 100, 640, 6600, g), 1);
  EXPECT_EQ(g.columns, 2);
}

// Size plus spacing alone can't decide this: a zero width with spacing 4 still has a pitch of 4.
// Without spacing the pitch is 0, no usable divisor, and height -5 with spacing 4 gives -1.
TEST(StickerGrid, RefusesFormatsWhereNoStickerFits) {
  struct Case {
    const char* what;
    int width, height, hSpacing;
  } cases[] = {
      {"zero width", 0, 70, 4},
      {"zero width and spacing", 0, 70, 0},
      {"negative height", 300, -5, 4},
      {"wider than the page", 900, 70, 4},
  };
  for (const Case& c : cases) {
    StickerFmt f;
    SetStickerDefaults(f);
    f.width = c.width;
    f.height = c.height;
    f.hSpacing = c.hSpacing;
    StickerGrid g;
    EXPECT_EQ(ComputeStickerGrid(f, 600, 600, 4800, 6600, g), 0) << c.what;
  }
}

// Records what a run draws.
struct Recorder : StickerSink {
  std::vector<int> pages;                     // BeginPage numbers
  std::vector<std::pair<int, int>> stickers;  // (page, slot) drawn
  int ends = 0;
  int overflowItem = -1;
  // DrawSticker is not told the page, so BeginPage leaves it here for the pairs.
  int current = 0;
  void BeginPage(int page) override { pages.push_back(page), current = page; }
  int DrawSticker(int slot, int item) override {
    // Returning 0 before recording keeps the list to stickers actually drawn.
    if (item == overflowItem) return 0;
    stickers.push_back({current, slot});
    return 1;
  }
  void EndPage() override { ++ends; }
};

// Pages 1 and 2 hold 2 x 28 = 56 stickers, which are counted but reach the sink neither as pages
// nor as stickers. The last 4 copies of item 7 and the first 24 of item 8 fill page 3; the other
// 16 take slots 0 to 15 of page 4.
TEST(StickerRun, FromPage3With100StickersPrintsNumbers57To100) {
  Recorder rec;
  StickerRun run(28, 3, rec);
  run.PrintItemStickers(7, 60);
  run.PrintItemStickers(8, 40);
  run.EndPrint();
  EXPECT_EQ(rec.pages, (std::vector<int>{3, 4}));
  ASSERT_EQ(rec.stickers.size(), 44u);  // stickers 57 to 100
  EXPECT_EQ(rec.stickers.front(), std::make_pair(3, 0));
  EXPECT_EQ(rec.stickers[27], std::make_pair(3, 27));
  EXPECT_EQ(rec.stickers[28], std::make_pair(4, 0));
  EXPECT_EQ(rec.stickers.back(), std::make_pair(4, 15));
  // Page 4 is only partly filled, so its EndPage depends on EndPrint.
  EXPECT_EQ(rec.ends, 2);
}

TEST(StickerRun, OverflowingStickerUsesACopyButNotTheSlot) {
  Recorder rec;
  rec.overflowItem = 5;
  StickerRun run(4, 1, rec);
  run.PrintItemStickers(1, 1);
  run.PrintItemStickers(5, 3);
  // These three copies exactly fill the page. Had item 5 used up slots, they would spill onto a
  // page 2.
  run.PrintItemStickers(2, 3);
  run.EndPrint();
  // Item 1 in slot 0, item 2 in slots 1 to 3: nothing skipped.
  ASSERT_EQ(rec.stickers.size(), 4u);
  EXPECT_EQ(rec.stickers[1], std::make_pair(1, 1));
  EXPECT_EQ(rec.pages, (std::vector<int>{1}));
  // A page filled to its last slot is ended once, and no blank page is begun after it.
  EXPECT_EQ(rec.ends, 1);
}

// A page begins only when there is a sticker to place, so zero and negative counts open none and
// EndPrint has nothing to end.
TEST(StickerRun, EmptyRunStartsNoPage) {
  Recorder rec;
  StickerRun run(28, 1, rec);
  run.PrintItemStickers(1, 0);
  run.PrintItemStickers(1, -4);
  run.EndPrint();
  EXPECT_TRUE(rec.pages.empty());
  EXPECT_EQ(rec.ends, 0);
}

}  // namespace
}  // namespace vouprint
