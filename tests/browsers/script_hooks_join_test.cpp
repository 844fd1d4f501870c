// The scripts' hooks joined at company open: the company script's before-add
// handler decides whether the voucher store adds a voucher (a text import's
// run sets its section aside for the add handlers), and the custom field
// built-ins define fields in the open company.
#include <gtest/gtest.h>

#include "browsers/br_builtins.h"

#include <fstream>

#include "browsers/script_set.h"
#include "core/company/global.h"
#include "core/host/quiet.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "exchange/txtimport.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/buffer/voutype.h"
#include "script/custom_builtins.h"
#include "script/run_watch.h"
#include "script/script.h"
#include "tests/model/store_fixture.h"
#include "tools/ksc/compiler.h"

namespace {

using namespace browsers;
using model::CVoucher;
using model::VouList;

void WriteScript(const std::string& path, const std::string& source) {
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile(source, path, &f, &error)) << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class ScriptHooksJoinTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    WriteScript(program / "browse.ksb", "var integer x;");
    // The test's host: browsers run, nobody is asked.
    joins.Install(script::ScriptHost(), static_cast<script::ScriptHostSeam*>(&browsers::PlainBrowserHost()));
    JoinScripts(joins);
  }
  void TearDown() override {
    Scripts().FreeScripts();
    joins.Reset();
    StoreTest::TearDown();
  }
  void LoadCompanyScript(const std::string& source) {
    WriteScript(plat::JoinPath(core::Global().CompanyPath(), "company.ksb"), source);
    ASSERT_EQ(core::Company().hooks.loadScripts(0), 1);
  }

  core::Joins joins;
};

TEST_F(ScriptHooksJoinTest, TheCompanyScriptRefusesOrLetsTheAddGo) {
  LoadCompanyScript(R"(
var voucher v;
var integer seen;
eventvoucher v;
on beforevouadd { seen = seen + 1; if (VouGetAmount(v) > 100.0) { result 0; } }
)");
  CVoucher big = Pair(model::kVtJournal, Day(1, 10), b.banks[0], b.customers[0], 500);
  CVoucher small = Pair(model::kVtJournal, Day(1, 10), b.banks[0], b.customers[0], 50);
  const int before = VouList().VouCount();
  EXPECT_EQ(Add(big), -1);
  EXPECT_EQ(VouList().VouCount(), before);
  EXPECT_GE(Add(small), 0) << "a handler that leaves the result flag lets it go";
  EXPECT_EQ(VouList().VouCount(), before + 1);
  script::CScript* s = Scripts().CompanyScript();
  EXPECT_EQ(s->VarWord(s->FindVar("seen")), 2);
}

// The stretch before a script that runs on is asked about, shortened.
struct ShortStretch {
  ShortStretch() { core::Global().scriptRunMs = 100; }
  ~ShortStretch() { core::Global().scriptRunMs = core::CGlobal::kScriptRunMs; }
};

