// The message dialogs, the Data Locking dialog and the host that shows them.
#include <gtest/gtest.h>

#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/sys.h"
#include "dialogs/msgdlg.h"
#include "shell/qthost.h"
#include "dialogs/retrydlg.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class MsgDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::EnsureApplication(); }
  void TearDown() override {
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    EXPECT_EQ(script.Pending(), 0u);
  }
  ModalScript script;
  shell::CQtHost host;
};

TEST_F(MsgDlgTest, TheBoxShowsTheButtonsAndPictureOfItsKind) {
  struct Case {
    unsigned style;
    bool ok, yesNo;
    int picture;
    const char* yes = "&Yes";  // the two answers' captions
    const char* no = "&No";
  };
  const Case cases[] = {
      {core::kMbOk | core::kMbIconInformation, true, false, 1241},
      {core::kMbYesNo | core::kMbIconQuestion, false, true, 1242},
      {core::kMbOk | core::kMbIconExclamation, true, false, 1174},
      {core::kMbYesNo | core::kMbIconQuestion | core::kMbStopContinue, false, true, 1242, "&Stop", "&Continue"},
  };
  for (const Case& c : cases) {
    script.Expect(188, [&](DialogDriver& d) {
      ui::Dialog& g = d.dialog();
      EXPECT_EQ(g.GetWindowText(), "KORVO");
      EXPECT_EQ(d.Text(1008), "Line one\nline two");
      EXPECT_EQ(g.IsVisible(1), c.ok);
      EXPECT_EQ(g.IsVisible(6), c.yesNo);
      EXPECT_EQ(g.IsVisible(7), c.yesNo);
      if (c.yesNo) {
        EXPECT_EQ(d.Text(6), c.yes);
        EXPECT_EQ(d.Text(7), c.no);
        EXPECT_EQ(d.FocusId(), 6) << "Enter does not give the first answer";
      }
      EXPECT_FALSE(g.IsVisible(9));  // no help value given
      for (int picture : {1241, 1242, 1174}) EXPECT_EQ(g.IsVisible(picture), picture == c.picture);
      d.Key(ui::kVkReturn);  // the first answer has the focus
    });
    EXPECT_EQ(host.Message(0, "Line one\nline two", c.style), c.yesNo ? ui::kIdYes : ui::kIdOk);
  }
}

TEST_F(MsgDlgTest, AnswersOfAQuestion) {
  const std::pair<std::function<void(DialogDriver&)>, int> cases[] = {
      {[](DialogDriver& d) { d.Click(6); }, ui::kIdYes},
      {[](DialogDriver& d) { d.Click(7); }, ui::kIdNo},
      {[](DialogDriver& d) { d.Key(ui::kVkEscape); }, ui::kIdCancel},  // counts as No for the caller
  };
  for (const auto& [answer, code] : cases) {
    script.Expect(188, answer);
    EXPECT_EQ(host.Message(0, "Sure ?", core::kMbYesNo | core::kMbIconQuestion), code);
  }
}

TEST_F(MsgDlgTest, AQuestionByIdIsYesOnlyForYes) {
  core::Host* previous = core::SetHost(&host);
  script.Expect(188, [](DialogDriver& d) {
    EXPECT_NE(d.Text(1008).find("exclusive access"), std::string::npos);
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(core::MsgBoxIdYesNo(1443), 0);
  script.Expect(188, [](DialogDriver& d) { d.Click(ui::kIdYes); });
  EXPECT_EQ(core::MsgBoxIdYesNo(1443), 1);
  core::SetHost(previous);
}

TEST_F(MsgDlgTest, ATitleInBlueBoldPlainTextAndABoldWord) {
  script.Expect(255, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    std::string text = d.Text(1008);
    ASSERT_EQ(text, "Title\nplain word");
    struct Probe {
      int at;
      bool bold;
      ui::ColorRef color;
    };
    for (Probe p : {Probe{0, true, 0xFF0000}, Probe{4, true, 0xFF0000}, Probe{7, false, 0x000000},
                    Probe{12, true, 0x000000}, Probe{15, true, 0x000000}}) {
      ui::RichFormat f = g.RichFormatAt(1008, p.at);
      EXPECT_EQ(f.bold, p.bold) << p.at;
      EXPECT_EQ(f.color, p.color) << p.at;
    }
    d.Click(1);
  });
  host.RichMessage(0, "{Lb}Title{}\nplain {b}word{}", false);
}

TEST_F(MsgDlgTest, TheRichMessageShowsTheTextWithoutCodesAndOffersTheCheckBox) {
  for (bool offer : {false, true}) {
    script.Expect(255, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "KORVO");
      EXPECT_EQ(d.Text(1008), "Title\nplain text and word.");
      EXPECT_EQ(d.dialog().IsVisible(1320), offer);
      if (offer) d.Click(1320);
      d.Click(1);
    });
    EXPECT_EQ(host.RichMessage(61222, "{Lb}Title{}\nplain text and {b}word{}.", offer), offer);
  }
  script.Expect(255, [](DialogDriver& d) { d.Click(1); });  // offered but not ticked
  EXPECT_FALSE(host.RichMessage(61222, "text", true));
}

