// The result table file and its private folder.
#include "browsers/result_table.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace browsers {

namespace fs = std::filesystem;

namespace {

std::string BaseFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  return base + "/korvo-br-" + std::to_string(getuid());
}

bool MakePrivate(const std::string& dir) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // Someone else's folder, or a link planted in the shared temporary folder, is refused.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  return chmod(dir.c_str(), 0700) == 0;
}

// The folders as they were when the first table was made, so a later
// change of TMPDIR cannot point the clean-up elsewhere.
std::string& MadeBase() {
  static std::string base;
  return base;
}

// At the program's normal end its own folder goes, and the shared one too
// when no other process has a folder there (rmdir leaves a non-empty one).
void RemoveOwnFolder() {
  const std::string& base = MadeBase();
  if (base.empty()) return;
  std::error_code ec;
  fs::remove_all(base + "/" + std::to_string(getpid()), ec);
  rmdir(base.c_str());
}

}  // namespace

std::string TableFolder() {
  const std::string base = BaseFolder();
  const std::string dir = base + "/" + std::to_string(getpid());
  // Another process ending may remove the shared folder, empty, between our
  // making it and making our own inside it: make both again then.
  bool made = false;
  for (int attempt = 0; attempt < 5 && !made; ++attempt) {
    if (!MakePrivate(base)) continue;
    made = MakePrivate(dir);
  }
  if (!made) return {};
  static const bool registered = [&base] {
    MadeBase() = base;
    std::atexit(RemoveOwnFolder);
    return true;
  }();
  (void)registered;
  return dir;
}

void CleanStaleTables() {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(BaseFolder(), ec)) {
    const std::string name = e.path().filename().string();
    char* end = nullptr;
    const long pid = std::strtol(name.c_str(), &end, 10);
    if (!end || *end || pid <= 0 || pid == getpid()) continue;
    if (kill(pid_t(pid), 0) == 0 || errno == EPERM) continue;  // still running
    fs::remove_all(e.path(), ec);
  }
}

std::string NewTableName() {
  // The folder is this process's own and holds one table per nested
  // browser, so the first free number is found at once.
  const std::string dir = TableFolder();
  if (dir.empty()) return {};
  for (int n = 0; n < 10000; ++n) {
    const std::string path = dir + "/$$$" + std::to_string(n);
    if (!fs::exists(path)) return path;
  }
  return {};
}

namespace {

// Held rows are written once they fill a run; reads fetch a block of rows.
constexpr size_t kRunBytes = 256 * 1024;
constexpr size_t kBlockBytes = 64 * 1024;
// Rows 0 bytes wide: a run still ends after this many.
constexpr int32_t kEmptyRowsPerRun = 4096;

}  // namespace

void ResultTable::Reset() {
  fileRows_ = rowCount_;
  std::vector<uint8_t>().swap(held_);
  std::vector<uint8_t>().swap(block_);
  DropReadBlock();
}

int ResultTable::Create(int32_t rowSize) {
  Delete();
  error_ = 0;
  rowCount_ = 0;
  rowSize_ = rowSize;
  Reset();
  path_ = NewTableName();
  if (path_.empty()) return 0;
  file_ = plat::OpenFile(path_, plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::CreateAlways);
  if (!file_.IsOpen()) {
    path_.clear();
    return 0;
  }
  return 1;
}

void ResultTable::Delete() {
  file_.Close();
  if (!path_.empty()) {
    std::error_code ec;
    fs::remove(path_, ec);
    path_.clear();
  }
  rowCount_ = 0;
  Reset();
}

int ResultTable::Write(const uint8_t* bytes, size_t n, int64_t at) {
  if (error_ || !file_.IsOpen()) return 0;
  if (failAfter_ == 0 || file_.WriteAt(bytes, n, at) != n) {
    error_ = kMsgDiskFull;
    return 0;
  }
  if (failAfter_ > 0) --failAfter_;
  // The block read last keeps the file's bytes.
  if (blockRows_ > 0 && rowSize_ > 0) {
    const int64_t from = int64_t(blockFirst_) * rowSize_, to = from + int64_t(blockRows_) * rowSize_;
    const int64_t lo = std::max(at, from), hi = std::min(at + int64_t(n), to);
    if (lo < hi) std::memcpy(block_.data() + (lo - from), bytes + (lo - at), size_t(hi - lo));
  }
  return 1;
}

