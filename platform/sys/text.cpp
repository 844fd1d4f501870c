// Case folding and the Windows-1252 code page.
#include "platform/sys/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plat {
namespace {

// Code points of bytes 0x80-0x9F; 0 where the code page defines nothing.
constexpr char16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

void PutUtf8(uint32_t u, std::string& out) {
  if (u < 0x80) {
    out.push_back(char(u));
  } else if (u < 0x800) {
    out.push_back(char(0xC0 | (u >> 6)));
    out.push_back(char(0x80 | (u & 0x3F)));
  } else {
    out.push_back(char(0xE0 | (u >> 12)));
    out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(char(0x80 | (u & 0x3F)));
  }
}

// The byte of a code point, or -1 when the code page lacks it.
int ByteOf(uint32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return int(u);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == u) return 0x80 + i;
    if (kHigh[i] == 0 && u == uint32_t(0x80 + i)) return int(u);  // an undefined byte, back as it went
  }
  return -1;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  return true;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = (unsigned char)UpperChar(a[i]), y = (unsigned char)UpperChar(b[i]);
    if (x != y) return x - y;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = FoldChar(ch);
  return out;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t i = 0; i + part.size() <= text.size(); ++i)
    if (EqualNoCase(text.substr(i, part.size()), part)) return true;
  return false;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (unsigned char c : cp1252) {
    uint32_t u = c;
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80]) u = kHigh[c - 0x80];
    PutUtf8(u, out);
  }
  return out;
}

bool Utf8ToCp1252(std::string_view utf8, std::string* out) {
  out->clear();
  bool ok = true;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = (unsigned char)utf8[i];
    int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    uint32_t u = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool good = len > 0 && i + size_t(len) <= utf8.size();
    for (int k = 1; good && k < len; ++k) {
      unsigned char d = (unsigned char)utf8[i + size_t(k)];
      if ((d & 0xC0) != 0x80) good = false;
      u = (u << 6) | (d & 0x3F);
    }
    // Overlong forms name no character of their own.
    if (good && ((len == 2 && u < 0x80) || (len == 3 && u < 0x800) || (len == 4 && u < 0x10000))) good = false;
    int b = good ? ByteOf(u) : -1;
    if (b < 0) {
      ok = false;
      out->push_back('?');
    } else {
      out->push_back(char(b));
    }
    i += good ? size_t(len) : 1;
  }
  return ok;
}

size_t FindUndefinedCp1252(std::string_view cp1252) {
  // Eight bytes at a time while none has its high bit set: plain ASCII,
  // nearly every line of a file, is passed over without a byte's look.
  size_t i = 0;
  for (; i + 8 <= cp1252.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, cp1252.data() + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
  for (; i < cp1252.size(); ++i) {
    const unsigned char c = (unsigned char)cp1252[i];
    if (c >= 0x80 && c < 0xA0 && !kHigh[c - 0x80]) return i;
  }
  return std::string_view::npos;
}

}  // namespace plat
