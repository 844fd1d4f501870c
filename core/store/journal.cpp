// CJournal: the commit journal (see core/store/journal.h).
#include "core/store/journal.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <set>

#include "core/store/durability.h"
#include "core/store/context.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"

namespace core {
namespace {

constexpr uint32_t kMagic = 0x314A564B;      // "KVJ1"
constexpr uint32_t kHeadMagic = 0x484A564B;  // "KVJH"
constexpr size_t kHeadSize = 16;
constexpr int64_t kFirstRecord = 4096;
constexpr int64_t kGrowth = 1 << 20;
constexpr size_t kHashSize = 16;
constexpr size_t kHashed = 20;  // the record's fields before its hash
constexpr size_t kHeaderSize = kHashed + kHashSize;
constexpr size_t kEntryHead = 2 + 8 + 4;  // + the name
constexpr size_t kTrailer = 4;            // the section's commit
// Room for the entries' heads beside the section's bytes.
constexpr size_t kMaxEntries = CJournal::kMaxSectionBytes + (1u << 20);
// A record's payload at most: its entries, then the trailer.
constexpr size_t kMaxPayload = kMaxEntries + kTrailer;

// The hash of a record: its fields before the hash, then its payload.
void Hash(const uint8_t* head, const uint8_t* payload, size_t n, uint8_t* out) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, kHashSize);
  crypto_generichash_update(&state, head, kHashed);
  crypto_generichash_update(&state, payload, n);
  crypto_generichash_final(&state, out, kHashSize);
}

// A name the journal may write to: a file of the company folder itself (a
// link planted in the folder could take a path through a subfolder
// elsewhere; files in subfolders sync themselves).
bool SafeName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." && name != CJournal::kFileName &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// Files of the locking protocol, written outside the sections by design;
// they hold nothing of the books.
bool IsLockFile(const std::string& name) {
  return name == "sync" || name == "commits" || name == "qlock" || name == "access" || name == "exUser" ||
         name == CJournal::kFileName;
}

// A write outside any section to a file that a record may name empties the
// journal first. Files of the locking protocol hold nothing a record
// writes, and no record names a file in a subfolder (the kept books, which
// a section's commit refreshes after its record): no replay writes over
// them.
bool NeedsCheckpoint(const std::string& name) { return !IsLockFile(name) && name.find('/') == std::string::npos; }

struct Entry {
  std::string name;
  int64_t offset;
  const uint8_t* bytes;
  size_t n;
};

// The entries of one payload and the commit it follows (0 when it names
// none); false when it does not parse whole.
bool ParsePayload(const std::vector<uint8_t>& p, uint32_t count, std::vector<Entry>& out, uint32_t& commit) {
  out.clear();
  commit = 0;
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
  if (p.size() - at == kTrailer) {
    commit = plat::GetU32(p.data(), at);
    at += kTrailer;
  }
  return at == p.size();
}

// The parts of [from, to) that no span of `cover` (disjoint, by start)
// holds.
std::vector<std::pair<int64_t, int64_t>> Uncovered(const std::map<int64_t, int64_t>& cover, int64_t from,
                                                    int64_t to) {
  std::vector<std::pair<int64_t, int64_t>> out;
  auto it = cover.upper_bound(from);
  if (it != cover.begin()) from = std::max(from, std::prev(it)->second);
  for (; from < to; ++it) {
    if (it == cover.end() || it->first >= to) {
      out.emplace_back(from, to);
      break;
    }
    if (it->first > from) out.emplace_back(from, it->first);
    from = std::max(from, it->second);
  }
  return out;
}

void Cover(std::map<int64_t, int64_t>& cover, int64_t from, int64_t to) {
  auto it = cover.upper_bound(from);
  if (it != cover.begin() && std::prev(it)->second >= from) {
    --it;
    from = it->first;
    to = std::max(to, it->second);
    it = cover.erase(it);
  }
  while (it != cover.end() && it->first <= to) {
    to = std::max(to, it->second);
    it = cover.erase(it);
  }
  cover[from] = to;
}

}  // namespace

CJournal& Journal() {
  static CJournal journal;
  return journal;
}

