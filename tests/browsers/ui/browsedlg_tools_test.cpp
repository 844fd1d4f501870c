// The browser window's remaining tools on a generated company: the script's
// Options (dialog 328 and button 1282), Enter in a reconciliation browser
// (dialog 271), Daily Balances (dialog 260 and command 32995), the custom
// field columns (1529), Modes and letters printed from an "ltr" browser.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

// Qt's keyword macros would clash with members named "slots" in headers
// that follow (this folder builds as one unit).
#ifndef QT_NO_KEYWORDS
#define QT_NO_KEYWORDS
#endif
#include <QApplication>
#include <QPushButton>

#include "browsers/browse_context.h"
#include "browsers/daily_bal.h"
#include "browsers/rows.h"
#include "browsers/ui/broptdlg.h"
#include "browsers/ui/browsedlg.h"
#include "ids/dialogs/browsers.h"
#include "ids/dialogs/printing.h"
#include "printing/ui/brprnopt.h"
#include "browsers/ui/dailybaldlg.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "dialogs/keyroute.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/notes/ltr.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/spool.h"
#include "printing/statn.h"
#include "platform/sys/fs.h"
#include "core/company/global.h"
#include "model/accounts/acc.h"
#include "tests/support/temp_dir.h"
#include "script/script.h"
#include "tests/model/store_fixture.h"
#include "tools/ksc/compiler.h"

namespace {

using namespace browsers;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// The two browsers share group "TB" and take index 0 and 1 in this order, which the tests for
// modes, options and help rely on. Their row handlers produce nothing; the tests write rows
// themselves with AccountBrowser.
constexpr const char* kSource = R"(
var boolean ok;
group "TB" default TrialBal;
browser TrialBal {
  mode "Trial Balance"; group "TB"; id 41; version 1;
  option "Show Opening" default 0;
  option "Show Closing" default 1;
  column "Account" 2;
  on attrib { ok = brSetAttrib(""); }
  on rows { nop; }
}
browser TrialDet {
  mode "Detailed Trial Balance"; group "TB"; id 42; version 1;
  column "Account" 2;
  on attrib { ok = brSetAttrib(""); }
  on rows { nop; }
}
)";

BrCol Column(int type, uint32_t flags = 0, int width = 0) {
  BrCol c;
  c.type = type;
  c.flags = flags;
  c.width = width;
  // The title follows from the type, so a type 5 column is called "C5"; two columns of one type
  // share a title unless the caller renames them.
  c.title = "C" + std::to_string(type);
  return c;
}

// A reconciliation browser's columns: the voucher, its number, and the voucher
// date and reconciliation date under the titles the browse script gives them.
void RecoColumns(BrRun& run) {
  run.cols = {Column(7, kColId), Column(0, 0, 10), Column(4), Column(4)};
  // Both date columns have type 4 and would both be titled "C4"; the titles set here tell the
  // voucher date from the reconciliation date.
  run.cols[2].title = "Date";
  run.cols[3].title = "Reconciled";
  for (size_t i = 0; i < run.cols.size(); ++i) run.cols[i].pos = int32_t(i);
}

// Window heights of the Options dialog by option count.
int OptionsHeight(ModalScript& script, int count, std::vector<std::string>* shownTexts = nullptr,
                  int* rowDistance = nullptr) {
  std::vector<std::string> captions;
  for (int i = 0; i < count; ++i) captions.push_back("Option " + std::to_string(i + 1));
  // There is a state for each of the 20 boxes, 1960 to 1979, even when fewer captions are given.
  std::vector<int32_t> states(20, 0);
  int height = 0;
  script.Expect(dlgid::br_opt::kDialog, [&](DialogDriver& d) {
    height = d.dialog().WindowRect().Height();
    if (shownTexts)
      for (int i = 0; i < 20; ++i)
        if (d.dialog().IsVisible(1960 + i)) shownTexts->push_back(d.Text(1960 + i));
    // Box 1979 is the twentieth and 1964 the fifth, so this is the height of 15 rows.
    if (rowDistance) *rowDistance = d.dialog().CtrlRect(1979).top - d.dialog().CtrlRect(1964).top;
    d.Click(ui::kIdCancel);
  });
  // DoModal runs the handler above before it returns, so height and the optional outputs are
  // filled by then.
  CBrOptDlg dlg(captions, states.data());
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  return height;
}

