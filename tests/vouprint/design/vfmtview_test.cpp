// The designer's page without a window: wrapping, the layout of continuous
// and bottom-loop pages, hit testing, zoom and scrolling, drags within their
// limits and the arrow keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "vouprint/design/vfmtpaint.h"
#include "vouprint/design/vfmtview.h"
#include "vouprint/vouprn.h"

namespace {

using vouprint::CVouPrn;
using vouprint::VFmtHit;
using vouprint::VFmtView;
using vouprint::VPrnFmt;
using vouprint::VPrnSection;

std::vector<std::string> Lines(const std::string& text, int w, int maxLines) {
  std::vector<std::string> out;
  const char* cur = text.c_str();
  std::string line;
  for (int l = 0; l < maxLines && vouprint::WrapText(cur, w, l == maxLines - 1, line); ++l) out.push_back(line);
  return out;
}

TEST(WrapTextTest, BreaksAsTheBreakCharactersRank) {
  struct Case {
    const char* text;
    int width, lines;
    std::vector<std::string> want;
  } cases[] = {
      {"ABCDEFGHIJKL", 8, 3, {"ABCDEFG-", "HIJKL"}},            // no break in the last quarter: hyphen
      {"ABCDEFGHIJKL", 8, 1, {"ABCDEFGH"}},                     // the last allowed line is cut
      {"ABCDEF GHIJKL", 8, 3, {"ABCDEF", "GHIJKL"}},            // a blank at position 6
      {"ABCDE.F,HIJKL", 8, 3, {"ABCDE.F,", "HIJKL"}},           // the comma at 7 loses to nothing else there
      {"ABCDEF.,IJKL", 8, 3, {"ABCDEF.", ",IJKL"}},             // a full stop wins over a comma
      {"AB C.DEFGHIJK", 8, 3, {"AB C.DE-", "FGHIJK"}},          // breaks outside the window are not used
      {"ABCD EFGH IJ", 9, 3, {"ABCD EFGH", "IJ"}},              // a blank right at the width ends the line
      {"   ", 5, 3, {""}},
      {"", 5, 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width, c.lines), c.want) << c.text;
}

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.inUse = 1;
    f.width = 80;
    f.height = 66;
    f.header.height = 6;
    f.footer.height = 4;
    f.footerLast.height = 4;
    AddBody(3, vouprint::kLoopNone);
  }
  VPrnSection& AddBody(int height, int32_t loop) {
    VPrnSection* s = CVouPrn::AddSection(f, loop, height);
    return *s;
  }
  void ThreeColumns() {
    CVouPrn::AddColumn(f, 10, "Item", "", "", 1);
    CVouPrn::AddColumn(f, 20, "Qty", "", "", 4);
    CVouPrn::AddColumn(f, 12, "Amount", "", "", 4);
    f.isBorder = 1;
    f.tylHeight = 1;
  }
  int Find(int kind, int item = -1) {
    for (int i = 0; i < int(v.Hits().size()); ++i)
      if (v.Hits()[size_t(i)].kind == kind && (item < 0 || v.Hits()[size_t(i)].item == item)) return i;
    return -1;
  }
  // The pixel at the centre of a cell.
  int Px(int c) const { return c * v.CellWidth() + v.CellWidth() / 2; }
  int Py(int l) const { return l * v.LineHeight() + v.LineHeight() / 2; }

  VPrnFmt f;
  VFmtView v{f};
  static constexpr int kWide = 2000, kHigh = 2000;
};

TEST_F(ViewTest, ContinuousPageHoldsExactlyWhatItPrints) {
  ThreeColumns();
  f.isTotal = 1;
  f.isCarry = 1;
  f.height = -1;
  AddBody(2, vouprint::kLoopAccEnt);
  v.Redraw(kWide, kHigh);
  // header 6 + footer 4 + border lines 2 + totals 2 + titles 1+1 + carry 1 + bodies 3+2.
  EXPECT_EQ(v.PageLines(), 6 + 4 + 2 + 2 + 2 + 1 + 5);
  EXPECT_EQ(v.BodyLines(), 5);
  EXPECT_EQ(f.surface[0].top, 6 + 1 + 2 + 1);
  EXPECT_EQ(f.footer.top + f.footer.height, v.PageLines());
}

TEST_F(ViewTest, OnlyTheLastOfSeveralLoopsGoesToTheBottom) {
  f.isBottomLoop = 1;
  v.Redraw(kWide, kHigh);
  EXPECT_EQ(f.surface[0].top, 6) << "one body section ignores the flag";
  AddBody(2, vouprint::kLoopAccEnt);
  AddBody(5, vouprint::kLoopNone);
  v.Redraw(kWide, kHigh);
  const int bodyEnd = 66 - 4;
  EXPECT_EQ(f.surface[1].top, 9);
  EXPECT_EQ(f.surface[2].top, bodyEnd - 5);
  const std::vector<int> want{6, 6, 9, 11, bodyEnd - 5, bodyEnd, bodyEnd};
  EXPECT_EQ(v.Boundaries(), want);
}

