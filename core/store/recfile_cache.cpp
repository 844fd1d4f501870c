// What this program knows of its record files beyond one access: each file's
// length and the blocks of it already read, shared by every CRecFile of the
// program that has the file open, so that neither the size check nor a read
// of a record read before asks the file system again, and a walk through a
// file reads it a block at a time.
//
// Invariants:
//  1. Knowledge is trusted only under a view of the company
//     (core::CSync::CacheEpoch): inside a section no other program writes
//     the company, and a view lasts across sections only while the commit
//     counter shows that no other program wrote since, or while every
//     commit since is followed through the journal: each write of it is
//     copied into the blocks it covers and moves the known length on
//     (SeeOtherRecordWrite; files are found by the path they were read by).
//     A new view forgets everything; outside sections lengths are measured and records read
//     from the file at each access. Besides, each section measures a file
//     once at its first access and forgets its blocks when the length moved.
//  2. Writes reach the file at once, except in batch work inside a write
//     section (below). Every checked or raw write through a CRecFile moves
//     its file's known length on and is copied into the cached blocks it
//     covers, inside a view or not, so a cached byte is always the file's
//     byte or a held write of it. A short write forgets its file.
//  3. Every cached block is whole (kBlock bytes) except at most one per file,
//     the tail, which ends where the file ended when it was read. A write
//     that begins past the tail's end drops the tail (the bytes between are
//     not in it); one that begins inside it or at its end extends it.
//  4. Opening, closing, cutting or replacing a record file, and handing out
//     its handle, forget every file.
//  5. Memory is bounded: a block that would take the cache past kMaxBytes
//     first drops every cached block (held bytes written back first).
//  6. Held writes: in batch work (core::IsNoFlush) inside a write section no
//     other program reads or writes the company, so a write is only copied
//     into its blocks, which are marked dirty, and the counter's new count
//     is kept by its table. Held bytes always lie in cached blocks that run
//     from the file's bytes on disk up to its known length, so every byte a
//     section reads is its own latest. WriteBackHeldRecords writes them in
//     file order, a run of adjacent dirty bytes in one call: at the commit
//     point (core::WriteBackAll, before the section's files are synced),
//     when more than kMaxHeld bytes are held, and before any knowledge is
//     dropped or a file is handed out, opened, closed, cut or replaced.
//     Nothing drops a dirty block without writing it back. A write-back the
//     disk refuses is lost to a caller already told it succeeded: the
//     commit point fails (TakeLostHeldWrites) and the next open rebuilds.
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <climits>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/store/recfile.h"
#include "core/store/recfile_first.h"
#include "core/store/sync.h"
#include "platform/sys/hugemem.h"
#include "platform/sys/write_gate.h"

namespace core {

// What the held writes need of the tables that wrote them.
struct HeldWriteAccess {
  static int Fd(const CRecFile& t) { return t.data_.Fd(); }
  static const std::string& Path(const CRecFile& t) { return t.data_.Path(); }
  static void Refuse(CRecFile& t) { t.rewriteRefused_ = true; }
  // False when the disk refused the counter write.
  static bool WriteHeldCount(CRecFile& t) {
    const int32_t count = t.heldCount_;
    t.heldCount_ = -1;
    if (count < 0 || t.WriteCount(count)) return true;
    t.rewriteRefused_ = true;
    return false;
  }
};

namespace {

constexpr int64_t kBlock = 32 * 1024;
// Larger caches cost more in a heap shared with everything else than the
// reads they save (measured with bench/books at 100,000 vouchers).
constexpr size_t kMaxBytes = size_t(64) << 20;
// Held bytes written back early past this bound, well inside kMaxBytes.
constexpr size_t kMaxHeld = size_t(16) << 20;

struct FileKey {
  uint64_t dev, ino;
  bool operator==(const FileKey&) const = default;
};

struct FileKeyHash {
  size_t operator()(const FileKey& k) const { return std::hash<uint64_t>()(k.ino * 1000003u ^ k.dev); }
};

// The blocks' memory: kBlock pieces carved from regions made present when
// taken, and kept for the next block when a block goes. A first touch of a
// fresh page costs more than the read that fills it, so a cache filled
// again after a new view would otherwise spend most of its time in page
// faults. Each region lies on its own 2 MiB boundary and is offered as one
// huge page: where the system grants it, one fault makes the whole region
// present (in a virtual machine, 512 small first touches cost about 4 ms a
// region). Never returned: what is kept is bounded by the most the cache
// held at once (kMaxBytes and a block).
class BlockPool {
 public:
  uint8_t* Take() {
#ifdef __SANITIZE_ADDRESS__
    return new uint8_t[kBlock];  // each block its own allocation, so that misuse is caught
#endif
    if (free_.empty()) Grow();
    uint8_t* p = free_.back();
    free_.pop_back();
    return p;
  }
  void Give(uint8_t* p) {
#ifdef __SANITIZE_ADDRESS__
    delete[] p;
    return;
#endif
    free_.push_back(p);
  }

