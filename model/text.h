// Small text helpers of the books: ASCII case folding as stored texts
// (Windows-1252 bytes) are compared.
#pragma once

#include <string>
#include <string_view>

namespace model {

inline char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  return true;
}

inline std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = FoldChar(c);
  return out;
}

inline bool ContainsNoCase(std::string_view hay, std::string_view needle) {
  return FoldCase(hay).find(FoldCase(needle)) != std::string::npos;
}

}  // namespace model
