// The written-files registry: a list of trackers, emptied at each commit point.
#include "core/store/durability.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include "core/store/recfile.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

// One thread uses the engine; the list holds trackers of open handles only.
std::vector<WriteTracker*>& Listed() {
  static std::vector<WriteTracker*> listed;
  return listed;
}

// Never destroyed: a cache owned by a static object may withdraw during
// the program's exit.
std::vector<WriteBack*>& Caches() {
  static auto* caches = new std::vector<WriteBack*>;
  return *caches;
}

SyncObserver& Observer() {
  static SyncObserver observer;
  return observer;
}

SyncFault& Fault() {
  static SyncFault fault;
  return fault;
}

}  // namespace

void SetSyncObserver(SyncObserver observer) { Observer() = std::move(observer); }

void SetSyncFault(SyncFault fault) { Fault() = std::move(fault); }

bool SyncFile(plat::File& file) {
  if (Observer()) Observer()(file.Path(), false);
  if (Fault() && Fault()(file.Path(), false)) return false;
  return file.Sync();
}

bool SyncFolder(const std::string& folder) {
  if (Observer()) Observer()(folder, true);
  if (Fault() && Fault()(folder, true)) return false;
  return plat::SyncFolder(folder);
}

void EnrollWriteBack(WriteBack* cache) {
  auto& v = Caches();
  if (std::find(v.begin(), v.end(), cache) == v.end()) v.push_back(cache);
}

void WithdrawWriteBack(WriteBack* cache) {
  auto& v = Caches();
  v.erase(std::remove(v.begin(), v.end(), cache), v.end());
}

void SeeOtherWrite(const std::string& path, int64_t at, const uint8_t* bytes, size_t n) {
  for (WriteBack* c : Caches()) c->SeeOtherWrite(path, at, bytes, n);
  SeeOtherRecordWrite(path, at, bytes, n);
}

void WriteBackAll() {
  // A copy: a cache may withdraw (close a file) while writing back.
  std::vector<WriteBack*> caches = Caches();
  for (WriteBack* c : caches) c->WriteBackNow();
  WriteBackHeldRecords();  // last: the caches above write through the record files
}

void WriteTracker::List() {
  Listed().push_back(this);
  listed_ = true;
}

void WriteTracker::Forget() {
  if (!listed_) return;
  auto& v = Listed();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  listed_ = false;
}

bool WriteTracker::Sync() {
  if (!listed_) return true;
  bool ok = SyncFile(*file_);
  Forget();
  return ok;
}

namespace {

// At most this many syncs run at once. The disk takes concurrent syncs
// together (one journal commit for several files), where one after another
// each waits for its own; more than a few gain nothing on one disk.
constexpr size_t kSyncLanes = 4;

// Calls syncOne(i) once for every i below `count`, on this thread and up to
// kSyncLanes - 1 helpers; true when every call did. Needs no memory: when
// no helper can be started (no memory, no thread), this thread takes the
// rest. The helpers end before it returns, so a program never forks (crash
// tests, the companion) with one alive.
template <class SyncOne>
bool SyncTogether(size_t count, const SyncOne& syncOne) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  auto lane = [&] {
    for (size_t i; (i = next.fetch_add(1)) < count;)
      if (!syncOne(i)) ok = false;
  };
  std::thread helpers[kSyncLanes - 1];
  size_t started = 0;
  const size_t wanted = count == 0 ? 0 : std::min(kSyncLanes, count) - 1;
  try {
    for (; started < wanted; ++started) helpers[started] = std::thread(lane);
  } catch (...) {
    // No helper to be had: the lanes there are take the rest.
  }
  lane();
  for (size_t i = 0; i < started; ++i) helpers[i].join();
  return ok;
}

}  // namespace

bool SyncWrittenFiles() {
  // Records held in memory are written before anything is made durable.
  WriteBackAll();
  // A held write refused at its write-back is a change that did not reach
  // the disk, as a failed sync is.
  bool ok = !TakeLostHeldWrites();
  // The registry is taken whole (nothing allocated: a commit point must not
  // fail for want of memory). The observer and the fault stand-in see each
  // file before any of the syncs starts, in the registry's order; a file its
  // fault fails is not synced, as in SyncFile. Nothing is written while the
  // syncs run.
  std::vector<WriteTracker*> taken;
  taken.swap(Listed());
  for (WriteTracker*& t : taken) {
    t->listed_ = false;
    const plat::File& f = *t->file_;
    if (Observer()) Observer()(f.Path(), false);
    if (Fault() && Fault()(f.Path(), false)) {
      ok = false;
      t = nullptr;
    }
  }
  if (!SyncTogether(taken.size(), [&](size_t i) { return !taken[i] || taken[i]->file_->Sync(); })) ok = false;
  // The registry keeps its room for the next section.
  taken.clear();
  if (Listed().empty()) Listed().swap(taken);
  return ok;
}

int WrittenFileCount() { return int(Listed().size()); }

std::vector<const plat::File*> WrittenFiles() {
  std::vector<const plat::File*> out;
  out.reserve(Listed().size());
  for (const WriteTracker* t : Listed()) out.push_back(t->file_);
  return out;
}

void UnlistWritten(const plat::File* file) {
  auto& v = Listed();
  for (size_t i = 0; i < v.size();) {
    if (v[i]->file_ == file) {
      v[i]->listed_ = false;
      v.erase(v.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
}

bool SyncWouldFail(const std::string& path) { return Fault() && Fault()(path, false); }

bool SyncPaths(const std::vector<std::string>& paths) {
  std::vector<char> skip(paths.size(), 0);
  bool ok = true;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (Observer()) Observer()(paths[i], false);
    if (Fault() && Fault()(paths[i], false)) {
      ok = false;
      skip[i] = 1;
    }
  }
  if (!SyncTogether(paths.size(), [&](size_t i) {
        if (skip[i]) return true;
        plat::SysError err;
        plat::File f = plat::OpenUnshared(paths[i], plat::Access::Read, &err);
        if (!f.IsOpen()) return err.code == ENOENT;
        return f.Sync();
      }))
    ok = false;
  return ok;
}

}  // namespace core