// Adds the browser's run, a compiled script and the modal handlers to the generated company of
// StoreTest, whose accounts the tests reach through b. A test fills ctx, queues handlers in the
// order in which the windows will open, then calls Setup and Show. Handlers nest: a key or click
// that opens a second window returns only when that window's own handler has closed it.
class BrToolsTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    dialogs::Keys() = dialogs::KeyRouting{};
    dialogs::Keys().Install();
    StoreTest::SetUp();
    // A failed ASSERT leaves only the function it stands in, so the base set-up has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    // Set after the base set-up so that this is the value in force during the test; the expected
    // amount texts are built with two decimals.
    core::CompanyCtx().decimals = 2;
  }
  void TearDown() override {
    ui::SetKeyFilter(nullptr);
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    StoreTest::TearDown();
  }

  // The fixture script, loaded.
  void LoadScript() {
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(kSource, "browse", &f, &error)) << error;
    // The compiled script goes straight from memory to LoadBytes, so the test takes the route of a
    // stored script without needing the file "browse.ksb".
    const std::vector<uint8_t> bytes = f.Serialize();
    browse = std::make_unique<script::CScript>();
    ASSERT_EQ(browse->LoadBytes("browse", "browse.ksb", bytes.data(), bytes.size()), 1);
    // ctx only borrows the pointer; browse keeps ownership and has to stay alive as long as ctx is
    // used.
    ctx.script = browse.get();
    ctx.index = 0;
  }

  // One letter named "Reminder" in the letters file (its id is 0).
  void AddReminder(const std::string& text) {
    model::CLtr& letters = model::Ltr();
    ASSERT_EQ(letters.Open(), 1);
    // This hook stands in for the letter's edit window. It takes the text by value, and returning
    // true accepts the record.
    letters.editDialog = [text](model::LtrRec& r, int) {
      r.name = "Reminder";
      r.text = text;
      return true;
    };
    ASSERT_EQ(letters.AddLetter(), 1);
    // The letters object is shared, so the hook is removed once the letter is stored.
    letters.editDialog = nullptr;
    letters.Close();
  }

  // A browser of accounts (column 0) with one row per account.
  void AccountBrowser(const std::vector<int>& accounts, const char* options = "") {
    BrRun& run = ctx.run;
    run.def = NewBrDef(options);
    run.def.title = "Parties";
    run.cols = {Column(2, kColId), Column(5, kColTotal)};
    // The columns and their places are complete before BrStartPass; the cells are then filled one
    // row at a time, and each BrWriteRowNow finishes a row.
    for (size_t i = 0; i < run.cols.size(); ++i) run.cols[i].pos = int32_t(i);
    ASSERT_EQ(BrStartPass(run), 1);
    for (int a : accounts) {
      SetCellInt(run, 0, 0, a);
      SetCellAmt(run, 1, 0, 10);
      BrWriteRowNow(run);
    }
    BrEndRows(run);
  }

  // Members are destroyed in reverse order, so ctx, which holds a plain pointer to this script,
  // goes before it.
  std::unique_ptr<script::CScript> browse;
  script::BrowseContext ctx;
  // The name does not hide the namespace script: a name in front of :: is looked up only among
  // namespaces, types and templates.
  ModalScript script;
};

TEST(BrOptionsDialog, OneBoxPerOptionAndAtLeastFiveRowsOfSpace) {
  ui::EnsureApplication();
  ModalScript script;
  std::vector<std::string> three;
  int fullDistance = 0;
  const int h3 = OptionsHeight(script, 3, &three);
  const int h5 = OptionsHeight(script, 5);
  const int h12 = OptionsHeight(script, 12);
  const int h20 = OptionsHeight(script, 20, nullptr, &fullDistance);
  EXPECT_EQ(three, (std::vector<std::string>{"Option 1", "Option 2", "Option 3"})) << "unused boxes hidden";
  EXPECT_EQ(h3, h5) << "three options keep the space of five rows";
  // With a distance of 0 the two comparisons below could hold without proving anything.
  ASSERT_GT(fullDistance, 0);
  EXPECT_EQ(h20 - h5, fullDistance) << "twenty options keep the full height";
  // Twelve options are eight rows fewer than twenty, hence 8/15 of the distance measured over 15
  // rows. At 20 pixels a row the distance would be 300 and the difference 160.
  EXPECT_EQ(h20 - h12, fullDistance * 8 / 15);
  EXPECT_TRUE(script.Failures().empty());
}

TEST(BrOptionsDialog, OkWritesEveryStateAndCancelNone) {
  ui::EnsureApplication();
  ModalScript script;
  int32_t states[3] = {1, 0, 1};
  // Cancel runs first and OK second on the same array. The second window's opening checks of 1 and
  // 0 therefore also show that Cancel wrote nothing back.
  for (const bool ok : {false, true}) {
    script.Expect(dlgid::br_opt::kDialog, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCheck(1960), 1);
      EXPECT_EQ(d.dialog().GetCheck(1961), 0);
      d.Click(1960);
      d.Click(1961);
      d.Click(ok ? ui::kIdOk : ui::kIdCancel);
    });
    CBrOptDlg dlg({"A", "B", "C"}, states);
    dlg.DoModal();
    if (!ok) {
      EXPECT_EQ(states[0], 1) << "Cancel keeps the states";
    }
  }
  // Boxes 1960 and 1961 were toggled and changed over; the third was not touched and keeps its 1.
  EXPECT_EQ(states[0], 0);
  EXPECT_EQ(states[1], 1);
  EXPECT_EQ(states[2], 1);
  EXPECT_TRUE(script.Failures().empty());
}