 private:
  static constexpr size_t kRegion = size_t(2) << 20;
  void Grow() {
    uint8_t* bytes = AlignedRegion();
    if (!bytes) {
      free_.push_back(new uint8_t[kBlock]);  // no region to be had: one block at a time
      return;
    }
    for (size_t off = kRegion; off >= size_t(kBlock); off -= size_t(kBlock)) free_.push_back(bytes + off - kBlock);
  }
  // kRegion bytes, present; null when none.
  static uint8_t* AlignedRegion() {
    uint8_t* bytes = plat::MapHuge(kRegion);
    if (!bytes) return nullptr;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    for (size_t off = 0; off < kRegion; off += page) bytes[off] = 0;
    return bytes;
  }
  std::vector<uint8_t*> free_;
};

// Never destroyed, as the cache.
BlockPool& Pool() {
  static auto* pool = new BlockPool;
  return *pool;
}

struct GiveBack {
  void operator()(uint8_t* p) const { Pool().Give(p); }
};

// A block's bytes from its start: `size` of them are the file's, the room
// is always kBlock (the tail grows in place). Not zeroed: it is read into.
// Bytes [dirtyFrom, dirtyTo) are held: written by `owner`, not yet in the file.
struct Block {
  std::unique_ptr<uint8_t[], GiveBack> bytes{Pool().Take()};
  size_t size = 0;
  size_t dirtyFrom = 0, dirtyTo = 0;
  CRecFile* owner = nullptr;
  bool Dirty() const { return dirtyTo > dirtyFrom; }
};

struct Known {
  std::string path;      // as the first handle that read it named it
  uint64_t section = 0;  // the section that last measured the length
  int64_t length = -1;
  int64_t tail = -1;  // index of the cached block that ends at the file's end, or -1
  std::unordered_map<int64_t, Block> blocks;
  std::vector<int64_t> dirty;  // indexes of the dirty blocks, unordered
};

void WriteBackFile(Known& k);

struct Cache {
  uint64_t epoch = 0;
  size_t bytes = 0;
  size_t held = 0;  // dirty bytes
  std::unordered_map<FileKey, Known, FileKeyHash> files;
  std::unordered_map<std::string, FileKey> byPath;  // each known file's path
  std::vector<CRecFile*> counts;  // tables holding a counter write
  bool lost = false;  // a held write was refused since the last commit point

