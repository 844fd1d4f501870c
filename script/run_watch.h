// The watch over running scripts: a run that goes on for a stretch without
// ending or waiting on the person (a loop of any kind, a recursion) is
// offered to the person to stop (Stop or Continue), Ctrl+Break stops it at
// once, and each stop is told once no write section is held. A script's own
// batch (the write section it began with StartExclusive) is never stopped
// unasked, and the watch asks nothing inside it: past the stretch the status
// line names Ctrl+Break, whose stop rolls the batch back whole and says so.
//
// One program-wide watch serves every script: a run is the span from the
// first list of any script that starts while none runs to the end of that
// list, whatever other scripts it runs meanwhile. A stop ends every list of
// that run. The stretch a run is measured by starts at the run's start, at
// the person's answer to the question, at the end of its batch, and
// whenever the program woke from waiting on the person (a form, a message
// box or a prompt of the script).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/host/seam.h"

namespace script {

class CScript;

// "Stop it?" after a stretch; the stop told afterwards; the stop made
// without asking inside a write section the run did not begin; the stop of
// a run whose read section was set aside for the question while another
// computer wrote; the status line of a script's own batch.
constexpr int kMsgAskStopScript = 65105;
constexpr int kMsgScriptStopped = 65106;
constexpr int kMsgScriptStoppedInSection = 65107;
constexpr int kMsgScriptStoppedChanged = 65108;
constexpr int kMsgScriptBatch = 65112;
constexpr int kMsgBatchRefused = 65130;
// Ctrl+Break stopped a run inside its own batch, and the batch was rolled
// back whole.
constexpr int kMsgBatchBroken = 65220;

// A stretch of `ms` milliseconds in words: "less than a second", "1
// second", "5 seconds".
std::string StretchText(int ms);

class RunWatch {
 public:
  // What the window layer tells the watch; filled where the program is put
  // together. Takes the input waiting for the program: true when Ctrl+Break
  // was pressed meanwhile.
  core::Seam<bool()> breakPressed{"script::Watch().breakPressed"};
  // Milliseconds since the program last woke from waiting (UINT32_MAX: not known).
  core::Seam<uint32_t()> sinceWoke{"script::Watch().sinceWoke"};
  // On while a wait of the run's batch is shown (counted): Ctrl+Break
  // pressed in it is kept for the next breakPressed.
  core::Seam<void(bool)> catchBreak{"script::Watch().catchBreak"};

  // A script's outermost list (CScript::Exec): the first one begins a run.
  class Run {
   public:
    explicit Run(RunWatch& watch) : watch_(watch) { watch_.Enter(); }
    ~Run() { watch_.Leave(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    RunWatch& watch_;
  };

  // The interpreter's calls: `now` is a clock reading (plat::TickMs) it took
  // anyway; Tick counts a step that took none and reads the clock every few.
  void Passed(CScript& s, uint32_t now) {
    if (now - lastLook_ >= kLookMs) Look(s, now);
  }
  void Tick(CScript& s);
  // From a stop to the end of the run: no list of any script goes on.
  bool Stopping() const { return stopping_; }
  // Tells each stop not told yet, unless a write section is held (the end
  // of the section tells it then).
  void TellStopped();
  // A report's read section was set aside for a wait of script `s` and
  // another computer wrote meanwhile: what the rows read before no longer
  // holds, and the run stops (told as such).
  void ViewLost(const CScript& s) { Stop(s, Why::kChanged); }
  // The disk refused a write of the run's own batch: the run stops and its
  // batch is rolled back whole (told as such).
  void BatchRefused(const CScript& s) {
    if (!stopping_) Stop(s, Why::kRefused);
  }
  // The run's stop rolled its batch back whole: a stop not told yet is
  // told with that.
  void BatchUndone();
  // A wait of the run's batch on the person (a prompt, a pick list, a
  // form, a report): the status line's Ctrl+Break holds there too, and
  // once the wait has returned a press in it stops the run, whose batch is
  // then rolled back.
  void BatchWaitBegins();
  void BatchWaitEnded(CScript& s);
  // The run's batch ends: its text leaves the status line before anything
  // kept for the section's end is told.
  void BatchEnds() { HideBatch(); }

 private:
  // The keys and the time are looked at this often while a script runs.
  static constexpr uint32_t kLookMs = 20;
  static constexpr uint32_t kTicksPerClock = 256;
  // The batch's status text is written again this often.
  static constexpr uint32_t kBatchTextMs = 1000;
  enum class Why { kAsked, kBreak, kBreakUndone, kInSection, kChanged, kRefused };
  struct Stopped {
    std::string script;
    int32_t line = 0;
    Why why = Why::kAsked;
  };
  void Enter();
  void Leave();
  void Look(CScript& s, uint32_t now);
  void Stop(const CScript& s, Why why);
  // The run's own batch is held: past the stretch, its text on the status line.
  void ShowBatch(const CScript& s, uint32_t now, int limit);
  // No batch held (or the run ends): its text goes.
  void HideBatch();

  int depth_ = 0;
  bool stopping_ = false;
  bool asking_ = false;
  uint32_t since_ = 0;     // the stretch's start
  uint32_t lastLook_ = 0;
  uint32_t ticks_ = 0;
  bool inBatch_ = false;
  uint32_t batchSince_ = 0;  // the first look that found the batch held
  int shownAt_ = 0;          // the status stack's depth with the batch's text on top; 0 none
  uint32_t shownTime_ = 0;
  std::vector<Stopped> untold_;
};

// The program's watch.
RunWatch& Watch();

}  // namespace script
