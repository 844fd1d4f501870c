// The rows of "Select Company to Restore": the archives of a backup folder
// (with a readable trailer, or the companion's with a company in them),
// sorted by company name, and the five column texts of a row, from what
// each archive holds. Headless; the restore dialog shows what this builds.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "exchange/bkuinfo.h"

namespace exchange {

class RestoreList {
 public:
  static constexpr int kMaxArchives = 500;

  // Lists the "*.bku" files of `source` that ReadArchiveInfo reads (at
  // most 500), each in a slot (its entry id), sorted by company name
  // without case. Returns the number of rows.
  int Fill(const std::string& source);
  const std::string& Source() const { return source_; }
  // Archive file name of a slot ("" for an unknown slot).
  std::string ArchiveOf(int32_t slot) const;
  // What the archive of a slot holds, as Fill read it (empty for an
  // unknown slot).
  BkuInfo InfoOf(int32_t slot) const;
  core::ListboxServer& List() { return list_; }
  const core::ListboxServer& List() const { return list_; }

 private:
  std::string source_;
  std::vector<std::string> slots_;
  std::vector<BkuInfo> infos_;  // by slot
  core::ListboxServer list_;
};

// Column texts of one row: Name, Years, Data Entered Up To, Directory,
// Backup Date (a local date; the data's last date when `info` holds no
// backup time).
std::array<std::string, 5> RestoreRowTexts(const std::string& archive, const BkuInfo& info);

}  // namespace exchange