TEST_F(BrToolsTest, OptionsButtonShowsTheScriptCaptionsAndRegeneratesOnAChange) {
  LoadScript();
  AccountBrowser({b.cash});
  // The captions come from the script, but the count and values come from the run, so they are set
  // here to match the script's two options and their defaults.
  ctx.run.def.optCount = 2;
  ctx.run.def.optValues[0] = 0;
  ctx.run.def.optValues[1] = 1;
  CBrowseDlg dlg;
  dlg.Setup(ctx);
  // First an OK without a change: the window stays; then a change ends it.
  script.Expect(134, [&](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(1282));
    // Returns only after the first Options window has been closed with OK, so the next line
    // already sees the result.
    d.Click(1282);
    EXPECT_FALSE(d.Ended()) << "nothing changed";
    d.Click(1282);
  });
  script.Expect(dlgid::br_opt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1960), "Show Opening");
    EXPECT_EQ(d.Text(1961), "Show Closing");
    EXPECT_FALSE(d.dialog().IsVisible(1962));
    d.Click(ui::kIdOk);
  });
  // Toggles only "Show Opening", from 0 to 1. That one change is enough to end the browser window
  // with 33004, while the second value stays 1.
  script.Expect(dlgid::br_opt::kDialog, [](DialogDriver& d) {
    d.Click(1960);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(dlg.Show(ctx), 33004);
  EXPECT_EQ(ctx.run.def.optValues[0], 1);
  EXPECT_EQ(ctx.run.def.optValues[1], 1);
  ctx.run.def.optCount = 0;
  EXPECT_EQ(dlg.CommandState(1282), 0) << "a browser without options";
}

TEST_F(BrToolsTest, ReconciliationDateIsStoredInTheVoucherAndTheRow) {
  model::CVoucher v = Pair(model::kVtPayment, Day(2, 10), b.expenses[0], b.banks[0], 300);
  const int32_t id = Add(v);
  ASSERT_GE(id, 0);
  const int32_t vouDate = Day(2, 10);
  BrRun& run = ctx.run;
  run.def = NewBrDef("Reco");
  RecoColumns(run);
  ASSERT_EQ(BrStartPass(run), 1);
  SetCellInt(run, 0, 0, id);
  SetCellText(run, 1, 0, "Pymt 1");
  SetCellInt(run, 2, 0, vouDate);
  // The third argument holds the cell's flags. A date not yet given is stored as -1 with
  // kCellBlank, and the same pair is expected again after clearing.
  SetCellInt(run, 3, kCellBlank, -1);
  BrWriteRowNow(run);
  BrEndRows(run);
  ASSERT_EQ(run.def.reco, 1);
  CBrowseDlg dlg;
  dlg.Setup(ctx);
  const std::string vouText = core::DateText(vouDate);
  script.Expect(134, [&](DialogDriver& d) {
    // Opens window 271 and returns when it is closed, so voucher and cell can be checked at once.
    // The Enter further down opens it a second time, to clear the date.
    d.Key(ui::kVkReturn);
    model::VouHdr h;
    ASSERT_EQ(model::VouList().GetHdr(id, h), 1);
    EXPECT_EQ(h.reConDate, vouDate) << "the voucher's own date is accepted";
    // Starts with the blank flag set, so a later 0 proves that GetCellInt wrote the flags.
    uint32_t f = kCellBlank;
    EXPECT_EQ(GetCellInt(run, 0, 3, &f), vouDate);
    EXPECT_EQ(f, 0u);
    d.Key(ui::kVkReturn);
    d.Key(ui::kVkEscape);
  });
  script.Expect(271, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1653), vouText);
    EXPECT_EQ(d.Text(1654), vouText) << "not reconciled: the voucher's date";
    // The message has to be announced before the OK that raises it. The date is one day before the
    // voucher's, so the window refuses it and stays open for the next entry.
    host.ExpectMessage(1372);
    d.SetText(1654, core::DateText(core::AddDays(vouDate, -1)));
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended()) << "a day before the voucher";
    d.SetText(1654, vouText);
    d.Click(ui::kIdOk);
  });
  script.Expect(271, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1654), vouText) << "the stored date";
    // Button 1019 clears the date whatever the field holds, so text that is no date must not get
    // in its way.
    d.SetText(1654, "garbage");
    d.Click(1019);
  });
  uint32_t cellFlags = 0;
  dlg.Show(ctx);
  model::VouHdr h;
  ASSERT_EQ(model::VouList().GetHdr(id, h), 1);
  // In the voucher header -1 stands for no reconciliation date, and IsReconciled then gives 0.
  EXPECT_EQ(h.reConDate, -1) << "cleared";
  EXPECT_EQ(model::VouList().IsReconciled(id), 0);
  GetCellInt(run, 0, 3, &cellFlags);
  EXPECT_TRUE(cellFlags & kCellBlank);
}

TEST_F(BrToolsTest, ReconciliationDateOnTheVoucherDateIsKept) {
  model::CVoucher v = Pair(model::kVtPayment, Day(2, 10), b.expenses[0], b.banks[0], 300);
  const int32_t id = Add(v);
  ASSERT_GE(id, 0);
  BrRun& run = ctx.run;
  run.def = NewBrDef("Reco");
  RecoColumns(run);
  ASSERT_EQ(BrStartPass(run), 1);
  SetCellInt(run, 0, 0, id);
  SetCellText(run, 1, 0, "Pymt 1");
  SetCellInt(run, 2, 0, Day(2, 10));
  SetCellInt(run, 3, kCellBlank, -1);
  BrWriteRowNow(run);
  BrEndRows(run);
  CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.Key(ui::kVkReturn);
    d.Key(ui::kVkEscape);
  });
  script.Expect(271, [&](DialogDriver& d) {
    // Four days after the voucher's own date. The voucher header and the cell of the row must both
    // hold this typed date afterwards, not the voucher's date offered at first.
    d.SetText(1654, core::DateText(Day(2, 14)));
    d.Click(ui::kIdOk);
  });
  dlg.Show(ctx);
  model::VouHdr h;
  ASSERT_EQ(model::VouList().GetHdr(id, h), 1);
  EXPECT_EQ(h.reConDate, Day(2, 14));
  uint32_t f = kCellBlank;
  EXPECT_EQ(GetCellInt(run, 0, 3, &f), Day(2, 14));
  EXPECT_EQ(f, 0u);
}

