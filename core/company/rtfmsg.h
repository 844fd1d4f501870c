// Rich message texts: a text in braces sets the format of what follows it.
// Letters combine: B/b bold, I/i italic, U/u underline; R, G, L set the red,
// green or blue part to 0xFF, r, g, l OR it with 0x80; other letters are
// ignored. Each group starts from plain black, so "{}" returns to plain.
// The windowing layer turns the runs into rich-edit formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

struct RtfRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  uint32_t color = 0;  // 0x00BBGGRR

  bool operator==(const RtfRun&) const = default;
};

// Splits a rich text into runs of one format (empty runs are left out). A
// "{" without its "}" is kept as plain text.
std::vector<RtfRun> ParseRtfText(const std::string& text);
// The text without its format codes.
std::string StripRtfCodes(const std::string& text);

}  // namespace core
