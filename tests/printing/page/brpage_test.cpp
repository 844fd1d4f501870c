// The browser print engine on page printers: the preview of page 0 of each
// band as images, a PDF file of every page, a missing printer; and the
// printer description of report formats.
#include <gtest/gtest.h>

#include <cstdlib>

#include "printing/page/brpage_job.h"
#include "printing/page/printer_desc.h"
#include "printing/report.h"
#include "tests/printing/brprint_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace brprint_testing;

// Samples every second pixel of every second row, about a quarter of the image, and counts those
// whose red value is below 100. The result is a measure of darkness to compare with a threshold,
// not a full pixel count.
int Ink(const ui::Bitmap& b) {
  int n = 0;
  for (int y = 0; y < b.Height(); y += 2)
    for (int x = 0; x < b.Width(); x += 2)
      if (ui::RedOf(b.Pixel(x, y)) < 100) ++n;
  return n;
}

class BrPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f = printing::CStatn().GetFormat(0);
    f.windows = 1;
    // The name need not match an installed printer in tests that hand the target their own job
    // factory.
    f.printer = "Anything";
    src.cols = {TCol{"Name", 0, false, 0, 40},
                TCol{"Amount", printing::brflags::kColTotal | printing::brflags::kColDrCr, true, 1, 30}};
    // Multiples of three go in negated, so row 3 holds -3 and row 4 holds 4, giving the
    // debit/credit column both signs.
    for (int i = 0; i < 120; ++i) src.AddRow("Row " + std::to_string(i), i % 3 ? i : -i);
  }
  // Lays out the columns against the target's own page measurements, then prints through that same
  // target. The layout is local, so the band count is copied out, while the run is kept in the
  // fixture for tests to read its page count afterwards.
  int Run(printing::BrJobTarget& target, const printing::BrPrintOptions& base) {
    cols = src.PrintColumns();
    printing::BrLayout layout(f, cols);
    // Must be set before Relayout, which needs the page size to divide the columns into bands.
    layout.measurePage = [&](printing::StatnFormat& fmt, printing::PageMetrics& m) {
      return target.Measure(fmt, m);
    };
    layout.Relayout();
    bands = layout.Bands().count;
    printing::BrPrintOptions opt = base;
    // Replaces any target in the caller's options, so measuring and printing use the same one.
    opt.target = &target;
    run = std::make_unique<printing::BrPrintRun>(f, layout, cols, src, opt);
    return run->RunPrint();
  }
  testing_support::ScriptedHost host;
  printing::StatnFormat f;
  TableSource src;
  std::vector<printing::PrnCol> cols;
  std::unique_ptr<printing::BrPrintRun> run;
  int bands = 0;
};

TEST_F(BrPageTest, PreviewDrawsPageZeroOfEveryBand) {
  std::vector<ui::Bitmap> pages;
  printing::BrJobTarget target(false, [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 100); });
  printing::BrPrintOptions opt;
  opt.preview = true;
  ASSERT_EQ(Run(target, opt), 1);
  EXPECT_EQ(bands, 2);  // 40 + 2 x 30 characters do not fit an A4 line at 10 points
  ASSERT_NE(target.Job(), nullptr);
  ASSERT_EQ(target.Job()->Images().size(), 2u);
  for (const ui::Bitmap& b : target.Job()->Images()) EXPECT_GT(Ink(b), 500);
  if (const char* out = std::getenv("KORVO_PREVIEW_PNG")) target.Job()->Images()[0].SavePng(out);
  EXPECT_EQ(run->PagesOutput(), 0);  // nothing printed
}

TEST_F(BrPageTest, PrintingGoesToAPdfFilePageByPage) {
  testing_support::TempDir dir;
  std::string pdf = dir / "browser.pdf";
  printing::BrJobTarget target(false, [&](const print::PageSetup& s) {
    return std::make_unique<print::PrintJob>(s, pdf);
  });
  ASSERT_EQ(Run(target, printing::BrPrintOptions{}), 1);
  std::string bytes = testing_support::ReadFileBytes(pdf);
  ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
  int pages = 0;
  // The search text also matches "/Type /Pages", the page tree node, so the 12-character
  // comparison leaves those out and only single pages count.
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_EQ(pages, run->PagesOutput());
  EXPECT_GE(pages, 4);  // two bands of at least two pages each
}

TEST_F(BrPageTest, AMissingPrinterGives1403AndNoRun) {
  f.printer = "No Such Printer 4711";
  // With no job factory given, the printer name in the format decides the outcome.
  printing::BrJobTarget target(false);
  host.ExpectMessage(printing::kMsgNoGraphicPrinter);
  EXPECT_EQ(Run(target, printing::BrPrintOptions{}), 0);
  EXPECT_EQ(target.Job(), nullptr);
}

TEST(PrinterDescTest, TextAndMissingPagePrinters) {
  printing::RptFormat f = printing::DefaultRptFormat(0);
  EXPECT_EQ(printing::PrinterDesc(f), "Local Printer, Epson Compatible, 72 lines, 80 Columns (Compressed for Wide Reports)");
  f.make = 2;
  f.pageLen = 66;
  f.colMode = 3;
  EXPECT_EQ(printing::PrinterDesc(f), "Local Printer, Text (No Formatting), 66 lines, 132 Columns (Normal)");
  // Switches the same format to a page printer; the text settings above no longer matter, and an
  // unknown name gives an empty description.
  f.windows = 1;
  f.printer = "No Such Printer 4711";
  EXPECT_EQ(printing::PrinterDesc(f), "");
}

}  // namespace
