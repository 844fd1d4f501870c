// Row groups, totals and in-place writes of the result table.
#include "browsers/rows.h"

#include <algorithm>
#include <cstring>

#include "browsers/filter.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace {

// How far past the table's end an in-place write may reach (blank rows are
// appended up to it); bounds what an index from a script can make us write.
constexpr int32_t kMaxCellAtGap = 100000;

// Points at the cell's four flag bytes inside `run.row`; the value starts at +4. `col` is not
// checked here, so each caller checks its range first, and the pointer is good only while
// `run.row` keeps its buffer.
uint8_t* Cell(BrRun& run, int col) { return run.row.data() + run.cols[size_t(col)].cellOffset; }

// The primary unit of the row's item (its first item cell), "" without one;
// valid until the run's next pass.
const std::string& RowUnit(BrRun& run, const uint8_t* row) {
  // The result is a reference, so the empty answer needs a string that outlives the call.
  static const std::string none;
  model::CAccList& accs = model::AccList();
  for (const BrCol& c : run.cols) {
    if (c.type != kColTypeAccount) continue;
    // A blank cell or one marked kCellOpBal names no item, whatever its value bytes hold, so the
    // search goes on to the next account column.
    if (plat::GetU32(row, size_t(c.cellOffset)) & (kCellBlank | kCellOpBal)) continue;
    const int32_t acc = plat::GetI32(row, size_t(c.cellOffset) + 4);
    if (acc < 0 || accs.GetKind(acc) != 1) continue;
    if (size_t(acc) >= run.itemUnits.size()) run.itemUnits.resize(size_t(acc) + 1);
    std::optional<std::string>& known = run.itemUnits[size_t(acc)];
    if (!known) {
      model::ItemUnit unit;
      // A failed lookup is not remembered: `known` stays empty, the next account column is tried,
      // and a later row with this item asks again.
      if (!accs.GetItemUnit(acc, 0, unit)) continue;
      known = core::Trim(unit.name);
    }
    return *known;
  }
  return none;
}

// Adds one stored row to the running totals kept in `run.cols`, over columns [firstCol, endCol);
// -1 means up to the last column. Call it once per row and column range, after the row is in the
// table, or figures count twice.
void AddTotals(BrRun& run, const uint8_t* row, int firstCol = 0, int endCol = -1) {
  const int d = core::CompanyCtx().decimals;
  if (endCol < 0) endCol = run.ColCount();
  const std::string* unit = nullptr;  // read once, when a quantity first needs it
  for (int c = firstCol; c < endCol; ++c) {
    BrCol& col = run.cols[size_t(c)];
    if (!(col.flags & kColTotal) || !IsAmountType(col.type)) continue;
    const uint32_t f = plat::GetU32(row, size_t(col.cellOffset));
    // A sub-row, or a subtotal row (a total row with a level): its figure
    // is already in the rows it sums.
    if (!CountsInTotal(f)) continue;
    const double v = plat::GetF64(row, size_t(col.cellOffset) + 4);
    // The sign picks the side, and the credit side is kept as a positive sum: 100 and then -30
    // leave totalDr 100 and totalCr 30. A value that is not below zero at the company's decimals
    // goes to totalDr.
    if (core::AmtLt(v, 0, d)) col.totalCr -= v;
    else col.totalDr += v;
    // Quantities of one unit total in the most decimals their cells show;
    // quantities of several units have no total.
    if (col.qty && !(f & kCellBlank) && col.totalDigits != kTotalUnitsDiffer) {
      const int digits = (f & kCellQtyDigits) ? CellDecimals(col, f) : col.decimals;
      if (!unit) unit = &RowUnit(run, row);
      // -1 means no quantity has been seen yet, so this one sets both unit and digits. Later ones
      // of the same unit can only raise the digits (2, then 3, gives 3). One of another unit sets
      // kTotalUnitsDiffer, which then stays until the totals are reset.
      if (col.totalDigits == -1) {
        col.totalDigits = digits;
        col.totalUnit = *unit;
      } else if (!core::EqualNoCase(*unit, col.totalUnit)) {
        col.totalDigits = kTotalUnitsDiffer;
      } else {
        col.totalDigits = std::max(col.totalDigits, digits);
      }
    }
  }
}

