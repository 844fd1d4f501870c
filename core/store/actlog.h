// CActLog: the last 50 dialog and browser openings and closings, kept in
// memory so that an error report can show what the user was doing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

class CActLog {
 public:
  enum Event : int32_t { kInitDlg = 1, kEndDlg = 2, kBrowserOpen = 3, kBrowserClose = 4 };
  static constexpr int kEntries = 50;
  static constexpr size_t kMaxText = 100;

  struct Entry {
    int32_t type = 0;
    int32_t value = 0;
    std::string text;
    int32_t depth = 0;
  };

  void Add(int type, int value, const std::string& text);
  // Newest first: type word padded to 13, "%5d ", a "." per depth level,
  // then " %s%0d%0A\n" (the line end the error report asks for).
  std::string Print() const;
  void Clear();

  int Used() const { return used_; }
  int Depth() const { return depth_; }

 private:
  std::array<Entry, kEntries> entries_{};
  int used_ = 0;
  int next_ = 0;
  int depth_ = 0;
};

// The program's trail.
CActLog& ActLog();

}  // namespace core
