// The further barcode encoders of the family (single Code 128 sets, Codabar,
// Interleaved 2 of 5, Code 39, POSTNET, MSI); kept for completeness, unused by commands.
#include <cstdio>

#include "vouprint/barcode/code128.h"
#include "vouprint/barcode/enc_text.h"

namespace vouprint {
namespace {

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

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

// Start 203, each digit pair v as glyph v + 33 (below 94) or v + 103, stop
// 204, blank. `d` holds an even number of digits.
std::string I2of5Pairs(const std::string& d) {
  std::string out(1, char(uint8_t(203)));
  for (size_t k = 0; k + 1 < d.size(); k += 2) {
    const int v = (d[k] - '0') * 10 + (d[k + 1] - '0');
    out.push_back(char(uint8_t(v < 94 ? v + 33 : v + 103)));
  }
  out.push_back(char(uint8_t(204)));
  return out + " ";
}

std::string CheckInParens(const std::string& d, int check) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%i", check);
  return "(" + d + buf + ") ";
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
  return I2of5Pairs(d);
}

std::string CBarCode::EncodeI2of5Check(std::string_view text) {
  std::string d = DigitsOf(text);
  if (d.size() % 2 == 0) d.insert(d.begin(), '0');
  d.push_back(char('0' + Mod10Weighted31(d)));
  return I2of5Pairs(d);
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
  return CheckInParens(d, (10 - sum % 10) % 10);
}

// MSI: the digits at even positions, counted from the check digit at the
// right (so the last data digit is one of them), read as one number,
// doubled, digit-summed; plus the other digits. Counting from the left would
// give scanners a wrong check digit for every odd length.
std::string CBarCode::EncodeMsi(std::string_view text) {
  const std::string d = DigitsOf(text);
  std::string even;
  int total = 0;
  for (size_t k = 0; k < d.size(); ++k) {
    if ((d.size() - k) % 2) even.push_back(d[k]);
    else total += d[k] - '0';
  }
  // Doubling digit by digit from the right keeps numbers of any length exact.
  std::string doubled;
  int carry = 0;
  for (size_t k = even.size(); k-- > 0;) {
    const int v = (even[k] - '0') * 2 + carry;
    doubled.push_back(char('0' + v % 10));
    carry = v / 10;
  }
  if (carry) doubled.push_back(char('0' + carry));
  for (char c : doubled) total += c - '0';
  return CheckInParens(d, (10 - total % 10) % 10);
}

}  // namespace vouprint
