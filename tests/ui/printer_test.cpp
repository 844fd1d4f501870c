// Print jobs into PDF files: pages, paper and orientation.
#include <gtest/gtest.h>

#include "platform/print/printer.h"
#include "tests/support/temp_dir.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PrintJobTest, PagesGoIntoAPdfFile) {
  testing_support::TempDir dir;
  print::PageSetup setup;
  print::PrintJob job(setup, dir / "report.pdf");
  ASSERT_TRUE(job.Begin("Trial Balance"));
  ui::Size page = job.PageSize();
  EXPECT_GT(page.cy, page.cx);  // portrait A4
  EXPECT_GT(job.Dpi(), 0);
  job.Page().SelectFont(ui::Font("Liberation Sans", -job.Dpi() / 6));
  job.Page().TextOut(0, 0, "Trial Balance");
  ASSERT_TRUE(job.NewPage());
  job.Page().TextOut(0, 0, "Page 2");
  ASSERT_TRUE(job.End());
  std::string pdf = testing_support::ReadFileBytes(dir / "report.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page\r") + Count(pdf, "/Type /Page "), 2);
}

TEST(PrintJobTest, LandscapeSwapsThePageAndCustomPaperTakesItsSize) {
  testing_support::TempDir dir;
  print::PageSetup setup;
  setup.landscape = true;
  print::PrintJob wide(setup, dir / "wide.pdf");
  ASSERT_TRUE(wide.Begin("wide"));
  EXPECT_GT(wide.PageSize().cx, wide.PageSize().cy);
  wide.End();

  setup.landscape = false;
  setup.paper = print::kPaperCustom;
  setup.widthTenthsMm = 2032;   // 80 columns at 10 per inch
  setup.heightTenthsMm = 2794;  // 66 lines at 6 per inch
  print::PrintJob custom(setup, dir / "custom.pdf");
  ASSERT_TRUE(custom.Begin("custom"));
  ui::Size page = custom.PageSize();
  double ratio = double(page.cx) / page.cy;
  EXPECT_NEAR(ratio, 2032.0 / 2794.0, 0.03);
  custom.End();
}

}  // namespace
