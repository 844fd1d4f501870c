// The watch over running scripts (run_watch.h): the stretch, the question,
// Ctrl+Break, and the stops told after their sections.
//
// No question is asked while a write section is held (every other
// computer's write waits on it). A script's own batch, the write section a
// script of the run began (StartExclusive), runs to its end unless the
// person stops it with Ctrl+Break, which the status line names once it has
// gone on for the stretch; the stop rolls all of it back. A script that
// runs on inside a section it did not begin is stopped without asking once
// the stretch has passed, as a failed run, and told when the section has
// ended. A read section (a report's rows) keeps every other computer's
// write out too: it is set aside for the question (core::SetAside) and taken
// up again after; a run that goes on finds its view whole, or is stopped
// when another computer wrote meanwhile. What a stop tells waits for the end
// of every section, read ones too.
#include "script/run_watch.h"

#include <algorithm>
#include <exception>

#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/aside.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/tick.h"
#include "script/script.h"

namespace script {

RunWatch& Watch() {
  static RunWatch watch;
  return watch;
}

std::string StretchText(int ms) {
  if (ms < 1000) return "less than a second";
  const int seconds = ms / 1000;
  return seconds == 1 ? "1 second" : std::to_string(seconds) + " seconds";
}

void RunWatch::Tick(CScript& s) {
  if (++ticks_ % kTicksPerClock == 0) Passed(s, plat::TickMs());
}

void RunWatch::Enter() {
  if (depth_++ > 0) return;
  stopping_ = false;
  since_ = lastLook_ = plat::TickMs();
  ticks_ = 0;
}

void RunWatch::Leave() {
  if (--depth_ > 0) return;
  stopping_ = false;
  HideBatch();
  // A run ended by an exception (a test host's refusal) tells nothing.
  if (std::uncaught_exceptions() == 0) TellStopped();
}

void RunWatch::Look(CScript& s, uint32_t now) {
  lastLook_ = now;
  if (stopping_ || depth_ == 0 || asking_) return;
  // Only scripts begin a script's section: held outermost, it is the run's
  // own batch. One the disk refused a write goes no further.
  const bool inBatch = core::Sync().OuterSectionId() == int(core::SectionId::kScript);
  if (inBatch && core::Sync().WholeSectionRefused()) return Stop(s, Why::kRefused);
  if (breakPressed && breakPressed()) return Stop(s, Why::kBreak);
  const int limit = core::Global().scriptRunMs;
  if (inBatch) return ShowBatch(s, now, limit);
  HideBatch();
  uint32_t ran = now - since_;
  if (sinceWoke) ran = std::min(ran, sinceWoke());
  if (limit <= 0 || ran < uint32_t(limit)) return;
  if (core::Sync().WriteDepth() > 0) return Stop(s, Why::kInSection);
  struct Asking {
    bool& on;
    explicit Asking(bool& flag) : on(flag) { on = true; }
    ~Asking() { on = false; }
  } asking(asking_);
  core::SetAside aside;
  const int stop = core::MsgBoxIdStopContinue(kMsgAskStopScript, s.GetName(), StretchText(int(ran)), s.RunningLine());
  const bool whole = aside.Back();
  // Continue: a new stretch from the answer.
  since_ = lastLook_ = plat::TickMs();
  if (stop) Stop(s, Why::kAsked);
  else if (!whole) Stop(s, Why::kChanged);
}

void RunWatch::ShowBatch(const CScript& s, uint32_t now, int limit) {
  if (!inBatch_) {
    inBatch_ = true;
    batchSince_ = now;
  }
  const uint32_t ran = now - batchSince_;
  if (limit <= 0 || ran < uint32_t(limit)) return;
  core::CProgressMsg& progress = core::Global().progress;
  if (shownAt_ > 0 && (progress.Depth() != shownAt_ || now - shownTime_ < kBatchTextMs)) return;
  const std::string text = core::FormatMsgId(kMsgScriptBatch, s.GetName(), StretchText(int(ran)));
  if (shownAt_ == 0) {
    progress.Start(text);
    shownAt_ = progress.Depth();
  } else {
    progress.SetText(text);
  }
  shownTime_ = now;
}

void RunWatch::HideBatch() {
  // A run that goes on after its batch is measured from the batch's end
  // (now: the last look may lie before a long call that ended the batch).
  if (inBatch_) since_ = plat::TickMs();
  inBatch_ = false;
  if (shownAt_ == 0) return;
  // The text goes only from the top: one the script shows over it stays.
  if (core::Global().progress.Depth() == shownAt_) core::Global().progress.End();
  shownAt_ = 0;
}

void RunWatch::Stop(const CScript& s, Why why) {
  stopping_ = true;
  untold_.push_back({s.GetName(), s.RunningLine(), why});
}

void RunWatch::BatchWaitBegins() {
  if (catchBreak) catchBreak(true);
}

void RunWatch::BatchWaitEnded(CScript& s) {
  if (catchBreak) catchBreak(false);
  if (!stopping_ && depth_ > 0 && breakPressed && breakPressed()) Stop(s, Why::kBreak);
}

void RunWatch::BatchUndone() {
  for (Stopped& st : untold_)
    if (st.why == Why::kBreak) st.why = Why::kBreakUndone;
}

void RunWatch::TellStopped() {
  if (untold_.empty() || core::Sync().WriteDepth() > 0) return;
  // The batch's text ("Ctrl+Break stops ...") goes before the stop is told.
  HideBatch();
  const std::vector<Stopped> stops = std::move(untold_);
  untold_.clear();
  const std::string stretch = StretchText(std::max(core::Global().scriptRunMs, 0));
  for (const Stopped& st : stops) {
    if (st.why == Why::kInSection)
      core::MsgBoxIdWarn(kMsgScriptStoppedInSection, st.script, stretch, st.line);
    else if (st.why == Why::kChanged)
      core::MsgBoxIdWarn(kMsgScriptStoppedChanged, st.script, st.line);
    else if (st.why == Why::kRefused)
      core::MsgBoxIdWarn(kMsgBatchRefused, st.script, st.line);
    else if (st.why == Why::kBreakUndone)
      core::MsgBoxIdWarn(kMsgBatchBroken, st.script, st.line);
    else
      core::MsgBoxIdWarn(kMsgScriptStopped, st.script, st.line);
  }
}

}  // namespace script
