// The written-files registry: a list of trackers, emptied at each commit point.
#include "core/durability.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "core/recfile.h"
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

// Syncs every file; true when all are durable. Each file is synced exactly
// once, whichever lane takes it. The helper threads live only while the
// syncs run, so a program never forks (crash tests, the companion) with one
// alive.
bool SyncTogether(const std::vector<plat::File*>& files) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  auto lane = [&] {
    for (size_t i; (i = next.fetch_add(1)) < files.size();)
      if (!files[i]->Sync()) ok = false;
  };
  std::vector<std::thread> helpers;
  const size_t wanted = std::min(kSyncLanes, files.size()) - (files.empty() ? 0 : 1);
  for (size_t i = 0; i < wanted; ++i) {
    try {
      helpers.emplace_back(lane);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the lanes there are take the rest
    }
  }
  lane();
  for (std::thread& t : helpers) t.join();
  return ok;
}

}  // namespace

bool SyncWrittenFiles() {
  // Records held in memory are written before anything is made durable.
  WriteBackAll();
  // The observer and the fault stand-in see each file before any of the
  // syncs starts, in the registry's order; a file its fault fails is not
  // synced, as in SyncFile. Nothing is written while the syncs run.
  bool ok = true;
  auto& v = Listed();
  std::vector<plat::File*> files;
  files.reserve(v.size());
  for (WriteTracker* t : v) {
    plat::File& f = *t->file_;
    if (Observer()) Observer()(f.Path(), false);
    if (Fault() && Fault()(f.Path(), false))
      ok = false;
    else
      files.push_back(&f);
    t->listed_ = false;
  }
  v.clear();
  if (!SyncTogether(files)) ok = false;
  return ok;
}

int WrittenFileCount() { return int(Listed().size()); }

}  // namespace core
