// The two passes of a bulk save (see bulksave.h).
#include "vouentry/bulk/bulksave.h"

#include <cmath>
#include <utility>

#include "core/company/company.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/aside.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/store/voulist.h"

namespace vouentry {

std::string BulkSaver::Refused(model::CVoucher& v, bool ask) {
  // Refused as the store refuses a single add (a read-only open, Read Only
  // Access, a date inside the lock, the user's rights), in its words.
  using model::CVouList;
  if (const CVouList::Refusal r = model::VouList().PermitRefusal(CVouList::kAdd, v.hdr.type, v.hdr.date); r.msg)
    return r.Text();
  auto it = dateAnswer_.find(v.hdr.date);
  if (it == dateAnswer_.end()) {
    // A date not met in the trial pass is refused rather than asked about.
    if (!ask) return core::FormatMsgId(61547);
    it = dateAnswer_.emplace(v.hdr.date, core::CheckVouDate(v.hdr.date)).first;
  }
  if (!it->second) return core::FormatMsgId(61547);
  for (int n = 0; n < v.hdr.cASplit; ++n)
    if (v.lines[size_t(n)].acc < 0) return core::FormatMsgId(61548, n + 1);
  // What the store would refuse with a message (a master changed since it
  // was picked, a date without books, a line it cannot take) is refused
  // here, so that the saving pass asks nothing inside its section.
  if (const model::CVouList::Refusal r = model::VouChecks::CheckPicks(v); r.msg) return r.Text();
  if (const model::CVouList::Refusal r = model::VouList().Checks().Unfit(v, 1, 1382); r.msg) return r.Text();
  for (int n = 0; n < v.hdr.cASplit; ++n) {
    const int32_t acc = v.lines[size_t(n)].acc;
    if (model::AccList().IsLocked(acc)) return core::FormatMsgId(61549, n + 1, model::AccList().GetAccName(acc));
  }
  return {};
}

int BulkSaver::Trial() {
  int refused = 0;
  model::CVoucher v(0);
  for (int row = 0; row < count_; ++row) {
    model::CVouList::InitVoucher(v);
    build_(row, v);
    if (!Refused(v, true).empty()) ++refused;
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

void BulkSaver::NoteRefused(int row, const model::CVoucher& v, const std::string& why) {
  after_[size_t(row)] = v.picks;
  const double amount = v.hdr.cASplit > 0 ? std::fabs(v.lines[0].amt) : 0;
  if (!why.empty())
    why_[size_t(row)] = core::FormatMsgId(61545, row + 1, core::DateText(v.hdr.date),
                                          core::Trim(core::AmtText(amount, core::CompanyCtx().decimals)), why);
}

int BulkSaver::Save(core::SectionId operation, std::vector<char>& saved) {
  saved.assign(size_t(count_), 0);
  why_.assign(size_t(count_), std::string());
  after_.assign(size_t(count_), {});
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Adding Vouchers", count_);
  // The notices wait for the end of the section: printing and the
  // after-add work must not run inside it.
  model::CVouList::DeferredNotices deferred;
  int stored = 0;
  // The batch holds one section, which every other computer's write waits
  // on. A row's before-add handler may wait on the person (a script's form)
  // and judges the books with the batch's earlier rows in them: it runs
  // with the section set aside (core::SetAside: the rows before it
  // committed, the books whole), and the row goes in once the section is
  // had again. Without a handler the batch goes in whole in the one section.
  const bool handler = model::VouList().RunsHandler(model::AddHook::kBefore);
  if (core::WriteSection section(operation, core::Refused::kTell, core::Aside::kMay); section) {
    // A disk that refused a write (the store has said so and asked for a
    // rebuild) gets no more vouchers: each would be written in part, and
    // the rebuild may keep one whose row stays in the list.
    const uint64_t refusedBefore = core::RefusedWriteCount();
    model::CVoucher v(0);
    for (int row = 0; row < count_ && core::RefusedWriteCount() == refusedBefore; ++row) {
      progress.SetPos(row);
      model::CVouList::InitVoucher(v);
      build_(row, v);
      // As the store's Add orders them: the checks, then the handler, which
      // refuses without a word; checked again as the section sees the
      // store once it is had again. A section not had again leaves each
      // row to the store's own.
      std::string why = Refused(v, false);
      bool allowed = why.empty();
      if (allowed && handler) {
        const core::SetAside aside;
        allowed = model::VouList().BeforeAdd(v) != 0;
      }
      if (allowed) why = Refused(v, false);
      deferred.refused = {};
      if (allowed && why.empty() && model::VouList().Add(v, {.beforeAddRan = true}, &deferred) == 1) {
        saved[size_t(row)] = 1;
        ++stored;
      } else {
        NoteRefused(row, v, allowed && why.empty() ? deferred.refused.text : why);
      }
      model::CVouList::FreeParts(v);
    }
  }

  progress.End();
  model::VouList().RunDeferred(deferred);
  return stored;
}

void ReportRefused(int refused, int count, const std::vector<std::string>& reasons) {
  if (refused <= 0) return;
  std::string list;
  for (const std::string& why : reasons)
    if (!why.empty()) list += "\n" + why + "\n";
  if (list.empty()) core::MsgBoxIdWarn(61400, refused, count);
  else core::MsgBoxIdWarn(61544, refused, count, list);
}

}  // namespace vouentry
