// The one way to set sections aside for a wait on the person (a question, a
// pick list, a prompt, a form) or a script handler: every section this
// program holds is ended for the wait and entered again after it.
//
// Invariants:
//  1. Only where every write section held lets its holder set it aside
//     (core::Aside::kMay); read sections always may, their holder being told
//     whether its view held. Else nothing is set aside and the wait meets
//     core::CheckLoud inside the quiet span, which reports the fault.
//  2. The outermost write section's end settles what its holder left
//     unsettled (balances not forwarded) before it commits and lets go
//     (core/store/settle.h): while set aside the books on disk are whole,
//     so another computer reads right balances and a kill loses nothing.
//  3. What the sections kept to tell is told when they are set aside,
//     before the wait.
//  4. The sections are entered again under their own ids, outermost first;
//     one that cannot be had again is no longer held (held() is false) and
//     its holder's work goes on without it or ends.
//  5. A script's own batch held outermost (core/host/quiet.h, its one
//     exception) is never set aside: the person running it asked for
//     exclusive use, so the wait (a question, a handler, a form, a report
//     and what it leads to) runs inside it with everything held, other
//     computers waiting as on any exclusive use, and a stop still rolls all
//     of the batch back. Back() then finds the view whole.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/host/quiet.h"

namespace core {

class WriteSection;

class SetAside {
 public:
  SetAside();
  ~SetAside() noexcept(false) { Back(); }
  SetAside(const SetAside&) = delete;
  SetAside& operator=(const SetAside&) = delete;

  // Whether every section held may be set aside now (invariant 1).
  static bool Possible();
  // False when sections are held and could not be set aside.
  bool active() const { return active_; }
  // Whether read sections were set aside (their holder's view may be lost).
  bool setReads() const { return active_ && reads_ > 0; }
  // Enters the sections again (a second call does nothing). False when
  // what was read before may no longer hold: another program committed
  // meanwhile, or a section could not be had again.
  bool Back();

 private:
  bool active_ = false;
  bool back_ = false;
  std::vector<WriteSection*> writes_;  // outermost first
  int reads_ = 0;
  uint32_t seen_ = 0;  // the commit counter once the sections were ended
  bool seenKnown_ = false;
  std::optional<BatchAsks> batch_;  // invariant 5: asked with the batch held
};

}  // namespace core
