// Drawing: colours at the boundary, text, lines, polygons, patterns, clipping,
// scrolling, fonts and bitmaps from resources and BMP files.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "tests/support/temp_dir.h"

namespace {

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::EnsureApplication(); }
};

TEST_F(DrawTest, ColoursAreWindowsValuesWithRedInTheLowByte) {
  // Red 0x12 lands in the low byte and blue 0x56 in the high one, the reverse of the usual RRGGBB
  // notation. Bitmaps and pixels use the same order, so 0x0000FF is red throughout.
  EXPECT_EQ(ui::Rgb(0x12, 0x34, 0x56), 0x563412u);
  ui::Bitmap image = ui::Bitmap::Create(4, 4, 0x0000FF);  // red
  EXPECT_EQ(image.Pixel(1, 1), 0x0000FFu);
  {
    ui::DC dc(image);
    dc.FillSolid(ui::Rect{0, 0, 2, 2}, 0xFF0000);  // blue
  }
  EXPECT_EQ(image.Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(image.Pixel(2, 2), 0x0000FFu);  // right and bottom edges are exclusive
}

// Pen and brush get different colours so that outline and fill can be told apart. The rectangle
// {0, 5, 5, 10} covers columns 0 to 4 and rows 5 to 9, which makes (4, 9) its last outline pixel
// and (5, 7) the first column outside.
TEST_F(DrawTest, LinesRectanglesAndPolygons) {
  ui::Bitmap image = ui::Bitmap::Create(20, 20, 0xFFFFFF);
  {
    ui::DC dc(image);
    dc.SelectPen(0x000000);
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);  // the end point is not drawn
    dc.MoveTo(19, 0);
    dc.LineTo(19, 4);
    dc.SelectPen(0x00FF00);
    dc.SelectBrush(0x0000FF);
    dc.Rectangle(ui::Rect{0, 5, 5, 10});
    // With no brush only the outline is drawn: (17, 14) lies inside the triangle and has to stay
    // white.
    dc.SelectNullBrush();
    dc.SelectPen(0xFF0000);
    dc.Polygon({{10, 10}, {19, 10}, {19, 19}});
  }
  EXPECT_EQ(image.Pixel(0, 0), 0x000000u);
  EXPECT_EQ(image.Pixel(9, 0), 0x000000u);
  EXPECT_EQ(image.Pixel(10, 0), 0xFFFFFFu);
  EXPECT_EQ(image.Pixel(19, 0), 0x000000u);
  EXPECT_EQ(image.Pixel(19, 3), 0x000000u);
  EXPECT_EQ(image.Pixel(19, 4), 0xFFFFFFu);
  EXPECT_EQ(image.Pixel(18, 2), 0xFFFFFFu);
  EXPECT_EQ(image.Pixel(0, 5), 0x00FF00u);   // outline inside the rectangle
  EXPECT_EQ(image.Pixel(4, 9), 0x00FF00u);
  EXPECT_EQ(image.Pixel(2, 7), 0x0000FFu);   // filled
  EXPECT_EQ(image.Pixel(5, 7), 0xFFFFFFu);
  EXPECT_EQ(image.Pixel(15, 10), 0xFF0000u);  // polygon edge
  EXPECT_EQ(image.Pixel(17, 14), 0xFFFFFFu);  // not filled
}

