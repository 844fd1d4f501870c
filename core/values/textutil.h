// Small text routines shared by dialogs, reports, scripts and exports:
// trimming, fixed-width fields, tab-separated fields, line wrapping,
// spreadsheet cell names and the tutorial-file scrambler. Case-insensitive
// comparisons fold ASCII letters only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sys/text.h"

namespace core {

// A heap copy made with malloc (free() it); null for null.
char* DupStr(const char* s);
// Deletes every blank, in place.
void RemoveSpaces(char* s);
void RemoveSpaces(std::string& s);
// Skips leading blanks (the result points into s) and cuts trailing blanks in place.
char* Trim(char* s);
std::string Trim(const std::string& s);
// Copies at most n characters and always ends the buffer at n - 1.
void StrNCopy(char* buf, const char* text, size_t n);
// Deletes every '&' and cuts at the first tab (menu item text to plain text).
std::string StripMenuText(const std::string& s);
// 1 when every character is a digit (an empty text counts).
int IsDigits(const char* s);
// Case folding has one home, platform/sys/text.h: equal texts with ASCII
// letters compared without case, the folded lookup key.
using plat::EqualNoCase;
using plat::FoldCase;
// 1 when `part` occurs in `text`, letters compared without case.
inline int ContainsNoCase(const std::string& text, const std::string& part) {
  return plat::ContainsNoCase(text, part) ? 1 : 0;
}

// 1 when the fixed-width field holds a terminator within its width and is
// not empty (unless allowed).
int IsFixStrOk(const char* field, size_t width, int emptyAllowed);
// A terminated copy of at most 500 characters of a fixed-width field, in a
// static buffer valid until the next call.
const char* FixStr(const char* field, size_t width);

// The n-th field (from 0) of a tab-separated text; 1 when it exists (even
// empty), 0 otherwise or for no text.
int GetTabField(const char* text, int n, std::string& out);
// Replaces the n-th field: the value and a tab take the place of the old
// field and its tab; a text with fewer fields gets empty fields first and
// then ends with the value.
void SetTabField(std::string& text, int n, const std::string& value);

// Takes the next line of at most `width` characters from the text at
// `cursor` into `out` and moves the cursor past it; 0 at the end of the text.
// Long lines break after the nearest blank, else full stop, else comma in
// their last width/4 characters, or are cut at width - 1 with a '-' (at
// width with `hardCut`). Unless `keepLeading`, one newline and then blanks
// are skipped first. Trailing blanks are dropped from `out`.
int WrapLine(std::string& out, const char*& cursor, int width, int hardCut = 0, int keepLeading = 0);

// Spreadsheet cell name of a column and row counted from 0: (0,0) "A1",
// (26,0) "AA1", (701,0) "ZZ1".
std::string XlCellName(int column, int row);

// "U+0915": a character named by its code point (the message texts are
// Windows-1252 and cannot show every character).
std::string CharName(uint32_t codePoint);

// Scrambles or unscrambles (the same operation) a line of a tutorial file.
void ScrambleStr(std::string& line);

}  // namespace core