// With kBrOp set, the first row of a pass goes through without the filter: nothing is in the table
// and nothing is pending yet. Every other row is put to the filter.
bool Passes(BrRun& run, const uint8_t* row) {
  if ((run.def.flags & kBrOp) && run.table.RowCount() == 0 && run.pending.count == 0) return true;
  return BrFilterRow(row, run.cols, run.def.filter) != 0;
}

// Moves the pending rows to the table, linking them through the flags in their first four bytes.
// In a group of three, the first gets kCellContFollows, the second both flags and the third
// kCellCont; a single row gets neither. The count is left for the caller to reset.
void WriteGroup(BrRun& run) {
  PendingGroup& p = run.pending;
  const size_t size = size_t(run.def.rowSize);
  for (int32_t k = 0; k < p.count; ++k) {
    uint8_t* r = p.rows.data() + size_t(k) * size;
    // Flags are only added: a row may carry 0x20000 itself (an adjustment
    // row that follows its bill as a group of its own). A row of no columns
    // (0 bytes wide) is a valid empty row with no flags to mark.
    if (size >= 4) {
      uint32_t f = plat::GetU32(r, 0);
      if (k > 0) f |= kCellCont;
      if (k < p.count - 1) f |= kCellContFollows;
      plat::PutU32(r, 0, f);
    }
    if (!run.table.Append(r)) return;  // the table failed: the pass ends
    AddTotals(run, r);
  }
}

}  // namespace

// Must succeed before any row is built or added: it fixes the row size, makes the table and sizes
// `run.row`, which the cell setters write into. When no table can be made it returns 0 before the
// old totals are touched.
int BrStartPass(BrRun& run) {
  run.def.rowSize = BrRowSize(run.cols);
  if (!run.table.Create(run.def.rowSize)) return 0;
  run.row.assign(size_t(run.def.rowSize), 0);
  for (BrCol& c : run.cols) {
    c.totalDr = c.totalCr = 0;
    c.totalDigits = -1;
    c.totalUnit.clear();
  }
  BrDropPending(run);
  // Digits and units are remembered per item for one pass only, so a unit changed between passes
  // is read anew.
  run.itemDigits.clear();
  run.itemUnits.clear();
  return 1;
}

// Sums just the listed rows. AddTotals can only write into `run.cols`, so the columns are copied,
// zeroed, used for the sum and then put back; the pass's own totals come out unchanged. An index
// outside the table is skipped, and one listed twice counts twice.
std::vector<BrCol> TotalsOver(BrRun& run, const std::vector<int32_t>& rows) {
  const std::vector<BrCol> own = run.cols;
  for (BrCol& c : run.cols) {
    c.totalDr = c.totalCr = 0;
    c.totalDigits = -1;
    c.totalUnit.clear();
  }
  std::vector<uint8_t> row(size_t(std::max(run.def.rowSize, 0)));
  for (int32_t r : rows)
    if (run.table.Read(r, row.data())) AddTotals(run, row.data());
  std::vector<BrCol> summed = std::move(run.cols);
  run.cols = own;
  return summed;
}

// Sets the flags and wipes the value, so nothing of the row built before stays in the cell. A
// column out of range is ignored, as in the other setters.
void SetCellFlags(BrRun& run, int col, uint32_t flags) {
  if (col < 0 || col >= run.ColCount()) return;
  uint8_t* p = Cell(run, col);
  plat::PutU32(p, 0, flags);
  const BrCol& c = run.cols[size_t(col)];
  std::memset(p + 4, 0, size_t(ColValueSize(c.type, c.width)));
  // -1 is the empty date, the value BrFillCusCell also takes as blank; the zeros just written
  // would not be.
  if (c.type == kColTypeDate) plat::PutI32(p, 4, -1);
}

