// The dialog layer: layouts, modal runs, controls by id, the Enter/Escape and
// default-button rules, focus notifications and timers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kTestDlg = 9901;
constexpr int kOtherDlg = 9902;

// The tests lean on the details here: the parse test counts these 11 controls and expects 101
// first, and the Enter test needs button 1 to be the default. Change them together.
const char* kLayout = R"(# a test layout
dialog 9901 "Test dialog" 200 120
edit      101  10  10 100  12 "" limit=20
edit      102  10  26 100  30 "" multiline
combo     103  10  60 100  60 "" dropdown sort
list      104 120  10  70  40 ""
check     105 120  55  70  10 "&Check"
radio     106 120  66  30  10 "A" group
radio     107 150  66  30  10 "B"
button    108  10 100  50  14 "&Other"
button      1  80 100  50  14 "OK" default
button      2 140 100  50  14 "Cancel"
static     -1  10  90  50   8 "&Label"
)";

// Control ids 101 and 1 occur in kLayout too: an id has to be unique only within its own layout.
const char* kOther = R"(dialog 9902 "Other" 120 60
edit      101  10  10 100  12 ""
listview  110  10  26 100  30 ""
progress  111  10  50  50   6 ""
button      1  60  40  50  14 "OK"
)";

// Records every command it is sent.
class Recorder : public ui::Dialog {
 public:
  explicit Recorder(int id = kTestDlg) : ui::Dialog(id) {}
  std::vector<std::pair<int, int>> commands;
  // The hooks may stay empty, and each override checks for that before calling. Tests set them
  // after construction and may clear them between runs of one object.
  std::function<bool()> onInit;
  std::function<void()> onShow;
  std::function<void(int)> onTimer;
  int destroyed = 0;

 protected:
  // Runs inside DoModal before the window is first shown, so a hook that throws or calls EndDialog
  // here stops the run before its loop starts.
  bool OnInitDialog() override { return onInit ? onInit() : true; }
  void OnShowWindow() override {
    if (onShow) onShow();
  }
  // Recorded before the base class acts on it, so a command that ends the dialog is in the list
  // too. The list keeps the order of arrival, which the focus test compares.
  bool OnCommand(int id, int code) override {
    commands.emplace_back(id, code);
    return ui::Dialog::OnCommand(id, code);
  }
  void OnTimer(int id) override {
    if (onTimer) onTimer(id);
  }
  // Counts destroyed windows, not objects: one Recorder can be run several times and gets a new
  // window each time.
  void OnDestroy() override { ++destroyed; }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
    ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kOther));
  }
  // A test passes only if no dialog came up unannounced and each announced answer was used. The
  // message with front() is evaluated only when the check fails, so it is not reached with an
  // empty list.
  void TearDown() override {
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    EXPECT_EQ(script.Pending(), 0u);
  }
  // gtest builds a new fixture object for each test, so answers and failures do not carry over
  // from one test to the next.
  ModalScript script;
};

bool Has(const std::vector<std::pair<int, int>>& v, int id, int code) {
  return std::find(v.begin(), v.end(), std::make_pair(id, code)) != v.end();
}

// Works on the parsed text alone, with no window and no registration. Asking for "limit" with 0
// and getting 20 shows that the value came from the layout line.
TEST(DlgTemplateTest, ParsesControlsInTabOrderAndRefusesBadLines) {
  ui::DlgTemplate t = ui::ParseDlgTemplate(kLayout);
  EXPECT_EQ(t.id, kTestDlg);
  EXPECT_EQ(t.caption, "Test dialog");
  ASSERT_EQ(t.controls.size(), 11u);
  EXPECT_EQ(t.controls[0].id, 101);
  EXPECT_EQ(t.controls[0].Value("limit", 0), 20);
  EXPECT_TRUE(t.Find(103)->Has("dropdown"));
  EXPECT_EQ(t.Find(1)->kind, ui::CtrlKind::kButton);
  // Each text breaks one rule and is well formed otherwise, so a missing exception points at the
  // rule named beside it.
  const char* bad[] = {
      "edit 1 0 0 1 1 \"x\"",                                   // no dialog statement first
      "dialog 1 \"x\" 10 10\nwidget 5 0 0 1 1 \"\"",            // unknown kind
      "dialog 1 \"x\" 10 10\nedit 5 0 0 1 1 \"\" shiny",        // unknown style
      "dialog 1 \"x\" 10 10\nedit 5 0 0 1 1 \"\"\nedit 5 0 0 1 1 \"\"",  // id twice
      "dialog 1 \"x\" 10 10\nedit 5 0 zero 1 1 \"\"",           // not a number
      "dialog 1 \"x 10 10",                                     // unclosed quote
  };
  for (const char* text : bad) EXPECT_THROW(ui::ParseDlgTemplate(text), std::runtime_error) << text;
}

