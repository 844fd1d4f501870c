// Reading the slide show's files and the credits' fun collection.
#include "shell/slideshow_file.h"

#include <cstdlib>
#include <sstream>

#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"

namespace shell {

namespace {

// Turns the slide show's text files and the credits' binary collection into plain values.
// ParseShow works line by line: the first two letters of a line choose the record, Words splits
// its fields, and the small lookups turn them into numbers, with 0 for what is missing or unknown.
// Words can also note the position just after each word, from which Rest takes free text with its
// inner spaces kept. SplitTocLine and ReadHumEntry work on their own, the latter through an index
// at the head of its file.
std::vector<std::string> Words(const std::string& line, std::vector<size_t>* ends = nullptr) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t b = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > b) {
      words.push_back(line.substr(b, i - b));
      if (ends) ends->push_back(i);
    }
  }
  return words;
}

// Red is the low byte and blue the high one of the three, so "red" gives 0x0000FF.
int32_t ColorOf(const std::string& w) {
  if (core::EqualNoCase(w, "red")) return 0x0000FF;
  if (core::EqualNoCase(w, "blu")) return 0xFF0000;
  return 0;  // "blk", missing or unknown: black
}
int PenOf(const std::string& w) {
  if (core::EqualNoCase(w, "thn")) return 1;
  if (core::EqualNoCase(w, "nrm")) return 2;
  if (core::EqualNoCase(w, "thk")) return 3;
  return 0;
}
// The order of the array must match ShapeRec::Dir: "t" is third and gives 3, which is kUp.
int DirOf(const std::string& w) {
  const char* dirs[] = {"l", "r", "t", "b"};
  for (int i = 0; i < 4; ++i)
    if (core::EqualNoCase(w, dirs[i])) return i + 1;
  return 0;
}
// The anchors run row by row, three to a row, and DrawSlide relies on that: "cr" gives 6, and 6 -
// 1 = 5 is column 5 % 3 = 2, row 5 / 3 = 1.
int AnchorOf(const std::string& w) {
  const char* anchors[] = {"tl", "t", "tr", "cl", "c", "cr", "bl", "b", "br"};
  for (int i = 0; i < 9; ++i)
    if (core::EqualNoCase(w, anchors[i])) return i + 1;
  return 0;
}
// A missing or non-numeric field counts as 0, so a short line still gives a shape.
int Num(const std::vector<std::string>& w, size_t i) { return i < w.size() ? std::atoi(w[i].c_str()) : 0; }
std::string Word(const std::vector<std::string>& w, size_t i) { return i < w.size() ? w[i] : std::string(); }
// The text starts after the word with index `after`; 0 skips just the key. The limit applies after
// trimming.
std::string Rest(const std::string& line, const std::vector<size_t>& ends, size_t after, size_t limit) {
  std::string r = after < ends.size() ? line.substr(ends[after]) : std::string();
  return core::Trim(r).substr(0, limit);
}

}  // namespace

