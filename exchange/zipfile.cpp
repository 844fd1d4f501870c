// minizip behind the archive operations of backups and the companion.
#include "exchange/zipfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <unzip.h>
#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/values/textutil.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "platform/sys/hugemem.h"

namespace exchange {
namespace {

// Builds, lists and unpacks zip archives through minizip, and syncs files and folders to disk. A
// ZipWriter is created, given entries singly or by ZipAddTree, then closed. A ZipReader is opened,
// listed and then read by index; GoTo refuses every index until List has set listed_. Both hand
// minizip callbacks that keep the archive file's first failure in their file_ member, so that
// member must stay in place while the archive is open.
constexpr int kChunk = 65536;
// Files up to this size are deflated whole in the quick archives; a larger
// one is streamed.
constexpr uint64_t kWholeMax = uint64_t(256) << 20;
// The high byte 3 names Unix as the host system and the low byte 20 means zip version 2.0. List
// looks for the same 3 before it takes a mode from an entry.
constexpr uLong kMadeByUnix = (3u << 8) | 20u;

bool LessNoCase(const DirEntry& a, const DirEntry& b) {
  return core::FoldCase(a.name) < core::FoldCase(b.name);
}

// The entry's DOS date and time from the file's modification time.
void SetDate(zip_fileinfo& zi, time_t t) {
  struct tm tm {};
  localtime_r(&t, &tm);
  zi.tmz_date.tm_sec = uInt(tm.tm_sec);
  zi.tmz_date.tm_min = uInt(tm.tm_min);
  zi.tmz_date.tm_hour = uInt(tm.tm_hour);
  zi.tmz_date.tm_mday = uInt(tm.tm_mday);
  // The month stays 0 to 11, as minizip counts it, while the year is stored in full: 124 becomes
  // 2024.
  zi.tmz_date.tm_mon = uInt(tm.tm_mon);
  zi.tmz_date.tm_year = uInt(tm.tm_year + 1900);
}

// An entry's DOS date and time as seconds since 1970 (local time, as the
// writer took it); 0 for a date that is none (a DOS date of 0 reads as day
// 0 of month -1).
int64_t EntryTime(const tm_unz& d) {
  if (d.tm_mday < 1 || d.tm_mday > 31 || d.tm_mon > 11 || d.tm_hour > 23 || d.tm_min > 59 || d.tm_sec > 59)
    return 0;
  struct tm tm {};
  tm.tm_year = int(d.tm_year) - 1900;
  tm.tm_mon = int(d.tm_mon);
  tm.tm_mday = int(d.tm_mday);
  tm.tm_hour = int(d.tm_hour);
  tm.tm_min = int(d.tm_min);
  tm.tm_sec = int(d.tm_sec);
  // -1 lets mktime work out whether daylight saving time applied on that date.
  tm.tm_isdst = -1;
  const time_t t = mktime(&tm);
  // A failed conversion (-1) and a time before 1970 both give 0.
  return t < 0 ? 0 : int64_t(t);
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    // write may take fewer bytes than asked, so the loop moves on by what went out. A call
    // interrupted by a signal is repeated; a result of 0 counts as failure, or the loop might
    // never end.
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

// minizip's file access through stdio with two changes: the archive file
// opens only as a plain file, without following a link or waiting on a pipe
// (archives are built and read inside shared folders), and the first failure
// of the file is kept in the ArchiveFile that `opaque` points to.
void Keep(voidpf opaque, int code, const char* op) {
  auto* file = static_cast<ArchiveFile*>(opaque);
  if (file->error.Ok()) plat::Fail(&file->error, code, op, file->path);
}

voidpf ZCALLBACK OpenPlain(voidpf opaque, const void* filename, int mode) {
  if (!filename) return nullptr;
  int flags;
  const char* how;
  // Creating or updating an archive sets the read flag beside the write flag, so both bits are
  // compared together: only a pure read opens read-only.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ) {
    flags = O_RDONLY;
    how = "rb";
  } else if (mode & ZLIB_FILEFUNC_MODE_EXISTING) {
    flags = O_RDWR;
    how = "r+b";
  } else if (mode & ZLIB_FILEFUNC_MODE_CREATE) {
    flags = O_RDWR | O_CREAT | O_TRUNC;
    how = "w+b";
  } else {
    return nullptr;
  }
  auto* file = static_cast<ArchiveFile*>(opaque);
  const int fd = plat::OpenPlainFile(static_cast<const char*>(filename), flags | O_NOFOLLOW, &file->error);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, how);
  if (!f) {
    // Kept before close, which may change errno. A failed fdopen leaves the descriptor for this
    // function to close; after a success the fclose in CloseKept closes it with the stream.
    Keep(opaque, errno, "open");
    close(fd);
  }
  return f;
}

uLong ZCALLBACK WriteKept(voidpf opaque, voidpf stream, const void* buf, uLong size) {
  const size_t n = fwrite(buf, 1, size, static_cast<FILE*>(stream));
  // errno can be 0 after a short write, so EIO gives the failure a code.
  if (n < size) Keep(opaque, errno ? errno : EIO, "write");
  return uLong(n);
}

int ZCALLBACK CloseKept(voidpf opaque, voidpf stream) {
  const int r = fclose(static_cast<FILE*>(stream));
  // Buffered bytes may reach the file only at fclose, so a full disk can show here first; hence
  // the failure is called a write.
  if (r != 0) Keep(opaque, errno ? errno : EIO, "write");
  return r;
}

zlib_filefunc64_def PlainFileFuncs(ArchiveFile& file) {
  zlib_filefunc64_def def;
  // This fills in the whole stdio set, so it must come before the replacements below or it would
  // undo them.
  fill_fopen64_filefunc(&def);
  def.zopen64_file = OpenPlain;
  def.zwrite_file = WriteKept;
  def.zclose_file = CloseKept;
  def.opaque = &file;
  return def;
}

}  // namespace