// The column's value size decides how `v` is stored: as a 4-byte integer, as 0 or 1 for yes/no, or
// as a double in an 8-byte column (7 becomes 7.0). With another size only the flags change and the
// old value bytes stay.
void SetCellInt(BrRun& run, int col, uint32_t flags, int32_t v) {
  if (col < 0 || col >= run.ColCount()) return;
  const BrCol& c = run.cols[size_t(col)];
  uint8_t* p = Cell(run, col);
  plat::PutU32(p, 0, flags);
  if (ColValueSize(c.type, c.width) == 4) plat::PutI32(p, 4, v);
  else if (c.type == kColTypeYesNo) p[4] = uint8_t(v != 0);
  else if (ColValueSize(c.type, c.width) == 8) plat::PutF64(p, 4, double(v));
}

void SetCellAmt(BrRun& run, int col, uint32_t flags, double v) {
  if (col < 0 || col >= run.ColCount()) return;
  const BrCol& c = run.cols[size_t(col)];
  uint8_t* p = Cell(run, col);
  plat::PutU32(p, 0, flags);
  if (ColValueSize(c.type, c.width) == 8) plat::PutF64(p, 4, v);
}

// Text is cut to width - 1 bytes so that a zero always ends it: a width of 10 keeps 9 bytes. In a
// column that is not text only the flags are set.
void SetCellText(BrRun& run, int col, uint32_t flags, const std::string& v) {
  if (col < 0 || col >= run.ColCount()) return;
  const BrCol& c = run.cols[size_t(col)];
  uint8_t* p = Cell(run, col);
  plat::PutU32(p, 0, flags);
  if (c.type != kColTypeText || c.width <= 0) return;
  // Clearing the full width first keeps the tail of a longer earlier text from showing behind a
  // shorter one.
  std::memset(p + 4, 0, size_t(c.width));
  std::memcpy(p + 4, v.data(), std::min(v.size(), size_t(c.width - 1)));
}

void ClearRow(BrRun& run) {
  for (int c = 0; c < run.ColCount(); ++c) SetCellFlags(run, c, kCellBlank);
}

// Stamps the row's quantity cells with the decimals of its item's unit. The item is the first
// account cell holding a live one, else `subject`; with neither, the row stays as it is. Call it
// after the cells are set, since the setters replace the whole flags word, and before BrAddRow
// copies the row.
void MarkItemQtyDecimals(BrRun& run, int32_t subject) {
  model::CAccList& accs = model::AccList();
  auto isItem = [&accs](int32_t acc) { return acc >= 0 && accs.IsLive(acc) && accs.GetKind(acc) == 1; };
  int32_t item = -1;
  for (const BrCol& c : run.cols) {
    if (c.type != kColTypeAccount) continue;
    const uint8_t* p = run.row.data() + c.cellOffset;
    if (plat::GetU32(p, 0) & (kCellBlank | kCellOpBal)) continue;
    if (const int32_t acc = plat::GetI32(p, 4); isItem(acc)) {
      item = acc;
      break;
    }
  }
  if (item < 0 && isItem(subject)) item = subject;
  if (item < 0) return;
  if (size_t(item) >= run.itemDigits.size()) run.itemDigits.resize(size_t(item) + 1, -1);
  int8_t& known = run.itemDigits[size_t(item)];
  if (known < 0) known = int8_t(model::ItemUnitDigits(item));
  // The digits are stored plus one, so that zero in these bits can mean "not stamped": 0 decimals
  // is kept as 1, and 2 decimals as 3. AddTotals uses the column's decimals for a cell without the
  // stamp.
  const uint32_t digits = uint32_t(known + 1) << kCellQtyDigitsShift;
  for (const BrCol& c : run.cols) {
    if (!c.qty || !IsAmountType(c.type)) continue;
    uint8_t* p = run.row.data() + c.cellOffset;
    const uint32_t flags = plat::GetU32(p, 0);
    if (!(flags & kCellBlank)) plat::PutU32(p, 0, (flags & ~uint32_t(kCellQtyDigits)) | digits);
  }
}

