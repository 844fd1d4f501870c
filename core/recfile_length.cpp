// Lengths of record files known inside a write section, so that the size
// check of every record access need not ask the file system each time.
//
// Invariants:
//  1. A length is learnt (measured) and trusted only inside one outermost
//     write section (core::CSync::SectionEpoch): no other program can write
//     the company then, and the next section measures afresh.
//  2. Lengths are kept per file (device and inode), shared by every
//     CRecFile of this program that has the file open, and every checked or
//     raw write through a CRecFile moves the length on.
//  3. Opening, closing, cutting or replacing a record file, and handing out
//     its handle, forget every known length. A short write forgets its file's.
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_map>

#include "core/recfile.h"
#include "core/sync.h"

namespace core {
namespace {

struct FileKey {
  uint64_t dev, ino;
  bool operator==(const FileKey&) const = default;
};

struct FileKeyHash {
  size_t operator()(const FileKey& k) const { return std::hash<uint64_t>()(k.ino * 1000003u ^ k.dev); }
};

struct Known {
  uint64_t epoch = 0;
  int64_t length = -1;
};

// Never destroyed: record files owned by static objects close during exit.
std::unordered_map<FileKey, Known, FileKeyHash>& KnownLengths() {
  static auto* known = new std::unordered_map<FileKey, Known, FileKeyHash>;
  return *known;
}

// lseek to the end costs half an fstat, and record I/O never uses the
// file position.
int64_t Measure(const plat::File& f) {
  if (!f.IsOpen()) return -1;
  off_t end = lseek(f.Fd(), 0, SEEK_END);
  return end < 0 ? f.Size() : int64_t(end);
}

}  // namespace

void ForgetKnownLengths() { KnownLengths().clear(); }

plat::File& CRecFile::GetFile() {
  fileDev_ = fileIno_ = 0;
  ForgetKnownLengths();
  return data_;
}

void CRecFile::LearnFileKey() {
  fileDev_ = fileIno_ = 0;
  struct stat st;
  if (data_.IsOpen() && fstat(data_.Fd(), &st) == 0) {
    fileDev_ = uint64_t(st.st_dev);
    fileIno_ = uint64_t(st.st_ino);
  }
}

int64_t CRecFile::Length() const {
  const uint64_t epoch = Sync().SectionEpoch();
  if (epoch == 0 || fileIno_ == 0 || !data_.IsOpen()) return Measure(data_);
  Known& k = KnownLengths()[FileKey{fileDev_, fileIno_}];
  if (k.epoch != epoch || k.length < 0) {
    k.length = Measure(data_);
    k.epoch = epoch;
  }
  return k.length;
}

void CRecFile::Wrote(int64_t at, size_t bytes, bool ok) {
  if (!ok) {
    NoteRefusedWrite();
    rewriteRefused_ = true;
  }
  auto& known = KnownLengths();
  if (known.empty() || fileIno_ == 0) return;
  auto it = known.find(FileKey{fileDev_, fileIno_});
  if (it == known.end()) return;
  if (!ok || it->second.epoch != Sync().SectionEpoch()) {
    known.erase(it);
    return;
  }
  const int64_t end = at + int64_t(bytes);
  if (end > it->second.length) it->second.length = end;
}

}  // namespace core