std::vector<DirEntry> ListEntries(const std::string& folder, bool* ok) {
  std::vector<DirEntry> out;
  if (ok) *ok = true;
  DIR* d = opendir(folder.c_str());
  if (!d) {
    // A folder that does not exist counts as an empty one; any other failure to open it clears
    // *ok.
    if (ok) *ok = errno == ENOENT;
    return out;
  }
  for (;;) {
    // readdir returns null both at the end and on an error. Only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    struct dirent* e = readdir(d);
    if (!e) {
      // A listing cut short must not pass for the whole folder.
      if (errno != 0 && ok) *ok = false;
      break;
    }
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    DirEntry entry{name, DirEntry::kOther};
    // lstat describes a link itself and not its target. An entry it cannot examine stays kOther.
    if (lstat(plat::JoinPath(folder, name).c_str(), &st) == 0) {
      if (S_ISREG(st.st_mode)) entry.kind = DirEntry::kFile;
      else if (S_ISDIR(st.st_mode)) entry.kind = DirEntry::kFolder;
      else if (S_ISLNK(st.st_mode)) entry.kind = DirEntry::kLink;
    }
    out.push_back(std::move(entry));
  }
  closedir(d);
  // Names that differ only in case compare as equal and keep the order in which readdir gave them.
  std::stable_sort(out.begin(), out.end(), LessNoCase);
  return out;
}

// ---- Writing ---------------------------------------------------------------

ZipWriter::~ZipWriter() {
  // An archive still open is finished here, but the result is lost; only Close reports it.
  if (zf_) zipClose(static_cast<zipFile>(zf_), nullptr);
  if (compressor_) libdeflate_free_compressor(static_cast<libdeflate_compressor*>(compressor_));
}

bool ZipWriter::Create(const std::string& path, bool fast) {
  // The open archive is finished before file_ is replaced, because its callbacks still write to
  // that member.
  if (zf_) Close();
  file_ = ArchiveFile{path, {}};
  fast_ = fast;
  zlib_filefunc64_def funcs = PlainFileFuncs(file_);
  zf_ = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &funcs);
  if (!zf_ && file_.error.Ok()) plat::Fail(&file_.error, EIO, "create", path);
  return zf_ != nullptr;
}

bool ZipWriter::AddFolder(const std::string& name) {
  if (!zf_) return false;
  zip_fileinfo zi{};
  SetDate(zi, std::time(nullptr));
  // The Unix mode sits in the upper 16 bits; 0x10 is the DOS folder attribute, for programs that
  // do not read Unix modes.
  zi.external_fa = (uLong(S_IFDIR | 0755) << 16) | 0x10;
  // The slash at the end makes this a folder entry, and List recognises folders by it.
  const std::string entry = name + "/";
  auto zf = static_cast<zipFile>(zf_);
  if (zipOpenNewFileInZip4_64(zf, entry.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0, -MAX_WBITS,
                              DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, 0, 0) != ZIP_OK)
    return false;
  return zipCloseFileInZip(zf) == ZIP_OK;
}

