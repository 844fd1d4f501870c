// Skins: loading the built-in bitmaps and skin files, reading the styles from
// sample pixels, and the two painters; and the dialog painting helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "dialogs/dlgpaint.h"
#include "dialogs/skin.h"
#include "tests/support/temp_dir.h"

namespace {

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::EnsureApplication(); }

  // Writes skin file n: `image` as a BMP followed by a trailer.
  std::string WriteSkin(int n, const ui::Bitmap& image, uint32_t magic, const std::string& name) {
    char file[16];
    std::snprintf(file, sizeof file, "kvs%04d.skn", n);
    std::string path = plat::JoinPath(dir.path(), file);
    EXPECT_TRUE(image.SaveBmp(path));
    std::string bytes = testing_support::ReadFileBytes(path);
    uint8_t trailer[dialogs::kSkinTrailerSize] = {};
    plat::PutU32(trailer, 0, magic);
    std::copy(name.begin(), name.end(), trailer + 8);
    bytes.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
    testing_support::WriteFileBytes(path, bytes);
    return path;
  }

  testing_support::TempDir dir;
};

TEST_F(SkinTest, TheDefaultSkinCarriesItsStylesInSamplePixels) {
  dialogs::CSkin skin;
  int32_t word = 0;
  ASSERT_EQ(skin.LoadUserSkin(word, dir.path()), 1);
  EXPECT_LE(skin.Bitmap().ColorCount(), 256);
  EXPECT_EQ(skin.Bitmap().Width(), 193);
  EXPECT_EQ(skin.Bitmap().Height(), 220);
  EXPECT_EQ(skin.pieces[2].left, 120);
  EXPECT_EQ(skin.pieces[2].width, 72);
  EXPECT_EQ(skin.tiles[1].grid[24], 2);
  EXPECT_EQ(skin.tiles[0].ornamentKind, 2);  // bitmap ornaments
  EXPECT_EQ(skin.tiles[1].ornamentKind, 1);  // frames
  EXPECT_EQ(skin.tiles[2].ornamentKind, 0);
  EXPECT_EQ(skin.styles[42].kind, 0);
  EXPECT_EQ(skin.styles[42].color1, 0x8A4B1Fu);
  EXPECT_EQ(skin.styles[42].textColor, 0xFFFFFFu);
  EXPECT_EQ(skin.styles[5].kind, 1);
  EXPECT_EQ(skin.styles[45].kind, 2);

  int32_t gray = -1;
  ASSERT_EQ(skin.LoadUserSkin(gray, dir.path()), 1);
  EXPECT_TRUE(skin.IsGray());
  EXPECT_LE(skin.Bitmap().ColorCount(), 16);
  EXPECT_EQ(gray, -1);
}

TEST_F(SkinTest, ASkinFileWithAnotherMagicIsRefusedAndTheWordResets) {
  ui::Bitmap art = ui::Bitmap::FromResource(dialogs::kDefaultSkinBitmap);
  WriteSkin(7, art, 0xaf43c343, "Wrong");
  WriteSkin(8, art, dialogs::kSkinMagic, "Teak");
  std::string name;
  EXPECT_EQ(dialogs::CSkin::ReadName(dir.path(), 7, name), 0);
  EXPECT_EQ(dialogs::CSkin::ReadName(dir.path(), 9, name), 0);  // no file
  ASSERT_EQ(dialogs::CSkin::ReadName(dir.path(), 8, name), 1);
  EXPECT_EQ(name, "Teak");

  dialogs::CSkin skin;
  int32_t word = 7;
  EXPECT_EQ(skin.LoadUserSkin(word, dir.path()), 0);
  EXPECT_EQ(word, 0);
  EXPECT_TRUE(skin.Bitmap().IsNull());  // nothing was taken
  word = 8;
  EXPECT_EQ(skin.LoadUserSkin(word, dir.path()), 1);
  EXPECT_EQ(word, 8);
  EXPECT_EQ(skin.styles[42].color1, 0x8A4B1Fu);
}

