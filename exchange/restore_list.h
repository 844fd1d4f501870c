// The rows of "Select Company to Restore": the archives of a backup folder
// (with a readable trailer, or the companion's with a company in them),
// sorted by company name, and the five column texts of a row, from what
// each archive holds. The archives are read one at a time, so that a list
// over a folder of many shows its rows as they come. Headless; the restore
// dialog shows what this builds.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "exchange/bkuinfo.h"

namespace exchange {

class RestoreList {
 public:
  static constexpr int kMaxArchives = 500;

  // Starts a list of the "*.bku" files of `source`: their names taken, none
  // read yet, no row.
  void Begin(const std::string& source);
  // Reads the next archive waiting, whole; one ReadArchiveInfo reads gets
  // the next slot (its entry id, at most 500) and a row, and the rows are
  // sorted by company name without case again. False when none was waiting.
  bool ReadNext();
  // Reads archives until none waits, `budget` has passed or `most` are
  // read; the number read. No archive is read past the budget: one that is
  // not read by then is read again by the next call, but the first of a
  // call, which had the whole budget, is listed without its details (by
  // its trailer's company name, else its file name) and read when chosen.
  int ReadFor(std::chrono::steady_clock::duration budget, int most = kMaxArchives);
  // Begin and every archive read; the number of rows.
  int Fill(const std::string& source);

  // No archive waits: every one is read, or 500 rows are listed.
  bool Done() const { return next_ >= names_.size() || int(slots_.size()) >= kMaxArchives; }
  // The archives read so far, and all there are to read.
  int ReadCount() const { return int(next_); }
  int Total() const { return int(names_.size()); }

  const std::string& Source() const { return source_; }
  // Archive file name of a slot ("" for an unknown slot).
  std::string ArchiveOf(int32_t slot) const;
  // What the archive of a slot holds, as it was read (empty for an unknown
  // slot).
  BkuInfo InfoOf(int32_t slot) const;
  // The slot's archive was too large to read in a slice: listed without its
  // details.
  bool Unread(int32_t slot) const;
  // The column texts of a slot's row (RestoreRowTexts); a row listed
  // without its details shows its name, folder, and the years and backup
  // date its trailer gives, and says its data is read when chosen.
  std::array<std::string, 5> RowTexts(int32_t slot) const;
  core::ListboxServer& List() { return list_; }
  const core::ListboxServer& List() const { return list_; }

  // The archives read for lists in this process (a test reads it).
  static int64_t& ArchivesRead();

 private:
  // Reads the next archive waiting, giving up at `until` (none: whole): 1
  // read (listed, or no archive of a company), -1 not read by then and
  // left waiting, unless `listUnread` lists it without its details.
  int ReadNextUntil(const std::chrono::steady_clock::time_point* until, bool listUnread);
  void AddRow(const std::string& name, const BkuInfo& info, bool unread);

  std::string source_;
  std::vector<std::string> names_;  // every "*.bku" file, in listing order
  size_t next_ = 0;                 // the first of names_ not read
  std::vector<std::string> slots_;
  std::vector<BkuInfo> infos_;  // by slot
  std::vector<bool> unread_;    // by slot
  core::ListboxServer list_;
};

// The Years column: "<base year>-<base year + lastMonth / 12>", or
// "(years out of range)" when either is no year a date can show (1-9999).
std::string YearsWords(int32_t baseYear, int32_t lastMonth);

// What the Data Entered Up To column says of an archive listed without its
// details.
inline constexpr const char* kReadWhenChosen = "(read when chosen)";

// Column texts of one row: Name, Years, Data Entered Up To, Directory,
// Backup Date (a local date; the data's last date when `info` holds no
// backup time).
std::array<std::string, 5> RestoreRowTexts(const std::string& archive, const BkuInfo& info);

}  // namespace exchange