bool ZipWriter::AddFile(const std::string& name, const std::string& source) {
  if (!zf_) return false;
  int fd = plat::OpenPlainFile(source, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st;
  // Asking the open descriptor, not the path, gives the date, mode and size of the very file that
  // is read.
  if (fstat(fd, &st) != 0) {
    close(fd);
    return false;
  }
  zip_fileinfo zi{};
  SetDate(zi, st.st_mtime);
  // The mask keeps the permission bits and drops setuid, setgid and sticky.
  zi.external_fa = uLong(S_IFREG | (st.st_mode & 0777)) << 16;
  auto zf = static_cast<zipFile>(zf_);
  if (fast_ && uint64_t(st.st_size) <= kWholeMax) {
    const bool ok = AddWhole(name, fd, size_t(st.st_size), &zi);
    close(fd);
    return ok;
  }
  // Sizes from 0xFFFFFFFF up do not fit the ordinary 32-bit fields. minizip must know this when
  // the entry is opened, as its local header is written then.
  const int zip64 = st.st_size >= 0xFFFFFFFFLL ? 1 : 0;
  if (zipOpenNewFileInZip4_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              fast_ ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                              kMadeByUnix, 0, zip64) != ZIP_OK) {
    close(fd);
    return false;
  }
  std::vector<char> buf(kChunk);
  bool ok = true;
  for (;;) {
    ssize_t r = read(fd, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    if (zipWriteInFileInZip(zf, buf.data(), unsigned(r)) != ZIP_OK) {
      ok = false;
      break;
    }
  }
  close(fd);
  // The entry is closed even after a failed read or write, so that minizip is not left inside it;
  // the file counts as added only when both went well.
  return zipCloseFileInZip(zf) == ZIP_OK && ok;
}

// The whole file read into memory and deflated in one call (several times
// quicker than the streaming deflate at its quickest level), then stored as
// an ordinary deflated entry with the file's CRC and size.
bool ZipWriter::AddWhole(const std::string& name, int fd, size_t size, const void* info) {
  // Made on first use, shared by the files that follow and freed in the destructor. Level 1 is
  // libdeflate's quickest that still compresses.
  if (!compressor_) compressor_ = libdeflate_alloc_compressor(1);
  auto c = static_cast<libdeflate_compressor*>(compressor_);
  if (!c) return false;
  // The file is read to its end, also when it grew since its size was taken.
  if (!in_.Reserve(size + 1, 0)) return false;
  // The spare byte asked for above lets an unchanged file end without growing the buffer: with 100
  // bytes read, there is still room for the read that returns 0.
  size_t n = 0;
  for (;;) {
    // The size is at least 1 by now, even for an empty file, so doubling always makes room. The n
    // bytes already read are carried over.
    if (n == in_.size && !in_.Reserve(n * 2, n)) return false;
    const ssize_t r = read(fd, in_.at + n, in_.size - n);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    n += size_t(r);
  }
  // Checked again because the file may have grown while it was read; the limit also keeps the
  // packed length within the unsigned passed to minizip.
  if (n > kWholeMax) return false;
  const size_t bound = libdeflate_deflate_compress_bound(c, n);
  if (!out_.Reserve(bound, 0)) return false;
  const size_t packed = libdeflate_deflate_compress(c, in_.at, n, out_.at, bound);
  if (packed == 0) return false;
  const uint32_t crc = libdeflate_crc32(0, in_.at, n);
  auto zf = static_cast<zipFile>(zf_);
  // The 1 after Z_BEST_SPEED opens the entry raw: minizip stores the packed bytes as they are. It
  // cannot know the unpacked size and CRC, so the raw close below must supply them.
  if (zipOpenNewFileInZip4_64(zf, name.c_str(), static_cast<const zip_fileinfo*>(info), nullptr, 0, nullptr, 0,
                              nullptr, Z_DEFLATED, Z_BEST_SPEED, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                              nullptr, 0, kMadeByUnix, 0, 0) != ZIP_OK)
    return false;
  const bool ok = zipWriteInFileInZip(zf, out_.at, unsigned(packed)) == ZIP_OK;
  return zipCloseFileInZipRaw64(zf, n, crc) == ZIP_OK && ok;
}

ZipWriter::Buffer::~Buffer() { plat::UnmapHuge(at, size); }

bool ZipWriter::Buffer::Reserve(size_t want, size_t keep) {
  if (want <= size) return true;
  // The new block is mapped before the old one is released, so a failure leaves the buffer as it
  // was. Only the first `keep` bytes move over; callers about to refill the buffer pass 0.
  uint8_t* grown = plat::MapHuge(want);
  if (!grown) return false;
  if (keep) std::memcpy(grown, at, keep);
  plat::UnmapHuge(at, size);
  at = grown;
  size = want;
  return true;
}

bool ZipWriter::Close(bool sync) {
  if (!zf_) return false;
  const bool ok = zipClose(static_cast<zipFile>(zf_), nullptr) == ZIP_OK;
  // zipClose frees its handle even when it fails, so the pointer is cleared either way; otherwise
  // the destructor would close it a second time.
  zf_ = nullptr;
  if (!ok || !sync) return ok;
  // The stream is already closed, so the file is opened again only to have a descriptor to sync.
  int fd = plat::OpenPlainFile(file_.path, O_RDONLY | O_NOFOLLOW, &file_.error);
  if (fd < 0) return false;
  const bool synced = plat::SyncDescriptor(fd);
  if (!synced) Keep(&file_, errno, "sync");
  close(fd);
  return synced;
}

namespace {

bool AddTree(ZipWriter& zip, const std::string& folder, const std::string& prefix,
             const std::function<bool(const std::string&)>& skip, const std::function<void()>& added,
             std::string& failed, int depth) {
  // The top folder is depth 0. A folder below the limit makes the whole tree fail instead of being
  // left out.
  if (depth > kMaxTreeDepth) {
    failed = prefix;
    return false;
  }
  bool listed = true;
  const std::vector<DirEntry> entries = ListEntries(folder, &listed);
  if (!listed) {
    // A folder whose files cannot be seen would leave them out unnoticed.
    failed = prefix.empty() ? folder : prefix;
    return false;
  }
  for (const DirEntry& e : entries) {
    // `skip` sees the bare name at every depth, not the path; skipping a folder leaves out all it
    // holds.
    if (skip && skip(e.name)) continue;
    const std::string rel = prefix.empty() ? e.name : prefix + "/" + e.name;
    const std::string path = plat::JoinPath(folder, e.name);
    if (e.kind == DirEntry::kFolder) {
      // Each folder gets its own entry ahead of its contents, so empty folders are kept too.
      if (!zip.AddFolder(rel)) {
        failed = rel;
        return false;
      }
      if (!AddTree(zip, path, rel, skip, added, failed, depth + 1)) return false;
    } else {
      // A link or special file fails the tree and is named in `failed`, so nothing is dropped
      // unnoticed.
      if (e.kind != DirEntry::kFile || !zip.AddFile(rel, path)) {
        failed = rel;
        return false;
      }
      if (added) added();
    }
  }
  return true;
}

}  // namespace

bool ZipAddTree(ZipWriter& zip, const std::string& folder, const std::string& prefix,
                const std::function<bool(const std::string& name)>& skip, const std::function<void()>& added,
                std::string& failed) {
  failed.clear();
  return AddTree(zip, folder, prefix, skip, added, failed, 0);
}

// ---- Reading ---------------------------------------------------------------

bool IsSafeEntryName(const std::string& stored) {
  std::string name = stored;
  // Backslashes count as separators here, so "..\x" is refused just like "../x".
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || name[0] == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  if (name.size() > kMaxEntryName || name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b" passes.
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::string PlainEntryName(const std::string& stored) {
  std::string out;
  size_t start = 0;
  while (start <= stored.size()) {
    size_t end = stored.find_first_of("/\\", start);
    if (end == std::string::npos) end = stored.size();
    const std::string part = stored.substr(start, end - start);
    // Empty and "." parts drop out, so "./a//b\c/" becomes "a/b/c". A ".." part is kept; refusing
    // it is the work of IsSafeEntryName.
    if (!part.empty() && part != ".") out += (out.empty() ? "" : "/") + part;
    start = end + 1;
  }
  return out;
}

int EntryDepth(const std::string& plainName, bool folder) {
  if (plainName.empty()) return 0;
  // Counts the folders an entry needs: the file "a/b/c.txt" has three parts and gives 2, and the
  // folder "a/b" also gives 2. The name must come without doubled or trailing slashes, as
  // PlainEntryName returns it.
  const int parts = int(std::count(plainName.begin(), plainName.end(), '/')) + 1;
  return folder ? parts : parts - 1;
}

ZipReader::~ZipReader() { Close(); }

bool ZipReader::Open(const std::string& path) {
  // This also resets listed_, so indexes from an earlier archive are refused until List runs
  // again.
  Close();
  stopped_ = false;
  file_ = ArchiveFile{path, {}};
  zlib_filefunc64_def funcs = PlainFileFuncs(file_);
  uf_ = unzOpen2_64(path.c_str(), &funcs);
  if (!uf_ && file_.error.Ok()) plat::Fail(&file_.error, EINVAL, "read the archive", path);
  return uf_ != nullptr;
}

void ZipReader::Close() {
  if (uf_) unzClose(static_cast<unzFile>(uf_));
  uf_ = nullptr;
  listed_ = 0;
  current_ = -1;
}

int64_t ZipReader::Count() {
  if (!uf_) return -1;
  unz_global_info64 gi;
  if (unzGetGlobalInfo64(static_cast<unzFile>(uf_), &gi) != UNZ_OK) return -1;
  return int64_t(gi.number_entry);
}

bool ZipReader::StopNow(int64_t step, int64_t every) {
  // With `every` at 256, stop_ is asked at steps 0, 256, 512 and so on. Once set, stopped_ holds
  // until the next Open, and later calls fail without asking again.
  if (!stopped_ && stop_ && step % every == 0 && stop_()) stopped_ = true;
  return stopped_;
}

// Entries walked between two looks at the stop.
constexpr int64_t kStopEvery = 256;

bool ZipReader::List(std::vector<Entry>& out) {
  out.clear();
  const int64_t n = Count();
  if (n < 0) return false;
  auto uf = static_cast<unzFile>(uf_);
  for (int64_t i = 0; i < n; ++i) {
    if (StopNow(i, kStopEvery)) return false;
    if ((i == 0 ? unzGoToFirstFile(uf) : unzGoToNextFile(uf)) != UNZ_OK) return false;
    unz_file_info64 fi;
    // The first call only learns the length of the name; the second fetches it into a buffer of
    // that size.
    if (unzGetCurrentFileInfo64(uf, &fi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // The whole name, however long: a cut name would extract somewhere else.
    std::vector<char> name(size_t(fi.size_filename) + 1);
    if (unzGetCurrentFileInfo64(uf, &fi, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
      return false;
    Entry e;
    // Assigned by length, so a zero byte inside the name survives and IsSafeEntryName can refuse
    // it.
    e.name.assign(name.data(), size_t(fi.size_filename));
    e.size = fi.uncompressed_size;
    e.folder = !e.name.empty() && (e.name.back() == '/' || e.name.back() == '\\');
    // The upper half of external_fa is a Unix mode only when the host system is 3, so the link
    // test needs both.
    const unsigned hostOs = unsigned(fi.version >> 8);
    const unsigned mode = unsigned(fi.external_fa >> 16);
    e.link = hostOs == 3 && S_ISLNK(mode);
    // Bit 0: encrypted; bit 6: strong encryption. The reader decrypts
    // nothing, so such an entry is refused by its flag, not by its bytes.
    e.encrypted = (fi.flag & 0x41) != 0;
    e.modified = EntryTime(fi.tmu_date);
    out.push_back(std::move(e));
  }
  listed_ = n;
  // The walk leaves minizip on the last entry, and current_ must match that position for GoTo to
  // step correctly.
  current_ = n > 0 ? n - 1 : -1;
  return true;
}

bool ZipReader::GoTo(int64_t i) {
  if (!uf_ || i < 0 || i >= listed_) return false;
  auto uf = static_cast<unzFile>(uf_);
  // minizip steps forward only: from entry 7, entry 9 takes two steps, while entry 5 means
  // starting again from the first. Reading in rising order avoids these restarts.
  if (current_ < 0 || i < current_) {
    if (unzGoToFirstFile(uf) != UNZ_OK) return false;
    current_ = 0;
  }
  while (current_ < i) {
    if (StopNow(current_, kStopEvery) || unzGoToNextFile(uf) != UNZ_OK) return false;
    ++current_;
  }
  return true;
}

namespace {

// Hands the bytes of the entry the reader has open to `sink`, then closes
// it; false as ZipReader::Read says.
bool ReadOpenEntry(unzFile uf, uint64_t declared, const std::function<bool(const char*, size_t)>& sink) {
  std::vector<char> buf(kChunk);
  bool ok = true;
  uint64_t read = 0;
  for (;;) {
    int r = unzReadCurrentFile(uf, buf.data(), unsigned(buf.size()));
    if (r < 0) ok = false;
    if (r <= 0) break;
    read += uint64_t(r);
    // Tested before the sink is called, so the sink never receives more than the declared size.
    if (read > declared) {  // more than the archive said: a bomb or damage
      ok = false;
      break;
    }
    if (!sink(buf.data(), size_t(r))) {
      ok = false;
      break;
    }
  }
  // A CRC mismatch shows at the close of the entry.
  if (unzCloseCurrentFile(uf) != UNZ_OK) ok = false;
  return ok;
}

}  // namespace

bool ZipReader::Read(int64_t i, const std::function<bool(const char*, size_t)>& sink) {
  if (!GoTo(i)) return false;
  auto uf = static_cast<unzFile>(uf_);
  unz_file_info64 fi;
  if (unzGetCurrentFileInfo64(uf, &fi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  if (unzOpenCurrentFile(uf) != UNZ_OK) return false;
  if (!stop_) return ReadOpenEntry(uf, fi.uncompressed_size, sink);
  // The stop is asked before each chunk (step 0 divides by 1), and a stop ends the read just as a
  // refusal by the sink does.
  return ReadOpenEntry(uf, fi.uncompressed_size,
                       [this, &sink](const char* p, size_t n) { return !StopNow(0, 1) && sink(p, n); });
}

bool ZipReader::Extract(int64_t i, const std::string& target) {
  if (!GoTo(i)) return false;
  auto uf = static_cast<unzFile>(uf_);
  unz_file_info64 fi;
  if (unzGetCurrentFileInfo64(uf, &fi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  // The entry opens before the target is made: one that does not leaves
  // the target as it was.
  if (unzOpenCurrentFile(uf) != UNZ_OK) return false;
  // 0666 under the umask: the modes korvo gives the files it makes itself.
  int fd = plat::OpenPlainFile(target, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
  if (fd < 0) {
    unzCloseCurrentFile(uf);
    return false;
  }
  const bool ok = ReadOpenEntry(uf, fi.uncompressed_size, [fd](const char* p, size_t n) { return WriteAll(fd, p, n); });
  // close is checked because a write error can show only there, and it stands first so that it
  // runs even when ok is false. After a failure the partly written target remains.
  return close(fd) == 0 && ok;
}

bool EndsAtZipEnd(const std::string& path) {
  // The end record: its signature, 16 bytes, the comment's length, the
  // comment (at most 65,535 bytes).
  constexpr size_t kEnd = 22, kMaxComment = 65535;
  // O_NONBLOCK keeps the open from waiting on a pipe; the S_ISREG test then turns the pipe away.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  const int64_t size = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? int64_t(st.st_size) : -1;
  // The record can begin at most 22 + 65535 = 65557 bytes before the end, so no more than that is
  // read.
  const size_t tail = size < 0 ? 0 : size_t(std::min<int64_t>(size, int64_t(kEnd + kMaxComment)));
  std::vector<unsigned char> b(tail);
  const bool read = tail >= kEnd && pread(fd, b.data(), tail, size - int64_t(tail)) == ssize_t(tail);
  close(fd);
  if (!read) return false;
  // Searches backwards from the last place the record fits. A signature alone is not enough: the
  // comment length, low byte first, must end exactly at the end of the file. Without a comment
  // that means a length of 0 at tail - 22.
  for (size_t at = tail - kEnd + 1; at-- > 0;)
    if (b[at] == 'P' && b[at + 1] == 'K' && b[at + 2] == 5 && b[at + 3] == 6 &&
        at + kEnd + (size_t(b[at + 20]) | size_t(b[at + 21]) << 8) == tail)
      return true;
  return false;
}

bool SyncTree(const std::string& folder) {
  bool ok = true;
  for (const DirEntry& e : ListEntries(folder, &ok)) {
    const std::string path = plat::JoinPath(folder, e.name);
    if (e.kind == DirEntry::kFolder) {
      // The recursive call stands first, so a failure elsewhere does not keep this folder from
      // being synced.
      ok = SyncTree(path) && ok;
    } else if (e.kind == DirEntry::kFile) {
      int fd = plat::OpenPlainFile(path, O_RDONLY | O_NOFOLLOW);
      if (fd < 0 || !plat::SyncDescriptor(fd)) ok = false;
      if (fd >= 0) close(fd);
    }
  }
  // The folder itself is synced after its contents, and also when one of them failed; the result
  // still reports that failure.
  return plat::SyncFolder(folder) && ok;
}

}  // namespace exchange