TEST(DailyGrid, ThreeColumnsOfElevenDaysInTheFrame) {
  // The first two columns take 22 days, so the third holds days - 22: 28 gives 6 and 31 gives 9.
  const struct {
    int days, third;
  } cases[] = {{28, 6}, {29, 7}, {30, 8}, {31, 9}};
  for (const auto& c : cases) {
    // 600 wide, 11 rows of 20, h = 12: columns of (600 - 24) / 3 = 192.
    const std::vector<DayCell> cells = DayGrid(10, 5, 600, 220, 12, c.days);
    ASSERT_EQ(int(cells.size()), c.days);
    std::map<int, int> perColumn;
    // Cells are grouped by their left edge. The columns lie 192 + 12 = 204 apart, so the edges are
    // 10, 214 and 418; an edge without cells would count 0 and fail the check.
    for (const DayCell& cell : cells) ++perColumn[cell.left];
    EXPECT_EQ(perColumn[10], 11);
    EXPECT_EQ(perColumn[10 + 204], 11);
    EXPECT_EQ(perColumn[10 + 408], c.third) << c.days;
    // Index 12 is 11 + 1, the second cell of the second column. Its top is 5 + 20 + 1 = 26 and its
    // bottom 44, so one pixel of the 20-pixel row stays free above and below.
    EXPECT_EQ(cells[12].top, 5 + 20 + 1) << "day 13: column 1, row 1";
    EXPECT_EQ(cells[12].bottom, 5 + 20 + 1 + 18);
    EXPECT_EQ(cells[0].right - cells[0].left, 192);
    // The day number takes 2 * 12 = 24 from the left edge, up to 34; the value starts 4 further
    // on, at 38.
    EXPECT_EQ(cells[0].dayRight, 10 + 24);
    EXPECT_EQ(cells[0].valueLeft, 10 + 28);
  }
}

TEST_F(BrToolsTest, DailyBalancesOfAFebruaryShowCreditsInRedAndHideZeroMovements) {
  // Counts months from the start of the company's year to February. A year starting in April would
  // give p = 10, with January at 9.
  int p = 0;
  while (core::CalendarMonth(b.firstMonth + p) != 2) ++p;
  const int32_t feb = b.firstMonth + p;
  const int64_t year = core::CalendarYear(feb);
  // The leap-year rule is worked out here and not taken from the core's own month length, so the
  // window is checked against a separate result: 2000 has 29 days, 1900 has 28.
  const int febDays = (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
  model::CVoucher v = Pair(model::kVtJournal, core::MakeDate(feb, 3), b.cash, b.capital, 500);
  ASSERT_GE(Add(v), 0);
  const int hideBefore = core::Company().GetHideZeros();
  // Hiding zeros is a company-wide switch that can only be toggled. It is turned off for a known
  // start and put back after the window closes.
  if (hideBefore) core::Company().ToggleHideZeros();
  CDailyBalDlg dlg({.index = b.capital, .kind = 0, .isGroup = false, .monthPos = p});
  script.Expect(260, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.DaysShown(), febDays);
    EXPECT_EQ(d.Text(1004), core::MonthNameShort(feb, 1));
    bool red = false;
    // Days count from 0, so 2 is the 3rd, the day of the voucher. Capital is on the credit side,
    // so its balance is -500, shown with "Cr" and one trailing space.
    EXPECT_EQ(dlg.DayValueText(2, red), std::string(core::AmtTextDrCr(-500, 2)) + " ");
    EXPECT_NE(dlg.DayValueText(2, red).find(" Cr"), std::string::npos);
    EXPECT_TRUE(red) << "a credit balance is red";
    // The 2nd lies before the posting. The call has to set red back to false, as the variable
    // still holds true from the day before.
    dlg.DayValueText(1, red);
    EXPECT_FALSE(red);
    // Kept to show later that neither the change of view nor Hide Zeros touches the year's
    // statistics.
    const std::string minimum = d.Text(1279);
    d.Click(1636);  // transactions
    EXPECT_FALSE(dlg.BalancesView());
    EXPECT_NE(dlg.DayValueText(2, red).find("500.00 Cr"), std::string::npos);
    // In the transactions view the 4th has no movement. It still shows a text here and becomes
    // blank only once Hide Zeros is on.
    EXPECT_FALSE(dlg.DayValueText(3, red).empty()) << "zeros shown";
    d.Click(1637);  // Hide Zeros
    EXPECT_TRUE(core::Company().GetHideZeros());
    EXPECT_EQ(dlg.DayValueText(3, red), "") << "a zero movement is blank";
    EXPECT_FALSE(dlg.DayValueText(2, red).empty());
    EXPECT_EQ(d.Text(1279), minimum) << "the statistics stay";
    EXPECT_EQ(d.Text(1279), core::Trim(core::AmtTextDrCr(-500, 2)));
    // Button 1648 stands for month position 11 and 1632 for position 0. At either end Next and
    // Previous leave the position as it is instead of wrapping round.
    d.Click(1648);  // the year's last month
    EXPECT_EQ(dlg.MonthPos(), 11);
    EXPECT_EQ(d.dialog().GetCheck(1648), 1);
    EXPECT_EQ(d.dialog().GetCheck(1632), 0);
    d.Click(1335);
    EXPECT_EQ(dlg.MonthPos(), 11) << "Next at the last month";
    d.Click(1632);
    d.Click(1336);
    EXPECT_EQ(dlg.MonthPos(), 0) << "Previous at the first month";
    d.Click(1335);
    EXPECT_EQ(dlg.MonthPos(), 1);
    d.Click(ui::kIdOk);
  });
  dlg.DoModal();
  if (core::Company().GetHideZeros() != hideBefore) core::Company().ToggleHideZeros();
}

