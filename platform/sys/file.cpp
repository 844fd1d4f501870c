// Share-mode opens over open-file-description locks; see file.h for the scheme.
#include "platform/sys/file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/sys/fs.h"
#include "platform/sys/range_lock.h"
#include "platform/sys/write_gate.h"

namespace plat {
namespace {

// Far past any data a company file can hold, still inside a signed 64-bit offset.
constexpr off_t kLockBase = off_t(kShareLockBase);
constexpr off_t kMutexByte = kLockBase;
constexpr off_t kReadsByte = kLockBase + 1;
constexpr off_t kWritesByte = kLockBase + 2;
constexpr off_t kDeniesReadByte = kLockBase + 3;
constexpr off_t kDeniesWriteByte = kLockBase + 4;

bool LockByte(int fd, off_t at, RangeLock kind, bool wait) { return LockFdRange(fd, at, 1, kind, wait); }

// True when some other open holds any lock on the byte.
bool ByteHeldByOthers(int fd, off_t at) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;  // be safe: treat as held
  return fl.l_type != F_UNLCK;
}

// Takes the share-mode locks for one open. The caller holds the mutex byte.
bool ClaimShare(int fd, Access access, Share share) {
  bool writes = access == Access::ReadWrite;
  bool deniesRead = share == Share::DenyAll;
  bool deniesWrite = share != Share::DenyNone;

  if (ByteHeldByOthers(fd, kDeniesReadByte)) return false;  // every open reads
  if (writes && ByteHeldByOthers(fd, kDeniesWriteByte)) return false;
  if (deniesRead && ByteHeldByOthers(fd, kReadsByte)) return false;
  if (deniesWrite && ByteHeldByOthers(fd, kWritesByte)) return false;

  bool ok = LockByte(fd, kReadsByte, RangeLock::Shared, false);
  if (ok && writes) ok = LockByte(fd, kWritesByte, RangeLock::Shared, false);
  if (ok && deniesRead) ok = LockByte(fd, kDeniesReadByte, RangeLock::Shared, false);
  if (ok && deniesWrite) ok = LockByte(fd, kDeniesWriteByte, RangeLock::Shared, false);
  return ok;
}

void UnlockByte(int fd, off_t at) { UnlockFdRange(fd, at, 1); }

// The same for a descriptor open for reading only, which can take shared
// locks alone. The mutex byte is held shared: no claim of a read-write open
// (which holds it exclusively) runs meanwhile. Such claims may run side by
// side, so each takes its own bytes before it looks at the opposing ones:
// of two that conflict, at least one sees the other and is refused.
// Where no lock can be had at all (a file system without them) the open
// goes on unclaimed, as it always did there.
bool ClaimShareReadOnly(int fd, Share share) {
  const bool deniesRead = share == Share::DenyAll;
  const bool deniesWrite = share != Share::DenyNone;
  if (!LockByte(fd, kMutexByte, RangeLock::Shared, true)) return true;
  bool ok = LockByte(fd, kReadsByte, RangeLock::Shared, false);
  if (ok && deniesRead) ok = LockByte(fd, kDeniesReadByte, RangeLock::Shared, false);
  if (ok && deniesWrite) ok = LockByte(fd, kDeniesWriteByte, RangeLock::Shared, false);
  if (ok) ok = !ByteHeldByOthers(fd, kDeniesReadByte);
  if (ok && deniesRead) ok = !ByteHeldByOthers(fd, kReadsByte);
  if (ok && deniesWrite) ok = !ByteHeldByOthers(fd, kWritesByte);
  UnlockByte(fd, kMutexByte);
  return ok;
}

// The folder set by SetReadOnlyFolder, with a trailing '/'; empty = none.
std::string readOnlyFolder;

bool InReadOnlyFolder(const std::string& path) {
  return !readOnlyFolder.empty() && path.compare(0, readOnlyFolder.size(), readOnlyFolder) == 0;
}

}  // namespace

