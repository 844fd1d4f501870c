// Small text helpers shared by the barcode encoders: trimming blanks at both
// ends and keeping only the digits of a text.
#pragma once

#include <string>
#include <string_view>

namespace vouprint {

inline std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The digits of `s` once blanks at both ends are trimmed, in order.
inline std::string DigitsOf(std::string_view s) {
  std::string d;
  for (char c : TrimBlanks(s))
    if (c >= '0' && c <= '9') d.push_back(c);
  return d;
}

// Modulo-10 check digit with weights 3, 1, 3, ... from the rightmost digit.
inline int Mod10Weighted31(std::string_view digits) {
  int sum = 0, w = 3;
  for (size_t k = digits.size(); k-- > 0;) {
    sum += (digits[k] - '0') * w;
    w = 4 - w;
  }
  return (10 - sum % 10) % 10;
}

}  // namespace vouprint
