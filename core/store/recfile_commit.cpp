// The rewrite and cut protocol of record files, and recovery at open.
//
// Invariants (for a table N with data file N and counter file N.ctr):
//  1. N and N.ctr change as a whole only through a commit: the complete new
//     content is first written and synced into N.$$$ (and N.$tr for a
//     rewrite), then the flag file N.$$_ is set to 0xFF and synced, and only
//     then are the temporaries copied over N and N.ctr.
//  2. A flag file that is missing, empty or holds 0x00 means no commit has
//     started: N and N.ctr hold the old content; the temporaries are junk.
//  3. A flag holding 0xFF means the temporaries are complete and durable:
//     copying each one present over its destination, any number of times,
//     gives the new content. The copy is idempotent, so recovery may be
//     interrupted and repeated.
//  4. The flag leaves the 0xFF state (0x00 synced) only after both
//     destinations are copied and synced; then the temporaries are deleted,
//     the flag last, and the folder synced, so a later crash can never
//     replay an old commit over newer writes, and temporaries never outlive
//     their flag.
//  5. A failed or short copy never reports success: the flag stays 0xFF and
//     the temporaries stay, so the next open completes the copy.
//  6. Copies are made in place (the destination keeps its inode): other
//     processes hold the table open and must see the new content.
//
// Order of writes and syncs of EndRewrite (Truncate is the same without .$tr):
//   sync N.$$$, sync N.$tr, sync folder  ->  write 0xFF to N.$$_, sync it
//   -> copy N.$$$ over N, sync N -> copy N.$tr over N.ctr, sync N.ctr
//   -> write 0x00 to N.$$_, sync it -> delete N.$$$, N.$tr, then N.$$_ -> sync folder.
#include "core/store/recfile_commit.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "core/store/durability.h"
#include "core/store/context.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"

namespace core {
namespace {

constexpr size_t kCopyBlock = 64 * 1024;

bool WriteFlag(const std::string& path, uint8_t value) {
  plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone,
                                plat::Disposition::OpenAlways);
  if (!f.IsOpen()) return false;
  return f.WriteAt(&value, 1, 0) == 1 && SyncFile(f);
}

constexpr int kNoFlag = -1;
constexpr int kFlagUnreadable = -2;

// The flag byte; an empty file reads as 0x00 (a crash right after its
// creation, before any commit).
int ReadFlag(const std::string& path) {
  plat::SysError err;
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting, &err);
  if (!f.IsOpen()) return err.code == ENOENT ? kNoFlag : kFlagUnreadable;
  uint8_t value = kFlagPreparing;
  f.ReadAt(&value, 1, 0);
  return value;
}

void RemoveAll(const std::string& base, std::initializer_list<const char*> exts) {
  for (const char* ext : exts) plat::RemoveFile(base + ext);
}

}  // namespace