// Copies `run.row` into the pending group and returns the group's row count. A group is kept or
// dropped whole, and is written only when the next one starts or at a flush. If A opens a group
// and fails the filter but B after it passes, both are written once C opens a new group; the calls
// return 1, 2, 1.
int BrAddRow(int newGroup, BrRun& run) {
  PendingGroup& p = run.pending;
  if (newGroup) {
    if (p.passed) WriteGroup(run);
    p.count = 0;
    p.passed = 0;
  }
  // One passing row is enough for the group, so the filter is not asked again after that. Failing
  // rows are still kept, as a later one may pass.
  if (!p.passed && Passes(run, run.row.data())) p.passed = 1;
  const size_t size = size_t(run.def.rowSize);
  // Room is made for ten rows at a time, and the buffer is reused from group to group, so most
  // rows cost no allocation.
  if (p.rows.size() < size_t(p.count + 1) * size) p.rows.resize(size_t(p.count + 10) * size);
  if (size > 0) std::memcpy(p.rows.data() + size_t(p.count) * size, run.row.data(), size);
  return ++p.count;
}

// Writes only the value bytes, in the layout the cell setters use; the flags are the caller's.
// False means that the column's type cannot take a custom value, and `value` is then untouched.
bool ReadCusValue(int32_t handle, int32_t index, const BrCol& col, uint8_t* value) {
  model::CCusData& data = model::CusData();
  switch (col.type) {
    case kColTypeText: {
      if (col.width <= 0) return false;
      const std::string text = data.GetStr(handle, index);
      std::memset(value, 0, size_t(col.width));
      std::memcpy(value, text.data(), std::min(text.size(), size_t(col.width - 1)));
      return true;
    }
    case kColTypeDate: plat::PutI32(value, 0, data.GetDate(handle, index)); return true;
    case kColTypeInt: plat::PutI32(value, 0, data.GetInt(handle, index)); return true;
    case kColTypeYesNo: value[0] = uint8_t(data.GetBool(handle, index) ? 1 : 0); return true;
    default:
      if (ColValueSize(col.type, col.width) != 8) return false;
      plat::PutF64(value, 0, data.GetAmt(handle, index));
      return true;
  }
}

// Fills one custom column from the source its code names; `col` must be a column of the run. Below
// 60 the code is an account's top group, 60-83 a voucher type for the header, 84-131 one for the
// line and 132-179 one for the item. Returns 0 only for a code outside 0-179; a cell that finds no
// value is still 1.
int BrFillCusCell(int newGroup, const CusCol& slot, int col, BrRun& run, const RowSource& src) {
  // The cell starts blank, so each early return below leaves it properly empty.
  SetCellFlags(run, col, kCellBlank);
  const int32_t code = slot.code;
  if (code >= 180 || code < 0) return 0;
  int32_t handle = -1;
  bool found = false;
  const model::VouHdr* h = src.hdr;
  if (code < 60) {
    for (int32_t a : src.cand) {
      if (a >= 0 && model::AccList().IsLive(a) && model::AccList().GetTopGroup(a) == code) {
        handle = model::AccList().GetCusDataHandle(a);
        found = true;
        break;
      }
    }
  } else if (code < 84) {
    // A header's value shows only on the row that opens the group, not on the rows that continue
    // it.
    found = h && newGroup && h->type == code - 60;
    if (found) handle = h->lfaCusData;
  } else if (code < 132) {
    // Each half of the range covers 24 types, first for amounts above zero, then for those below:
    // code 86 is type 2 with a positive amount, code 110 type 2 with a negative one. An amount
    // equal to zero at 4 decimals matches neither.
    const bool positive = code < 108;
    const int32_t t = positive ? code - 84 : code - 108;
    if (h && src.line && h->type == t) {
      const double a = src.line->amt;
      found = positive ? core::AmtGt(a, 0, 4) != 0 : core::AmtLt(a, 0, 4) != 0;
      handle = src.line->cusData;
    }
  } else {
    const bool positive = code < 156;
    const int32_t t = positive ? code - 132 : code - 156;
    if (h && src.item && h->type == t) {
      // An entry with item -1 is judged by the sign of its amount, the others by that of their
      // quantity.
      const double q = src.item->item == -1 ? src.item->amt : src.item->qty;
      found = positive ? core::AmtGt(q, 0, 4) != 0 : core::AmtLt(q, 0, 4) != 0;
      handle = src.item->cusData;
    }
  }
  if (!found || !run.cusReader) return 1;
  const BrCol& c = run.cols[size_t(col)];
  uint8_t* p = Cell(run, col);
  if (!run.cusReader(handle, slot.index, c, p + 4)) return 1;
  // Clears the blank flag now that a value is there, except for a date of -1, which stays blank.
  plat::PutU32(p, 0, c.type == kColTypeDate && plat::GetI32(p, 4) == -1 ? uint32_t(kCellBlank) : 0u);
  return 1;
}

