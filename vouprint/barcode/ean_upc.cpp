// EAN-8, EAN-13 and UPC-A for their barcode font: digits drawn in sets A (the
// digit's own code), B (code + 17) and C (code + 27), with the guard glyphs
// "(" and "*", and 2- or 5-digit add-ons. Kept for completeness, unused by commands.
#include <cstdio>

#include "vouprint/barcode/code128.h"
#include "vouprint/barcode/enc_text.h"

namespace vouprint {
namespace {

// Parity of the twelve encoded digits of EAN-13, by the first digit.
constexpr const char* kEan13Parity[10] = {"AAAAAACCCCCC", "AABABBCCCCCC", "AABBABCCCCCC", "AABBBACCCCCC",
                                          "ABAABBCCCCCC", "ABBAABCCCCCC", "ABBBAACCCCCC", "ABABABCCCCCC",
                                          "ABABBACCCCCC", "ABBABACCCCCC"};
constexpr const char* kAddOn5Parity[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                           "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};
constexpr const char* kAddOn2Parity[4] = {"AA", "AB", "BA", "BB"};
constexpr int kAddOnA[10] = {34, 35, 36, 37, 38, 44, 46, 47, 58, 59};
constexpr int kAddOnB[10] = {122, 61, 63, 64, 91, 92, 93, 95, 123, 125};

char InSet(char digit, char set) { return char(digit + (set == 'B' ? 17 : set == 'C' ? 27 : 0)); }

// The digit that the parity carries, drawn under the bars.
char Caption(char digit) { return char(digit + (digit > '4' ? 64 : 37)); }

// " +" and the add-on digits with "!" between them; "" for no add-on.
std::string AddOn(const std::string& digits) {
  if (digits.empty()) return "";
  const char* parity = nullptr;
  if (digits.size() == 2) {
    parity = kAddOn2Parity[((digits[0] - '0') * 10 + (digits[1] - '0')) % 4];
  } else {
    int sum = 0;
    for (size_t k = 0; k < digits.size(); ++k) sum += (digits[k] - '0') * (k % 2 ? 9 : 3);
    parity = kAddOn5Parity[sum % 10];
  }
  std::string out = " +";
  for (size_t k = 0; k < digits.size(); ++k) {
    if (k) out.push_back('!');
    const int d = digits[k] - '0';
    out.push_back(char(uint8_t(parity[k] == 'B' ? kAddOnB[d] : kAddOnA[d])));
  }
  return out;
}

// Splits the digits of an EAN-13 or UPC-A input: `dataLen` data digits, an
// optional given check digit (dropped) and an optional 2- or 5-digit add-on.
// false for any other count of digits.
bool SplitDigits(const std::string& d, size_t dataLen, std::string& data, std::string& addOn) {
  const size_t extra = d.size() < dataLen ? 99 : d.size() - dataLen;
  size_t dropped = 0, addLen = 0;
  switch (extra) {
    case 0: break;
    case 1: dropped = 1; break;
    case 2: addLen = 2; break;
    case 3: dropped = 1, addLen = 2; break;
    case 5: addLen = 5; break;
    case 6: dropped = 1, addLen = 5; break;
    default: return false;
  }
  data = d.substr(0, dataLen);
  addOn = d.substr(dataLen + dropped, addLen);
  return true;
}

}  // namespace

std::string CBarCode::EncodeEan8(std::string_view text) {
  std::string d = DigitsOf(text);
  if (d.size() != 7 || TrimBlanks(text).size() != 7) {
    std::fputs("Cannot process; you MUST enter a 7 digit NUMBER for this type of barcode. "
               "Do not use any spaces or dashes.\n", stdout);
    return "";
  }
  d.push_back(char('0' + Mod10Weighted31(d)));
  std::string out = "(";
  for (int k = 0; k < 8; ++k) {
    if (k == 4) out.push_back('*');
    out.push_back(k < 4 ? d[size_t(k)] : InSet(d[size_t(k)], 'C'));
  }
  return out + "( ";
}

std::string CBarCode::EncodeEan13(std::string_view text) {
  std::string data, addOn;
  if (!SplitDigits(DigitsOf(text), 12, data, addOn)) return "";
  data.push_back(char('0' + Mod10Weighted31(data)));
  const char* parity = kEan13Parity[data[0] - '0'];
  std::string out(1, Caption(data[0]));
  out.push_back('(');
  for (int k = 0; k < 12; ++k) {
    out.push_back(InSet(data[size_t(k) + 1], parity[k]));
    if (k == 5) out.push_back('*');
  }
  out.push_back('(');
  return out + AddOn(addOn);
}

std::string CBarCode::EncodeUpcA(std::string_view text) {
  std::string data, addOn;
  if (!SplitDigits(DigitsOf(text), 11, data, addOn)) return "";
  const char check = char('0' + Mod10Weighted31(data));
  std::string out(1, Caption(data[0]));
  out.push_back('(');
  out.push_back(char(data[0] + 49));
  for (int k = 1; k < 11; ++k) {
    out.push_back(k < 6 ? data[size_t(k)] : InSet(data[size_t(k)], 'C'));
    if (k == 5) out.push_back('*');
  }
  out.push_back(char(check + 59));
  out.push_back('(');
  out.push_back(Caption(check));
  return out + AddOn(addOn);
}

}  // namespace vouprint
