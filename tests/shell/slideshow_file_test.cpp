// The slide show's files and the credits' fun collection: the show grammar,
// the limits, the table of contents and damaged "korvo.hum" files.
#include <gtest/gtest.h>

#include "platform/sys/codec.h"
#include "shell/slideshow_file.h"
#include "tests/support/temp_dir.h"

namespace {

// One show carries every case. The two slides and the fields of the first are checked, then its
// shapes one by one against a table in the order they were written.
TEST(SlideShowFileTest, ShowGrammarTable) {
  std::string show =
      "; a comment\n"
      "re 1 1 1 1\n"  // before the first slide: ignored
      "SLIDE   First slide  \n"
      "st  The account list \n"
      "bm accounts\n"
      "wv click\n"
      "re 10 10 100 50\n"
      "re 5 6 7 8 thk red fl\n"
      "ar 300 200 l blu\n"
      "tx c red fl Press F2 now\n"
      "tx c red Press F2 now\n"
      "xx unknown keyword\n"
      "sl Second\n";
  std::vector<shell::SlideRec> slides = shell::ParseShow(show);
  // ASSERT rather than EXPECT: with fewer slides, the indexing below would read past the end of
  // the vector.
  ASSERT_EQ(slides.size(), 2u);
  const shell::SlideRec& s = slides[0];
  // The long keyword SLIDE works like sl, and blanks around the title and the text are trimmed.
  EXPECT_EQ(s.title, "First slide");
  EXPECT_EQ(s.text, "The account list");
  EXPECT_EQ(s.picture, "accounts");
  EXPECT_EQ(s.sound, "click");
  // Two re, one ar and two tx lines make five. The re before the first slide and the unknown xx
  // line add no shape.
  ASSERT_EQ(s.shapes.size(), 5u);
  // A rectangle is written as x, y, width, height but held as two corners: "re 5 6 7 8" gives x2 =
  // 5 + 7 = 12 and y2 = 6 + 8 = 14. Colours hold red in the low byte, so red is 0x0000FF and blue
  // 0xFF0000.
  struct Want {
    int kind, x, y, x2, y2, pen;
    int32_t color;
    int flash, anchor;
    const char* text;
  } want[] = {
      {1, 10, 10, 110, 60, 0, 0, 0, 0, ""},  // a thin black rectangle (10,10)-(110,60)
      {1, 5, 6, 12, 14, 3, 0x0000FF, 1, 0, ""},
      {2, 300, 200, 0, 0, 0, 0xFF0000, 0, shell::ShapeRec::kLeft, ""},
      {3, 0, 0, 0, 0, 0, 0x0000FF, 1, 5, "Press F2 now"},
      {3, 0, 0, 0, 0, 0, 0x0000FF, 0, 5, "F2 now"},  // "Press" was taken as the flash word
  };
  for (size_t i = 0; i < 5; ++i) {
    const shell::ShapeRec& r = s.shapes[i];
    const Want& w = want[i];
    EXPECT_EQ(r.kind, w.kind) << i;
    EXPECT_EQ(r.x, w.x) << i;
    EXPECT_EQ(r.y, w.y) << i;
    EXPECT_EQ(r.x2, w.x2) << i;
    EXPECT_EQ(r.y2, w.y2) << i;
    EXPECT_EQ(r.pen, w.pen) << i;
    EXPECT_EQ(r.color, w.color) << i;
    EXPECT_EQ(r.flash, w.flash) << i;
    EXPECT_EQ(r.anchor, w.anchor) << i;
    EXPECT_EQ(r.text, w.text) << i;
  }
  EXPECT_EQ(slides[1].title, "Second");
}

TEST(SlideShowFileTest, LimitsOfSlidesShapesAndLines) {
  std::string show;
  for (int i = 0; i < 130; ++i) {
    show += "sl Slide " + std::to_string(i) + "\n";
    for (int k = 0; k < 14; ++k) show += "ar 10 10 r\n";
  }
  // The last slide has no shapes, so the shape count checked for each kept slide also shows that
  // the slides over the limit are dropped from the end.
  show += "sl " + std::string(1000, 'T') + "\n";
  std::vector<shell::SlideRec> slides = shell::ParseShow(show);
  ASSERT_EQ(slides.size(), size_t(shell::kMaxSlides));
  for (const shell::SlideRec& s : slides) EXPECT_EQ(s.shapes.size(), size_t(shell::SlideRec::kMaxShapes));
  EXPECT_TRUE(shell::ParseShow("").empty());
  // Parsed in a show of its own, since the slide limit drops this title from the long show. 1000
  // letters are cut to 199.
  EXPECT_EQ(shell::ParseShow("sl " + std::string(1000, 'T'))[0].title.size(), 199u);
}

// A show's folder and its slides' pictures and sounds are single names inside
// "kvsshow": a name from the show's files that would reach another folder is
// refused, so a table of contents cannot open a file outside it.
TEST(SlideShowFileTest, NamesThatReachOutsideTheShowFolderAreRefused) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"ding", true},      {"Ding Dong 2", true}, {"...", true},       {"a..b", true},
               {"", false},         {".", false},          {"..", false},       {"../ding", false},
               {"sub/ding", false}, {"/etc/passwd", false}, {"ding/", false}, {"../../../tmp/x", false}};
  // Only the whole names "." and ".." are refused for their dots, so "..." and "a..b" pass. A
  // slash is refused wherever it stands, even at the end.
  for (const Case& c : cases) EXPECT_EQ(shell::IsShowFileName(c.name), c.ok) << c.name;
  // Each line has a title and a folder, so it is the folder's name that gets it refused.
  // "acc/../../x" starts in a plain folder and still fails.
  for (const char* line : {"Out|..", "Out|../other", "Abs|/etc", "Deep|acc/../../x", "Here|."}) {
    std::string title, folder;
    EXPECT_FALSE(shell::SplitTocLine(line, title, folder)) << line;
  }
}

