// The store's context: the rebuild request and the owner's hand-over.
#include "core/store/context.h"

#include "platform/sys/file.h"

namespace core {

namespace {
StoreContext* given = nullptr;
}  // namespace

StoreContext& StoreCtx() {
  if (given) return *given;
  static StoreContext fallback;
  return fallback;
}

void SetStoreContext(StoreContext* ctx) { given = ctx; }

void StoreContext::SetCompanyPath(const std::string& path) {
  companyPath_ = path;
  SetFilesReadOnly(false);
}

void StoreContext::SetFilesReadOnly(bool on) {
  filesReadOnly_ = on && !companyPath_.empty();
  plat::SetReadOnlyFolder(filesReadOnly_ ? companyPath_ : std::string());
}

void StoreContext::SetRebuild(int reason, const std::string& detail) {
  // A script's batch cut short leaves counters unlike their records and
  // books unposted: what the open finds after it follows from that stop,
  // whose words (and the writer they name) stand.
  const bool followsFromStop =
      reason == kRebuildCounterMismatch || reason == kRebuildMissingPostings || reason == kRebuildVoucherStore;
  if (rebuildPending_ && rebuildReason_ == kRebuildCrashedBatch && followsFromStop) return;
  rebuildPending_ = true;
  rebuildReason_ = reason;
  rebuildDetail_ = detail.substr(0, 99);
}

void StoreContext::ClearRebuild() {
  rebuildPending_ = false;
  rebuildReason_ = 0;
  rebuildDetail_.clear();
}

}  // namespace core
