// Texts as the system stores them: Windows-1252 bytes. The one copy of the
// ASCII case folding every folder compares names with, and the conversion to
// and from UTF-8 at the edges (the windowing layer, script sources).
#pragma once

#include <string>
#include <string_view>

namespace plat {

// ASCII letters fold; every other byte (Windows-1252 letters included) stays.
inline char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
inline char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool EqualNoCase(std::string_view a, std::string_view b);
// Orders names without case as the system lists them: small letters count as
// capitals, then bytes compare unsigned (so "_" sorts after the letters).
// Negative, 0 or positive.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool LessNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) < 0; }
// The text with ASCII capitals folded to small letters (a key for lookups).
std::string FoldCase(std::string_view s);
// True when `part` occurs in `text`, letters compared without case.
bool ContainsNoCase(std::string_view text, std::string_view part);

// Windows-1252 bytes as UTF-8; the five bytes the code page leaves undefined
// become the control characters of the same number.
std::string Cp1252ToUtf8(std::string_view cp1252);
// UTF-8 as Windows-1252 bytes. False when the text is not well-formed UTF-8
// or holds a character the code page lacks; each such character is then '?'
// in `out`.
bool Utf8ToCp1252(std::string_view utf8, std::string* out);
// Where `cp1252` holds one of the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D): no character of the set, though a byte
// string can carry it (a script's text, a line of an imported file).
// std::string_view::npos when it holds none.
size_t FindUndefinedCp1252(std::string_view cp1252);

}  // namespace plat
