// The caption under a UCC/EAN-128 symbol: the application identifier after
// each FNC1 in parentheses, then its data. Kept for completeness, unused by commands.
#include "vouprint/barcode/code128.h"
#include "vouprint/barcode/enc_text.h"

namespace vouprint {
namespace {

constexpr uint8_t kFnc1Char = 202;

// Length of the identifier that starts with the two digits `a`, `b`.
size_t IdentifierLength(char a, char b) {
  const int p = (a - '0') * 10 + (b - '0');
  if (p <= 22 || p == 30 || p == 37 || p >= 90) return 2;
  if ((p >= 23 && p <= 29) || (p >= 40 && p <= 42)) return 3;
  return 4;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void PutShown(std::string& out, uint8_t c) {
  if (c < 32 || c == 194) out.push_back(' ');
  else if (c <= 127) out.push_back(char(c));
}

}  // namespace

std::string CBarCode::Ucc128Text(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (uint8_t(s[i]) != kFnc1Char) {
      PutShown(out, uint8_t(s[i]));
      continue;
    }
    if (i + 2 >= s.size() || !IsDigit(s[i + 1]) || !IsDigit(s[i + 2])) continue;
    const size_t len = IdentifierLength(s[i + 1], s[i + 2]);
    size_t n = 0;
    out.push_back('(');
    while (n < len && i + 1 < s.size() && IsDigit(s[i + 1])) {
      out.push_back(s[++i]);
      ++n;
    }
    out.push_back(')');
  }
  return out;
}

}  // namespace vouprint
