// Row groups, totals, in-place writes, side lines and write failures of the
// result table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "browsers/rows.h"
#include "browsers/sort.h"
#include "platform/sys/codec.h"
#include "tests/browsers/br_fixture.h"

namespace {

using namespace browsers;
using br_test::RunTest;

// A filter that keeps rows whose amount column 1 is at least 100.
void KeepAtLeast100(BrRun& run) {
  FilterSet& s = run.def.filter.sets[0];
  s.conds[0].column = 1;
  s.conds[0].op = 3;
  s.conds[0].amount = 100;
  s.condCount = 1;
  run.def.filter.setCount = 1;
}

// Fills the row held in `run` and passes it to BrAddRow: `newGroup` 1 starts a group, 0 adds to
// the group before it. The last group stays pending until another one starts, so a test must end
// or flush the pass before it counts rows.
void AddAmt(BrRun& run, int newGroup, int32_t id, double v, uint32_t amtFlags = 0) {
  SetCellInt(run, 0, 0, id);
  SetCellAmt(run, 1, amtFlags, v);
  BrAddRow(newGroup, run);
}

class RowsTest : public RunTest {};

// Only the 150 passes the filter, yet the 5 before it and the 7 after it are kept too, and the
// total is 5 + 150 + 7 = 162.
TEST_F(RowsTest, GroupWrittenWholeWhenAnyRowPassesWithContinuationFlags) {
  Start({{6}, {5, 0, kColTotal}});
  KeepAtLeast100(run);
  AddAmt(run, 1, 1, 5);
  AddAmt(run, 0, 2, 150);
  AddAmt(run, 0, 3, 7);
  BrEndRows(run);
  ASSERT_EQ(run.table.RowCount(), 3);
  // 0x40000 marks a row whose group goes on in the next row, 0x20000 a row that continues the one
  // above. The middle row has both, 0x60000.
  const uint32_t want[] = {0x40000, 0x60000, 0x20000};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(GetRowFlags(run, r), want[r]) << r;
    EXPECT_EQ(GetCellInt(run, r, 0), r + 1);
  }
  EXPECT_DOUBLE_EQ(run.cols[1].totalDr, 162);
}

// The rows of 5 and 6 form a group in which nothing reaches 100. Neither is written or added up,
// so the total is 200 and not 211.
TEST_F(RowsTest, GroupWhoseRowsAllFailIsDroppedAndTotalsUnchanged) {
  Start({{6}, {5, 0, kColTotal}});
  KeepAtLeast100(run);
  AddAmt(run, 1, 1, 5);
  AddAmt(run, 0, 2, 6);
  AddAmt(run, 1, 3, 200);  // the failed group is dropped when this one starts
  BrEndRows(run);
  ASSERT_EQ(run.table.RowCount(), 1);
  EXPECT_EQ(GetCellInt(run, 0, 0), 3);
  // A row alone in its group has neither continuation flag.
  EXPECT_EQ(GetRowFlags(run, 0), 0u);
  EXPECT_DOUBLE_EQ(run.cols[1].totalDr, 200);
}

// With kBrOp the first row, 5, is kept although it fails the filter, because the table is still
// empty. The second row, 6, fails the same filter and is dropped, so the exception ends once a row
// is in.
TEST_F(RowsTest, OpeningRowPassesIntoEmptyTableEvenWhenFilterRejects) {
  Start({{6}, {5}}, kBrDateRange | kBrOp);
  KeepAtLeast100(run);
  AddAmt(run, 1, 1, 5);
  AddAmt(run, 1, 2, 6);
  BrEndRows(run);
  ASSERT_EQ(run.table.RowCount(), 1);
  EXPECT_EQ(GetCellInt(run, 0, 0), 1);
}

// The 25 is an indented line and is left out of both totals, though its row is still written. The
// -40 goes to the credit total as a positive 40.
TEST_F(RowsTest, TotalsSkipIndentedSubRows) {
  Start({{6}, {5, 0, kColTotal}});
  struct Case {
    double v;
    uint32_t flags;
  } cases[] = {{100, 0}, {-40, 0}, {25, kCellIndent | 1}};
  for (const Case& c : cases) AddAmt(run, 1, 0, c.v, c.flags);
  BrEndRows(run);
  EXPECT_EQ(run.table.RowCount(), 3);
  EXPECT_DOUBLE_EQ(run.cols[1].totalDr, 100);
  EXPECT_DOUBLE_EQ(run.cols[1].totalCr, 40);
}

