// Loading skins (bitmap, style samples, trailer) and the two painters.
#include "dialogs/skin.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "core/company/hdrrules.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace dialogs {
namespace {

// The built-in style block: every load copies it before reading samples.
struct BuiltinBlock {
  SkinPiece pieces[20];
  TileStyle tiles[5];
};

BuiltinBlock MakeBuiltinBlock() {
  BuiltinBlock b;
  // Left, top, width and height of each piece in the skin bitmap. The furthest edges are 48 + 144
  // = 192 across and 147 + 72 = 219 down, inside kSkinWidth and kSkinHeight. Pieces 7 to 19 stay
  // empty.
  const SkinPiece p[7] = {{48, 1, 144, 144}, {84, 180, 16, 16}, {120, 147, 72, 72}, {103, 180, 12, 12},
                          {53, 178, 28, 28}, {53, 148, 28, 28}, {83, 148, 28, 28}};
  std::copy(p, p + 7, b.pieces);
  const int gridPiece[5] = {0, 2, 5, 6, 4};
  const int ornament[5] = {1, 3, -1, -1, -1};
  for (int t = 0; t < 5; ++t) {
    b.tiles[t].ornamentPiece = ornament[t];
    // All 25 cells of a tile style get the same piece, so each built-in style repeats a single
    // tile.
    std::fill(std::begin(b.tiles[t].grid), std::end(b.tiles[t].grid), gridPiece[t]);
  }
  return b;
}

const BuiltinBlock& Builtin() {
  static const BuiltinBlock block = MakeBuiltinBlock();
  return block;
}

}  // namespace

// Column 0 of row 0 is the bottom-right corner, and only cells with an odd c + r can be set. A
// cell is set with a chance of about 1 in d, where d grows with the squared distance: row 0,
// column 7 gives 49 / 30 = 1 and is always set, column 9 gives 81 / 30 = 2 and is set about half
// the time. The test for 0 also keeps the modulo from dividing by zero.
void MakeOrnamentMask(uint32_t mask[30], std::mt19937& random) {
  for (int r = 0; r < 30; ++r) {
    mask[r] = 0;
    for (int c = 0; c < 32; ++c) {
      if ((c + r) % 2 == 0) continue;
      unsigned d = unsigned(c * c + r * r) / 30;
      if (d == 0 || random() % d == 0) mask[r] |= 1u << c;
    }
  }
}

bool IsDarkAt(const ui::Bitmap& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) return false;
  return IsDarkPixel(image.Pixel(x, y));
}

CSkin& Skin() {
  static CSkin skin;
  return skin;
}

// Loads only the two fill patterns. The skin bitmap stays null until LoadBitmap succeeds, and
// PaintTiles draws nothing before that.
CSkin::CSkin() {
  sparse_ = ui::Bitmap::FromResource(kSparsePatternBitmap);
  checker_ = ui::Bitmap::FromResource(kCheckerPatternBitmap);
}