TEST_F(SkinTest, DarkMeansAColourValueBelow808080NotALowLuminance) {
  ui::Bitmap art = ui::Bitmap::FromResource(dialogs::kDefaultSkinBitmap);
  // Yellow is bright but its value 0x00FFFF is below 0x808080: dark. Pure
  // blue is dim but its value 0xFF0000 is above: not dark.
  const ui::ColorRef yellow = ui::Rgb(255, 255, 0), blue = ui::Rgb(0, 0, 255);
  EXPECT_TRUE(dialogs::IsDarkPixel(yellow));
  EXPECT_FALSE(dialogs::IsDarkPixel(blue));
  // Style 3 sampled at x = 1, y = 19: kind pixel (2, 20), colour 1 at (4, 20).
  art.SetPixel(2, 20, ui::Rgb(255, 255, 255));
  art.SetPixel(2, 21, yellow);  // kind 1 (sparse pattern) by value
  WriteSkin(11, art, dialogs::kSkinMagic, "Yellow");
  dialogs::CSkin skin;
  int32_t word = 11;
  ASSERT_EQ(skin.LoadUserSkin(word, dir.path()), 1);
  EXPECT_EQ(skin.styles[3].kind, 1);

  art.SetPixel(1, 184, blue);  // the marker is no longer dark
  WriteSkin(12, art, dialogs::kSkinMagic, "Blue");
  word = 12;
  EXPECT_EQ(skin.LoadUserSkin(word, dir.path()), 0);
  EXPECT_EQ(word, 0);
}

// Writes the top-left width x height pixels of a palette bitmap as an
// 8-bit BMP file (written here byte by byte, as another program would).
std::string PaletteBmp(const ui::Bitmap& art, int width, int height) {
  const int stride = (width + 3) / 4 * 4, colours = 256;
  const uint32_t offset = 14 + 40 + 4 * colours, size = offset + uint32_t(stride * height);
  std::string b(size, '\0');
  auto* p = reinterpret_cast<uint8_t*>(b.data());
  p[0] = 'B', p[1] = 'M';
  plat::PutU32(p, 2, size);
  plat::PutU32(p, 10, offset);
  plat::PutU32(p, 14, 40);
  plat::PutI32(p, 18, width);
  plat::PutI32(p, 22, height);  // bottom-up rows
  p[26] = 1, p[28] = 8;
  plat::PutU32(p, 46, uint32_t(colours));
  for (int i = 0; i < art.ColorCount(); ++i) {
    ui::ColorRef c = art.ColorAt(i);  // 0x00BBGGRR; the file holds B, G, R, 0
    p[54 + 4 * i] = uint8_t(c >> 16), p[55 + 4 * i] = uint8_t(c >> 8), p[56 + 4 * i] = uint8_t(c);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      ui::ColorRef c = art.Pixel(x, y);
      int index = 0;
      while (index + 1 < art.ColorCount() && art.ColorAt(index) != c) ++index;
      p[offset + uint32_t((height - 1 - y) * stride + x)] = uint8_t(index);
    }
  return b;
}

// A skin bitmap cut smaller than the layout kept its marker and was taken:
// every sample and piece past its edges read as black (lists black on black).
TEST_F(SkinTest, ASkinBitmapSmallerThanTheLayoutIsRefused) {
  ui::Bitmap art = ui::Bitmap::FromResource(dialogs::kDefaultSkinBitmap);
  ASSERT_GT(art.ColorCount(), 0);
  struct Case {
    int n, width, height, loaded;
  } cases[] = {{21, 193, 220, 1}, {22, 193, 190, 0}, {23, 120, 220, 0}, {24, 40, 190, 0}};
  for (const Case& c : cases) {
    char file[16];
    std::snprintf(file, sizeof file, "kvs%04d.skn", c.n);
    std::string bytes = PaletteBmp(art, c.width, c.height);
    uint8_t trailer[dialogs::kSkinTrailerSize] = {};
    plat::PutU32(trailer, 0, dialogs::kSkinMagic);
    std::memcpy(trailer + 8, "Cut", 3);
    bytes.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
    testing_support::WriteFileBytes(plat::JoinPath(dir.path(), file), bytes);
    dialogs::CSkin skin;
    int32_t word = c.n;
    EXPECT_EQ(skin.LoadUserSkin(word, dir.path()), c.loaded) << c.width << "x" << c.height;
    EXPECT_EQ(word, c.loaded ? c.n : 0);
    if (c.loaded) {
      EXPECT_EQ(skin.styles[42].color1, 0x8A4B1Fu);
    }
  }
}

TEST_F(SkinTest, APlaceOutsideTheBitmapIsNeverDark) {
  ui::Bitmap black = ui::Bitmap::Create(4, 4, 0x000000);
  EXPECT_TRUE(dialogs::IsDarkAt(black, 0, 0));
  EXPECT_TRUE(dialogs::IsDarkAt(black, 3, 3));
  for (auto [x, y] : {std::pair{4, 0}, {0, 4}, {-1, 2}, {2, -1}, {1000, 1000}}) EXPECT_FALSE(dialogs::IsDarkAt(black, x, y));
}

