// Case folding and the Windows-1252 code page of stored texts.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/text.h"

namespace {

TEST(TextTest, CaseFoldingTouchesAsciiLettersOnly) {
  EXPECT_TRUE(plat::EqualNoCase("Browse", "bROWSE"));
  EXPECT_FALSE(plat::EqualNoCase("Browse", "Browser"));
  EXPECT_FALSE(plat::EqualNoCase("\xC9", "\xE9"));  // É and é are other bytes
  EXPECT_EQ(plat::FoldCase("AbC-\xC9"), "abc-\xC9");
  EXPECT_TRUE(plat::LessNoCase("apple", "Banana"));
  EXPECT_FALSE(plat::LessNoCase("B", "a"));
  EXPECT_TRUE(plat::LessNoCase("ab", "ABC"));
  EXPECT_TRUE(plat::LessNoCase("z", "\xE9"));  // bytes above 0x7F sort after the letters
  EXPECT_EQ(plat::CompareNoCase("Alpha", "aLPHA"), 0);
  EXPECT_GT(plat::CompareNoCase("_x", "bx"), 0);  // small letters count as capitals, below '_'
  EXPECT_LT(plat::CompareNoCase("abc", "abd"), 0);
  EXPECT_LT(plat::CompareNoCase("ab", "abc"), 0);
  EXPECT_TRUE(plat::ContainsNoCase("Sundry Debtors", "DEBT"));
  EXPECT_FALSE(plat::ContainsNoCase("Sundry", "sundry debtors"));
  EXPECT_TRUE(plat::ContainsNoCase("x", ""));
}

TEST(TextTest, Windows1252ToAndFromUtf8) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 \x99 \x9F", "\xE2\x82\xAC \xE2\x84\xA2 \xC5\xB8"},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {"\x81\x8D", "\xC2\x81\xC2\x8D"},  // undefined bytes go and come back unchanged
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
    std::string back;
    EXPECT_TRUE(plat::Utf8ToCp1252(c.utf8, &back)) << c.utf8;
    EXPECT_EQ(back, c.cp1252);
  }
}

TEST(TextTest, Utf8TheCodePageCannotHoldIsRefused) {
  struct Case {
    const char* utf8;
    const char* shown;
  } cases[] = {
      {"\xCE\xA9mega", "?mega"},        // Greek capital omega
      {"a\xF0\x9F\x98\x80z", "a?z"},    // a character past the 16-bit range
      {"\xC3", "?"},                    // cut short
      {"\xC0\xAF", "??"},               // an overlong form
      {"\xFFx", "?x"},                  // no UTF-8 at all
      {"\xC2\x80", "?"},                // U+0080: byte 0x80 holds the euro sign instead
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_FALSE(plat::Utf8ToCp1252(c.utf8, &out)) << c.shown;
    EXPECT_EQ(out, c.shown);
  }
}

// Byte strings (a script's text, an imported line) are Windows-1252 as they
// stand; only the five bytes the code page leaves undefined are no character.
TEST(TextTest, BytesTheCodePageLeavesUndefinedAreFound) {
  struct Case {
    std::string bytes;
    size_t at;
  } const cases[] = {
      {"", std::string::npos},
      {"Caf\xe9 \x80 \x9f\xff", std::string::npos},  // every defined high byte
      {"\x81", 0},
      {"ab\x8d", 2},
      {"x\x8fy\x90", 1},
      {std::string("a\0b\x9d", 4), 3},  // a NUL is a character and does not end the search
      // Long lines are passed over eight plain bytes at a time: a byte is
      // still found in any place of the eight, after and among such runs.
      {std::string(24, 'a'), std::string::npos},
      {std::string(8, 'a') + "\x81", 8},
      {"abcdefg\x90" + std::string(8, 'a'), 7},
      {std::string(15, 'a') + "\x9d" + "b", 15},
      {std::string(16, 'a') + "\xe9" + std::string(9, 'c') + "\x8f" + std::string(9, 'd'), 26},
      {std::string(16, 'a') + "\xe9\x80" + std::string(30, 'c'), std::string::npos},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::FindUndefinedCp1252(c.bytes), c.at) << c.at;
}

}  // namespace