TEST_F(BrToolsTest, GroupStatisticsAreItsAccountsSummedDayByDay) {
  const int group = model::AccList().GetGroup(b.expenses[0]);
  // The expected figures add both accounts together, so they must belong to the same group.
  ASSERT_EQ(model::AccList().GetGroup(b.expenses[1]), group);
  struct Posting {
    int acc;
    int32_t date;
    double amt;
  };
  // The running total of the group is 140, 200, 225.5 and finally 145.5 after the credit of 80.
  // The maximum is thus 225.5, reached only when both accounts are added.
  const std::vector<Posting> postings = {{b.expenses[0], Day(0, 5), 100}, {b.expenses[1], Day(0, 5), 40},
                                         {b.expenses[0], Day(3, 10), 60}, {b.expenses[1], Day(6, 1), 25.5},
                                         {b.expenses[0], Day(11, 28), -80}};
  for (const Posting& p : postings) {
    // Pair is given a positive amount with the debit account first, so a negative posting swaps
    // the accounts and turns the sign.
    model::CVoucher v = p.amt > 0 ? Pair(model::kVtJournal, p.date, p.acc, b.cash, p.amt)
                                  : Pair(model::kVtJournal, p.date, b.cash, p.acc, -p.amt);
    ASSERT_GE(Add(v), 0);
  }
  // Day by day from the postings alone.
  auto upTo = [&](int32_t day) {
    double s = 0;
    // Sums every posting up to and including the given day, which gives the closing balance of
    // that day without using the code under test.
    for (const Posting& p : postings) s += p.date <= day ? p.amt : 0;
    return s;
  };
  // Minimum and maximum start from the first day's balance and not from 0, so a year that stays
  // above or below zero would also come out right.
  double minimum = upTo(Day(0, 1)), maximum = minimum, sum = 0;
  int days = 0;
  for (int m = 0; m < 12; ++m)
    for (int d = 1; d <= core::DaysInMonth(b.firstMonth + m); ++d) {
      const double x = upTo(Day(m, d));
      minimum = std::min(minimum, x);
      maximum = std::max(maximum, x);
      sum += x;
      ++days;
    }
  CDailyBalDlg dlg({.index = group, .kind = model::GrpList().GetKind(group), .isGroup = true, .monthPos = 0});
  script.Expect(260, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.Stats().days, days);
    EXPECT_TRUE(days == 365 || days == 366);
    EXPECT_NEAR(dlg.Stats().minimum, minimum, 0.005);
    EXPECT_NEAR(dlg.Stats().maximum, maximum, 0.005);
    EXPECT_NEAR(dlg.Stats().average, sum / days, 0.005);
    EXPECT_EQ(d.Text(1280), core::Trim(core::AmtTextDrCr(maximum, 2)));
    EXPECT_EQ(d.Text(1075), std::to_string(days));
    d.Click(ui::kIdOk);
  });
  dlg.DoModal();
  // One account's statistics alone differ from the group's.
  const YearStats one = DailyYearStats(DailySubject{b.expenses[1], false}, b.firstMonth, 2);
  // The second account has 40 and later 25.5, so its own maximum is 65.5 against 225.5 for the
  // group.
  EXPECT_NEAR(one.maximum, 65.5, 0.005);
}

TEST_F(BrToolsTest, DailyBalancesFromAnAccountCellEndsWithTheAccountsBalances) {
  AccountBrowser({b.cash, b.capital});
  CBrowseDlg dlg;
  dlg.Setup(ctx);
  // Set after Setup: row 1 holds the capital account, which the Daily Balances window must open
  // on.
  ctx.run.def.curRow = 1;
  // Stays -1 if the handler never runs, so the final check also proves that the window came up
  // with an account selected.
  int32_t shownFor = -1;
  script.Expect(134, [&](DialogDriver&) { dlg.RunCommand(32995); });
  script.Expect(260, [&](DialogDriver& d) {
    shownFor = d.dialog().GetCurSel(1283) >= 0 ? 1 : 0;
    EXPECT_EQ(d.Text(1283), model::AccList().GetAccName(b.capital));
    d.Click(ui::kIdOk);
  });
  // Closing Daily Balances with OK also ends the browser window, and DrillValue carries the
  // account along with the code.
  EXPECT_EQ(dlg.Show(ctx), 32788);
  EXPECT_EQ(dlg.DrillValue(), b.capital);
  EXPECT_EQ(shownFor, 1);
}

TEST_F(BrToolsTest, CustomFieldColumnsChosenEndTheWindowForTheSameMode) {
  model::CCusData& cus = model::CusData();
  // Each voucher type has its own place for custom fields, found by adding the type to the base.
  // The two fields added below get index 0 and 1 there.
  const int place = model::kCusPlaceVou + model::kVtSales;
  ASSERT_GE(cus.AddField(place, "Vehicle No.", model::kCftString), 0);
  ASSERT_GE(cus.AddField(place, "Weight", 7), 0);
  AccountBrowser({b.cash}, "cusvou");
  ctx.index = 3;
  CBrowseDlg dlg;
  dlg.Setup(ctx);
  EXPECT_EQ(dlg.CommandState(1529), 4);
  // The same choice again changes nothing; then the weight is added.
  host.ExpectPick({});
  // A pick packs place and field index into one number, place * 64 + index. This one stands for
  // "Weight", index 1, and is split again into code and index in cusCols.
  host.ExpectPick({place * 64 + 1});
  script.Expect(134, [&](DialogDriver& d) {
    dlg.RunCommand(1529);
    EXPECT_FALSE(d.Ended());
    dlg.RunCommand(1529);
  });
  // The first, empty pick equals the current choice and leaves the window open; only the second
  // changes the columns and ends it with 108.
  EXPECT_EQ(dlg.Show(ctx), 108);
  EXPECT_EQ(dlg.DrillValue(), 3) << "the current mode runs next";
  ASSERT_EQ(ctx.run.def.cusCount, 1);
  EXPECT_EQ(ctx.run.def.cusCols[0].code, place);
  EXPECT_EQ(ctx.run.def.cusCols[0].index, 1);
  ASSERT_FALSE(host.picks.empty());
  EXPECT_EQ(host.picks.back().caption, "Select Custom Fields");
  // The next pass's column takes the field's kind and name.
  const std::vector<BrCol> cols = NewBrColsFromScript({{"Date", 4, 0, ""}}, ctx.run.def.cusCols.data(), 1);
  // The chosen field is added behind the script's own column, as index 1. A field of kind 7
  // becomes a column of type 5 with decSpec 3.
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[1].title, "Weight");
  EXPECT_EQ(cols[1].type, 5);
  EXPECT_EQ(cols[1].decSpec, 3);
  // The state of the command depends on this flag: 4 while it is set by the "cusvou" option, 8
  // without it.
  ctx.run.def.flags &= ~kBrCusAny;
  EXPECT_EQ(dlg.CommandState(1529), 8);
}

