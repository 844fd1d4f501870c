// Voucher formats on page printers: the cells, frame and texts on 60-dpi
// page images, page breaks into several sheets, and a missing printer.
#include <gtest/gtest.h>

#include "model/vouchers/buffer/voucher.h"
#include "tests/support/scripted_host.h"
#include "vouprint/layout.h"
#include "vouprint/page/graphic_device.h"
#include "vouprint/vouprn.h"

namespace {

using vouprint::CVouPrn;
using vouprint::PrnFont;
using vouprint::VPrnFmt;

// 60 dpi: a cell is 6 pixels wide and a line 10 pixels high.
constexpr int kDpi = 60, kCellW = 6, kLineH = 10;

int Dark(const ui::Bitmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(y1, b.Height()); ++y)
    for (int x = std::max(0, x0); x < std::min(x1, b.Width()); ++x)
      if (ui::RedOf(b.Pixel(x, y)) < 100) ++n;
  return n;
}

VPrnFmt Format() {
  VPrnFmt f;
  f.inUse = 1;
  f.name = "Page";
  f.format = vouprint::kFmtGraphic;
  f.printer = "Anything";
  f.width = 60;
  f.height = 30;
  f.isBorder = f.isVertical = 1;
  f.tylHeight = 1;
  f.header.height = 3;
  CVouPrn::AddText(f.header, 0, 1, 60, 1, "WWWWWWWWWW", 12, PrnFont::kAlignRight | PrnFont::kBold);
  f.footer.height = 2;
  CVouPrn::AddColumn(f, 10, "No", "", "", 4);
  CVouPrn::AddColumn(f, 20, "Account", "", "", 1);
  vouprint::VPrnSection* s = CVouPrn::AddSection(f, vouprint::kLoopAccEnt, 1);
  CVouPrn::AddText(*s, 1, 0, 10, 1, "M{srNum}", 10, PrnFont::kAlignLeft);
  f.titleFont.face = f.totalFont.face = "Arial";
  return f;
}

class GraphicTest : public ::testing::Test {
 protected:
  std::vector<ui::Bitmap> Print(VPrnFmt& f, int lines) {
    model::CVoucher v(0);
    v.hdr.type = 1;
    v.hdr.cASplit = lines;
    for (int i = 0; i < lines; ++i) v.lines[size_t(i)].amt = i % 2 ? -5 : 5;
    printing::PrnCtx ctx;
    printing::ClearPrnCtx(ctx);
    ctx.voucher = &v;
    std::vector<ui::Bitmap> sheets;
    std::unique_ptr<vouprint::VouDevice> dev = vouprint::MakeGraphicDevice(
        f, [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, kDpi); },
        [&](print::PrintJob& job) { sheets = job.Images(); });
    EXPECT_NE(dev, nullptr);
    if (!dev) return sheets;
    EXPECT_EQ(vouprint::VouLayout(f, ctx, *dev).PrintCopy(), 1);
    return sheets;
  }
  testing_support::ScriptedHost host;
};

TEST_F(GraphicTest, FrameAndTextsLieInTheirCells) {
  VPrnFmt f = Format();
  const std::vector<ui::Bitmap> sheets = Print(f, 3);
  ASSERT_EQ(sheets.size(), 1u);
  const ui::Bitmap& p = sheets[0];
  // The frame's top line runs through the middle of line 3 (the header is 3
  // lines), from the middle of cell 0 to the middle of cell 32.
  const int top = 3 * kLineH + kLineH / 2;
  EXPECT_GT(Dark(p, kCellW / 2 + 2, top - 1, 32 * kCellW, top + 2), 25 * kCellW);
  EXPECT_EQ(Dark(p, 34 * kCellW, top - 1, 60 * kCellW, top + 2), 0);
  // Vertical lines at the boundaries 0, 11 and 32.
  for (int b : {0, 11, 32}) EXPECT_GT(Dark(p, b * kCellW + 1, 8 * kLineH, b * kCellW + kCellW - 1, 12 * kLineH), 30) << b;
  EXPECT_EQ(Dark(p, 20 * kCellW, 8 * kLineH, 22 * kCellW, 12 * kLineH), 0);
  // The bold header text is right-aligned in line 1: ink at the right end only.
  EXPECT_GT(Dark(p, 50 * kCellW, 1 * kLineH, 60 * kCellW, 2 * kLineH), 20);
  EXPECT_EQ(Dark(p, 0, 1 * kLineH, 30 * kCellW, 2 * kLineH), 0);
  // Three body rows from line 6 (frame top 3, title 4, separator 5).
  for (int row = 0; row < 3; ++row) EXPECT_GT(Dark(p, 1 * kCellW, (6 + row) * kLineH, 10 * kCellW, (7 + row) * kLineH), 2) << row;
  EXPECT_EQ(Dark(p, 1 * kCellW + 2, 9 * kLineH + 1, 10 * kCellW, 10 * kLineH - 1), 0);
}

TEST_F(GraphicTest, LinesPastThePageGoOnTheNextSheet) {
  VPrnFmt f = Format();
  // Body lines: 30 - 2 - 3 - 2 (frame) - 2 (title and separator) = 21.
  EXPECT_EQ(Print(f, 21).size(), 1u);
  EXPECT_EQ(Print(f, 22).size(), 2u);
}

TEST_F(GraphicTest, MissingPrinterIsReportedAndNothingIsMade) {
  VPrnFmt f = Format();
  f.printer = "No Such Printer 42";
  host.ExpectMessage(vouprint::kMsgNoPrinter);
  EXPECT_EQ(vouprint::MakeGraphicDevice(f), nullptr);
  ASSERT_EQ(host.seen().size(), 1u);
  EXPECT_NE(host.seen()[0].text.find("'No Such Printer 42'"), std::string::npos);
}

TEST_F(GraphicTest, AJobThatCannotStartIsReportedAndPrintsNothing) {
  VPrnFmt f = Format();
  // The job is made, but its printer refuses the document.
  std::unique_ptr<vouprint::VouDevice> dev = vouprint::MakeGraphicDevice(
      f, [](const print::PageSetup& s) {
        print::PageSetup missing = s;
        missing.printer = "No Such Printer 43";
        return std::make_unique<print::PrintJob>(missing);
      });
  ASSERT_NE(dev, nullptr);
  host.ExpectMessage(vouprint::kMsgNoPrinter);
  model::CVoucher v(0);
  printing::PrnCtx ctx;
  printing::ClearPrnCtx(ctx);
  ctx.voucher = &v;
  EXPECT_EQ(vouprint::VouLayout(f, ctx, *dev).PrintCopy(), 0);
  EXPECT_NE(host.seen()[0].text.find("'Anything'"), std::string::npos);
}

}  // namespace
