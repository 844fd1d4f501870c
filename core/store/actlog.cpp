// CActLog: a ring of 50 events with their nesting depth.
#include "core/store/actlog.h"

#include <cstdio>

#include "core/store/recfile.h"

namespace core {

CActLog& ActLog() {
  static CActLog log;
  // The error report of the record files prints the program's trail; before
  // the first event there is nothing to print either way.
  static const bool wired = [] {
    SetActivityTrailPrinter([] { return log.Print(); });
    return true;
  }();
  (void)wired;
  return log;
}

void CActLog::Add(int type, int value, const std::string& text) {
  if (used_ < kEntries) ++used_;
  Entry& e = entries_[size_t(next_)];
  e.type = type;
  e.value = value;
  e.text = text.substr(0, kMaxText);
  if (type == kEndDlg || type == kBrowserClose) --depth_;
  e.depth = depth_;
  if (type == kInitDlg || type == kBrowserOpen) ++depth_;
  next_ = (next_ + 1) % kEntries;
}

std::string CActLog::Print() const {
  static const char* const kWords[] = {"             ", "InitDlg      ", "EndDlg       ", "BrowserOpen  ",
                                       "BrowserClose "};
  std::string out;
  for (int i = 0; i < used_; ++i) {
    const Entry& e = entries_[size_t((next_ - 1 - i + 2 * kEntries) % kEntries)];
    out += (e.type >= 1 && e.type <= 4) ? kWords[e.type] : kWords[0];
    char num[16];
    snprintf(num, sizeof num, "%5d ", e.value);
    out += num;
    for (int d = 0; d < e.depth; ++d) out += '.';
    out += ' ';
    out += e.text;
    out += "%0d%0A\n";
  }
  return out;
}

void CActLog::Clear() { *this = CActLog(); }

}  // namespace core
