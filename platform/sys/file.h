// Files opened with Windows-style share modes, emulated on POSIX.
//
// Every open of a shared company file announces what it does (read, write)
// and what it refuses to others (deny none, deny write, deny read+write).
// An open is refused when it conflicts with any open already held, by any
// process or by this one, exactly as Windows decides:
//   - it wants an access that some holder denies, or
//   - it denies an access that some holder has.
//
// Emulation with open-file-description locks (fcntl F_OFD_*), which belong
// to one open and conflict between different opens even in one process, and
// vanish when the holder's last descriptor closes or the process dies:
//   bytes kLockBase+1..+4 stand for "reads", "writes", "denies read",
//   "denies write"; a holder keeps a shared lock on each that applies to it.
//   A new open tests the opposing bytes for any holder (F_OFD_GETLK with a
//   write-lock probe), and test-then-take is made atomic across processes by
//   an exclusive lock on byte kLockBase held only for the duration of the open.
// The lock bytes lie far past any real data, so record I/O never touches them.
// A creating open claims only the file that the path still names: one that
// waited while the holder renamed the file away or deleted it (Windows
// refuses both on an open file, POSIX allows them) opens the name afresh.
//
// Record I/O uses pread/pwrite on the descriptor: no user-space buffering, so
// bytes written by one process are seen at once by every other, and Size()
// always counts every write made so far. A handle may instead store its
// writes into a shared map of the file (write maps, below): the same page
// cache, so they too are seen at once, without a system call each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/error.h"

namespace plat {

// The first of the lock bytes (the mutex byte of the scheme above); tests
// hold it to stop an open between finding a file and claiming it.
inline constexpr int64_t kShareLockBase = 0x7FFFFFFF00000000LL;

enum class Access { Read, ReadWrite };
enum class Share { DenyNone, DenyWrite, DenyAll };
enum class Disposition {
  OpenExisting,  // fail when missing
  OpenAlways,    // create when missing, keep content
  CreateAlways,  // create when missing, truncate (after the share check passed)
};

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }

  // Current length in bytes; -1 when the file is closed or cannot be asked.
  int64_t Size() const;
  // The same by a seek to the end (no I/O uses the position), which costs
  // half of asking the file's status.
  int64_t End() const;
  // The length Size or End gave last when they were asked since the last
  // ForgetAskedLengths and nothing was written or cut through this handle
  // since; else Size. Only for a caller that knows no other handle or
  // program moved the length since (the undo of a change section, before
  // the section's first write of the file).
  int64_t AskedSize() const;
  // Positional I/O; returns the bytes moved (short only at end of file or on error).
  size_t ReadAt(void* buf, size_t n, int64_t offset) const;
  size_t WriteAt(const void* buf, size_t n, int64_t offset);
  // Copies [offset, offset + n) from the handle's write map when the map is
  // current, holds the whole range and has been stored into on each of its
  // pages (the same page cache pread reads, with no system call; a page the
  // map has not touched yet costs a fault to read, and a second one for the
  // write that follows, dearer than the pread); false = nothing copied.
  // Like the stores, it relies on no other program cutting the file while
  // maps are open (below).
  bool ReadMapped(void* buf, size_t n, int64_t offset) const;
  // True when [offset, offset + n) lies inside the handle's current write
  // map: a write there is stored into it and leaves the file's length as it
  // is (the map never reaches past the end).
  bool MapHolds(int64_t offset, size_t n) const;
  bool Truncate(int64_t length);
  // Makes written data durable (fdatasync; mapped stores included).
  bool Sync();
  void Close();

  // Lets WriteAt store through a write map while maps are open (below).
  void AllowWriteMap() { mapAllowed_ = true; }
  // The bytes mapped now (0 = none).
  int64_t MappedLength() const { return mapLen_; }

 private:
  bool StoreMapped(const void* buf, size_t n, int64_t offset);
  int64_t Asked(int64_t length) const;
  void Map();
  bool GrowMap(int64_t length);
  void Unmap();
  friend File OpenFile(const std::string&, Access, Share, Disposition, SysError*);
  friend File OpenTempFile(SysError*);
  friend File OpenScratchFile(const std::string&, SysError*);
  friend File OpenUnshared(const std::string&, Access, SysError*);
  int fd_ = -1;
  std::string path_;
  bool mapAllowed_ = false;
  bool unobserved_ = false;  // a scratch file: its writes tell no observer
  uint8_t* map_ = nullptr;
  int64_t mapLen_ = 0;
  mutable int64_t known_ = 0;  // the file's length as far as this handle knows
  mutable uint64_t askedGen_ = 0;  // known_ was asked under this generation
  int64_t triedAt_ = 0;    // its length at the last try to map it (0 = none under mapGen_)
  uint64_t mapGen_ = 0;
  std::vector<uint64_t> stored_;  // per page of the map: stored into through it
};

