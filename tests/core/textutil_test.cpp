// Text routines: wrapping, cell names, tab fields, fixed fields, trimming,
// case-insensitive search and the scrambler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/values/textutil.h"

namespace {

// Calls WrapLine until it returns 0; each call moves the cursor on through text. The stop after
// 1000 lines ends the loop should the cursor ever stand still.
std::vector<std::string> WrapAll(const std::string& text, int width, int hardCut = 0) {
  std::vector<std::string> lines;
  const char* cursor = text.c_str();
  std::string line;
  while (core::WrapLine(line, cursor, width, hardCut)) {
    lines.push_back(line);
    if (lines.size() > 1000) break;
  }
  return lines;
}

// The width includes an added hyphen: 30 x's at width 20 give 19 plus "-", then 11. With hardCut
// there is no hyphen, so they split 20 and 10.
struct WrapCase {
  const char* name;
  std::string text;
  int width, hardCut;
  std::vector<std::string> want;
};

TEST(WrapLine, BreaksAtBlankFullStopCommaOrHyphenates) {
  const WrapCase cases[] = {
      {"no blanks", std::string(30, 'x'), 20, 0, {std::string(19, 'x') + "-", std::string(11, 'x')}},
      {"hard cut", std::string(30, 'x'), 20, 1, {std::string(20, 'x'), std::string(10, 'x')}},
      {"blank near the end", "The quick brown fox jumps over", 20, 0, {"The quick brown fox", "jumps over"}},
      {"blank at the cut", "abcdefghij klmnop", 10, 0, {"abcdefghij", "klmnop"}},
      {"full stop preferred over nothing", "abcdefghijklmnopq.rstuvwxyz", 20, 0, {"abcdefghijklmnopq.", "rstuvwxyz"}},
      {"blank preferred over full stop", "abcdefghijklmnop q.rstuvwxyz", 20, 0, {"abcdefghijklmnop", "q.rstuvwxyz"}},
      {"comma", "abcdefghijklmnopq,rstuvwxyz", 20, 0, {"abcdefghijklmnopq,", "rstuvwxyz"}},
      {"blank too far back", "abcd efghijklmnopqrstuvwxyz", 20, 0, {"abcd efghijklmnopqr-", "stuvwxyz"}},
      {"newlines and blank lines", "one\n\n   two  \nthree", 20, 0, {"one", "", "two", "three"}},
      {"width 1 still moves on", "abc", 1, 0, {"a", "b", "c"}},
      {"empty", "", 10, 0, {}},
  };
  // A break character counts only near the cut. In "blank too far back" the blank at index 4 is
  // passed over, and the line becomes 19 characters and a hyphen.
  for (const auto& c : cases) EXPECT_EQ(WrapAll(c.text, c.width, c.hardCut), c.want) << c.name;
}

TEST(WrapLine, KeepLeadingAndCursorMovesPastTheFullLine) {
  std::string text = "  ab  \ncd";
  const char* cursor = text.c_str();
  std::string line;
  // The last argument keeps the leading blanks; the trailing ones are dropped from the line but
  // still passed by the cursor. It stops at index 6, leaving the newline for the next call.
  ASSERT_EQ(core::WrapLine(line, cursor, 10, 0, 1), 1);
  EXPECT_EQ(line, "  ab");
  EXPECT_EQ(cursor, text.c_str() + 6);  // past the trailing blanks, at the newline
}

TEST(XlCellName, ColumnLettersAndRowNumbers) {
  const std::pair<std::pair<int, int>, const char*> cases[] = {
      {{0, 0}, "A1"}, {{25, 0}, "Z1"}, {{26, 0}, "AA1"}, {{27, 0}, "AB1"}, {{701, 0}, "ZZ1"},
      {{51, 9}, "AZ10"}, {{52, 99}, "BA100"}, {{702, 0}, "AAA1"}};
  // Column first, then row, both counted from 0. One and two letters cover 26 + 676 = 702 columns,
  // so 701 is ZZ and 702 is AAA.
  for (const auto& [cell, want] : cases) EXPECT_EQ(core::XlCellName(cell.first, cell.second), want);
}

TEST(TabFields, GetAndSet) {
  std::string f;
  // Fields count from 0, and a closing tab opens one more empty field: this text has fields 0 to
  // 2, and 3 gives 0.
  EXPECT_EQ(core::GetTabField("a\tb\t", 1, f), 1);
  EXPECT_EQ(f, "b");
  EXPECT_EQ(core::GetTabField("a\tb\t", 2, f), 1);  // exists, empty
  EXPECT_EQ(f, "");
  EXPECT_EQ(core::GetTabField("a\tb\t", 3, f), 0);
  EXPECT_EQ(core::GetTabField(nullptr, 0, f), 0);

  struct Case {
    std::string text;
    int n;
    std::string want;
  } cases[] = {
      {"a\tb\tc", 1, "a\tX\tc"},
      {"a\tb\tc", 2, "a\tb\tX\t"},  // a last field is followed by a tab afterwards
      {"a\tb\tc", 0, "X\tb\tc"},
      {"a\tb", 4, "a\tb\t\t\tX"},   // empty fields first, the value ends the text
      {"", 0, "X\t"},
      {"a\t", 1, "a\tX\t"},
  };
  // SetTabField edits in place, hence the copy. For "a\tb" and field 4, fields 2 and 3 are added
  // empty, which puts three tabs between b and X.
  for (auto& c : cases) {
    std::string t = c.text;
    core::SetTabField(t, c.n, "X");
    EXPECT_EQ(t, c.want) << c.text << " " << c.n;
  }
}

TEST(TextRoutines, TrimStripContainsFixed) {
  char buf[] = "  padded text   ";
  EXPECT_STREQ(core::Trim(buf), "padded text");
  EXPECT_EQ(core::Trim(std::string("   ")), "");
  std::string s = " a b  c ";
  core::RemoveSpaces(s);
  EXPECT_EQ(s, "abc");
  // The "&" goes, and so does everything from the tab on; the dots and the blank before them stay.
  EXPECT_EQ(core::StripMenuText("&Vouchers ...\tCtrl+V"), "Vouchers ...");
  EXPECT_EQ(core::IsDigits("0123"), 1);
  // Empty text passes, so a caller that needs a number must test for it separately.
  EXPECT_EQ(core::IsDigits(""), 1);
  EXPECT_EQ(core::IsDigits("12a"), 0);
  // The match starts at index 1, after a partial match at index 0 has failed on its second
  // character.
  EXPECT_EQ(core::ContainsNoCase("aAb", "ab"), 1);
  EXPECT_EQ(core::ContainsNoCase("Sundry Debtors", "DEBT"), 1);
  EXPECT_EQ(core::ContainsNoCase("abc", "abcd"), 0);

  char out[5];
  // The size counts the terminator, so 5 bytes hold 4 characters.
  core::StrNCopy(out, "abcdefgh", sizeof out);
  EXPECT_STREQ(out, "abcd");
  const char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(core::IsFixStrOk(full, 4, 1), 0);  // no terminator within the width
  // The last argument says whether an empty text is acceptable; it doesn't excuse a missing
  // terminator, as the check above shows.
  EXPECT_EQ(core::IsFixStrOk("", 4, 0), 0);
  EXPECT_EQ(core::IsFixStrOk("", 4, 1), 1);
  // The field has no terminator, so FixStr must stop at the width and add one itself.
  EXPECT_STREQ(core::FixStr(full, 4), "abcd");
  std::string big(600, 'z');
  // However wide the field, FixStr returns at most 500 characters.
  EXPECT_EQ(std::strlen(core::FixStr(big.c_str(), 600)), 500u);
  char* dup = core::DupStr("copy");
  EXPECT_STREQ(dup, "copy");
  // The copy belongs to the caller and is released with free, not delete.
  std::free(dup);
  EXPECT_EQ(core::DupStr(nullptr), nullptr);
}

TEST(ScrambleStr, TwiceRestoresAndOnceChanges) {
  std::string line = "Press the key F2 to open the calculator. ~!@#$%^&*()_+ 0123456789";
  std::string s = line;
  core::ScrambleStr(s);
  EXPECT_NE(s, line);
  EXPECT_EQ(s.size(), line.size());
  // Without zero bytes the scrambled text still works as a C string.
  EXPECT_EQ(s.find('\0'), std::string::npos);
  // The same call scrambles and restores, so a text run through it twice by mistake ends up plain.
  core::ScrambleStr(s);
  EXPECT_EQ(s, line);
}

}  // namespace
