// The browser runner over a compiled script and a generated company, with a
// scripted window: drill-downs, regeneration, close-all, parameter handlers,
// the private period, remembered modes and the browser built-ins.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "browsers/br_builtins.h"
#include "core/store/actlog.h"
#include "browsers/br_layout.h"
#include "browsers/defbrmode.h"
#include "browsers/runner.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "script/script.h"
#include "tests/model/store_fixture.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "script/run_watch.h"
#include "tools/ksc/compiler.h"

namespace {

using namespace browsers;

// Compiles one embedded script for each test and drives the browser runner over it with a scripted
// window. Each showing is recorded, passed to the test's onShow hook and answered with the next
// queued end code and drill value, which decide what the runner does next. Tests queue the answers
// and expected host messages or picks first, then open a browser, then check the showings, the
// script's variables and the messages. The runner, the program and base periods and the current
// company are shared state, so what a test or the fixture sets there has to be put back.
constexpr const char* kSource = R"(
var boolean ok;
var integer n, c0, c1, c2;
var boolean opts, opt2;
group "AccBal" default TrialBal;
group "accLed" default AccLed;
group "itemLed" default ItemLed;
group "Params" default Params;
group "Cols" default Cols;
group "BadVou" default BadVou;
browser TrialBal {
  mode "Trial Balance"; group "AccBal"; id 1; version 1;
  column "Particulars" 8;
  column "Group" 3;
  column "Opening" 5;
  column "Debit" 5 keywords "total";
  column "Credit" 5 keywords "total";
  column "Closing" 5;
  on attrib { ok = brSetAttrib("Sort Det"); }
  on setup { ok = brSetTitle("Trial Balance"); }
  on rows { ok = InternalBr(0); }
}
browser AccLed {
  mode "Ledger"; group "accLed"; id 2; version 1;
  column "Vou" 7; column "Status" 17; column "Date" 4; column "Reco" 4;
  column "No" 0 width 26; column "Ref" 0 width 26; column "Contra" 2;
  column "Amount" 5; column "Balance" 5;
  on attrib { ok = brSetAttrib("vou Op"); }
  on rows { ok = InternalBr(22); }
}
browser ItemLed {
  mode "Item Ledger"; group "itemLed"; id 3; version 1;
  column "Vou" 7; column "Status" 17;
  on attrib { ok = brSetAttrib(""); }
  on rows { ok = brFlushRecord(true); }
}
browser Params {
  mode "Params"; group "Params"; id 4; version 1;
  column "N" 6;
  on param { n = n + 1; if (n > 2) { ok = SelectFailed(); } }
  on attrib { ok = brSetAttrib(""); }
  on rows { ok = brWriteCellInt(0, 0, n); ok = brFlushRecord(true); }
}
browser Cols {
  mode "Cols"; group "Cols"; id 5; version 1;
  option "First" default 7;
  option "Second" default 9;
  on attrib { ok = brSetAttrib(""); }
  on columns {
    ok = brResetCols();
    c0 = brAddCol("A", 6, 0, "");
    c1 = brAddCol("B", 5, 0, "total");
    c2 = brAddCol("C", 0, 10, "");
  }
  on rows {
    opts = GetBrowseOption(0);
    ok = brResetRecord();
    opt2 = GetBrowseOption(2);
    ok = brWriteCellInt(0, 0, 9);
    ok = brWriteCellAmt(1, 0, 12.5);
    ok = brFlushRecord(true);
  }
}
var voucher vv;
var integer vid, dayf;
var date vd;
var string log;
command days {
  dayf = 1;
  forvouchers vv, vid, vd, dayf type 1 mode 1 { if (dayf == 1) { log += "D"; } else { log += "V"; } }
}
var string fresh, stale;
var integer line;
command freshwalk {
  dayf = 0;
  fresh = "";
  forvouchers vv, vid, vd, dayf type -1 mode 4 {
    fresh += VouGetRemark(vv) + "/" + VouGetADesc(vv, 0) + "/" + VouGetADesc(vv, 1) + "/" + VouGetADesc(vv, 2) + "/" + IntToStr(VouGetAccCount(vv)) + ";";
    stale = "left";
    ok = VouSetRemark(vv, stale);
    for line = 0 to VouGetAccCount(vv) - 1 { ok = VouSetADesc(vv, line, stale); }
    line = VouAddAccEntry(vv);
    ok = VouSetADesc(vv, line, stale);
  }
}
var stmttable st;
var integer lc, rc, node0, ttype, billId, adjId, adjLine, passes;
var amount amt0, adjAmt;
var voucher adjV;
command stmts {
  balancesheet st, true;
  lc = GetBrTableLeftCount(st);
  rc = GetBrTableRightCount(st);
  node0 = GetTableNode(st, 0, 1);
  amt0 = GetTableAmt(st, 0, 1);
  ttype = getTreeType(16973829);  // depth 1, kind 3, id 5
}
command adjustments {
  passes = 0;
  foradjustments billId, adjV, adjId, adjLine, adjAmt { passes++; }
}
var matrix mx;
var boolean mok, m1, m2, m3, mfound;
var account ma, mc, mcur, party;
var amount mget, mnext, mos;
var integer npairs;
command matrixes {
  create mx;
  mok = amOpenTemp(mx);
  m1 = amMinus(mx, ma, mc, IntToAmt(1));
  m2 = amPlus(mx, ma, mc, IntToAmt(7));
  m3 = amintMinus(mx, ma, 3, IntToAmt(2));
  mget = amGet(mx, ma, mc, mfound);
  npairs = 0;
  while (amGetNext(mx, ma, mcur, mnext)) { npairs++; }
  mok = amFillOsSummary(mx);
  mok = amFillOsSummary(mx);
  mos = amIntGet(mx, party, 5, mfound);
  release mx;
}
group "Rows" default Rows;
browser Rows {
  mode "Rows"; group "Rows"; id 8; version 1;
  column "Vou" 7; column "Name" 0 width 10; column "Gap" 11; column "Amt" 5 keywords "total";
  on attrib { ok = brSetAttrib(""); }
  on rows {
    dayf = 0;
    forvouchers vv, vid, vd, dayf type 1 mode 1 {
      row (vid, "twelve chars", absent, 2.5) flags (0, 0, 0, 0x10000000) rowgroup 1;
    }
  }
}
group "Spin" default Spin;
var integer spin;
browser Spin {
  mode "Spin"; group "Spin"; id 10; version 1;
  column "Particulars" 8; column "Group" 3; column "Opening" 5; column "Debit" 5; column "Credit" 5; column "Closing" 5;
  on attrib { ok = brSetAttrib("Sort Det"); }
  on rows { ok = InternalBr(0); while (spin >= 0) { spin++; } }
}
group "CusB" default CusB;
browser CusB {
  mode "Custom"; group "CusB"; id 9; version 1;
  column "Vou" 7; column "Status" 17; column "Date" 4;
  on attrib { ok = brSetAttrib("vou cusvou"); }
  on rows { nop; }
}
browser BadVou {
  mode "Bad"; group "BadVou"; id 6; version 1;
  column "Date" 4; column "Amount" 5;
  on attrib { ok = brSetAttrib("vou"); }
  on rows { nop; }
}
)";