// The custom columns follow the fixed ones. They are filled before BrAddRow, so the filter sees
// their values and the pending copy holds them.
int BrAddRowCus(int newGroup, BrRun& run, const RowSource& src) {
  const int first = run.FixedCount();
  for (int s = 0; s < run.def.cusCount && first + s < run.ColCount(); ++s)
    BrFillCusCell(newGroup, run.def.cusCols[size_t(s)], first + s, run, src);
  return BrAddRow(newGroup, run);
}

// Bypasses both the filter and the pending group. A group still pending would land after this row,
// so flush it first where the order matters.
int32_t BrWriteRowNow(BrRun& run) {
  if (run.table.Append(run.row.data())) AddTotals(run, run.row.data());
  return run.table.RowCount();
}

// Writes the pending rows if their group passed and forgets them otherwise. `passed` itself is
// kept, so callers that end the group here clear it themselves.
void BrFlushPending(BrRun& run) {
  if (run.pending.passed) WriteGroup(run);
  run.pending.count = 0;
}

// Pending rows go first to keep their place before the blank one. This overwrites `run.row`; a
// caller with a row under construction must save it, as BrWriteCellAt and BrWriteSideCells do.
int32_t BrAppendBlankRow(BrRun& run) {
  BrFlushPending(run);
  run.pending.passed = 0;
  for (int c = 0; c < run.ColCount(); ++c) {
    SetCellFlags(run, c, kCellBlank);
    const BrCol& col = run.cols[size_t(c)];
    if (col.type == kColTypeText && col.width > 0) {
      uint8_t* p = Cell(run, c) + 4;
      // Text cells hold width - 1 spaces and the closing zero, so they read back as spaces and not
      // as an empty string.
      std::memset(p, ' ', size_t(col.width - 1));
      p[col.width - 1] = 0;
    }
  }
  if (run.table.Append(run.row.data())) AddTotals(run, run.row.data());
  return run.table.RowCount();
}

// Overwrites one stored cell and clears its flags, so a blank cell becomes a filled one. `value`
// must hold as many bytes as the column's value size. The column totals are not adjusted;
// TotalsOver sums the cells as stored.
int BrWriteCellAt(BrRun& run, int32_t index, int col, const uint8_t* value) {
  if (col < 0 || col >= run.ColCount() || index < 0) return 0;
  const BrCol& c = run.cols[size_t(col)];
  if (c.type == kColTypeEmpty) return 0;
  // With 10 rows in the table, index 100009 is the last one accepted. Index 14 appends five blank
  // rows, 10 to 14, when no group is pending.
  if (index - run.table.RowCount() >= kMaxCellAtGap) return 0;
  if (index >= run.table.RowCount()) {
    std::vector<uint8_t> keep = run.row;
    while (index >= run.table.RowCount() && !run.table.Error()) BrAppendBlankRow(run);
    run.row = std::move(keep);
  }
  const int32_t size = ColValueSize(c.type, c.width);
  std::vector<uint8_t> cell(size_t(4 + size), 0);
  std::memcpy(cell.data() + 4, value, size_t(size));
  // If the table failed while growing, `index` is still past its end and this returns 0.
  return run.table.RewriteBytes(index, c.cellOffset, cell.data(), 4 + size);
}

