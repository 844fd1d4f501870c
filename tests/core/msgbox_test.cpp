// Messages by id: formatting, kinds and answers, rich codes, suppression
// that survives a restart, and the status-message stack.
#include <gtest/gtest.h>

#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/host/progress.h"
#include "core/company/rtfmsg.h"
#include "core/store/sync.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

// Records the style of each message and answers from a list.
class StyleHost : public testing_support::ScriptedHost {
 public:
  std::vector<unsigned> styles;
  // Notes the style, then passes the message on, so the expected ids and scripted answers of the
  // base class still apply.
  int Message(int id, const std::string& text, unsigned style) override {
    styles.push_back(style);
    return ScriptedHost::Message(id, text, style);
  }
};

TEST(MsgBox, KindsShowTheirButtonsAndOnlyYesCounts) {
  StyleHost host;
  host.ExpectMessage(1392, core::kIdOk);
  core::MsgBoxId(1392, "From");
  EXPECT_EQ(host.seen().back().text, "From date must be within current accounting year.");
  host.ExpectMessage(1416);
  core::MsgBoxIdWarn(1416);
  const std::pair<int, int> answers[] = {{core::kIdYes, 1}, {core::kIdNo, 0}, {core::kIdCancel, 0}, {core::kIdOk, 0}};
  // OK counts as no here: MsgBoxIdYesNo gives 1 for kIdYes alone, so a caller can use the result
  // directly as consent.
  for (auto [answer, want] : answers) {
    host.ExpectMessage(57742, answer);
    EXPECT_EQ(core::MsgBoxIdYesNo(57742), want) << answer;
  }
  // One information, one warning and four questions make six. The check is fatal because the lines
  // below index the list.
  ASSERT_EQ(host.styles.size(), 6u);
  EXPECT_EQ(host.styles[0], core::kMbOk | core::kMbIconInformation);
  EXPECT_EQ(host.styles[1], core::kMbOk | core::kMbIconExclamation);
  EXPECT_EQ(host.styles[2], core::kMbYesNo | core::kMbIconQuestion);
}

TEST(MsgBox, ArgumentsFillThePlaceholders) {
  std::string name = "Sales";
  EXPECT_EQ(core::FormatMsgId(1377, name, "edit", std::string("S/12")),
            "Account 'Sales' is locked.\nCannot edit voucher 'S/12'.");
  // Number arguments fill placeholders as text ones do; the first 34 characters are enough to
  // cover both numbers.
  EXPECT_EQ(core::FormatMsgId(1285, 3, 10).substr(0, 34), "Cannot add 3 vouchers out of 10 vo");
  // A text argument holding '%' is a value, never a format.
  EXPECT_EQ(core::FormatMsgId(1392, "100%s%n"), "100%s%n date must be within current accounting year.");
}

TEST(RtfText, CodesSetTheFormatOfWhatFollows) {
  // A group in braces sets the whole format anew and yields no run itself, so "{}" returns to
  // plain black. Five stretches of text with differing formats give five runs.
  auto runs = core::ParseRtfText("{Lb}Negative Cash Balance{}\n\nThe balance of {b}Cash{} falls.{RGl}!");
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (core::RtfRun{"Negative Cash Balance", true, false, false, 0xFF0000}));
  EXPECT_EQ(runs[1], (core::RtfRun{"\n\nThe balance of ", false, false, false, 0}));
  EXPECT_EQ(runs[2], (core::RtfRun{"Cash", true, false, false, 0}));
  EXPECT_EQ(runs[3], (core::RtfRun{" falls.", false, false, false, 0}));
  // Colour letters add up: R gives 0x0000FF, G gives 0x00FF00 and l gives 0x800000, together
  // 0x80FFFF.
  EXPECT_EQ(runs[4], (core::RtfRun{"!", false, false, false, 0x80FFFF}));
  auto fancy = core::ParseRtfText("{IUrx}a");
  EXPECT_EQ(fancy[0], (core::RtfRun{"a", false, true, true, 0x80}));
  // A brace that is never closed is no code, so "{oops" stays in the text.
  EXPECT_EQ(core::StripRtfCodes("{bl}Tutorial{} option {oops"), "Tutorial option {oops");
}

class RichMessageTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  void SetUp() override {
    core::Global().Reset();
    // Five tries 2 ms apart give up on a lock after about 10 ms; the 500 tries of 20 ms that
    // TearDown puts back would take about 10 seconds. The policy is static, so it would otherwise
    // carry over into later tests.
    core::CSync::SetRetryPolicy(5, 2);
    core::Global().Init(dir / "korvo");
  }
  void TearDown() override {
    core::CSync::SetRetryPolicy(500, 20);
    core::Global().Reset();
  }
};