// A copy of what counted at the moment of a showing. The runner changes the active period and
// builds the table again between showings, so reading them after the run would give the last state
// for every entry.
struct Shown {
  int index;
  int32_t curAcc;
  int32_t rows;
};

// A window that answers each showing with the next (end code, drill value).
class ScriptedView : public BrowserView {
 public:
  // Counted apart from the showings, so that a test can see that a regenerated pass sets the
  // window up again.
  void Setup(script::BrowseContext&) override { ++setups; }
  // Records the showing before calling onShow, so a hook that reads shown.size() counts the
  // showing it is in: 1 during the first. The end code goes back as the result, while the drill
  // value waits in drill for DrillValue().
  int Show(script::BrowseContext& ctx) override {
    shown.push_back({ctx.index, ctx.script->ActivePeriod().curAcc, ctx.run.table.RowCount()});
    if (onShow) onShow(ctx);
    // An unplanned showing fails the test and closes everything. Returning a regenerate or drill
    // code here could keep the runner going without end.
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected showing of browser " << ctx.index;
      drill = 0;
      return kEndCloseAll;
    }
    // Copied, not bound by reference, because pop_front destroys the element while both halves are
    // still needed.
    const auto a = answers.front();
    answers.pop_front();
    drill = a.second;
    return a.first;
  }
  int32_t DrillValue() const override { return drill; }
  // Stores how many showings have ended so far, so a 1 means a relayout between the first and the
  // second showing.
  void LayoutAgain() override { layoutsBeforeShow.push_back(int(shown.size())); }

  std::vector<int> layoutsBeforeShow;  // the showings each relayout came before
  std::deque<std::pair<int, int32_t>> answers;
  std::vector<Shown> shown;
  std::function<void(script::BrowseContext&)> onShow;
  int setups = 0;
  int32_t drill = 0;
};

// Owns the compiled script and the view. The runner is handed a pointer to the view and a lambda
// that captures this fixture, so both have to be taken back before the fixture is destroyed.
class RunnerTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the code would go on with a half-built company.
    if (HasFatalFailure()) return;
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(kSource, "browse", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    browse = std::make_unique<script::CScript>();
    // The compiled file is serialized and loaded from its bytes, so the tests run what the loader
    // makes of the script and not the compiler's own structures.
    ASSERT_EQ(browse->LoadBytes("browse", "browse.ksb", bytes.data(), bytes.size()), 1);
    InstallBrowserSeams();
    script::SetScriptHostSeam(&PlainBrowserHost());
    Runner().SetView(&view);
    Runner().browseScript = [this] { return browse.get(); };
    script::Period& p = script::CScript::ProgramPeriod();
    // The program period runs from Day(0, 1) to Day(11, 31), with months counted from 0. Its
    // curAcc starts at -1, so an account set by a drill-down can be told from the starting state.
    p = script::Period{core::RangeYearStart({Day(0, 1), Day(11, 31)}), Day(0, 1), Day(11, 31), -1};
    // The one voucher that all tests start with: the customer is debited 250 and sales credited
    // 250. Ledger rows, statement amounts, loop passes and matrix sums below are counted from it,
    // so changing it changes their expected numbers.
    model::CVoucher v = Pair(model::kVtJournal, Day(1, 3), b.customers[0], b.sales, 250);
    ASSERT_GE(Add(v), 0);
  }
  // Undoes SetUp with the users of the script first: the view, the hook and the host seams go
  // before browse is freed, and the company goes last. Hooks that a test sets itself, such as
  // minimise, are not cleared here.
  void TearDown() override {
    Runner().SetView(nullptr);
    Runner().browseScript = nullptr;
    script::SetScriptHostSeam(nullptr);
    RemoveBrowserSeams();
    browse.reset();
    script::CScript::ProgramPeriod() = script::Period{};
    StoreTest::TearDown();
  }
  // Turns a browser's name into its position in the compiled table, the number that showings and
  // mode switches use. Tests ask by name so that adding a browser to the script does not shift
  // their expectations. The match is case-sensitive and an unknown name gives -1.
  int Index(const char* name) {
    const script::KsbFile& f = browse->File();
    for (int i = 0; i < f.Count(script::kTabBrowsers); ++i)
      if (script::GetText(f.Rec(script::kTabBrowsers, i), script::brw::kName, script::brw::kNameSize) == name) return i;
    return -1;
  }
  std::vector<int> ShownIndexes() const {
    std::vector<int> out;
    for (const Shown& s : view.shown) out.push_back(s.index);
    return out;
  }
  std::unique_ptr<script::CScript> browse;
  ScriptedView view;
};