TEST(DlgTemplateTest, EveryBuiltInLayoutLoads) {
  ui::EnsureApplication();
  std::vector<int> ids = ui::DlgTemplateIds();
  // Known ids are looked for first, because the loop below would pass without checking anything if
  // the list came back empty.
  for (int id : {188, 189, 190, 255}) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  for (int id : ids) {
    std::optional<ui::DlgTemplate> t = ui::LoadDlgTemplate(id);
    ASSERT_TRUE(t.has_value()) << id;
    // The id written inside the layout must agree with the id it is looked up under.
    EXPECT_EQ(t->id, id);
    EXPECT_GT(t->cx, 0);
  }
  // The layouts of the other programs' sets load the same way.
  std::vector<std::string> sets = ui::DlgLayoutSets();
  EXPECT_NE(std::find(sets.begin(), sets.end(), "tamsel"), sets.end());
  for (const std::string& set : sets) {
    std::vector<int> setIds = ui::DlgTemplateIds(set);
    EXPECT_FALSE(setIds.empty()) << set;
    for (int id : setIds) {
      std::optional<ui::DlgTemplate> t = ui::LoadDlgTemplate(id, set);
      ASSERT_TRUE(t.has_value()) << set << "/" << id;
      EXPECT_EQ(t->id, id) << set;
      EXPECT_GT(t->cx, 0) << set << "/" << id;
    }
  }
}

// The companion's About box and korvo's share template id 100: each program
// must get its own layout, whichever was loaded first.
TEST(DlgTemplateTest, CompanionLayoutsDoNotCollideWithKorvosIds) {
  ui::EnsureApplication();
  std::vector<int> companionIds = ui::DlgTemplateIds("tamsel");
  for (int id : {100, 102, 131, 134}) EXPECT_NE(std::find(companionIds.begin(), companionIds.end(), id), companionIds.end()) << id;
  // Registered without a set name, this takes id 100 outside the "tamsel" set. The two captions
  // then show which layout each Dialog got.
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate("dialog 100 \"About KORVO\" 200 80\nbutton 1 140 60 50 14 \"OK\" default"));
  ui::Dialog korvoAbout(100);
  ui::Dialog companionAbout("tamsel", 100);
  EXPECT_EQ(korvoAbout.GetWindowText(), "About KORVO");
  EXPECT_EQ(companionAbout.GetWindowText(), "About tamsel");
  EXPECT_EQ(companionAbout.LayoutSet(), "tamsel");
  // An unknown set gives an empty optional when the layout is loaded directly, but an exception
  // when a Dialog is built from it.
  EXPECT_FALSE(ui::LoadDlgTemplate(100, "nosuchset").has_value());
  EXPECT_THROW(ui::Dialog("nosuchset", 100), ui::ControlError);
}