TEST_F(SkinTest, DialogTilesStartAtTheBottomRightCorner) {
  dialogs::CSkin skin;
  int32_t word = 0;
  ASSERT_EQ(skin.LoadUserSkin(word, dir.path()), 1);
  const ui::Bitmap& art = skin.Bitmap();
  ui::Bitmap image = ui::Bitmap::Create(200, 150, 0x00FF00);
  {
    ui::DC dc(image);
    skin.PaintTiles(dc, ui::Rect{0, 0, 200, 150}, 1);
  }
  // Piece 2 (120, 147, 72 x 72): its bottom-right corner at the image's.
  EXPECT_EQ(image.Pixel(199, 149), art.Pixel(191, 218));
  EXPECT_EQ(image.Pixel(128, 78), art.Pixel(120, 147));
  EXPECT_EQ(image.Pixel(127, 78), art.Pixel(191, 147));  // the next tile to the left
  EXPECT_EQ(image.Pixel(0, 0), art.Pixel(120 + 72 - 56, 147 + 72 - 6));  // cut at the top left

  // With every mask bit set, frame ornaments of piece 3 (12 x 12) appear in
  // the cells where row + column is odd: cell (i = 1, j = 0) at (188, 126).
  std::fill(std::begin(skin.ornamentMask), std::end(skin.ornamentMask), 0xFFFFFFFFu);
  ui::Bitmap decorated = ui::Bitmap::Create(200, 150, 0x00FF00);
  {
    ui::DC dc(decorated);
    skin.PaintTiles(dc, ui::Rect{0, 0, 200, 150}, 1);
  }
  EXPECT_EQ(decorated.Pixel(188, 126), skin.tiles[1].ornamentColor1);
  EXPECT_EQ(decorated.Pixel(199, 137), skin.tiles[1].ornamentColor2);
  EXPECT_EQ(decorated.Pixel(188, 138), image.Pixel(188, 138));  // cell (0, 0): even, none
}

TEST_F(SkinTest, TheOrnamentMaskThinsOutAwayFromTheCorner) {
  std::mt19937 random(5);
  uint32_t mask[30];
  dialogs::MakeOrnamentMask(mask, random);
  // Near the corner (c² + r² < 30) every odd cell is set; even cells never.
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 32; ++c) {
      bool set = mask[r] & (1u << c);
      if ((c + r) % 2 == 0) {
        EXPECT_FALSE(set) << r << "," << c;
      } else if (c * c + r * r < 30) {
        EXPECT_TRUE(set) << r << "," << c;
      }
    }
}

TEST_F(SkinTest, FillStyleUsesTheTrueColourFillExceptForTheGraySkin) {
  dialogs::CSkin skin;
  int32_t word = 0;
  ASSERT_EQ(skin.LoadUserSkin(word, dir.path()), 1);
  skin.trueColor = 1;
  ui::Bitmap image = ui::Bitmap::Create(16, 16);
  {
    ui::DC dc(image);
    skin.FillStyle(5, dc, ui::Rect{0, 0, 16, 16});
    EXPECT_EQ(dc.GetTextColor(), skin.styles[5].textColor);
  }
  EXPECT_EQ(image.Pixel(3, 3), skin.styles[5].trueColorFill);

  int32_t gray = -1;
  ASSERT_EQ(skin.LoadUserSkin(gray, dir.path()), 1);
  ASSERT_EQ(skin.styles[45].kind, 1);  // sparse pattern
  {
    ui::DC dc(image);
    skin.FillStyle(45, dc, ui::Rect{0, 0, 16, 16});
  }
  int fore = 0, back = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      ui::ColorRef c = image.Pixel(x, y);
      fore += c == skin.styles[45].color2;
      back += c == skin.styles[45].color1;
    }
  EXPECT_EQ(fore, 8);  // one pixel in eight
  EXPECT_EQ(back, 56);
}