std::vector<SlideRec> ParseShow(const std::string& text) {
  std::vector<SlideRec> slides;
  SlideRec cur;
  bool inSlide = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the line feed, so the carriage return of a DOS line is dropped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxShowLine) line.resize(kMaxShowLine);
    if (line.empty() || line[0] == ';') continue;
    std::vector<size_t> ends;
    std::vector<std::string> w = Words(line, &ends);
    if (w.empty() || w[0].size() < 2) continue;
    // Only two letters count, in either case, so "slide" and "SL" open a slide alike.
    std::string key = w[0].substr(0, 2);
    if (core::EqualNoCase(key, "sl")) {
      // A new "sl" line stores the slide before it; the first one has none to store.
      if (inSlide && int(slides.size()) < kMaxSlides) slides.push_back(cur);
      cur = SlideRec{};
      cur.title = Rest(line, ends, 0, 199);
      inSlide = true;
      continue;
    }
    // Lines before the first "sl" belong to no slide and are ignored.
    if (!inSlide) continue;
    ShapeRec s;
    if (core::EqualNoCase(key, "st")) cur.text = Rest(line, ends, 0, 499);
    else if (core::EqualNoCase(key, "bm")) cur.picture = Rest(line, ends, 0, 199);
    else if (core::EqualNoCase(key, "wv")) cur.sound = Rest(line, ends, 0, 199);
    else if (core::EqualNoCase(key, "re")) {
      s.kind = ShapeRec::kRect;
      s.x = Num(w, 1), s.y = Num(w, 2);
      // The file gives width and height, the record keeps the far corner: "re 10 20 100 50" ends
      // at x2 = 110, y2 = 70.
      s.x2 = s.x + Num(w, 3), s.y2 = s.y + Num(w, 4);
      s.pen = PenOf(Word(w, 5));
      s.color = ColorOf(Word(w, 6));
      s.flash = core::EqualNoCase(Word(w, 7), "fl");
    } else if (core::EqualNoCase(key, "ar")) {
      s.kind = ShapeRec::kArrow;
      s.x = Num(w, 1), s.y = Num(w, 2);
      s.anchor = DirOf(Word(w, 3));
      s.color = ColorOf(Word(w, 4));
      s.flash = core::EqualNoCase(Word(w, 5), "fl");
    } else if (core::EqualNoCase(key, "tx")) {
      s.kind = ShapeRec::kText;
      s.anchor = AnchorOf(Word(w, 1));
      s.color = ColorOf(Word(w, 2));
      s.flash = core::EqualNoCase(Word(w, 3), "fl");  // the third word is always the flash word
      // The text begins after the flash word: "tx c red fl Hello world" gives "Hello world".
      // Without flashing, some other word must hold that place, or the first word of the text is
      // taken for it.
      s.text = Rest(line, ends, 3, 199);
    }
    // Kind is still 0 after a text, picture, sound or unknown line, so only real shapes are added,
    // and those past the limit are dropped.
    if (s.kind && int(cur.shapes.size()) < SlideRec::kMaxShapes) cur.shapes.push_back(s);
  }
  if (inSlide && !cur.Empty() && int(slides.size()) < kMaxSlides) slides.push_back(cur);
  return slides;
}

bool IsShowFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool SplitTocLine(const std::string& line, std::string& title, std::string& folder) {
  size_t bar = line.find('|');
  if (bar == std::string::npos) return false;
  size_t next = line.find('|', bar + 1);
  title = line.substr(0, bar);
  // The folder ends at a second '|' or at the end of the line: "Basics|basic|x" gives "basic".
  folder = line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
  return IsShowFileName(folder);
}

std::vector<std::string> ReadHumEntry(const std::string& path, unsigned pick) {
  constexpr int kMaxLines = 22;
  constexpr int kMaxWidth = 76;
  std::vector<std::string> lines;
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return lines;
  uint8_t head[2];
  if (f.ReadAt(head, 2, 0) != 2) return lines;
  int n = plat::GetI16(head, 0);
  if (n <= 0) return lines;  // no entry: nothing to divide by
  // The unsigned remainder is always within 0 to n - 1.
  int k = int(pick % unsigned(n));
  uint8_t idx[8];
  // The 8-byte index entries follow the two-byte count, so entry 3 is read at 2 + 24 = 26.
  if (f.ReadAt(idx, 8, 2 + 8 * int64_t(k)) != 8) return lines;
  int64_t offset = plat::GetU32(idx, 0);
  int width = plat::GetI16(idx, 4), count = plat::GetI16(idx, 6);
  if (width <= 0 || count <= 0) return lines;
  if (count > kMaxLines) count = kMaxLines;
  // Width is the distance between rows in the file, so whole rows are read even when wider than
  // the 76 bytes kept.
  std::vector<char> buf(static_cast<size_t>(width), 0);
  for (int i = 0; i < count; ++i) {
    // A short read ends the entry, and the lines read before it are still returned.
    if (f.ReadAt(buf.data(), buf.size(), offset + int64_t(i) * width) != buf.size()) break;
    size_t len = 0;
    while (len < buf.size() && len < size_t(kMaxWidth) && buf[len] != 0) ++len;
    lines.emplace_back(buf.data(), len);
  }
  return lines;
}

}  // namespace shell
