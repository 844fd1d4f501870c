// Text printers: the control strings by printer make (PrnCodes), the page
// widths of the column modes, and the rule and box characters (LineChars).
#pragma once

#include <cstdint>
#include <string>

namespace printing {

// Printer makes.
enum PrnMake : int { kMakeEpson = 0, kMakeHp = 1, kMakePlain = 2, kMakeCount = 3 };
// Control codes 0 to 8.
enum PrnCode : int {
  kCodeNone = 0, kBoldOn, kBoldOff, kUnderOn, kUnderOff, kCondOn, kCondOff, kItalicOn, kItalicOff,
};

constexpr int kPrnCodesRow = 142;
// The rows as stored: 9 slots of 7 bytes normal, 9 compressed, a 6-byte
// initialisation slot at 126 and a 10-byte economy slot at 132; each slot a
// length byte that counts itself, then the bytes to send.
const uint8_t* PrnCodesRow(int make);  // null for a make out of range

// The bytes of code 0 to 8 for a make, normal or while compressed; empty for
// a make or code out of range.
std::string PrnCodeBytes(int make, int code, bool compressed);
std::string PrnInitBytes(int make);
std::string PrnEconomyBytes(int make);

constexpr int kColumnModeCount = 9;
const char* ColumnModeName(int mode);
// Characters per line of a mode, normal or compressed; 80 for a mode out of range.
int ColumnModeWidth(int mode, bool compressed);
// Modes 1, 4 and 7 always print compressed; 2, 5 and 8 only wide reports.
bool ColumnModeAlwaysCompressed(int mode);
bool ColumnModeCompressesWide(int mode);

// Line directions of a junction: the index into a LineChars style.
enum LineDir : int { kDirLeft = 1, kDirDown = 2, kDirRight = 4, kDirUp = 8 };
constexpr int kLineStyleCount = 4;
extern const int32_t kLineChars[kLineStyleCount][16];
// A format's rule settings: with vertical rules or not, ASCII or graphic.
struct RuleLook {
  bool verticalLines = false;
  bool asciiLines = false;
};
// The style of a format's settings: graphic unless ASCII, with or without vertical rules.
int LineStyle(RuleLook look);

}  // namespace printing