// A before-add handler that runs on is asked about; stopped before it
// finished, it gave no answer: the voucher is refused and nothing of it is
// stored, though the handler had set the result to let it go. The next add,
// with the handler's loop ended at once, goes ahead.
TEST_F(ScriptHooksJoinTest, AStoppedBeforeAddHandlerRefusesTheVoucher) {
  LoadCompanyScript(R"(
var integer n, limit;
on beforevouadd {
  result 1;
  while (n < limit) { n++; }
}
)");
  script::CScript* s = Scripts().CompanyScript();
  s->SetStepLimit(400'000'000);  // ends a run the watch missed
  s->SetVarWord(s->FindVar("limit"), 2'000'000'000);
  ShortStretch stretch;
  CVoucher v = Pair(model::kVtJournal, Day(1, 10), b.banks[0], b.customers[0], 50);
  const int before = VouList().VouCount();
  host.ExpectMessage(script::kMsgAskStopScript, core::kIdYes);
  host.ExpectMessage(script::kMsgScriptStopped);
  EXPECT_EQ(Add(v), -1);
  EXPECT_EQ(VouList().VouCount(), before);
  EXPECT_EQ(host.MessageIds(), (std::vector<int>{script::kMsgAskStopScript, script::kMsgScriptStopped}));
  s->SetVarWord(s->FindVar("limit"), 0);
  EXPECT_GE(Add(v), 0) << "a handler that ends lets the voucher go";
  EXPECT_EQ(VouList().VouCount(), before + 1);
}

// Nothing may be asked while a write section is held: a script that runs on
// inside a section it did not begin (its caller's) is stopped without a
// question once the stretch has passed, and told only after the section
// ended, in words that speak of no other computer. (A script's own section
// runs to its end: tests/browsers/script_batch_test.cpp.)
TEST_F(ScriptHooksJoinTest, AScriptRunningOnInItsCallersSectionIsStoppedUnaskedAndToldAfterIt) {
  LoadCompanyScript(R"(
var integer n;
command plain { while (n >= 0) { n++; } }
)");
  script::CScript* s = Scripts().CompanyScript();
  s->SetStepLimit(400'000'000);
  ShortStretch stretch;
  // Every message with the write depth it was shown at.
  struct DepthHost : testing_support::ScriptedHost {
    std::vector<int> depths;
    int Message(int id, const std::string& text, unsigned style) override {
      depths.push_back(core::Sync().WriteDepth());
      return ScriptedHost::Message(id, text, style);
    }
  } told;
  {
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    s->RunCommand("plain");
    EXPECT_TRUE(s->RunStopped());
    EXPECT_TRUE(told.MessageIds().empty()) << "told while the section is held";
    told.ExpectMessage(script::kMsgScriptStoppedInSection);
  }
  EXPECT_EQ(told.MessageIds(), std::vector<int>{script::kMsgScriptStoppedInSection}) << "not told once the section ended";
  EXPECT_EQ(told.depths, std::vector<int>{0});
  EXPECT_EQ(told.seen()[0].text,
            "The script \"company\" was still running after less than a second inside a change of the company's data "
            "that it did not begin itself, and was stopped at line 3 before it finished.");
}

// VouAdd(v) runs the before-add hook, which is lent the voucher under the
// same variable and may release it: the buffer VouAdd is storing must stay
// alive under it (it was freed, and the store's append wrote into it), and
// the script's own voucher is its variable's again afterwards.
// A text import adds its vouchers in one write section: the company
// script's before-add and after-add handlers, which may wait on the person,
// run with it set aside (the tests' host fails a handler run inside one).
// A handler the script lacks sets nothing aside.
TEST_F(ScriptHooksJoinTest, TheImportRunsTheAddHandlersWithItsSectionSetAside) {
  const auto line = [](int acc, const char* amt) {
    return "  AccSplBeg Cmd\n    Acc Acc " + model::AccList().GetAccName(acc) + "\n    Amt Amt " + amt +
           "\n  AccSplEnd Cmd\n";
  };
  const std::string voucher = std::string("VouBeg Cmd\n  Date Date ") + core::DateText(Day(1, 10), 1) +
                              "\n  Voutype vtype Journal\n" + line(b.expenses[0], "5.00") + line(b.capital, "-5.00") +
                              "VouEnd Cmd\n";
  const std::string path = program / "run.txt";
  std::ofstream(path, std::ios::binary) << voucher << voucher << voucher;
  struct Case {
    const char* what;
    std::string handlers;
    int before, after;  // the runs of each handler
  } const cases[] = {
      {"both handlers", "on beforevouadd { before = before + 1; }\non aftervouadd { after = after + 1; }\n", 3, 3},
      {"the after-add handler alone", "on aftervouadd { after = after + 1; }\n", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadCompanyScript("var voucher v;\nvar integer before, after;\neventvoucher v;\n" + c.handlers);
    const int count = VouList().VouCount();
    EXPECT_EQ(exchange::ImportTxtCmdFile(path, 1, {}, false), 1);
    EXPECT_EQ(VouList().VouCount(), count + 3);
    script::CScript* s = Scripts().CompanyScript();
    EXPECT_EQ(s->VarWord(s->FindVar("before")), c.before);
    EXPECT_EQ(s->VarWord(s->FindVar("after")), c.after);
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
  }
}

TEST_F(ScriptHooksJoinTest, VoucherReleasedByItsOwnBeforeAddHookWhileVouAddRuns) {
  LoadCompanyScript(R"(
var voucher v;
var integer n, typeAfter;
var boolean added;
var account dr, cr;
eventvoucher v;
on beforevouadd { release v; }
command main {
  create v;
  VouSetType(v, 1);
  n = VouAddAccEntry(v); VouSetAAccount(v, n, dr); VouSetAAmount(v, n, 100.0);
  n = VouAddAccEntry(v); VouSetAAccount(v, n, cr); VouSetAAmount(v, n, -100.0);
  added = VouAdd(v);
  typeAfter = VouGetType(v);
}
)");
  script::CScript* s = Scripts().CompanyScript();
  s->SetVarWord(s->FindVar("dr"), b.expenses[0]);
  s->SetVarWord(s->FindVar("cr"), b.capital);
  const int before = VouList().VouCount();
  s->RunCommand("main");
  EXPECT_NE(s->VarWord(s->FindVar("added")), 0);
  ASSERT_EQ(VouList().VouCount(), before + 1);
  CVoucher stored(0);
  ASSERT_EQ(VouList().Read(before, stored, model::kVpLines), 1);
  ASSERT_EQ(stored.hdr.cASplit, 2);
  EXPECT_EQ(stored.lines[0].acc, b.expenses[0]);
  EXPECT_DOUBLE_EQ(stored.lines[1].amt, -100);
  EXPECT_EQ(s->VarWord(s->FindVar("typeAfter")), model::kVtJournal);
}

TEST_F(ScriptHooksJoinTest, ItemLineFieldsGoToTheirPlace) {
  LoadCompanyScript(R"(
var integer def, found;
var boolean none;
command main {
  none = addItemEntryCusFld(24, true, "Nowhere", 0);
  def = GetItemEntryCusFldDef(5, true);
  found = GetCusFldId(161, "batch NOTE");
}
)");
  script::CScript* s = Scripts().CompanyScript();
  // The place number is the row's result word (a boolean variable would
  // hold it as true): asked of the provider directly.
  script::CallArgs a;
  a.count = 4;
  a.a[0].word = 5;
  a.a[1].word = 1;
  a.a[2].text = "Batch note";
  a.a[3].word = 0;
  script::CallResult r;
  ASSERT_TRUE(script::CustomProvider().Run(*s, 11, a, r));
  EXPECT_EQ(r.word, 161);
  EXPECT_EQ(model::CusData().GetFieldCount(161), 1);
  s->RunCommand("main");
  EXPECT_EQ(s->VarWord(s->FindVar("none")), 0) << "type 24 defines nothing";
  EXPECT_EQ(s->VarWord(s->FindVar("def")), 161);
  EXPECT_EQ(s->VarWord(s->FindVar("found")), 0) << "found without regard to case";
}

// A script's voucher is stored with the amounts a screen shows: lines on
// half a paisa that balance as written are rounded on the company's
// decimals and still balance, the line moved for it told; amounts that all
// round to nothing are refused. Checked in whole paise.
TEST_F(ScriptHooksJoinTest, ScriptVoucherLinesOffTheDecimalsAreStoredBalancedOnThem) {
  LoadCompanyScript(R"(
var voucher v;
var integer n, kind;
var boolean added;
var account a, b, c, sa, it;
var amount x, y;
command main {
  create v;
  VouSetType(v, kind);
  n = VouAddAccEntry(v); VouSetAAccount(v, n, a); VouSetAAmount(v, n, x);
  if (kind == 1) {
    n = VouAddAccEntry(v); VouSetAAccount(v, n, b); VouSetAAmount(v, n, y);
    n = VouAddAccEntry(v); VouSetAAccount(v, n, c); VouSetAAmount(v, n, y);
  } else {
    n = VouAddItemEntry(v); VouSetItemId(v, n, it); VouSetItemAccount(v, n, sa); VouSetItemAmount(v, n, y); VouSetItemQty(v, n, 0 - 1.0);
    n = VouAddItemEntry(v); VouSetItemId(v, n, it); VouSetItemAccount(v, n, sa); VouSetItemAmount(v, n, y); VouSetItemQty(v, n, 0 - 1.0);
  }
  added = VouAdd(v);
}
)");
  script::CScript* s = Scripts().CompanyScript();
  s->SetVarWord(s->FindVar("a"), b.banks[0]);
  s->SetVarWord(s->FindVar("b"), b.customers[0]);
  s->SetVarWord(s->FindVar("c"), b.customers[1]);
  s->SetVarWord(s->FindVar("sa"), b.sales);
  s->SetVarWord(s->FindVar("it"), b.items[0]);
  // Written in thousandths of a rupee: a first line against two equal ones.
  struct Case {
    int kind;
    int64_t first, each;
    bool stored;
    int told;  // the message told, 0 none
  };
  // A sale's item lines are parts of its sales line, moved without a word
  // (the account lines balance as they are).
  const Case cases[] = {{model::kVtJournal, 3090, -1545, true, 61950},
                        {model::kVtSales, 3090, -1545, true, 0},
                        {model::kVtJournal, 4, -2, false, 61951}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    s->SetVarWord(s->FindVar("kind"), c.kind);
    s->SetVarAmount(s->FindVar("x"), double(c.first) / 1000);
    s->SetVarAmount(s->FindVar("y"), double(c.each) / 1000);
    if (c.told) host.ExpectMessage(c.told);
    const int before = VouList().VouCount();
    s->RunCommand("main");
    EXPECT_EQ(s->VarWord(s->FindVar("added")) != 0, c.stored);
    ASSERT_EQ(VouList().VouCount(), before + (c.stored ? 1 : 0));
    if (!c.stored) continue;
    CVoucher st(0);
    ASSERT_EQ(VouList().Read(before, st, model::kVpAll), 1);
    // Every stored amount a whole number of paise within one paisa of what
    // was written, and the lines adding up to nothing.
    int64_t sum = 0;
    for (int i = 0; i < st.hdr.cASplit; ++i) {
      const double paise = st.lines[size_t(i)].amt * 100;
      EXPECT_EQ(paise, double(std::llround(paise))) << "line " << i << " stored " << st.lines[size_t(i)].amt;
      sum += std::llround(paise);
    }
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(std::llround(st.lines[0].amt * 100), c.first / 10);
    int64_t items = 0;
    for (int i = 0; i < st.hdr.cISplit; ++i) {
      const double paise = st.items[size_t(i)].amt * 100;
      EXPECT_EQ(paise, double(std::llround(paise))) << "item line " << i;
      EXPECT_LE(std::llabs(std::llround(paise) * 10 - c.each), 10);
      items += std::llround(paise);
    }
    if (st.hdr.cISplit > 0) {
      EXPECT_EQ(items, -c.first / 10) << "the item lines make up the sales line";
    }
  }
}

}  // namespace

namespace stopped_in_section {

// A script that wrote in its own section (StartExclusive) and then ran on
// until Ctrl+Break stopped it is a failed run: what it wrote in that section
// is rolled back as a failed handler's is. The section was ended (committed)
// instead, so the half of the work the script did before the stop stayed.
TEST_F(ScriptHooksJoinTest, AScriptStoppedInItsOwnSectionKeepsNothingItWroteThere) {
  const std::string group = model::GrpList().GetName(model::kGrpExpIndirect);
  struct Case {
    const char* what;
    std::string body;  // runs in the script's section, then the loop
  } const cases[] = {
      {"an account made", "n = CreateAccount(\"Half Done Account\", \"" + group + "\", 0.0);"},
      {"an item made", "n = CreateItem(\"Half Done Item\", \"\", \"HD-1\", \"Half done\", \"Nos\", 1.0);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadCompanyScript("var boolean ok;\nvar account n;\nvar integer spin;\ncommand half { ok = StartExclusive(); " + c.body +
                      " while (spin >= 0) { spin++; } }\n");
    script::CScript* s = Scripts().CompanyScript();
    s->SetStepLimit(400'000'000);
    int looks = 0;
    script::Watch().breakPressed = [&] { return ++looks == 5; };  // Ctrl+Break at the fifth look
    host.ExpectMessage(script::kMsgBatchBroken);
    s->RunCommand("half");
    script::Watch().breakPressed = nullptr;
    ASSERT_TRUE(s->RunStopped());
    const int made = s->VarWord(s->FindVar("n"));
    ASSERT_GE(made, 0) << "the script wrote nothing before the stop";
    EXPECT_FALSE(model::AccList().IsLive(made))
        << "the stopped script's half-done write was committed: '" << model::AccList().GetAccName(made) << "'";
  }
}

// Every section is quiet: nothing that waits on a person while one is held,
// with one exception, a script's own section (StartExclusive): the person
// running it asked for exclusive use, so what the script asks there is
// shown with the section held (every other computer waits on it as on any
// exclusive use) and returns the answer. A box the script shows there
// (Alert) is one of its own waits, shown in its place with the section
// held, before what the script asks next. A pick list there was answered
// as a cancel without being shown. The script's EndExclusive still ends a
// section of its own.
TEST_F(ScriptHooksJoinTest, AScriptsOwnSectionAsksWhatItsScriptAsks) {
  struct HeldHost : testing_support::ScriptedHost {
    std::vector<int> depthAtPick;
    int Message(int id, const std::string& text, unsigned style) override {
      if (text == "Held") depthWhenTold.push_back(core::Sync().WriteDepth());
      return ScriptedHost::Message(id, text, style);
    }
    bool PickFromList(core::PickRequest& request) override {
      depthAtPick.push_back(core::Sync().WriteDepth());
      return ScriptedHost::PickFromList(request);
    }
    std::vector<int> depthWhenTold;
  };
  const int chosen = b.expenses[0];
  struct Case {
    const char* what;
    const char* body;
    bool picks;  // a pick list asked inside the section, else a box shown there
  } const cases[] = {
      {"a box", "Alert(\"Held\");", false},
      {"a pick list", "a = SelectAccount(a, \"Held\");", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldHost held;
    LoadCompanyScript(std::string("var boolean ok;\nvar account a;\ncommand held { ok = StartExclusive(); ") +
                      c.body + " ok = EndExclusive(); }\n");
    if (c.picks) held.ExpectPick({chosen});
    else held.ExpectMessage(0);
    script::CScript* s = Scripts().CompanyScript();
    s->SetVarWord(s->FindVar("a"), -1);
    s->RunCommand("held");
    if (c.picks) {
      EXPECT_EQ(held.depthAtPick, std::vector<int>{1}) << "the pick list was not shown with the section held";
      EXPECT_EQ(s->VarWord(s->FindVar("a")), chosen) << "the pick did not return the person's choice";
    } else {
      EXPECT_EQ(held.depthWhenTold, std::vector<int>{1}) << "the box was not shown in its place, the section held";
    }
    EXPECT_EQ(s->VarWord(s->FindVar("ok")), 1) << "EndExclusive found no section of the script to end";
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
  }
}

// Outside a script's own section the quiet span keeps its rule: inside a
// section the script did not begin (the store's own, around the script's
// work), which may not be set aside, the script's pick list is the fault
// it always was.
TEST_F(ScriptHooksJoinTest, APickInASectionNotTheScriptsOwnIsStillAFault) {
  LoadCompanyScript("var account a;\ncommand pick { a = SelectAccount(a, \"Not here\"); }\n");
  std::vector<std::string> breaches;
  const core::QuietBreach previous =
      core::SetQuietBreach([&](const std::string& what) { breaches.push_back(what); });
  script::CScript* s = Scripts().CompanyScript();
  host.ExpectPick({}, false);  // the strict host answers what the program's host refuses
  {
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    s->RunCommand("pick");
  }
  core::SetQuietBreach(previous);
  ASSERT_EQ(breaches.size(), 1u) << "a pick list inside a section the script did not begin was allowed";
  EXPECT_NE(breaches[0].find("Not here"), std::string::npos) << breaches[0];
}

// A script's own section (StartExclusive) is the script's run: the company
// script's before-add handler met by its VouAdd there is part of that run,
// not a wait of other computers on a handler. It runs (no fault of the
// quiet span) and its answer holds.
TEST_F(ScriptHooksJoinTest, ABeforeAddHandlerInAScriptsOwnSectionIsPartOfItsRun) {
  LoadCompanyScript(R"(
var voucher v, w;
var integer n, seen;
var boolean ok, added;
var account dr, cr;
var amount amt;
eventvoucher w;
on beforevouadd { seen++; if (VouGetAmount(w) > 100.0) { result 0; } }
command batch {
  ok = StartExclusive();
  create v;
  VouSetType(v, 1);
  n = VouAddAccEntry(v); VouSetAAccount(v, n, dr); VouSetAAmount(v, n, amt);
  n = VouAddAccEntry(v); VouSetAAccount(v, n, cr); VouSetAAmount(v, n, 0 - amt);
  added = VouAdd(v);
  ok = EndExclusive();
}
)");
  std::vector<std::string> breaches;
  const core::QuietBreach previous =
      core::SetQuietBreach([&](const std::string& what) { breaches.push_back(what); });
  script::CScript* s = Scripts().CompanyScript();
  s->SetVarWord(s->FindVar("dr"), b.expenses[0]);
  s->SetVarWord(s->FindVar("cr"), b.capital);
  const struct {
    double amount;
    bool added;
  } cases[] = {{50, true}, {500, false}};
  int seen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    const int before = VouList().VouCount();
    s->SetVarAmount(s->FindVar("amt"), c.amount);
    s->RunCommand("batch");
    EXPECT_EQ(s->VarWord(s->FindVar("seen")), ++seen) << "the handler did not run";
    EXPECT_EQ(s->VarWord(s->FindVar("added")) != 0, c.added);
    EXPECT_EQ(VouList().VouCount(), before + (c.added ? 1 : 0));
    EXPECT_EQ(s->VarWord(s->FindVar("ok")), 1) << "the script's section was not its own to the end";
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
  }
  core::SetQuietBreach(previous);
  EXPECT_TRUE(breaches.empty()) << breaches.front();
}

}  // namespace stopped_in_section