TEST_F(RunnerTest, DrillIntoLedgerReturnRegeneratedAndCloseAll) {
  const int customer = b.customers[0], item = b.items[0];
  // The drill value carries kind 3 above the low 16 bits and the account index within them. Four
  // answers make four showings: the trial balance drills to the customer's ledger, closing that
  // brings the trial balance back, it drills to the item's ledger, and close-all ends both windows
  // without a fifth showing.
  view.answers = {{kEndAccount, 0x30000 | customer}, {kEndClose, 0}, {kEndAccount, 0x30000 | item}, {kEndCloseAll, 0}};
  // A copy, because ProgramPeriod() returns the shared object itself and the comparison after the
  // run needs the old values.
  const script::Period before = script::CScript::ProgramPeriod();
  // The script spells this group "AccBal", so the call also shows that a group is found whatever
  // the case of its letters.
  Runner().OpenBrowser(*browse, "ACCBAL", 0);
  ASSERT_EQ(ShownIndexes(), (std::vector<int>{Index("TrialBal"), Index("AccLed"), Index("TrialBal"), Index("ItemLed")}));
  EXPECT_EQ(view.shown[1].curAcc, customer) << "the ledger runs for the account drilled into";
  EXPECT_EQ(view.shown[1].rows, 2) << "opening row and the one voucher";
  EXPECT_EQ(view.shown[3].curAcc, item);
  EXPECT_GT(view.shown[2].rows, 0) << "the trial balance was generated again";
  EXPECT_EQ(view.setups, 4);
  EXPECT_TRUE(view.answers.empty());
  EXPECT_EQ(Runner().Depth(), 0);
  const script::Period& after = script::CScript::ProgramPeriod();
  EXPECT_EQ(after.curAcc, before.curAcc) << "the outermost run restores the program period";
  EXPECT_EQ(after.from, before.from);
  // Compares addresses: the script has to be back on the shared base period itself, not on a copy
  // with equal values or on the period of a run that has ended.
  EXPECT_EQ(&browse->ActivePeriod(), &script::CScript::BasePeriod());
}

// The main frame restored or maximised while the program waited minimised:
// the next showing is laid out again, once.
TEST_F(RunnerTest, RelayoutFlagLaysTheNextShowingOutOnce) {
  view.answers = {{kEndRegenerate, 0}, {kEndRegenerate, 0}, {kEndClose, 0}};
  view.onShow = [&](script::BrowseContext&) {
    // The request is made while the first window is still up, so it stays pending until the runner
    // prepares the second showing. The third showing then proves that the request was used up.
    if (view.shown.size() == 1) Runner().RequestRelayout();
  };
  Runner().OpenBrowser(*browse, "AccBal", 0);
  ASSERT_EQ(view.shown.size(), 3u);
  EXPECT_EQ(view.layoutsBeforeShow, std::vector<int>{1}) << "before the second showing only";
  EXPECT_FALSE(Runner().RelayoutDue());
}

TEST_F(RunnerTest, GroupCodeOnItemGroupOpensNothingButTakesTheValue) {
  view.answers = {{kEndGrpBal, model::kGrpItems}, {kEndClose, 0}};
  Runner().OpenBrowser(*browse, "AccBal", 0);
  // The second showing is the trial balance built again, not a window opened over it: a balances
  // window would have needed a third answer.
  ASSERT_EQ(ShownIndexes(), (std::vector<int>{Index("TrialBal"), Index("TrialBal")}));
  EXPECT_EQ(view.shown[1].curAcc, model::kGrpItems);
}

// Daily Balances (and View Balances) from an account's cell ended without
// the account's balances: the runner looked the account's index up in the
// group list, whose kind at that index says nothing of the account.
TEST_F(RunnerTest, AccountBalancesEndLookedTheAccountUpAmongTheGroups) {
  // The test needs a customer whose index has a nonzero kind in the group list. With a kind of 0
  // there, a lookup in the wrong list would give the right answer by chance and the test would
  // prove nothing.
  int acc = -1;
  for (int a : b.customers)
    if (acc < 0 && model::GrpList().GetKind(a) != 0) acc = a;
  ASSERT_GE(acc, 0) << "a customer whose index is no account group's";
  // An account: its balances open over the window; an item: nothing opens.
  const struct {
    int value;
    std::vector<int> shown;
  } cases[] = {{acc, {Index("TrialBal"), Index("TrialBal"), Index("TrialBal")}},
               {b.items[0], {Index("TrialBal"), Index("TrialBal")}}};
  for (const auto& c : cases) {
    view.shown.clear();
    // Three answers serve both cases. For the account they close the balances window and then the
    // trial balance below it. For the item no window opens, so one answer is left over and has to
    // be cleared before the next round.
    view.answers = {{kEndAccBal, 0x30000 | c.value}, {kEndClose, 0}, {kEndClose, 0}};
    Runner().OpenBrowser(*browse, "AccBal", 0);
    EXPECT_EQ(ShownIndexes(), c.shown) << c.value;
    // The size check keeps a run with a single showing from reading past the vector; the -1 then
    // fails the comparison in the normal way.
    EXPECT_EQ(view.shown.size() > 1 ? view.shown[1].curAcc : -1, c.value);
    view.answers.clear();
  }
}

// Counts the parameter handler's runs in n. Runs 1 and 2 each lead to a showing, and run 3 finds n
// > 2 and calls SelectFailed, which ends the browser: two showings and n at 3.
TEST_F(RunnerTest, ParameterHandlerRerunsUntilSelectFailed) {
  view.answers = {{kEndClose, 0}, {kEndClose, 0}};
  // The rows handler wrote n into the cell, so equality shows that this table was built after this
  // pass's parameter handler and not left from the pass before.
  view.onShow = [](script::BrowseContext& ctx) { EXPECT_EQ(GetCellInt(ctx.run, 0, 0), ctx.script->VarWord(ctx.script->FindVar("n"))); };
  Runner().OpenBrowser(*browse, "Params", 0);
  EXPECT_EQ(view.shown.size(), 2u);
  EXPECT_EQ(browse->VarWord(browse->FindVar("n")), 3);
  // Skipping the parameter handler shows the browser once.
  view.shown.clear();
  view.onShow = nullptr;
  view.answers = {{kEndClose, 0}};
  // The last argument, 1, skips the parameter handler. Had it run, n would have gone from 3 to 4,
  // SelectFailed would have been called and nothing would have been shown.
  Runner().OpenBrowser(*browse, "Params", 1);
  EXPECT_EQ(view.shown.size(), 1u);
}

