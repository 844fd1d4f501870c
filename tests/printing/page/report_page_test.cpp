// The report printer on page printers: divided sheets as 150-dpi images and
// in a PDF file, a missing printer, and the page measurements.
#include <gtest/gtest.h>

#include <filesystem>

#include "printing/page/report_page_printer.h"
#include "printing/report.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using printing::CReport;
using printing::ReportPagePrinter;

int Dark(const ui::Bitmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y += 1)
    for (int x = x0; x < x1; x += 1)
      if (ui::RedOf(b.Pixel(x, y)) < 100) ++n;
  return n;
}

class ReportPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fmt = printing::DefaultRptFormat(0);
    fmt.windows = 1;
    fmt.printer = "Anything";
    for (auto& b : fmt.bands) b.count = 0;  // only the lines leave ink
    fmt.flags = 0;
  }
  // Each report page writes one line; returns the finished job's sheets.
  std::vector<ui::Bitmap> PrintPages(int pages) {
    std::vector<ui::Bitmap> sheets;
    rep.makePageOutput = [&] {
      auto out = std::make_unique<ReportPagePrinter>(
          [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 150); });
      out->finished = [&](print::PrintJob& job) { sheets = job.Images(); };
      return out;
    };
    EXPECT_EQ(rep.Start(&fmt, 1, 0), 1);
    for (int p = 0; p < pages; ++p) {
      EXPECT_EQ(rep.WriteLine("MMMMMMMMMM", printing::kLineText, nullptr, 0), 1);
      rep.Eject();
    }
    rep.End();
    return sheets;
  }
  testing_support::ScriptedHost host;
  CReport rep;
  printing::RptFormat fmt;
};

TEST_F(ReportPageTest, BothDividesPutFourPagesOnOneSheet) {
  fmt.divHorz = fmt.divVert = 1;
  std::vector<ui::Bitmap> sheets = PrintPages(5);
  ASSERT_EQ(sheets.size(), 2u);  // pages 1-4, then page 5
  const ui::Bitmap& s = sheets[0];
  int w = s.Width() / 2, h = s.Height() / 2;
  // Filled left to right, then top to bottom: every quarter has its line.
  EXPECT_GT(Dark(s, 0, 0, w, h), 100);
  EXPECT_GT(Dark(s, w, 0, 2 * w, h), 100);
  EXPECT_GT(Dark(s, 0, h, w, 2 * h), 100);
  EXPECT_GT(Dark(s, w, h, 2 * w, 2 * h), 100);
  // The fifth page is alone in the top left quarter of the second sheet.
  EXPECT_GT(Dark(sheets[1], 0, 0, w, h), 100);
  EXPECT_EQ(Dark(sheets[1], w, 0, 2 * w, 2 * h), 0);
  EXPECT_EQ(Dark(sheets[1], 0, h, w, 2 * h), 0);
  EXPECT_EQ(rep.PagesCounted(), 1);  // sheets finished by an eject
}

TEST_F(ReportPageTest, LinesSitAtTheirBodyLinesUnderTheMargins) {
  std::vector<ui::Bitmap> sheets = PrintPages(1);
  ASSERT_EQ(sheets.size(), 1u);
  const ui::Bitmap& s = sheets[0];
  // Left margin 3/4 inch and top margin 1/2 inch at 150 dpi: nothing above
  // or left of them; the line's ink lies in the first body line.
  EXPECT_EQ(Dark(s, 0, 0, s.Width(), 75), 0);
  EXPECT_EQ(Dark(s, 0, 0, 112, s.Height()), 0);
  EXPECT_GT(Dark(s, 112, 75, s.Width(), 75 + 40), 100);
  EXPECT_EQ(Dark(s, 0, 75 + 40, s.Width(), s.Height()), 0);
  // A4 at 150 dpi less 1 inch of margins across, in characters of a 10-point body font.
  EXPECT_GT(rep.GetColumnsPerLine(), 60);
  EXPECT_LT(rep.GetColumnsPerLine(), 130);
}

TEST_F(ReportPageTest, PdfTargetGetsOneSheetForFourPages) {
  testing_support::TempDir dir;
  std::string pdf = dir / "report.pdf";
  fmt.divHorz = fmt.divVert = 1;
  rep.makePageOutput = [&] {
    return std::make_unique<ReportPagePrinter>(
        [&](const print::PageSetup& s) { return std::make_unique<print::PrintJob>(s, pdf); });
  };
  rep.Start(&fmt, 1, 0);
  for (int p = 0; p < 4; ++p) {
    rep.WriteLine("Page text", printing::kLineText, nullptr, 0);
    rep.Eject();
  }
  rep.End();
  std::string bytes = testing_support::ReadFileBytes(pdf);
  ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
  size_t pages = 0;
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_EQ(pages, 1u);
}

TEST_F(ReportPageTest, AMissingPrinterGives1403AndNoJob) {
  fmt.printer = "No Such Printer 4711";
  bool made = false;
  rep.makePageOutput = [&] {
    made = true;
    return std::make_unique<ReportPagePrinter>();  // the real printers
  };
  host.ExpectMessage(printing::kMsgNoGraphicPrinter);
  EXPECT_EQ(rep.Start(&fmt, 1, 0), 1);
  EXPECT_TRUE(made);
  EXPECT_EQ(rep.WriteLine("x", printing::kLineText, nullptr, 0), 0);
  rep.Eject();
  rep.End();
  ASSERT_FALSE(host.seen().empty());
  EXPECT_NE(host.seen().back().text.find("No Such Printer 4711"), std::string::npos);
}

// Margins a format cannot hold (a damaged "rptopt") once overflowed the
// page arithmetic or made lines of millions of characters; they are a page
// without room: a message, no job.
TEST_F(ReportPageTest, DamagedMarginsAreAPageWithoutRoom) {
  const int32_t bad[] = {-1000000, 2147483647, 7};
  for (int32_t m : bad) {
    for (int side = 0; side < 4; ++side) {
      SCOPED_TRACE(std::to_string(m) + " on side " + std::to_string(side));
      printing::RptFormat f = fmt;
      int32_t* margins[] = {&f.left, &f.right, &f.top, &f.bottom};
      *margins[side] = m;
      bool printed = false;
      rep.makePageOutput = [&] {
        auto out = std::make_unique<ReportPagePrinter>(
            [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 60); });
        out->finished = [&](print::PrintJob&) { printed = true; };
        return out;
      };
      host.ExpectMessage(printing::kMsgPageTooSmall);
      rep.Start(&f, 1, 0);
      EXPECT_EQ(rep.WriteLine("x", printing::kLineText, nullptr, 0), 0);
      rep.Eject();
      rep.End();
      EXPECT_FALSE(printed);
    }
  }
}

TEST_F(ReportPageTest, NoPageOutputInThisBuildGives1403) {
  host.ExpectMessage(printing::kMsgNoGraphicPrinter);
  rep.Start(&fmt, 1, 0);
  EXPECT_EQ(rep.WriteLine("x", printing::kLineText, nullptr, 0), 0);
  rep.End();
}

}  // namespace
