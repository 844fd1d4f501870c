// A script's waits on the person (CScript::AskAside): the sections set aside
// for the wait, or, inside the run's own batch, the wait asked with the
// batch held (core::SetAside leaves it held) and Ctrl+Break caught in it.
#include <algorithm>
#include <memory>

#include "core/host/quiet.h"
#include "core/store/section.h"
#include "script/script.h"

namespace script {

CScript::AskAside::AskAside(CScript& s) : s_(s) {
  // Only scripts begin a script's section: held outermost, it is the run's
  // batch, whose waits are asked with it held (the person running it asked
  // for exclusive use; other computers wait on it as on any such use).
  inBatch_ = core::BatchAsks::InBatch();
  if (inBatch_) s_.watch_.BatchWaitBegins();
  aside_.emplace();
}

CScript::AskAside::~AskAside() noexcept(false) {
  const bool whole = aside_->Back();
  if (inBatch_) {
    s_.watch_.BatchWaitEnded(s_);
    return;
  }
  // A section not had again is gone from the script's own.
  std::erase_if(s_.exclusiveOpen, [](const std::unique_ptr<core::WriteSection>& w) { return !w->held(); });
  if (!whole && aside_->setReads()) s_.watch_.ViewLost(s_);
}

}  // namespace script