  void DropBlock(Known& k, int64_t index) {
    auto it = k.blocks.find(index);
    if (it == k.blocks.end()) return;
    if (it->second.Dirty()) {
      WriteBackFile(k);
      it = k.blocks.find(index);
      if (it == k.blocks.end()) return;
    }
    bytes -= it->second.size;
    k.blocks.erase(it);
    if (k.tail == index) k.tail = -1;
  }
  void DropBlocks() {
    if (held > 0) WriteBackHeldRecords();
    for (auto& [key, k] : files) {
      k.blocks.clear();
      k.tail = -1;
    }
    bytes = 0;
  }
  void DropBlocks(Known& k) {
    if (!k.dirty.empty()) WriteBackFile(k);
    for (const auto& [index, block] : k.blocks) bytes -= block.size;
    k.blocks.clear();
    k.tail = -1;
  }
  void Forget(const FileKey& key) {
    auto it = files.find(key);
    if (it == files.end()) return;
    if (!it->second.dirty.empty()) WriteBackFile(it->second);
    for (const auto& [index, block] : it->second.blocks) bytes -= block.size;
    byPath.erase(it->second.path);
    files.erase(it);
  }
  void Clear() {
    if (held > 0 || !counts.empty()) WriteBackHeldRecords();
    files.clear();
    byPath.clear();
    bytes = 0;
  }
};

// Never destroyed: record files owned by static objects close during exit.
Cache& TheCache() {
  static auto* cache = new Cache;
  return *cache;
}

int64_t Measure(const plat::File& f) { return f.IsOpen() ? f.End() : -1; }

// Copies a write of [at, at + n) into the cached blocks it covers.
void Patch(Cache& c, Known& k, const uint8_t* src, int64_t at, size_t n) {
  if (n == 0) return;
  const int64_t end = at + int64_t(n);
  if (k.tail >= 0) {
    auto it = k.blocks.find(k.tail);
    if (it != k.blocks.end() && at > k.tail * kBlock + int64_t(it->second.size)) c.DropBlock(k, k.tail);
  }
  for (int64_t index = at / kBlock; index <= (end - 1) / kBlock; ++index) {
    auto it = k.blocks.find(index);
    if (it == k.blocks.end()) continue;
    Block& block = it->second;
    const int64_t start = index * kBlock;
    const size_t from = size_t(std::max(at, start) - start);
    const size_t to = size_t(std::min(end, start + kBlock) - start);
    if (from > block.size) {
      c.DropBlock(k, index);
      continue;
    }
    if (to > block.size) {
      c.bytes += to - block.size;
      block.size = to;
    }
    std::memcpy(block.bytes.get() + from, src + (start + int64_t(from) - at), to - from);
    if (k.tail == index && int64_t(block.size) == kBlock) k.tail = -1;
  }
}

// Writes `iov[0, n)` at `at`; false when the disk took less.
bool WriteRun(int fd, iovec* iov, int n, int64_t at) {
  while (n > 0) {
    ssize_t r = pwritev(fd, iov, n, at);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    at += r;
    size_t left = size_t(r);
    while (n > 0 && left >= iov->iov_len) {
      left -= iov->iov_len;
      ++iov;
      --n;
    }
    if (n > 0) {
      iov->iov_base = static_cast<uint8_t*>(iov->iov_base) + left;
      iov->iov_len -= left;
    }
  }
  return true;
}

// The file's held bytes, in file order, adjacent dirty bytes in one call.
// A run the disk cuts short is refused as a short write is: counted,
// refusing the rewrite of each table that wrote into it, and the file's
// knowledge is dropped so that it is measured and read again.
void WriteBackFile(Known& k) {
  if (k.dirty.empty()) return;
  Cache& c = TheCache();
  std::vector<int64_t> order;
  order.swap(k.dirty);
  std::sort(order.begin(), order.end());
  std::vector<iovec> iov;
  std::vector<CRecFile*> owners;
  bool failed = false;
  for (size_t i = 0; i < order.size();) {
    Block* first = &k.blocks.at(order[i]);
    const int64_t at = order[i] * kBlock + int64_t(first->dirtyFrom);
    const int fd = HeldWriteAccess::Fd(*first->owner);
    iov.clear();
    owners.clear();
    int64_t index = order[i];
    Block* b = first;
    for (;;) {
      iov.push_back({b->bytes.get() + b->dirtyFrom, b->dirtyTo - b->dirtyFrom});
      if (std::find(owners.begin(), owners.end(), b->owner) == owners.end()) owners.push_back(b->owner);
      const bool toEnd = int64_t(b->dirtyTo) == kBlock;
      c.held -= b->dirtyTo - b->dirtyFrom;
      b->dirtyFrom = b->dirtyTo = 0;
      b->owner = nullptr;
      ++i;
      if (!toEnd || i == order.size() || order[i] != index + 1 || iov.size() >= IOV_MAX) break;
      Block* next = &k.blocks.at(order[i]);
      if (next->dirtyFrom != 0) break;
      index = order[i];
      b = next;
    }
    // Held before its folder was closed to writing (the open's own work
    // before a Read Only Access login): refused with the rest.
    const bool closed = plat::AnyClosedToWriting() && plat::RefuseChange(HeldWriteAccess::Path(*first->owner), "write");
    if (closed || !WriteRun(fd, iov.data(), int(iov.size()), at)) {
      failed = true;
      c.lost = true;
      NoteRefusedWrite();
      for (CRecFile* owner : owners) HeldWriteAccess::Refuse(*owner);
    }
  }
  if (failed) {
    c.DropBlocks(k);
    k.length = -1;
    k.section = ~uint64_t(0);  // measured again at the next access
  }
}

}  // namespace

static WriteBack* writeBackFirst = nullptr;

void SetWriteBackFirst(WriteBack* cache) { writeBackFirst = cache; }

void ClearWriteBackFirst(WriteBack* cache) {
  if (writeBackFirst == cache) writeBackFirst = nullptr;
}

void WriteBackHeldRecords() {
  // Its writes go straight to its file, never through the held records.
  if (writeBackFirst) writeBackFirst->WriteBackNow();
  Cache& c = TheCache();
  // Counters first, as the record writes that raise them write them first.
  std::vector<CRecFile*> counts;
  counts.swap(c.counts);
  for (CRecFile* t : counts)
    if (!HeldWriteAccess::WriteHeldCount(*t)) c.lost = true;
  if (c.held == 0) return;
  for (auto& [key, k] : c.files) WriteBackFile(k);
}

bool TakeLostHeldWrites() {
  Cache& c = TheCache();
  const bool lost = c.lost;
  c.lost = false;
  return lost;
}

void NoteLostHeldWrite() {
  NoteRefusedWrite();
  TheCache().lost = true;
}

void ForgetKnownLengths() { TheCache().Clear(); }

void SeeOtherRecordWrite(const std::string& path, int64_t at, const uint8_t* bytes, size_t n) {
  Cache& c = TheCache();
  auto key = c.byPath.find(path);
  if (key == c.byPath.end() || n == 0) return;
  Known& k = c.files.at(key->second);
  const int64_t end = at + int64_t(n);
  if (k.length >= 0 && end > k.length) k.length = end;
  Patch(c, k, bytes, at, n);
}

plat::File& CRecFile::GetFile() {
  WriteBackHeldRecords();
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

// The file's knowledge under the current view, or null when none may be
// trusted now.
static Known* Trusted(uint64_t dev, uint64_t ino, const plat::File& data) {
  const uint64_t epoch = Sync().CacheEpoch();
  if (epoch == 0 || ino == 0 || !data.IsOpen()) return nullptr;
  Cache& c = TheCache();
  if (c.epoch != epoch) {
    c.Clear();
    c.epoch = epoch;
  }
  const auto [at, fresh] = c.files.try_emplace(FileKey{dev, ino});
  Known& k = at->second;
  if (fresh) {
    k.path = data.Path();
    c.byPath[k.path] = at->first;
  }
  const uint64_t section = Sync().SectionNumber();
  if (k.section != section) {
    // Once a section the length is measured again: a program that wrote
    // without moving the commit counter on (outside a section) is still
    // seen when it changed the file's length.
    k.section = section;
    if (!k.dirty.empty()) WriteBackFile(k);  // never so at a section's start; kept safe
    const int64_t now = Measure(data);
    if (now != k.length) c.DropBlocks(k);
    k.length = now;
  }
  return &k;
}

// Before a handle that trusts nothing looks at the file: it may be one that
// another handle holds writes for.
static void WriteBackForUntrusted() {
  if (TheCache().held > 0) WriteBackHeldRecords();
}

int64_t CRecFile::Length() const {
  FollowRewrite();
  Known* k = Trusted(fileDev_, fileIno_, data_);
  if (k) return k->length;
  WriteBackForUntrusted();
  return Measure(data_);
}

size_t CRecFile::ReadData(uint8_t* buf, size_t n, int64_t at) const {
  FollowRewrite();
  Known* k = at >= 0 ? Trusted(fileDev_, fileIno_, data_) : nullptr;
  if (!k) {
    WriteBackForUntrusted();
    return data_.ReadAt(buf, n, at);
  }
  Cache& c = TheCache();
  size_t done = 0;
  while (done < n) {
    const int64_t pos = at + int64_t(done);
    const int64_t index = pos / kBlock;
    const size_t off = size_t(pos - index * kBlock);
    auto it = k->blocks.find(index);
    if (it == k->blocks.end()) {
      Block block;
      block.size = data_.ReadAt(block.bytes.get(), size_t(kBlock), index * kBlock);
      if (block.size == 0) break;
      if (c.bytes + block.size > kMaxBytes) c.DropBlocks();
      if (int64_t(block.size) < kBlock) {
        if (k->tail >= 0) c.DropBlock(*k, k->tail);
        k->tail = index;
      }
      c.bytes += block.size;
      it = k->blocks.emplace(index, std::move(block)).first;
    }
    const Block& block = it->second;
    if (off >= block.size) break;
    const size_t take = std::min(n - done, block.size - off);
    std::memcpy(buf + done, block.bytes.get() + off, take);
    done += take;
    if (int64_t(block.size) < kBlock && off + take == block.size) break;  // the file's end
  }
  return done;
}

// Held only in batch work inside a write section, when the write begins
// inside what is known of the file or at its end (never leaving a gap).
bool CRecFile::HoldWrite(const void* src, size_t n, int64_t at) {
  if (n == 0 || at < 0 || !IsNoFlush() || Sync().WriteDepth() == 0) return false;
  Known* k = Trusted(fileDev_, fileIno_, data_);
  if (!k || k->length < 0 || at > k->length) return false;
  Cache& c = TheCache();
  const auto* from = static_cast<const uint8_t*>(src);
  const int64_t end = at + int64_t(n);
  // The blocks first, so that a block dropped to make room is not one
  // already written into.
  for (int64_t index = at / kBlock; index <= (end - 1) / kBlock; ++index) {
    const int64_t start = index * kBlock;
    if (auto it = k->blocks.find(index); it != k->blocks.end()) {
      // A cached block holds the file up to its known length.
      if (int64_t(it->second.size) < std::min(kBlock, k->length - start)) return false;
      continue;
    }
    Block block;
    if (start < k->length) {
      // Not cached, so none of it is held: the file has it whole.
      block.size = data_.ReadAt(block.bytes.get(), size_t(std::min(kBlock, k->length - start)), start);
      if (int64_t(block.size) != std::min(kBlock, k->length - start)) return false;
    }
    if (c.bytes + size_t(kBlock) > kMaxBytes) {
      c.DropBlocks();
      return false;
    }
    c.bytes += block.size;
    k->blocks.emplace(index, std::move(block));
  }
  for (int64_t index = at / kBlock; index <= (end - 1) / kBlock; ++index) {
    Block& block = k->blocks.at(index);
    const int64_t start = index * kBlock;
    const size_t lo = size_t(std::max(at, start) - start);
    const size_t hi = size_t(std::min(end, start + kBlock) - start);
    std::memcpy(block.bytes.get() + lo, from + (start + int64_t(lo) - at), hi - lo);
    if (hi > block.size) {
      c.bytes += hi - block.size;
      block.size = hi;
    }
    if (!block.Dirty()) {
      k->dirty.push_back(index);
      block.dirtyFrom = lo;
      block.dirtyTo = hi;
      c.held += hi - lo;
    } else {
      const size_t before = block.dirtyTo - block.dirtyFrom;
      block.dirtyFrom = std::min(block.dirtyFrom, lo);
      block.dirtyTo = std::max(block.dirtyTo, hi);
      c.held += block.dirtyTo - block.dirtyFrom - before;
    }
    block.owner = this;
  }
  if (end >= k->length) {
    // The block that ends the file is the tail when it is not whole.
    k->length = end;
    const int64_t last = (end - 1) / kBlock;
    k->tail = int64_t(k->blocks.at(last).size) < kBlock ? last : -1;
  }
  if (c.held > kMaxHeld) WriteBackHeldRecords();
  return true;
}

bool CRecFile::WriteData(const void* src, size_t bytes, int64_t at) {
  if (HoldWrite(src, bytes, at)) return true;
  // Written at once: what is held goes first, so that no held byte lands
  // over this write later.
  WriteBackForUntrusted();
  const bool ok = data_.WriteAt(src, bytes, at) == bytes;
  Wrote(at, src, bytes, ok);
  return ok;
}

void CRecFile::RaiseCount(int32_t count) {
  if (IsNoFlush() && Sync().WriteDepth() > 0 && ctr_.IsOpen()) {
    // Written back in the order of the last raise: two handles of one table
    // share its counter file, and the latest count must land last.
    Cache& c = TheCache();
    if (c.counts.empty() || c.counts.back() != this) {
      if (heldCount_ >= 0) c.counts.erase(std::find(c.counts.begin(), c.counts.end(), this));
      c.counts.push_back(this);
    }
    heldCount_ = count;
    return;
  }
  // Held counts go first, as held bytes do before a write made at once: an
  // older count written back later would put the counter behind the file.
  if (!TheCache().counts.empty()) WriteBackHeldRecords();
  WriteCount(count);
}

void CRecFile::Wrote(int64_t at, const void* src, size_t bytes, bool ok) {
  if (!ok) {
    NoteRefusedWrite();
    rewriteRefused_ = true;
  }
  Cache& c = TheCache();
  if (c.files.empty()) return;
  if (fileIno_ == 0) {
    // A handed-out handle does not know which file it wrote: the others'
    // blocks of it may be stale now.
    c.Clear();
    return;
  }
  const FileKey key{fileDev_, fileIno_};
  auto it = c.files.find(key);
  if (it == c.files.end()) return;
  if (!ok) {
    c.Forget(key);
    return;
  }
  Known& k = it->second;
  const int64_t end = at + int64_t(bytes);
  if (k.length >= 0 && end > k.length) k.length = end;
  Patch(c, k, static_cast<const uint8_t*>(src), at, bytes);
}

}  // namespace core