bool CJournal::InFolder(const std::string& path) const {
  return !folder_.empty() && path.size() > folder_.size() && path.compare(0, folder_.size(), folder_) == 0;
}

void CJournal::OnWrite(const plat::File& file, const void* data, int64_t offset, size_t n) {
  CJournal& j = Journal();
  if (!j.capturing_) {
    if (!j.busy_ && j.file_.IsOpen() && !StoreCtx().networkFlag && Sync().WriteDepth() == 0 && j.InFolder(file.Path()) &&
        NeedsCheckpoint(file.Path().substr(j.folder_.size())))
      j.Checkpoint();
    return;
  }
  if (j.direct_ || j.busy_) return;
  if (!j.InFolder(file.Path())) {
    j.partial_ = true;
    return;
  }
  // Files in subfolders are synced, not journaled: the record will not
  // hold this write.
  if (file.Path().find('/', j.folder_.size()) != std::string::npos) j.partial_ = true;
  if (j.bytes_.size() + n > kMaxSectionBytes) {
    j.SyncFilesItself();
    return;
  }
  try {
    const uint32_t source = j.SourceOf(file);
    const size_t at = j.bytes_.size();
    j.bytes_.resize(at + n);
    std::memcpy(j.bytes_.data() + at, data, n);
    j.ranges_.push_back({source, offset, n, at});
  } catch (const std::bad_alloc&) {
    j.SyncFilesItself();
  }
}

uint32_t CJournal::SourceOf(const plat::File& file) {
  auto same = [&](const Source& s) { return s.file == &file && s.path == file.Path(); };
  if (lastSource_ < sources_.size() && same(sources_[lastSource_])) return lastSource_;
  for (uint32_t i = 0; i < sources_.size(); ++i)
    if (same(sources_[i])) return lastSource_ = i;
  sources_.push_back({&file, file.Path()});
  return lastSource_ = uint32_t(sources_.size() - 1);
}

void CJournal::Forget() {
  sources_.clear();
  ranges_.clear();
  bytes_.clear();
  lastSource_ = 0;
}

void CJournal::OnChange(const std::string& path) {
  CJournal& j = Journal();
  if (j.busy_ || !j.InFolder(path)) return;
  if (j.capturing_) {
    j.SyncFilesItself();
  } else if (j.file_.IsOpen() && !StoreCtx().networkFlag && Sync().WriteDepth() == 0 &&
             NeedsCheckpoint(path.substr(j.folder_.size()))) {
    j.Checkpoint();
  }
}

void CJournal::Open(const std::string& companyPath) {
  Close();
  if (companyPath.empty()) return;
  folder_ = companyPath.back() == '/' ? companyPath : companyPath + "/";
  plat::SetWriteObserver(&OnWrite);
  plat::SetChangeObserver(&OnChange);
  const std::string path = folder_ + kFileName;
  if (plat::InClosedFolder(path)) {
    OpenToRead(companyPath);
    return;
  }
  const bool existed = plat::FileExists(path);
  file_ = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenAlways);
  if (!file_.IsOpen()) return;
  uint64_t generation = 0;
  if (!ReadHead(generation)) {
    // New, or not a journal: no record of it can be trusted. A damaged
    // one may have held commits the files lack: the books are rebuilt. Its
    // records go before a head is written, so none of them comes back.
    busy_ = true;
    if (file_.Size() != 0) StoreCtx().SetRebuild(StoreContext::kRebuildErrorReport, "the commit journal was damaged");
    const bool made = file_.Truncate(0) && WriteHead(1) && SyncFile(file_);
    busy_ = false;
    // A record in a journal whose name a power failure could take away
    // would be lost with it.
    if (!made || (!existed && !SyncFolder(companyPath))) file_.Close();
    return;
  }
  Replay();
}

