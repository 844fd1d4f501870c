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
                          const std::function<bool(const uint8_t* rec, int32_t index)>& accept) {
  if (FileFault f = CheckPlainFile(folder, name)) return f;
  const std::string data = plat::JoinPath(folder, name);
  if (plat::IsNonPlainFile(data + kExtCounter)) return {FileFault::kNotPlain, name + kExtCounter};
  // The open finishes a rewrite whose flag byte is set by copying the new
  // content over the table: that content is what it would read.
  std::string source = data;
  {
    plat::File flag = plat::OpenUnshared(data + kExtFlag, plat::Access::Read);
    uint8_t b = 0;
    if (flag.IsOpen() && flag.ReadAt(&b, 1, 0) == 1 && b != 0 && plat::FileExists(data + kExtNewData))
      source = data + kExtNewData;
  }
  plat::File f = plat::OpenUnshared(source, plat::Access::Read);
  if (!f.IsOpen()) return {plat::IsNonPlainFile(source) ? FileFault::kNotPlain : FileFault::kDamaged, name};
  if (recSize <= 0) return {};
  const int64_t size = f.Size();
  if (size < 0 || size / recSize < minCount) return {FileFault::kDamaged, name};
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
