// Files a person or a script names; see named_file.h.
#include "platform/sys/named_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/sys/file.h"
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

// What a write would change decides too: a plain file with other names
// (hard links) may be a company's own file under one of them, found
// nowhere on the path; only a plain file is written.
int JudgeWhatItIs(const fs::path& place) {
  struct stat st;
  if (::lstat(place.c_str(), &st) != 0) return 0;
  if (!S_ISREG(st.st_mode)) return kNotPlainFile;
  return st.st_nlink > 1 ? kOtherNames : 0;
}

struct Judgement {
  int why = 0;                  // the refusal, or errno when nothing resolves
  std::vector<fs::path> places;  // as Places
};

// A company's own file outranks the closure, the closure what the file is.
Judgement Judge(const std::string& path, bool write) {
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
  if (!j.why && write) j.why = JudgeWhatItIs(j.places.back());
  return j;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder holding a judged name, opened to act in it: every change is
// then made in this folder, whatever is swapped on the path meanwhile.
struct HeldFolder {
  explicit HeldFolder(const fs::path& place)
      : resolved(place.parent_path()),
        name(place.filename().string()),
        fd(::open(resolved.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~HeldFolder() {
    if (fd >= 0) ::close(fd);
  }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  fs::path resolved;  // the folder as the path resolved when judged
  std::string name;   // the entry in it
  int fd;
};

// Why a change of the entry of `held` is refused, judged by what the
// folder open is: its name as the kernel has it (checked to be that very
// folder, before and after), and the entry's name below it (unless
// `nameJudged`: judged so before the file was made). `entry`, when given, is
// the file opened there: a plain file with that name alone.
int JudgeHeld(const HeldFolder& held, const Owner& o, int entry = -1, bool nameJudged = false) {
  struct stat dir;
  if (::fstat(held.fd, &dir) != 0) return errno;
  const std::string kernels = DescriptorName(held.fd);
  const std::string folder = kernels.empty() ? held.resolved.string() : kernels;
  const auto stillThere = [&] {
    struct stat named;
    return ::stat(folder.c_str(), &named) == 0 && SameFile(named, dir);
  };
  if (!stillThere()) return EAGAIN;
  const fs::path place = fs::path(folder) / held.name;
  if (entry >= 0)
    if (const int why = SoleNameRefusal(entry, kernels.empty() ? std::string() : place.string(), held.fd))
      return why;
  const int why = nameJudged ? 0 : JudgePlace(place, o);
  return why ? why : stillThere() ? 0 : EAGAIN;
}

// fopen's open(2) access for `mode` ("w", "wb", "a", "w+", ...), without
// creating or cutting: those come after the file opened is judged.
int StdioAccess(const char* mode) {
  const std::string m(mode);
  const bool both = m.find('+') != std::string::npos;
  if (!m.empty() && m[0] == 'r') return both ? O_RDWR : O_RDONLY;
  return (both ? O_RDWR : O_WRONLY) | (!m.empty() && m[0] == 'a' ? O_APPEND : 0);
}

// Opens the entry of `held` for writing as judged: an existing file is
// opened without waiting, cutting or following a link, then judged by what
// it is; a missing one is judged by its name in the folder held, made
// anew, judged again by what it is, and removed again when refused (only
// while its name still names it). -1 with the refusal or errno in `why`.
int OpenHeld(const HeldFolder& held, const char* mode, int& why) {
  const Owner o = TheOwner();
  const bool create = mode[0] == 'w' || mode[0] == 'a';
  const int access = StdioAccess(mode) | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  for (int tries = 0; tries < 8; ++tries) {
    int fd = ::openat(held.fd, held.name.c_str(), access | O_NONBLOCK);
    bool made = false;
    if (fd < 0 && errno == ENOENT && create) {
      // Judged before it is there: a name of the company's own may be one
      // that any file there without an extension takes.
      why = JudgeHeld(held, o);
      if (why == EAGAIN) continue;
      if (why) return -1;
      fd = ::openat(held.fd, held.name.c_str(), access | O_CREAT | O_EXCL, 0666);
      made = fd >= 0;
      if (fd < 0 && errno == EEXIST) continue;  // made by another meanwhile: judged as it is
    }
    if (fd < 0) {
      // A link refused by O_NOFOLLOW, a pipe without a reader: not a file.
      struct stat st;
      const int e = errno;
      why = ::fstatat(held.fd, held.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)
                ? kNotPlainFile
                : e;
      return -1;
    }
    struct stat st;
    why = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? kNotPlainFile : JudgeHeld(held, o, fd, made);
    if (why == 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      if (mode[0] == 'w' && ::ftruncate(fd, 0) != 0) why = errno;
    }
    if (why == 0) return fd;
    struct stat named;
    if (made && ::fstatat(held.fd, held.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, st))
      ::unlinkat(held.fd, held.name.c_str(), 0);
    ::close(fd);
    if (why != EAGAIN) return -1;
  }
  return -1;
}

// The refusal's errno for callers that look at errno only.
void SetErrno(int why) { errno = why > 0 ? why : EACCES; }

}  // namespace

void GuardOwnFiles(OwnersFolder folder, OwnFileJudge judge) {
  Given& g = TheGiven();
  std::lock_guard<std::mutex> hold(g.lock);
  g.folder = std::move(folder);
  g.judge = std::move(judge);
}

int NamedChangeRefusal(const std::string& path) {
  const Judgement j = Judge(path, false);
  return j.places.empty() ? 0 : j.why;
}

int NamedWriteRefusal(const std::string& path) {
  const Judgement j = Judge(path, true);
  return j.places.empty() ? 0 : j.why;
}

std::FILE* OpenNamedToWrite(const std::string& path, const char* mode, SysError* err) {
  const Judgement j = Judge(path, true);
  int why = j.why;
  int fd = -1;
  if (!why) {
    const HeldFolder held(j.places.back());
    if (held.fd < 0) why = errno;
    else fd = OpenHeld(held, mode, why);
  }
  std::FILE* f = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
  if (!f) {
    if (fd >= 0) {
      why = errno;
      ::close(fd);
    }
    Fail(err, why, "create", path);
    SetErrno(why);
  }
  return f;
}

bool ReplaceNamedFile(const std::string& path, const void* data, size_t size, SysError* err) {
  const Judgement j = Judge(path, true);
  if (j.why) return Fail(err, j.why, "replace", path);
  const HeldFolder held(j.places.back());
  if (held.fd < 0) return Fail(err, errno, "replace", path);
  // The file there now is judged as a write would judge it, though only
  // its name is replaced.
  struct stat st;
  int why = JudgeHeld(held, TheOwner());
  if (!why && ::fstatat(held.fd, held.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    why = !S_ISREG(st.st_mode) ? kNotPlainFile : st.st_nlink > 1 ? kOtherNames : 0;
  if (why) return Fail(err, why, "replace", path);
  return ReplaceContentsIn(held.fd, held.name, path, data, size, err);
}

bool RemoveNamedFile(const std::string& path, SysError* err) {
  const Judgement j = Judge(path, false);
  if (j.why) return Fail(err, j.why, "delete", path);
  // The entry named is deleted (a link itself), in its folder as judged.
  const HeldFolder held(j.places.front());
  if (held.fd < 0) return Fail(err, errno, "delete", path);
  struct stat st;
  if (::fstatat(held.fd, held.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Fail(err, errno, "delete", path);
  if (S_ISDIR(st.st_mode)) return Fail(err, EISDIR, "delete", path);
  if (const int why = JudgeHeld(held, TheOwner())) return Fail(err, why, "delete", path);
  if (::unlinkat(held.fd, held.name.c_str(), 0) != 0) return Fail(err, errno, "delete", path);
  return true;
}

bool MakeNamedFolder(const std::string& path, SysError* err) {
  const Judgement j = Judge(path, false);
  if (j.why) return Fail(err, j.why, "create folder", path);
  const std::string target = j.places.back().string();
  return IsFolder(target) || MakePath(target, err);
}

}  // namespace plat
