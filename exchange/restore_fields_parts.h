// The parts of a restore's field check (restore_fields.h), each over one
// family of the unpacked company's files, and the lines they find.
#pragma once

#include <string>
#include <vector>

namespace exchange::restore {

class FieldLines {
 public:
  void Refuse(const std::string& line) { Add(refused_, line); }
  void Ask(const std::string& line) { Add(asked_, line); }
  std::string Refused() const { return Text(refused_); }
  std::string Asked() const { return Text(asked_); }

 private:
  static constexpr size_t kMaxLines = 12;
  static void Add(std::vector<std::string>& lines, const std::string& line) {
    if (lines.size() < kMaxLines) lines.push_back(line);
  }
  static std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += "  " + l + "\n";
    return text;
  }

  std::vector<std::string> refused_, asked_;
};

// The custom voucher types: texts ended (refused), entries and numbering
// series within their rules (asked).
void CheckCustomTypes(const std::string& folder, FieldLines& lines);
// The header's texts ended (refused), its digits, date format, numbering
// month and ageing slabs (asked); each user's shortcut sets (names ended,
// refused; set and buttons, asked) and skin word (asked).
void CheckSettings(const std::string& folder, FieldLines& lines);

}  // namespace exchange::restore
