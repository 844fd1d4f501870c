// Our 8-bit Devanagari character assignment for the bill printer's glyphs
// (codes 0x20 to 0xFF): the Unicode text each code shows and how it sits on
// the line. Shared by the glyph generator and its documentation table.
#pragma once

namespace deoglyphs {

// Maps 8-bit printer codes to the Devanagari text they show, as a constant table in ascending
// order with one row per assigned code. Each row is an Entry, whose Kind says how the glyph moves
// the print position and which neighbour it reaches over. Text is coded in the order the glyphs
// are laid down, which is not always Unicode order. Rows run from 0x20 to 0x7E and from 0x80 to
// 0xD2; 0x7F and the codes from 0xD3 up have none.
enum Kind {
  // Half forms, conjuncts, digits and punctuation are of this kind too. Half ba at 0x62 followed
  // by the stem at 0x61 gives the full ba, which 0x8A shows in one code.
  kSpacing,    // a glyph with an advance of its full width
  // The base must come first: ka with sign u is 0x6B, 0x75. A width summed over a text has to
  // count these as zero.
  kCombining,  // drawn over the end of the previous glyph; no advance
  // Only 0x69 has this kind. The syllable ki is coded 0x69, 0x6B, while Unicode text holds the
  // consonant first, so a conversion has to swap the two.
  kPreMatra,   // the vowel sign i: its stem advances, its hook reaches over the next glyph
  // These follow the consonant as in Unicode: ka with sign aa is 0x6B, 0x61, with no swap.
  kPostMatra,  // a sign after its consonant (aa, ii, o, visarga): a hook left of its stem reaches back
  // No row carries this kind; it describes codes without a row, such as 0x7F.
  kBlank,      // an unassigned code: one empty column
};

// The rows fill the fields by position, so their order here is tied to the whole table.
struct Entry {
  // A search key, not an index: as 0x7F has no row, 0x80 is at index 95, where code minus 0x20
  // would give 96. A byte from a signed char must pass through unsigned char before it is
  // compared, or 0x80 and above become huge values.
  unsigned code;
  // Can hold several code points: half bha at 0x42 is two (6 bytes), ksha at 0x58 is three (9
  // bytes). It is no unique key, since 0x2F and 0xC0 both show a slash.
  const char* text;  // UTF-8
  // Set per code, as the text does not decide it: the virama at 0x5B is combining, yet half forms
  // whose text ends in a virama are spacing.
  Kind kind;
  // Can be empty but is not null in the table. It does not identify a glyph: 0x9E and 0xCF share
  // the same note.
  const char* note;
};

// Codes not listed are blank.
inline constexpr Entry kTable[] = {
    {0x20, " ", kSpacing, "space"},
    {0x21, "!", kSpacing, ""}, {0x22, "\"", kSpacing, ""}, {0x23, "#", kSpacing, ""}, {0x24, "$", kSpacing, ""},
    {0x25, "%", kSpacing, ""}, {0x26, "&", kSpacing, ""}, {0x27, "'", kSpacing, ""}, {0x28, "(", kSpacing, ""},
    {0x29, ")", kSpacing, ""}, {0x2A, "*", kSpacing, ""}, {0x2B, "+", kSpacing, ""}, {0x2C, ",", kSpacing, ""},
    {0x2D, "-", kSpacing, ""}, {0x2E, ".", kSpacing, ""}, {0x2F, "/", kSpacing, ""},
    {0x30, "०", kSpacing, "digit 0"}, {0x31, "१", kSpacing, "digit 1"}, {0x32, "२", kSpacing, "digit 2"},
    {0x33, "३", kSpacing, "digit 3"}, {0x34, "४", kSpacing, "digit 4"}, {0x35, "५", kSpacing, "digit 5"},
    {0x36, "६", kSpacing, "digit 6"}, {0x37, "७", kSpacing, "digit 7"}, {0x38, "८", kSpacing, "digit 8"},
    {0x39, "९", kSpacing, "digit 9"},
    {0x3A, ":", kSpacing, ""}, {0x3B, ";", kSpacing, ""}, {0x3C, "<", kSpacing, ""}, {0x3D, "=", kSpacing, ""},
    {0x3E, ">", kSpacing, ""}, {0x3F, "?", kSpacing, ""}, {0x40, "@", kSpacing, ""},
    {0x41, "अ", kSpacing, "a"}, {0x42, "भ्", kSpacing, "half bha"}, {0x43, "छ", kSpacing, "chha"},
    {0x44, "ध्", kSpacing, "half dha"}, {0x45, "ै", kCombining, "sign ai"}, {0x46, "ऋ", kSpacing, "vocalic r"},
    {0x47, "घ्", kSpacing, "half gha"}, {0x48, "ः", kPostMatra, "visarga"}, {0x49, "ी", kPostMatra, "sign ii"},
    {0x4A, "झ", kSpacing, "jha"}, {0x4B, "ख्", kSpacing, "half kha"}, {0x4C, "ळ", kSpacing, "lla"},
    {0x4D, "ं", kCombining, "anusvara"}, {0x4E, "ण्", kSpacing, "half nna"}, {0x4F, "ओ", kSpacing, "o"},
    {0x50, "प्", kSpacing, "half pa"}, {0x51, "ठ", kSpacing, "ttha"}, {0x52, "ृ", kCombining, "sign vocalic r"},
    {0x53, "श्", kSpacing, "half sha"}, {0x54, "थ्", kSpacing, "half tha"}, {0x55, "ू", kCombining, "sign uu"},
    {0x56, "ँ", kCombining, "candrabindu"}, {0x57, "औ", kSpacing, "au"}, {0x58, "क्ष", kSpacing, "ksha"},
    {0x59, "ञ", kSpacing, "nya"}, {0x5A, "ढ", kSpacing, "ddha"},
    {0x5B, "्", kCombining, "virama"}, {0x5C, "़", kCombining, "nukta"}, {0x5D, "ॅ", kCombining, "candra e"},
    {0x5E, "ऑ", kSpacing, "candra o"}, {0x5F, "।", kSpacing, "danda"}, {0x60, "॥", kSpacing, "double danda"},
    {0x61, "ा", kPostMatra, "sign aa, also the stem that completes a half form"}, {0x62, "ब्", kSpacing, "half ba"},
    {0x63, "च्", kSpacing, "half ca"}, {0x64, "द", kSpacing, "da"}, {0x65, "े", kCombining, "sign e"},
    {0x66, "फ", kSpacing, "pha"}, {0x67, "ग्", kSpacing, "half ga"}, {0x68, "ह", kSpacing, "ha"},
    {0x69, "ि", kPreMatra, "sign i, typed before its consonant"}, {0x6A, "ज्", kSpacing, "half ja"},
    {0x6B, "क", kSpacing, "ka"}, {0x6C, "ल्", kSpacing, "half la"}, {0x6D, "म्", kSpacing, "half ma"},
    {0x6E, "न्", kSpacing, "half na"}, {0x6F, "ो", kPostMatra, "sign o: the stem with its stroke"}, {0x70, "प", kSpacing, "pa"},
    {0x71, "ट", kSpacing, "tta"}, {0x72, "र", kSpacing, "ra"}, {0x73, "स्", kSpacing, "half sa"},
    {0x74, "त्", kSpacing, "half ta"}, {0x75, "ु", kCombining, "sign u"}, {0x76, "व्", kSpacing, "half va"},
    {0x77, "ई", kSpacing, "ii"}, {0x78, "ज्ञ", kSpacing, "jnya"}, {0x79, "य्", kSpacing, "half ya"},
    {0x7A, "ड", kSpacing, "dda"},
    {0x7B, "इ", kSpacing, "i"}, {0x7C, "|", kSpacing, ""}, {0x7D, "ए", kSpacing, "e"}, {0x7E, "ऐ", kSpacing, "ai"},
    {0x80, "ख", kSpacing, "kha"}, {0x81, "ग", kSpacing, "ga"}, {0x82, "घ", kSpacing, "gha"}, {0x83, "च", kSpacing, "ca"},
    {0x84, "ज", kSpacing, "ja"}, {0x85, "ण", kSpacing, "nna"}, {0x86, "त", kSpacing, "ta"}, {0x87, "थ", kSpacing, "tha"},
    {0x88, "ध", kSpacing, "dha"}, {0x89, "न", kSpacing, "na"}, {0x8A, "ब", kSpacing, "ba"}, {0x8B, "भ", kSpacing, "bha"},
    {0x8C, "म", kSpacing, "ma"}, {0x8D, "य", kSpacing, "ya"}, {0x8E, "ल", kSpacing, "la"}, {0x8F, "व", kSpacing, "va"},
    {0x90, "श", kSpacing, "sha"}, {0x91, "ष", kSpacing, "ssa"}, {0x92, "स", kSpacing, "sa"}, {0x93, "ङ", kSpacing, "nga"},
    {0x94, "आ", kSpacing, "aa"}, {0x95, "उ", kSpacing, "u"}, {0x96, "ऊ", kSpacing, "uu"}, {0x97, "अं", kSpacing, "am"},
    {0x98, "अः", kSpacing, "ah"}, {0x99, "रु", kSpacing, "ru"}, {0x9A, "रू", kSpacing, "ruu"}, {0x9B, "ष्", kSpacing, "half ssa"},
    {0x9C, "त्र", kSpacing, "tra"}, {0x9D, "श्र", kSpacing, "shra"}, {0x9E, "द्ध", kSpacing, "ddha conjunct"},
    {0x9F, "द्व", kSpacing, "dva"}, {0xA0, "द्य", kSpacing, "dya"}, {0xA1, "ह्म", kSpacing, "hma"},
    {0xA2, "ह्य", kSpacing, "hya"}, {0xA3, "ट्ट", kSpacing, "tta conjunct"}, {0xA4, "प्र", kSpacing, "pra"},
    {0xA5, "ग्र", kSpacing, "gra"}, {0xA6, "त्त", kSpacing, "tta (dental)"}, {0xA7, "न्न", kSpacing, "nna conjunct"},
    {0xA8, "स्त", kSpacing, "sta"}, {0xA9, "श्च", kSpacing, "shca"}, {0xAA, "द्र", kSpacing, "dra"},
    {0xAB, "ब्र", kSpacing, "bra"}, {0xAC, "म्र", kSpacing, "mra"}, {0xAD, "स्र", kSpacing, "sra"},
    {0xAE, "ट्र", kSpacing, "ttra"}, {0xAF, "ड्र", kSpacing, "ddra"},
    {0xB0, "॰", kSpacing, "field code: the voucher date in headers and footers"},
    {0xB1, "ट्", kSpacing, "half tta (with virama)"}, {0xB2, "ड्", kSpacing, "half dda (with virama)"},
    {0xB3, "ह्", kSpacing, "half ha (with virama)"}, {0xB4, "द्", kSpacing, "half da (with virama)"},
    {0xB5, "क्", kSpacing, "half ka"}, {0xB6, "फ्", kSpacing, "half pha"},
    {0xB7, "·", kSpacing, "field code: the voucher number in headers and footers"},
    {0xB8, "र्‍", kSpacing, "eyelash ra"}, {0xB9, "फ़", kSpacing, "fa"}, {0xBA, "ज़", kSpacing, "za"},
    {0xBB, "ड़", kSpacing, "rra"}, {0xBC, "ढ़", kSpacing, "rha"}, {0xBD, "क़", kSpacing, "qa"},
    {0xBE, "ख़", kSpacing, "khha"}, {0xBF, "ग़", kSpacing, "ghha"},
    {0xC0, "/", kSpacing, "date separator (the slash of expanded dates)"},
    {0xC1, "कृ", kSpacing, "kri"}, {0xC2, "हृ", kSpacing, "hri"}, {0xC3, "दृ", kSpacing, "dri"},
    {0xC4, "श्व", kSpacing, "shva"}, {0xC5, "स्व", kSpacing, "sva"}, {0xC6, "त्व", kSpacing, "tva"},
    {0xC7, "ध्व", kSpacing, "dhva"}, {0xC8, "न्य", kSpacing, "nya conjunct"}, {0xC9, "क्त", kSpacing, "kta"},
    {0xCA, "क्य", kSpacing, "kya"}, {0xCB, "क्र", kSpacing, "kra"}, {0xCC, "ह्र", kSpacing, "hra"},
    {0xCD, "फ्र", kSpacing, "phra"}, {0xCE, "ट्ठ", kSpacing, "ttha conjunct"}, {0xCF, "ड्ढ", kSpacing, "ddha conjunct"},
    {0xD0, "ॐ", kSpacing, "om"}, {0xD1, "₹", kSpacing, "rupee sign"}, {0xD2, "रु.", kSpacing, "abbreviation of rupees"},
};

}  // namespace deoglyphs