TEST_F(ViewTest, TableLinesHitTheBodySectionBeforeTheColumn) {
  ThreeColumns();
  v.Redraw(kWide, kHigh);
  // Body section 0 starts below the top border and the title row with its line.
  const int bodyTop = f.surface[0].top;
  ASSERT_EQ(bodyTop, 6 + 1 + 2);
  const int colX = f.xOffset + 1 + 10 + 1 + 3;  // inside the second column
  EXPECT_EQ(v.HitTest(Px(colX), Py(bodyTop)), Find(VFmtHit::kBody));
  const int title = v.HitTest(Px(colX), Py(7));
  ASSERT_GE(title, 0);
  EXPECT_EQ(v.Hits()[size_t(title)].kind, VFmtHit::kColumn);
  EXPECT_EQ(v.Hits()[size_t(title)].item, 1);
  // Beside the page: nothing, and the selection stays.
  EXPECT_EQ(v.HitTest(Px(85), Py(8)), -1);
  EXPECT_EQ(v.Selection(), title);
}

TEST_F(ViewTest, HitListGrowsPastFiveHundredEntries) {
  for (int b = 1; b < VPrnFmt::kMaxSurface; ++b) AddBody(1, vouprint::kLoopAccEnt);
  f.height = -1;
  for (VPrnSection& s : f.surface) {
    s.height = 2;
    for (int i = 0; i < VPrnSection::kMaxTexts; ++i) CVouPrn::AddText(s, i % 80, 0, 1, 1, "x", 10, 1);
  }
  v.Redraw(kWide, kHigh);
  EXPECT_EQ(v.Hits().size(), size_t(10 * 101 + 2 + 1));
  // The last text of the last section is found at its own cell.
  const VPrnSection& last = f.surface.back();
  const int hit = v.HitTest(Px(99 % 80), Py(last.top));
  ASSERT_GE(hit, 0);
  EXPECT_EQ(v.Hits()[size_t(hit)].section, &last);
  EXPECT_EQ(v.Hits()[size_t(hit)].kind, VFmtHit::kBodyText);
}

TEST_F(ViewTest, ZoomStepsAndStops) {
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    v.ZoomOut();
    seen.push_back(v.CellWidth());
  }
  EXPECT_EQ(seen, (std::vector<int>{8, 6, 4, 2, 2, 2}));
  for (int i = 0; i < 40; ++i) v.ZoomIn();
  EXPECT_EQ(v.CellWidth(), 50);
  EXPECT_EQ(v.LineHeight(), 50 * 10 / 6);
}

TEST_F(ViewTest, PageRightScrollsByCpiUntilTheRightEdgeShows) {
  // 50 columns of 10 pixels visible of 80: at most 30 can scroll off.
  v.Redraw(500, kHigh);
  EXPECT_EQ(v.HScrollMin(), -30);
  v.ScrollH(VFmtView::kPageFwd);
  EXPECT_EQ(v.HScroll(), -10);
  for (int i = 0; i < 5; ++i) v.ScrollH(VFmtView::kPageFwd);
  EXPECT_EQ(v.HScroll(), -30);
  v.ScrollH(VFmtView::kLineBack);
  EXPECT_EQ(v.HScroll(), -29);
  v.Redraw(kWide, kHigh);
  EXPECT_EQ(v.HScroll(), 0) << "a page that fits is not scrolled";
  EXPECT_EQ(v.VScrollMin(), 0);
}

TEST_F(ViewTest, DraggedTextStaysInItsSection) {
  VPrnSection& body = f.surface[0];
  CVouPrn::AddText(body, 4, 1, 6, 1, "Qty", 10, 1);
  v.Redraw(kWide, kHigh, &body, 0);
  ASSERT_EQ(v.Selected()->kind, VFmtHit::kBodyText);
  const ui::Rect move = v.MoveHandle();
  ASSERT_TRUE(v.ButtonDown((move.left + move.right) / 2, (move.top + move.bottom) / 2));
  EXPECT_FALSE(v.Resizing());
  // Far below and right of the page: the text ends at the section's bottom and the page's edge.
  v.DragTo(5000, 5000);
  ASSERT_TRUE(v.ButtonUp(5000, 5000));
  const vouprint::VPrnText& t = body.texts[0];
  EXPECT_EQ(t.xPos + t.width, f.width);
  EXPECT_EQ(t.yPos + t.height, body.height);
  v.Redraw(kWide, kHigh, &body, 0);
  const ui::Rect m2 = v.MoveHandle();
  ASSERT_TRUE(v.ButtonDown((m2.left + m2.right) / 2, (m2.top + m2.bottom) / 2));
  ASSERT_TRUE(v.ButtonUp(-400, -400));
  EXPECT_EQ(t.xPos, 0);
  EXPECT_EQ(t.yPos, 0);
}