TEST_F(RichMessageTest, TickedBoxSuppressesTheMessageAlsoAfterARestart) {
  {
    testing_support::ScriptedHost host;
    // The second argument is the host's answer, whether the user ticked the box. Unticked here, so
    // the next call must show the message again.
    host.ExpectRich(1378, false);
    core::RtfMsgId(1378, "500.00 Dr");
    EXPECT_TRUE(host.lastRichOffered);
    EXPECT_NE(host.seen().back().text.find("'500.00 Dr' is treated"), std::string::npos);
    host.ExpectRich(1378, true);
    core::RtfMsgId(1378, "500.00 Dr");
    // Id 1378 owns bit 4, so ticking its box alone gives 16.
    EXPECT_EQ(core::Global().cnf.SuppressBits(), 1u << 4);
    core::RtfMsgId(1378, "500.00 Dr");  // not shown: the host would fail the test
    // Other suppressible ids still show.
    host.ExpectRich(57754, false);
    core::RtfMsgId(57754, "Cash", "100.00 Cr", "01/04/2024");
  }
  // Restart: a fresh global object reads korvo.cnf again.
  core::Global().Reset();
  // The same path as in SetUp, so the bit can only come from what the ticked box saved on disk.
  core::Global().Init(dir / "korvo");
  EXPECT_EQ(core::Global().cnf.SuppressBits(), 1u << 4);
  testing_support::ScriptedHost host;
  // This host has no message scripted; the empty list shows that the suppressed id never reached
  // it, though the argument differs from before.
  core::RtfMsgId(1378, "1.00 Dr");
  EXPECT_TRUE(host.seen().empty());
}

TEST_F(RichMessageTest, OtherIdsNeverOfferTheBox) {
  testing_support::ScriptedHost host;
  // The host answers "ticked" although no box was offered; the answer must be ignored and no bit
  // set.
  host.ExpectRich(57737, true);
  core::RtfMsgId(57737);
  EXPECT_FALSE(host.lastRichOffered);
  EXPECT_EQ(core::Global().cnf.SuppressBits(), 0u);
}

// Counts what the host is told about the status texts.
class ProgressHost : public testing_support::ScriptedHost {
 public:
  int pops = 0, resets = 0;
  // -1 means that no step has been reported yet, since 0 is a real position.
  int lastPos = -1, lastTotal = -1;
  void ProgressPop() override { ++pops; }
  void ProgressReset() override { ++resets; }
  void ProgressStep(int pos, int total) override {
    lastPos = pos;
    lastTotal = total;
  }
};

TEST(ProgressMsg, StackShowsThePreviousTextAndPairsDeepNesting) {
  ProgressHost host;
  core::CProgressMsg p;
  p.Start("Rebuilding books ...");
  // A total given to Start brings up the bar and is reported to the host at once; the Start above
  // has none and shows only text.
  p.Start("Posting vouchers ...", 40);
  EXPECT_TRUE(p.BarShown());
  EXPECT_EQ(host.lastTotal, 40);
  p.SetStep(5);
  p.StepIt();
  p.StepIt();
  // Two steps of 5 make 10; the SetPos(100) below is then held to the total, 40.
  EXPECT_EQ(p.BarPos(), 10);
  p.SetPos(100);
  EXPECT_EQ(p.BarPos(), 40);
  p.End();
  EXPECT_EQ(p.Top(), "Rebuilding books ...");
  EXPECT_EQ(p.Depth(), 1);
  p.End();
  EXPECT_EQ(p.Depth(), 0);
  EXPECT_FALSE(p.BarShown());
  EXPECT_EQ(host.pops, 2);
  p.End();  // an unpaired End changes nothing
  EXPECT_EQ(host.pops, 2);
  // Without a bar, bar calls do nothing.
  p.Start("x");
  p.StepIt();
  p.SetPos(3);
  EXPECT_EQ(p.BarPos(), 0);
  // Nesting past 200 keeps Starts and Ends paired.
  for (int i = 0; i < 250; ++i) p.Start("level " + std::to_string(i));
  // One for "x" and 250 for the loop: the depth counts on past 200, so the 250 Ends lead back
  // exactly to "x".
  EXPECT_EQ(p.Depth(), 251);
  for (int i = 0; i < 250; ++i) p.End();
  EXPECT_EQ(p.Top(), "x");
  p.Reset();
  EXPECT_EQ(p.Depth(), 0);
  EXPECT_EQ(p.Top(), "");
  EXPECT_EQ(host.resets, 1);
  // Two Starts at first, one for "x" and 250 in the loop make 253; Reset does not clear the host's
  // own record.
  EXPECT_EQ(host.progress.size(), 253u);  // every Start was pushed
}

}  // namespace

TEST(RtfText, LettersOfOneGroupCombine) {
  struct Case {
    const char* letters;
    bool bold, italic, underline;
    uint32_t color;  // 0x00BBGGRR
  };
  // Colour letters combine by bits, not by sum: R and r in "iRr" are 0xFF and 0x80, which give
  // 0xFF with nothing carried into green.
  const Case cases[] = {
      {"Lb", true, false, false, 0xFF0000},  // blue bold
      {"", false, false, false, 0x000000},
      {"bl", true, false, false, 0x800000},
      {"RGu", false, false, true, 0x00FFFF},
      {"iRr", false, true, false, 0x0000FF},
      {"xyz", false, false, false, 0x000000},  // other letters are ignored
  };
  for (const Case& c : cases) {
    auto runs = core::ParseRtfText(std::string("{") + c.letters + "}word");
    // Fatal, because runs[0] is read next. The group before the word must not leave an empty run
    // of its own, even for "{}".
    ASSERT_EQ(runs.size(), 1u) << c.letters;
    EXPECT_EQ(runs[0].text, "word");
    EXPECT_EQ(runs[0].bold, c.bold) << c.letters;
    EXPECT_EQ(runs[0].italic, c.italic) << c.letters;
    EXPECT_EQ(runs[0].underline, c.underline) << c.letters;
    EXPECT_EQ(runs[0].color, c.color) << c.letters;
  }
}
