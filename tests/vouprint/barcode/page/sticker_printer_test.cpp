// Sticker printing on 300-dpi page images: barcodes read back by zxing-cpp,
// page numbers, the refusals and the overflow warning.
#include <gtest/gtest.h>

#include <set>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "tests/support/scripted_host.h"
#include "vouprint/barcode/page/sticker_printer.h"
#include "vouprint/barcode/stickerstore.h"

namespace vouprint {
namespace {

constexpr int kDpi = 300;

std::unique_ptr<print::PrintJob> Images(const print::PageSetup& s) { return print::PrintJob::ToImages(s, kDpi); }

// Grey levels of a part of a page image, for the decoder.
std::vector<uint8_t> Grey(const ui::Bitmap& b, const ui::Rect& r) {
  std::vector<uint8_t> px;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t c = b.Pixel(x, y);
      px.push_back(uint8_t(((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3));
    }
  return px;
}

std::string Decode(const ui::Bitmap& b, const ui::Rect& r, std::string* symbology = nullptr) {
  const std::vector<uint8_t> px = Grey(b, r);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Code128).setTryHarder(true);
  const ZXing::Result res =
      ZXing::ReadBarcode(ZXing::ImageView(px.data(), r.Width(), r.Height(), ZXing::ImageFormat::Lum), hints);
  if (!res.isValid()) return "<none>";
  if (symbology) *symbology = res.symbologyIdentifier();
  return std::string(res.bytes().begin(), res.bytes().end());
}

class StickerPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStickerDefaults(fmt);
    fmt.printer = "Sticker printer";
  }
  CStickerPrinter Printer() {
    return CStickerPrinter([this](int item) { return items.at(size_t(item)); }, Images);
  }
  // The sticker box of a slot at 300 dpi, as the layout places it.
  ui::Rect Box(int slot, int columns) const {
    const int c = slot % columns, r = slot / columns;
    const int left = ((fmt.width + fmt.hSpacing) * c + fmt.pageLeft) * kDpi / 100;
    const int top = ((fmt.height + fmt.vSpacing) * r + fmt.pageTop) * kDpi / 100;
    return {left, top, left + fmt.width * kDpi / 100, top + fmt.height * kDpi / 100};
  }
  StickerFmt fmt;
  std::vector<StickerItem> items = {{"ITEM-0042", "Bolt", "", "12.50"},
                                    {"12345", "Nut", "", ""},
                                    {std::string("\xCA") + "0112345", "GS1", "", ""},
                                    {std::string("Caf\xE9"), "Coffee", "", ""}};
  testing_support::ScriptedHost host;
};

TEST_F(StickerPrintTest, BarcodesOnTheStickersDecodeToTheItemCodes) {
  CStickerPrinter p = Printer();
  ASSERT_EQ(p.StartPrint(fmt, 1), 1);
  EXPECT_EQ(p.PrintItemStickers(0, 2), 1);
  EXPECT_EQ(p.PrintItemStickers(1, 1), 1);
  EXPECT_EQ(p.PrintItemStickers(2, 1), 1);
  p.EndPrint();
  const auto& pages = p.Job()->Images();
  ASSERT_EQ(pages.size(), 1u);
  const int cols = p.Grid().columns;
  const std::string expect[] = {"ITEM-0042", "ITEM-0042", "12345", "0112345"};
  for (int slot = 0; slot < 4; ++slot) {
    std::string sym;
    EXPECT_EQ(Decode(pages[0], Box(slot, cols), &sym), expect[slot]) << slot;
    EXPECT_EQ(sym == "]C1", slot == 3) << sym;
  }
  EXPECT_TRUE(host.seen().empty());
}

TEST_F(StickerPrintTest, CodeABarcodeCannotCarryGetsNoBarcodeAndOneMessage) {
  CStickerPrinter p = Printer();
  ASSERT_EQ(p.StartPrint(fmt, 1), 1);
  host.ExpectMessage(kMsgStickerNoCode);
  p.PrintItemStickers(3, 3);
  p.EndPrint();
  ASSERT_EQ(host.MessageIds(), std::vector<int>{kMsgStickerNoCode});
  const auto& pages = p.Job()->Images();
  ASSERT_EQ(pages.size(), 1u);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(Decode(pages[0], Box(slot, p.Grid().columns)), "<none>");
}

