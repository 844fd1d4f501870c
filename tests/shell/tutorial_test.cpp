// The keyboard tutorial player: the key grammar, window waits, pages and
// damaged tutorial files.
#include <gtest/gtest.h>

#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "shell/tutorial.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using shell::TutorKey;

TEST(TutorialKeysTest, GrammarTable) {
  constexpr uint8_t S = shell::kTutorShift, C = shell::kTutorCtrl, A = shell::kTutorAlt, P = shell::kTutorPause;
  struct Case {
    const char* line;
    std::vector<TutorKey> keys;
  } cases[] = {
      {"^c", {{'C', C}}},
      {"#a", {{'A', S}}},
      {"A", {{'A', S}}},
      {"{RET}", {{13, 0}}},
      {"{ret}{Tab}{nosuch}", {{13, 0}, {9, 0}, {0, 0}}},
      {"|||", {{0, P}, {0, P}, {0, P}}},
      {"@^x!~", {{'X', A | C}, {27, 0}, {13, 0}}},
      {"+-/", {{0x6B, 0}, {0x6D, 0}, {0x6F, 0}}},
      {"&()", {{'7', S}, {'9', S}, {'0', S}}},
      {"$", {{0x24, 0}, {0x23, S}}},
      {"1 .", {{'1', 0}, {' ', 0}, {'.', 0}}},
      {"{down", {{40, 0}}},  // an unclosed name takes the rest of the line
  };
  for (const Case& c : cases) EXPECT_EQ(shell::ParseTutorKeys(c.line), c.keys) << c.line;
  EXPECT_EQ(shell::ParseTutorKeys(std::string(300, 'a')).size(), 100u);
}

class TutorialTest : public ::testing::Test {
 protected:
  // Writes a tutorial file of scrambled, length-prefixed records.
  void Write(const std::vector<std::string>& lines, int32_t badLength = 0) {
    std::string bytes;
    for (std::string l : lines) {
      l += "\n";
      core::ScrambleStr(l);
      uint8_t n[4];
      plat::PutI32(n, 0, int32_t(l.size()));
      bytes.append(reinterpret_cast<char*>(n), 4);
      bytes += l;
    }
    if (badLength) {
      uint8_t n[4];
      plat::PutI32(n, 0, badLength);
      bytes.append(reinterpret_cast<char*>(n), 4);
    }
    testing_support::WriteFileBytes(dir / "tute00.dat", bytes);
  }
  testing_support::TempDir dir;
  testing_support::ScriptedHost host;
  shell::CTutorial tute;
  std::vector<TutorKey> sent;
  void SetUp() override {
    tute.sendKey = [this](const TutorKey& k) { sent.push_back(k); };
    tute.goExclusive = [] { return true; };
  }
};

TEST_F(TutorialTest, KeysOfOneLineGoBeforeTheNextLineAndPausesTakeTicks) {
  Write({"=ab", "=|||c", ">ignored", "?Accounts"});
  tute.activeTitle = [] { return std::string("Accounts"); };
  tute.Start(dir.path(), 0);
  int ticks = 0;
  while (tute.Step() && ticks < 100) ++ticks;
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], (TutorKey{'A', 0}));
  EXPECT_EQ(sent[2], (TutorKey{'C', 0}));
  // Ticks that keep it running: the start with "=ab", a, b, "=|||c", three
  // pauses, c, ">ignored", "?Accounts"; the next tick meets the wait and
  // reaches the end of the file.
  EXPECT_EQ(ticks, 10);
}

TEST_F(TutorialTest, AWindowThatNeverComesStopsAfter800Ticks) {
  Write({"?Sales Voucher", "=a"});
  tute.activeTitle = [] { return std::string("KORVO"); };
  tute.Start(dir.path(), 0);
  int ticks = 0;
  host.ExpectMessage(1391);
  while (tute.Step() && ticks < 2000) ++ticks;
  EXPECT_EQ(ticks, 1 + 800);  // the start with the wait, then 800 waiting ticks
  EXPECT_TRUE(sent.empty());
  ASSERT_FALSE(host.seen().empty());
  EXPECT_NE(host.seen().back().text.find("Expected: Sales Voucher\nFound: KORVO"), std::string::npos);
}

TEST_F(TutorialTest, PagesAndDamagedRecords) {
  Write({"[BR", "|Welcome", "@tutbmp", "Line one", "Line two", "]", ".", "=x"}, 1 << 30);
  std::vector<shell::TutorPage> pages;
  tute.showPage = [&pages](const shell::TutorPage& p) {
    pages.push_back(p);
    return true;
  };
  tute.Start(dir.path(), 0);
  int ticks = 0;
  while (tute.Step() && ticks < 100) ++ticks;
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].placement, "BR");
  EXPECT_EQ(pages[0].title, "Welcome");
  EXPECT_EQ(pages[0].bitmap, "tutbmp");
  EXPECT_EQ(pages[0].text, "Line one\nLine two\n");
  EXPECT_EQ(pages[1].title, "Continue...");
  EXPECT_EQ(sent.size(), 1u);  // the huge record length ends the tutorial
  EXPECT_FALSE(tute.Running());
}

TEST_F(TutorialTest, MissingFileIsReported) {
  tute.Start(dir.path(), 7);
  host.ExpectMessage(1282);
  EXPECT_FALSE(tute.Step());
}

}  // namespace
