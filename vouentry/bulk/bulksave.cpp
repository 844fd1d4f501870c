// The two passes of a bulk save (see bulksave.h).
#include "vouentry/bulk/bulksave.h"

#include <utility>

#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "model/vouchers/voulist.h"

namespace vouentry {

int BulkSaver::Allowed(const model::CVoucher& v, bool ask) {
  if (!core::Company().CanAddVou(v.hdr.type, v.hdr.date, 0)) return 0;
  auto it = dateAnswer_.find(v.hdr.date);
  if (it == dateAnswer_.end()) {
    // A date not met in the trial pass is refused rather than asked about.
    if (!ask) return 0;
    it = dateAnswer_.emplace(v.hdr.date, core::CheckVouDate(v.hdr.date)).first;
  }
  if (!it->second) return 0;
  for (int n = 0; n < v.hdr.cASplit; ++n)
    if (v.lines[size_t(n)].acc < 0) return 0;
  // What the store would refuse with a message (a date without books, a
  // line it cannot take) is refused here, so that the saving pass asks
  // nothing inside its section.
  if (!model::VouList().Validate(v, 1)) return 0;
  int32_t locked = -1;
  return model::VouList().FindLockedAcc(v, locked) ? 0 : 1;
}

int BulkSaver::Trial() {
  int refused = 0;
  model::CVoucher v(0);
  for (int row = 0; row < count_; ++row) {
    model::CVouList::InitVoucher(v);
    build_(row, v);
    if (!Allowed(v, true)) ++refused;
    model::CVouList::FreeParts(v);
  }
  return refused;
}

int BulkSaver::TrialAsked() {
  const int refused = Trial();
  if (count_ > 0 && refused == count_) {
    core::MsgBoxId(1284);
    return 0;
  }
  return refused > 0 ? core::MsgBoxIdYesNo(1285, refused, count_) : 1;
}

int BulkSaver::Save(int operation, std::vector<char>& saved) {
  saved.assign(size_t(count_), 0);
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Adding Vouchers", count_);
  // The notices wait for the end of the section: printing and the
  // after-add work must not run inside it.
  model::CVouList::DeferredNotices deferred;
  int stored = 0;
  if (core::StartCritical(operation)) {
    // A disk that refused a write (the store has said so and asked for a
    // rebuild) gets no more vouchers: each would be written in part, and
    // the rebuild may keep one whose row stays in the list.
    const uint64_t refusedBefore = core::RefusedWriteCount();
    model::CVoucher v(0);
    for (int row = 0; row < count_ && core::RefusedWriteCount() == refusedBefore; ++row) {
      progress.SetPos(row);
      model::CVouList::InitVoucher(v);
      build_(row, v);
      if (Allowed(v, false) && model::VouList().Add(v, 0, 0, &deferred) == 1) {
        saved[size_t(row)] = 1;
        ++stored;
      }
      model::CVouList::FreeParts(v);
    }
    core::EndCritical();
  }
  progress.End();
  model::VouList().RunDeferred(deferred);
  return stored;
}

void ReportRefused(int refused, int count) {
  if (refused > 0) core::MsgBoxIdWarn(61400, refused, count);
}

}  // namespace vouentry
