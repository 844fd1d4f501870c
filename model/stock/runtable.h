// The record work shared by the packaging and production tables: a table
// read or rewritten whole, and the runs of item records that each
// definition owns in its item file (appended, never compacted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/store/recfile.h"
#include "core/store/section.h"
#include "model/books_env.h"

namespace model {

// Every record of an open table. 1/0 (`out` empty on failure).
template <size_t Size, class Rec>
int GetAllRecords(core::CRecFile& table, std::vector<Rec>& out) {
  out.clear();
  if (!table.IsOpen()) return 0;
  const int32_t n = table.GetCount();
  if (n <= 0) return 1;
  std::vector<uint8_t> buf(size_t(n) * Size);
  if (!table.GetN(buf.data(), 0, n, 0)) return 0;
  out.resize(size_t(n));
  for (size_t i = 0; i < size_t(n); ++i) out[i].Load(buf.data() + i * Size);
  return 1;
}

// The table rewritten whole with `recs` through the rewrite protocol and
// opened again. 1/0.
template <size_t Size, class Rec>
int RewriteAllRecords(core::CRecFile& table, const std::vector<Rec>& recs) {
  std::vector<uint8_t> buf(recs.size() * Size);
  for (size_t i = 0; i < recs.size(); ++i) recs[i].Store(buf.data() + i * Size);
  const int ok = table.BeginRewrite() && table.PutN(buf.data(), 0, int32_t(recs.size()), 0) && table.EndRewrite();
  core::ForgetKnownLengths();
  return table.Open() && ok ? 1 : 0;
}

// A definition table and its item file created empty; `defs` cleared. 1/0.
template <class Rec>
int CreateRunTables(core::CRecFile& table, core::CRecFile& items, std::vector<Rec>& defs) {
  defs.clear();
  return table.Create() && items.Create() ? 1 : 0;
}

// The definition table opened and read whole into `defs`. 1/0.
template <size_t Size, class Rec>
int OpenRunTable(core::CRecFile& table, std::vector<Rec>& defs) {
  if (!table.Open()) return 0;
  return GetAllRecords<Size>(table, defs);
}

// Both files closed and `defs` cleared.
template <class Rec>
void CloseRunTables(core::CRecFile& table, core::CRecFile& items, std::vector<Rec>& defs) {
  table.Close();
  items.Close();
  defs.clear();
}

// Runs `body` inside the change section of master-table changes, on the
// table as the file holds it now (`load` reads it); read again afterwards.
inline int ChangeRunTable(const std::function<int()>& load, const std::function<int()>& body) {
  core::WriteSection section(core::SectionId::kMasterTables);
  if (!section) return 0;
  int ok = load() ? body() : 0;
  load();
  return ok;
}

// Where a run of `count` item records goes: in place when the stored run
// (`first`, `storedCount`) is at least as long and lies inside the file,
// else at the end. `first` -1 (a new definition) always goes to the end.
// Opens the item file for the look; -1 when it cannot be opened.
inline int32_t RunStart(core::CRecFile& items, int32_t first, int32_t storedCount, int32_t count) {
  if (!items.Open()) return -1;
  const int32_t size = items.GetCount();
  items.Close();
  const bool inPlace = first >= 0 && storedCount >= count && int64_t(first) + count <= size;
  return inPlace ? first : size;
}

// Writes the run from record `first` of the item file (opened for this
// write only). 1/0.
template <size_t Size, class Rec>
int WriteRun(core::CRecFile& items, int32_t first, const std::vector<Rec>& run) {
  if (run.empty()) return 1;
  if (!items.Open()) return 0;
  std::vector<uint8_t> buf(run.size() * Size);
  for (size_t i = 0; i < run.size(); ++i) run[i].Store(buf.data() + i * Size);
  const int ok = items.PutN(buf.data(), first, int32_t(run.size()), 0);
  items.Close();
  return ok;
}

// Reads the run of `count` records from `first` (the item file opened for
// this read only). 1/0: 0 when the run does not lie inside the file.
template <size_t Size, class Rec>
int ReadRun(core::CRecFile& items, int32_t first, int32_t count, std::vector<Rec>& out) {
  out.clear();
  if (count <= 0) return 1;
  if (!items.Open()) return 0;
  int ok = 0;
  if (first >= 0 && int64_t(first) + count <= items.GetCount()) {
    std::vector<uint8_t> buf(size_t(count) * Size);
    ok = items.GetN(buf.data(), first, count, 0);
    if (ok) {
      out.resize(size_t(count));
      for (size_t i = 0; i < size_t(count); ++i) out[i].Load(buf.data() + i * Size);
    }
  }
  items.Close();
  return ok;
}

}  // namespace model