TEST_F(ViewTest, ResizingUpAboveItsTopLeavesOneLine) {
  CVouPrn::AddText(f.header, 10, 2, 8, 3, "Invoice", 10, 1);
  v.Redraw(kWide, kHigh, &f.header, 0);
  const ui::Rect r = v.ResizeHandle();
  ASSERT_TRUE(v.ButtonDown(r.right, r.bottom)) << "the handle's bounds count";
  EXPECT_TRUE(v.Resizing());
  ASSERT_TRUE(v.ButtonUp(0, 0));
  EXPECT_EQ(f.header.texts[0].height, 1);
  EXPECT_EQ(f.header.texts[0].width, 1);
}

TEST_F(ViewTest, FirstOfThreeColumnsCannotPushTheOthersOffThePage) {
  ThreeColumns();
  f.xOffset = 2;
  v.Redraw(kWide, kHigh);
  const int first = Find(VFmtHit::kColumn, 0);
  ASSERT_GE(first, 0);
  ASSERT_EQ(v.HitTest(Px(f.xOffset + 2), Py(7)), first);
  v.BuildHits();
  const ui::Rect r = v.ResizeHandle();
  ASSERT_TRUE(v.ButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  ASSERT_TRUE(v.ButtonUp(kWide, kHigh));
  // Independent: the table's right border cell must lie inside the page.
  int right = f.xOffset;
  for (const vouprint::VPrnColumn& c : f.column) right += c.width + 1;
  EXPECT_EQ(right, f.width - 1);
  EXPECT_EQ(f.column[1].width, 20);
  EXPECT_EQ(f.column[2].width, 12);
}

TEST_F(ViewTest, ArrowKeysStopAtThePageEdgeAndTheSectionBottom) {
  VPrnSection& body = f.surface[0];
  CVouPrn::AddText(body, 0, 0, 30, 1, "Name", 10, 1);
  v.Redraw(kWide, kHigh, &body, 0);
  EXPECT_EQ(v.ArrowKey(37), 1);
  EXPECT_EQ(body.texts[0].xPos, 0);
  for (int i = 0; i < 100; ++i) v.ArrowKey(39);
  EXPECT_EQ(body.texts[0].xPos, 50);
  for (int i = 0; i < 10; ++i) v.ArrowKey(40);
  EXPECT_EQ(body.texts[0].yPos, 2);
  EXPECT_EQ(v.ArrowKey(65), 0) << "not an arrow";
  v.Redraw(kWide, kHigh, &body, -1);
  EXPECT_EQ(v.ArrowKey(39), 1) << "a section selected: handled, nothing moves";
  EXPECT_EQ(body.texts[0].xPos, 50);
}

// The page painted into a bitmap, as the page control shows it.
class PaintTest : public ViewTest {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    ViewTest::SetUp();
  }
  ui::Bitmap Paint(int w, int h) {
    ui::Bitmap b = ui::Bitmap::Create(w, h);
    ui::DC dc(b);
    vouprint::PaintPage(dc, {0, 0, w, h}, v, f);
    return b;
  }
  // Dark (text) pixels inside a cell of the page.
  static int DarkIn(const ui::Bitmap& b, const VFmtView& v, int c, int l) {
    int n = 0;
    for (int y = v.PixelY(l) + 1; y < v.PixelY(l + 1) - 1; ++y)
      for (int x = v.PixelX(c) + 1; x < v.PixelX(c + 1) - 1; ++x) {
        const ui::ColorRef p = b.Pixel(x, y);
        if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 100) ++n;
      }
    return n;
  }
};

TEST_F(PaintTest, CentredTextOnATextPrinterStartsInItsSecondCell) {
  CVouPrn::AddText(f.header, 10, 2, 5, 1, "AB", 10, vouprint::PrnFont::kAlignCenter);
  v.ZoomIn();
  v.ZoomIn();
  v.ZoomIn();  // cells of 16 pixels: room for the glyphs
  const ui::Bitmap b = Paint(1400, 1200);
  EXPECT_EQ(DarkIn(b, v, 10, 2), 0);
  EXPECT_GT(DarkIn(b, v, 11, 2), 0);
  EXPECT_GT(DarkIn(b, v, 12, 2), 0);
  EXPECT_EQ(DarkIn(b, v, 13, 2), 0);
  EXPECT_EQ(DarkIn(b, v, 14, 2), 0);
}

// Regression: the page painted every grid line and every wrapped line of a
// text however far outside the page control, so a format read with a huge
// size (a damaged file, an imported one) hung the designer.
TEST_F(PaintTest, HugeSizesPaintOnlyWhatShows) {
  f.width = 100000000;
  f.height = 100000000;
  CVouPrn::AddText(f.header, 0, 0, 1, 100000000, "ABC", 10, 1);
  const ui::Bitmap b = Paint(400, 300);
  EXPECT_GT(DarkIn(b, v, 0, 1), 0) << "the text's lines that show are drawn";
  EXPECT_EQ(v.PageLines(), 100000000);
  // Scrolled far down, the text's lines there are drawn as well.
  v.ScrollV(VFmtView::kPageFwd);
  for (int i = 0; i < 1000; ++i) v.ScrollV(VFmtView::kPageFwd);
  ASSERT_EQ(v.VScroll(), -6006);
  const ui::Bitmap far = Paint(400, 300);
  EXPECT_GT(DarkIn(far, v, 0, 6007), 0);
}

}  // namespace