void CJournal::OpenToRead(const std::string& companyPath) {
  Close();
  if (companyPath.empty()) return;
  folder_ = companyPath.back() == '/' ? companyPath : companyPath + "/";
  file_ = plat::OpenFile(folder_ + kFileName, plat::Access::Read, plat::Share::DenyNone,
                         plat::Disposition::OpenExisting);
  if (!file_.IsOpen()) return;
  readOnly_ = true;
  uint64_t generation = 0;
  const char* why = nullptr;
  if (!ReadHead(generation)) {
    if (file_.Size() != 0) why = "the commit journal was damaged";
  } else if (!FilesHoldRecords()) {
    why = "the commit journal holds changes its files lack";
  }
  if (!why) return;
  StoreCtx().SetRebuild(StoreContext::kRebuildErrorReport, why);
  file_.Close();
}

bool CJournal::FilesHoldRecords() {
  struct Piece {
    std::string name;
    int64_t offset;
    std::vector<uint8_t> bytes;
  };
  std::vector<Piece> pieces;
  std::map<std::string, std::map<int64_t, int64_t>> covered;
  std::map<std::string, plat::File> files;
  std::vector<uint8_t> held;
  try {
    ForEachEntry([&](const std::string& name, int64_t offset, const uint8_t* bytes, size_t n) {
      pieces.push_back({name, offset, std::vector<uint8_t>(bytes, bytes + n)});
    });
    // From the last record back: a byte a later record writes is that
    // record's to hold.
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
      auto it = files.find(p->name);
      if (it == files.end()) {
        plat::SysError err;
        plat::File f = plat::OpenFile(folder_ + p->name, plat::Access::Read, plat::Share::DenyNone,
                                      plat::Disposition::OpenExisting, &err);
        // A file gone since holds nothing to bring back.
        if (!f.IsOpen() && err.code != ENOENT) return false;
        it = files.emplace(p->name, std::move(f)).first;
      }
      if (!it->second.IsOpen()) continue;
      const int64_t end = p->offset + int64_t(p->bytes.size());
      std::map<int64_t, int64_t>& cover = covered[p->name];
      for (const auto& [from, to] : Uncovered(cover, p->offset, end)) {
        held.resize(size_t(to - from));
        if (it->second.ReadAt(held.data(), held.size(), from) != held.size() ||
            std::memcmp(held.data(), p->bytes.data() + (from - p->offset), held.size()) != 0)
          return false;
      }
      Cover(cover, p->offset, end);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CJournal::ReadHead(uint64_t& generation) {
  uint8_t head[kHeadSize];
  if (file_.ReadAt(head, kHeadSize, 0) != kHeadSize || plat::GetU32(head, 0) != kHeadMagic) return false;
  generation = plat::GetU64(head, 8);
  return true;
}

bool CJournal::WriteHead(uint64_t generation) {
  uint8_t head[kHeadSize] = {};
  plat::PutU32(head, 0, kHeadMagic);
  plat::PutU64(head, 8, generation);
  return file_.WriteAt(head, kHeadSize, 0) == kHeadSize;
}

bool CJournal::Reset() {
  uint64_t generation = 0;
  if (!ReadHead(generation)) generation = 0;
  if (!WriteHead(generation + 1) || !SyncFile(file_)) {
    // Which head the disk holds is not known: until a checkpoint confirms
    // one, sections sync their own files and nothing is appended after
    // records the head may no longer name.
    torn_ = true;
    endKnown_ = false;
    return false;
  }
  end_ = kFirstRecord;
  endGeneration_ = generation + 1;
  return true;
}

bool CJournal::ReadRecord(int64_t at, uint64_t generation, std::vector<uint8_t>& payload, uint32_t& count) {
  uint8_t head[kHeaderSize];
  uint8_t hash[kHashSize];
  if (file_.ReadAt(head, kHeaderSize, at) != kHeaderSize) return false;
  const uint32_t length = plat::GetU32(head, 4);
  count = plat::GetU32(head, 8);
  if (plat::GetU32(head, 0) != kMagic || plat::GetU64(head, 12) != generation || length > kMaxPayload) return false;
  payload.resize(length);
  if (file_.ReadAt(payload.data(), length, at + int64_t(kHeaderSize)) != length) return false;
  Hash(head, payload.data(), length, hash);
  return std::memcmp(hash, head + kHashed, kHashSize) == 0;
}

bool CJournal::Follow(bool known, uint32_t from, uint32_t to) {
  uint64_t generation = 0;
  if (!file_.IsOpen() || !ReadHead(generation)) {
    endKnown_ = false;
    return false;
  }
  const bool same = endGeneration_ == generation && end_ >= kFirstRecord;
  bool following = known && same && endKnown_ && endCommit_ == from && !torn_;
  int64_t at = same ? end_ : kFirstRecord;
  uint32_t last = from;
  std::vector<uint8_t> payload;
  std::vector<Entry> entries;
  uint32_t count = 0, commit = 0;
  try {
    while (ReadRecord(at, generation, payload, count)) {
      // A commit missing (made without a record, or by a record that does
      // not hold all of it) ends the following; the walk goes on to the end.
      if (following && (!ParsePayload(payload, count, entries, commit) || commit != last + 1)) following = false;
      if (following) {
        for (const Entry& e : entries) SeeOtherWrite(folder_ + e.name, e.offset, e.bytes, e.n);
        last = commit;
      }
      at += int64_t(kHeaderSize + payload.size());
    }
  } catch (const std::bad_alloc&) {
    endKnown_ = false;
    return false;
  }
  end_ = at;
  endGeneration_ = generation;
  endCommit_ = to;
  endKnown_ = to != 0;
  return following && last == to;
}

int64_t CJournal::FindEnd(uint64_t generation) {
  // From this program's last append on: records the others appended since.
  int64_t at = endGeneration_ == generation && end_ >= kFirstRecord ? end_ : kFirstRecord;
  std::vector<uint8_t> payload;
  uint32_t count = 0;
  while (ReadRecord(at, generation, payload, count)) at += int64_t(kHeaderSize + payload.size());
  return at;
}

void CJournal::Close() {
  file_.Close();
  capturing_ = direct_ = busy_ = torn_ = readOnly_ = false;
  end_ = size_ = 0;
  endGeneration_ = 0;
  endCommit_ = 0;
  endKnown_ = partial_ = false;
  Forget();
  counts_ = Counts{};
}

template <class OnEntry>
void CJournal::ForEachEntry(const OnEntry& onEntry) {
  uint64_t generation = 0;
  int64_t at = kFirstRecord;
  if (!ReadHead(generation)) return;
  std::vector<uint8_t> payload;
  std::vector<Entry> entries;
  uint32_t count = 0, commit = 0;
  while (ReadRecord(at, generation, payload, count) && ParsePayload(payload, count, entries, commit)) {
    for (const Entry& e : entries) onEntry(e.name, e.offset, e.bytes, e.n);
    at += int64_t(kHeaderSize + payload.size());
  }
}

void CJournal::Replay() {
  // Brings the files to what was last committed: the crash recovery an
  // open needs, in a company closed to writing too.
  plat::WriteGatePass recovery;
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
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  // Kept, its records would later be written over changes committed after
  // them: what could not be brought back is rebuilt instead.
  if (failed) StoreCtx().SetRebuild(StoreContext::kRebuildErrorReport, "the commit journal could not be written back");
  uint64_t generation = 0;
  if ((any || !ReadHead(generation)) && !Reset()) {
    StoreCtx().SetRebuild(StoreContext::kRebuildErrorReport, "the commit journal could not be emptied");
    torn_ = true;
  }
  busy_ = false;
}

bool CJournal::Checkpoint() {
  if (!file_.IsOpen() || readOnly_) return true;
  uint64_t generation = 0;
  std::vector<uint8_t> first;
  uint32_t count = 0;
  if (!torn_ && ReadHead(generation) && !ReadRecord(kFirstRecord, generation, first, count)) return true;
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
  Forget();
  capturing_ = true;
  partial_ = false;
  // Files written before the section began hold writes it did not see.
  direct_ = !file_.IsOpen() || readOnly_ || torn_ || WrittenFileCount() > 0;
  if (IsNoFlush() || StoreCtx().importing) SyncFilesItself();
}

void CJournal::SyncFilesItself() {
  if (!capturing_) return;
  // Its files are synced at its commit: a sync of a file written through a
  // map must take every page's map entry back (a processor-wide flush each),
  // dearer than the writes' calls.
  plat::CloseWriteMaps();
  direct_ = true;
  Forget();
  Checkpoint();  // tried again at the commit point when it fails
}

bool CJournal::CommitDirect() {
  const bool synced = SyncWrittenFiles();
  // No older record may be written again over what this section synced.
  return Checkpoint() && synced;
}

void CJournal::Committed() {
  const uint32_t commit = Sync().SectionCommit();
  if (endKnown_ && commit != 0 && endCommit_ + 1 == commit)
    endCommit_ = commit;
  else
    endKnown_ = false;
}

bool CJournal::Commit() {
  const bool journaling = capturing_ && !direct_ && file_.IsOpen() && !IsNoFlush();
  if (!journaling) {
    capturing_ = false;
    Forget();
    ++counts_.direct;
    const bool ok = CommitDirect();
    Committed();
    return ok;
  }
  // Whatever a write-back cache still held is noted as the rest.
  WriteBackAll();
  const bool kept = !TakeLostHeldWrites();
  capturing_ = false;
  if (direct_) {  // the write-back went past what a record holds
    Forget();
    ++counts_.direct;
    const bool ok = CommitDirect() && kept;
    Committed();
    return ok;
  }
  // Every file the section wrote, through any handle (one closed since,
  // and synced then, included: an older record must not undo it).
  std::vector<std::string> paths;
  std::vector<const plat::File*> listed;
  bool direct = false;
  try {
    for (const Source& src : sources_)
      if (std::find(paths.begin(), paths.end(), src.path) == paths.end()) paths.push_back(src.path);
    // Files in subfolders are synced as before.
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const std::string& path) { return !SafeName(path.substr(folder_.size())); }),
                paths.end());
    for (const std::string& path : paths)
      if (SyncWouldFail(path)) direct = true;
    for (const plat::File* f : WrittenFiles()) {
      if (!InFolder(f->Path()) || !SafeName(f->Path().substr(folder_.size()))) continue;
      // Written unseen: before the section began.
      if (std::find(paths.begin(), paths.end(), f->Path()) == paths.end()) direct = true;
      listed.push_back(f);
    }
    if (!direct && !paths.empty() && !AppendRecord(paths)) direct = true;
  } catch (const std::bad_alloc&) {
    direct = true;
  }
  Forget();
  if (direct) {
    ++counts_.direct;
    const bool ok = CommitDirect() && kept;
    Committed();
    return ok;
  }
  // An append moved the end on itself.
  if (paths.empty()) Committed();
  for (const plat::File* f : listed) UnlistWritten(f);
  bool ok = SyncWrittenFiles() && kept;
  if (!paths.empty()) ++counts_.journaled;
  // Past its bound the journal is emptied; its records keep the commits
  // durable when that fails.
  if (end_ > kCheckpointBytes) Checkpoint();
  return ok;
}

