// CJournal: the commit journal (see core/journal.h).
#include "core/journal.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <set>

#include "core/durability.h"
#include "core/global.h"
#include "core/recfile.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/sys/range_lock.h"

namespace core {
namespace {

constexpr uint32_t kMagic = 0x314A564B;      // "KVJ1"
constexpr uint32_t kHeadMagic = 0x484A564B;  // "KVJH"
constexpr size_t kHeadSize = 24;
constexpr int64_t kFirstRecord = 4096;
constexpr int64_t kGrowth = 1 << 20;
constexpr size_t kHashSize = 16;
constexpr size_t kHashed = 20;  // the record's fields before its hash
constexpr size_t kHeaderSize = kHashed + kHashSize;
constexpr size_t kEntryHead = 2 + 8 + 4;  // + the name
// Room for the entries' heads beside the section's bytes.
constexpr size_t kMaxPayload = CJournal::kMaxSectionBytes + (1u << 20);

// The hash of a record: its fields before the hash, then its payload.
void Hash(const uint8_t* head, const uint8_t* payload, size_t n, uint8_t* out) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, kHashSize);
  crypto_generichash_update(&state, head, kHashed);
  crypto_generichash_update(&state, payload, n);
  crypto_generichash_final(&state, out, kHashSize);
}

// A name the journal may write to: a file of the company folder itself. A
// folder inside it may be a link planted to lead out of it; the files in
// such folders sync themselves.
bool SafeName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && name != "." && name != ".." && name != CJournal::kFileName;
}

// Appends and checkpoints take turns on the head's bytes: a checkpoint
// before work outside any section runs without the write lock, beside
// another program's append.
class HeadTurn {
 public:
  explicit HeadTurn(plat::File& f) : f_(f), held_(plat::LockRangeWait(f, 0, kHeadSize, plat::RangeLock::Exclusive)) {}
  ~HeadTurn() {
    if (held_) plat::UnlockRange(f_, 0, kHeadSize);
  }
  HeadTurn(const HeadTurn&) = delete;
  HeadTurn& operator=(const HeadTurn&) = delete;

 private:
  plat::File& f_;
  bool held_;
};

struct Entry {
  std::string name;
  int64_t offset;
  const uint8_t* bytes;
  size_t n;
};

// The entries of one payload; false when it does not parse whole.
bool ParsePayload(const std::vector<uint8_t>& p, uint32_t count, std::vector<Entry>& out) {
  out.clear();
  size_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (p.size() - at < kEntryHead) return false;
    const size_t nameLen = plat::GetU16(p.data(), at);
    if (p.size() - at - 2 < nameLen + 12) return false;
    Entry e;
    e.name.assign(reinterpret_cast<const char*>(p.data() + at + 2), nameLen);
    at += 2 + nameLen;
    e.offset = int64_t(plat::GetU64(p.data(), at));
    e.n = plat::GetU32(p.data(), at + 8);
    at += 12;
    if (!SafeName(e.name) || e.offset < 0 || p.size() - at < e.n) return false;
    e.bytes = p.data() + at;
    at += e.n;
    out.push_back(std::move(e));
  }
  return at == p.size();
}

}  // namespace

CJournal& Journal() {
  static CJournal journal;
  return journal;
}

bool CJournal::InFolder(const std::string& path) const {
  return !folder_.empty() && path.size() > folder_.size() && path.compare(0, folder_.size(), folder_) == 0;
}

void CJournal::OnWrite(const plat::File& file, int64_t offset, size_t n) {
  CJournal& j = Journal();
  if (!j.capturing_) {
    j.Outside(file.Path());
    return;
  }
  if (j.direct_ || j.busy_ || !j.InFolder(file.Path())) return;
  j.capturedBytes_ += n;
  if (j.capturedBytes_ > kMaxSectionBytes) {
    j.SyncFilesItself();
    return;
  }
  try {
    j.ranges_.push_back({&file, offset, n});
  } catch (const std::bad_alloc&) {
    j.SyncFilesItself();
  }
}

void CJournal::OnChange(const std::string& path) {
  CJournal& j = Journal();
  // Also in a section that syncs its files from its start: the journal may
  // still hold records of the file, written back over it after the change.
  if (!j.capturing_)
    j.Outside(path);
  else if (!j.busy_ && j.InFolder(path))
    j.SyncFilesItself();
}