// The screen's depth decides how the default skin fills a pattern style:
// all in its true-colour fill above 8 bits per pixel, in its two pattern
// colours at 8 and below.
TEST_F(SkinTest, ScreenDepthChoosesBetweenTheTrueColourFillAndThePattern) {
  dialogs::CSkin skin;
  int32_t word = 0;
  ASSERT_EQ(skin.LoadUserSkin(word, dir.path()), 1);
  int n = 0;
  while (n < 60 && !(skin.styles[n].kind != 0 && skin.styles[n].color1 != skin.styles[n].color2)) ++n;
  ASSERT_LT(n, 60) << "the default skin has no pattern style of two colours";
  const dialogs::PaintStyle& style = skin.styles[n];
  const struct {
    int bits;
    bool trueColour;
  } kCases[] = {{1, false}, {4, false}, {8, false}, {15, true}, {16, true}, {24, true}, {32, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bits);
    skin.trueColor = c.trueColour ? 0 : 1;  // the opposite, so the call must set it
    skin.CheckDepth(c.bits);
    EXPECT_EQ(skin.trueColor, c.trueColour ? 1 : 0);
    ui::Bitmap image = ui::Bitmap::Create(8, 8, 0x123456);
    {
      ui::DC dc(image);
      skin.FillStyle(n, dc, ui::Rect{0, 0, 8, 8});
    }
    int fill = 0, first = 0, second = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const ui::ColorRef p = image.Pixel(x, y);
        fill += p == style.trueColorFill;
        first += p == style.color1;
        second += p == style.color2;
      }
    if (c.trueColour) {
      EXPECT_EQ(fill, 64);
    } else {
      EXPECT_GT(first, 0);
      EXPECT_GT(second, 0);
      EXPECT_EQ(first + second, 64);
    }
  }
}

TEST_F(SkinTest, BevelsAndTheCornerEmblem) {
  ui::Bitmap image = ui::Bitmap::Create(40, 40, 0x123456);
  {
    ui::DC dc(image);
    dialogs::DrawBevel(ui::Rect{0, 0, 20, 20}, dc, {.fill = true, .width = 2});
    dialogs::DrawBevel(ui::Rect{20, 0, 40, 20}, dc, {.sunken = true, .blackOutline = true});
    dialogs::DrawCornerEmblem(dc, 0, 20, 20);
  }
  EXPECT_EQ(image.Pixel(0, 0), 0xFFFFFFu);   // raised: white top-left
  EXPECT_EQ(image.Pixel(1, 5), 0xFFFFFFu);   // second ring
  EXPECT_EQ(image.Pixel(19, 19), 0x808080u);  // grey bottom-right
  EXPECT_EQ(image.Pixel(5, 5), 0xC0C0C0u);   // filled light grey
  EXPECT_EQ(image.Pixel(20, 0), 0x000000u);  // black outline
  EXPECT_EQ(image.Pixel(21, 1), 0x808080u);  // sunken: grey top-left inside it
  EXPECT_EQ(image.Pixel(38, 18), 0xFFFFFFu);
  EXPECT_EQ(image.Pixel(25, 5), 0x123456u);  // not filled
  EXPECT_EQ(image.Pixel(5, 20 + 15), 0x000000u);  // the frame's lower bar
  EXPECT_EQ(image.Pixel(5, 20 + 9), 0x0000FFu);  // the red shape
}

// A control in the bottom-right corner covered part of the emblem and the
// rest stuck out around it (the Cancel button of the voucher dialogs): the
// emblem is drawn only where no visible control covers it.
TEST_F(SkinTest, TheCornerEmblemIsLeftOutWhereAControlCoversIt) {
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(R"(dialog 9954 "Emblem" 200 100
button      1  10  80  50  14 "OK"
button      2 170  82  28  16 "Cancel"
)"));
  auto redPixels = [](const ui::Dialog& d) {
    const ui::Rect client = d.ClientRect();
    ui::Bitmap image = ui::Bitmap::Create(client.Width(), client.Height(), 0xFFFFFF);
    {
      ui::DC dc(image);
      dialogs::PaintDlgBackground(dc, d, 1, true);
    }
    int red = 0;
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x) red += image.Pixel(x, y) == 0x0000FFu;
    return red;
  };
  for (bool covered : {false, true}) {
    SCOPED_TRACE(covered);
    ui::testing::ModalScript script;
    script.Expect(9954, [&](ui::testing::DialogDriver& d) {
      d.dialog().Show(2, covered);
      if (covered) EXPECT_EQ(redPixels(d.dialog()), 0);
      else EXPECT_GT(redPixels(d.dialog()), 20);
      d.dialog().EndDialog(ui::kIdOk);
    });
    ui::Dialog dlg(9954);
    dlg.DoModal();
    EXPECT_TRUE(script.Failures().empty());
  }
}

}  // namespace
