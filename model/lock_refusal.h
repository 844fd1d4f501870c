// Why the books refused a write for the lock (a master's opening or group,
// a forced balance), kept as a value: a caller that holds a write section
// of its own tells it once that section has ended.
#pragma once

#include <string>
#include <vector>

namespace model {

struct MasterRefusal {
  int msg = 0;                     // 0: nothing refused
  std::vector<std::string> texts;  // the message's %s arguments, in order
  std::string Text() const;
  void Show() const;
  // Puts the refusal in `keep` for a caller that holds a section and tells
  // it after; with no `keep` (no section held) shows it now.
  void Tell(MasterRefusal* keep) const;
};

}  // namespace model