TEST_F(DrawTest, PatternsClipAndScroll) {
  ui::Bitmap checker = ui::Bitmap::FromResource(255);
  ASSERT_FALSE(checker.IsNull());
  EXPECT_EQ(checker.Width(), 8);
  ui::Bitmap image = ui::Bitmap::Create(16, 16, 0x000000);
  {
    ui::DC dc(image);
    dc.SetClip(ui::Rect{0, 0, 8, 8});
    // Asks for the whole image, but the clip lets only the top left 8 by 8 pixels change.
    dc.FillPattern(ui::Rect{0, 0, 16, 16}, checker, 0x111111, 0xEEEEEE);
    dc.ClearClip();
    // Needs the clip cleared first, as (8, 8) lies just outside it. This rectangle is a single
    // pixel, which the scroll then moves to (8 + 2, 8 + 3) = (10, 11).
    dc.FillSolid(ui::Rect{8, 8, 9, 9}, 0x00FF00);
    dc.ScrollRect(ui::Rect{8, 8, 16, 16}, 2, 3);
  }
  EXPECT_NE(image.Pixel(0, 0), image.Pixel(1, 0));  // alternating
  EXPECT_EQ(image.Pixel(0, 0), image.Pixel(1, 1));
  EXPECT_EQ(image.Pixel(9, 9), 0x000000u);  // outside the clip
  EXPECT_EQ(image.Pixel(10, 11), 0x00FF00u);  // scrolled by (2, 3)
}

TEST_F(DrawTest, FontsFromANegativeHeightAndTextAlignment) {
  ui::Bitmap image = ui::Bitmap::Create(200, 40, 0xFFFFFF);
  ui::DC dc(image);
  // As in Windows, a negative height gives the size of the characters without internal leading.
  // The sizes differ by three, while the checks ask only for more than double, which leaves room
  // for rounding in the metrics.
  ui::Font small("Liberation Sans", -10), large("Liberation Sans", -30, 700);
  dc.SelectFont(small);
  ui::TextMetrics ms = dc.GetTextMetrics();
  ui::Size es = dc.GetTextExtent("Amount");
  dc.SelectFont(large);
  ui::TextMetrics ml = dc.GetTextMetrics();
  ui::Size el = dc.GetTextExtent("Amount");
  EXPECT_GT(ml.height, 2 * ms.height);
  EXPECT_GT(el.cx, 2 * es.cx);
  EXPECT_EQ(ml.height, ml.ascent + ml.descent);
  EXPECT_GT(ms.aveCharWidth, 0);
  EXPECT_EQ(large.Weight(), 700);

  dc.SelectFont(small);
  dc.SetTextColor(0x000000);
  dc.SetBkTransparent(true);
  dc.DrawText("X", ui::Rect{0, 0, 200, 40}, ui::kDtRight | ui::kDtSingleLine | ui::kDtVCenter);
  // Ends as the smallest column holding any pixel that is not pure white, so faint edge pixels
  // count too. Right-aligned, the X has to begin in column 181 or later.
  int leftmost = 200;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 40; ++y)
      if (image.Pixel(x, y) != 0xFFFFFFu) leftmost = std::min(leftmost, x);
  EXPECT_GT(leftmost, 180);  // right-aligned
}

TEST_F(DrawTest, BitmapFilesWithTrailingBytesLoad) {
  testing_support::TempDir dir;
  ui::Bitmap skin = ui::Bitmap::FromResource(273);
  ASSERT_FALSE(skin.IsNull());
  EXPECT_LE(skin.ColorCount(), 256);
  EXPECT_GT(skin.ColorCount(), 0);
  std::string path = dir / "with-trailer.bmp";
  ASSERT_TRUE(skin.SaveBmp(path));
  std::string bytes = testing_support::ReadFileBytes(path);
  // Adds 60 bytes after the image data. The loader must ignore them, and comparing one pixel with
  // the original shows that the picture has not shifted.
  testing_support::WriteFileBytes(path, bytes + std::string(60, '\x42'));
  ui::Bitmap loaded = ui::Bitmap::FromFile(path);
  ASSERT_FALSE(loaded.IsNull());
  EXPECT_EQ(loaded.Width(), 193);
  EXPECT_LE(loaded.ColorCount(), 256);
  EXPECT_EQ(loaded.Pixel(130, 160), skin.Pixel(130, 160));
  // A file that is not there and an unknown resource id both give a null bitmap, not an exception,
  // so callers have to test IsNull.
  EXPECT_TRUE(ui::Bitmap::FromFile(dir / "missing.bmp").IsNull());
  EXPECT_TRUE(ui::Bitmap::FromResource(99999).IsNull());
}

}  // namespace