// Ends a pass. BrAddRow writes a group only when the next one opens, so without this call the last
// group would be lost, along with rows the table still holds in memory. A failure shows in the
// table's Error().
void BrEndRows(BrRun& run) {
  BrFlushPending(run);
  BrDropPending(run);
  run.table.Flush();
}

void BrDropPending(BrRun& run) {
  run.pending.rows.clear();
  run.pending.rows.shrink_to_fit();
  run.pending.count = 0;
  run.pending.passed = 0;
}

// Writes one line of a two-sided statement. Each side has its own next free row in `next`, so the
// sides fill independently: with three columns a side and `next` at {3, 0}, the first line of side
// 1 goes into columns 3 to 5 of row 0, beside what side 0 put there. Returns 0, with `next`
// unmoved, when the line is filtered out or cannot be written.
int BrWriteSideCells(BrRun& run, int threeCols, int32_t next[2], StmtSide side, int negate,
                     const std::vector<SideCell>& cells) {
  const int m = threeCols ? 3 : 2;
  if (side < 0 || side > 1 || (side + 1) * m > run.ColCount()) return 0;
  // The flush can add rows, so it has to come before `r` is compared with the row count.
  BrFlushPending(run);
  run.pending.passed = 0;
  const int32_t r = next[side];
  const bool fresh = r >= run.table.RowCount();
  if (fresh) {
    for (int c = 0; c < run.ColCount(); ++c) SetCellFlags(run, c, kCellBlank);
  } else if (!run.table.Read(r, run.row.data())) {
    return 0;
  }
  const int first = side * m;
  for (int k = 0; k < m && k < int(cells.size()); ++k) {
    const int col = first + k;
    if (k == 0) SetCellInt(run, col, cells[size_t(k)].flags, cells[size_t(k)].label);
    else SetCellAmt(run, col, cells[size_t(k)].flags, negate ? -cells[size_t(k)].amount : cells[size_t(k)].amount);
  }
  // The filter sees the joined row, including the cells the other side already wrote. A refused
  // line leaves the stored row as it was.
  if (!BrFilterRow(run.row.data(), run.cols, run.def.filter)) return 0;
  // A line lands in the row the other side may already hold: append blank
  // rows up to it so that row r exists.
  if (fresh) {
    std::vector<uint8_t> keep = run.row;
    while (run.table.RowCount() < r && !run.table.Error()) BrAppendBlankRow(run);
    run.row = std::move(keep);
    if (!run.table.Append(run.row.data())) return 0;
  } else if (!run.table.Rewrite(r, run.row.data())) {
    return 0;
  }
  // Only this side's columns are added; the other side's cells in the row were totalled when they
  // were written.
  AddTotals(run, run.row.data(), first, first + m);
  next[side] = r + 1;
  return 1;
}

// The cell of `col` in row `index` where the table holds it: its flags and
// value bytes (`size` of them); nullptr when either lies outside.
static const uint8_t* CellBytes(const BrRun& run, int32_t index, int col, uint32_t& flags, size_t& size) {
  if (col < 0 || col >= run.ColCount()) return nullptr;
  const uint8_t* row = run.table.RowAt(index);
  if (!row) return nullptr;
  const BrCol& c = run.cols[size_t(col)];
  flags = plat::GetU32(row, size_t(c.cellOffset));
  size = size_t(ColValueSize(c.type, c.width));
  return row + c.cellOffset + 4;
}

int GetCell(const BrRun& run, int32_t index, int col, uint32_t& flags, std::vector<uint8_t>& value) {
  size_t size = 0;
  const uint8_t* v = CellBytes(run, index, col, flags, size);
  if (!v) return 0;
  value.assign(v, v + size);
  return 1;
}

// The column must store a 4-byte value, as the first four bytes are taken unconverted. Outside the
// table, or in a smaller cell, the result is 0 and `*flags` is not written, so the caller should
// set it beforehand.
int32_t GetCellInt(const BrRun& run, int32_t index, int col, uint32_t* flags) {
  uint32_t f = 0;
  size_t size = 0;
  const uint8_t* v = CellBytes(run, index, col, f, size);
  if (!v || size < 4) return 0;
  if (flags) *flags = f;
  return plat::GetI32(v, 0);
}

