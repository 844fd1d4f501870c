// The watch over running scripts (run_watch.h): the stretch, the question,
// Ctrl+Break, and the stops told after their sections.
//
// No question is asked while a write section is held (every other
// computer's write waits on it): a script that runs on inside one is
// stopped without asking once the stretch has passed, as a failed run, and
// told when the section has ended.
#include "script/run_watch.h"

#include <algorithm>
#include <exception>

#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "platform/sys/tick.h"
#include "script/script.h"

namespace script {

RunWatch& Watch() {
  static RunWatch watch;
  return watch;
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
  // A run ended by an exception (a test host's refusal) tells nothing.
  if (std::uncaught_exceptions() == 0) TellStopped();
}

void RunWatch::Look(CScript& s, uint32_t now) {
  lastLook_ = now;
  if (stopping_ || depth_ == 0 || asking_) return;
  if (breakPressed && breakPressed()) return Stop(s, Why::kBreak);
  uint32_t ran = now - since_;
  if (sinceWoke) ran = std::min(ran, sinceWoke());
  const int limit = core::Global().scriptRunMs;
  if (limit <= 0 || ran < uint32_t(limit)) return;
  if (core::Sync().WriteDepth() > 0) return Stop(s, Why::kInSection);
  struct Asking {
    bool& on;
    explicit Asking(bool& flag) : on(flag) { on = true; }
    ~Asking() { on = false; }
  } asking(asking_);
  const int stop = core::MsgBoxIdYesNo(kMsgAskStopScript, s.GetName(), int(ran / 1000), s.RunningLine());
  // "No": a new stretch from the answer.
  since_ = lastLook_ = plat::TickMs();
  if (stop) Stop(s, Why::kAsked);
}

void RunWatch::Stop(const CScript& s, Why why) {
  stopping_ = true;
  untold_.push_back({s.GetName(), s.RunningLine(), why});
}

void RunWatch::TellStopped() {
  if (untold_.empty() || core::Sync().WriteDepth() > 0) return;
  const std::vector<Stopped> stops = std::move(untold_);
  untold_.clear();
  const int seconds = (std::max(core::Global().scriptRunMs, 0) + 999) / 1000;
  for (const Stopped& st : stops) {
    if (st.why == Why::kInSection)
      core::MsgBoxIdWarn(kMsgScriptStoppedInSection, st.script, seconds, st.line);
    else
      core::MsgBoxIdWarn(kMsgScriptStopped, st.script, st.line);
  }
}

}  // namespace script
