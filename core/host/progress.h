// CProgressMsg: the stack of status texts shown while long operations run,
// with an optional progress bar. Every Start is paired with one End. The
// host shows the top text (with a wait cursor while the stack is not empty)
// and the bar; this object keeps the stack and the bar's state.
#pragma once

#include <string>
#include <vector>

namespace core {

class CProgressMsg {
 public:
  static constexpr int kMaxDepth = 200;

  // Shows the text and pushes it; with range > 0 also shows the bar at 0.
  void Start(const std::string& text, int range = 0);
  // Pops; the previous text shows again, or with none left the wait cursor
  // ends and the text and bar go.
  void End();
  // Empties the stack and removes the text and the bar.
  void Reset();
  // Replaces the shown text (not the stacked one).
  void SetText(const std::string& text = "");
  void ShowBar(int range);
  // Act only while the bar is shown.
  void SetPos(int n);
  void SetStep(int n);
  void StepIt();

  int Depth() const { return depth_; }
  // The text on top of the stack, empty when none.
  std::string Top() const { return stack_.empty() ? std::string() : stack_.back(); }
  bool BarShown() const { return range_ > 0; }
  int BarPos() const { return pos_; }

 private:
  std::vector<std::string> stack_;  // at most kMaxDepth texts
  int depth_ = 0;                   // Starts not yet ended (may exceed the stack)
  int range_ = 0;                   // 0 = no bar
  int pos_ = 0;
  int step_ = 1;
};

// Asks the main frame to refresh its status panes.
void UpdateStatusPanes();

}  // namespace core
