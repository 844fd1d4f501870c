// Where sticker pages put their lines on a printer with an unprintable edge:
// sticker borders and cutting lines move by the printable area's offset, the
// page-number band does not; and the size of the "Page : %d" line.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/support/scripted_host.h"
#include "vouprint/barcode/page/sticker_printer.h"

namespace vouprint {
namespace {

bool Dark(const ui::Bitmap& b, int x, int y) { return ui::RedOf(b.Pixel(x, y)) < 128; }

// The columns (or rows) of an image with more than `min` dark pixels.
std::set<int> HeavyLines(const ui::Bitmap& b, bool columns, int min) {
  std::set<int> out;
  const int n = columns ? b.Width() : b.Height(), m = columns ? b.Height() : b.Width();
  for (int i = 0; i < n; ++i) {
    int dark = 0;
    for (int j = 0; j < m; ++j) dark += columns ? Dark(b, i, j) : Dark(b, j, i);
    if (dark > min) out.insert(i);
  }
  return out;
}

// The bounding box of the dark pixels inside `r`; all zero when there are none.
ui::Rect Ink(const ui::Bitmap& b, const ui::Rect& r) {
  ui::Rect box{r.right, r.bottom, r.left, r.top};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (Dark(b, x, y)) {
        box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
      }
  return box.left < box.right ? box : ui::Rect{};
}

// The ink height of "Page : 1" in Arial of character height `h`, drawn by
// itself on a bitmap.
int ReferenceInkHeight(int h) {
  ui::Bitmap b = ui::Bitmap::Create(-h * 8, -h * 3);
  {
    ui::DC dc(b);
    dc.SelectFont(ui::Font("Arial", h));
    dc.SetTextColor(0);
    dc.DrawText("Page : 1", {0, 0, b.Width(), b.Height()}, ui::kDtLeft | ui::kDtSingleLine | ui::kDtNoPrefix);
  }
  return Ink(b, {0, 0, b.Width(), b.Height()}).Height();
}

class StickerOffsetTest : public ::testing::Test {
 protected:
  static print::PageSetup Letter() {
    print::PageSetup s;
    s.paper = print::kPaperLetter;
    return s;
  }
  void SetUp() override {
    SetStickerDefaults(fmt);
    fmt.printer = "Sticker printer";
    // Stickers with no text: only their borders and the cutting lines ink the page.
    for (auto& line : fmt.lines)
      for (StickerCell& c : line) c = StickerCell{};
  }
  // One page of `count` stickers on a job of `dpi` with an unprintable edge.
  ui::Bitmap PrintPage(const print::PageSetup& setup, int dpi, ui::Point edge, int count) {
    CStickerPrinter p([](int) { return StickerItem{"X1", "", "", ""}; },
                      [&](const print::PageSetup&) { return print::PrintJob::ToImages(setup, dpi, edge); });
    EXPECT_EQ(p.StartPrint(fmt, 1), 1);
    if (count < 0) count = p.Grid().columns * p.Grid().rows;
    p.PrintItemStickers(0, count);
    p.EndPrint();
    EXPECT_EQ(p.Job()->Images().size(), 1u);
    return p.Job()->Images().empty() ? ui::Bitmap() : p.Job()->Images()[0];
  }
  StickerFmt fmt;
  testing_support::ScriptedHost host;
};

// The default format on Letter at 300 dpi: one hundredth of an inch is 3
// pixels; the sheet is 2550 x 3300. Lengths below are device units before the offset.
//   columns: the first cutting line at 3 x (10 - 4 / 2) = 24; sticker c spans
//     912 c + 30 to 912 c + 930 (its border's right edge in the last pixel,
//     912 c + 929); the cutting line after it at 912 c + 30 + 3 x 302 = 912 c + 936.
//   rows: the first cutting line at 3 x (20 - 4 / 2) = 54; row r spans 222 r + 60
//     to 222 r + 270 (bottom edge 222 r + 269), its cutting line at 222 r + 276.
// Every one of them lands at offset + that value in drawing coordinates, and
// drawing coordinates start at the offset on the sheet: on the sheet, at twice
// the offset plus the value.
struct OffsetCase {
  ui::Point edge;
  int rows;  // rows of stickers that fit the printable area
};

class StickerOffsetCases : public StickerOffsetTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(StickerOffsetCases, StickersAndCuttingLinesMoveByThePrintableOffset) {
  const OffsetCase& k = GetParam();
  fmt.border = 1;
  fmt.cutLines = 1;
  const ui::Bitmap page = PrintPage(Letter(), 300, k.edge, -1);
  ASSERT_EQ(page.Width(), 2550);
  ASSERT_EQ(page.Height(), 3300);

