// The quiet span of the write sections and the check of what would break it.
#include "core/host/quiet.h"

#include <cassert>
#include <exception>
#include <vector>

namespace core {
namespace {

int quietDepth = 0;
bool spanMayAside = true;
bool spanIsBatch = false;
int batchAsks = 0;  // the script's waits on the person open inside its batch
QuietBreach breach;
std::vector<std::function<void()>> kept;

}  // namespace

int QuietDepth() { return quietDepth; }
void EnterQuiet() { ++quietDepth; }
void LeaveQuiet() {
  if (quietDepth > 0) --quietDepth;
}

bool CheckLoud(const std::string& what, int id) {
  if (quietDepth == 0 || id == 1411) return true;
  // The one exception: a script's own batch asks what the script asks.
  if (spanIsBatch && batchAsks > 0) return true;
  const std::string fault = what + " inside a write section";
  if (breach) {
    breach(fault);
    return false;
  }
  assert(!"a question, a box or a script handler inside a write section");
  return false;
}

bool CheckHandler(const std::string& what) {
  if (quietDepth > 0 && spanMayAside) return true;
  return CheckLoud(what);
}

void SetSpanMayAside(bool may) { spanMayAside = may; }
void SetSpanIsBatch(bool batch) { spanIsBatch = batch; }

BatchAsks::BatchAsks() { ++batchAsks; }
BatchAsks::~BatchAsks() { --batchAsks; }
bool BatchAsks::InBatch() { return quietDepth > 0 && spanIsBatch; }

void TellAfterSection(std::function<void()> tell) {
  if (quietDepth == 0) {
    tell();
    return;
  }
  kept.push_back(std::move(tell));
}

void TellKept() {
  if (quietDepth > 0) return;
  // Told from the end of a section, which may run while an exception
  // unwinds: each one that throws is dropped, the rest are still told, and
  // the first failure comes out after them unless another is on its way.
  std::exception_ptr failed;
  while (!kept.empty()) {
    std::function<void()> tell = std::move(kept.front());
    kept.erase(kept.begin());
    try {
      tell();
    } catch (...) {
      if (!failed) failed = std::current_exception();
    }
  }
  if (failed && std::uncaught_exceptions() == 0) std::rethrow_exception(failed);
}

QuietBreach SetQuietBreach(QuietBreach next) {
  QuietBreach previous = std::move(breach);
  breach = std::move(next);
  return previous;
}

}  // namespace core
