// Code 128 with automatic choice of code sets, as glyphs of the font "brixo",
// and the bar patterns that draw those glyphs in whole device pixels.
#include "vouprint/barcode/code128.h"

namespace vouprint {
namespace {

// Each of these glyphs is its symbol value plus 100: start B is 204 for value 104.
constexpr int kStartA = 203, kStartB = 204, kStartC = 205, kStop = 206;
constexpr int kCodeA = 201, kCodeB = 200, kCodeC = 199, kFnc1 = 202;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// All digits once blanks at both ends are trimmed, and not empty then.
bool AllDigitsTrimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(uint8_t(c))) return false;
  return true;
}

// Bar and space widths of the 107 symbol characters (the stop has 7 elements).
constexpr const char* kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

}  // namespace

int Code128Glyph(int v) {
  // v + 32 would give the blank here, which Code128Value rejects and Code128Modules skips, so
  // value 0 needs a glyph of its own.
  if (v == 0) return 194;
  if (v >= 1 && v <= 94) return v + 32;
  if (v >= 95 && v <= 106) return v + 100;
  return -1;
}

int Code128Value(uint8_t g) {
  if (g == 194) return 0;
  if (g >= 33 && g <= 126) return g - 32;
  if (g >= 195 && g <= 206) return g - 100;
  return -1;
}

std::string CBarCode::EncodeCode128(std::string_view text) {
  const int n = int(text.size());
  if (n == 0) return {};
  auto at = [&](int i) { return uint8_t(text[size_t(i - 1)]); };  // 1-based
  const uint8_t c1 = at(1);
  int start = 0;
  char set = 0;
  if (c1 < 32) start = kStartA, set = 'A';
  if (c1 >= 32 && c1 <= 126) start = kStartB, set = 'B';
  // Later tests override earlier ones. "12345" first gets B and then C; "1234" is too short for
  // this test, so it starts in B and changes set with kCodeC in the loop.
  if (n > 4 && AllDigitsTrimmed(text.substr(0, 4))) start = kStartC, set = 'C';
  if (c1 == kFnc1) start = kStartC, set = 'C';
  if (start == 0) return {};

  std::string data;
  auto emit = [&](int g) { data.push_back(char(uint8_t(g))); };
  for (int i = 1; i <= n; ++i) {
    const uint8_t c = at(i);
    bool fnc = false;
    if (c == kFnc1) {
      emit(kFnc1);
      fnc = true;
    }
    const bool pair = i < n && IsDigit(c) && IsDigit(at(i + 1));
    bool useC = false;
    // Four characters must remain from i on. Blanks at their end are ignored, so "12" followed by
    // two blanks also qualifies for set C.
    if (pair && i < n - 2) {
      std::string_view four = text.substr(size_t(i - 1), 4);
      while (!four.empty() && four.back() == ' ') four.remove_suffix(1);
      useC = AllDigitsTrimmed(four) && four.front() != ' ';
    }
    // Entering set C takes the longer run, but staying there takes only a pair: in "12345" the 34
    // has just three characters left and is still packed.
    if (!useC && pair && set == 'C' && !fnc) useC = true;
    if (useC) {
      if (set != 'C') emit(kCodeC), set = 'C';
      // The pair "47" has value 47 and becomes glyph 79. The extra step of i then passes over its
      // second digit.
      emit(Code128Glyph((c - '0') * 10 + (at(i + 1) - '0')));
      ++i;
    } else if (c < 31 || (set == 'A' && c >= 33 && c <= 95)) {
      if (set != 'A') emit(kCodeA), set = 'A';
      // Byte 9 becomes glyph 105, value 73. Byte 30 reaches 126, the last glyph of the v + 32
      // range; byte 31 would give 127, which has no symbol value.
      emit(c < 31 ? c + 96 : c);
    } else if (c >= 32 && c <= 126) {
      if (set != 'B') emit(kCodeB), set = 'B';
      emit(c == ' ' ? 194 : c);
    }
  }

  // The start value has weight 1, as has the first data glyph; later ones count 2, 3 and so on.
  // "AB" gives 104 + 33 + 2 * 34 = 205, and 205 % 103 = 102, so the check glyph is 202.
  int sum = start - 100;
  for (size_t j = 0; j < data.size(); ++j) {
    const int g = uint8_t(data[j]);
    const int v = g < 135 ? g - 32 : (g == 194 ? 0 : g - 100);
    sum += int(j + 1) * v;
  }
  std::string out;
  out.push_back(char(uint8_t(start)));
  out += data;
  out.push_back(char(uint8_t(Code128Glyph(sum % 103))));
  out.push_back(char(uint8_t(kStop)));
  out.push_back(' ');
  return out;
}

int CBarCode::Code128Carries(std::string_view text) {
  if (text.empty()) return 1;
  for (char ch : text) {
    const uint8_t c = uint8_t(ch);
    // The encoder has no branch for these bytes and would leave them out without any sign to the
    // caller.
    if (c == 31 || (c >= 127 && c != kFnc1)) return 0;
  }
  return EncodeCode128(text).empty() ? 0 : 1;
}

std::vector<int> Code128Modules(std::string_view glyphs) {
  std::vector<int> out;
  for (char ch : glyphs) {
    const int v = Code128Value(uint8_t(ch));
    if (v < 0) continue;
    // Characters before the stop have six elements and end on a space, so the next one begins with
    // a bar. The stop has seven, so a symbol character after it would swap bars and spaces.
    for (const char* p = kPatterns[v]; *p; ++p) out.push_back(*p - '0');
  }
  return out;
}

std::vector<BarRect> Code128Bars(std::string_view glyphs, int left, int modulePx, int* widthPx) {
  std::vector<BarRect> bars;
  const std::vector<int> modules = Code128Modules(glyphs);
  if (modulePx < 1) modulePx = 1;
  if (modules.empty()) {
    if (widthPx) *widthPx = 0;
    return bars;
  }
  int x = left + kCode128Quiet * modulePx;
  for (size_t k = 0; k < modules.size(); ++k) {
    const int w = modules[k] * modulePx;
    if (k % 2 == 0) bars.push_back({x, w});
    x += w;
  }
  // One data character makes 3 * 11 + 13 = 46 modules; with both quiet zones that is 66, or 132
  // pixels at modulePx 2. Subtracting left keeps the width independent of the position.
  if (widthPx) *widthPx = x + kCode128Quiet * modulePx - left;
  return bars;
}

}  // namespace vouprint