// Every refusal returns before the first member is written, so a failed load leaves the previous
// skin whole. Keep new checks above those writes. Without `sample` only the bitmap and paletteFlag
// change; pieces, tiles and styles stay as they were.
int CSkin::LoadBitmap(int resourceId, const std::string& path, bool sample) {
  ui::Bitmap image = path.empty() ? ui::Bitmap::FromResource(resourceId) : ui::Bitmap::FromFile(path);
  if (image.IsNull()) return 0;
  long long colours = image.ColorCount();
  // A colour count of 0 is replaced by one worked out from the depth: 8 bits give 256, which still
  // passes as a sampled skin, and 24 bits give 16777216, which does not. The cap of 40 keeps the
  // shift within a long long.
  if (colours == 0) colours = 1LL << std::min(image.BitsPerPixel(), 40);
  if (colours > 256) {
    // Styles cannot be read from it. Taking it would leave the tile painter
    // without pieces on a first load, so a skin of more colours is refused.
    if (sample) return 0;
    bitmap_ = image;
    paletteFlag = 0;
    return 1;
  }
  if (!sample) {
    bitmap_ = image;
    paletteFlag = 0;  // no screen here is palette-based
    return 1;
  }
  // A bitmap smaller than the layout would give its missing samples and
  // pieces as black: it is no skin.
  if (image.Width() < kSkinWidth || image.Height() < kSkinHeight) return 0;
  if (!IsDarkAt(image, 1, 184)) return 0;  // no marker: not a skin bitmap
  const BuiltinBlock& block = Builtin();
  std::copy(std::begin(block.pieces), std::end(block.pieces), pieces);
  std::copy(std::begin(block.tiles), std::end(block.tiles), tiles);
  for (TileStyle& t : tiles) {
    t.ornamentKind = 0;
    if (t.ornamentPiece < 0) continue;
    // The ornament's marker pixels lie two rows above its piece. For piece 1 at (84, 180), a dark
    // pixel at (84, 178) means a bitmap ornament; otherwise a dark one at (85, 178) means a frame,
    // with its colours at x 86 and 87.
    int x = pieces[t.ornamentPiece].left, y = pieces[t.ornamentPiece].top - 2;
    if (IsDarkAt(image, x, y)) {
      t.ornamentKind = 2;
    } else if (IsDarkAt(image, x + 1, y)) {
      t.ornamentKind = 1;
      t.ornamentColor1 = image.Pixel(x + 2, y);
      t.ornamentColor2 = image.Pixel(x + 3, y);
    }
  }
  for (int p = 0; p < 60; ++p) {
    // The samples stand in two columns of 30, 23 pixels apart, with 6 pixels per row. Style 31 is
    // in the second column, second row: x = 24, y = 7.
    int x = p / 30 * 23 + 1, y = p % 30 * 6 + 1;
    PaintStyle& s = styles[p];
    s.kind = IsDarkAt(image, x + 1, y + 1) ? 0 : IsDarkAt(image, x + 1, y + 2) ? 1 : 2;
    s.color1 = image.Pixel(x + 3, y + 1);
    s.color2 = image.Pixel(x + 7, y + 1);
    s.trueColorFill = image.Pixel(x + 11, y + 1);
    s.textColor = image.Pixel(x + 17, y + 1);
  }
  bitmap_ = image;
  paletteFlag = 0;
  return 1;
}

int CSkin::ReadName(const std::string& programFolder, int n, std::string& name) {
  const std::string file = core::SkinFileName(n);
  if (file.empty()) return 0;
  std::ifstream in(plat::JoinPath(programFolder, file), std::ios::binary | std::ios::ate);
  if (!in) return 0;
  std::streamoff size = in.tellg();
  if (size < kSkinTrailerSize) return 0;
  unsigned char trailer[kSkinTrailerSize];
  in.seekg(size - kSkinTrailerSize);
  if (!in.read(reinterpret_cast<char*>(trailer), kSkinTrailerSize)) return 0;
  if (plat::GetU32(trailer, 0) != kSkinMagic) return 0;
  const char* text = reinterpret_cast<const char*>(trailer + 8);
  // The name takes the last 52 bytes of the trailer and may fill them without a terminating zero,
  // so its length is bounded here. `name` is left alone on every failure.
  name.assign(text, strnlen(text, 52));
  return 1;
}

// gray_ changes only after a successful load, so it keeps matching the bitmap in use. When a skin
// file fails, the word becomes 0 but the default skin is not loaded here: the old skin stays until
// the caller loads again.
int CSkin::LoadUserSkin(int32_t& skinWord, const std::string& programFolder) {
  if (skinWord == -1) {
    if (!LoadBitmap(kGraySkinBitmap, "", true)) return 0;
    paletteFlag = 0;  // the gray skin never uses a palette
    gray_ = true;
    return 1;
  }
  if (skinWord == 0) {
    if (!LoadBitmap(kDefaultSkinBitmap, "", true)) return 0;
    gray_ = false;
    return 1;
  }
  std::string name;
  if (ReadName(programFolder, skinWord, name) &&
      LoadBitmap(0, plat::JoinPath(programFolder, core::SkinFileName(skinWord)), true)) {
    gray_ = false;
    return 1;
  }
  skinWord = 0;
  return 0;
}