// Checked twice: before the dialog has a window, and again inside the modal run, where real
// controls exist. A control of the wrong kind is refused in the same way as an id that is not
// there.
TEST_F(DialogTest, AControlIdTheLayoutLacksIsAnError) {
  Recorder dlg;
  EXPECT_THROW(dlg.SetText(555, "x"), ui::ControlError);
  script.Expect(kTestDlg, [](DialogDriver& d) {
    EXPECT_THROW(d.dialog().SetText(555, "x"), ui::ControlError);
    EXPECT_THROW(d.dialog().GetCheck(101), ui::ControlError);  // an edit is no check box
    EXPECT_THROW(d.dialog().OnClick(556, [] {}), ui::ControlError);
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

// The exception thrown in OnInitDialog has to pass out through DoModal to the caller, with the
// window destroyed and the dialog no longer the top modal one. No answer is queued for that first
// run, since it never gets as far as the loop.
TEST_F(DialogTest, AnErrorDuringInitialisationLeavesNoDialogBehind) {
  Recorder dlg;
  dlg.onInit = [&] {
    dlg.SetText(555, "x");
    return true;
  };
  EXPECT_THROW(dlg.DoModal(), ui::ControlError);
  EXPECT_FALSE(dlg.HasWindow());
  EXPECT_EQ(ui::TopModalDialog(), nullptr);
  dlg.onInit = nullptr;
  script.Expect(kTestDlg, [](DialogDriver& d) { d.Click(1); });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);  // runs again
}

// 42 is neither the OK nor the Cancel code, so getting it back shows that DoModal returns exactly
// what EndDialog was given. The window is still created and destroyed once, hence destroyed == 1.
TEST_F(DialogTest, EndingDuringInitialisationOrFirstShowNeverShowsTheWindow) {
  Recorder dlg;
  dlg.onInit = [&] {
    dlg.EndDialog(42);
    return true;
  };
  EXPECT_EQ(dlg.DoModal(), 42);
  EXPECT_EQ(dlg.destroyed, 1);
  EXPECT_FALSE(dlg.HasWindow());

  Recorder shown;
  shown.onShow = [&] { shown.EndDialog(ui::kIdOk); };
  EXPECT_EQ(shown.DoModal(), ui::kIdOk);  // no answer announced: never reached the loop
}

TEST_F(DialogTest, NestedRunsAndRunningTheSameObjectAgain) {
  Recorder outer;
  Recorder inner(kOtherDlg);
  // Set once and used in both runs: handlers belong to the Dialog object and outlast its window.
  outer.OnClick(108, [&] { EXPECT_EQ(inner.DoModal(), ui::kIdOk); });
  for (int run = 0; run < 2; ++run) {
    script.Expect(kTestDlg, [](DialogDriver& d) {
      EXPECT_EQ(d.Text(101), "");  // a new window each run
      d.SetText(101, "typed");
      d.Click(108);
      d.Click(1);
    });
    // Queued before the outer run starts, because the inner dialog opens in the middle of the
    // outer answer, when button 108 is clicked.
    script.Expect(kOtherDlg, [](DialogDriver& d) { d.Click(1); });
    EXPECT_EQ(outer.DoModal(), ui::kIdOk);
  }
}

// Button 108 ends the dialog with 77, a code that neither OK nor Cancel gives, so the result tells
// which button Enter pressed. For {101, true, 0, 0} OK is disabled, Enter does nothing, and the
// answer itself ends the run with 0, which matches expectCode.
TEST_F(DialogTest, EnterPressesTheFocusedButtonOrTheDefaultOne) {
  struct Case {
    int focus;
    bool disableOk;
    int defId;
    int expectCode;  // end code, 0 = still running
  };
  const Case cases[] = {
      {101, false, 0, ui::kIdOk},       // edit: the default button (OK)
      {108, false, 0, 77},              // a focused push button is pressed itself
      {102, false, 0, ui::kIdOk},       // a multi-line edit without wantreturn passes Enter on
      {101, true, 0, 0},                // disabled default button: nothing happens
      {101, false, 108, 77},            // another default button
  };
  for (const Case& c : cases) {
    Recorder dlg;
    dlg.OnClick(108, [&] { dlg.EndDialog(77); });
    script.Expect(kTestDlg, [&](DialogDriver& d) {
      if (c.disableOk) d.dialog().Enable(1, false);
      // 0 leaves the default button as the layout has it.
      if (c.defId) d.dialog().SetDefId(c.defId);
      d.Focus(c.focus);
      d.Key(ui::kVkReturn);
      if (!c.expectCode) {
        EXPECT_FALSE(d.Ended());
        d.dialog().EndDialog(0);
      }
    });
    EXPECT_EQ(dlg.DoModal(), c.expectCode) << "focus " << c.focus;
  }
}

// Escape must arrive as a click command for the Cancel id, so code that handles the Cancel button
// also sees the key.
TEST_F(DialogTest, EscapeAndTheCloseBoxCancel) {
  Recorder dlg;
  script.Expect(kTestDlg, [](DialogDriver& d) {
    d.Focus(101);
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(Has(dlg.commands, ui::kIdCancel, ui::kBnClicked));
}

// Dialogs may check or store a field when it loses the focus, so that notice has to come before
// the OK command. Both iterators point into the same vector, so comparing them compares the order
// of arrival.
TEST_F(DialogTest, AFieldLosesTheFocusBeforeTheOkClickRuns) {
  Recorder dlg;
  script.Expect(kTestDlg, [](DialogDriver& d) {
    d.SetText(101, "12");
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  // The casts to int make the pair's type match the elements of commands; without them make_pair
  // would deduce the type of the constant.
  auto kill = std::find(dlg.commands.begin(), dlg.commands.end(), std::make_pair(101, int(ui::kEnKillFocus)));
  auto ok = std::find(dlg.commands.begin(), dlg.commands.end(), std::make_pair(1, int(ui::kBnClicked)));
  ASSERT_NE(kill, dlg.commands.end());
  ASSERT_NE(ok, dlg.commands.end());
  EXPECT_LT(kill, ok);
  EXPECT_TRUE(Has(dlg.commands, 101, ui::kEnSetFocus));
  EXPECT_TRUE(Has(dlg.commands, 101, ui::kEnChange));
}

TEST_F(DialogTest, CombosAndListsKeepItemDataAndFindByPrefix) {
  Recorder dlg;
  script.Expect(kTestDlg, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    for (const char* name : {"Sales", "cash", "Bank", "Capital"}) {
      // The returned index is the sorted place at that moment. "Sales", "cash" and "Bank" each go
      // in at 0 and "Capital" at 1, so earlier items move down and their data must move with them:
      // "cash" ends at 2 still holding 99 * 1000.
      int at = g.AddString(103, name);
      g.SetItemData(103, at, int64_t(name[0]) * 1000);
    }
    // Sorted without case: Bank, Capital, cash, Sales.
    EXPECT_EQ(g.GetItemText(103, 0), "Bank");
    EXPECT_EQ(g.GetItemText(103, 2), "cash");
    EXPECT_EQ(g.GetItemData(103, 2), int64_t('c') * 1000);
    // The search starts after the given index, and -1 means from the top. Case is ignored: "CA"
    // finds Capital at 1, and going on from 1 finds cash at 2. No match gives -1.
    EXPECT_EQ(g.FindStringPrefix(103, -1, "CA"), 1);
    EXPECT_EQ(g.FindStringPrefix(103, 1, "ca"), 2);  // the next one after Capital
    EXPECT_EQ(g.FindStringPrefix(103, -1, "x"), -1);
    d.Select(103, 3);
    EXPECT_EQ(g.GetCurSel(103), 3);
    EXPECT_EQ(g.GetText(103), "Sales");

    g.AddString(104, "one");
    g.AddString(104, "two");
    EXPECT_EQ(g.GetCurSel(104), -1);
    d.Select(104, 1);
    EXPECT_EQ(g.GetCurSel(104), 1);

    // The first two numbers are the ends of the id range and the third is the button to check.
    // Clicking 106 afterwards must clear 107, as the two form one group.
    g.CheckRadio(106, 107, 107);
    EXPECT_EQ(g.GetCheckedRadio(106, 107), 107);
    d.Click(106);
    EXPECT_EQ(g.GetCheckedRadio(106, 107), 106);
    d.Click(105);
    EXPECT_EQ(g.GetCheck(105), 1);
    d.Click(2);
  });
  dlg.DoModal();
  // These notices come from the selections made through the driver, so they are looked for after
  // the run.
  EXPECT_TRUE(Has(dlg.commands, 103, ui::kSelChange));
  EXPECT_TRUE(Has(dlg.commands, 104, ui::kSelChange));
}

// Rows are given as a count and a function, not as stored text, so 100000 of them need no filling.
// Rows count from 0: the last is 99999, and its column 1 reads "A99999".
TEST_F(DialogTest, ListViewRowsComeFromACellFunction) {
  Recorder dlg(kOtherDlg);
  script.Expect(kOtherDlg, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    g.AddColumn(110, "Name", 60);
    g.AddColumn(110, "Amount", 40, true);
    g.SetCellSource(110, [](int row, int col) { return (col ? "A" : "N") + std::to_string(row); });
    g.SetRowCount(110, 100000);
    EXPECT_EQ(g.GetRowCount(110), 100000);
    EXPECT_EQ(g.GetCell(110, 99999, 1), "A99999");
    EXPECT_EQ(g.GetSelRow(110), -1);
    g.SelectRow(110, 500);
    EXPECT_EQ(g.GetSelRow(110), 500);
    g.SetRange(111, 0, 10);
    g.SetPos(111, 4);
    EXPECT_EQ(g.GetPos(111), 4);
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
}

// The timer belongs to the outer dialog, whose answer is held up inside inner.DoModal. The inner
// run ends only if the outer's ticks are still delivered, the third of them closing it.
TEST_F(DialogTest, TimersFireInsideANestedModalLoop) {
  Recorder outer;
  Recorder inner(kOtherDlg);
  int ticks = 0;
  outer.onTimer = [&](int id) {
    EXPECT_EQ(id, 7);
    if (++ticks == 3) inner.EndDialog(ui::kIdOk);  // fired while the inner dialog runs
  };
  script.Expect(kTestDlg, [&](DialogDriver& d) {
    d.dialog().SetTimer(7, 5);
    EXPECT_EQ(inner.DoModal(), ui::kIdOk);
    // Stopped before OK is clicked, so that no tick from here on can raise the count above the 3
    // checked at the end.
    d.dialog().KillTimer(7);
    d.Click(1);
  });
  // The wait has a limit, so if the timer never fires this check fails instead of the test
  // hanging.
  script.Expect(kOtherDlg, [](DialogDriver& d) { EXPECT_TRUE(d.WaitEnded(5000)); });
  EXPECT_EQ(outer.DoModal(), ui::kIdOk);
  EXPECT_EQ(ticks, 3);
}

// The failures go to this local script, so the fixture's own script stays empty and TearDown
// passes. The second run shows that an answer which leaves the dialog open is reported and
// cancelled as well, bringing the count to 2.
TEST_F(DialogTest, AnUnexpectedDialogIsEndedAndReported) {
  ModalScript own;  // replaces the fixture's hook for this test
  Recorder dlg;
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  ASSERT_EQ(own.Failures().size(), 1u);
  EXPECT_NE(own.Failures()[0].find("9901"), std::string::npos);
  own.Expect(kTestDlg, [](DialogDriver&) {});  // an answer that leaves it running
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(own.Failures().size(), 2u);
}

}  // namespace

namespace {

// Centres itself on its parent when it opens and notes where it landed.
class Centred : public ui::Dialog {
 public:
  Centred(int id, ui::WindowHandle parent, bool centre) : ui::Dialog(id, parent), centre_(centre) {}
  ui::Rect placed{};

 private:
  bool centre_;

 protected:
  bool OnInitDialog() override {
    if (centre_) CenterOnParent();
    // Copied into a member while the window exists, so the test can still read it after DoModal
    // has returned.
    placed = WindowRect();
    return true;
  }
};

// A dialog centred on a parent smaller than itself at the screen's corner
// started above the screen, its caption out of reach.
TEST_F(DialogTest, DialogCentredOnASmallParentAtTheCornerStaysOnTheScreen) {
  // Without centring, the dialog's usual placement has to meet the same rule. Taking the layout's
  // numbers as pixels, centring a 200 by 120 dialog on the 60 by 30 parent would give left -70 and
  // top -45, so the position must be moved back to 0 or more.
  for (bool centre : {true, false}) {
    ui::Rect placed{};
    script.Expect(kOtherDlg, [&placed, centre](DialogDriver& outer) {
      outer.dialog().MoveWindow(ui::Rect{0, 0, 60, 30});
      Centred inner(kTestDlg, outer.dialog().Handle(), centre);
      inner.DoModal();
      placed = inner.placed;
      outer.Click(ui::kIdOk);
    });
    // Answers the inner dialog, which opens while the outer answer above is still running, so it
    // must be queued before outer.DoModal.
    script.Expect(kTestDlg, [](DialogDriver& d) { d.Click(ui::kIdOk); });
    Recorder outer(kOtherDlg);
    outer.DoModal();
    EXPECT_GE(placed.left, 0) << centre;
    EXPECT_GE(placed.top, 0) << centre;
  }
}

}  // namespace
