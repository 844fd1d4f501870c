// Checks of the table files of a company folder that is not open: what the
// opens and reads of its tables would find, without opening the company
// (a restore checks the company it unpacked before it replaces another).
#include <algorithm>
#include <climits>
#include <vector>

#include "core/store/recfile.h"
#include "core/store/recfile_commit.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace core {

FileFault CheckPlainFile(const std::string& folder, const std::string& name) {
  const std::string path = plat::JoinPath(folder, name);
  if (plat::IsNonPlainFile(path)) return {FileFault::kNotPlain, name};
  if (!plat::FileExists(path)) return {FileFault::kMissing, name};
  return {};
}

FileFault CheckRecordFile(const std::string& folder, const std::string& name, int32_t recSize, int32_t minCount,
                          const std::function<bool(const uint8_t* rec, int32_t index)>& accept,
                          bool counterToOpen) {
  if (FileFault f = CheckPlainFile(folder, name)) return f;
  const std::string data = plat::JoinPath(folder, name);
  // Any flag file, whatever it holds, is a rewrite the open would finish or
  // drop (CRecFile::Recover): the table would not open as it is.
  if (plat::FileExists(data + kExtFlag) || plat::IsNonPlainFile(data + kExtFlag)) return {FileFault::kPending, name};
  if (plat::IsNonPlainFile(data + kExtCounter)) return {FileFault::kNotPlain, name + kExtCounter};
  plat::File f = plat::OpenUnshared(data, plat::Access::Read);
  if (!f.IsOpen()) return {plat::IsNonPlainFile(data) ? FileFault::kNotPlain : FileFault::kDamaged, name};
  if (recSize <= 0) return {};
  const int64_t size = f.Size();
  if (size < 0) return {FileFault::kDamaged, name};
  {
    // The counter as the open applies it.
    plat::File ctr = plat::OpenUnshared(data + kExtCounter, plat::Access::Read);
    uint8_t b[CtrRec::kSize];
    const bool read = ctr.IsOpen() && ctr.ReadAt(b, sizeof b, 0) == sizeof b;
    const CtrRec rec = read ? CtrRec::Decode(b) : CtrRec{};
    if (!counterToOpen &&
        CountActionAtOpen(read, rec, int32_t(std::min<int64_t>(size / recSize, INT32_MAX))) != CountAction::kNone)
      return {FileFault::kCounter, name};
  }
  if (size / recSize < minCount) return {FileFault::kDamaged, name};
  if (!accept) return {};
  // Read in runs of whole records: a table may be large.
  const int32_t count = int32_t(std::min<int64_t>(size / recSize, INT32_MAX));
  const int32_t perRun = std::max<int32_t>(1, (1 << 20) / recSize);
  std::vector<uint8_t> run(size_t(perRun) * size_t(recSize));
  for (int32_t first = 0; first < count; first += perRun) {
    const int32_t n = std::min(perRun, count - first);
    const size_t bytes = size_t(n) * size_t(recSize);
    if (f.ReadAt(run.data(), bytes, int64_t(first) * recSize) != bytes) return {FileFault::kDamaged, name};
    for (int32_t i = 0; i < n; ++i)
      if (!accept(run.data() + size_t(i) * size_t(recSize), first + i)) return {FileFault::kDamaged, name};
  }
  return {};
}

}  // namespace core