// A browser whose rows handler runs on is asked about; stopped, it is a
// failed build: the rows it made before the stop are not the report and no
// window shows them.
TEST_F(RunnerTest, ABrowserWhoseRowsRunOnAndAreStoppedShowsNothing) {
  browse->SetStepLimit(400'000'000);  // ends a run the watch missed
  // Shortens the time after which a running script is asked about to 100. The setting is global,
  // so the destructor puts it back even when an ASSERT leaves the test early.
  struct ShortStretch {
    ShortStretch() { core::Global().scriptRunMs = 100; }
    ~ShortStretch() { core::Global().scriptRunMs = core::CGlobal::kScriptRunMs; }
  } stretch;
  // Both messages are queued before the run: the question, answered with Yes, and then the notice
  // that the script was stopped.
  host.ExpectMessage(script::kMsgAskStopScript, core::kIdYes);
  host.ExpectMessage(script::kMsgScriptStopped);
  Runner().OpenBrowser(*browse, "Spin", 0);
  EXPECT_TRUE(view.shown.empty()) << "the stopped build was shown";
  // Shows that the loop was really entered, so the empty list of showings comes from the stop and
  // not from a browser that failed to start.
  EXPECT_GT(browse->VarWord(browse->FindVar("spin")), 0);
  EXPECT_EQ(host.MessageIds(), (std::vector<int>{script::kMsgAskStopScript, script::kMsgScriptStopped}));
  // The next run of it is not stopped: its handler, ended at once, shows.
  browse->SetVarWord(browse->FindVar("spin"), -1);
  // With spin at -1 the while condition is false at once, so the handler ends normally after
  // InternalBr(0) has made its rows.
  view.answers = {{kEndClose, 0}};
  Runner().OpenBrowser(*browse, "Spin", 0);
  ASSERT_EQ(view.shown.size(), 1u);
  EXPECT_GT(view.shown[0].rows, 0);
}

TEST_F(RunnerTest, ColumnHandlerOptionsAndRecordBuiltins) {
  // Regenerating once gives a second pass through the same checks, which is what lets them catch
  // columns, rows or totals carried over from the first.
  view.answers = {{kEndRegenerate, 0}, {kEndClose, 0}};
  view.onShow = [](script::BrowseContext& ctx) {
    ASSERT_EQ(ctx.run.ColCount(), 3);
    // The keyword "total" in brAddCol has to give this one flag and no other.
    EXPECT_EQ(ctx.run.cols[1].flags, uint32_t(kColTotal));
    EXPECT_EQ(ctx.run.cols[2].width, 10);
    ASSERT_EQ(ctx.run.table.RowCount(), 1);
    EXPECT_EQ(GetCellInt(ctx.run, 0, 0), 9);
    // Number 0 asks for the count of options, so the options themselves are numbered from 1.
    EXPECT_EQ(ctx.run.def.GetBrowseOption(0), 2) << "the number of options";
    EXPECT_EQ(ctx.run.def.GetBrowseOption(2), 9) << "option 2's default";
    // The script's write names the column first, while this reader takes the row first: row 0,
    // column 1.
    EXPECT_DOUBLE_EQ(GetCellAmt(ctx.run, 0, 1), 12.5);
    uint32_t f = 0;
    GetCellTextValue(ctx.run, 0, 2);
    GetCellInt(ctx.run, 0, 2, &f);
    EXPECT_EQ(f, uint32_t(kCellBlank)) << "a cell no call wrote is blank after brResetRecord";
    // If the second pass added to the first one's total, this would read 25.
    EXPECT_DOUBLE_EQ(ctx.run.cols[1].totalDr, 12.5) << "totals start again at each pass";
  };
  Runner().OpenBrowser(*browse, "Cols", 0);
  EXPECT_EQ(view.shown.size(), 2u);
  // brAddCol returns the position of the new column. After brResetCols the count starts at 0, so
  // the third column is 2.
  EXPECT_EQ(browse->VarWord(browse->FindVar("c2")), 2);
  // The script variable is a boolean, so the count of 2 is stored as 1; likewise opt2 holds 1
  // although option 2 is 9.
  EXPECT_EQ(browse->VarWord(browse->FindVar("opts")), 1) << "a boolean result in the script";
  EXPECT_EQ(browse->VarWord(browse->FindVar("opt2")), 1);
}

TEST_F(RunnerTest, VoucherBrowserWithoutIdAndStatusColumnsRefusedWithMessage) {
  // BadVou asks for "vou" in its attributes but declares column types 4 and 5 alone, without the
  // types 7 and 17 that the ledger declares as "Vou" and "Status".
  host.ExpectMessage(kMsgBadVoucherBrowser);
  Runner().OpenBrowser(*browse, "BadVou", 0);
  EXPECT_TRUE(view.shown.empty());
  ASSERT_FALSE(host.seen().empty());
  EXPECT_NE(host.seen().back().text.find("BadVou"), std::string::npos);
}

TEST_F(RunnerTest, ModeSwitchRunsNamedBrowserAndIsRemembered) {
  const int led = Index("AccLed");
  // For kEndMode the drill value is a plain browser index, not a packed account. The new mode
  // takes the place of the old window, so closing it ends the run without showing the trial
  // balance again.
  view.answers = {{kEndMode, led}, {kEndClose, 0}};
  Runner().RunBrowser(*browse, Index("TrialBal"), 0);
  ASSERT_EQ(ShownIndexes(), (std::vector<int>{Index("TrialBal"), led}));
  const int accLedGroup = FindBrGroup(*browse, "accLed");
  // The last argument is the fallback. It is -5 because no browser index and no "not found" -1 can
  // be mistaken for it.
  EXPECT_EQ(GetDefBrMode(*browse, accLedGroup, -5), led);
  EXPECT_EQ(GetDefBrMode(*browse, FindBrGroup(*browse, "AccBal"), -5), -5) << "the mode of another group is not taken";
}

// A mode switch to a report the user may not open was taken anyway (its
// window then closed the one it came from): it is told, and the window the
// user was in stays shown.
TEST_F(RunnerTest, ModeSwitchToAReportTheUserMayNotOpenKeepsTheWindow) {
  // A reference into the company's own record, so the rights set below hold at once for the
  // runner. The copy in the next statement is what puts them back at the end.
  core::UserRec& user = core::Company().hdr.users[size_t(core::Company().curUser)];
  const core::UserRec saved = user;
  user.maskA = core::kRightBrowsers;  // no Ledgers
  const int cols = Index("Cols"), led = Index("AccLed");
  view.answers = {{kEndMode, led}, {kEndClose, 0}};
  // Queued for the first run alone: the second has the right and has to switch without a message.
  host.ExpectMessage(57727);
  Runner().RunBrowser(*browse, cols, 0);
  // The refused switch uses up the first answer, and the same browser is shown again to take the
  // second.
  EXPECT_EQ(ShownIndexes(), (std::vector<int>{cols, cols}));
  EXPECT_EQ(Runner().Depth(), 0);
  // With the Ledgers right the same switch opens the ledger.
  user.maskA = core::kRightBrowsers | core::kRightLedgers;
  view.shown.clear();
  view.answers = {{kEndMode, led}, {kEndClose, 0}};
  Runner().RunBrowser(*browse, cols, 0);
  EXPECT_EQ(ShownIndexes(), (std::vector<int>{cols, led}));
  user = saved;
}