double GetCellAmt(const BrRun& run, int32_t index, int col, uint32_t* flags) {
  uint32_t f = 0;
  size_t size = 0;
  const uint8_t* v = CellBytes(run, index, col, f, size);
  if (!v || size < 8) return 0;
  if (flags) *flags = f;
  return plat::GetF64(v, 0);
}

std::string GetCellTextValue(const BrRun& run, int32_t index, int col) {
  uint32_t f = 0;
  size_t size = 0;
  const uint8_t* v = CellBytes(run, index, col, f, size);
  if (!v) return {};
  const char* p = reinterpret_cast<const char*>(v);
  // The length is bounded by the cell, so text without a closing zero cannot run into the next
  // cell.
  return std::string(p, strnlen(p, size));
}

// A row's flags are those in its first four bytes, where WriteGroup puts the group marks. A row
// too narrow to have any gives 0, as does an index outside the table.
uint32_t GetRowFlags(const BrRun& run, int32_t index) {
  const uint8_t* row = run.def.rowSize < 4 ? nullptr : run.table.RowAt(index);
  return row ? plat::GetU32(row, 0) : 0;
}

namespace {

struct FixedLabel {
  int kind;
  const char* text;
};
// The label kinds that name no group or account, with their texts.
constexpr FixedLabel kFixedLabels[] = {
    {kLabelNetProfit, "Net Profit"},
    {kLabelNetProfit9, "Net Profit"},
    {kLabelGrossProfitCo, "Gross Profit c/o"},
    {kLabelGrossProfitBf, "Gross Profit b/f"},
    {kLabelTotal, "Total"},
    {kLabelOpBalDiff, "Op. Bal. Difference"},
    {kLabelOpeningStock, "Opening Stock"},
    {kLabelClosingStock, "Closing Stock"},
    {kLabelOtherRevenue, "Other Revenue"},
    {kLabelDebit, "Debit"},
    {kLabelCredit, "Credit"},
    {kLabelAssets, "Assets"},
    {kLabelLiabilities, "Liabilities"},
    {kLabelNetLoss, "Net Loss"},
    {kLabelNetLoss14, "Net Loss"},
    {kLabelGrossLossCo, "Gross Loss c/o"},
    {kLabelGrossLossBf, "Gross Loss b/f"},
    {kLabelInflow, "Inflow"},
    {kLabelOutflow, "Outflow"},
    {kLabelProfitFromLastYear, "Profit c/o from last year"},
    {kLabelLossFromLastYear, "Loss c/o from last year"},
    {kLabelProfitAdjusted, "Profit adjusted"},
    {kLabelLossAdjusted, "Loss adjusted"},
    {kLabelReceipts, "Receipts"},
    {kLabelPayments, "Payments"},
    {kLabelCurrentAssetsNoStock, "Current Assets (w/o stock)"},
};

}  // namespace

// A label packs a kind and an index; the index matters only for groups and accounts. The other
// kinds take their text from kFixedLabels, and an unknown one gives an empty string.
std::string LabelText(int32_t label) {
  const int kind = LabelKind(label);
  const int id = LabelIndex(label);
  switch (kind) {
    case kLabelGroup: return model::GrpList().GetName(id);
    case kLabelAccount: return model::AccList().IsLive(id) ? model::AccList().GetAccName(id) : std::string();
    case kLabelGroupOpening: return model::GrpList().GetName(id) + " (Opening)";
    // Going through the plain account label reuses its check for a live account: for one that is
    // gone only the suffix remains.
    case kLabelAccountOpening: return LabelText(MakeLabel(kLabelAccount, id)) + " (Opening)";
    case kLabelGroupClosing: return model::GrpList().GetName(id) + " (Closing)";
    case kLabelAccountClosing: return LabelText(MakeLabel(kLabelAccount, id)) + " (Closing)";
    default: break;
  }
  for (const FixedLabel& f : kFixedLabels)
    if (f.kind == kind) return f.text;
  return {};
}

}  // namespace browsers
