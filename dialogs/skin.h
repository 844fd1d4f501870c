// The skin painter: one bitmap supplies the background tiles of the windows
// and, in sample pixels, the colours of 60 paint styles. Skin files
// "kvs%04d.skn" in the program folder are a bitmap followed by a 60-byte
// trailer (docs/skin-file.md).
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/ui/dc.h"

namespace dialogs {

constexpr uint32_t kSkinMagic = 0xaf43c342;
constexpr int kSkinTrailerSize = 60;
constexpr int kDefaultSkinBitmap = 273;
constexpr int kGraySkinBitmap = 274;
constexpr int kSparsePatternBitmap = 209;
constexpr int kCheckerPatternBitmap = 255;

struct SkinPiece {
  int left = 0, top = 0, width = 0, height = 0;
};

struct TileStyle {
  int fromLeft = 0, fromTop = 0;
  int ornamentPiece = -1;
  int ornamentKind = 0;  // 0 none, 1 frame, 2 bitmap piece
  ui::ColorRef ornamentColor1 = 0, ornamentColor2 = 0;
  int grid[25] = {};  // piece per cell of a 5 x 5 grid, row-major
};

struct PaintStyle {
  int kind = 0;  // 0 solid, 1 sparse pattern, 2 checker pattern
  ui::ColorRef color1 = 0, color2 = 0, textColor = 0, trueColorFill = 0;
};

// The random ornament mask: 30 rows of 32 columns, thinning out away from
// the bottom-right corner. `random` gives non-negative numbers.
void MakeOrnamentMask(uint32_t mask[30], std::mt19937& random);

class CSkin {
 public:
  int trueColor = 0;    // the screen has more than 8 bits per pixel
  int paletteFlag = 0;  // the screen is palette-based and the skin has a palette
  int reserved[15] = {};
  SkinPiece pieces[20];
  TileStyle tiles[5];
  PaintStyle styles[60];
  uint32_t ornamentMask[30] = {};

  CSkin();

  // Sets the true-colour flag from the screen's bits per pixel (above 8).
  // Called once at start-up, before anything is painted.
  void CheckDepth(int screenBitsPerPixel);

  // Loads a skin bitmap: from `path` when given, else the built-in bitmap
  // `resourceId`; with `sample` the styles are read from its pixels. 1 on
  // success; on failure nothing changes.
  int LoadBitmap(int resourceId, const std::string& path, bool sample);
  // The name in the trailer of skin file N of the program folder; 0 when the
  // file is missing or not a skin.
  static int ReadName(const std::string& programFolder, int n, std::string& name);
  // Loads the skin of a user's skin word (-1 gray, 0 default, N file N). A
  // skin file that cannot be used sets the word to 0 and returns 0.
  int LoadUserSkin(int32_t& skinWord, const std::string& programFolder);

  void FillStyle(int n, ui::DC& dc, const ui::Rect& r) const;
  ui::ColorRef GetTextColor(int n) const;
  // Covers (0, 0)-(right, bottom) of `r` with tile style t, clipped to `r`.
  void PaintTiles(ui::DC& dc, const ui::Rect& r, int t) const;

  const ui::Bitmap& Bitmap() const { return bitmap_; }
  bool IsGray() const { return gray_; }

 private:
  ui::Bitmap bitmap_;
  ui::Bitmap sparse_, checker_;
  bool gray_ = false;
};

// The process's skin.
CSkin& Skin();

// A pixel counts as dark when its value (0x00BBGGRR) is below 0x808080.
inline bool IsDarkPixel(ui::ColorRef c) { return c < 0x808080; }
// A sample pixel of a skin bitmap is dark; a place outside the bitmap holds
// no sample and is never dark.
bool IsDarkAt(const ui::Bitmap& image, int x, int y);
// Every skin bitmap has the layout of the built-in ones: samples and pieces
// lie within 193 x 220 pixels.
constexpr int kSkinWidth = 193, kSkinHeight = 220;

}  // namespace dialogs