// The slots run from 0 to 199, one for each group number, and a write outside them returns 0. A
// read outside them, or of a stored index that is not a browser of that group, gives the caller's
// fallback.
TEST_F(RunnerTest, DefBrModeSlotsBounded) {
  EXPECT_EQ(SetDefBrMode(-1, 3), 0);
  EXPECT_EQ(SetDefBrMode(200, 3), 0);
  ASSERT_EQ(SetDefBrMode(199, 3), 1);
  // 200 slots of 4 bytes make 800, the full length once the last slot is written.
  EXPECT_EQ(plat::FileSize(DefBrModePath()), 800);
  EXPECT_EQ(GetDefBrMode(*browse, 199, -7), -7) << "slot 199 names no browser of that group";
  EXPECT_EQ(GetDefBrMode(*browse, 500, -7), -7);
  const int params = FindBrGroup(*browse, "Params");
  ASSERT_EQ(SetDefBrMode(params, Index("Params")), 1);
  EXPECT_EQ(GetDefBrMode(*browse, params, -7), Index("Params"));
}

TEST_F(RunnerTest, VoucherLoopDayFlagRunsEveryDayAfterItsVouchers) {
  // One journal on the second of three days.
  script::CScript::BasePeriod() = script::Period{-1, Day(1, 2), Day(1, 4), -1};
  // Takes the script off any period of its own, so that the loop walks the three days put in
  // BasePeriod.
  browse->UsePeriod(nullptr);
  browse->RunCommand("days");
  // With day passes on, each day gets a pass after its vouchers: the first day gives D, the second
  // V for the journal and then D, the third D.
  EXPECT_EQ(browse->VarText(browse->FindVar("log")).value_or(""), "DVDD");
  // The base period is shared and TearDown resets the program period alone, so each test that sets
  // it clears it itself.
  script::CScript::BasePeriod() = script::Period{};
}

TEST_F(RunnerTest, FreshVoucherLoopShowsNothingTheBodyLeftOnTheVoucherBefore) {
  // After the two-line journal of the fixture, a three-line one. The body
  // writes a remark and descriptions (which this mode does not read) on every
  // line and on a line it adds; the next voucher must show none of them,
  // the added line (beyond the first voucher's count) included.
  model::CVoucher three = Pair(model::kVtJournal, Day(1, 4), b.customers[1], b.sales, 100);
  // Pair made two lines of 100 and -100. The credit is split into -60 and -40 so that the three
  // lines still add up to 0.
  three.lines[1].amt = -60;
  // The line count is kept apart from the lines, so it has to be raised for the third line to
  // belong to the voucher.
  three.hdr.cASplit = 3;
  three.lines[2].acc = b.customers[2];
  three.lines[2].amt = -40;
  ASSERT_GE(Add(three), 0);
  browse->RunCommand("freshwalk");
  // Each voucher adds its remark, three descriptions and line count, joined by slashes, before the
  // body changes it. Empty texts leave "////2;" for the fixture's journal and "////3;" for this
  // one; anything carried over would show as "left".
  EXPECT_EQ(browse->VarText(browse->FindVar("fresh")).value_or(""), "////2;////3;");
}

TEST_F(RunnerTest, StatementTableAndTreeBuiltins) {
  // The one journal: customer debited 250, sales credited 250.
  browse->UsePeriod(nullptr);
  script::CScript::BasePeriod() = script::CScript::ProgramPeriod();
  browse->RunCommand("stmts");
  EXPECT_EQ(browse->VarWord(browse->FindVar("lc")), 4) << "net profit and its three parts";
  EXPECT_EQ(browse->VarWord(browse->FindVar("rc")), 1);
  // Kind 2 above the low 16 bits and id 0x0e within them, the same packing as in the drill values.
  EXPECT_EQ(browse->VarWord(browse->FindVar("node0")), 0x2000e) << "Current Assets";
  EXPECT_DOUBLE_EQ(browse->VarAmount(browse->FindVar("amt0")), 250);
  // 16973829 is 0x01030005. The depth byte 01 and the id 0005 are cleared and the kind stays in
  // its own bits, so the result is 0x30000 and not 3.
  EXPECT_EQ(browse->VarWord(browse->FindVar("ttype")), 0x30000) << "the kind left in place";
  script::CScript::BasePeriod() = script::Period{};
}

// Walks from a bill to the vouchers that adjust it: a sales bill of 500 is partly settled by a
// receipt of 200, and the loop started from the bill has to find the receipt, the line and the
// amount.
TEST_F(RunnerTest, AdjustmentLoopWalksTheBillsChain) {
  const int party = b.customers[2];
  model::CVoucher bill = Pair(model::kVtSales, Day(1, 5), party, b.sales, 500);
  bill.hdr.party = party;
  bill.hdr.flags = model::kVfCreateOsb;
  bill.hdr.amtParty = 500;
  const int32_t billId = Add(bill);
  ASSERT_GE(billId, 0);
  model::CVoucher receipt = Pair(model::kVtReceipt, Day(2, 5), b.banks[0], party, 200);
  model::OsbSplit adj;
  adj.amt = -200;
  adj.bill = billId;
  // The split goes under index 1 because the party is the receipt's second line, the credited one,
  // which also makes the amount negative. The loop later reports this index as adjLine.
  receipt.osbSplits[1].push_back(adj);
  // The line keeps its own count of splits, which has to agree with the vector filled above.
  receipt.lines[1].nOsbSplit = 1;
  const int32_t receiptId = Add(receipt);
  ASSERT_GE(receiptId, 0);
  browse->SetVarWord(browse->FindVar("billId"), billId);
  browse->RunCommand("adjustments");
  EXPECT_EQ(browse->VarWord(browse->FindVar("passes")), 1);
  EXPECT_EQ(browse->VarWord(browse->FindVar("adjId")), receiptId);
  EXPECT_EQ(browse->VarWord(browse->FindVar("adjLine")), 1);
  EXPECT_DOUBLE_EQ(browse->VarAmount(browse->FindVar("adjAmt")), -200);
  EXPECT_EQ(browse->VarObject(browse->FindVar("adjV")), nullptr) << "released after the loop";
  // A voucher nothing adjusted: no pass.
  browse->SetVarWord(browse->FindVar("billId"), receiptId);
  browse->RunCommand("adjustments");
  // The command sets passes to 0 before its loop, so this 0 is the result of the second walk and
  // not a leftover from the first.
  EXPECT_EQ(browse->VarWord(browse->FindVar("passes")), 0);
}

