// The training slide show's files: the table of contents "toc.txt" and a
// show "sshow.txt" (slides with their picture, sound and shapes), read with
// every limit kept (100 slides, 10 shapes a slide, 299-character lines).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

struct ShapeRec {
  enum Kind : int { kRect = 1, kArrow = 2, kText = 3 };
  // Directions of an arrow; anchors of a text (rows top, middle, bottom).
  enum Dir : int { kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };
  int kind = 0;
  int x = 0, y = 0, x2 = 0, y2 = 0;
  int32_t color = 0;  // 0x00BBGGRR
  int pen = 0;        // 0 none given, 1 "thn", 2 "nrm", 3 "thk"
  int flash = 0;
  int anchor = 0;     // text: 1 tl .. 9 br (0 unknown); arrow: its direction
  std::string text;
};

struct SlideRec {
  static constexpr int kMaxShapes = 10;
  std::string title, text, picture, sound;
  std::vector<ShapeRec> shapes;
  bool Empty() const { return title.empty() && text.empty() && picture.empty() && sound.empty() && shapes.empty(); }
};

constexpr int kMaxSlides = 100;
constexpr size_t kMaxShowLine = 299;

// Parses a show file's text. The slide still being built at the end of the
// file is kept when it holds anything.
std::vector<SlideRec> ParseShow(const std::string& text);
// True when `name` (a show's folder, or a slide's picture or sound without
// its extension) is one name inside its folder: not empty, no '/', not "."
// or "..". The show's files come from a disc; other names would let them
// open files elsewhere.
bool IsShowFileName(const std::string& name);
// One table-of-contents line: title and folder (false when it has no '|'
// or its folder is not a single name, see IsShowFileName).
bool SplitTocLine(const std::string& line, std::string& title, std::string& folder);

// The credits' fun collection "korvo.hum": entry `pick` mod N (N from the
// file); at most 22 lines of at most 76 bytes. Empty when the file is
// missing, damaged or holds no entry.
std::vector<std::string> ReadHumEntry(const std::string& path, unsigned pick);

}  // namespace shell
