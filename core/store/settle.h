// Work a write section's holder leaves undone in the books while it holds
// the section, for speed: the balances of its postings not yet forwarded to
// the later months. Whatever holds such work registers an Unsettled; every
// release of the outermost write section (its end, a set-aside for the
// person or a handler, a stop) settles it first, while the section is still
// held (core/store/sync.cpp, EndCritical). So whenever this program holds no
// section the books on disk are whole: another computer reads right
// balances, and a kill with no section held leaves books whose next open
// equals a rebuild. A kill inside the section leaves its flag set, and the
// next open rebuilds.
#pragma once

#include <functional>

namespace core {

class Unsettled {
 public:
  // `settle` makes the books whole; false when the disk refused a write of
  // it (the rebuild is then requested, in the company folder too).
  explicit Unsettled(std::function<bool()> settle);
  ~Unsettled();
  Unsettled(const Unsettled&) = delete;
  Unsettled& operator=(const Unsettled&) = delete;

 private:
  friend bool SettleBooks();
  std::function<bool()> settle_;
};

// Settles every registered holder's work (the outermost section's end
// calls it); false when one could not be settled and the rebuild was
// requested.
bool SettleBooks();

}  // namespace core