TEST_F(MsgDlgTest, ASuppressedRichMessageIsNotShownAgain) {
  testing_support::TempDir dir;
  core::Global().Reset();
  core::Global().SetProgramPath(dir.path());
  core::Host* previous = core::SetHost(&host);
  // 1378 is suppressible: the box offers the check box; ticking it and
  // pressing OK keeps the message away from then on.
  script.Expect(255, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsVisible(1320));
    d.Click(1320);
    d.Click(1);
  });
  core::RtfMsgId(1378, "500.00 Dr");
  EXPECT_EQ(script.Pending(), 0u);
  core::RtfMsgId(1378, "500.00 Dr");  // nothing announced: showing it would fail the test
  // The choice is in korvo.cnf and survives a restart.
  core::Global().Reset();
  core::Global().SetProgramPath(dir.path());
  core::Global().LoadCnf();
  core::RtfMsgId(1378, "500.00 Dr");
  // Another suppressible message is still shown.
  script.Expect(255, [](DialogDriver& d) { d.Click(1); });
  core::RtfMsgId(57754, "Cash", "100.00 Cr", "01/04/2024");
  core::SetHost(previous);
  core::Global().Reset();
}

TEST_F(MsgDlgTest, DataLockingPressesOkByItselfAfterItsDelay) {
  host.retryMilliseconds = 30;
  script.Expect(190, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Locking File - /data/co/sync");
    EXPECT_TRUE(d.WaitEnded(5000));
  });
  EXPECT_TRUE(host.RetryLocking("/data/co/sync"));

  host.retryMilliseconds = 60000;
  script.Expect(190, [](DialogDriver& d) { d.Click(2); });
  EXPECT_FALSE(host.RetryLocking("/data/co/sync"));
  script.Expect(190, [](DialogDriver& d) { d.Click(1); });
  EXPECT_TRUE(host.RetryLocking("/data/co/sync"));
}

TEST_F(MsgDlgTest, ProgressTextsFormAStackOverTheStatusBar) {
  ui::FrameWindow frame;
  ASSERT_EQ(ui::MainFrame(), &frame);
  host.ProgressPush("Loading accounts ...");
  EXPECT_TRUE(ui::WaitCursorShown());
  host.ProgressPush("Posting ...");
  host.ProgressStep(3, 10);
  EXPECT_EQ(frame.ProgressText(), "Posting ...");
  EXPECT_TRUE(frame.HasProgressBar());
  EXPECT_EQ(frame.ProgressPos(), 3);
  host.ProgressPop();
  EXPECT_EQ(frame.ProgressText(), "Loading accounts ...");
  EXPECT_TRUE(ui::WaitCursorShown());
  host.ProgressPop();
  EXPECT_FALSE(frame.HasProgressText());
  EXPECT_FALSE(frame.HasProgressBar());
  EXPECT_FALSE(ui::WaitCursorShown());
}

// An import ends its progress with a reset, however it ends (a failed block
// leaves the texts it pushed): the program's host ignored the reset, and
// "Importing data ..." stayed in the status bar, with the wait cursor, for
// the rest of the session.
TEST_F(MsgDlgTest, AResetEndsEveryProgressTextWithItsBarAndTheWaitCursor) {
  ui::FrameWindow frame;
  ASSERT_EQ(ui::MainFrame(), &frame);
  const struct {
    const char* what;
    int pushes;
    bool bar;
  } cases[] = {{"one text", 1, false}, {"texts left pushed by a failed block, with a bar", 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < c.pushes; ++i) host.ProgressPush("Importing data ... " + std::to_string(i));
    if (c.bar) host.ProgressStep(2, 10);
    ASSERT_TRUE(frame.HasProgressText());
    host.ProgressReset();
    EXPECT_FALSE(frame.HasProgressText());
    EXPECT_FALSE(frame.HasProgressBar());
    EXPECT_FALSE(ui::WaitCursorShown());
    // The stack is empty: the next text shows alone and one pop ends it.
    host.ProgressPush("Exporting Vouchers");
    EXPECT_EQ(frame.ProgressText(), "Exporting Vouchers");
    host.ProgressPop();
    EXPECT_FALSE(frame.HasProgressText());
    EXPECT_FALSE(ui::WaitCursorShown());
  }
}

TEST_F(MsgDlgTest, APromptIsTheOneValuePromptWithTheLabelOverItsField) {
  script.Expect(132, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Caption");
    EXPECT_EQ(d.Text(1193), "Label");
    EXPECT_EQ(d.Text(1005), "old");
    d.SetText(1005, "typed");
    d.Click(ui::kIdOk);
  });
  std::string value = "old";
  EXPECT_TRUE(host.Prompt("Caption", "Label", value));
  EXPECT_EQ(value, "typed");
  script.Expect(132, [](DialogDriver& d) {
    d.SetText(1005, "dropped");
    d.Click(ui::kIdCancel);
  });
  EXPECT_FALSE(host.Prompt("Caption", "Label", value));
  EXPECT_EQ(value, "typed");
  EXPECT_TRUE(script.Failures().empty());
}

}  // namespace