// A browser with no columns has rows 0 bytes wide: each is a valid empty row,
// and writing the second group must not read through a null row buffer.
TEST_F(RowsTest, ZeroWidthRowsWrittenAsEmptyRowsInEveryGroup) {
  Start({});
  ASSERT_EQ(run.def.rowSize, 0);
  // One group of two rows, then two groups of one row each: 2 + 1 + 1 = 4 rows, all 0 bytes wide.
  // The file's size is 0 whatever their number, so the count cannot be worked out from it.
  BrAddRow(1, run);
  BrAddRow(0, run);
  BrAddRow(1, run);
  BrAddRow(1, run);
  BrEndRows(run);
  EXPECT_EQ(run.table.Error(), 0);
  EXPECT_EQ(run.table.RowCount(), 4);
}

TEST_F(RowsTest, WriteCellAtPastEndAppendsBlankRowsFirst) {
  Start({{0, 6}, {6}, {11}});
  for (int i = 0; i < 2; ++i) {
    SetCellText(run, 0, 0, "r");
    SetCellInt(run, 1, 0, i);
    BrAddRow(1, run);
  }
  // The second row is still pending here. Without the flush the table would not yet hold the 2
  // rows that the write past the end starts from.
  BrFlushPending(run);
  ASSERT_EQ(run.table.RowCount(), 2);
  uint8_t v[4];
  plat::PutI32(v, 0, 77);
  // Row 5 of a table with rows 0 and 1: rows 2, 3 and 4 are added blank, then row 5 takes the 77,
  // which makes 6 rows.
  EXPECT_EQ(BrWriteCellAt(run, 5, 1, v), 1);
  ASSERT_EQ(run.table.RowCount(), 6);
  for (int r = 2; r < 5; ++r) {
    EXPECT_EQ(GetRowFlags(run, r), kCellBlank) << r;
    EXPECT_EQ(GetCellTextValue(run, r, 0), "     ") << "blank text is width-1 blanks";
  }
  // Starts at 1 so that the 0 expected below must have been stored by GetCellInt.
  uint32_t f = 1;
  EXPECT_EQ(GetCellInt(run, 5, 1, &f), 77);
  EXPECT_EQ(f, 0u);
  EXPECT_EQ(BrWriteCellAt(run, 1, 2, v), 0) << "type 11 writes nothing";
  EXPECT_EQ(BrWriteCellAt(run, -1, 1, v), 0);
  EXPECT_EQ(BrWriteCellAt(run, 1, 9, v), 0);
  EXPECT_EQ(BrWriteCellAt(run, 50000000, 1, v), 0) << "a far index from a script is refused";
  // None of the four refused writes above may add rows on the way to failing, so the count is
  // still 6.
  EXPECT_EQ(run.table.RowCount(), 6);
}

// A pending group must be judged by the filter before anything else is put in the table. Both
// BrAppendBlankRow and BrWriteSideCells meet a pending row of 5 here, and each has to drop it
// rather than write it ahead of its own row.
TEST_F(RowsTest, FailedGroupNotWrittenByBlankRowOrSideCells) {
  Start({{8}, {5}, {8}, {5}});
  KeepAtLeast100(run);
  SetCellInt(run, 0, 0, 1);
  SetCellAmt(run, 1, 0, 5);
  BrAddRow(1, run);
  BrAppendBlankRow(run);
  EXPECT_EQ(run.table.RowCount(), 1) << "only the blank row";
  SetCellInt(run, 0, 0, 2);
  SetCellAmt(run, 1, 0, 5);
  BrAddRow(1, run);
  // Each entry is the next free row of one side. The left side starts at 1 because the blank row
  // already takes row 0.
  int32_t next[2] = {1, 0};
  EXPECT_EQ(BrWriteSideCells(run, 0, next, kLeftSide, 0, {{0, 0x30003, 0}, {0, 0, 300}}), 1);
  EXPECT_EQ(run.table.RowCount(), 2);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 1, 1), 300);
}

