// Bill texts between their 8-bit codes (the character assignment of the bill
// printer's glyphs) and the Unicode Devanagari the format dialogs show in a
// Devanagari font.
#pragma once

#include <string>

namespace vouprint {

// The font the dialogs show bill texts in (Debian's fonts-lohit-deva).
inline constexpr const char* kDeoFontFace = "Lohit Devanagari";

// UTF-8 of an 8-bit bill text: each code as its assigned text, a half form
// followed by the stem (0x61), the sign ii (0x49) or the sign o (0x6F) as the
// full consonant with that sign, and the sign i (0x69), typed before its
// consonant, after it. Codes without an assignment show as Windows-1252.
std::string DeoToUnicode(const std::string& codes);
// The 8-bit codes of a UTF-8 text: the longest assigned text at each place,
// the sign i moved before its consonant cluster; any other character is
// taken as its Windows-1252 byte, so texts typed with the Latin keys of the
// assignment ("idnaaMk") stay as typed.
std::string DeoFromUnicode(const std::string& utf8);

}  // namespace vouprint