namespace {

// Checks, inside the running box, that its layout holds together.
void ExpectBoxWhole(ui::Dialog& d) {
  ui::Rect client = d.ClientRect(), text = d.CtrlRect(1008), ok = d.CtrlRect(ui::kIdOk);
  EXPECT_GE(ok.top, text.bottom);
  EXPECT_LE(ok.bottom, client.bottom);
  EXPECT_LE(d.CtrlRect(1193).bottom, ok.top);
  ui::Rect screen = ui::ScreenArea(), window = d.WindowRect();
  EXPECT_GE(window.top, screen.top);
  EXPECT_LE(window.bottom, screen.bottom);
}

// Message 57760 lists four recovery steps; the text field neither grew nor
// scrolled, so steps 3 and 4 were cut off.
TEST_F(MsgDlgTest, LongMessageGrowsTheBoxUntilEveryLineShows) {
  const std::string text = core::FormatMsgId(57760, "/srv/korvo/data/sample.cmp", "/srv/korvo/data",
                                             "/srv/korvo/data/sample.cmp", "/srv/korvo/data/sample.new",
                                             "/srv/korvo/data/sample.cmp");
  ASSERT_NE(text.find("4. Rename directory"), std::string::npos);
  script.Expect(188, [&](DialogDriver& d) {
    ui::Dialog& box = d.dialog();
    EXPECT_GE(box.CtrlRect(1008).Height(), box.TextHeight(1008, text));
    EXPECT_GT(box.CtrlRect(1008).Height(), box.DialogUnitsToPixels(ui::Rect{0, 0, 0, 88}).Height());
    ExpectBoxWhole(box);
    d.Click(ui::kIdOk);
  });
  dialogs::CMsgBoxDlg box(text, 2);
  EXPECT_EQ(box.DoModal(), ui::kIdOk);
}

TEST_F(MsgDlgTest, MessageTallerThanTheScreenScrollsInABoxThatFits) {
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "Line " + std::to_string(i) + "\n";
  script.Expect(188, [&](DialogDriver& d) {
    ui::Dialog& box = d.dialog();
    EXPECT_LT(box.CtrlRect(1008).Height(), box.TextHeight(1008, text));  // the rest scrolls
    EXPECT_EQ(box.GetText(1008), text);
    ExpectBoxWhole(box);
    d.Click(ui::kIdOk);
  });
  dialogs::CMsgBoxDlg box(text, 0);
  EXPECT_EQ(box.DoModal(), ui::kIdOk);
}

// While a write section is held (its quiet span) every other computer's
// write waits, so the program's host asks nobody, in every build: a box
// that only informs is shown once the span is over, a question takes its
// cautious answer, a prompt, a pick list, the login, the notes and the
// "Data Locking" question are refused, and any other modal dialog ends as
// canceled before it shows. Each is still reported as a fault.
TEST_F(MsgDlgTest, InsideAWriteSectionTheProgramsHostAsksNobody) {
  std::vector<std::string> faults;
  const core::QuietBreach previous = core::SetQuietBreach([&](const std::string& what) { faults.push_back(what); });
  std::string value = "as it was";
  core::PickRequest pick{"Select Account", {{"Cash", 0}}, false, {0}};
  std::string notes = "Note";
  const struct Case {
    const char* what;
    std::function<int()> ask;
    int answer;
  } cases[] = {
      {"a box that informs", [&] { return host.Message(0, "Told after the section", core::kMbOk); }, core::kIdOk},
      {"a question", [&] { return host.Message(0, "Go on?", core::kMbYesNo | core::kMbIconQuestion); }, core::kIdNo},
      {"OK or Cancel", [&] { return host.Message(0, "Go on?", core::kMbOkCancel); }, core::kIdCancel},
      {"a prompt", [&] { return int(host.Prompt("Lock Data", "Lock", value)); }, 0},
      {"a pick list", [&] { return int(host.PickFromList(pick)); }, 0},
      {"the login",
       [&] {
         std::string name, password;
         return int(host.Login({"Admin"}, 0, name, password));
       },
       0},
      {"the notes", [&] { return int(host.ShowNotes("Note", notes, true)); }, 0},
      {"the Data Locking question", [&] { return int(host.RetryLocking("/company/accounts")); }, 0},
      {"a dialog", [] { return dialogs::CMsgBoxDlg("Shown?", 0).DoModal(); }, ui::kIdCancel},
  };
  core::EnterQuiet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = faults.size();
    EXPECT_EQ(c.ask(), c.answer);
    EXPECT_EQ(faults.size(), before + 1) << "not reported";
  }
  core::LeaveQuiet();
  core::SetQuietBreach(previous);
  EXPECT_EQ(value, "as it was");
  EXPECT_EQ(pick.chosen, std::vector<int32_t>{0});
  // The box that informs, once the section has ended.
  script.Expect(188, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1008), "Told after the section");
    d.Key(ui::kVkReturn);
  });
  core::TellKept();
}

}  // namespace
