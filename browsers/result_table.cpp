// The result table file and its private folder.
#include "browsers/result_table.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

int ResultTable::Create(int32_t rowSize) {
  Delete();
  error_ = 0;
  rowCount_ = 0;
  rowSize_ = rowSize;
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
}

int ResultTable::Write(const uint8_t* bytes, size_t n, int64_t at) {
  if (error_ || !file_.IsOpen()) return 0;
  if (failAfter_ == 0 || file_.WriteAt(bytes, n, at) != n) {
    error_ = kMsgDiskFull;
    return 0;
  }
  if (failAfter_ > 0) --failAfter_;
  return 1;
}

int ResultTable::Append(const uint8_t* row) {
  if (!Write(row, size_t(rowSize_), int64_t(rowCount_) * rowSize_)) return 0;
  ++rowCount_;
  return 1;
}

int ResultTable::Rewrite(int32_t index, const uint8_t* row) {
  if (index < 0 || index >= rowCount_) return 0;
  return Write(row, size_t(rowSize_), int64_t(index) * rowSize_);
}

int ResultTable::RewriteBytes(int32_t index, int32_t offset, const uint8_t* bytes, int32_t n) {
  if (index < 0 || index >= rowCount_ || offset < 0 || n < 0 || offset + n > rowSize_) return 0;
  return Write(bytes, size_t(n), int64_t(index) * rowSize_ + offset);
}

int ResultTable::Read(int32_t index, uint8_t* row) const {
  if (index < 0 || index >= rowCount_ || !file_.IsOpen()) return 0;
  return file_.ReadAt(row, size_t(rowSize_), int64_t(index) * rowSize_) == size_t(rowSize_) ? 1 : 0;
}

void ResultTable::Adopt(plat::File&& sorted) {
  file_ = std::move(sorted);
}

}  // namespace browsers
