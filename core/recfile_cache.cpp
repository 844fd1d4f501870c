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
//     counter shows that no other program wrote since. A new view forgets
//     everything; outside sections lengths are measured and records read
//     from the file at each access. Besides, each section measures a file
//     once at its first access and forgets its blocks when the length moved.
//  2. Writes reach the file at once, as without the cache. Every checked or
//     raw write through a CRecFile moves its file's known length on and is
//     copied into the cached blocks it covers, inside a view or not, so a
//     cached byte is always the file's byte. A short write forgets its file.
//  3. Every cached block is whole (kBlock bytes) except at most one per file,
//     the tail, which ends where the file ended when it was read. A write
//     that begins past the tail's end drops the tail (the bytes between are
//     not in it); one that begins inside it or at its end extends it.
//  4. Opening, closing, cutting or replacing a record file, and handing out
//     its handle, forget every file.
//  5. Memory is bounded: a block that would take the cache past kMaxBytes
//     first drops every cached block.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "core/recfile.h"
#include "core/sync.h"

namespace core {
namespace {

constexpr int64_t kBlock = 32 * 1024;
// Larger caches cost more in a heap shared with everything else than the
// reads they save (measured with bench/books at 100,000 vouchers).
constexpr size_t kMaxBytes = size_t(64) << 20;

struct FileKey {
  uint64_t dev, ino;
  bool operator==(const FileKey&) const = default;
};

struct FileKeyHash {
  size_t operator()(const FileKey& k) const { return std::hash<uint64_t>()(k.ino * 1000003u ^ k.dev); }
};

// A block's bytes from its start: `size` of them are the file's, the room
// is always kBlock (the tail grows in place). Not zeroed: it is read into.
struct Block {
  std::unique_ptr<uint8_t[]> bytes{new uint8_t[kBlock]};
  size_t size = 0;
};

struct Known {
  uint64_t section = 0;  // the section that last measured the length
  int64_t length = -1;
  int64_t tail = -1;  // index of the cached block that ends at the file's end, or -1
  std::unordered_map<int64_t, Block> blocks;
};

struct Cache {
  uint64_t epoch = 0;
  size_t bytes = 0;
  std::unordered_map<FileKey, Known, FileKeyHash> files;

  void DropBlock(Known& k, int64_t index) {
    auto it = k.blocks.find(index);
    if (it == k.blocks.end()) return;
    bytes -= it->second.size;
    k.blocks.erase(it);
    if (k.tail == index) k.tail = -1;
  }
  void DropBlocks() {
    for (auto& [key, k] : files) {
      k.blocks.clear();
      k.tail = -1;
    }
    bytes = 0;
  }
  void DropBlocks(Known& k) {
    for (const auto& [index, block] : k.blocks) bytes -= block.size;
    k.blocks.clear();
    k.tail = -1;
  }
  void Forget(const FileKey& key) {
    auto it = files.find(key);
    if (it == files.end()) return;
    for (const auto& [index, block] : it->second.blocks) bytes -= block.size;
    files.erase(it);
  }
  void Clear() {
    files.clear();
    bytes = 0;
  }
};

// Never destroyed: record files owned by static objects close during exit.
Cache& TheCache() {
  static auto* cache = new Cache;
  return *cache;
}

// lseek to the end costs half an fstat, and record I/O never uses the
// file position.
int64_t Measure(const plat::File& f) {
  if (!f.IsOpen()) return -1;
  off_t end = lseek(f.Fd(), 0, SEEK_END);
  return end < 0 ? f.Size() : int64_t(end);
}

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

}  // namespace

void ForgetKnownLengths() { TheCache().Clear(); }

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
  Known& k = c.files[FileKey{dev, ino}];
  const uint64_t section = Sync().SectionNumber();
  if (k.section != section) {
    // Once a section the length is measured again: a program that wrote
    // without moving the commit counter on (outside a section) is still
    // seen when it changed the file's length.
    k.section = section;
    const int64_t now = Measure(data);
    if (now != k.length) c.DropBlocks(k);
    k.length = now;
  }
  return &k;
}

int64_t CRecFile::Length() const {
  Known* k = Trusted(fileDev_, fileIno_, data_);
  return k ? k->length : Measure(data_);
}

size_t CRecFile::ReadData(uint8_t* buf, size_t n, int64_t at) const {
  Known* k = at >= 0 ? Trusted(fileDev_, fileIno_, data_) : nullptr;
  if (!k) return data_.ReadAt(buf, n, at);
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

void CRecFile::Wrote(int64_t at, const void* src, size_t bytes, bool ok) {
  if (!ok) {
    NoteRefusedWrite();
    rewriteRefused_ = true;
  }
  Cache& c = TheCache();
  if (c.files.empty() || fileIno_ == 0) return;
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
