// The registry of live seams (see seam.h).
#include "core/host/seam.h"

#include <algorithm>
#include <mutex>

namespace core {

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<const SeamEntry*> seams;
};

// Never destroyed: seams of program-wide objects end after static teardown began.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

SeamTaken::SeamTaken(const char* name)
    : std::logic_error(std::string(name ? name : "(unnamed seam)") + " is filled already: a seam has one filler") {}

SeamEntry::SeamEntry(const char* name) : name_(name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.seams.push_back(this);
}

SeamEntry::~SeamEntry() {
  if (!name_) return;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Usually the latest declared ends first.
  auto it = std::find(r.seams.rbegin(), r.seams.rend(), this);
  if (it != r.seams.rend()) r.seams.erase(std::next(it).base());
}

std::vector<SeamState> LiveSeams() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<SeamState> states;
  states.reserve(r.seams.size());
  for (const SeamEntry* s : r.seams) states.push_back({s->Name(), s->Filled(), s->Joined()});
  return states;
}

}  // namespace core
