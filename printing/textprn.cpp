// The tables of text printers: control strings, column modes, line characters.
#include "printing/textprn.h"

namespace printing {
namespace {

// Answers what to send to a text printer and how wide its lines are, from constant tables with no
// changing state. Each make has one row of bytes built at compile time; PrnCodesRow picks the row
// and the string functions cut one slot out of it through SlotBytes. A code that a make lacks is
// an empty slot and comes back as an empty string. Column modes and rule characters are plain
// lookups by index.
constexpr uint8_t ESC = 0x1B;

// Builds a row from its slots at compile time.
struct RowBuilder {
  uint8_t row[kPrnCodesRow] = {};
  // The stored length counts its own byte, so {ESC, 'G'} becomes 3, ESC, 'G'. The slot's width is
  // not checked here: a 7-byte slot holds at most 6 bytes to send, and a longer list would run
  // into the next slot.
  constexpr void Slot(int off, std::initializer_list<uint8_t> bytes) {
    row[off] = uint8_t(bytes.size() + 1);
    int i = off + 1;
    for (uint8_t b : bytes) row[i++] = b;
  }
};

constexpr RowBuilder EpsonRow() {
  RowBuilder r;
  for (int c = 0; c < 2; ++c) {  // normal, then compressed
    int base = c * 63;
    r.Slot(base + 7 * kBoldOn, {ESC, 'G'});
    r.Slot(base + 7 * kBoldOff, {ESC, 'H'});
    r.Slot(base + 7 * kUnderOn, {ESC, '-', 0x01});
    r.Slot(base + 7 * kUnderOff, {ESC, '-', 0x00});
    // The compressed half leaves these two slots at zero, so they read back as empty there.
    if (c == 0) {
      r.Slot(base + 7 * kCondOn, {0x0F});
      r.Slot(base + 7 * kCondOff, {0x12});
    }
    r.Slot(base + 7 * kItalicOn, {ESC, '4'});
    r.Slot(base + 7 * kItalicOff, {ESC, '5'});
  }
  r.Slot(132, {ESC, '3', 0x0F, ESC, 'S', 0x00});
  return r;
}

constexpr RowBuilder HpRow() {
  RowBuilder r;
  for (int c = 0; c < 2; ++c) {
    int base = c * 63;
    r.Slot(base + 7 * kBoldOn, {ESC, '(', 's', '3', 'B'});
    r.Slot(base + 7 * kBoldOff, {ESC, '(', 's', '0', 'B'});
    r.Slot(base + 7 * kUnderOn, {ESC, '&', 'd', '1', 'D'});
    r.Slot(base + 7 * kUnderOff, {ESC, '&', 'd', '@'});
    if (c == 0) {
      r.Slot(base + 7 * kCondOn, {ESC, '(', 's', '1', '8', 'H'});
      r.Slot(base + 7 * kCondOff, {ESC, '(', 's', '1', '0', 'H'});
    }
  }
  return r;
}

constexpr RowBuilder kEpson = EpsonRow();
constexpr RowBuilder kHp = HpRow();

std::string SlotBytes(int make, int off, int width) {
  const uint8_t* row = PrnCodesRow(make);
  if (!row) return {};
  const uint8_t* s = row + off;
  int len = s[0];
  if (len <= 1) return {};
  if (len > width) len = width;  // a damaged slot never reads past itself
  // Built from pointer and length because a code may contain a zero byte, as kUnderOff does for
  // Epson.
  return std::string(reinterpret_cast<const char*>(s + 1), size_t(len - 1));
}

struct ColumnMode {
  const char* name;
  int normal;
  int compressed;
};
// The position is the mode number, and the two tests on modes below name positions, so reordering
// rows changes their answers.
constexpr ColumnMode kModes[kColumnModeCount] = {
    {"80 Columns (Normal)", 80, 80},
    {"80 Columns (Compressed)", 136, 136},
    {"80 Columns (Compressed for Wide Reports)", 80, 136},
    {"132 Columns (Normal)", 132, 132},
    {"132 Columns (Compressed)", 220, 220},
    {"132 Columns (Compressed for Wide Reports)", 132, 220},
    {"48 Columns (Normal)", 48, 48},
    {"48 Columns (Compressed)", 80, 80},
    {"48 Columns (Compressed for Wide Reports)", 48, 80},
};

}  // namespace

const uint8_t* PrnCodesRow(int make) {
  static constexpr RowBuilder kPlain{};
  switch (make) {
    case kMakeEpson: return kEpson.row;
    case kMakeHp: return kHp.row;
    case kMakePlain: return kPlain.row;
    default: return nullptr;
  }
}

std::string PrnCodeBytes(int make, int code, bool compressed) {
  if (code < 0 || code > 8) return {};
  return SlotBytes(make, (compressed ? 63 : 0) + 7 * code, 7);
}
std::string PrnInitBytes(int make) { return SlotBytes(make, 126, 6); }
std::string PrnEconomyBytes(int make) { return SlotBytes(make, 132, 10); }

const char* ColumnModeName(int mode) { return mode >= 0 && mode < kColumnModeCount ? kModes[mode].name : ""; }

int ColumnModeWidth(int mode, bool compressed) {
  if (mode < 0 || mode >= kColumnModeCount) return 80;
  return compressed ? kModes[mode].compressed : kModes[mode].normal;
}

bool ColumnModeAlwaysCompressed(int mode) { return mode == 1 || mode == 4 || mode == 7; }
bool ColumnModeCompressesWide(int mode) { return mode == 2 || mode == 5 || mode == 8; }

// The index is the sum of the directions that meet: down 2 plus right 4 is 6, a top left corner,
// 0xDA in the last style. Rows follow the numbers LineStyle returns.
const int32_t kLineChars[kLineStyleCount][16] = {
    {' ', 'x', 'x', '-', 'x', '-', '-', '-', 'x', '-', ' ', '-', '-', '-', '-', '-'},
    {' ', 'x', 'x', '+', 'x', '-', '+', '-', 'x', '+', '|', '|', '+', '-', '|', '+'},
    {' ', 'x', 'x', 0xC4, 'x', 0xC4, 0xC4, 0xC4, 'x', 0xC4, ' ', 0xC4, 0xC4, 0xC4, 0xC4, 0xC4},
    {' ', 'x', 'x', 0xBF, 'x', 0xC4, 0xDA, 0xC2, 'x', 0xD9, 0xB3, 0xB4, 0xC0, 0xC1, 0xC3, 0xC5},
};

int LineStyle(RuleLook look) {
  if (look.asciiLines) return look.verticalLines ? 1 : 0;
  return look.verticalLines ? 3 : 2;
}

}  // namespace printing