bool CJournal::CommitUnsynced() {
  capturing_ = false;
  Forget();
  Committed();
  return !TakeLostHeldWrites();
}

bool CJournal::AppendRecord(const std::vector<std::string>& paths) {
  record_.assign(kHeaderSize, 0);
  uint32_t count = 0;
  std::vector<uint32_t> writes;  // the file's writes through any handle, in the order made
  std::vector<char> sameFile;    // per source: a handle of this file
  std::vector<std::pair<int64_t, int64_t>> extents;
  for (const std::string& path : paths) {
    const std::string name = path.substr(folder_.size());
    sameFile.assign(sources_.size(), 0);
    for (size_t i = 0; i < sources_.size(); ++i) sameFile[i] = sources_[i].path == path;
    writes.clear();
    for (uint32_t i = 0; i < ranges_.size(); ++i)
      if (sameFile[ranges_[i].source]) writes.push_back(i);
    // Overlapping and adjacent writes make one entry.
    extents.clear();
    for (uint32_t i : writes) extents.emplace_back(ranges_[i].offset, ranges_[i].offset + int64_t(ranges_[i].n));
    std::sort(extents.begin(), extents.end());
    size_t kept = 0;
    for (const auto& e : extents) {
      if (kept > 0 && e.first <= extents[kept - 1].second)
        extents[kept - 1].second = std::max(extents[kept - 1].second, e.second);
      else
        extents[kept++] = e;
    }
    extents.resize(kept);
    std::vector<size_t> placed(extents.size());  // where each extent's bytes start in record_
    for (size_t k = 0; k < extents.size(); ++k) {
      const auto [start, end] = extents[k];
      const size_t n = size_t(end - start);
      const size_t at = record_.size();
      if (at - kHeaderSize + kEntryHead + name.size() + n > kMaxEntries) return false;
      record_.resize(at + kEntryHead + name.size() + n);
      uint8_t* p = record_.data() + at;
      plat::PutU16(p, 0, uint16_t(name.size()));
      std::memcpy(p + 2, name.data(), name.size());
      plat::PutU64(p, 2 + name.size(), uint64_t(start));
      plat::PutU32(p, 10 + name.size(), uint32_t(n));
      placed[k] = at + kEntryHead + name.size();
      ++count;
    }
    // The writes in the order made: a later one over an earlier one.
    for (uint32_t i : writes) {
      const Range& r = ranges_[i];
      const size_t k = size_t(std::upper_bound(extents.begin(), extents.end(), std::make_pair(r.offset, std::numeric_limits<int64_t>::max())) -
                              extents.begin()) - 1;
      std::memcpy(record_.data() + placed[k] + size_t(r.offset - extents[k].first), bytes_.data() + r.at, r.n);
    }
  }
  // The section's commit, for the programs that follow the journal: only
  // when the record holds every write the section made.
  const uint32_t commit = Sync().SectionCommit();
  const size_t trailer = record_.size();
  record_.resize(trailer + kTrailer);
  plat::PutU32(record_.data(), trailer, partial_ ? 0 : commit);
  // The end known as of the commit before this section's is still the end:
  // no other program appends or empties the journal under this one's lock.
  uint64_t generation = endGeneration_;
  int64_t at = end_;
  if (!endKnown_ || commit == 0 || endCommit_ + 1 != commit || at < kFirstRecord) {
    if (!ReadHead(generation)) return false;
    at = FindEnd(generation);
  }
  const size_t length = record_.size() - kHeaderSize;
  plat::PutU32(record_.data(), 0, kMagic);
  plat::PutU32(record_.data(), 4, uint32_t(length));
  plat::PutU32(record_.data(), 8, count);
  plat::PutU64(record_.data(), 12, generation);
  Hash(record_.data(), record_.data() + kHeaderSize, length, record_.data() + kHashed);
  const int64_t end = at + int64_t(record_.size());
  busy_ = true;
  bool ok = Grow(end) && file_.WriteAt(record_.data(), record_.size(), at) == record_.size() && SyncFile(file_);
  if (ok) {
    end_ = end;
    endGeneration_ = generation;
    endCommit_ = commit;
    endKnown_ = commit != 0;
  } else {
    endKnown_ = false;
    // What a failed append left would be taken for a record: blanked, and
    // until a checkpoint moves the generation on (the blank may not reach
    // the disk) sections sync their own files.
    const uint8_t blank[kHeaderSize] = {};
    file_.WriteAt(blank, kHeaderSize, at);
    torn_ = true;
  }
  busy_ = false;
  return ok;
}

bool CJournal::Grow(int64_t end) {
  if (end <= size_) return true;
  const int64_t size = file_.Size();
  if (size < 0) return false;
  size_ = size;
  if (size >= end) return true;
  static const std::vector<uint8_t> zeros(size_t(kGrowth / 16), 0);
  const int64_t target = (end + kGrowth - 1) / kGrowth * kGrowth;
  for (int64_t at = size; at < target;) {
    const size_t n = size_t(std::min<int64_t>(target - at, int64_t(zeros.size())));
    if (file_.WriteAt(zeros.data(), n, at) != n) return false;
    at += int64_t(n);
  }
  size_ = target;
  return true;
}

}  // namespace core