void SetReadOnlyFolder(const std::string& folder) {
  readOnlyFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

const std::string& ReadOnlyFolder() { return readOnlyFolder; }

bool Fail(SysError* err, int code, const char* op, const std::string& path) {
  if (err) {
    err->code = code;
    err->message = std::string(op) + " " + path + ": " +
                   (code == kSharingViolation ? std::string("held by another user")
                    : code == kNotPlainFile   ? std::string("not a plain file")
                    : code == kClosedToWriting ? std::string("the folder is closed to writing")
                    : code == kCompanyOwnFile  ? std::string("a file of a company's own data")
                    : code == kOtherNames      ? std::string("the file has other names")
                                               : std::string(strerror(code)));
  }
  return false;
}

File::~File() { Close(); }

File::File(File&& other) noexcept { *this = std::move(other); }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    mapAllowed_ = std::exchange(other.mapAllowed_, false);
    unobserved_ = std::exchange(other.unobserved_, false);
    map_ = std::exchange(other.map_, nullptr);
    mapLen_ = std::exchange(other.mapLen_, 0);
    known_ = std::exchange(other.known_, 0);
    askedGen_ = std::exchange(other.askedGen_, 0);
    triedAt_ = std::exchange(other.triedAt_, 0);
    mapGen_ = std::exchange(other.mapGen_, 0);
    stored_ = std::move(other.stored_);
    other.stored_.clear();
  }
  return *this;
}

namespace {
// Lengths asked under an older generation are asked again by AskedSize.
std::atomic<uint64_t> askedGeneration{1};
}  // namespace

int64_t File::Size() const {
  if (fd_ < 0) return -1;
  // The length alone: a query of a file's times makes the next write stamp
  // a fine-grained time, which dirties the inode and costs every later sync
  // of the folder's files a write of their inode block.
  struct statx sx;
  if (statx(fd_, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_SIZE, &sx) == 0 && (sx.stx_mask & STATX_SIZE))
    return Asked(int64_t(sx.stx_size));
  struct stat st;
  if (fstat(fd_, &st) != 0) return -1;
  return Asked(st.st_size);
}

int64_t File::End() const {
  if (fd_ < 0) return -1;
  const off_t end = lseek(fd_, 0, SEEK_END);
  return end < 0 ? Size() : Asked(int64_t(end));
}

int64_t File::Asked(int64_t length) const {
  known_ = length;
  askedGen_ = askedGeneration;
  return length;
}

int64_t File::AskedSize() const { return fd_ >= 0 && askedGen_ == askedGeneration ? known_ : Size(); }

void ForgetAskedLengths() { ++askedGeneration; }

