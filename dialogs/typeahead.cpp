// Type-ahead over the items of a list control.
#include "dialogs/typeahead.h"

#include <ctime>

namespace dialogs {

namespace {
constexpr size_t kMaxPrefix = 52;
constexpr int64_t kIdleSeconds = 6;
}  // namespace

bool IsTypeAheadKey(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

int64_t TypeAhead::DefaultClock() { return int64_t(std::time(nullptr)); }

int TypeAhead::Scan(int start, int count, const Match& match) const {
  for (int k = 0; k < count; ++k) {
    // Tests `start` itself first and then wraps: start 3 of 5 items gives 3, 4, 0, 1, 2.
    int item = (start + k) % count;
    if (match(item, prefix_)) return item;
  }
  return -1;
}

int TypeAhead::Key(int ch, int start, int count, const Match& match) {
  // Recorded before the checks, so a key that is turned away still puts off Expire.
  lastKey_ = clock();
  if (count <= 0 || !IsTypeAheadKey(ch)) return -1;
  if (start < 0 || start >= count) start = 0;
  // After "a", the key b tries "ab" and, if nothing matches, "b" alone. A full prefix skips
  // straight to the restart.
  if (prefix_.size() < kMaxPrefix) {
    prefix_.push_back(char(ch));
    int found = Scan(start, count, match);
    if (found >= 0) return found;
  }
  prefix_.assign(1, char(ch));
  return Scan(start, count, match);
}

bool TypeAhead::Expire() {
  if (clock() - lastKey_ < kIdleSeconds) return false;
  prefix_.clear();
  return true;
}

}  // namespace dialogs