void CJournal::Outside(const std::string& path) {
  // Called after a write (not durable yet) and before a change: once the
  // journal is empty, no record of the file is written back over either.
  if (busy_ || named_.empty() || !InFolder(path)) return;
  // The empty name stands for names that could not be kept.
  if (!named_.count(path.substr(folder_.size())) && !named_.count(std::string())) return;
  Checkpoint();
}

void CJournal::Open(const std::string& companyPath) {
  Close();
  if (companyPath.empty()) return;
  folder_ = companyPath.back() == '/' ? companyPath : companyPath + "/";
  plat::SetWriteObserver(&OnWrite);
  plat::SetChangeObserver(&OnChange);
  const std::string path = folder_ + kFileName;
  const bool existed = plat::FileExists(path);
  file_ = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenAlways);
  if (!file_.IsOpen()) return;
  uint64_t generation = 0;
  int64_t end = 0;
  if (!ReadHead(generation, end)) {
    // New, or not a journal: no record of it can be trusted, and what it
    // held is cut. One that held anything may have held commits the files
    // lack: the books are rebuilt.
    const int64_t size = file_.Size();
    if (size != 0) Global().SetRebuild(CGlobal::kRebuildErrorReport, "the commit journal was damaged");
    busy_ = true;
    const bool made = (size == 0 || file_.Truncate(0)) && WriteHead(1, kFirstRecord) && SyncFile(file_);
    busy_ = false;
    // A record in a journal whose name a power failure could take away
    // would be lost with it.
    if (!made || (!existed && !SyncFolder(companyPath))) file_.Close();
    return;
  }
  Replay();
}

bool CJournal::ReadHead(uint64_t& generation, int64_t& end) {
  uint8_t head[kHeadSize];
  if (file_.ReadAt(head, kHeadSize, 0) != kHeadSize || plat::GetU32(head, 0) != kHeadMagic) return false;
  generation = plat::GetU64(head, 8);
  end = int64_t(plat::GetU64(head, 16));
  return end >= kFirstRecord;
}

bool CJournal::WriteHead(uint64_t generation, int64_t end) {
  uint8_t head[kHeadSize] = {};
  plat::PutU32(head, 0, kHeadMagic);
  plat::PutU64(head, 8, generation);
  plat::PutU64(head, 16, uint64_t(end));
  return file_.WriteAt(head, kHeadSize, 0) == kHeadSize;
}

bool CJournal::Reset() {
  uint64_t generation = 0;
  int64_t end = 0;
  if (!ReadHead(generation, end)) generation = 0;
  if (!WriteHead(generation + 1, kFirstRecord) || !SyncFile(file_)) return false;
  named_.clear();
  return true;
}

void CJournal::Close() {
  file_.Close();
  capturing_ = direct_ = busy_ = torn_ = false;
  end_ = 0;
  ranges_.clear();
  named_.clear();
  capturedBytes_ = 0;
  counts_ = Counts{};
}

template <class OnEntry>
int64_t CJournal::ForEachEntry(const OnEntry& onEntry) {
  const int64_t size = file_.Size();
  uint64_t generation = 0;
  int64_t at = kFirstRecord, hinted = 0;
  if (!ReadHead(generation, hinted)) return at;
  // Nothing past the head's end is a commit: an append the disk did not
  // confirm leaves its record there with the head put back.
  const int64_t limit = std::min(size, hinted);
  std::vector<uint8_t> payload;
  std::vector<Entry> entries;
  uint8_t head[kHeaderSize];
  uint8_t hash[kHashSize];
  while (limit - at >= int64_t(kHeaderSize)) {
    if (file_.ReadAt(head, kHeaderSize, at) != kHeaderSize) break;
    const uint32_t length = plat::GetU32(head, 4);
    const uint32_t count = plat::GetU32(head, 8);
    if (plat::GetU32(head, 0) != kMagic || plat::GetU64(head, 12) != generation || length > kMaxPayload ||
        limit - at - int64_t(kHeaderSize) < length)
      break;
    payload.resize(length);
    if (file_.ReadAt(payload.data(), length, at + int64_t(kHeaderSize)) != length) break;
    Hash(head, payload.data(), length, hash);
    if (std::memcmp(hash, head + kHashed, kHashSize) != 0 || !ParsePayload(payload, count, entries)) break;
    for (const Entry& e : entries) onEntry(e.name, e.offset, e.bytes, e.n);
    at += int64_t(kHeaderSize) + length;
  }
  return at;
}