TEST_F(RunnerTest, MatrixPairsWalkAndOutstandingSummary) {
  browse->UsePeriod(nullptr);
  script::CScript::BasePeriod() = script::CScript::ProgramPeriod();
  browse->SetVarWord(browse->FindVar("ma"), b.banks[0]);
  // The contra is the bare number 3, so that amintMinus with the integer key 3 reaches the pair
  // that amPlus made with an account key.
  browse->SetVarWord(browse->FindVar("mc"), 3);
  browse->SetVarWord(browse->FindVar("party"), b.customers[0]);
  browse->RunCommand("matrixes");
  EXPECT_EQ(browse->VarWord(browse->FindVar("m1")), 0) << "no pair to take from";
  EXPECT_EQ(browse->VarWord(browse->FindVar("m2")), 1);
  EXPECT_EQ(browse->VarWord(browse->FindVar("m3")), 1);
  // The refused amMinus takes nothing, amPlus adds 7 and amintMinus takes 2, which leaves 5.
  EXPECT_DOUBLE_EQ(browse->VarAmount(browse->FindVar("mget")), 5) << "amintMinus key 3 is the pair of contra 3";
  // One pair shows two things: the refused amMinus made no entry, and the integer key did not make
  // a second one. The walk comes before the outstanding summary is filled in, so those entries are
  // not counted.
  EXPECT_EQ(browse->VarWord(browse->FindVar("npairs")), 1);
  // The fixture's journal debits the customer 250; two fills double it.
  EXPECT_DOUBLE_EQ(browse->VarAmount(browse->FindVar("mos")), 500);
  script::CScript::BasePeriod() = script::Period{};
}

TEST_F(RunnerTest, RowStatementWritesFixedColumnsAtTheirOffsets) {
  view.answers = {{kEndClose, 0}};
  view.onShow = [](script::BrowseContext& ctx) {
    ASSERT_EQ(ctx.run.table.RowCount(), 1);
    // "twelve chars" has 12 characters and the column holds 10, so the last two are dropped.
    EXPECT_EQ(GetCellTextValue(ctx.run, 0, 1), "twelve cha") << "cut to the width, no terminator";
    uint32_t f = 0;
    // The column before this one was given "absent". Its space in the record still has to be
    // stepped over, or the amount would be written or read at the wrong offset.
    EXPECT_DOUBLE_EQ(GetCellAmt(ctx.run, 0, 3, &f), 2.5) << "the amount after the type 11 column";
    // The fourth value of the row's flags, 0x10000000, belongs to the fourth column and arrives as
    // bold.
    EXPECT_EQ(f, uint32_t(kCellBold));
    EXPECT_DOUBLE_EQ(ctx.run.cols[3].totalDr, 2.5);
  };
  Runner().OpenBrowser(*browse, "Rows", 0);
  EXPECT_EQ(view.shown.size(), 1u);
}

}  // namespace

namespace {

TEST_F(RunnerTest, ASavedBrowserRunsWithItsPeriodTitleSortAndColumns) {
  SvBrFile sv;
  const int32_t from = core::MakeDate(b.firstMonth + 1, 1), to = core::MakeDate(b.firstMonth + 2, 28);
  sv.SetInt(kSvFrom, from);
  sv.SetInt(kSvTo, to);
  sv.SetInt(kSvCurAcc, -1);
  sv.SetText(kSvName, kSvNameSize, "TB for the bank");
  // A sort key takes 8 bytes, the column number and then the direction 4 bytes on, so the second
  // key starts at kSvSortKeys + 8.
  sv.SetInt(kSvSortKeys, 5);  // Closing, descending
  sv.SetInt(kSvSortKeys + 4, 0);
  sv.SetInt(kSvSortKeys + 8, 99);  // no such column: dropped
  // One entry for each of the six columns that TrialBal declares, in their order.
  sv.cols.resize(6);
  sv.cols[1].flags = kColHidden;
  sv.cols[1].pos = 1;
  sv.cols[1].pixelWidth = 140;
  sv.header = "For the bank";
  view.answers = {{kEndClose, 0}};
  view.onShow = [&](script::BrowseContext& ctx) {
    const BrDef& d = ctx.run.def;
    EXPECT_EQ(ctx.saved, 1);
    // The setup handler sets "Trial Balance", so this shows that the saved name wins over the
    // script's title.
    EXPECT_EQ(d.title, "TB for the bank");
    EXPECT_EQ(d.dateRange[0], from);
    EXPECT_EQ(d.dateRange[1], to);
    EXPECT_EQ(d.sortKeys[0].column, 5);
    EXPECT_EQ(d.sortKeys[0].ascending, 0);
    // The key for column 99 is turned into -1, no sort, while the valid key before it is kept.
    EXPECT_EQ(d.sortKeys[1].column, -1);
    EXPECT_EQ(d.headerText, "For the bank");
    EXPECT_TRUE(ctx.run.cols[1].flags & kColHidden);
    EXPECT_EQ(ctx.run.cols[1].pixelWidth, 140);
  };
  Runner().RunBrowser(*browse, Index("TrialBal"), 0, &sv);
  EXPECT_EQ(view.shown.size(), 1u);
}

TEST_F(RunnerTest, AStoredFilterBlockIsCheckedAgainstTheBrowsersColumns) {
  struct Case {
    int32_t setCount, condCount, column;
    bool kept;
  } cases[] = {
      {1, 1, 0, true},     // the account column
      {2, 1, 5, true},     // the last column, two sets
      {1, 1, 6, false},    // one past the last column
      {1, 1, 99, false},   // a column the browser never had
      {1, 1, -1, false},   // a negative column
      {5, 1, 0, false},    // more sets than the block holds
      {1, 6, 0, false},    // more conditions than a set holds
      {-2, 1, 0, false},   // a negative set count
  };
  for (const Case& c : cases) {
    SvBrFile sv;
    sv.SetInt(kSvFrom, core::MakeDate(b.firstMonth, 1));
    sv.SetInt(kSvTo, core::MakeDate(b.firstMonth, 28));
    sv.SetInt(kSvCurAcc, -1);
    sv.SetText(kSvName, kSvNameSize, "Filtered");
    // All three sort keys are set to no column, so the filter is the one thing that differs
    // between the cases.
    for (size_t k = 0; k < 3; ++k) sv.SetInt(kSvSortKeys + 8 * k, -1);
    FilterBlock f;
    f.setCount = c.setCount;
    // Fills every set and condition the block has room for, also beyond setCount, so a bad count
    // is refused for itself and not for empty entries behind it.
    for (FilterSet& set : f.sets) {
      set.condCount = c.condCount;
      for (FilterCond& cond : set.conds) {
        cond.column = c.column;
        cond.op = 99;  // no test: every row passes
      }
    }
    f.Store(sv.rec.data() + kSvFilter);
    // A start value that is neither 0 nor a count from the table, so a run whose hook never stored
    // a count fails the comparison.
    int32_t seen = -9;
    view.answers = {{kEndClose, 0}};
    view.shown.clear();
    view.onShow = [&](script::BrowseContext& ctx) {
      ASSERT_EQ(ctx.run.ColCount(), 6);
      seen = ctx.run.def.filter.setCount;
      if (c.kept) {
        EXPECT_EQ(ctx.run.def.filter.sets[0].conds[0].column, c.column);
      }
    };
    Runner().RunBrowser(*browse, Index("TrialBal"), 0, &sv);
    ASSERT_EQ(view.shown.size(), 1u);
    // A bad block is dropped as a whole, not cut down to what fits: 5 sets give 0, not the largest
    // number allowed.
    EXPECT_EQ(seen, c.kept ? c.setCount : 0) << c.setCount << "/" << c.condCount << "/" << c.column;
  }
}

TEST_F(RunnerTest, ARunWritesTheUsersLayoutAndTheNextRunReadsIt) {
  view.answers = {{kEndClose, 0}};
  view.onShow = [](script::BrowseContext& ctx) {
    EXPECT_EQ(ctx.run.def.layoutIsDefault, 1) << "no layout yet";
    // Changes the live columns as a user would in the window. The runner stores the layout when
    // the run ends, and the second run has to start from it.
    ctx.run.cols[2].pixelWidth = 321;
    ctx.run.cols[2].flags |= kColHidden;
  };
  Runner().OpenBrowser(*browse, "AccBal", 0);
  // The layout file is named by the browser's id, 1 in the script, and belongs to the current
  // user.
  const std::string path = core::Company().UserFileName(BrLayoutName(1));
  ASSERT_TRUE(plat::FileExists(path));
  view.answers = {{kEndClose, 0}};
  view.onShow = [](script::BrowseContext& ctx) {
    EXPECT_EQ(ctx.run.def.layoutIsDefault, 0);
    EXPECT_EQ(ctx.run.cols[2].pixelWidth, 321);
    EXPECT_TRUE(ctx.run.cols[2].flags & kColHidden);
  };
  Runner().OpenBrowser(*browse, "AccBal", 0);
  EXPECT_EQ(view.shown.size(), 2u);
}

}  // namespace