size_t File::ReadAt(void* buf, size_t n, int64_t offset) const {
  if (fd_ < 0) return 0;
  // Pages this section stored into are the page cache pread would read.
  if (map_ && ReadMapped(buf, n, offset)) return n;
  size_t done = 0;
  while (done < n) {
    ssize_t r = pread(fd_, static_cast<char*>(buf) + done, n - done, offset + done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  return done;
}

namespace {
WriteObserver writeObserver = nullptr;
ChangeObserver changeObserver = nullptr;
BeforeWriteObserver beforeWriteObserver = nullptr;
CutObserver cutObserver = nullptr;
WriteFault writeFault = nullptr;
std::atomic<bool> mapsOpen{false};
// A map made under an older generation is dropped before its next use.
std::atomic<uint64_t> mapGeneration{1};
// The process's file size limit as of OpenWriteMaps: a store past it goes to
// pwrite, which refuses it as it refuses any write there.
std::atomic<int64_t> mapLimit{INT64_MAX};
// A write past the map but inside the file as far as known grows the map
// once the file is twice the map or this much longer (it grows by appends,
// here or through another handle; the pages already mapped stay).
constexpr int64_t kRemapStep = 4 << 10;
}  // namespace

void SetWriteObserver(WriteObserver observer) { writeObserver = observer; }
void SetChangeObserver(ChangeObserver observer) { changeObserver = observer; }
void SetBeforeWriteObserver(BeforeWriteObserver observer) { beforeWriteObserver = observer; }
void SetCutObserver(CutObserver observer) { cutObserver = observer; }
void SetWriteFault(WriteFault fault) { writeFault = fault; }

void NoteChange(const std::string& path) {
  ++mapGeneration;
  if (cutObserver) cutObserver(path);
  if (changeObserver) changeObserver(path);
}

void OpenWriteMaps(bool fresh) {
  if (fresh) ++mapGeneration;
  struct rlimit limit;
  mapLimit = getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
                     limit.rlim_cur < rlim_t(INT64_MAX)
                 ? int64_t(limit.rlim_cur)
                 : INT64_MAX;
  mapsOpen = true;
}

void CloseWriteMaps() { mapsOpen = false; }

void File::Unmap() {
  if (map_) munmap(map_, size_t(mapLen_));
  map_ = nullptr;
  mapLen_ = 0;
  stored_.clear();
}

namespace {
constexpr int kPageShift = 12;
// Words of the stored-page bits for a map of `length` bytes.
size_t StoredWords(int64_t length) { return size_t(((length - 1) >> kPageShift) / 64 + 1); }
}  // namespace

void File::Map() {
  triedAt_ = std::max<int64_t>(known_, 1);
  struct statfs fs;
  if (!map_ && (fstatfs(fd_, &fs) != 0 || (fs.f_type != EXT4_SUPER_MAGIC && fs.f_type != TMPFS_MAGIC))) {
    mapAllowed_ = false;  // for good: the handle stays on this file system
    return;
  }
  struct stat st;
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    Unmap();
    return;
  }
  known_ = triedAt_ = st.st_size;
  if (map_ && st.st_size > mapLen_ && GrowMap(st.st_size)) return;
  Unmap();
  // The first hole, if any, lies before the end.
  const off_t hole = lseek(fd_, 0, SEEK_HOLE);
  if (hole < st.st_size) return;
  void* m = mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (m == MAP_FAILED) return;
  try {
    stored_.assign(StoredWords(st.st_size), 0);
  } catch (const std::bad_alloc&) {
    munmap(m, size_t(st.st_size));
    return;
  }
  map_ = static_cast<uint8_t*>(m);
  mapLen_ = st.st_size;
}

bool File::GrowMap(int64_t length) {
  // The bytes mapped already had no hole and nobody cuts the file while
  // maps are open; the rest must have none either.
  if (lseek(fd_, mapLen_, SEEK_HOLE) < length) return false;
  std::vector<uint64_t> stored;
  try {
    stored = stored_;
    stored.resize(StoredWords(length), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The pages already faulted in stay: a new map would fault each again.
  void* m = mremap(map_, size_t(mapLen_), size_t(length), MREMAP_MAYMOVE);
  if (m == MAP_FAILED) return false;
  map_ = static_cast<uint8_t*>(m);
  mapLen_ = length;
  stored_.swap(stored);
  return true;
}

bool File::StoreMapped(const void* buf, size_t n, int64_t offset) {
  const uint64_t generation = mapGeneration;
  if (mapGen_ != generation) {
    Unmap();
    mapGen_ = generation;
    triedAt_ = 0;
  }
  const int64_t end = offset + int64_t(n);
  if (end > mapLimit) return false;
  if (end > mapLen_ &&
      (triedAt_ == 0 || (end <= known_ && (known_ >= 2 * triedAt_ || known_ - triedAt_ >= kRemapStep))))
    Map();
  if (end > mapLen_) {
    if (end > known_) known_ = end;
    return false;
  }
  std::memcpy(map_ + offset, buf, n);
  for (int64_t page = offset >> kPageShift; page <= (end - 1) >> kPageShift; ++page)
    stored_[size_t(page) / 64] |= uint64_t(1) << (page % 64);
  return true;
}

bool File::MapHolds(int64_t offset, size_t n) const {
  return map_ && mapsOpen && mapGen_ == mapGeneration && offset >= 0 && offset + int64_t(n) <= mapLen_;
}

bool File::ReadMapped(void* buf, size_t n, int64_t offset) const {
  if (n == 0 || !MapHolds(offset, n)) return false;
  for (int64_t page = offset >> kPageShift; page <= (offset + int64_t(n) - 1) >> kPageShift; ++page)
    if (!(stored_[size_t(page) / 64] >> (page % 64) & 1)) return false;
  std::memcpy(buf, map_ + offset, n);
  return true;
}

size_t File::WriteAt(const void* buf, size_t n, int64_t offset) {
  if (fd_ < 0) return 0;
  if (n > 0 && AnyClosedToWriting() && RefuseChange(path_, "write")) {
    errno = EACCES;
    return 0;
  }
  if (beforeWriteObserver && n > 0 && !unobserved_ && !beforeWriteObserver(*this, offset, n)) {
    errno = ENOSPC;
    return 0;
  }
  askedGen_ = 0;  // the length asked may move now
  if (writeFault && n > 0 && writeFault(*this, offset, n)) {
    errno = ENOSPC;
    return 0;
  }
  if (mapAllowed_ && n > 0 && offset >= 0 && mapsOpen && StoreMapped(buf, n, offset)) {
    if (writeObserver && !unobserved_) writeObserver(*this, buf, offset, n);
    return n;
  }
  size_t done = 0;
  while (done < n) {
    ssize_t r = pwrite(fd_, static_cast<const char*>(buf) + done, n - done, offset + done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  if (done > 0 && writeObserver && !unobserved_) writeObserver(*this, buf, offset, done);
  return done;
}

bool File::Truncate(int64_t length) {
  if (fd_ < 0) return false;
  if (AnyClosedToWriting() && RefuseChange(path_, "truncate")) {
    errno = EACCES;
    return false;
  }
  NoteChange(path_);
  Unmap();
  askedGen_ = 0;
  return ftruncate(fd_, length) == 0;
}

bool File::Sync() { return SyncDescriptor(fd_, true); }

void File::Close() {
  Unmap();
  known_ = triedAt_ = 0;
  askedGen_ = 0;
  if (fd_ >= 0) {
    ::close(fd_);  // releases every lock of this open
    fd_ = -1;
  }
  path_.clear();
}

// True when `path` still names the file open on `fd`.
static bool NamesFile(int fd, const std::string& path) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
         held.st_dev == named.st_dev;
}

// `fd` (just opened without waiting, or -1 with errno set) when it is a
// plain file, switched to waiting I/O; else closed, with the failure noted.
// A failed open of a path that names something else (a link refused by
// O_NOFOLLOW, a folder opened for writing, a pipe without a reader) is
// reported as that, not as the open's errno.
static int PlainFileOnly(int fd, const std::string& path, bool followed, SysError* err) {
  if (fd < 0) {
    const int e = errno;
    struct stat named;
    const bool other = (followed ? stat(path.c_str(), &named) : lstat(path.c_str(), &named)) == 0 &&
                       !S_ISREG(named.st_mode);
    Fail(err, other ? kNotPlainFile : e, "open", path);
    return -1;
  }
  struct stat held;
  if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
    ::close(fd);
    Fail(err, kNotPlainFile, "open", path);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string DescriptorName(int fd) {
  char link[40], name[PATH_MAX + 1];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, name, PATH_MAX);
  return n > 0 ? std::string(name, size_t(n)) : std::string();
}

namespace {

bool RemovedName(const std::string& name) {
  static const std::string kRemoved = " (deleted)";
  return name.size() >= kRemoved.size() && name.compare(name.size() - kRemoved.size(), kRemoved.size(), kRemoved) == 0;
}

// Waits for any name change under way in a folder to end: the look-up of
// a name never there before takes the folder's lock, which a link or an
// unlink holds from its change of the file's count of names to its change
// of the names.
void WaitForNameChanges(int folder, const std::string& path) {
  static std::atomic<unsigned long> asked{0};
  const std::string probe = ".korvo-names-" + std::to_string(::getpid()) + "-" + std::to_string(asked++);
  struct stat st;
  if (folder >= 0) ::fstatat(folder, probe.c_str(), &st, AT_SYMLINK_NOFOLLOW);
  else ::lstat(JoinPath(ParentFolder(path), probe).c_str(), &st);
}

}  // namespace

int SoleNameRefusal(int fd, const std::string& expected, int folder) {
  struct stat held;
  if (::fstat(fd, &held) != 0) return errno;
  if (held.st_nlink == 0) return ENOENT;
  if (held.st_nlink > 1) return kOtherNames;
  // A name the open came by that is still there after the count (and after
  // any change of names under way when it was counted has ended) was the
  // file's only name when it was counted: a name once removed is never the
  // kernel's name of the descriptor again.
  static const bool proc = ::access("/proc/self/fd", F_OK) == 0;
  if (!proc) return 0;
  const std::string name = DescriptorName(fd);
  if (name.empty() || RemovedName(name) || (!expected.empty() && name != expected)) return kOtherNames;
  WaitForNameChanges(folder, name);
  return DescriptorName(fd) == name ? 0 : kOtherNames;
}

int OpenPlainFile(const std::string& path, int flags, SysError* err, unsigned mode) {
  // An open that would make or cut a file of a folder closed to writing.
  if (AnyClosedToWriting() && ((flags & O_TRUNC) || ((flags & O_CREAT) && !FileExists(path))) &&
      RefuseChange(path, "create", err))
    return -1;
  // A file is cut only once it is known to have no other name: a second
  // name (a hard link) of another file planted in its place is left whole.
  const int fd = PlainFileOnly(::open(path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC, mode), path,
                               (flags & O_NOFOLLOW) == 0, err);
  if (fd < 0 || !(flags & O_TRUNC)) return fd;
  const int why = SoleNameRefusal(fd);
  if (why == 0 && ::ftruncate(fd, 0) == 0) return fd;
  Fail(err, why ? why : errno, "open", path);
  ::close(fd);
  return -1;
}

// How often an open follows a name that moved on while it waited.
constexpr int kNameAttempts = 100;

File OpenFile(const std::string& path, Access access, Share share, Disposition disposition,
              SysError* err) {
  File f;
  // Inside a folder opened for reading only, nothing is made or written.
  const bool readOnly = InReadOnlyFolder(path);
  if (readOnly && disposition != Disposition::OpenExisting) {
    Fail(err, EROFS, "create", path);
    return f;
  }
  if (readOnly) access = Access::Read;
  // Making or emptying a file of a folder closed to writing is refused
  // before anything is opened.
  if (AnyClosedToWriting() &&
      (disposition == Disposition::CreateAlways || (disposition == Disposition::OpenAlways && !FileExists(path))) &&
      RefuseChange(path, "create", err))
    return f;
  // Never through a link: company folders and data roots are shared, and a
  // link planted there would have this user write another's file.
  // Nor anything but a plain file: a pipe planted there would hold the
  // first read (or this open) forever (OpenPlainFile).
  int flags = (readOnly ? O_RDONLY : O_RDWR) | O_NOFOLLOW;
  if (disposition != Disposition::OpenExisting) flags |= O_CREAT;
  int fd = -1;
  for (int attempt = 1;; ++attempt) {
    // Locks are claimed most simply on a descriptor open for writing, so
    // even readers open read-write when they may; a file only readable by
    // us, or on read-only media, is opened for reading and claims its share
    // with shared locks alone (ClaimShareReadOnly).
    SysError opened;
    fd = OpenPlainFile(path, flags, &opened);
    bool readOnlyFd = readOnly;
    if (fd < 0 && !readOnly && (opened.code == EACCES || opened.code == EROFS) && access == Access::Read &&
        disposition == Disposition::OpenExisting) {
      fd = OpenPlainFile(path, O_RDONLY | O_NOFOLLOW, &opened);
      readOnlyFd = true;
    }
    if (fd < 0) {
      if (err) *err = opened;
      return f;
    }
    bool ok = false;
    if (readOnlyFd) {
      ok = ClaimShareReadOnly(fd, share);
    } else {
      if (!LockByte(fd, kMutexByte, RangeLock::Exclusive, true)) {
        int e = errno;
        ::close(fd);
        Fail(err, e, "lock", path);
        return f;
      }
      ok = ClaimShare(fd, access, share);
      UnlockByte(fd, kMutexByte);
    }
    if (!ok) {
      ::close(fd);
      Fail(err, kSharingViolation, "open", path);
      return f;
    }
    // While this open waited for the mutex, the holder may have renamed the
    // file away or deleted it (Windows refuses both while a file is open;
    // POSIX does not). A creating open then holds a file that the name no
    // longer means: open the name afresh rather than truncate or keep the
    // wrong file. (Files replaced by rename or released by deletion are all
    // opened creating: settings copies, markers, rewrite temporaries.)
    if (disposition == Disposition::OpenExisting || NamesFile(fd, path)) break;
    ::close(fd);
    if (attempt == kNameAttempts) {
      Fail(err, kSharingViolation, "open", path);
      return f;
    }
  }
  // Truncate only after the share check, so a refused open never damages the
  // file another open holds.
  if (disposition == Disposition::CreateAlways) NoteChange(path);
  if (disposition == Disposition::CreateAlways && ftruncate(fd, 0) != 0) {
    int e = errno;
    ::close(fd);
    Fail(err, e, "truncate", path);
    return f;
  }
  f.fd_ = fd;
  f.path_ = path;
  if (err) *err = SysError{};
  return f;
}

File OpenUnshared(const std::string& path, Access access, SysError* err) {
  File f;
  if (InReadOnlyFolder(path)) access = Access::Read;
  const int fd = OpenPlainFile(path, O_NOFOLLOW | (access == Access::Read ? O_RDONLY : O_RDWR), err);
  if (fd < 0) return f;
  f.fd_ = fd;
  f.path_ = path;
  if (err) *err = SysError{};
  return f;
}

namespace {

// An anonymous file in `base`; -1 with errno when none can be made.
int OpenAnonymousIn(const std::string& base) {
  int fd = ::open(base.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Filesystems without O_TMPFILE: a named file unlinked at once.
    std::string tmpl = base + "/korvoXXXXXX";
    fd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd >= 0) unlink(tmpl.c_str());
  }
  return fd;
}

}  // namespace

File OpenTempFile(SysError* err) {
  File f;
  const char* dir = getenv("TMPDIR");
  std::string base = (dir && *dir) ? dir : "/tmp";
  const int fd = OpenAnonymousIn(base);
  if (fd < 0) {
    Fail(err, errno, "create temporary file in", base);
    return f;
  }
  f.fd_ = fd;
  f.path_ = base;
  return f;
}

File OpenScratchFile(const std::string& folder, SysError* err) {
  File f;
  const int fd = OpenAnonymousIn(folder);
  if (fd < 0) {
    Fail(err, errno, "create a scratch file in", folder);
    return f;
  }
  f.fd_ = fd;
  f.path_ = folder;
  f.unobserved_ = true;
  return f;
}

bool IsFileHeld(const std::string& path) {
  SysError err;
  File probe = OpenFile(path, Access::ReadWrite, Share::DenyAll, Disposition::OpenExisting, &err);
  return !probe.IsOpen() && err.SharingViolation();
}

bool DeleteIfUnheld(const std::string& path, SysError* err) {
  SysError e;
  File probe = OpenFile(path, Access::ReadWrite, Share::DenyAll, Disposition::OpenExisting, &e);
  if (!probe.IsOpen()) {
    if (e.code == ENOENT) return true;
    if (err) *err = e;
    return false;
  }
  // While we hold the file denying everything nobody else can claim it; make
  // sure the name still refers to the inode we hold before removing it.
  struct stat held, named;
  if (fstat(probe.Fd(), &held) != 0 || stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
      held.st_dev != named.st_dev) {
    return Fail(err, EBUSY, "delete", path);
  }
  if (RefuseChange(path, "delete", err)) return false;
  NoteChange(path);
  if (unlink(path.c_str()) != 0) return Fail(err, errno, "delete", path);
  return true;
}

}  // namespace plat