int ResultTable::Flush() {
  const int32_t held = rowCount_ - fileRows_;
  if (held <= 0) return error_ ? 0 : 1;
  // The test seam fails the write after its count of rows.
  const int32_t tried = failAfter_ >= 0 && failAfter_ < held ? int32_t(failAfter_) : held;
  int32_t whole = 0;
  if (file_.IsOpen() && !error_) {
    const size_t bytes = size_t(tried) * size_t(rowSize_);
    const size_t wrote = bytes ? file_.WriteAt(held_.data(), bytes, int64_t(fileRows_) * rowSize_) : 0;
    whole = rowSize_ > 0 ? int32_t(wrote / size_t(rowSize_)) : tried;
    if (failAfter_ > 0) failAfter_ -= whole;
  }
  fileRows_ += whole;
  held_.clear();
  if (whole < held) {
    // A run cut short: the rows wholly written are the table.
    error_ = kMsgDiskFull;
    rowCount_ = fileRows_;
    return 0;
  }
  return 1;
}

int ResultTable::Append(const uint8_t* row) {
  if (error_ || !file_.IsOpen()) return 0;
  held_.insert(held_.end(), row, row + rowSize_);
  ++rowCount_;
  const bool full = rowSize_ > 0 ? held_.size() >= kRunBytes : rowCount_ - fileRows_ >= kEmptyRowsPerRun;
  return full ? Flush() : 1;
}

int ResultTable::Rewrite(int32_t index, const uint8_t* row) {
  if (index < 0 || index >= rowCount_) return 0;
  if (index >= fileRows_) {
    if (error_) return 0;
    std::memcpy(held_.data() + size_t(index - fileRows_) * size_t(rowSize_), row, size_t(rowSize_));
    return 1;
  }
  return Write(row, size_t(rowSize_), int64_t(index) * rowSize_);
}

int ResultTable::RewriteBytes(int32_t index, int32_t offset, const uint8_t* bytes, int32_t n) {
  if (index < 0 || index >= rowCount_ || offset < 0 || n < 0 || offset + n > rowSize_) return 0;
  if (index >= fileRows_) {
    if (error_) return 0;
    std::memcpy(held_.data() + size_t(index - fileRows_) * size_t(rowSize_) + size_t(offset), bytes, size_t(n));
    return 1;
  }
  return Write(bytes, size_t(n), int64_t(index) * rowSize_ + offset);
}

const uint8_t* ResultTable::RowAt(int32_t index) const {
  static const uint8_t kNoBytes = 0;
  if (index < 0 || index >= rowCount_ || !file_.IsOpen()) return nullptr;
  const size_t size = size_t(rowSize_);
  if (size == 0) return &kNoBytes;
  if (index >= fileRows_) return held_.data() + size_t(index - fileRows_) * size;
  if (index < blockFirst_ || index >= blockFirst_ + blockRows_) {
    const int32_t per = int32_t(std::max<size_t>(1, kBlockBytes / size));
    const int32_t first = index / per * per;
    const int32_t want = std::min(per, fileRows_ - first);
    block_.resize(size_t(want) * size);
    blockFirst_ = first;
    blockRows_ = int32_t(file_.ReadAt(block_.data(), block_.size(), int64_t(first) * rowSize_) / size);
    if (index >= blockFirst_ + blockRows_) return nullptr;
  }
  return block_.data() + size_t(index - blockFirst_) * size;
}

int ResultTable::Read(int32_t index, uint8_t* row) const {
  const uint8_t* at = RowAt(index);
  if (!at) return 0;
  std::memcpy(row, at, size_t(rowSize_));
  return 1;
}

plat::File& ResultTable::File() {
  Flush();
  DropReadBlock();
  return file_;
}

void ResultTable::Adopt(plat::File&& sorted) {
  file_ = std::move(sorted);
  Reset();
}

}  // namespace browsers
