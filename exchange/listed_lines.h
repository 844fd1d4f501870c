// A list a message shows, line by line: at most a dozen lines, the rest
// counted ("and 310 more"), so that a question about hundreds of things
// still fits a screen and its buttons show. A line already listed is not
// listed again (the months before the books all say the opening).
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace exchange {

class ListedLines {
 public:
  static constexpr size_t kMaxLines = 12;

  void Add(const std::string& line) {
    if (!added_.insert(line).second) return;
    if (lines_.size() < kMaxLines)
      lines_.push_back(line);
    else
      ++more_;
  }
  bool Any() const { return !lines_.empty(); }
  // Every line listed, each between `before` and `after`, then as one more
  // line how many were left out.
  std::string Text(const std::string& before, const std::string& after) const {
    std::string text;
    for (const std::string& l : lines_) text += before + l + after;
    if (more_) text += before + "and " + std::to_string(more_) + " more" + after;
    return text;
  }

 private:
  std::set<std::string> added_;
  std::vector<std::string> lines_;
  size_t more_ = 0;
};

}  // namespace exchange
