// Paths, folders and whole-file operations on POSIX.
#include "platform/sys/fs.h"
#include "platform/sys/file.h"
#include "platform/sys/text.h"
#include "platform/sys/write_gate.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <linux/magic.h>

namespace plat {

// Path helpers, queries and changes on POSIX entries, with a SysError filled through Fail where a
// caller passes one. RemoveTree, RemoveFile, RenameFile and ExchangePaths keep one order: ask
// RefuseChange, call NoteChange, then touch the disk. SyncDescriptor is the shared end of the
// copying, replacing and folder-syncing paths, so the switch and counter beside it cover them all.
// ReplaceFileContents asks the gate and hands the work to ReplaceContentsIn, which does not ask.
// TreeBytes builds on ListFolder, which filters through WildcardMatch.
std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

std::string JoinPath(const std::string& a, const std::string& b, const std::string& c) {
  return JoinPath(JoinPath(a, b), c);
}

bool FileExists(const std::string& path) {
  struct stat st;
  // lstat looks at the entry itself, so a link whose target is missing still counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRealFolder(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsNonPlainFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool MakePath(const std::string& path, SysError* err) {
  // The gate is asked only when the folder is not there yet, so a caller that merely ensures an
  // existing folder succeeds even where writing is closed.
  if (AnyClosedToWriting() && !IsFolder(path) && RefuseChange(path, "create folder", err)) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The folder itself decides, not ec: if another process makes it at the same moment, the call
  // still succeeds. ENOTDIR stands in when the library reported no error yet no folder is there.
  if (IsFolder(path)) return true;
  return Fail(err, ec ? ec.value() : ENOTDIR, "create folder", path);
}

bool RemoveTree(const std::string& path, SysError* err) {
  if (AnyClosedToWriting() && FileExists(path) && RefuseChange(path, "remove", err)) return false;
  NoteChange(path);
  std::error_code ec;
  // remove_all counts a missing path as no error, so removing what is already gone returns true.
  // It deletes links without following them.
  std::filesystem::remove_all(path, ec);
  if (ec) return Fail(err, ec.value(), "remove", path);
  return true;
}

bool CreateNewFile(const std::string& path) {
  if (RefuseChange(path, "create")) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool RemoveFile(const std::string& path, SysError* err) {
  if (AnyClosedToWriting() && FileExists(path) && RefuseChange(path, "delete", err)) return false;
  NoteChange(path);
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return Fail(err, errno, "delete", path);
}

bool RenameFile(const std::string& from, const std::string& to, SysError* err) {
  if (RefuseChange(from, "rename", err) || RefuseChange(to, "rename", err)) return false;
  NoteChange(from);
  NoteChange(to);
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  return Fail(err, errno, "rename", from);
}

bool ExchangePaths(const std::string& a, const std::string& b, SysError* err) {
  if (RefuseChange(a, "exchange", err) || RefuseChange(b, "exchange", err)) return false;
  NoteChange(a);
  NoteChange(b);
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
  return Fail(err, errno, "exchange", a);
}

bool CopyWholeFile(const std::string& from, const std::string& to, bool sync, SysError* err) {
  // Plain files only, opened without waiting: a pipe at either end would
  // hold the copy forever. The source may be a link (a file the user chose);
  // the destination never is.
  int in = OpenPlainFile(from, O_RDONLY, err);
  if (in < 0) return false;
  NoteChange(to);
  int out = OpenPlainFile(to, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, err);
  if (out < 0) {
    close(in);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t r = read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ok = Fail(err, errno, "read", from);
      break;
    }
    if (r == 0) break;
    // A write may take less than it was given. With r = 65536 and a first write of 40000, the next
    // one starts at buf + 40000 and asks for the remaining 25536.
    for (ssize_t done = 0; done < r;) {
      ssize_t w = write(out, buf + done, size_t(r - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A write that returns 0 sets no errno, so ENOSPC is reported instead of a stale value.
        ok = Fail(err, w < 0 ? errno : ENOSPC, "write", to);
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  if (ok && sync && !SyncDescriptor(out)) ok = Fail(err, errno, "sync", to);
  close(in);
  // Some file systems report a failed write only at close, so its result counts too. An earlier
  // error is kept, because Fail runs here only while ok still holds.
  if (close(out) != 0 && ok) ok = Fail(err, errno, "close", to);
  return ok;
}

namespace {
std::atomic<bool> g_diskSyncs{true};
std::atomic<uint64_t> g_syncCount{0};
}  // namespace

void SetDiskSyncs(bool on) { g_diskSyncs = on; }
uint64_t DiskSyncCount() { return g_syncCount.load(std::memory_order_relaxed); }

bool SyncDescriptor(int fd, bool dataOnly) {
  if (fd < 0) return false;
  // With syncs off the call succeeds without being counted, so DiskSyncCount tells only of syncs
  // really asked of the system.
  if (!g_diskSyncs) return true;
  g_syncCount.fetch_add(1, std::memory_order_relaxed);
  return (dataOnly ? fdatasync(fd) : fsync(fd)) == 0;
}

bool SyncFolder(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = SyncDescriptor(fd);
  close(fd);
  return ok;
}

// From the moment the temporary exists, code holds the first failure and each later step runs only
// while it is 0. Every failure after that therefore ends in the one place that unlinks the
// temporary, and the old file keeps its name until the rename.
bool ReplaceContentsIn(int folder, const std::string& name, const std::string& path, const void* data, size_t size,
                       SysError* err) {
  // The temporary is created as any file is (0666 less the umask), so other
  // users sharing the folder can still read the file; a file that exists
  // hands on its own mode.
  std::random_device random;
  std::string temp;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    temp = name + "." + std::to_string(random()) + ".tmp";
    fd = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another random number; any other error would come back
    // each time. errno must survive from here to the Fail below.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(err, errno, "create a temporary for", path);
  struct stat st;
  // A missing target leaves code at 0 and the temporary keeps the mode it was created with.
  // Otherwise the mask drops the file type bits, so 0100640 becomes 0640, and fchmod applies that
  // whatever the umask is.
  int code = fstatat(folder, name.c_str(), &st, 0) == 0 && fchmod(fd, st.st_mode & 07777) != 0 ? errno : 0;
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  while (code == 0 && done < size) {
    ssize_t n = write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) code = errno;
    else if (n == 0) code = ENOSPC;
    else done += size_t(n);
  }
  // The contents must be durable before the rename; the other way round, a power loss could leave
  // the name on a file whose data never arrived.
  if (code == 0 && !SyncDescriptor(fd)) code = errno;
  if (close(fd) != 0 && code == 0) code = errno;
  if (code == 0) NoteChange(path);
  if (code == 0 && renameat(folder, temp.c_str(), folder, name.c_str()) != 0) code = errno;
  if (code != 0) {
    unlinkat(folder, temp.c_str(), 0);
    return Fail(err, code, "replace", path);
  }
  if (folder == AT_FDCWD) {
    const size_t slash = path.find_last_of('/');
    SyncFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
  } else if (const int dir = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    // The folder was opened afresh as "." because the caller's descriptor may be an O_PATH one, as
    // HeldFolder's is, and fsync refuses those.
    SyncDescriptor(dir);
    close(dir);
  }
  return true;
}

bool ReplaceFileContents(const std::string& path, const void* data, size_t size, SysError* err) {
  if (RefuseChange(path, "replace", err)) return false;
  return ReplaceContentsIn(AT_FDCWD, path, path, data, size, err);
}

int64_t FileSize(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  return st.st_size;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // star is the place of the last '*' met in the pattern, and mark is where in the name the text
  // after that star is currently tried.
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldChar(pattern[p]) == FoldChar(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      // On a mismatch the last star swallows one more character and matching resumes just after
      // it. For "a*c" and "abcc", the star first gives up on 'b', then on the first 'c' because a
      // character is left over, and the second 'c' completes the match. Going back to earlier
      // stars is not needed.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern, bool folders) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return names;
  while (struct dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!WildcardMatch(pattern, name)) continue;
    struct stat st;
    // stat follows links, so a link is listed by what it leads to, and a dangling link or an entry
    // deleted since readdir is skipped.
    if (stat(JoinPath(folder, name).c_str(), &st) != 0) continue;
    if (folders ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) continue;
    names.push_back(std::move(name));
  }
  closedir(d);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return LessNoCase(a, b); });
  return names;
}

int64_t TreeBytes(const std::string& folder) {
  int64_t n = 0;
  // FileSize gives -1 for a file that vanished after the listing; clamping to 0 keeps that out of
  // the sum.
  for (const std::string& f : ListFolder(folder, "*")) n += std::max<int64_t>(FileSize(JoinPath(folder, f)), 0);
  for (const std::string& d : ListFolder(folder, "*", true)) n += TreeBytes(JoinPath(folder, d));
  return n;
}

std::string ParentFolder(const std::string& path) {
  const size_t cut = path.rfind('/');
  return cut == std::string::npos ? "." : (cut == 0 ? "/" : path.substr(0, cut));
}

std::string BaseName(const std::string& path) {
  const size_t cut = path.rfind('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

int64_t FreeSpace(const std::string& path) {
  struct statvfs s;
  if (statvfs(path.c_str(), &s) != 0) return -1;
  // f_bavail counts units of f_frsize, so 1000 free units of 4096 bytes give 4096000. Both are
  // widened first so that the product is computed in 64 bits.
  return int64_t(s.f_bavail) * int64_t(s.f_frsize);
}

int WriteDenied(const std::string& path) {
  // As this process's effective user (the one its opens act as). A path
  // that is not there denies nothing yet.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) return 0;
  return errno == EACCES || errno == EPERM || errno == EROFS ? errno : 0;
}

bool IsNetworkPath(const std::string& path) {
  struct statfs s;
  if (statfs(path.c_str(), &s) != 0) return false;
  // Compared as unsigned because f_type is a signed field and some of these constants have bit 31
  // set.
  switch (static_cast<unsigned long>(s.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case CODA_SUPER_MAGIC:
    case 0x65735546UL:  // FUSE (sshfs and the like)
    case 0x6B414653UL:  // AFS
    case 0x47504653UL:  // GPFS
      return true;
    default:
      return false;
  }
}

std::string ComputerName(size_t maxLen) {
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return "LOCALHOST";
  // The call was given one byte less than the zeroed buffer, so a terminator remains even if a
  // long name is cut.
  std::string name = buf;
  if (name.size() > maxLen) name.resize(maxLen);
  return name;
}

std::string ProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path().string();
  return exe.parent_path().string();
}

}  // namespace plat
