// Word wrapping for the report printer.
#include "printing/wordwrap.h"

namespace printing {

// Cuts text into pieces by searching backwards from the width for a break, and forces a hyphenated
// cut where none is found. With width 8 the quarter search looks at positions 8 down to 6 and
// forces a cut after 6 characters; the full search goes down to 0 and cuts after 7.
std::vector<std::string> WrapText(const std::string& text, int width, bool quarterSearch) {
  std::vector<std::string> pieces;
  if (width < 1) {
    pieces.push_back(text);
    return pieces;
  }
  std::string rest = text;
  const int low = quarterSearch ? width - width / 4 : 0;
  while (int(rest.size()) > width) {
    int at = -1;
    char found = 0;
    // The order is a priority: a blank anywhere in the window wins over a comma nearer the width.
    for (char c : {' ', ',', '.', '-'}) {
      for (int pos = width; pos >= low; --pos)
        if (rest[size_t(pos)] == c) {
          at = pos;
          break;
        }
      if (at >= 0) {
        found = c;
        break;
      }
    }
    if (at >= 0) {
      // A blank is dropped; ",.-" stay on the first line.
      size_t keep = found == ' ' ? size_t(at) : size_t(at) + 1;
      pieces.push_back(rest.substr(0, keep));
      rest.erase(0, size_t(at) + 1);
    } else {
      size_t cut = size_t(quarterSearch ? width - width / 4 : width - 1);
      if (cut < 1) cut = 1;  // a width of 1: one character a piece, always progressing
      pieces.push_back(rest.substr(0, cut) + "-");
      rest.erase(0, cut);
    }
  }
  pieces.push_back(rest);
  return pieces;
}

std::vector<std::string> WrapParagraphs(const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Equality lets empty text, or text ending in a return, still give an empty last line.
  while (start <= text.size()) {
    size_t cr = text.find('\r', start);
    std::string part = text.substr(start, cr == std::string::npos ? std::string::npos : cr - start);
    for (std::string& piece : WrapText(part, width, false)) lines.push_back(std::move(piece));
    if (cr == std::string::npos) break;
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace printing