namespace {

TEST_F(RunnerTest, ScriptBrowsersListsEveryBrowserByNameAndRunsTheChosen) {
  const int cols = Index("Cols");
  // The pick is answered with the browser's index, the value that stands beside its name in each
  // row.
  host.ExpectPick({cols});
  view.answers = {{kEndClose, 0}};
  SelectBr(*browse);
  EXPECT_EQ(ShownIndexes(), (std::vector<int>{cols}));
  ASSERT_EQ(host.picks.size(), 1u);
  EXPECT_EQ(host.picks[0].caption, "Select Browser");
  const script::KsbFile& f = browse->File();
  ASSERT_EQ(int(host.picks[0].rows.size()), f.Count(script::kTabBrowsers));
  EXPECT_EQ(host.picks[0].rows[size_t(cols)].first, "Cols");
  EXPECT_EQ(host.picks[0].rows[size_t(cols)].second, cols);
  // Cancel runs nothing; a script that is not loaded is not listed.
  host.ExpectPick({}, false);
  SelectBr(*browse);
  browse->SetLoaded(false);
  SelectBr(*browse);
  browse->SetLoaded(true);
  EXPECT_EQ(view.shown.size(), 1u);
  // Three calls but two pick lists: the cancelled one still asked, while the script marked as not
  // loaded ended before asking.
  EXPECT_EQ(host.picks.size(), 2u);
}

TEST_F(RunnerTest, CustomColumnsChangedInASavedBrowserLastForItsNextPassOnly) {
  const int cus = Index("CusB");
  SvBrFile sv;
  sv.SetInt(kSvFrom, core::MakeDate(b.firstMonth, 1));
  sv.SetInt(kSvTo, core::MakeDate(b.firstMonth, 28));
  sv.SetInt(kSvCurAcc, -1);
  sv.SetText(kSvName, kSvNameSize, "Vehicles");
  for (size_t k = 0; k < 3; ++k) sv.SetInt(kSvSortKeys + 8 * k, -1);
  sv.SetInt(kSvCusCount, 1);
  // A custom column is stored as two 4-byte numbers, the place and then the field's index.
  sv.SetInt(kSvCusCols, 63);  // the saved choice: field 0 of sales vouchers
  sv.SetInt(kSvCusCols + 4, 0);
  std::vector<std::pair<int32_t, int32_t>> seen;
  int pass = 0;
  view.onShow = [&](script::BrowseContext& ctx) {
    BrDef& d = ctx.run.def;
    seen.emplace_back(d.cusCount, d.cusCount ? d.cusCols[0].index : -1);
    // The browser declares three columns and each chosen field adds one: 4 in the first pass and 5
    // after the user has picked two.
    EXPECT_EQ(int(ctx.run.cols.size()), 3 + d.cusCount);
    if (pass++ == 0) {  // the user picks two other fields
      d.cusCount = 2;
      d.cusCols[0] = CusCol{63, 4};
      d.cusCols[1] = CusCol{63, 5};
    }
  };
  view.answers = {{kEndCusCols, cus}, {kEndClose, 0}};
  Runner().RunBrowser(*browse, cus, 0, &sv);
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 4}}));
  // The new choice reaches the next pass through the script object and is cleared on being taken;
  // otherwise it would also override the saved choice in the run below.
  EXPECT_EQ(browse->customColumns.kept, 0) << "taken once";
  // The saved browser opened again has its own choice.
  seen.clear();
  // Keeps the hook from changing the fields again, so the run shows what the saved browser itself
  // holds.
  pass = 1;
  view.answers = {{kEndClose, 0}};
  Runner().RunBrowser(*browse, cus, 0, &sv);
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
}

}  // namespace

