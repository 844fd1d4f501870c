// Bill texts between their 8-bit codes and Unicode Devanagari: the examples
// of the typing guide, the sign i before its cluster, half forms completed by
// the stem signs, and texts typed with the Latin keys kept as typed.
#include <gtest/gtest.h>

#include "vouprint/ui/deotext.h"

namespace vouprint {
namespace {

TEST(DeoText, ShowsTheTypingGuideExamples) {
  struct Case {
    std::string codes, shown;
  } cases[] = {
      {"idnaaMk", "दिनांक"},
      {"pavatI \xCB" "maaMk", "पावती क्रमांक"},
      {"ikra\x85" "a", "किराणा"},
      {"na", "न"},
      {"naa", "ना"},
      {"no", "नो"},
      {"ik", "कि"},
      {"i", "ि"},  // a sign i with no consonant after it stays where it is
      {"12", "१२"},
      {"\xB0 / \xB7", "॰ / ·"},
      {"\xFF", "ÿ"},  // a code without an assignment shows as Windows-1252
  };
  for (const Case& c : cases) EXPECT_EQ(DeoToUnicode(c.codes), c.shown) << c.codes;
}

TEST(DeoText, TakesUnicodeBackToCodesThatShowTheSame) {
  struct Case {
    std::string shown, codes;
  } cases[] = {
      // द, the sign i moved before it, full न, aa, anusvara, ka.
      {"दिनांक", "i" "d" "\x89" "a" "M" "k"},
      {"क्रम", "\xCB" "\x8C"},
      {"स्त्री", "s" "\x9C" "I"},  // half sa, tra, ii: no conjunct sta before a virama
      {"स्त्रि", "i" "s" "\x9C"},  // the sign i before the whole cluster
      {"क्ष्मि", "i" "\xB5" "\x9B" "\x8C"},  // half ka, half ssa, ma: one cluster
      {"क्षि", "i" "X"},  // the conjunct ksha where no virama follows
      {"॰ ·", "\xB0 \xB7"},
      {"idnaaMk", "idnaaMk"},  // typed with the Latin keys: kept
      {"१२.५०", "12.50"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeoFromUnicode(c.shown), c.codes) << c.shown;
    EXPECT_EQ(DeoToUnicode(DeoFromUnicode(c.shown)), DeoToUnicode(c.codes)) << c.shown;
  }
}

TEST(DeoText, ShownTextsComeBackAsTheSameLetters) {
  for (const std::string codes : {"idnaaMk", "pavatI \xCB" "maaMk", "ikra\x85" "a", "sToa\xC2" "dya",
                                  "\xB0 - \xB7", "Rs. 100"}) {
    const std::string shown = DeoToUnicode(codes);
    EXPECT_EQ(DeoToUnicode(DeoFromUnicode(shown)), shown) << codes;
  }
}

}  // namespace
}  // namespace vouprint
