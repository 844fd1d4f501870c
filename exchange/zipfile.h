// A thin layer over minizip for the archives of backups: writing entries
// under '/' names with deflate, reading entry lists, checking entry names and
// extracting entries without ever writing outside the target folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/error.h"

namespace exchange {

// An archive file as minizip reaches it: its path and the first failure of
// its open (a missing file, a link, a pipe or a folder at the path), of a
// write (a full disk, the file size limit) or of its close.
struct ArchiveFile {
  std::string path;
  plat::SysError error;
};

// One entry of a folder listing, in the order the listing returns them:
// sorted by name without case, as every folder listing of the program.
struct DirEntry {
  enum Kind { kFile, kFolder, kLink, kOther };
  std::string name;
  Kind kind = kOther;
};
// The entries of one folder level (not "." and ".."); links are reported as
// links and never followed. Empty when the folder cannot be read; `ok` (when
// given) is then false, unless the folder does not exist at all.
std::vector<DirEntry> ListEntries(const std::string& folder, bool* ok = nullptr);

class ZipWriter {
 public:
  ZipWriter() = default;
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Creates the archive file (an existing plain file is replaced; anything
  // else at the path fails at once). True when open. `fast` deflates at a
  // quick level, each file whole (an archive kept only to undo one
  // operation), else at the default level.
  bool Create(const std::string& path, bool fast = false);
  bool IsOpen() const { return zf_ != nullptr; }
  // Adds "name/" as a folder entry.
  bool AddFolder(const std::string& name);
  // Adds the plain file at `source` under `name` (deflate). A link or a
  // file that cannot be read fails.
  bool AddFile(const std::string& name, const std::string& source);
  // Writes the central directory. With `sync` the file is synced to disk.
  bool Close(bool sync = false);
  // Why the archive file could not be created or written (Ok when it could).
  const plat::SysError& FileError() const { return file_.error; }

 private:
  bool AddWhole(const std::string& name, int fd, size_t size, const void* info);

  void* zf_ = nullptr;
  void* compressor_ = nullptr;  // the whole-file deflate of `fast` archives
  // A buffer on huge pages (a first touch of small pages costs more than
  // the deflate), kept from file to file.
  struct Buffer {
    ~Buffer();
    // At least `want` bytes, the first `keep` kept.
    bool Reserve(size_t want, size_t keep);
    uint8_t* at = nullptr;
    size_t size = 0;
  };
  Buffer in_, out_;  // a file read whole and its deflated bytes
  ArchiveFile file_;
  bool fast_ = false;
};

// Adds the tree of `folder` under `prefix` ("" for the top), in listing
// order, a folder's entry before its contents, leaving out every entry
// whose name `skip` accepts (at every level). Links and other kinds fail
// like unreadable files, so no archive silently lacks an entry. Stops at the
// first entry that cannot be added: false, its relative path in `failed`.
// `added` runs after each file added.
bool ZipAddTree(ZipWriter& zip, const std::string& folder, const std::string& prefix,
                const std::function<bool(const std::string& name)>& skip, const std::function<void()>& added,
                std::string& failed);

// The deepest folder level a company tree may have in an archive: the writer
// refuses a deeper tree (a loop of bind mounts must not run forever), so the
// reader refuses an archive holding one, whose company could never be
// backed up again.
inline constexpr int kMaxTreeDepth = 32;

// The most folders a company's archive holds (each one the archive names,
// and those its files lie in). A company folder holds the folders the
// program makes in it and those its script or a person made to keep files
// in; an archive of very many more is no company's, and a restore that
// planted them would hold every later step over them for minutes.
inline constexpr int kMaxCompanyFolders = 1000;

// The longest entry name extracted; a longer one would not fit the paths a
// company folder is built from and is refused, never cut.
inline constexpr size_t kMaxEntryName = 1023;

// Whether an entry name may be extracted: not empty, not absolute, no drive
// prefix, no ".." component (after '\' became '/'), at most kMaxEntryName bytes.
bool IsSafeEntryName(const std::string& name);

// The name an entry stands for: '\\' as '/', no "." or empty components, no
// trailing '/' ("./sync" is "sync", "a//b/" is "a/b").
std::string PlainEntryName(const std::string& name);
// The folder levels an entry lies below (a folder entry counts itself).
int EntryDepth(const std::string& plainName, bool folder);

class ZipReader {
 public:
  struct Entry {
    std::string name;   // as stored
    bool folder = false;
    bool link = false;  // a Unix symbolic link by its external attributes
    bool encrypted = false;  // flagged encrypted, whatever its bytes hold
    uint64_t size = 0;  // the uncompressed size the archive declares
    // Its modification time (seconds since 1970, from its local DOS date);
    // 0 when it carries no date that reads as one.
    int64_t modified = 0;
  };
  ZipReader() = default;
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Opens an archive that is a plain file (not through a link, never
  // waiting on a pipe). True when its end record was read.
  bool Open(const std::string& path);
  void Close();
  // Why the archive file could not be opened or read (Ok when it could).
  const plat::SysError& FileError() const { return file_.error; }
  // The entry count from the end record; -1 when unknown.
  int64_t Count();
  // Reads the entry list in archive order; false when it cannot be read.
  bool List(std::vector<Entry>& out);
  // Extracts the entry at index `i` of the last List into `target` (a file;
  // folders are made by the caller). Never follows a link at the target.
  // The file is created with the modes the umask gives new files, and an
  // entry that inflates past its declared size fails at that size.
  bool Extract(int64_t i, const std::string& target);
  // Hands the bytes of the entry at index `i` of the last List to `sink`
  // in chunks; false when it does not read whole (its checksum included),
  // inflates past its declared size, or `sink` returns false.
  bool Read(int64_t i, const std::function<bool(const char* bytes, size_t n)>& sink);

  // From now on List and Read give up (false, Stopped() true) once `stop`
  // says so, asked every few hundred entries walked and every chunk read:
  // a reader with a time to keep is not held by an archive of a million
  // entries. None: they run to their end.
  void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
  bool Stopped() const { return stopped_; }

 private:
  bool GoTo(int64_t i);
  // Whether the reader gives up here (asked every `every` calls).
  bool StopNow(int64_t step, int64_t every);

  void* uf_ = nullptr;
  ArchiveFile file_;
  int64_t listed_ = 0;
  int64_t current_ = -1;
  std::function<bool()> stop_;
  bool stopped_ = false;
};

// Whether the file at `path` ends with a zip's end record (and the comment
// it declares): nothing follows the archive, so it carries no trailer,
// whatever its last bytes read as.
bool EndsAtZipEnd(const std::string& path);

// Syncs every file and folder of a tree to disk; true when all synced.
bool SyncTree(const std::string& folder);

}  // namespace exchange