namespace {

TEST_F(RunnerTest, EditAccountRefusesALockedAccountAndEditsOthers) {
  const int tb = Index("TrialBal");
  std::vector<int32_t> edited;
  Runner().editAccount = [&](int32_t account) { edited.push_back(account); };
  // This flips the lock instead of setting it, so the next statement makes sure that the account
  // ended up locked.
  model::AccList().ToggleLock(b.customers[1]);
  ASSERT_EQ(model::AccList().IsLocked(b.customers[1]), 1);
  host.ExpectMessage(1283);
  for (const int account : {b.customers[1], b.customers[0]}) {
    // The account to edit comes from the period's curAcc; the drill value sent with the end code
    // is 0.
    script::CScript::ProgramPeriod().curAcc = account;
    view.answers = {{kEndEditAcc, 0}, {kEndClose, 0}};
    Runner().RunBrowser(*browse, tb, 0);
    // Both answers are used, so the window came back after the refusal just as it did after the
    // edit.
    EXPECT_TRUE(view.answers.empty());
  }
  // The hook refers to the local vector and TearDown does not clear it, so it has to go before the
  // test returns.
  Runner().editAccount = nullptr;
  EXPECT_EQ(edited, (std::vector<int32_t>{b.customers[0]})) << "the locked account is refused with 1283";
}

TEST_F(RunnerTest, EachShowingIsRecordedInTheActivityTrail) {
  core::ActLog().Clear();
  view.answers = {{kEndRegenerate, 0}, {kEndClose, 0}};
  Runner().RunBrowser(*browse, Index("TrialBal"), 0);
  const std::string trail = core::ActLog().Print();
  // Newest first: close, open, close, open, each with browser id 1.
  size_t at = 0;
  for (const char* word : {"BrowserClose", "BrowserOpen", "BrowserClose", "BrowserOpen"}) {
    at = trail.find(word, at);
    ASSERT_NE(at, std::string::npos) << word << " in " << trail;
    EXPECT_NE(trail.find("    1 ", at), std::string::npos);
    // Steps past the word just found, so that the next search for the same word meets a later
    // entry.
    ++at;
  }
  EXPECT_NE(trail.find("Trial Balance"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(RunnerTest, OptionValuesChangedInTheWindowHoldForTheRegeneratedPass) {
  std::vector<int32_t> seen;
  view.onShow = [&](script::BrowseContext& ctx) {
    seen.push_back(ctx.run.def.GetBrowseOption(2));
    // optValues counts from 0 while GetBrowseOption counts from 1, so this is option 2: its
    // default of 9 in the first pass and 5 in the regenerated one.
    ctx.run.def.optValues[1] = 5;
  };
  view.answers = {{kEndRegenerate, 0}, {kEndClose, 0}};
  Runner().OpenBrowser(*browse, "Cols", 0);
  EXPECT_EQ(seen, (std::vector<int32_t>{9, 5}));
}

}  // namespace

namespace {

// A browser whose custom-field option comes only from its account or label
// columns wrote the user's choice of fields but never read it back: the
// next run showed none and then wrote the empty choice over it.
TEST_F(RunnerTest, CustomColumnsChosenInAnAccountColumnBrowserWereLostOnTheNextRun) {
  const int tb = Index("TrialBal");
  std::vector<std::pair<int32_t, int32_t>> seen;
  int pass = 0;
  view.onShow = [&](script::BrowseContext& ctx) {
    const BrDef& d = ctx.run.def;
    seen.emplace_back(d.cusCount, d.cusCount ? d.cusCols[0].index : -1);
    EXPECT_TRUE(d.flags & kBrCusAcc) << "its account column offers the custom fields";
    if (pass++ == 0) {  // the user picks field 3 of the sales vouchers
      ctx.run.def.cusCount = 1;
      ctx.run.def.cusCols[0] = CusCol{model::kCusPlaceVou + model::kVtSales, 3};
    }
  };
  // The first run makes two showings: no field, then the field just picked. The separate run below
  // has to read the same choice back, and since pass is 2 by then the hook does not pick it again.
  view.answers = {{kEndCusCols, tb}, {kEndClose, 0}};
  Runner().RunBrowser(*browse, tb, 0);
  view.answers = {{kEndClose, 0}};
  Runner().RunBrowser(*browse, tb, 0);
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {1, 3}, {1, 3}}));
}

}  // namespace

TEST_F(RunnerTest, MinimiseWaitsThroughTheShellThenShowsTheBrowserAgainAsACommand) {
  view.answers = {{kEndMinimise, 0}, {kEndClose, 0}};
  std::vector<std::string> events;
  view.onShow = [&](script::BrowseContext&) { events.push_back("show"); };
  Runner().minimise = [&] {
    events.push_back("minimise");
    // The event value is still 0 inside the hook, so the wait for the restore comes first and the
    // code is stored on the script afterwards.
    EXPECT_EQ(browse->eventValue, 0) << "the wait comes before the code is acted on";
  };
  Runner().OpenBrowser(*browse, "AccBal", 0);
  // The hook captures local variables by reference and is not cleared by TearDown.
  Runner().minimise = nullptr;
  EXPECT_EQ(events, (std::vector<std::string>{"show", "minimise", "show"}));
  EXPECT_EQ(browse->eventValue, kEndMinimise) << "after the restore the code goes to the command handler";
  EXPECT_EQ(ShownIndexes(), (std::vector<int>{Index("TrialBal"), Index("TrialBal")}));
  EXPECT_GT(view.shown[1].rows, 0) << "the browser was generated again";
}

TEST_F(RunnerTest, MinimiseWithoutAShellSeamStillShowsTheBrowserAgain) {
  // No minimise hook is set here, so the runner has to pass over the empty hook and still go on to
  // the second showing.
  view.answers = {{kEndMinimise, 0}, {kEndClose, 0}};
  Runner().OpenBrowser(*browse, "AccBal", 0);
  EXPECT_EQ(ShownIndexes(), (std::vector<int>{Index("TrialBal"), Index("TrialBal")}));
}
