// Quiet spans: while this program holds a section, write or read, every
// other computer's write waits on it, so nothing that waits on a person (a
// message box, a question, a prompt, a pick list, the login, the "Data
// Locking" retry, any modal dialog) and no script handler runs while one is
// held. What a section finds to tell is kept as a value and told after it
// ends; a wait whose sections' holders allow it sets them aside first
// (core::SetAside, core/store/aside.h), which ends the span for it.
//
// This is the one place that decides whether code may wait on a person:
// every door (the host's boxes, the dialogs, the script handlers) asks
// CheckLoud. The span is the sections': the change sections
// (core/store/sync.cpp) enter it once the outermost section holds its lock
// and leave it once no section is held. Progress on the status bar waits
// on nobody and is allowed.
//
// One exception: a script's own batch. A script that began exclusive use of
// the company (StartExclusive: its own write section, held outermost) asks
// the person what it asks there (its prompts, pick lists, forms and the
// questions they lead to) with the section held. The person running the
// batch asked for that use: every other computer waits on it as on any
// exclusive use, with its "Data Locking" question, and a stop still rolls
// all of the batch back. Each such wait is marked (BatchAsks): every wait
// that would set the sections aside (core::SetAside) leaves the batch held
// and is marked instead, and so are the script's own boxes (Alert); a wait
// met anywhere else inside the span is the fault it always is.
#pragma once

#include <functional>
#include <string>

namespace core {

int QuietDepth();
void EnterQuiet();
void LeaveQuiet();

// Called where something would wait on a person or run a script handler,
// `what` naming it. Inside a quiet span that is a fault: the breach handler
// hears of it (tests fail the running test); without one, debug builds
// assert. Message 1411, the fatal stop's report, ends the program and its
// sections with it, and is allowed. False for a fault: the caller does not
// wait on the person (the program's host keeps a box that only informs
// until the span ends, answers a question with its cautious answer and
// refuses a prompt, a pick list, a login or a dialog).
bool CheckLoud(const std::string& what, int id = 0);

// The same where a script handler is about to run. Inside a span whose
// every write section's holder lets it be set aside (a script's own
// exclusive sections; a report's read section) the handler is part of that
// holder's work and runs: a wait in it sets the sections aside first.
bool CheckHandler(const std::string& what);
// Told by the sections (core/store/section.cpp) whether every write
// section held now lets its holder set it aside.
void SetSpanMayAside(bool may);
// Told by the sections whether the outermost write section held now is a
// script's own batch (the exception above).
void SetSpanIsBatch(bool batch);

// A script's wait on the person inside its own batch, for the span of the
// wait: while one lives and the span is such a batch, CheckLoud lets the
// wait ask with the section held.
class BatchAsks {
 public:
  BatchAsks();
  ~BatchAsks();
  BatchAsks(const BatchAsks&) = delete;
  BatchAsks& operator=(const BatchAsks&) = delete;
  // Whether the span held now is a script's own batch: its waits ask with
  // it held instead of setting it aside.
  static bool InBatch();
};

// Keeps `tell` (a message that only informs) until the quiet span ends; at
// once outside one. The write sections run what was kept once their lock is
// gone, in the order it was kept.
void TellAfterSection(std::function<void()> tell);
// Runs what was kept (outside a quiet span). One that throws is dropped and
// the rest are still told; the first failure is thrown after them, unless
// an exception is already on its way out.
void TellKept();

// Installs the handler of faults CheckLoud finds (null: the debug assert);
// returns the previous one.
using QuietBreach = std::function<void(const std::string& what)>;
QuietBreach SetQuietBreach(QuietBreach breach);

}  // namespace core