TEST(SlideShowFileTest, TableOfContentsLines) {
  struct Case {
    const char* line;
    bool ok;
    const char* title;
    const char* folder;
  } cases[] = {{"Vouchers|vou|extra", true, "Vouchers", "vou"}, {"Reports|rep", true, "Reports", "rep"},
               {"No folder", false, "", ""}, {"Empty|", false, "Empty", ""}};
  // A third field is ignored: "Vouchers|vou|extra" gives the folder "vou". Title and folder are
  // compared only for accepted lines.
  for (const Case& c : cases) {
    std::string title, folder;
    EXPECT_EQ(shell::SplitTocLine(c.line, title, folder), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(title, c.title);
      EXPECT_EQ(folder, c.folder);
    }
  }
}

// Writes a collection of entries, each lines of `width` bytes.
std::string HumFile(const std::vector<std::vector<std::string>>& entries, int width, int countOverride = -1) {
  // The header is a 16-bit count, then 8 bytes for each entry: a 32-bit offset, a 16-bit width and
  // a 16-bit line count. The rows follow.
  std::string bytes(2 + 8 * entries.size(), '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  plat::PutI16(p, 0, int16_t(countOverride >= 0 ? countOverride : int(entries.size())));
  for (size_t k = 0; k < entries.size(); ++k) {
    // Appending rows may move the string's buffer, so the pointer is taken again for each entry.
    p = reinterpret_cast<uint8_t*>(bytes.data());
    // The size before this entry's rows are added is its offset. With three entries of width 40,
    // the first starts at 2 + 24 = 26 and, having one row, puts the second at 66.
    plat::PutI32(p, 2 + 8 * k, int32_t(bytes.size()));
    plat::PutI16(p, 6 + 8 * k, int16_t(width));
    plat::PutI16(p, 8 + 8 * k, int16_t(entries[k].size()));
    for (const std::string& l : entries[k]) {
      std::string row = l.substr(0, size_t(width));
      // Short lines are padded with zero bytes; a line as long as the width has no terminator.
      row.resize(size_t(width), '\0');
      bytes += row;
    }
  }
  return bytes;
}

TEST(SlideShowFileTest, HumEntriesAreChosenAndBounded) {
  testing_support::TempDir dir;
  std::string path = dir / "korvo.hum";
  EXPECT_TRUE(shell::ReadHumEntry(path, 0).empty());  // missing
  testing_support::WriteFileBytes(path, HumFile({{"one"}, {"two a", "two b"}, {"three"}}, 40));
  EXPECT_EQ(shell::ReadHumEntry(path, 1), (std::vector<std::string>{"two a", "two b"}));
  EXPECT_EQ(shell::ReadHumEntry(path, 5), (std::vector<std::string>{"three"}));  // 5 mod 3
  // The entry is still in the file, but the count says 0, which must not become the divisor when
  // an entry is chosen.
  testing_support::WriteFileBytes(path, HumFile({{"x"}}, 40, 0));
  EXPECT_TRUE(shell::ReadHumEntry(path, 7).empty());  // N = 0
  std::vector<std::string> many(30, std::string(100, 'w'));
  testing_support::WriteFileBytes(path, HumFile({many}, 100));
  std::vector<std::string> got = shell::ReadHumEntry(path, 0);
  // 30 lines of 100 bytes come back as 22 lines of 76.
  ASSERT_EQ(got.size(), 22u);
  EXPECT_EQ(got[0].size(), 76u);
  // The whole file is 2 + 8 + 40 = 50 bytes. Cutting it to 12 keeps the index but only two bytes
  // of the row, and no partial line is returned.
  testing_support::WriteFileBytes(path, HumFile({{"short"}}, 40).substr(0, 12));  // cut off
  EXPECT_TRUE(shell::ReadHumEntry(path, 0).empty());
}

}  // namespace
