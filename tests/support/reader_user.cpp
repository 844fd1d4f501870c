/*
 * Builds a reader who can see some folders but not change them, either through file modes or
 * through read-only mounts. The test process creates the object and names the folders; a child
 * process then calls Become to take the part. Under modes the folders change at once, while for
 * the read-only disk they are merely remembered until Become mounts them, so LockOut has to come
 * first. The destructor gives the modes back.
 */
#include "tests/support/reader_user.h"

#include <grp.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Symbolic links are skipped because chmod follows them and would change a target that may lie
// outside the folder.
void SetModes(const std::string& folder, mode_t folders, mode_t files) {
  std::error_code ec;
  ::chmod(folder.c_str(), folders);
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_symlink()) continue;
    ::chmod(it->path().c_str(), it->is_directory() ? folders : files);
  }
}

// Lets others pass through the folders from `path` up to the test's own
// temporary folder (made 0700), never above it.
void SearchableUpTo(const std::string& path) {
  // With TMPDIR at /tmp/t and a path /tmp/t/a/b, /tmp/t/a and /tmp/t gain the search bit for
  // others (0700 becomes 0701) and /tmp stays as it is. Without TMPDIR nothing is changed.
  const char* tmp = getenv("TMPDIR");
  if (!tmp || !*tmp) return;
  const std::string top = fs::path(tmp).lexically_normal().string();
  for (fs::path at = fs::path(path).parent_path(); !at.empty(); at = at.parent_path()) {
    const std::string s = at.lexically_normal().string();
    if (s.compare(0, top.size(), top) != 0) break;
    struct stat st;
    if (::stat(s.c_str(), &st) == 0 && !(st.st_mode & S_IXOTH)) ::chmod(s.c_str(), (st.st_mode & 07777) | S_IXOTH);
    if (s == top) break;
  }
}

}  // namespace

ReaderUser::ReaderUser(const std::string& base, Way way) : way_(way) {
  home_ = base + "/reader-home";
  ::mkdir(home_.c_str(), 0700);
  // The home is 0700, so a dropped reader can use it only as its owner. A failed chown empties the
  // name, which later makes Become return 2.
  if (way_ == Way::kModes && Dropped() && ::chown(home_.c_str(), kNobody, kNobody) != 0) home_.clear();
  SearchableUpTo(home_);
}

ReaderUser::~ReaderUser() {
  if (way_ == Way::kModes)
    for (const std::string& folder : lockedOut_) SetModes(folder, 0755, 0644);
}

bool ReaderUser::Dropped() { return geteuid() == 0; }

void ReaderUser::LockOut(const std::string& folder) {
  if (way_ == Way::kModes) {
    SetModes(folder, 0555, 0444);
    SearchableUpTo(folder);
  }
  // Recorded once per folder: the destructor and the mounts in Become both work through this list.
  if (std::find(lockedOut_.begin(), lockedOut_.end(), folder) == lockedOut_.end()) lockedOut_.push_back(folder);
}

void ReaderUser::LetIn(const std::string& folder) { SetModes(folder, 0755, 0644); }

int ReaderUser::Become() const {
  if (way_ == Way::kModes) return Become(home_) ? 0 : 2;
  // Mounts made here stay in this child's namespace.
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return kNoReadOnlyDisk;
  for (const std::string& folder : lockedOut_)
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return kNoReadOnlyDisk;
  setenv("TMPDIR", home_.c_str(), 1);
  setenv("HOME", home_.c_str(), 1);
  return 0;
}

bool ReaderUser::Become(const std::string& home) {
  if (home.empty()) return false;
  if (Dropped()) {
    // Groups go first, since after setuid the process no longer has the right to change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
    // For good: the saved ids went with setuid.
    if (::setuid(0) == 0) return false;
  }
  setenv("TMPDIR", home.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  return true;
}

}  // namespace testing_support