TEST_F(BrToolsTest, ModesListTheGroupsBrowsersAndEndWithTheChosenOne) {
  LoadScript();
  AccountBrowser({b.cash});
  ctx.run.def.hasModes = 1;
  CBrowseDlg dlg;
  dlg.Setup(ctx);
  const core::ListboxServer modes = dlg.ModeList();
  // Both browsers of the script belong to group "TB", so both are listed, with the running one
  // included.
  ASSERT_EQ(modes.Count(), 2);
  script.Expect(134, [](DialogDriver& d) { d.Click(1065); });
  script.Expect(135, [](DialogDriver& d) {
    d.Select(1004, 1);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(dlg.Show(ctx), 33003);
  // DrillValue is the index of the chosen browser in the script: the second list entry is
  // TrialDet, index 1.
  EXPECT_EQ(dlg.DrillValue(), 1);
}

// The Mode button showed "etters to Partie": it holds the mode's whole
// name, measured in its own font, and the Options button stays clear of it.
TEST_F(BrToolsTest, TheModeButtonShowsTheModesWholeName) {
  LoadScript();
  AccountBrowser({b.cash});
  ctx.run.def.hasModes = 1;
  ctx.run.def.modeName = "Letters to Parties";
  CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1065), "&Letters to Parties");
    // The button is searched for among the Qt widgets by its text, because its own font is needed
    // to measure the caption.
    QPushButton* mode = nullptr;
    for (QPushButton* b : QApplication::activeModalWidget()->findChildren<QPushButton*>())
      if (b->text() == "&Letters to Parties") mode = b;
    ASSERT_NE(mode, nullptr);
    // The caption needs 8 pixels beyond its text width to be shown whole.
    EXPECT_LE(mode->fontMetrics().horizontalAdvance(mode->text()) + 8, mode->width());
    EXPECT_LE(d.dialog().CtrlRect(1282).right, d.dialog().CtrlRect(1065).left) << "Options beside it";
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

// The Trading/P&L window's Mode button read "Profit & Loss" with no access
// key: the mode's name is shown as written, its first free letter is the
// button's key, and Alt with it opens the list of modes.
TEST_F(BrToolsTest, TheModeButtonOfANamedModeHadNoAccessKey) {
  LoadScript();
  AccountBrowser({b.cash});
  ctx.run.def.hasModes = 1;
  // A literal & is doubled so that it is shown and not taken as the key mark. In "Half-yearly" the
  // H is not free, so the next letter, A, becomes the key; an empty name falls back to "Mode".
  const struct {
    const char* name;
    const char* shown;
    char key;
  } cases[] = {{"Profit & Loss", "&Profit && Loss", 'P'}, {"Half-yearly", "H&alf-yearly", 'A'}, {"", "&Mode", 'M'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ctx.run.def.modeName = c.name;
    CBrowseDlg dlg;
    dlg.Setup(ctx);
    script.Expect(134, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(1065), c.shown);
      EXPECT_TRUE(d.AccessKeyFaults().empty()) << d.AccessKeyFaults()[0];
      // The third modifier is Alt. The list of modes opens over the window and is cancelled, which
      // leaves the browser window open for the Escape below.
      d.Key(c.key, {false, false, true});
      d.Pump(50);
      if (!d.Ended()) d.Key(ui::kVkEscape);
    });
    script.Expect(135, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
    dlg.Show(ctx);
    // Checked inside the loop so that a failure is reported with the name of the mode in the
    // trace.
    EXPECT_EQ(script.Pending(), 0u) << "Alt+" << c.key << " opened the modes";
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  }
}

TEST_F(BrToolsTest, LettersPrintOncePerRowOnTheLetterhead) {
  AddReminder("Dear {pName},\nplease pay.");
  if (HasFatalFailure()) return;
  AccountBrowser({b.customers[0], b.customers[1], b.customers[2]}, "ltr");
  printing::StatnFormat& f = printing::Statn().GetFormat(1);
  // GetFormat returns a reference to the shared letterhead, so a copy is kept here and written
  // back at the end.
  const printing::StatnFormat saved = f;
  f.windows = 1;
  f.printer = "Office Laser";
  // The printer's name differs in case from the one in the letterhead, so printing here depends on
  // a match that ignores case.
  printing::Statn().printerNames = [] { return std::vector<std::string>{"OFFICE LASER"}; };
  CBrowseDlg dlg;
  // Pages are drawn to images, so no printer is needed and the pages can be counted.
  dlg.printMaker = [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 60); };
  int asked = 0;
  dlg.chooseLetter = [&] {
    ++asked;
    // The first answer, -1, means no letter chosen; the second, 0, is the id of "Reminder".
    return asked == 1 ? -1 : 0;
  };
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.PressTool(1100);  // no letter chosen: nothing printed
    EXPECT_EQ(dlg.LastPrintPages(), 0);
    d.PressTool(1100);
    d.Key(ui::kVkEscape);
  });
  // The chosen letter goes through the Print dialog, printed from there.
  script.Expect(dlgid::br_prn_opt::kDialog, [&](DialogDriver& d) {
    d.Click(dlgid::br_prn_opt::Print);
    if (!d.Ended()) d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(dlg.LastPrintPages(), 3) << "one letter per row";
  f = saved;
  printing::Statn().printerNames = nullptr;
}

// On a text letterhead the letters can be read: each row's letter is filled
// for that row's party, in the rows' order.
TEST_F(BrToolsTest, LettersOnATextLetterheadNameEachRowsParty) {
  AddReminder("Dear {pName}, please pay.");
  if (HasFatalFailure()) return;
  // The order differs from that of the customers in the books, so letters sorted by account would
  // fail the check below.
  AccountBrowser({b.customers[2], b.customers[0], b.customers[1]}, "ltr");
  printing::StatnFormat& f = printing::Statn().GetFormat(1);
  const printing::StatnFormat saved = f;
  // With windows at 0 the letter goes out as text to the device named in the text printer's
  // settings file, here a plain file that can be read back.
  f.windows = 0;
  const std::string device = core::Global().ProgramPath() + "/letters.out";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the window prints.
  std::ofstream(core::Global().ProgramPath() + "/" + printing::kTextPrinterFile) << "device=" << device << "\n";
  CBrowseDlg dlg;
  dlg.chooseLetter = [] { return 0; };
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    d.PressTool(1100);
    d.Key(ui::kVkEscape);
  });
  script.Expect(dlgid::br_prn_opt::kDialog, [&](DialogDriver& d) {
    d.Click(dlgid::br_prn_opt::Print);
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
  f = saved;
  std::ifstream in(device, std::ios::binary);
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Customers 1, 2 and 5 of the generated books, rows in the order given.
  size_t at = 0;
  // Each search starts just after the previous hit, so the names must appear in this order and not
  // merely somewhere in the output.
  for (const char* name : {"Dear Customer 5, please pay.", "Dear Customer 1, please pay.",
                           "Dear Customer 2, please pay."}) {
    const size_t found = out.find(name, at);
    ASSERT_NE(found, std::string::npos) << name;
    at = found + 1;
  }
  // at is one past the start of the last letter, so that letter is not found again and a hit would
  // mean a fourth one.
  EXPECT_EQ(out.find("Dear Customer", at), std::string::npos) << "one letter per row";
}

}  // namespace