  std::set<int> xs = {24};
  for (int c = 0; c < 2; ++c) xs.insert({912 * c + 30, 912 * c + 929, 912 * c + 936});
  std::set<int> ys = {54};
  for (int r = 0; r < k.rows; ++r) ys.insert({222 * r + 60, 222 * r + 269, 222 * r + 276});
  std::set<int> wantX, wantY;
  for (int x : xs) wantX.insert(2 * k.edge.x + x);
  for (int y : ys) wantY.insert(2 * k.edge.y + y);
  // A full-height border column has 210 dark pixels a row, a dotted cutting
  // line a third of the sheet; what crosses a line adds a few dozen at most.
  EXPECT_EQ(HeavyLines(page, true, 300), wantX);
  EXPECT_EQ(HeavyLines(page, false, 300), wantY);

  // The cutting lines run across the printable area only: nothing left of
  // and above the printable offset when there is one.
  if (k.edge.x > 0) {
    EXPECT_EQ(Ink(page, {0, 0, 2 * k.edge.x, page.Height()}).Width(), 0);
  }
  if (k.edge.y > 0) {
    EXPECT_EQ(Ink(page, {0, 0, page.Width(), 2 * k.edge.y}).Height(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, StickerOffsetCases,
                         ::testing::Values(
                             // Printable 2550 x 3300: 3300 - 60 - 120 = 3120 for rows of 222
                             // is 14, and 3120 - 14 x 210 - 13 x 12 = 24 has no room for more.
                             OffsetCase{{0, 0}, 14},
                             // Printable 2508 x 3234: 3234 - 60 - 120 = 3054 is 13 rows, and
                             // 3054 - 13 x 210 - 12 x 12 = 180 has no room for more.
                             OffsetCase{{21, 33}, 13}),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) {
                           const OffsetCase& k = info.param;
                           return "Edge" + std::to_string(k.edge.x) + "x" + std::to_string(k.edge.y) + "Rows" +
                                  std::to_string(k.rows);
                         });

// The page-number band is the bottom fifth of an inch of the printable area,
// placed without the offset: "Page : 1" ends at the printable area's right
// edge and lies within the band's rows.
TEST_F(StickerOffsetTest, PageNumberBandIsNotMovedByTheOffset) {
  const ui::Point edge{21, 33};
  const ui::Bitmap page = PrintPage(Letter(), 300, edge, 1);
  const int right = edge.x + 2508, bottom = edge.y + 3234;  // the printable area on the sheet
  const ui::Rect ink = Ink(page, {1200, bottom - 60, page.Width(), page.Height()});
  ASSERT_GT(ink.Width(), 0);
  EXPECT_LE(ink.right, right);
  EXPECT_GT(ink.right, right - 12);  // right-aligned: only the side bearing of "1"
  EXPECT_GE(ink.top, bottom - 60);
  EXPECT_LE(ink.bottom, bottom);
}

// "Page : %d" is drawn in Arial of 72 device units where that fits its band
// of a fifth of an inch; below that resolution, a sixth of an inch.
TEST_F(StickerOffsetTest, PageNumberIsArialOf72UnitsWhereItFitsItsBand) {
  print::PageSetup small;
  small.paper = print::kPaperCustom;
  small.widthTenthsMm = 1000;
  small.heightTenthsMm = 1500;
  struct Case {
    int dpi, height;
  } cases[] = {{600, -72}, {300, -50}};
  for (const Case& c : cases) {
    const ui::Bitmap page = PrintPage(small, c.dpi, {}, 1);
    const int band = c.dpi / 5;
    // Everything below the one sticker row is the page number's.
    const ui::Rect ink = Ink(page, {0, page.Height() - 2 * band, page.Width(), page.Height()});
    ASSERT_GT(ink.Height(), 0) << c.dpi;
    EXPECT_NEAR(ink.Height(), ReferenceInkHeight(c.height), 1) << c.dpi;
    EXPECT_GE(ink.top, page.Height() - band) << c.dpi;
  }
}

}  // namespace
}  // namespace vouprint
