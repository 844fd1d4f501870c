// The definition of one browser run (BrDef) and its column descriptors
// (BrCol): option and column keywords, the eighteen column types with their
// value sizes and default widths, and the constructors the runner uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "browsers/filter_block.h"
#include "printing/brflags.h"
#include "printing/coltype.h"

namespace script {
class CScript;
}

namespace browsers {

// Option bits of BrDef::flags.
enum BrFlags : uint32_t {
  kBrDateRange = 0x8,
  kBrDetail = 0x10,
  kBrVou = 0x20,
  kBrOp = 0x40,
  kBrSort = 0x80,
  kBrSel = 0x100,
  kBrLtrHead = 0x400,
  kBrAsOn = 0x10000,
  kBrNoSave = 0x20000,
  kBrCusVou = 0x40000,
  kBrCusAcc = 0x80000,
  kBrCusIEntry = 0x100000,
  kBrCusAEntry = 0x200000,
  kBrAccLed = 0x400000,
  kBrMultSect = 0x800000,
  kBrNoTotal = 0x1000000,
  kBrLtr = 0x2000000,
};
// Any of the custom-field column options.
inline constexpr uint32_t kBrCusAny = kBrCusVou | kBrCusAcc | kBrCusIEntry | kBrCusAEntry;

// A label cell (type 8) holds its kind in bits 16-23 and the group or
// account index in the low 16 bits. The kinds are stored in report rows and
// written by scripts.
enum LabelKinds : int {
  kLabelGroup = 0x02,
  kLabelAccount = 0x03,
  kLabelNetProfit = 0x04,
  kLabelGrossProfitCo = 0x05,
  kLabelGrossProfitBf = 0x06,
  kLabelTotal = 0x08,
  kLabelNetProfit9 = 0x09,
  kLabelOpBalDiff = 0x0a,
  kLabelOpeningStock = 0x0b,
  kLabelClosingStock = 0x0c,
  kLabelOtherRevenue = 0x0d,
  kLabelDebit = 0x0e,
  kLabelCredit = 0x0f,
  kLabelAssets = 0x10,
  kLabelLiabilities = 0x11,
  kLabelNetLoss = 0x12,
  kLabelGrossLossCo = 0x13,
  kLabelNetLoss14 = 0x14,
  kLabelGrossLossBf = 0x15,
  kLabelInflow = 0x16,
  kLabelOutflow = 0x17,
  kLabelGroupOpening = 0x18,
  kLabelAccountOpening = 0x19,
  kLabelGroupClosing = 0x1a,
  kLabelAccountClosing = 0x1b,
  kLabelProfitFromLastYear = 0x1c,
  kLabelLossFromLastYear = 0x1d,
  kLabelProfitAdjusted = 0x1e,
  kLabelLossAdjusted = 0x1f,
  kLabelReceipts = 0x20,
  kLabelPayments = 0x21,
  kLabelCurrentAssetsNoStock = 0x22,
};
constexpr int32_t MakeLabel(int kind, int index) { return int32_t(kind) << 16 | index; }
inline int LabelKind(int32_t v) { return (v >> 16) & 0xff; }
inline int LabelIndex(int32_t v) { return v & 0xffff; }
// The label word with its index cleared (what a script compares kinds by).
inline int32_t LabelKindWord(int32_t v) { return v & 0xff0000; }
// An entry of a group tree is a label word with the depth in bits 24-31.
constexpr int32_t MakeTreeEntry(int kind, int index, int depth) {
  return MakeLabel(kind, index) | int32_t(uint32_t(depth & 0xff) << 24);
}
inline int TreeDepth(int32_t e) { return (e >> 24) & 0xff; }
inline int32_t TreeLabel(int32_t e) { return e & 0xffffff; }
inline bool GroupLabel(int kind) {
  return kind == kLabelGroup || kind == kLabelGroupOpening || kind == kLabelGroupClosing;
}
inline bool AccLabel(int kind) {
  return kind == kLabelAccount || kind == kLabelAccountOpening || kind == kLabelAccountClosing;
}

// Column and cell bits (BrCol::flags, the cells' flag words):
// printing/brflags.h.
using printing::brflags::ColBits;
using enum printing::brflags::ColBits;
using printing::brflags::CellBits;
using enum printing::brflags::CellBits;
using printing::brflags::CountsInTotal;
using printing::brflags::kColStoredBits;

// Column types (BrCol::type) and what each is: printing/coltype.h.
using printing::ColType;
using enum printing::ColType;
using printing::IsAmountType;
using printing::IsInOutType;
using printing::IsMoneyType;
using printing::IsSidedAmountType;
using printing::IsSignedAmountType;
using printing::kColTypeCount;
using printing::NamesMaster;
using printing::TakesSubAmount;
inline constexpr int kMaxCusCols = 60;
inline constexpr int kMaxOptValues = 20;
inline constexpr int kExpandMapSize = 500;

struct SortKey {
  int32_t column = -1;  // display position, -1 none
  int32_t ascending = 1;
};

struct CusCol {
  int32_t code = 0;
  int32_t index = 0;
};

struct BrDef {
  int32_t shown = 0;
  std::string title;                    // at most 79 characters
  uint8_t* expandMap = nullptr;         // the run's 500-byte map
  uint32_t flags = kBrDateRange;
  int32_t* dateRange = nullptr;         // the run's {from, to}
  uint32_t vouSel = 0;
  int32_t titles = 1;
  int32_t reco = 0;
  std::array<SortKey, 3> sortKeys{};
  int32_t sortOnShow = 0;
  int32_t curRow = 0, curCol = 0, topRow = 0, leftX = 0;
  int32_t rowSize = 0;
  int32_t helpId = 0;
  FilterBlock filter;
  int32_t pctMode = 0;
  double pctBase = 0;
  int32_t pctDecimals = 3;
  int32_t hasModes = 0;
  int32_t layoutIsDefault = 0;
  int32_t browserIndex = -1;
  script::CScript* script = nullptr;
  std::string modeName;
  int32_t optCount = 0;
  std::array<int32_t, kMaxOptValues> optValues{};
  std::array<CusCol, kMaxCusCols> cusCols{};
  int32_t cusCount = 0;
  std::string headerText, footerText;