namespace {

// A letter took its party from the first column on screen rather than the
// row's first cell, so with the columns moved each letter went to whatever
// the moved column held.
TEST_F(BrToolsTest, ALetterFollowedTheColumnMovedToTheFrontForItsParty) {
  AddReminder("To {pName}");
  if (HasFatalFailure()) return;
  AccountBrowser({b.customers[1], b.customers[2]}, "ltr");
  // The amount column on screen first, the party column second.
  ctx.run.cols[0].pos = 1;
  // Only the places on screen are swapped; the declared order stays, so the party is still in cell
  // 0 of each row.
  ctx.run.cols[1].pos = 0;
  const std::string printed = plat::JoinPath(core::Global().ProgramPath(), "printed");
  testing_support::WriteFileBytes(plat::JoinPath(core::Global().ProgramPath(), printing::kTextPrinterFile),
                                  "device=" + printed + "\n");
  printing::StatnFormat& f = printing::Statn().GetFormat(1);
  const printing::StatnFormat saved = f;
  f.windows = 0;
  f.width = 40;
  f.height = 10;
  f.left = f.right = f.top = f.bottom = 0;
  f.border = printing::kBorderGraphicBox;
  // Margins are zero and the bands are emptied, so nothing of the saved letterhead takes room from
  // the letter on the small 40 by 10 page.
  for (auto& band : f.bands) band = printing::Band{};
  CBrowseDlg dlg;
  dlg.chooseLetter = [] { return 0; };
  dlg.Setup(ctx);
  // DeclaredIndex turns a place on screen into a declared column: place 0 now shows column 1, the
  // amount.
  ASSERT_EQ(dlg.DeclaredIndex(0), 1) << "the columns are moved";
  script.Expect(dlgid::br_prn_opt::kDialog, [](DialogDriver& d) {
    d.Click(dlgid::br_prn_opt::Print);
    if (!d.Ended()) d.Key(ui::kVkEscape);
  });
  // Called directly after Setup, without Show, so the Print dialog is the only window to expect.
  EXPECT_EQ(dlg.PrintBrowser(), 1);
  f = saved;
  const std::string text = testing_support::ReadFileBytes(printed);
  for (const int party : {b.customers[1], b.customers[2]})
    EXPECT_NE(text.find("To " + model::AccList().GetAccName(party)), std::string::npos) << text;
}

}  // namespace

namespace {

// Commands that end the window with the runner's end codes, each on the
// options that allow it.
TEST_F(BrToolsTest, EndCommandsEndWithTheirCodesOnlyWhereTheOptionsAllow) {
  // The option, not the command, decides whether the window stays: 1669 ends it unless "NoSave" is
  // given, and 1072 unless "nodrange" is given.
  const struct {
    int command;
    const char* options;
    int code;  // -1: the window stays
  } cases[] = {{2057, "", 33004},         {1151, "", 1151},           {1669, "", 1669},
               {1669, "NoSave", -1},      {1072, "nodrange", -1},     {1072, "", 1072},
               {1072, "todrange", 1072},
               {1301, "vou", 33004}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + c.options);
    // All cases share ctx, so the run is built anew each time with its own options.
    AccountBrowser({b.cash, b.capital}, c.options);
    CBrowseDlg dlg;
    dlg.Setup(ctx);
    script.Expect(134, [&](DialogDriver& d) {
      dlg.RunCommand(c.command);
      EXPECT_EQ(d.Ended(), c.code != -1);
      if (!d.Ended()) d.Key(ui::kVkEscape);
    });
    // Where the window stays, Escape closed it, so its code says nothing about the command and is
    // not compared.
    const int code = dlg.Show(ctx);
    if (c.code != -1) {
      EXPECT_EQ(code, c.code);
    }
    if (c.command == 1301) {
      EXPECT_EQ(ctx.run.def.vouSel, 6u) << "every voucher shown";
    }
  }
}

