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
#include <string>
#include <vector>

#include "browsers/brdef.h"
#include "browsers/result_table.h"

namespace browsers {

struct PendingGroup {
  std::vector<uint8_t> rows;  // whole rows, in order
  int32_t count = 0;
  int32_t passed = 0;
};

// What a custom-field cell reads (code and index of the slot, the voucher id
// or -1, the four candidate accounts, the item and account line or -1);
// false leaves the cell blank. Filled by the custom-fields layer.
struct CusCellQuery {
  int32_t code = 0, index = 0, vou = -1, item = -1, line = -1;
  bool newGroup = false;
  std::array<int32_t, 4> cand{-1, -1, -1, -1};
};
using CusCellReader = std::function<bool(const CusCellQuery&, const BrCol& col, uint8_t* value)>;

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
  CusCellReader cusReader;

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
void SetCellByte(BrRun& run, int col, uint32_t flags, uint8_t v);
// The flag word alone, the value cleared (blank cells pass 0x80000000).
void SetCellFlags(BrRun& run, int col, uint32_t flags);
// Every cell blank (the flag 0x80000000 and a zero value).
void ClearRow(BrRun& run);

// Adds the row buffer to the pending group (new group: the previous one is
// flushed first); the pending row count.
int BrAddRow(int newGroup, BrRun& run);
// As BrAddRow with custom-field cells filled from the voucher, candidates
// and lines through the run's custom-cell reader.
int BrAddRowCus(int newGroup, BrRun& run, int32_t vou, const std::array<int32_t, 4>& cand, int item, int line);
// Writes the row at once when it passes; the new row count or 0.
int32_t BrAppendRow(BrRun& run);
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
int BrWriteSideCells(BrRun& run, int threeCols, int32_t next[2], int side, int negate,
                     const std::vector<SideCell>& cells);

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