std::string CompanyFolder() {
  const std::string& p = StoreCtx().CompanyPath();
  return p.empty() ? "." : p;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

CopyResult CopyOver(const std::string& source, const std::string& destination) {
  // The destination's content is replaced in place.
  ForgetKnownLengths();
  plat::SysError err;
  plat::File in = plat::OpenFile(source, plat::Access::Read, plat::Share::DenyNone,
                                 plat::Disposition::OpenExisting, &err);
  if (!in.IsOpen()) return err.code == ENOENT ? CopyResult::kNoSource : CopyResult::kFailed;
  bool created = !plat::FileExists(destination);
  plat::File out = plat::OpenFile(destination, plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenAlways);
  if (!out.IsOpen()) return CopyResult::kFailed;
  int64_t size = in.Size();
  if (size < 0) return CopyResult::kFailed;
  // Written over the old bytes and cut afterwards, so readers in other
  // processes never see an empty table in between.
  std::vector<uint8_t> buf(kCopyBlock);
  for (int64_t at = 0; at < size;) {
    size_t want = size_t(std::min<int64_t>(int64_t(buf.size()), size - at));
    if (in.ReadAt(buf.data(), want, at) != want) return CopyResult::kFailed;
    if (out.WriteAt(buf.data(), want, at) != want) return CopyResult::kFailed;
    at += int64_t(want);
  }
  if (!out.Truncate(size) || !SyncFile(out)) return CopyResult::kFailed;
  if (created && !SyncFolder(FolderOf(destination))) return CopyResult::kFailed;
  return CopyResult::kCopied;
}

bool DropRewrite(const std::string& dataPath) {
  // A flag that stays keeps its new files: they may be a commit to finish.
  if (!plat::RemoveFile(dataPath + kExtFlag)) return false;
  const bool data = plat::RemoveFile(dataPath + kExtNewData);
  return plat::RemoveFile(dataPath + kExtNewCounter) && data;
}

int CopyFileBin(const std::string& source, const std::string& destination) {
  return CopyOver(source, destination) == CopyResult::kCopied ? 1 : 0;
}

// Completes a commit cut short by a crash (flag 0xFF) or drops a rewrite
// that never reached its commit. 0 when a completing copy failed: the table
// is then left alone for the next open to try again.
int CRecFile::Recover() {
  std::string flag = FilePath(kExtFlag);
  int value = ReadFlag(flag);
  if (value == kNoFlag) return 1;
  if (value == kFlagUnreadable) return 0;
  // Where the files are only read nothing is repaired: a rewrite left
  // committed is read from its new files, one left in preparation is
  // ignored, as the next open that can write will do.
  if (StoreCtx().FilesReadOnly()) {
    readsNewFiles_ = value != kFlagPreparing && plat::FileExists(FilePath(kExtNewData));
    newFilesSeenIn_ = Sync().SectionNumber();
    return 1;
  }
  // The crash recovery a table's open needs to be read right, in a company
  // closed to writing too (core/company/company_closed.cpp).
  plat::WriteGatePass recovery;
  if (value != kFlagPreparing) {
    if (CopyOver(FilePath(kExtNewData), DataPath()) == CopyResult::kFailed) return 0;
    if (CopyOver(FilePath(kExtNewCounter), FilePath(kExtCounter)) == CopyResult::kFailed) return 0;
    if (!WriteFlag(flag, kFlagPreparing)) return 0;
  }
  RemoveAll(DataPath(), {kExtNewData, kExtNewCounter, kExtFlag});
  SyncFolder(CompanyFolder());
  return 1;
}

void CRecFile::FollowRewrite() const {
  if (!readsNewFiles_ || newFilesSeenIn_ == Sync().SectionNumber()) return;
  // Reading the table is not a change of it: the handles are swapped here,
  // behind the const readers, as an open would have chosen them.
  CRecFile& self = const_cast<CRecFile&>(*this);
  self.newFilesSeenIn_ = Sync().SectionNumber();
  struct stat st;
  const bool same = ::stat(FilePath(kExtNewData).c_str(), &st) == 0 && uint64_t(st.st_dev) == fileDev_ &&
                    uint64_t(st.st_ino) == fileIno_;
  if (same && ReadFlag(FilePath(kExtFlag)) == kFlagCommitting) return;
  self.readsNewFiles_ = false;
  self.OpenData(newFilesShare_);
  self.OpenCounter();
}

int CRecFile::BeginRewrite() {
  Close();
  // Until the rewrite has begun whole, EndRewrite commits nothing.
  rewriteRefused_ = true;
  // A whole-table save is a write of the books, whatever door asked for it
  // (core/store/section.cpp): refused before anything is written.
  if (RefuseIfBooksClosed()) return 0;
  if (!WriteFlag(FilePath(kExtFlag), kFlagPreparing)) return 0;
  data_ = plat::OpenFile(FilePath(kExtNewData), plat::Access::ReadWrite, plat::Share::DenyNone,
                         plat::Disposition::CreateAlways);
  if (!data_.IsOpen()) return 0;
  ctr_ = plat::OpenFile(FilePath(kExtNewCounter), plat::Access::ReadWrite, plat::Share::DenyNone,
                        plat::Disposition::CreateAlways);
  if (!ctr_.IsOpen()) return 0;
  // A rewrite that puts no record still leaves a valid counter of 0.
  if (!WriteCount(0)) return 0;
  rewriteRefused_ = false;
  return 1;
}

int CRecFile::EndRewrite() {
  if (!data_.IsOpen() && !ctr_.IsOpen()) return 0;
  WriteBackHeldRecords();  // a short write-back refuses the rewrite
  bool synced = dataMark_.Sync() && ctrMark_.Sync();
  bool complete = data_.IsOpen() && ctr_.IsOpen();
  Close();
  if (rewriteRefused_) {
    // A table cut short never replaces the one on disk.
    RemoveAll(DataPath(), {kExtNewData, kExtNewCounter, kExtFlag});
    return 0;
  }
  if (!synced || !complete || !SyncFolder(CompanyFolder())) return 0;
  std::string flag = FilePath(kExtFlag);
  if (!WriteFlag(flag, kFlagCommitting)) return 0;
  if (CopyOver(FilePath(kExtNewData), DataPath()) != CopyResult::kCopied) return 0;
  if (CopyOver(FilePath(kExtNewCounter), FilePath(kExtCounter)) != CopyResult::kCopied) return 0;
  if (!WriteFlag(flag, kFlagPreparing)) return 0;
  RemoveAll(DataPath(), {kExtNewData, kExtNewCounter, kExtFlag});
  return SyncFolder(CompanyFolder()) ? 1 : 0;
}

int CRecFile::Truncate(int32_t n) {
  Close();
  if (n < 0 || recSize_ <= 0) return 0;
  std::string flag = FilePath(kExtFlag);
  if (!WriteFlag(flag, kFlagPreparing)) return 0;
  // A counter left from an abandoned rewrite must not be replayed by this commit.
  plat::RemoveFile(FilePath(kExtNewCounter));
  plat::File out = plat::OpenFile(FilePath(kExtNewData), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::CreateAlways);
  if (!out.IsOpen()) return 0;
  plat::File in = plat::OpenFile(DataPath(), plat::Access::Read, plat::Share::DenyNone,
                                 plat::Disposition::OpenExisting);
  if (!in.IsOpen()) return 0;
  const int64_t total = int64_t(n) * recSize_;
  std::vector<uint8_t> buf(std::max<size_t>(kCopyBlock / size_t(recSize_), 1) * size_t(recSize_));
  for (int64_t at = 0; at < total;) {
    size_t want = size_t(std::min<int64_t>(int64_t(buf.size()), total - at));
    if (in.ReadAt(buf.data(), want, at) != want) return 0;
    if (out.WriteAt(buf.data(), want, at) != want) return 0;
    at += int64_t(want);
  }
  bool synced = SyncFile(out);
  out.Close();
  in.Close();
  if (!synced || !SyncFolder(CompanyFolder())) return 0;
  if (!WriteFlag(flag, kFlagCommitting)) return 0;
  if (CopyOver(FilePath(kExtNewData), DataPath()) != CopyResult::kCopied) return 0;
  if (!WriteFlag(flag, kFlagPreparing)) return 0;
  RemoveAll(DataPath(), {kExtNewData, kExtFlag});
  return SyncFolder(CompanyFolder()) ? 1 : 0;
}

}  // namespace core