// Write maps. Between OpenWriteMaps and CloseWriteMaps the caller promises
// that no other program cuts, truncates or replaces a file whose handle
// allows maps (it holds the company's write lock). WriteAt of such a handle
// then stores into a shared map of the file as long as it was at the first
// write (the map grows, keeping its pages, once the file is known to be a
// page or more longer) and tells the write observer as before; past the
// map, pwrite. A file is mapped only on
// a local file system that keeps its written blocks (ext2/3/4, tmpfs) and
// only when it has no holes, so that a store never needs a block the disk
// may not have (which would end the program). A write past the process's
// file size limit (as of OpenWriteMaps) goes to pwrite, which refuses it as
// before. `fresh` drops every map first
// (another program may have cut a file since); so does every cut, truncation,
// removal or rename made by this program (NoteChange).
void OpenWriteMaps(bool fresh);
// Lengths asked before this are asked again (File::AskedSize): a change
// section begins, or its undo put the files back.
void ForgetAskedLengths();
void CloseWriteMaps();

// Observers of writes and of changes to what a path names, for the commit
// journal: `WriteObserver` after every WriteAt that wrote something (the
// bytes written, from `data`), `ChangeObserver` before a file is cut, truncated on open,
// removed, renamed, exchanged or written over whole. Null = none.
using WriteObserver = void (*)(const File& file, const void* data, int64_t offset, size_t n);
using ChangeObserver = void (*)(const std::string& path);
void SetWriteObserver(WriteObserver observer);
void SetChangeObserver(ChangeObserver observer);
// Calls the change observer, if any (for the fs functions).
void NoteChange(const std::string& path);
// For the undo of a change section: `BeforeWriteObserver` just before every
// WriteAt (the range about to be written; false refuses the write, which
// then fails as on a full disk), `CutObserver` where the change observer is
// called. Null = none.
using BeforeWriteObserver = bool (*)(const File& file, int64_t offset, size_t n);
using CutObserver = void (*)(const std::string& path);
void SetBeforeWriteObserver(BeforeWriteObserver observer);
void SetCutObserver(CutObserver observer);
// For tests: a WriteAt for which this returns true writes nothing and fails
// as on a full disk (errno ENOSPC). Null (the default) = none.
using WriteFault = bool (*)(const File& file, int64_t offset, size_t n);
void SetWriteFault(WriteFault fault);

// Opens an existing plain file without claiming a share mode and without
// following a link: for replaying and syncing files whose handles other opens
// (this program's included) hold under share modes that would refuse it.
File OpenUnshared(const std::string& path, Access access, SysError* err = nullptr);

// Opens `path` with an access and share mode. On refusal returns a closed
// File and sets err->code to kSharingViolation (or errno for other failures).
// Only a plain file opens: a symbolic link at `path` is never followed, and
// a link, folder or pipe there fails at once with kNotPlainFile. A reader of
// a file it may only read (no permission, read-only media) gets a
// descriptor open for reading that claims its share all the same.
File OpenFile(const std::string& path, Access access, Share share, Disposition disposition,
              SysError* err = nullptr);

// A folder whose files this program only reads (a company opened read-only
// where it cannot write): every open of a file inside it is for reading,
// whatever access it asks, and one that would create or truncate a file
// fails (EROFS). Empty (the default) = none.
void SetReadOnlyFolder(const std::string& folder);
const std::string& ReadOnlyFolder();

// Opens `path` with open(2) `flags` without waiting, so that a pipe or device
// planted in place of a file never holds the open, and keeps the descriptor
// (switched to waiting I/O, close-on-exec) only when it is a plain file.
// Else -1 with err->code kNotPlainFile when the path names something else (a
// link, with O_NOFOLLOW in `flags`; a folder; a pipe), or errno.
// With O_TRUNC the file is cut only once it has no other name (else
// kOtherNames, the file as it was): see SoleNameRefusal.
int OpenPlainFile(const std::string& path, int flags, SysError* err = nullptr, unsigned mode = 0666);

// The kernel's name of what is open on `fd` (its path as the system
// resolved it when opened, followed through renames since); empty when
// there is none to be had.
std::string DescriptorName(int fd);
// 0 when the plain file open on `fd` has no name but the one it was opened
// by: a single link, and that name not removed or moved since the open.
// When `expected` is given the kernel's name must be exactly it; `folder`,
// when given, is the folder the file was opened in (else the one its name
// says). Else kOtherNames (another name may be one only the program
// writes), or errno.
int SoleNameRefusal(int fd, const std::string& expected = std::string(), int folder = -1);

// An anonymous read-write temporary file, gone when closed.
File OpenTempFile(SysError* err = nullptr);
// An anonymous read-write file in `folder` (on that folder's disk), gone when
// closed or when the process ends. It is the program's own scratch: its
// writes tell no observer (they are no write of the folder's files).
File OpenScratchFile(const std::string& folder, SysError* err = nullptr);

// True when another open (in any process, this one included) holds `path`.
// A missing file is not held.
bool IsFileHeld(const std::string& path);

// Deletes `path` unless another open holds it (Windows refuses to delete an
// open file; the open-company markers rely on that). Verifies that the path
// still names the inode that was tested before unlinking. Returns true when
// the file was deleted or did not exist.
bool DeleteIfUnheld(const std::string& path, SysError* err = nullptr);

}  // namespace plat
