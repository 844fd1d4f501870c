// A script's waits on the person (CScript::AskAside): the sections set aside
// for the wait, or, inside the run's own batch, the wait answered as
// cancelled without being shown.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "script/script.h"
#include "script/seams.h"

namespace script {
namespace {

// Stands in for the program's host while a batch's wait is answered: every
// question gets the answer the person's cancel gives, every dialog is
// cancelled; a box that only informs is told after the batch; progress and
// the status panes go on to the program's host.
class CancellingHost final : public core::Host {
 public:
  core::Host* real = nullptr;
  int depth = 0;

  int Message(int id, const std::string& text, unsigned style) override {
    if ((style & core::kMbButtonMask) == core::kMbOk) {
      core::Host* to = real;
      core::TellAfterSection([to, id, text, style] { (to ? *to : core::GetHost()).Message(id, text, style); });
    }
    return core::CautiousAnswer(style);
  }
  bool RichMessage(int id, const std::string& text, bool) override {
    core::Host* to = real;
    core::TellAfterSection([to, id, text] { (to ? *to : core::GetHost()).RichMessage(id, text, false); });
    return false;
  }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  void ProgressPush(const std::string& text) override { real->ProgressPush(text); }
  void ProgressSet(const std::string& text) override { real->ProgressSet(text); }
  void ProgressStep(int pos, int total) override { real->ProgressStep(pos, total); }
  void ProgressPop() override { real->ProgressPop(); }
  void ProgressReset() override { real->ProgressReset(); }
  void UpdateStatusPanes() override { real->UpdateStatusPanes(); }
  [[noreturn]] void Fatal(const std::string& text) override {
    real->Fatal(text);
    std::abort();  // the program's host ends the program
  }
};

CancellingHost& Cancelling() {
  static CancellingHost host;
  return host;
}

}  // namespace

CScript::AskAside::AskAside(CScript& s) : s_(s) {
  // Only scripts begin a script's section: held outermost, it is the run's batch.
  cancelled_ = core::Sync().OuterSectionId() == int(core::SectionId::kScript);
  if (!cancelled_) {
    aside_.emplace();
    return;
  }
  CancellingHost& answering = Cancelling();
  if (answering.depth++ == 0) answering.real = &core::GetHost();
  host_ = core::SetHost(&answering);
  AnswerWaitsCancelled(true);
  if (!s_.askedInBatch_) {
    s_.askedInBatch_ = true;
    core::TellAfterSection([name = s_.name_] { core::MsgBoxIdWarn(kMsgAskedInBatch, name); });
  }
}

CScript::AskAside::~AskAside() noexcept(false) {
  if (cancelled_) {
    AnswerWaitsCancelled(false);
    core::SetHost(host_);
    if (--Cancelling().depth == 0) Cancelling().real = nullptr;
    return;
  }
  const bool whole = aside_->Back();
  // A section not had again is gone from the script's own.
  std::erase_if(s_.exclusiveOpen, [](const std::unique_ptr<core::WriteSection>& w) { return !w->held(); });
  if (!whole && aside_->setReads()) s_.watch_.ViewLost(s_);
}

}  // namespace script
