// Sections set aside for a wait (aside.h).
#include "core/store/aside.h"

#include <algorithm>

#include "core/host/quiet.h"
#include "core/store/section.h"
#include "core/store/sync.h"

namespace core {

bool SetAside::Possible() {
  const std::vector<WriteSection*>& held = WriteSection::Held();
  return std::all_of(held.begin(), held.end(), [](const WriteSection* s) { return s->mayAside(); });
}

SetAside::SetAside() {
  writes_ = WriteSection::Held();
  reads_ = Sync().ReadDepth();
  if (writes_.empty() && reads_ == 0) {
    active_ = true;
    back_ = true;
    return;
  }
  // Invariant 5.
  if (BatchAsks::InBatch()) {
    batch_.emplace();
    writes_.clear();
    reads_ = 0;
    active_ = true;
    back_ = true;
    return;
  }
  if (!Possible()) {
    writes_.clear();
    reads_ = 0;
    back_ = true;
    return;
  }
  active_ = true;
  // The reads first: a read section inside a write section holds no lock
  // of its own, and one outside it would be taken back when it ends.
  for (int i = 0; i < reads_; ++i) EndRead();
  // The innermost first; the outermost one's end settles, commits and lets
  // go (invariant 2).
  for (size_t i = writes_.size(); i-- > 0;) writes_[i]->Leave();
  seen_ = Sync().SectionCommit();
  seenKnown_ = Sync().CommitsKnown();
  // Invariant 3.
  TellKept();
}

bool SetAside::Back() {
  if (back_) return true;
  back_ = true;
  bool had = true;
  bool entered = false;
  for (WriteSection* s : writes_) {
    // Ended meanwhile by its holder (a script's handler during the wait):
    // it is not entered again.
    if (!WriteSection::IsSetAside(s)) continue;
    if (!had) {
      // One outside it was not had again: nor is it.
      s->Drop();
      continue;
    }
    if (!s->Reenter()) {
      had = false;
      continue;
    }
    entered = true;
  }
  for (int i = 0; i < reads_ && had; ++i) had = StartRead() != 0;
  if (!had) return false;
  if (!entered && reads_ == 0) return true;
  // Nobody else committed when the re-entry found the counter where the
  // ends left it.
  return seenKnown_ && Sync().CommitsKnown() && Sync().CommitsFound() == seen_;
}

}  // namespace core
