// The status-message stack, shown through the host.
#include "core/host/progress.h"

#include "core/host/host.h"

namespace core {

void CProgressMsg::Start(const std::string& text, int range) {
  ++depth_;
  // Deeper nesting than the stack holds is counted, not stored, so Starts
  // and Ends still pair up.
  if (static_cast<int>(stack_.size()) < kMaxDepth) stack_.push_back(text);
  GetHost().ProgressPush(text);
  if (range > 0) ShowBar(range);
}

void CProgressMsg::End() {
  if (depth_ == 0) return;
  if (depth_ <= static_cast<int>(stack_.size())) stack_.pop_back();
  --depth_;
  GetHost().ProgressPop();
  if (depth_ == 0) range_ = pos_ = 0;
}

void CProgressMsg::Reset() {
  stack_.clear();
  depth_ = 0;
  range_ = pos_ = 0;
  GetHost().ProgressReset();
}

void CProgressMsg::SetText(const std::string& text) { GetHost().ProgressSet(text); }

void CProgressMsg::ShowBar(int range) {
  range_ = range > 0 ? range : 0;
  pos_ = 0;
  GetHost().ProgressStep(pos_, range_);
}

void CProgressMsg::SetPos(int n) {
  if (!BarShown()) return;
  pos_ = n < 0 ? 0 : n > range_ ? range_ : n;
  GetHost().ProgressStep(pos_, range_);
}

void CProgressMsg::SetStep(int n) {
  if (BarShown()) step_ = n;
}

void CProgressMsg::StepIt() {
  if (!BarShown()) return;
  // A progress bar wraps to its start when a step passes the end.
  pos_ += step_;
  if (pos_ > range_) pos_ = 0;
  GetHost().ProgressStep(pos_, range_);
}

void UpdateStatusPanes() { GetHost().UpdateStatusPanes(); }

}  // namespace core
