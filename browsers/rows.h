// Row building over the result table: the run context of one browser pass,
// the row buffer's cell writers, row groups tested against the filter,
// column totals, in-place cell writes and the two-sided statement lines.
//
// A row group (the rows added after a new-group call up to the next) is
// written whole when any of its rows passed the filter and never otherwise,
// by every operation that writes pending rows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browsers/brdef.h"
#include "browsers/result_table.h"
#include "model/vouchers/buffer/vourec.h"

namespace browsers {

struct PendingGroup {
  std::vector<uint8_t> rows;  // whole rows, in order
  int32_t count = 0;
  int32_t passed = 0;
};

// What the custom-field cells of a row come from: the voucher (null none),
// its item and account line (null none) and four candidate accounts (-1).
struct RowSource {
  const model::VouHdr* hdr = nullptr;
  const model::ISplit* item = nullptr;
  const model::ASplit* line = nullptr;
  std::array<int32_t, 4> cand{-1, -1, -1, -1};
};
// Reads field `index` of the custom data at `handle` into a cell value of
// the column's type; false when it cannot.
using CusValueReader = std::function<bool(int32_t handle, int32_t index, const BrCol& col, uint8_t* value)>;
// The company's custom data (CCusData) by the column's type: text (cut to
// the column), amount, integer, yes/no or date.
bool ReadCusValue(int32_t handle, int32_t index, const BrCol& col, uint8_t* value);

// One browser pass: definition, columns, row buffer, table, pending group,
// the run's expand map and period.
struct BrRun {
  BrDef def;
  std::vector<BrCol> cols;
  std::vector<uint8_t> row;
  ResultTable table;
  PendingGroup pending;
  std::array<uint8_t, kExpandMapSize> expand{};
  int32_t range[2] = {0, 0};  // from, to (packed dates)
  int32_t chosen = -1;        // the account, party, bank or group the user picked
  CusValueReader cusReader = ReadCusValue;
  // Quantity decimals and primary unit names by item index as this pass
  // first read them (-1, none: not yet read): an item's master is read once
  // a pass, not once a row.
  std::vector<int8_t> itemDigits;
  std::vector<std::optional<std::string>> itemUnits;

  int ColCount() const { return int(cols.size()); }
  int FixedCount() const { return ColCount() - (def.cusCount > 0 ? def.cusCount : 0); }
};

// Starts a pass: a new table, the row size, the buffer, cleared totals and
// pending rows. 1, or 0 when no table file could be made.
int BrStartPass(BrRun& run);

// Cell writers on the row buffer (flag word and value of column `col`).
void SetCellInt(BrRun& run, int col, uint32_t flags, int32_t v);
void SetCellAmt(BrRun& run, int col, uint32_t flags, double v);
void SetCellText(BrRun& run, int col, uint32_t flags, const std::string& v);
// The flag word alone, the value cleared (blank cells pass 0x80000000).
void SetCellFlags(BrRun& run, int col, uint32_t flags);
// Every cell blank (the flag 0x80000000 and a zero value).
void ClearRow(BrRun& run);

// Marks the row buffer's quantity cells (`qty` columns) with the
// decimals of the row's item: the first account cell naming an item, else
// `subject` (the browser's own account, an item's ledger) when it is one.
void MarkItemQtyDecimals(BrRun& run, int32_t subject);
// Adds the row buffer to the pending group (new group: the previous one is
// flushed first); the pending row count.
int BrAddRow(int newGroup, BrRun& run);
// As BrAddRow with custom-field cells filled from the row's source.
int BrAddRowCus(int newGroup, BrRun& run, const RowSource& src);
// Writes the custom-field cell of slot `slot` into column `col` of the row
// buffer: flag 0 and the value when the slot's code finds custom data in the
// source, else a blank cell. 0 for a code of 180 or more, else 1.
int BrFillCusCell(int newGroup, const CusCol& slot, int col, BrRun& run, const RowSource& src);
// Writes the row at once without a filter test; the new row count.
int32_t BrWriteRowNow(BrRun& run);
// Writes the pending group (when it passed) and a blank row.
int32_t BrAppendBlankRow(BrRun& run);
// Overwrites the cell of `col` in row `index`, appending blank rows first
// while the table is shorter; 1, or 0 (type 11, index out of bounds, failed write).
int BrWriteCellAt(BrRun& run, int32_t index, int col, const uint8_t* value);
// Writes every pending row (when the group passed) and empties the group.
void BrFlushPending(BrRun& run);
void BrEndRows(BrRun& run);
void BrDropPending(BrRun& run);

// One side of a two-sided statement line: its cells' flag words and values.
struct SideCell {
  uint32_t flags = 0;
  int32_t label = 0;   // the label cell (first of the side)
  double amount = 0;   // amount cells
};
// The side of a two-sided statement a line goes to (a one-sided statement
// writes everything on the left).
enum StmtSide : int { kLeftSide = 0, kRightSide = 1 };
int BrWriteSideCells(BrRun& run, int threeCols, int32_t next[2], StmtSide side, int negate,
                     const std::vector<SideCell>& cells);

// The columns with their totals summed over the table's rows `rows` as a
// pass sums them, for an export that leaves rows out; the run's own totals
// stay as they are.
std::vector<BrCol> TotalsOver(BrRun& run, const std::vector<int32_t>& rows);

// Readers of the table (the window's GetCell and GetRowFlags).
// 1 with the cell's flag word and value bytes (ColValueSize bytes), else 0.
int GetCell(const BrRun& run, int32_t index, int col, uint32_t& flags, std::vector<uint8_t>& value);
int32_t GetCellInt(const BrRun& run, int32_t index, int col, uint32_t* flags = nullptr);
double GetCellAmt(const BrRun& run, int32_t index, int col, uint32_t* flags = nullptr);
std::string GetCellTextValue(const BrRun& run, int32_t index, int col);
uint32_t GetRowFlags(const BrRun& run, int32_t index);

// The fixed texts of label cells (kind << 16 or id).
std::string LabelText(int32_t label);

}  // namespace browsers