TEST_F(RowsTest, RightSideLineLandsInRowZeroKeepingLeftCells) {
  Start({{8}, {5, 0, kColTotal}, {8}, {5, 0, kColTotal}});
  // The two sides fill their rows independently. Three left lines move next[0] to 3, while the
  // right side still starts at row 0 and shares that row with the first left line.
  int32_t next[2] = {0, 0};
  for (int i = 0; i < 3; ++i) ASSERT_EQ(BrWriteSideCells(run, 0, next, kLeftSide, 0, {{0, 0x30000 + i, 0}, {0, 0, 10.0 * (i + 1)}}), 1);
  // The 1 before the cells asks for the opposite sign, so -99 is stored as 99 and goes to the
  // debit total. The left lines pass 0 and keep their sign.
  ASSERT_EQ(BrWriteSideCells(run, 0, next, kRightSide, 1, {{0, 0x30009, 0}, {0, 0, -99}}), 1);
  ASSERT_EQ(run.table.RowCount(), 3);
  EXPECT_EQ(GetCellInt(run, 0, 0), 0x30000);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 0, 1), 10);
  EXPECT_EQ(GetCellInt(run, 0, 2), 0x30009);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, 0, 3), 99) << "negated";
  uint32_t f = 0;
  GetCellInt(run, 1, 2, &f);
  EXPECT_EQ(f, kCellBlank);
  EXPECT_DOUBLE_EQ(run.cols[1].totalDr, 60);
  EXPECT_DOUBLE_EQ(run.cols[3].totalDr, 99);
  EXPECT_EQ(next[0], 3);
  EXPECT_EQ(next[1], 1);
}

TEST_F(RowsTest, ShortWriteEndsPassWithDiskMessageAndNoFurtherRows) {
  Start({{6}, {5}});
  // Lets two rows reach the file and makes the next write fail, so three of the five rows added
  // below are lost.
  run.table.FailAfter(2);
  for (int i = 0; i < 5; ++i) AddAmt(run, 1, i, 1);
  BrEndRows(run);
  EXPECT_EQ(run.table.Error(), kMsgDiskFull);
  EXPECT_EQ(run.table.RowCount(), 2);
  // Lifts the forced failure. The error stays with the table, so the row added next is refused
  // even though a write could now succeed.
  run.table.FailAfter(-1);
  AddAmt(run, 1, 9, 1);
  BrEndRows(run);
  EXPECT_EQ(run.table.RowCount(), 2) << "a failed table takes no more rows";
}

// A table of several write runs: rows read back from the file and from the
// rows not yet written, in-place writes into both seen by later reads, every
// row in the file once the pass ends, and the sort reading them all.
TEST_F(RowsTest, LongTableKeepsEveryRowAndInPlaceWriteAcrossWriteRuns) {
  Start({{6}, {5}});
  const int32_t n = 40000;
  for (int32_t i = 0; i < n; ++i) AddAmt(run, 1, i, i);
  BrFlushPending(run);
  ASSERT_EQ(run.table.RowCount(), n);
  const int32_t early = 7, late = n - 2;
  // Both rows are read before they are changed, so a copy kept from this read would show up as a
  // stale amount after the in-place writes.
  EXPECT_EQ(GetCellInt(run, early, 0), early);
  EXPECT_EQ(GetCellInt(run, late, 0), late);
  const uint8_t amount[8] = {0, 0, 0, 0, 0, 0x40, 0x8f, 0x40};  // 1000.0
  ASSERT_EQ(BrWriteCellAt(run, early, 1, amount), 1);
  ASSERT_EQ(BrWriteCellAt(run, late, 1, amount), 1);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, early, 1), 1000) << "a row read before keeps its in-place write";
  EXPECT_DOUBLE_EQ(GetCellAmt(run, late, 1), 1000);
  BrEndRows(run);
  ASSERT_EQ(run.table.Error(), 0);
  // The size must match exactly: the file holds rows and nothing else, with no header.
  EXPECT_EQ(std::filesystem::file_size(run.table.Path()), uintmax_t(n) * uintmax_t(run.def.rowSize))
      << "the pass's end leaves every row in the file";
  for (int32_t r = 0; r < n; ++r) {
    ASSERT_EQ(GetCellInt(run, r, 0), r) << r;
    ASSERT_DOUBLE_EQ(GetCellAmt(run, r, 1), r == early || r == late ? 1000 : r) << r;
  }
  // Column 0 with 0 as the second value sorts from high to low, so row r then holds n - 1 - r and
  // row 0 holds 39,999.
  run.def.sortKeys[0] = {0, 0};
  ASSERT_EQ(SortTable(run, {}), 1);
  ASSERT_EQ(run.table.RowCount(), n);
  for (int32_t r = 0; r < n; r += 997) EXPECT_EQ(GetCellInt(run, r, 0), n - 1 - r) << r;
  // The changed amounts must move with their rows: 39,998 goes to row 1 and 7 to row 39,992.
  EXPECT_DOUBLE_EQ(GetCellAmt(run, n - 1 - late, 1), 1000);
  EXPECT_DOUBLE_EQ(GetCellAmt(run, n - 1 - early, 1), 1000);
}

