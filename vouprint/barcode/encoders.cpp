// The further barcode encoders of the family (single Code 128 sets, Codabar,
// Interleaved 2 of 5, Code 39, POSTNET); kept for completeness, unused by commands.
#include <cstdio>

#include "vouprint/barcode/code128.h"

namespace vouprint {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string DigitsOf(std::string_view s) {
  std::string d;
  for (char c : Trim(s))
    if (c >= '0' && c <= '9') d.push_back(c);
  return d;
}

// Start, data, check, stop, blank, for a single-set Code 128 symbol.
std::string Single(int start, const std::string& data, int sum) {
  std::string out(1, char(uint8_t(start)));
  out += data;
  out.push_back(char(uint8_t(Code128Glyph(sum % 103))));
  out.push_back(char(uint8_t(206)));
  out.push_back(' ');
  return out;
}

std::string SingleAB(std::string_view text, int start, int startValue) {
  std::string data;
  int sum = startValue;
  int j = 1;
  for (char ch : Trim(text)) {
    const int g = ch == ' ' ? 194 : uint8_t(ch);
    data.push_back(char(uint8_t(g)));
    sum += j++ * (g < 135 ? g - 32 : g - 100);
  }
  return Single(start, data, sum);
}

int Code39Value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  switch (c) {
    case '-': return 36;
    case '.': return 37;
    case ' ': return 38;
    case '$': return 39;
    case '/': return 40;
    case '+': return 41;
    case '%': return 42;
    default: return 0;
  }
}

std::string Upper39(std::string_view text) {
  std::string s;
  for (char c : Trim(text)) s.push_back(c >= 'a' && c <= 'z' ? char(c - 32) : c);
  return s;
}

}  // namespace

std::string CBarCode::EncodeCode128A(std::string_view text) { return SingleAB(text, 203, 103); }
std::string CBarCode::EncodeCode128B(std::string_view text) { return SingleAB(text, 204, 104); }

std::string CBarCode::EncodeCode128C(std::string_view text) {
  std::string d = DigitsOf(text);
  if (d.size() % 2) d.push_back('0');
  std::string data;
  int sum = 105;
  for (size_t k = 0; k < d.size(); k += 2) {
    const int v = (d[k] - '0') * 10 + (d[k + 1] - '0');
    data.push_back(char(uint8_t(Code128Glyph(v))));
    sum += int(k / 2 + 1) * v;
  }
  return Single(205, data, sum);
}

std::string CBarCode::EncodeCodabar(std::string_view text) {
  static constexpr std::string_view kSet = "1234567890$+-/.:";
  std::string out = "A";
  for (char c : Trim(text))
    if (kSet.find(c) != std::string_view::npos) out.push_back(c);
  return out + "B ";
}

std::string CBarCode::EncodeI2of5(std::string_view text) {
  std::string d = DigitsOf(text);
  if (d.size() % 2) d.insert(d.begin(), '0');
  std::string out(1, char(uint8_t(203)));
  for (size_t k = 0; k < d.size(); k += 2) {
    const int v = (d[k] - '0') * 10 + (d[k + 1] - '0');
    out.push_back(char(uint8_t(v < 94 ? v + 33 : v + 103)));
  }
  out.push_back(char(uint8_t(204)));
  return out + " ";
}

std::string CBarCode::EncodeCode39(std::string_view text) {
  std::string s = Upper39(text);
  for (char& c : s)
    if (c == ' ') c = '=';
  return "!" + s + "! ";
}

std::string CBarCode::EncodeCode39Check(std::string_view text) {
  const std::string s = Upper39(text);
  int sum = 0;
  for (char c : s) sum += Code39Value(c);
  static constexpr const char* kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.=$/+%";
  std::string body = s;
  for (char& c : body)
    if (c == ' ') c = '=';
  return "!" + body + kChars[sum % 43] + "! ";
}

std::string CBarCode::EncodePostnet(std::string_view text) {
  const std::string d = DigitsOf(text);
  int sum = 0;
  for (char c : d) sum += c - '0';
  char check[4];
  std::snprintf(check, sizeof check, "%i", (10 - sum % 10) % 10);
  return "(" + d + check + ") ";
}

}  // namespace vouprint