// The tool tips promise Alt+R, Alt+X, Alt+Z...; the keys did nothing.
TEST_F(BrToolsTest, AltKeysOfTheToolTipsPressTheirButtons) {
  // R and X must end with the codes that commands 1072 and 1151 give, and "nodrange" blocks the
  // key as it blocks the command.
  const struct {
    char letter;
    const char* options;
    int code;  // -1: the window stays
  } cases[] = {{'R', "", 1072}, {'R', "nodrange", -1}, {'X', "", 1151}, {'Z', "", -1}, {'K', "", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + " " + c.options);
    AccountBrowser({b.cash, b.capital}, c.options);
    CBrowseDlg dlg;
    dlg.Setup(ctx);
    const int hideZeros = core::Company().GetHideZeros();
    script.Expect(134, [&](DialogDriver& d) {
      d.Key(c.letter, ui::KeyMods{false, false, true});
      EXPECT_EQ(d.Ended(), c.code != -1);
      if (!d.Ended()) d.Key(ui::kVkEscape);
    });
    const int code = dlg.Show(ctx);
    if (c.code != -1) {
      EXPECT_EQ(code, c.code);
    }
    // Alt+Z is "Show Zero Amounts As Blank"; no button shows Alt+K.
    EXPECT_EQ(core::Company().GetHideZeros() != hideZeros, c.letter == 'Z');
  }
}

// Ctrl+Right swaps the current column with the next visible one; a sort key
// on either place names the other after the swap, and the cell follows.
TEST_F(BrToolsTest, MovingAColumnCarriesItsSortKeyAndTheCurrentCell) {
  AccountBrowser({b.cash, b.capital});
  ctx.run.cols.push_back(Column(5));
  ctx.run.cols.back().pos = 2;
  // Three columns with the middle one hidden: the next visible column to the right of place 0 is
  // place 2, so a move has to jump over place 1.
  ctx.run.cols[1].flags |= kColHidden;
  CBrowseDlg dlg;
  dlg.Setup(ctx);
  ctx.run.def.sortKeys[0] = SortKey{0, 1};
  ctx.run.def.sortKeys[1] = SortKey{2, 0};
  script.Expect(134, [&](DialogDriver& d) {
    // Swaps places 0 and 2. The sort keys name places, so 0 becomes 2 and 2 becomes 0, and each
    // goes on sorting by the column it had before.
    d.Key(ui::kVkRight, ui::KeyMods{true, false, false});
    EXPECT_EQ(dlg.DeclaredIndex(0), 2) << "the hidden column is passed over";
    EXPECT_EQ(dlg.DeclaredIndex(2), 0);
    EXPECT_EQ(ctx.run.def.curCol, 2);
    EXPECT_EQ(ctx.run.def.sortKeys[0].column, 2);
    EXPECT_EQ(ctx.run.def.sortKeys[1].column, 0);
    d.Key(ui::kVkRight, ui::KeyMods{true, false, false});
    EXPECT_EQ(ctx.run.def.curCol, 2) << "no visible column on the right";
    EXPECT_EQ(dlg.DeclaredIndex(2), 0);
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

}  // namespace

namespace {

// Column widths read back from a damaged layout file were used as they
// stood: widths near the int limit overflowed the grid's coordinates and the
// window showed no cells at all.
TEST_F(BrToolsTest, DamagedColumnWidthsLeftTheGridEmpty) {
  AccountBrowser({b.cash, b.capital});
  for (BrCol& c : ctx.run.cols) c.width = 12;
  // Both damaged values, one far too large and one negative, are in place before Setup, as they
  // would be after reading a layout.
  ctx.run.cols[0].pixelWidth = 0x7fffffff;
  ctx.run.cols[1].pixelWidth = -40;
  CBrowseDlg dlg;
  dlg.Setup(ctx);
  script.Expect(134, [&](DialogDriver& d) {
    // The bounds are loose on purpose: the check asks only for widths the grid can add up without
    // overflow, not for an exact size.
    for (const BrCol& c : ctx.run.cols) {
      EXPECT_GT(c.pixelWidth, 0);
      EXPECT_LT(c.pixelWidth, 10000);
    }
    const int left = dlg.ColumnLeft(1);
    EXPECT_EQ(left - dlg.ColumnLeft(0), ctx.run.cols[0].pixelWidth) << "the second column follows the first";
    d.Key(ui::kVkEscape);
  });
  dlg.Show(ctx);
}

}  // namespace

namespace {

// The help topic was named after the script ("br_browse.htm" for every
// browser) instead of the running browser's group.
TEST_F(BrToolsTest, HelpTopicWasNamedAfterTheScriptNotTheBrowser) {
  LoadScript();
  AccountBrowser({b.cash});
  CBrowseDlg dlg;
  // Setup may be called again on the same window and must take the new index. Both browsers lead
  // to the same topic because it is named after their group.
  for (const int index : {0, 1}) {
    ctx.index = index;
    dlg.Setup(ctx);
    EXPECT_EQ(dlg.HelpTopicName(), "br_TB.htm") << "both modes of group TB";
  }
  // The script holds indexes 0 and 1 only. With 7 there is no group to read, so the name keeps
  // just its fixed parts.
  ctx.index = 7;
  dlg.Setup(ctx);
  EXPECT_EQ(dlg.HelpTopicName(), "br_.htm") << "an index outside the script";
}

}  // namespace