// A short write of a later run: the rows wholly written are the table, the
// pass is refused further rows and ends with the disk message.
TEST_F(RowsTest, ShortWriteOfLaterRunKeepsRowsWrittenBeforeIt) {
  Start({{6}, {5}});
  const int32_t good = 25000;
  run.table.FailAfter(good);
  int32_t refusedAt = -1;
  for (int32_t i = 0; i < 40000 && refusedAt < 0; ++i) {
    SetCellInt(run, 0, 0, i);
    SetCellAmt(run, 1, 0, i);
    // Rows are written in runs, so the failure may show some rows after the 25,000th was taken.
    // The loop stops at the first refusal; if none comes, refusedAt stays -1 and the check below
    // fails.
    if (!BrAddRow(1, run) || run.table.Error()) refusedAt = i;
  }
  BrEndRows(run);
  EXPECT_GE(refusedAt, good) << "the rows before the failed write were taken";
  EXPECT_EQ(run.table.Error(), kMsgDiskFull);
  // Rows that were taken but never reached the file are dropped from the count again.
  ASSERT_EQ(run.table.RowCount(), good);
  for (int32_t r = 0; r < good; r += 1237) EXPECT_EQ(GetCellInt(run, r, 0), r) << r;
  EXPECT_EQ(GetCellInt(run, good - 1, 0), good - 1);
  run.table.FailAfter(-1);
  AddAmt(run, 1, 1, 1);
  BrEndRows(run);
  EXPECT_EQ(run.table.RowCount(), good) << "a failed table takes no more rows";
}

// Rows appended after the pass (a cell written past the end) are held
// until the sort hands the file out; a short write of them there fails the
// table with the disk message, not a sort of a table missing its last rows.
TEST_F(RowsTest, ShortWriteOfRowsHeldUntilSortReportsDiskFull) {
  Start({{6}, {5}});
  for (int i = 0; i < 3; ++i) AddAmt(run, 1, 10 - i, i);
  BrEndRows(run);
  const uint8_t amount[8] = {0, 0, 0, 0, 0, 0x40, 0x8f, 0x40};  // 1000.0
  // Adds rows 3, 4 and 5 after the pass has ended. They count at once, giving 6 rows, but are not
  // yet in the file.
  ASSERT_EQ(BrWriteCellAt(run, 5, 1, amount), 1);
  ASSERT_EQ(run.table.RowCount(), 6);
  // From here no row can be written, so the three held rows fail when the sort needs the whole
  // table in the file.
  run.table.FailAfter(0);
  run.def.sortKeys[0] = {0, 1};
  host.ExpectMessage(kMsgDiskFull);
  EXPECT_EQ(SortTable(run, {}), 0);
  EXPECT_EQ(host.MessageIds(), std::vector<int>{kMsgDiskFull});
  EXPECT_EQ(run.table.Error(), kMsgDiskFull);
  ASSERT_EQ(run.table.RowCount(), 3) << "only the rows in the file";
  for (int r = 0; r < 3; ++r) EXPECT_EQ(GetCellInt(run, r, 0), 10 - r) << "the table as it was";
}