  // GetBrowseOption(0) is optCount; 1..20 the option values; others 0.
  int32_t GetBrowseOption(int i) const;
};

struct BrCol {
  int32_t pos = 0;
  int32_t type = 0;
  std::string title;  // at most 79 characters
  int32_t width = 0;
  int32_t rightAlign = 0;
  uint32_t flags = 0;
  int32_t decSpec = 0;
  int32_t decimals = 0;
  int32_t pixelWidth = 0;
  int32_t printWidth = 0;
  int32_t x = 0;
  int32_t cellOffset = 0;
  double totalDr = 0;
  double totalCr = 0;
  // In memory: a column of the `qty` keyword, whose cells show their row's
  // item's decimals (kCellQtyDigits).
  bool qty = false;
  // In memory: the decimals of the column's totals (-1 none yet, -2 not all
  // alike, kTotalUnitsDiffer: quantities of different units, no total).
  int32_t totalDigits = -1;
  // In memory: the unit of a quantity column's totalled cells.
  std::string totalUnit;
};

// A column as the script's column list or brAddCol gives it.
struct ColSource {
  std::string title;  // at most 99 characters
  int32_t type = 0;
  int32_t width = 0;
  std::string attrib;  // at most 79 characters
};

// The value bytes a cell of `type` holds after its flag word (0 for type 11
// and for types out of range; `width` for text).
int ColValueSize(int type, int width);

// A new definition with the option keywords of `text` applied.
BrDef NewBrDef(const std::string& text);
// The same from separate words (the smaller keyword set of the fixed browsers).
BrDef NewBrDefV(const std::vector<std::string>& words);
// Column bits of the attribute keywords; `qty` sets decSpec to the quantity
// decimals + 1.
uint32_t ParseBrColAttrib(const std::string& text, int32_t& decSpec);
// Whether the attribute keywords hold `qty`.
bool IsQtyAttrib(const std::string& text);
// Columns from the script's column list followed by the custom-field slots.
std::vector<BrCol> NewBrColsFromScript(const std::vector<ColSource>& src, const CusCol* slots, int slotCount);
// A (title, type, column bits[, width]) group of NewBrColsV; the width
// counts for text columns (type 0) only.
struct ColV {
  std::string title;
  int32_t type = 0;
  uint32_t bits = 0;
  int32_t width = 0;
};
// Columns from a list: `pos` the list position, the type's default width and
// alignment. With a saved layout (one column per list entry) each column that
// is not internal takes its stored places and persistent bits.
std::vector<BrCol> NewBrColsV(const std::vector<BrCol>* saved, const std::vector<ColV>& list);
// As NewBrColsV, then for each id (kind << 16 | id; kind 3 an account, else
// a group) an amount column titled with its name and a "%" column.
std::vector<BrCol> NewBrColsPctV(const std::vector<int32_t>& ids, const std::vector<ColV>& list);
// The column a custom field of `kind` (0 text .. 9 number with 4 decimals) becomes.
BrCol CusFieldColumn(int kind, const std::string& name);
inline constexpr int kCellQtyDigitsShift = 12;
// The decimals an amount cell shows: its item's (kCellQtyDigits), else the column's.
inline int CellDecimals(const BrCol& col, uint32_t cellFlags) {
  const uint32_t d = (cellFlags & kCellQtyDigits) >> kCellQtyDigitsShift;
  return d >= 1 && d <= 5 ? int(d) - 1 : col.decimals;
}
// A quantity column whose rows are in different units has no total: bags
// and kilograms do not add.
inline constexpr int32_t kTotalUnitsDiffer = -3;
inline bool TotalShown(const BrCol& col) { return col.totalDigits != kTotalUnitsDiffer; }
// The decimals of a column's totals: for quantities of one unit the most its
// cells showed, else the column's.
inline int TotalDecimals(const BrCol& col) { return col.totalDigits >= 0 ? col.totalDigits : col.decimals; }
// The decimals a column shows: decSpec - 1, or the company's amount decimals
// when decSpec is 0. SetColDecimals stores them in every column's `decimals`.
int32_t ColDecimals(const BrCol& col);
void SetColDecimals(std::vector<BrCol>& cols);
// Sets every cellOffset; the row size.
int32_t BrRowSize(std::vector<BrCol>& cols);

}  // namespace browsers
