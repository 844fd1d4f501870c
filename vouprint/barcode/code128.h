// Code 128 for the barcode font "brixo": the encoder that turns item codes
// into symbol characters, and the bar patterns that draw them without a font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vouprint {

// Glyph of the barcode font for symbol value v (0 to 106): 194 for 0, v + 32
// up to 94, v + 100 above. -1 for a value outside the symbol set.
int Code128Glyph(int v);
// Symbol value drawn by glyph g, or -1 when g is no symbol character (the blank).
int Code128Value(uint8_t g);

class CBarCode {
 public:
  // Code 128 with automatic code sets: start, data, check, stop (206), one
  // blank; "" for an empty input or one whose first byte chooses no start.
  // Byte 202 in the input asks for FNC1.
  static std::string EncodeCode128(std::string_view text);
  // 1 when EncodeCode128 carries every byte of `text` (0 to 30, 32 to 126,
  // FNC1); 0 when it would drop one or give an empty result for a non-empty
  // text. Such a code must get no barcode at all, never one of other data.
  static int Code128Carries(std::string_view text);

  // Further encoders of the family; no command uses them. Each trims blanks
  // at both ends of its input first.
  static std::string EncodeCode128A(std::string_view text);
  static std::string EncodeCode128B(std::string_view text);
  static std::string EncodeCode128C(std::string_view text);
  static std::string EncodeCodabar(std::string_view text);
  static std::string EncodeI2of5(std::string_view text);
  static std::string EncodeCode39(std::string_view text);
  static std::string EncodeCode39Check(std::string_view text);
  static std::string EncodePostnet(std::string_view text);
  // Interleaved 2 of 5 with its weighted check digit; MSI with its check.
  static std::string EncodeI2of5Check(std::string_view text);
  static std::string EncodeMsi(std::string_view text);
  // EAN-8 of exactly 7 digits (check added); "" after a console message otherwise.
  static std::string EncodeEan8(std::string_view text);
  // EAN-13 of 12 digits and UPC-A of 11 (a given check digit is dropped and
  // recomputed), each with an optional 2- or 5-digit add-on; "" for any other
  // count of digits.
  static std::string EncodeEan13(std::string_view text);
  static std::string EncodeUpcA(std::string_view text);
  // The caption of a UCC/EAN-128 symbol: "(AI)data" after each FNC1 (202).
  static std::string Ucc128Text(std::string_view text);
};

// Module widths of the symbol characters of an encoded string (blanks are
// skipped), alternating bar, space, bar ... and starting with a bar; empty
// when the string holds no symbol character.
std::vector<int> Code128Modules(std::string_view glyphs);

// One bar in device pixels.
struct BarRect {
  int x = 0;
  int width = 0;
};
// Quiet zone kept on each side of a drawn symbol, in modules.
inline constexpr int kCode128Quiet = 10;
// The bars of `glyphs` with `modulePx` whole device pixels per module, the
// first bar placed after the quiet zone from x = left. `widthPx` gets the
// width of the whole symbol including both quiet zones (0 when empty).
std::vector<BarRect> Code128Bars(std::string_view glyphs, int left, int modulePx, int* widthPx);

}  // namespace vouprint