TEST_F(RowsTest, TableLivesInPrivateFolderAndIsRemovedAtPassEnd) {
  Start({{6}});
  const std::string path = run.table.Path();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(std::filesystem::path(path).parent_path().string(), TableFolder());
  // rfind from position 0 can match only at the start, so a result of 0 means that the name begins
  // with "$$$".
  EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("$$$", 0), 0u);
  const auto perms = std::filesystem::status(TableFolder()).permissions();
  // The owner has full access, and group and others have none. The mask leaves out the special
  // mode bits, which do not matter here.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  run.table.Delete();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RowsTest, StaleTableFolderOfDeadProcessRemovedAtStart) {
  const std::filesystem::path base = std::filesystem::path(TableFolder()).parent_path();
  // Table folders are named by process number. This number is above the largest that Linux gives
  // out, so no running process can own the folder.
  const std::filesystem::path stale = base / "999999999";
  std::filesystem::create_directories(stale);
  { std::ofstream(stale / "$$$1") << "x"; }
  // The folder is not empty, so its contents must go with it. The folder of the running process
  // has to survive the same call.
  CleanStaleTables();
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(TableFolder()));
}

TEST_F(RowsTest, CustomFieldCellsFollowTheirSlotsCode) {
  Start({{6}, {6}, {6}});
  // Slot 0 fills column 1 and slot 1 fills column 2; column 0 stays an ordinary number.
  run.def.cusCount = 2;
  run.def.cusCols[0] = {60 + 3, 2};   // the voucher's field 2, vouchers of type 3
  run.def.cusCols[1] = {108 + 5, 1};  // the account line's field 1, credit lines of type 5
  // Puts handle and field into one number, so that a cell shows where it was read from: handle 7
  // with field 2 gives 702, handle 9 with field 1 gives 901. A value built from 8 or 10 would mean
  // the wrong voucher or line was read.
  run.cusReader = [](int32_t handle, int32_t index, const BrCol&, uint8_t* value) {
    plat::PutI32(value, 0, handle * 100 + index);
    return true;
  };
  model::VouHdr sale, purchase;
  purchase.type = 3;
  purchase.lfaCusData = 7;
  sale.type = 5;
  sale.lfaCusData = 8;
  model::ASplit credit, debit;
  credit.amt = -50;
  credit.cusData = 9;
  debit.amt = 50;
  debit.cusData = 10;
  // One added row and which of its two custom cells should be filled. The voucher's field appears
  // only on the first row of its group, the line's field only on a credit line, and each only for
  // its own voucher type.
  struct Case {
    int newGroup;
    const model::VouHdr* hdr;
    const model::ASplit* line;
    bool voucherCell, lineCell;
  } cases[] = {
      {1, &purchase, nullptr, true, false},  // first row of a group of type 3
      {0, &purchase, nullptr, false, false}, // a later row of the group
      {1, &sale, &credit, false, true},      // type 5: only the line's field
      {1, &sale, &debit, false, false},      // a debit line
      {1, nullptr, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SetCellInt(run, 0, 0, 1);
    RowSource src;
    src.hdr = c.hdr;
    src.line = c.line;
    BrAddRowCus(c.newGroup, run, src);
  }
  BrEndRows(run);
  ASSERT_EQ(run.table.RowCount(), 5);
  for (int r = 0; r < 5; ++r) {
    uint32_t f = 0;
    const int32_t v = GetCellInt(run, r, 1, &f);
    // A filled cell has no flags, so `f == 0` tells it from a blank one.
    EXPECT_EQ(f == 0, cases[r].voucherCell) << r;
    if (cases[r].voucherCell) {
      EXPECT_EQ(v, 702);
    }
    const int32_t l = GetCellInt(run, r, 2, &f);
    EXPECT_EQ(f == 0, cases[r].lineCell) << r;
    if (cases[r].lineCell) {
      EXPECT_EQ(l, 901);
    }
  }
  EXPECT_EQ(BrFillCusCell(1, CusCol{180, 0}, 1, run, RowSource{}), 0) << "codes from 180 are blank";
}

// The kind is in the high part of the label, and the low 16 bits are 0 in all these cases. A kind
// without a text, such as 0x7f0000, gives an empty string.
TEST(LabelTextTest, FixedKinds) {
  const std::pair<int32_t, const char*> cases[] = {
      {0x40000, "Net Profit"}, {0x50000, "Gross Profit c/o"}, {0x60000, "Gross Profit b/f"},
      {0xa0000, "Op. Bal. Difference"}, {0x220000, "Current Assets (w/o stock)"}, {0x7f0000, ""}};
  for (const auto& c : cases) EXPECT_EQ(LabelText(c.first), c.second);
}

}  // namespace