TEST_F(StickerPrintTest, OverflowingStickerIsNotDrawnAndWarnsOncePerItem) {
  fmt.lines[1][0].height = -36;  // a barcode too high for a 0.70-inch sticker
  CStickerPrinter p = Printer();
  ASSERT_EQ(p.StartPrint(fmt, 1), 1);
  host.ExpectMessage(kMsgStickerOverflow);
  p.PrintItemStickers(0, 3);
  p.EndPrint();
  ASSERT_EQ(host.MessageIds(), std::vector<int>{kMsgStickerOverflow});
  EXPECT_NE(host.seen()[0].text.find("Label Text Overflow."), std::string::npos);
  // No page was filled: not one pixel of a sticker is on it.
  const auto& pages = p.Job()->Images();
  ASSERT_EQ(pages.size(), 1u);
  const ui::Rect b = Box(0, p.Grid().columns);
  int dark = 0;
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left; x < b.right; ++x) dark += (pages[0].Pixel(x, y) & 0xFF) < 128;
  EXPECT_EQ(dark, 0);
}

TEST_F(StickerPrintTest, RefusesFormatsWithoutRoomAndMissingPrinters) {
  {
    fmt.width = 0;
    CStickerPrinter p = Printer();
    host.ExpectMessage(kMsgStickerNoFit);
    EXPECT_EQ(p.StartPrint(fmt, 1), 0);
    EXPECT_EQ(p.PrintItemStickers(0, 5), 0);
  }
  {
    SetStickerDefaults(fmt);
    fmt.printer = "No Such Sticker Printer 42";
    CStickerPrinter p([](int) { return StickerItem{}; });
    host.ExpectMessage(kMsgNoGraphicPrinter);
    EXPECT_EQ(p.StartPrint(fmt, 1), 0);
    EXPECT_NE(host.seen().back().text.find("'No Such Sticker Printer 42'"), std::string::npos);
  }
  SetStickerDefaults(fmt);
  fmt.printer = "Sticker printer";
  CStickerPrinter p = Printer();
  EXPECT_EQ(p.StartPrint(fmt, 1), 1);
  EXPECT_EQ(p.PrintItemStickers(0, -1), 0);
  p.EndPrint();
  EXPECT_TRUE(p.Job()->Images().empty());
}

// A whole page as it leaves the printer, read without knowing where the
// stickers are: the page is cut into thin bands across its whole width, and
// each band is read again with every symbol found so far whitened, until it
// yields nothing more. Every slot's item code turns up, and nothing else: the
// bars of neighbouring stickers never merge into a symbol of other data.
TEST_F(StickerPrintTest, WholePageDecodesToEveryItemCodeAndNothingElse) {
  items.clear();
  for (int k = 0; k < 60; ++k) items.push_back({"P" + std::to_string(1000 + 37 * k), "Part", "", ""});
  fmt.border = 1;
  fmt.cutLines = 1;
  CStickerPrinter p = Printer();
  ASSERT_EQ(p.StartPrint(fmt, 1), 1);
  const int perPage = p.Grid().columns * p.Grid().rows;
  ASSERT_GT(perPage, 1);
  ASSERT_LE(perPage, int(items.size()));
  for (int k = 0; k < perPage; ++k) p.PrintItemStickers(k, 1);
  p.EndPrint();
  ASSERT_EQ(p.Job()->Images().size(), 1u);
  const ui::Bitmap& page = p.Job()->Images()[0];
  const int w = page.Width(), bandHeight = 12;
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Code128).setTryRotate(false);
  std::set<std::string> found;
  int symbols = 0;
  for (int top = 0; top + bandHeight <= page.Height(); top += bandHeight) {
    std::vector<uint8_t> px = Grey(page, {0, top, w, top + bandHeight});
    for (int guard = 0; guard < 8; ++guard) {
      const ZXing::Result r =
          ZXing::ReadBarcode(ZXing::ImageView(px.data(), w, bandHeight, ZXing::ImageFormat::Lum), hints);
      if (!r.isValid()) break;
      found.insert(std::string(r.bytes().begin(), r.bytes().end()));
      ++symbols;
      int x0 = w, x1 = 0;
      for (const ZXing::PointI& c : r.position()) x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
      ASSERT_LT(x0, x1);
      for (int y = 0; y < bandHeight; ++y)
        std::fill(px.begin() + y * w + x0, px.begin() + y * w + x1 + 1, uint8_t(255));
    }
  }
  std::set<std::string> expected;
  for (int k = 0; k < perPage; ++k) expected.insert(items[size_t(k)].code);
  EXPECT_EQ(found, expected);
  EXPECT_GE(symbols, perPage);
}

}  // namespace
}  // namespace vouprint
