// Print jobs drawing into bitmaps, the paper list, printer lookup and the
// paper settings of a printer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/print/printer.h"
#include "tests/support/temp_dir.h"

namespace {

int DarkPixels(const ui::Bitmap& b, const ui::Rect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (ui::RedOf(b.Pixel(x, y)) < 128) ++n;
  return n;
}

TEST(PrintJobImageTest, PagesAreWholeSheetsAtTheChosenResolution) {
  print::PageSetup setup;  // A4 portrait: 210 x 297 mm
  auto job = print::PrintJob::ToImages(setup, 150);
  EXPECT_EQ(job->Kind(), print::PrintJob::Target::kImages);
  EXPECT_FALSE(job->StartPage());  // not begun
  ASSERT_TRUE(job->Begin("KORVO - Report"));
  EXPECT_EQ(job->Dpi(), 150);
  // 210 mm and 297 mm at 150 dots per inch.
  EXPECT_NEAR(job->PaperSize().cx, 210 / 25.4 * 150, 1.0);
  EXPECT_NEAR(job->PaperSize().cy, 297 / 25.4 * 150, 1.0);
  EXPECT_EQ(job->PageSize().cx, job->PaperSize().cx);
  EXPECT_EQ(job->PrintableOffset().x, 0);
  EXPECT_EQ(job->FontHeight(-10), -21);  // 10 points at 150 dpi: 20.8 pixels

  ui::DC& dc = job->Page();  // opens page 1
  EXPECT_TRUE(job->PageOpen());
  dc.SelectPen(0, 3);
  dc.MoveTo(100, 100);
  dc.LineTo(400, 100);
  ASSERT_TRUE(job->NewPage());
  job->Page().FillSolid(ui::Rect{50, 50, 150, 150}, 0);
  ASSERT_TRUE(job->End());

  ASSERT_EQ(job->Images().size(), 2u);
  EXPECT_EQ(job->PageCount(), 2);
  const ui::Bitmap& one = job->Images()[0];
  const ui::Bitmap& two = job->Images()[1];
  EXPECT_GT(DarkPixels(one, ui::Rect{100, 98, 400, 103}), 250);
  EXPECT_EQ(DarkPixels(one, ui::Rect{50, 50, 95, 150}), 0);
  EXPECT_EQ(DarkPixels(two, ui::Rect{50, 50, 150, 150}), 100 * 100);
  EXPECT_EQ(DarkPixels(two, ui::Rect{100, 98, 400, 103}) , 50 * 5);  // only the filled square's part
}

TEST(PrintJobImageTest, LandscapeAndCustomPaper) {
  print::PageSetup setup;
  setup.landscape = true;
  setup.paper = print::kPaperLetter;
  auto wide = print::PrintJob::ToImages(setup, 100);
  EXPECT_EQ(wide->PaperSize().cx, 1100);
  EXPECT_EQ(wide->PaperSize().cy, 850);

  // 80 columns of 1/10 inch by 66 lines of 1/6 inch, as a text page.
  setup = print::PageSetup{};
  setup.paper = print::kPaperCustom;
  setup.widthTenthsMm = 2032;
  setup.heightTenthsMm = 2794;
  auto custom = print::PrintJob::ToImages(setup, 100);
  EXPECT_NEAR(custom->PaperSize().cx, 800, 1);
  EXPECT_NEAR(custom->PaperSize().cy, 1100, 1);
}

// An image job standing for a printer with an unprintable edge: the printable
// area is the sheet less that edge on each side, and drawing starts at its
// corner on every page.
TEST(PrintJobImageTest, UnprintableEdgeMovesTheDrawingOriginOnEveryPage) {
  print::PageSetup setup;
  setup.paper = print::kPaperLetter;  // 850 x 1100 at 100 dpi
  auto job = print::PrintJob::ToImages(setup, 100, ui::Point{12, 7});
  EXPECT_EQ(job->PaperSize().cx, 850);
  EXPECT_EQ(job->PageSize().cx, 850 - 24);
  EXPECT_EQ(job->PageSize().cy, 1100 - 14);
  EXPECT_EQ(job->PrintableOffset().x, 12);
  EXPECT_EQ(job->PrintableOffset().y, 7);
  ASSERT_TRUE(job->Begin("x"));
  job->Page().FillSolid(ui::Rect{0, 0, 10, 10}, 0);
  ASSERT_TRUE(job->NewPage());
  job->Page().FillSolid(ui::Rect{-12, -7, 0, 0}, 0);  // the unprintable corner, reached on purpose
  ASSERT_TRUE(job->End());
  ASSERT_EQ(job->Images().size(), 2u);
  EXPECT_EQ(DarkPixels(job->Images()[0], ui::Rect{12, 7, 22, 17}), 100);
  EXPECT_EQ(DarkPixels(job->Images()[0], ui::Rect{0, 0, 850, 1100}), 100);
  EXPECT_EQ(DarkPixels(job->Images()[1], ui::Rect{0, 0, 12, 7}), 12 * 7);

  // An edge past half the sheet still leaves a printable pixel: at most
  // (850 - 1) / 2 = 424 a side, leaving 2 across; (1100 - 1) / 2 = 549, leaving 2 down.
  auto tight = print::PrintJob::ToImages(setup, 100, ui::Point{5000, 5000});
  EXPECT_EQ(tight->PrintableOffset().x, 424);
  EXPECT_EQ(tight->PageSize().cx, 2);
  EXPECT_EQ(tight->PageSize().cy, 2);
}

TEST(PrintJobImageTest, AbortDropsThePagesAndAJobWithoutPagesOutputsNothing) {
  testing_support::TempDir dir;
  auto job = print::PrintJob::ToImages(print::PageSetup{}, 50);
  ASSERT_TRUE(job->Begin("x"));
  job->Page();
  job->Abort();
  EXPECT_TRUE(job->Images().empty());

  print::PrintJob pdf(print::PageSetup{}, dir / "empty.pdf");
  ASSERT_TRUE(pdf.Begin("empty"));
  EXPECT_TRUE(pdf.End());
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.pdf"));

  print::PrintJob dropped(print::PageSetup{}, dir / "dropped.pdf");
  ASSERT_TRUE(dropped.Begin("dropped"));
  dropped.Page().TextOut(0, 0, "x");
  dropped.Abort();
  EXPECT_FALSE(std::filesystem::exists(dir / "dropped.pdf"));
}

TEST(PrintJobImageTest, AMissingPrinterStartsNoJob) {
  const std::string name = "No Such Printer 4711";
  EXPECT_FALSE(print::PrinterExists(name));
  EXPECT_FALSE(print::PrinterExists(""));
  print::PageSetup setup;
  setup.printer = name;
  print::PrintJob job(setup);
  EXPECT_FALSE(job.Begin("KORVO - Report"));
  EXPECT_FALSE(job.StartPage());
  EXPECT_EQ(job.PageCount(), 0);

  print::PageSetup out;
  out.printer = "kept";
  EXPECT_EQ(print::SetPrinterPaper(name, &out, true, 0, 80, 66), 0);
  EXPECT_EQ(out.printer, "kept");
}

TEST(PaperSizesTest, TheTableAndItsLookups) {
  struct Row { int row, code; const char* name; int width, height; };
  const Row rows[] = {
      {0, 0, "Custom", 0, 0},
      {2, 5, "Legal, 8.5 x 14 inches", 85, 84},
      {3, 9, "A4 Sheet, 210 x 297 mm", 82, 69},
      {23, 20, "#10 Envelope, 4 1/8  x 9 1/2 inches", 41, 57},
      {41, 41, "German Legal Fanfold, 8.5 x 13 inches", 85, 78},
  };
  for (const Row& r : rows) {
    const print::PaperSize& p = print::kPaperSizes[r.row];
    EXPECT_EQ(p.code, r.code);
    EXPECT_STREQ(p.name, r.name);
    EXPECT_EQ(p.widthTenthsInch, r.width);
    EXPECT_EQ(p.heightSixthsInch, r.height);
    EXPECT_EQ(print::PaperRowOf(r.code), r.row);
  }
  EXPECT_EQ(print::PaperRowOf(42), -1);
  // Every code from 0 to 41 is listed once.
  for (int code = 0; code < 42; ++code) EXPECT_GE(print::PaperRowOf(code), 0) << code;

  struct Mm { int paper; bool landscape; int w, h; };
  const Mm sizes[] = {{9, false, 210, 297}, {9, true, 297, 210}, {1, false, 215, 279}, {11, false, 148, 210}};
  for (const Mm& m : sizes) {
    print::PageSetup s;
    s.paper = m.paper;
    s.landscape = m.landscape;
    int w = 0, h = 0;
    print::PaperMillimetres(s, &w, &h);
    EXPECT_EQ(w, m.w) << m.paper;
    EXPECT_EQ(h, m.h) << m.paper;
  }
}

}  // namespace