void CSkin::CheckDepth(int screenBitsPerPixel) { trueColor = screenBitsPerPixel > 8 ? 1 : 0; }

// Also sets the DC's text colour to match the fill, so text drawn afterwards depends on this call.
// The gray skin uses its solid or pattern fill even on a true-colour screen. A style number out of
// range changes nothing, the text colour included.
void CSkin::FillStyle(int n, ui::DC& dc, const ui::Rect& r) const {
  if (n < 0 || n >= 60) return;
  const PaintStyle& s = styles[n];
  if (trueColor && !gray_) {
    dc.FillSolid(r, s.trueColorFill);
  } else {
    switch (s.kind) {
      case 0: dc.FillSolid(r, s.color1); break;
      case 1: dc.FillPattern(r, sparse_, s.color2, s.color1); break;
      default: dc.FillPattern(r, checker_, s.color1, s.color2); break;
    }
  }
  dc.SetTextColor(s.textColor);
}

ui::ColorRef CSkin::GetTextColor(int n) const { return n >= 0 && n < 60 ? styles[n].textColor : 0; }

void CSkin::PaintTiles(ui::DC& dc, const ui::Rect& r, int t) const {
  if (t < 0 || t >= 5 || bitmap_.IsNull()) return;
  const TileStyle& style = tiles[t];
  const SkinPiece& first = pieces[style.grid[0]];
  // The first cell's piece sets the step for the whole grid, and every other piece is copied at
  // that size.
  const int w = first.width, h = first.height;
  if (w <= 0 || h <= 0) return;  // never tile with empty pieces
  dc.SetClip(r);
  const int right = r.right, bottom = r.bottom;
  for (int k = 0;; ++k) {
    // Without fromLeft the tiles run from the right edge until one would end at or left of 0. With
    // right = 300 and w = 144 they start at 156, 12 and -132. Grid columns then go 4, 3, 2, 1, 0
    // and column 0 repeats; with fromLeft column 4 repeats. Rows work the same way.
    int x = style.fromLeft ? k * w : right - (k + 1) * w;
    if (style.fromLeft ? x >= right : x + w <= 0) break;
    int col = style.fromLeft ? std::min(k, 4) : std::max(4 - k, 0);
    for (int m = 0;; ++m) {
      int y = style.fromTop ? m * h : bottom - (m + 1) * h;
      if (style.fromTop ? y >= bottom : y + h <= 0) break;
      int row = style.fromTop ? std::min(m, 4) : std::max(4 - m, 0);
      const SkinPiece& piece = pieces[style.grid[row * 5 + col]];
      dc.BitBlt(x, y, w, h, bitmap_, piece.left, piece.top);
    }
  }
  if (style.ornamentKind != 0 && style.ornamentPiece >= 0) {
    const SkinPiece& orn = pieces[style.ornamentPiece];
    if (orn.width > 0 && orn.height > 0) {
      for (int i = 0; i < 30; ++i) {
        int y = bottom - (i + 1) * orn.height;
        // Ornaments that would cross the top or left edge are left out, not cut.
        if (y < 0) break;
        for (int j = 0; j < 32; ++j) {
          int x = right - (j + 1) * orn.width;
          if (x < 0) break;
          if ((i + j) % 2 == 0 || !(ornamentMask[i] & (1u << j))) continue;
          if (style.ornamentKind == 2) {
            dc.BitBlt(x, y, orn.width, orn.height, bitmap_, orn.left, orn.top);
          } else {
            dc.FillSolid(ui::Rect{x, y, x + orn.width, y + 1}, style.ornamentColor1);
            dc.FillSolid(ui::Rect{x, y, x + 1, y + orn.height}, style.ornamentColor1);
            // Drawn after the top and left lines, so the bottom-left and top-right corners take
            // ornamentColor2.
            dc.FillSolid(ui::Rect{x, y + orn.height - 1, x + orn.width, y + orn.height}, style.ornamentColor2);
            dc.FillSolid(ui::Rect{x + orn.width - 1, y, x + orn.width, y + orn.height}, style.ornamentColor2);
          }
        }
      }
    }
  }
  dc.ClearClip();
}

}  // namespace dialogs
