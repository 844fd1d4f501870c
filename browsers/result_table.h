// The result table: the temporary file of fixed-size rows a browser pass
// writes, kept in a private per-process folder (never the program folder).
// Every write is checked; the first short write marks the table failed with
// message 57718 and later writes are refused, so a pass never leaves a
// partial table that looks whole.
//
// Appended rows are held in memory and written to the file in runs (at
// Flush, when the run is full, and before the file is handed out); rows
// are read a block at a time. Reads and in-place writes see the held rows,
// so a caller never notices the difference except that a short write of a
// run shows at the append that wrote it, or at Flush.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/file.h"

namespace browsers {

inline constexpr int kMsgDiskFull = 57718;

class ResultTable {
 public:
  ResultTable() = default;
  ~ResultTable() { Delete(); }
  ResultTable(const ResultTable&) = delete;
  ResultTable& operator=(const ResultTable&) = delete;

  // A new empty table of rows of `rowSize` bytes; 1, or 0 when no file could be made.
  int Create(int32_t rowSize);
  // Closes and removes the file.
  void Delete();
  bool IsOpen() const { return file_.IsOpen(); }

  int32_t RowCount() const { return rowCount_; }
  // 0, or the message id of the write that failed (57718).
  int Error() const { return error_; }

  // Appends a row; 1, or 0 when the write failed or the table failed before.
  int Append(const uint8_t* row);
  // Writes the held rows to the file; 1, or 0 when the table failed (the
  // rows wholly written stay, RowCount counts them).
  int Flush();
  // Rewrites row `index` (< RowCount) in place; 1/0 as Append.
  int Rewrite(int32_t index, const uint8_t* row);
  // Rewrites `n` bytes at `offset` inside row `index`.
  int RewriteBytes(int32_t index, int32_t offset, const uint8_t* bytes, int32_t n);
  // Reads row `index`; 1, or 0 when it lies outside the table.
  int Read(int32_t index, uint8_t* row) const;
  // Row `index` in place (the row size in bytes), valid until the table is next
  // read, written or handed out; nullptr when it lies outside the table.
  const uint8_t* RowAt(int32_t index) const;

  // The file, for the sort, with every row written to it; Adopt replaces it
  // by a sorted copy of the same rows.
  plat::File& File();
  void Adopt(plat::File&& sorted);
  const std::string& Path() const { return path_; }

  // Marks the table failed (a write outside it fell short).
  void Fail() { error_ = kMsgDiskFull; }

  // Test seam: writes fail after `n` more rows (-1 never).
  void FailAfter(int64_t n) { failAfter_ = n; }

 private:
  int Write(const uint8_t* bytes, size_t n, int64_t at);
  void DropReadBlock() const { blockRows_ = 0; }
  // Clears everything held; the table's rows are then all in the file.
  void Reset();

  plat::File file_;
  std::string path_;
  int32_t rowCount_ = 0;
  int32_t rowSize_ = 0;
  int error_ = 0;
  int64_t failAfter_ = -1;
  // Rows [fileRows_, rowCount_) are held in `held_`, not yet in the file.
  int32_t fileRows_ = 0;
  std::vector<uint8_t> held_;
  // Rows [blockFirst_, blockFirst_ + blockRows_) of the file, read last.
  mutable std::vector<uint8_t> block_;
  mutable int32_t blockFirst_ = 0;
  mutable int32_t blockRows_ = 0;
};

// The private folder of this process's tables ("korvo-br-<uid>/<pid>" under
// the system's temporary folder, mode 0700), created on first use.
std::string TableFolder();
// Removes the table folders of processes that are gone (a crash leaves them).
void CleanStaleTables();
// A new file name in the table folder, "$$$" followed by a number.
std::string NewTableName();

}  // namespace browsers
