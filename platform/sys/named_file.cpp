// Files a person or a script names; see named_file.h.
#include "platform/sys/named_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"

namespace plat {
namespace {
namespace fs = std::filesystem;

// The owner's judge and its folder in use, as one judgement sees them.
struct Owner {
  std::string folder;
  dev_t dev = 0;
  ino_t ino = 0;
  OwnFileJudge judge;
};

// Made on first use: the owner may name itself while the program's
// objects are still being made.
struct Given {
  std::mutex lock;
  OwnersFolder folder;
  OwnFileJudge judge;
};
Given& TheGiven() {
  static Given given;
  return given;
}

Owner TheOwner() {
  Owner o;
  OwnersFolder folder;
  {
    Given& g = TheGiven();
    std::lock_guard<std::mutex> hold(g.lock);
    folder = g.folder;
    o.judge = g.judge;
  }
  // Asked with no lock held: the owner may read its own state.
  struct stat st;
  const std::string path = folder && o.judge ? folder() : std::string();
  if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    o.folder = path;
    o.dev = st.st_dev;
    o.ino = st.st_ino;
  }
  return o;
}

// Links followed before a change gives up, as the system does.
constexpr size_t kMaxLinks = 40;

// `dir` as the system resolves it: its longest existing part with every
// link and ".." resolved, then the names still to be made, normalised. A
// dangling link on the way is followed to where its names would be made.
// Empty when not even the root resolves, or the links loop.
fs::path RealFolder(const fs::path& dir, size_t hops = 0) {
  fs::path head = dir;
  std::vector<fs::path> tail;
  for (;;) {
    if (char* real = ::realpath(head.c_str(), nullptr)) {
      fs::path out(real);
      std::free(real);
      for (auto it = tail.rbegin(); it != tail.rend(); ++it) out /= *it;
      return out.lexically_normal();
    }
    struct stat st;
    if (::lstat(head.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      std::error_code ec;
      const fs::path target = fs::read_symlink(head, ec);
      if (ec || ++hops > kMaxLinks) return fs::path();
      fs::path next = target.is_absolute() ? target : head.parent_path() / target;
      for (auto it = tail.rbegin(); it != tail.rend(); ++it) next /= *it;
      return RealFolder(next, hops);
    }
    if (!head.has_relative_path()) return fs::path();
    if (!head.filename().empty()) tail.push_back(head.filename());
    head = head.parent_path();
  }
}

// The absolute path `p` with its folder resolved (its last name stays, so
// that a link named is the link); a name "." or ".." is resolved whole.
fs::path Resolved(const fs::path& p) {
  const fs::path name = p.filename();
  if (name.empty() || name == "." || name == "..") return RealFolder(p);
  const fs::path folder = RealFolder(p.parent_path());
  return folder.empty() ? fs::path() : folder / name;
}

// Every place a change of `path` reaches: the entry it names, then each
// link's target in turn. Empty when the path does not resolve or its links
// loop.
std::vector<fs::path> Places(const std::string& path) {
  std::vector<fs::path> out;
  if (path.empty() || path.find('\0') != std::string::npos) return out;
  fs::path p(path);
  if (p.is_relative()) {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    if (ec) return out;
    p = here / p;
  }
  for (fs::path at = Resolved(p); !at.empty();) {
    out.push_back(at);
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (out.size() > kMaxLinks) return {};
    std::error_code ec;
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) break;
    at = Resolved(target.is_absolute() ? target : at.parent_path() / target);
  }
  return out;
}

bool SameEntry(const struct stat& st, dev_t dev, ino_t ino) { return st.st_dev == dev && st.st_ino == ino; }

// Why a change of the resolved `place` is refused: the owner's judge asked
// for every folder on the way to it with the name below it (a folder of a
// company's own, such as its kept books, holds nothing anybody else may
// write), then the closed folder.
int JudgePlace(const fs::path& place, const Owner& o) {
  if (o.judge)
    for (fs::path at = place; at.has_relative_path(); at = at.parent_path()) {
      const fs::path folder = at.parent_path();
      struct stat st;
      const bool owners = !o.folder.empty() && ::stat(folder.c_str(), &st) == 0 && SameEntry(st, o.dev, o.ino);
      if (o.judge(folder.string(), owners, at.filename().string())) return kCompanyOwnFile;
    }
  return InClosedFolder(place.string()) ? kClosedToWriting : 0;
}

// A plain file with more than one name may be a file of the owner's folder
// under another name: that name is judged as well.
int JudgeOtherNames(const fs::path& target, const Owner& o) {
  struct stat st;
  if (o.folder.empty() || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2) return 0;
  const fs::path folder = RealFolder(o.folder);
  DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (!dir) return 0;
  int why = 0;
  while (const dirent* e = ::readdir(dir)) {
    struct stat named;
    if (::fstatat(::dirfd(dir), e->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameEntry(named, st.st_dev, st.st_ino))
      continue;
    why = JudgePlace(folder / e->d_name, o);
    if (why) break;
  }
  ::closedir(dir);
  return why;
}

struct Judgement {
  int why = 0;                  // the refusal, or errno when nothing resolves
  std::vector<fs::path> places;  // as Places
};

// A company's own file outranks the closure: it is refused in any company.
Judgement Judge(const std::string& path) {
  Judgement j;
  j.places = Places(path);
  if (j.places.empty()) {
    j.why = path.empty() ? ENOENT : ELOOP;
    return j;
  }
  const Owner o = TheOwner();
  for (const fs::path& place : j.places) {
    const int why = JudgePlace(place, o);
    if (why == kCompanyOwnFile) {
      j.why = why;
      return j;
    }
    if (!j.why) j.why = why;
  }
  if (const int why = JudgeOtherNames(j.places.back(), o); why == kCompanyOwnFile || !j.why) j.why = why;
  return j;
}

// fopen's flags for `mode` ("w", "wb", "a", "w+", ...).
int StdioFlags(const char* mode) {
  const std::string m(mode);
  const bool both = m.find('+') != std::string::npos;
  const int flags = both ? O_RDWR : O_WRONLY;
  if (!m.empty() && m[0] == 'a') return flags | O_CREAT | O_APPEND;
  if (!m.empty() && m[0] == 'r') return both ? O_RDWR : O_RDONLY;
  return flags | O_CREAT | O_TRUNC;
}

}  // namespace

void GuardOwnFiles(OwnersFolder folder, OwnFileJudge judge) {
  Given& g = TheGiven();
  std::lock_guard<std::mutex> hold(g.lock);
  g.folder = std::move(folder);
  g.judge = std::move(judge);
}

int NamedChangeRefusal(const std::string& path) {
  const Judgement j = Judge(path);
  return j.places.empty() ? 0 : j.why;
}

std::string NamedWriteTarget(const std::string& path, SysError* err) {
  const Judgement j = Judge(path);
  if (j.why) {
    Fail(err, j.why, "create", path);
    errno = j.places.empty() ? j.why : EACCES;
    return std::string();
  }
  return j.places.back().string();
}

std::FILE* OpenNamedToWrite(const std::string& path, const char* mode, SysError* err) {
  const std::string target = NamedWriteTarget(path, err);
  if (target.empty()) return nullptr;
  // By the name judged, never through a link again: one swapped in since
  // is not followed.
  const int fd = ::open(target.c_str(), StdioFlags(mode) | O_NOFOLLOW | O_CLOEXEC, 0666);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
  if (!f) {
    const int e = errno;
    if (fd >= 0) ::close(fd);
    Fail(err, e, "create", path);
    errno = e;
  }
  return f;
}

bool RemoveNamedFile(const std::string& path, SysError* err) {
  const Judgement j = Judge(path);
  if (j.why) return Fail(err, j.why, "delete", path);
  const fs::path& entry = j.places.front();
  struct stat st;
  if (::lstat(entry.c_str(), &st) != 0) return Fail(err, errno, "delete", path);
  if (S_ISDIR(st.st_mode)) return Fail(err, EISDIR, "delete", path);
  if (::unlink(entry.c_str()) != 0) return Fail(err, errno, "delete", path);
  return true;
}

bool MakeNamedFolder(const std::string& path, SysError* err) {
  const Judgement j = Judge(path);
  if (j.why) return Fail(err, j.why, "create folder", path);
  const std::string target = j.places.back().string();
  return IsFolder(target) || MakePath(target, err);
}

}  // namespace plat
