// The type-ahead rule shared by the list controls: letters and digits build a
// prefix that selects the next matching item from the current one; a prefix
// that matches nothing restarts with the key alone; six idle seconds forget it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dialogs {

// True for the keys that take part in type-ahead (a-z, A-Z, 0-9).
bool IsTypeAheadKey(int ch);

class TypeAhead {
 public:
  using Match = std::function<bool(int item, const std::string& prefix)>;

  // One key over `count` items, testing from `start` (0 when out of range)
  // onwards and wrapping. Returns the matched item, -1 when none (the prefix
  // is then the key alone). Records the key's time.
  int Key(int ch, int start, int count, const Match& match);
  // Records the time of a key that took no part (punctuation, space).
  void Touch() { lastKey_ = clock(); }
  // True (and the prefix forgotten) once six whole seconds have passed since
  // the last key; what the controls' one-second timer asks.
  bool Expire();
  void Reset() { prefix_.clear(); }
  const std::string& Prefix() const { return prefix_; }

  // Seconds of the clock; tests replace it.
  std::function<int64_t()> clock = DefaultClock;
  static int64_t DefaultClock();

 private:
  int Scan(int start, int count, const Match& match) const;

  std::string prefix_;  // at most 52 characters: names have at most 51
  int64_t lastKey_ = 0;
};

}  // namespace dialogs
