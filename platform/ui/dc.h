// Drawing: fonts, bitmaps and a device context over the toolkit's painter.
// A DC draws into a window (during its paint), a bitmap or a printer page.
// Colours are ColorRef values (0x00BBGGRR); coordinates are pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace ui {

// A font from a face and a height: a negative height is the character height
// in pixels (the em), a positive one the cell height, as the system has it.
class Font {
 public:
  Font();
  Font(const std::string& face, int height, int weight = 400, bool italic = false, bool underline = false);
  // The dialog font of the layer (the face and size of the dialog layouts).
  static Font DialogFont();
  bool IsNull() const { return !impl_; }
  std::string Face() const;
  int Weight() const;

 private:
  friend class DC;
  friend struct FontAccess;
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// The face names of the fonts installed for the screen, one per family,
// as Windows-1252 texts, sorted without regard to case.
std::vector<std::string> FontFaces();

struct TextMetrics {
  int height = 0, ascent = 0, descent = 0, aveCharWidth = 0, maxCharWidth = 0, externalLeading = 0;
};

// A picture: 8-bit palette images keep their colour table (the skins read
// sample pixels and count colours), others are true colour.
class Bitmap {
 public:
  Bitmap();
  // A built-in bitmap by resource id; null when there is none.
  static Bitmap FromResource(int id);
  // A BMP (or other image) file; bytes after the image data are ignored.
  static Bitmap FromFile(const std::string& path);
  // A blank true-colour bitmap filled with `fill`.
  static Bitmap Create(int width, int height, ColorRef fill = 0xFFFFFF);

  bool IsNull() const;
  int Width() const;
  int Height() const;
  int BitsPerPixel() const;
  // Entries in the colour table, 0 for a true-colour bitmap.
  int ColorCount() const;
  ColorRef ColorAt(int index) const;
  ColorRef Pixel(int x, int y) const;
  // Keeps a palette bitmap a palette bitmap while its table has room.
  void SetPixel(int x, int y, ColorRef c);
  bool SavePng(const std::string& path) const;
  bool SaveBmp(const std::string& path) const;

 private:
  friend class DC;
  friend struct BitmapAccess;
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// DrawText flags, with the system's values.
enum DrawTextFlags : unsigned {
  kDtLeft = 0x0, kDtCenter = 0x1, kDtRight = 0x2, kDtVCenter = 0x4, kDtBottom = 0x8, kDtWordBreak = 0x10,
  kDtSingleLine = 0x20, kDtNoClip = 0x100, kDtNoPrefix = 0x800, kDtEndEllipsis = 0x8000,
};

enum class PenStyle { kSolid, kDash, kDot, kNull };

class DC {
 public:
  // Draws into `target` until the DC is destroyed.
  explicit DC(Bitmap& target);
  ~DC();
  DC(const DC&) = delete;
  DC& operator=(const DC&) = delete;

  int BitsPerPixel() const;

  void SetTextColor(ColorRef c);
  ColorRef GetTextColor() const;
  // Transparent: text is drawn without filling its background.
  void SetBkTransparent(bool transparent);

  void SelectFont(const Font& font);
  TextMetrics GetTextMetrics() const;
  Size GetTextExtent(const std::string& text) const;
  void TextOut(int x, int y, const std::string& text);
  // Text in a rectangle by kDt* flags; without kDtNoPrefix '&' marks a mnemonic.
  void DrawText(const std::string& text, const Rect& r, unsigned flags);

  void FillSolid(const Rect& r, ColorRef c);
  // Fills with an 8 x 8 two-colour pattern: set bits (dark pixels of the
  // pattern bitmap) take `fore`, the others `back`.
  void FillPattern(const Rect& r, const Bitmap& pattern, ColorRef fore, ColorRef back);
  void SelectPen(ColorRef c, int width = 1, PenStyle style = PenStyle::kSolid);
  // Brush for Rectangle and Polygon; `none` leaves shapes unfilled.
  void SelectBrush(ColorRef c);
  void SelectNullBrush();
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(const Rect& r);
  void FrameRect(const Rect& r, ColorRef c);
  void Polygon(const std::vector<Point>& points);

  // Copies a part of a bitmap (source copy).
  void BitBlt(int x, int y, int w, int h, const Bitmap& src, int sx, int sy);
  void StretchBlt(const Rect& dst, const Bitmap& src, const Rect& srcRect);

  // Limits drawing to a rectangle; ClearClip lifts it.
  void SetClip(const Rect& r);
  void ClearClip();
  // Moves the pixels of `r` by (dx, dy); the uncovered part keeps its pixels.
  void ScrollRect(const Rect& r, int dx, int dy);

  // For the layer: a DC over a painter that the caller owns.
  struct Impl;
  explicit DC(std::unique_ptr<Impl> impl);

 private:
  friend struct DCAccess;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