void CJournal::Replay() {
  HeadTurn turn(file_);
  busy_ = true;
  std::map<std::string, plat::File> files;
  bool failed = false;
  bool any = false;
  try {
    ForEachEntry([&](const std::string& name, int64_t offset, const uint8_t* bytes, size_t n) {
      any = true;
      auto it = files.find(name);
      if (it == files.end()) {
        plat::SysError err;
        plat::File f = plat::OpenUnshared(folder_ + name, plat::Access::ReadWrite, &err);
        // A file gone since holds nothing to bring back.
        if (!f.IsOpen() && err.code != ENOENT) failed = true;
        it = files.emplace(name, std::move(f)).first;
      }
      if (it->second.IsOpen() && it->second.WriteAt(bytes, n, offset) != n) failed = true;
    });
    std::vector<std::string> paths;
    for (auto& [name, f] : files)
      if (f.IsOpen()) paths.push_back(folder_ + name);
    files.clear();
    if (!SyncPaths(paths)) failed = true;
    counts_.replayed += paths.size();
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  // Kept, its records would later be written over changes committed after
  // them: what could not be brought back is rebuilt instead.
  if (failed) Global().SetRebuild(CGlobal::kRebuildErrorReport, "the commit journal could not be written back");
  uint64_t generation = 0;
  int64_t end = 0;
  if ((any || !ReadHead(generation, end) || end != kFirstRecord) && !Reset()) {
    Global().SetRebuild(CGlobal::kRebuildErrorReport, "the commit journal could not be emptied");
    torn_ = true;
  }
  busy_ = false;
}

bool CJournal::Checkpoint() {
  if (!file_.IsOpen()) return true;
  HeadTurn turn(file_);
  uint64_t generation = 0;
  int64_t end = 0;
  if (ReadHead(generation, end) && end == kFirstRecord && !torn_) {
    named_.clear();
    return true;
  }
  busy_ = true;
  bool ok = true;
  try {
    std::set<std::string> names;
    ForEachEntry([&](const std::string& name, int64_t, const uint8_t*, size_t) { names.insert(name); });
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(folder_ + name);
    ok = SyncPaths(paths) && Reset();
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  busy_ = false;
  if (ok) {
    torn_ = false;
    ++counts_.checkpoints;
  }
  return ok;
}

void CJournal::BeginSection() {
  ranges_.clear();
  capturedBytes_ = 0;
  capturing_ = true;
  // Files written before the section began hold writes it did not see.
  direct_ = !file_.IsOpen() || torn_ || WrittenFileCount() > 0;
  if (IsNoFlush() || Global().importing) SyncFilesItself();
}

void CJournal::SyncFilesItself() {
  if (!capturing_) return;
  direct_ = true;
  ranges_.clear();
  Checkpoint();  // tried again at the commit point when it fails
}

bool CJournal::CommitDirect() {
  const bool synced = SyncWrittenFiles();
  // No older record may be written again over what this section synced.
  return Checkpoint() && synced;
}

bool CJournal::Commit() {
  const bool journaling = capturing_ && !direct_ && file_.IsOpen() && !IsNoFlush();
  capturing_ = false;
  if (!journaling) {
    ranges_.clear();
    ++counts_.direct;
    return CommitDirect();
  }
  WriteBackAll();
  const bool kept = !TakeLostHeldWrites();
  std::vector<const plat::File*> files;
  bool direct = false;
  try {
    std::sort(ranges_.begin(), ranges_.end(), [](const Range& a, const Range& b) {
      return a.file != b.file ? std::less<const plat::File*>()(a.file, b.file) : a.offset < b.offset;
    });
    for (const plat::File* f : WrittenFiles()) {
      if (!InFolder(f->Path())) continue;  // synced as before
      const bool seen = std::binary_search(ranges_.begin(), ranges_.end(), Range{f, 0, 0},
                                           [](const Range& a, const Range& b) {
                                             return std::less<const plat::File*>()(a.file, b.file);
                                           });
      if (!seen || SyncWouldFail(f->Path()) || !SafeName(f->Path().substr(folder_.size()))) {
        direct = true;
        break;
      }
      files.push_back(f);
    }
    if (!direct && !files.empty() && !AppendRecord(files)) direct = true;
  } catch (const std::bad_alloc&) {
    direct = true;
  }
  ranges_.clear();
  if (direct) {
    ++counts_.direct;
    return CommitDirect() && kept;
  }
  for (const plat::File* f : files) UnlistWritten(f);
  bool ok = SyncWrittenFiles() && kept;
  if (!files.empty()) ++counts_.journaled;
  // Past its bound the journal is emptied; its records keep the commits
  // durable when that fails.
  if (end_ > kCheckpointBytes) Checkpoint();
  return ok;
}

bool CJournal::CommitUnsynced() {
  capturing_ = false;
  ranges_.clear();
  return !TakeLostHeldWrites();
}

bool CJournal::AppendRecord(const std::vector<const plat::File*>& files) {
  record_.assign(kHeaderSize, 0);
  uint32_t count = 0;
  auto less = [](const Range& a, const Range& b) { return std::less<const plat::File*>()(a.file, b.file); };
  for (const plat::File* f : files) {
    const std::string name = f->Path().substr(folder_.size());
    auto [from, to] = std::equal_range(ranges_.begin(), ranges_.end(), Range{f, 0, 0}, less);
    // Adjacent and overlapping ranges go as one entry, read back once.
    for (auto it = from; it != to;) {
      const int64_t start = it->offset;
      int64_t end = it->offset + int64_t(it->n);
      for (++it; it != to && it->offset <= end; ++it) end = std::max(end, it->offset + int64_t(it->n));
      const size_t n = size_t(end - start);
      const size_t at = record_.size();
      if (at - kHeaderSize + kEntryHead + name.size() + n > kMaxPayload) return false;
      record_.resize(at + kEntryHead + name.size() + n);
      uint8_t* p = record_.data() + at;
      plat::PutU16(p, 0, uint16_t(name.size()));
      std::memcpy(p + 2, name.data(), name.size());
      plat::PutU64(p, 2 + name.size(), uint64_t(start));
      plat::PutU32(p, 10 + name.size(), uint32_t(n));
      if (f->ReadAt(p + kEntryHead + name.size(), n, start) != n) return false;
      ++count;
    }
  }
  HeadTurn turn(file_);
  uint64_t generation = 0;
  int64_t at = 0;
  if (!ReadHead(generation, at)) return false;
  const size_t length = record_.size() - kHeaderSize;
  plat::PutU32(record_.data(), 0, kMagic);
  plat::PutU32(record_.data(), 4, uint32_t(length));
  plat::PutU32(record_.data(), 8, count);
  plat::PutU64(record_.data(), 12, generation);
  Hash(record_.data(), record_.data() + kHeaderSize, length, record_.data() + kHashed);
  const int64_t end = at + int64_t(record_.size());
  busy_ = true;
  bool ok = Grow(end) && file_.WriteAt(record_.data(), record_.size(), at) == record_.size() &&
            WriteHead(generation, end) && SyncFile(file_);
  // A head past what is there would have the next record written after a
  // gap that ends the journal: until a checkpoint empties it, sections
  // sync their own files.
  if (!ok && !WriteHead(generation, at)) torn_ = true;
  busy_ = false;
  if (ok) {
    end_ = end;
    try {
      for (const plat::File* f : files) named_.insert(f->Path().substr(folder_.size()));
    } catch (const std::bad_alloc&) {
      // Unknown names: the next write outside a section empties the journal.
      named_.insert(std::string());
    }
  }
  return ok;
}

bool CJournal::Grow(int64_t end) {
  const int64_t size = file_.Size();
  if (size < 0) return false;
  if (size >= end) return true;
  static const std::vector<uint8_t> zeros(size_t(kGrowth / 16), 0);
  const int64_t target = (end + kGrowth - 1) / kGrowth * kGrowth;
  for (int64_t at = size; at < target;) {
    const size_t n = size_t(std::min<int64_t>(target - at, int64_t(zeros.size())));
    if (file_.WriteAt(zeros.data(), n, at) != n) return false;
    at += int64_t(n);
  }
  return true;
}

}  // namespace core
