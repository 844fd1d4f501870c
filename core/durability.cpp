// The written-files registry: a list of trackers, emptied at each commit point.
#include "core/durability.h"

#include <algorithm>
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

bool SyncWrittenFiles() {
  // Records held in memory are written before anything is made durable.
  WriteBackAll();
  // A held write refused at its write-back is a change that did not reach
  // the disk, as a failed sync is.
  bool ok = !TakeLostHeldWrites();
  auto& v = Listed();
  for (WriteTracker* t : v) {
    if (!SyncFile(*t->file_)) ok = false;
    t->listed_ = false;
  }
  v.clear();
  return ok;
}

int WrittenFileCount() { return int(Listed().size()); }

}  // namespace core
