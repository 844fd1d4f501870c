// The interpreter's behaviours that sources cannot show by themselves: files
// the compiler would refuse, the seams, the guards.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/values/date.h"
#include "script/builtins.h"
#include "script/format/stmt_kinds.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace script;
using script_test::ScriptFixture;
using testing_support::ScriptedHost;

std::unique_ptr<CScript> FromListing(const std::string& listing) {
  KsbFile f;
  std::string why;
  EXPECT_TRUE(Assemble(listing, &f, &why)) << why;
  std::vector<uint8_t> b = f.Serialize();
  auto s = std::make_unique<CScript>();
  EXPECT_EQ(s->LoadBytes("listing", "listing.ksb", b.data(), b.size()), 1);
  return s;
}

// Conditions whose left operand is a date are false whatever the dates; the
// compiler refuses them, so the file is assembled by hand.
TEST(ScriptEngine, TwoDatesCompareFalse) {
  ScriptFixture fx;
  ScriptedHost host;
  struct Case {
    int op;
  } cases[] = {{kOpEq}, {kOpNe}, {kOpLt}, {kOpGt}, {kOpGe}, {kOpLe}, {kOpNone}};
  for (const Case& c : cases) {
    auto s = FromListing(
        "header version=100001 onLoad=-1 firstRun=-1\n"
        "var 0 name=\"d1\" type=6 value=0x0000000000000105\n"
        "var 1 name=\"d2\" type=6 value=0x0000000000000105\n"
        "var 2 name=\"r\" type=1 value=0x0000000000000007\n"
        "stmt 0 kind=0 next=-1 A=2 B=0 C=0\n"
        "expr 0 left=0 right=1 op=" + std::to_string(c.op) + "\n"
        "cmd 0 name=\"go\" first=0\n");
    s->RunCommand("go");
    EXPECT_EQ(s->VarWord(2), 0) << c.op;
  }
}

// Counts the calls of the parties family and answers them.
class CountingProvider : public BuiltinProvider {
 public:
  bool Run(CScript&, int row, CallArgs& args, CallResult& r) override {
    ++calls;
    if (BuiltinAt(row).result == kTypeString) r.text = rowGivesNone ? std::nullopt : std::optional<std::string>("desc");
    else r.word = 1;
    (void)args;
    return true;
  }
  int calls = 0;
  bool rowGivesNone = false;
};

TEST(ScriptEngine, ACallOfATextBuiltinUsedAsAStatementDoesNotRun) {
  ScriptFixture fx;
  ScriptedHost host;
  CountingProvider p;
  SetBuiltinProvider(BuiltinFamily::kMasters, &p);
  // Row 16 GetAccDesc (text), row 35 SetPartyBillbyBill (boolean), both of
  // the parties family, each called as a statement.
  auto s = FromListing(
      "header version=100001 onLoad=-1 firstRun=-1\n"
      "var 0 name=\"a\" type=3\n"
      "var 1 name=\"b\" type=1\n"
      "operand 0 word=0\n"
      "operand 1 word=0\n"
      "operand 2 word=1\n"
      "stmt 0 kind=0 next=1 B=8 C=0x40100000\n"
      "stmt 1 kind=0 next=-1 B=8 C=0x40230001\n"
      "cmd 0 name=\"go\" first=0\n");
  s->RunCommand("go");
  SetBuiltinProvider(BuiltinFamily::kMasters, nullptr);
  EXPECT_EQ(p.calls, 1);
}

TEST(ScriptEngine, TextBuiltinGivingNoTextLeavesTheVariableEmpty) {
  ScriptFixture fx;
  ScriptedHost host;
  CountingProvider p;
  p.rowGivesNone = true;
  SetBuiltinProvider(BuiltinFamily::kMasters, &p);
  auto s = fx.Load("var account a; var string s, t; command go { s = \"old\"; s = GetAccDesc(a); t = s + \"x\"; }");
  s->RunCommand("go");
  SetBuiltinProvider(BuiltinFamily::kMasters, nullptr);
  EXPECT_FALSE(s->VarText(s->FindVar("s")).has_value());
  EXPECT_EQ(*s->VarText(s->FindVar("t")), "x");
}

// Records the arguments each call of the parties family was given, every
// slot of the block included.
class ArgsSeenProvider : public BuiltinProvider {
 public:
  struct Seen {
    int row;
    std::vector<std::optional<std::string>> texts;
    std::vector<double> amounts;
    std::vector<int32_t> refs;
  };
  bool Run(CScript&, int row, CallArgs& args, CallResult& r) override {
    Seen seen{row, {}, {}, {}};
    for (const CallArg& a : args.a) {
      seen.texts.push_back(a.text);
      seen.amounts.push_back(a.amount);
      seen.refs.push_back(a.ref);
    }
    calls.push_back(seen);
    if (BuiltinAt(row).result == kTypeString) r.text = "desc";
    // A call may change its copies; the next call must not see them.
    for (CallArg& a : args.a) a.text = "changed";
    return true;
  }
  std::vector<Seen> calls;
};

// A call inside another call's arguments has its own argument block, and a
// call never sees what an earlier call was given or left in its block.
TEST(ScriptEngine, NestedAndFollowingCallsSeeOnlyTheirOwnArguments) {
  ScriptFixture fx;
  ScriptedHost host;
  ArgsSeenProvider p;
  SetBuiltinProvider(BuiltinFamily::kMasters, &p);
  auto s = fx.Load(R"(
var account a, b;
var string t;
command go {
  a = CreateAccount("Cash", GetAccDesc(b), 5);
  t = FindSimilarGrpName("Sundry");
}
)");
  s->RunCommand("go");
  SetBuiltinProvider(BuiltinFamily::kMasters, nullptr);
  ASSERT_EQ(p.calls.size(), 3u);
  EXPECT_EQ(p.calls[0].row, 16);  // GetAccDesc, run while CreateAccount's arguments are read
  EXPECT_EQ(p.calls[0].refs[0], s->FindVar("b"));
  const ArgsSeenProvider::Seen& outer = p.calls[1];
  EXPECT_EQ(outer.row, 42);
  EXPECT_EQ(outer.texts[0], std::optional<std::string>("Cash"));
  EXPECT_EQ(outer.texts[1], std::optional<std::string>("desc"));
  EXPECT_EQ(outer.amounts[2], 5.0);
  const ArgsSeenProvider::Seen& next = p.calls[2];
  EXPECT_EQ(next.row, 38);
  EXPECT_EQ(next.texts[0], std::optional<std::string>("Sundry"));
  for (size_t i = 1; i < next.texts.size(); ++i) {
    EXPECT_FALSE(next.texts[i].has_value()) << i;
    EXPECT_EQ(next.amounts[i], 0.0) << i;
    EXPECT_EQ(next.refs[i], -1) << i;
  }
  EXPECT_EQ(*s->VarText(s->FindVar("t")), "desc");
}

// A built-in whose subsystem provides nothing yet reports it once and gives
// 0, never a made-up value.
TEST(ScriptEngine, MissingProviderReportedOnce) {
  ScriptFixture fx;
  ScriptedHost host;
  host.ExpectMessage(kMsgBuiltinMissing);
  auto s = fx.Load("var integer i; var amount a; command go { for i = 1 to 5 { a += GetAccOpBal(-1); } }");
  s->RunCommand("go");
  EXPECT_EQ(host.MessageIds(), std::vector<int>{kMsgBuiltinMissing});
  EXPECT_NE(host.seen()[0].text.find("GetAccOpBal"), std::string::npos);
  EXPECT_EQ(s->VarAmount(s->FindVar("a")), 0.0);
}

TEST(ScriptEngine, FailScriptEndsEveryRunningList) {
  ScriptFixture fx;
  ScriptedHost host;
  host.ExpectMessage(0);
  auto s = fx.Load(R"(
var integer i, after;
command inner { FailScript("stop"); after = 1; }
command go { for i = 1 to 10 { run command inner; after = 2; } after = 3; }
)");
  s->RunCommand("go");
  EXPECT_FALSE(s->IsLoaded());
  EXPECT_EQ(s->VarWord(s->FindVar("after")), 0);
  EXPECT_EQ(s->VarWord(s->FindVar("i")), 1);
  s->RunCommand("go");  // runs nothing more
  EXPECT_EQ(host.MessageIds().size(), 1u);
}

TEST(ScriptEngine, EndlessRecursionStopsInsteadOfOverflowing) {
  ScriptFixture fx;
  ScriptedHost host;
  auto s = fx.Load("var integer n; command go { n++; run command go; }");
  s->RunCommand("go");
  EXPECT_GT(s->VarWord(s->FindVar("n")), 100);
  EXPECT_LT(s->VarWord(s->FindVar("n")), 1000);
}

TEST(ScriptEngine, ProfileCountersCountRuns) {
  ScriptFixture fx;
  ScriptedHost host;
  auto s = fx.Load("var integer i, n; command go { for i = 1 to 4 { n++; } }");
  s->RunCommand("go");
  s->RunCommand("go");
  const KsbFile& f = s->File();
  int maxRuns = 0;
  for (int i = 0; i < f.Count(kTabStmts); ++i) maxRuns = std::max(maxRuns, GetWord(f.Rec(kTabStmts, i), stmt::kRunCount));
  EXPECT_EQ(maxRuns, 8);
}

// Shows forms: OK every time; remembers where the focus was put.
class FormSeam : public ScriptHostSeam {
 public:
  int ShowForm(CScript&, int, int focusField) override {
    focus.push_back(focusField);
    return 1;
  }
  std::vector<int> focus;
};

TEST(ScriptEngine, FormShownAgainAtTheFailingField) {
  ScriptFixture fx;
  ScriptedHost host;
  host.ExpectMessage(0);
  FormSeam seam;
  SetScriptHostSeam(&seam);
  auto s = fx.Load(R"(
var integer f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, tries;
var string done;
form F {
  field f0 at 0, 0 size 1, 1; field f1 at 0, 0 size 1, 1; field f2 at 0, 0 size 1, 1;
  field f3 at 0, 0 size 1, 1; field f4 at 0, 0 size 1, 1; field f5 at 0, 0 size 1, 1;
  field f6 at 0, 0 size 1, 1; field f7 at 0, 0 size 1, 1; field f8 at 0, 0 size 1, 1;
  field f9 at 0, 0 size 1, 1;
  on ok { tries++; if (tries == 1) { failform f9, "tenth field"; } }
}
command go { showform F { done = "ok"; } else { done = "cancel"; } failform f0, "outside a form"; }
)");
  s->RunCommand("go");
  SetScriptHostSeam(nullptr);
  EXPECT_EQ(seam.focus, (std::vector<int>{-1, 9}));
  EXPECT_EQ(*s->VarText(s->FindVar("done")), "ok");
  ASSERT_EQ(host.seen().size(), 1u);  // the fail outside the form showed nothing
  EXPECT_EQ(host.seen()[0].text, "tenth field");
}

struct Tracked : ScriptObject {
  explicit Tracked(int* d) : dead(d) {}
  ~Tracked() override { ++*dead; }
  int* dead;
};

class TrackingFactory : public ObjectFactory {
 public:
  std::shared_ptr<ScriptObject> Create(CScript&, int type) override {
    ++made[type];
    return std::make_shared<Tracked>(&dead);
  }
  int made[kTypeCount] = {};
  int dead = 0;
};

TEST(ScriptEngine, ObjectsAreReleasedOnlyByTheirOwner) {
  ScriptFixture fx;
  ScriptedHost host;
  TrackingFactory factory;
  SetObjectFactory(&factory);
  auto s = fx.Load(R"(
var voucher v;
external var voucher ext;
var matrix m1, m2;
var layout lay;
command make { create v; create ext; create m1; m2 = m1; create lay; }
command drop { release v; release ext; release m1; }
command dropAll { release m2; release lay; }
)");
  int outsideDead = 0;
  auto outside = std::make_shared<Tracked>(&outsideDead);
  s->SetVarObject(s->FindVar("ext"), outside);
  s->RunCommand("make");
  EXPECT_EQ(factory.made[kTypeVoucher], 1);  // the external variable is not created
  EXPECT_EQ(factory.made[kTypeMatrix], 1);
  EXPECT_EQ(s->VarObject(s->FindVar("m1")), s->VarObject(s->FindVar("m2")));
  EXPECT_NE(s->VarObject(s->FindVar("lay")), nullptr);
  s->RunCommand("drop");
  EXPECT_EQ(s->VarObject(s->FindVar("ext")), nullptr);
  EXPECT_EQ(outsideDead, 0);  // the engine let go of it without freeing it
  EXPECT_EQ(factory.dead, 1);  // the voucher; the matrix is still named by m2
  s->RunCommand("dropAll");
  EXPECT_EQ(factory.dead, 2);
  SetObjectFactory(nullptr);
}

// A call's object argument is not a shared copy: an object its variable lets
// go of while the call runs (a hook the call runs releases it) stays alive
// until the outermost call ends, and is freed then.
class ReleasingProvider : public BuiltinProvider {
 public:
  explicit ReleasingProvider(const int* dead) : dead_(dead) {}
  bool Run(CScript& s, int, CallArgs& args, CallResult& r) override {
    seen = args.a[0].object;
    s.RunCommand("drop");
    deadInCall = *dead_;
    stillNamed = s.VarObject(s.FindVar("v")) != nullptr;
    r.word = 0;
    return true;
  }
  ScriptObject* seen = nullptr;
  int deadInCall = -1;
  bool stillNamed = true;

 private:
  const int* dead_;
};

TEST(ScriptEngine, AnObjectReleasedDuringACallLivesUntilTheCallEnds) {
  ScriptFixture fx;
  ScriptedHost host;
  TrackingFactory factory;
  SetObjectFactory(&factory);
  ReleasingProvider p(&factory.dead);
  SetBuiltinProvider(BuiltinFamily::kVoucherValue, &p);
  auto s = fx.Load(R"(
var voucher v;
var date d;
command drop { release v; }
command go { create v; d = VouGetDate(v); }
)");
  s->RunCommand("go");
  SetBuiltinProvider(BuiltinFamily::kVoucherValue, nullptr);
  EXPECT_NE(p.seen, nullptr);
  EXPECT_FALSE(p.stillNamed);     // the hook did release the variable
  EXPECT_EQ(p.deadInCall, 0);     // but the object outlived the call
  EXPECT_EQ(factory.dead, 1);     // and was freed once the call ended
  SetObjectFactory(nullptr);
}

// A built-in that reloads its own script while it runs, then reads its
// object argument: the reload let go of every variable, and the argument
// (not a shared copy) must still be alive until the call ends.
class ArgReloadingProvider : public BuiltinProvider {
 public:
  explicit ArgReloadingProvider(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  bool Run(CScript& s, int, CallArgs& args, CallResult& r) override {
    loaded = s.LoadBytes("test", "test.ksb", bytes_.data(), bytes_.size());
    auto* t = dynamic_cast<Tracked*>(args.a[0].object);
    deadInCall = t ? *t->dead : -1;  // read through the argument after the reload
    r.word = 0;
    return true;
  }
  int loaded = 0;
  int deadInCall = -1;

 private:
  std::vector<uint8_t> bytes_;
};

TEST(ScriptEngine, AnObjectArgumentOutlivesAReloadOfItsScriptDuringTheCall) {
  ScriptFixture fx;
  ScriptedHost host;
  TrackingFactory factory;
  SetObjectFactory(&factory);
  const std::string source = R"(
var voucher v;
var date d;
command go { create v; d = VouGetDate(v); }
)";
  ArgReloadingProvider p(fx.CompileBytes(source));
  SetBuiltinProvider(BuiltinFamily::kVoucherValue, &p);
  auto s = fx.Load(source);
  s->RunCommand("go");
  SetBuiltinProvider(BuiltinFamily::kVoucherValue, nullptr);
  EXPECT_EQ(p.loaded, 1);
  EXPECT_EQ(p.deadInCall, 0);  // alive through the reload
  EXPECT_EQ(factory.dead, 1);  // and freed once the call ended
  EXPECT_EQ(s->VarObject(s->FindVar("v")), nullptr) << "the reloaded script starts empty";
  SetObjectFactory(nullptr);
}

// A call whose hook releases the argument's variable and then fails to
// allocate: the run ends at the boundary, the kept object is freed there,
// and the next run keeps and frees its own again.
class ReleasingThenFailing : public BuiltinProvider {
 public:
  bool Run(CScript& s, int, CallArgs& args, CallResult& r) override {
    s.RunCommand("drop");
    auto* t = dynamic_cast<Tracked*>(args.a[0].object);
    deadInCall.push_back(t ? *t->dead : -1);
    if (fail) throw std::bad_alloc();
    r.word = 0;
    return true;
  }
  bool fail = true;
  std::vector<int> deadInCall;
};

TEST(ScriptEngine, AnObjectKeptForAFailedCallIsFreedWhenTheRunEnds) {
  ScriptFixture fx;
  ScriptedHost host;
  TrackingFactory factory;
  SetObjectFactory(&factory);
  ReleasingThenFailing p;
  SetBuiltinProvider(BuiltinFamily::kVoucherValue, &p);
  host.ExpectMessage(kMsgScriptNoMemory);
  auto s = fx.Load(R"(
var voucher v;
var date d;
command drop { release v; }
command go { create v; d = VouGetDate(v); }
)");
  s->RunCommand("go");
  EXPECT_EQ(factory.dead, 1) << "freed when the failed run ended";
  p.fail = false;
  s->RunCommand("go");
  SetBuiltinProvider(BuiltinFamily::kVoucherValue, nullptr);
  EXPECT_EQ(p.deadInCall, (std::vector<int>{0, 1}));  // each alive in its own call
  EXPECT_EQ(factory.dead, 2);
  SetObjectFactory(nullptr);
}

// Records the statements the host is asked to run.
class BooksSeam : public ScriptHostSeam {
 public:
  void ExecBooks(CScript&, int kind, const int32_t* f, const RunArgs&) override {
    kinds.push_back(kind);
    fields.assign(f, f + 7);
  }
  std::vector<int> kinds;
  std::vector<int32_t> fields;
};

// The kinds over the books, menus and their outputs run in the host, each
// with its own kind and fields; the kinds that do nothing, and kinds past the
// table, reach nothing.
TEST(ScriptEngine, EachKindOverTheBooksReachesTheHostWithItsFields) {
  ScriptFixture fx;
  ScriptedHost host;
  using K = StmtKind;
  struct Case {
    int kind;
    bool toHost;
  } cases[] = {
      {int(K::kForAccounts), true},  {int(K::kForVouchers), true},   {int(K::kRow), true},
      {int(K::kForTree), true},      {int(K::kBalanceSheet), true},  {int(K::kTradingPL), true},
      {int(K::kTradingAcc), true},   {int(K::kBrowsersMenu), true},  {int(K::kSubMenu), true},
      {int(K::kMenuItem), true},     {int(K::kForItems), true},      {int(K::kMyMenu), true},
      {int(K::kForCostCentres), true}, {int(K::kForCostShares), true}, {int(K::kForAdded), true},
      {int(K::kForAdjustments), true}, {int(K::kNop), false},        {int(K::kNop33), false},
      {kStmtKindCount, false},       {1000, false},                  {-3, false},
  };
  for (const Case& c : cases) {
    // Fields that the file check accepts for the kind: variable 0, expression
    // 0, no statement or operand, and constants that tell the fields apart.
    std::vector<int32_t> fields(7, 0);
    std::string listed;
    for (int j = 0; j < 7; ++j) {
      Fld what = c.kind >= 0 && c.kind < kStmtKindCount ? StmtKindAt(c.kind).fields[j] : Fld::kConst;
      if (what == Fld::kStmt || what == Fld::kOperand || what == Fld::kOpList || what == Fld::kWordList) fields[j] = -1;
      else if (what == Fld::kConst) fields[j] = 70 + j;
      listed += " " + std::string(1, char('A' + j)) + "=" + std::to_string(fields[j]);
    }
    BooksSeam seam;
    SetScriptHostSeam(&seam);
    auto s = FromListing(
        "header version=100001 onLoad=-1 firstRun=-1\n"
        "var 0 name=\"v\" type=2\n"
        "stmt 0 kind=" + std::to_string(c.kind) + " next=-1" + listed + "\n"
        "expr 0 left=0 right=-1 op=13\n"
        "cmd 0 name=\"go\" first=0\n");
    s->RunCommand("go");
    SetScriptHostSeam(nullptr);
    if (c.toHost) {
      EXPECT_EQ(seam.kinds, std::vector<int>{c.kind});
      EXPECT_EQ(seam.fields, fields) << c.kind;
    } else {
      EXPECT_TRUE(seam.kinds.empty()) << c.kind;
    }
  }
}

// Event statements and the result flag.
TEST(ScriptEngine, EventsAndResult) {
  ScriptFixture fx;
  ScriptedHost host;
  auto s = fx.Load(R"(
var integer hit;
command go {
  onevent 5 { hit += 1; }
  ifarg2 { hit += 10; } else { hit += 20; }
  ifarg3 { hit += 100; } else { hit += 200; }
  onvalue 1335 { hit += 1000; } else { hit += 2000; }
  result 1;
}
)");
  struct Case {
    int a1, a2, a3, value, hit;
  } cases[] = {{5, 1, 1, 1335, 1111}, {4, 0, 0, 0, 2220}};
  for (const Case& c : cases) {
    s->SetVarWord(s->FindVar("hit"), 0);
    s->eventArg1 = c.a1;
    s->eventArg2 = c.a2;
    s->eventArg3 = c.a3;
    s->eventValue = c.value;
    s->result = 0;
    s->RunCommand("go");
    EXPECT_EQ(s->VarWord(s->FindVar("hit")), c.hit);
    EXPECT_EQ(s->result, 1);
  }
}

TEST(ScriptEngine, ResetContextIsTheWholeCurrentYear) {
  ScriptFixture fx;
  CScript s;
  s.ResetContext();
  EXPECT_EQ(CScript::ProgramPeriod().from, (3 << 8));
  EXPECT_EQ(CScript::ProgramPeriod().to, (14 << 8) | 30);  // 31 March 2026
  EXPECT_EQ(CScript::ProgramPeriod().curAcc, -1);
  EXPECT_EQ(s.ActivePeriod().from, CScript::ProgramPeriod().from);
}

}  // namespace

namespace {

TEST(ScriptEngine, TodayIsTheSystemDate) {
  script_test::ScriptFixture fx;
  testing_support::ScriptedHost host;
  auto s = fx.Load("var date d; command go { d = Today(); }");
  s->RunCommand("go");
  EXPECT_EQ(s->VarWord(s->FindVar("d")), core::TodayDate());
}

}  // namespace

namespace {

// A text doubled 31 times (s = s + s) took seconds a step, then half a
// gigabyte, then ended the whole program with an uncaught allocation failure.
// It stops at the text bound with the message and line; the script stays
// loaded and runs again.
TEST(ScriptEngine, GrowingTextEndedTheProgram) {
  const struct {
    const char* step;
  } cases[] = {{"s = s + s;"}, {"s += s;"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    ScriptFixture fx;
    ScriptedHost host;
    host.ExpectMessage(kMsgTextTooLong);
    auto s = fx.Load(std::string("var string s;\n"
                                 "var integer i, n;\n"
                                 "command main {\n"
                                 "  s = \"a\";\n"
                                 "  for i = 1 to 31 {\n"
                                 "    ") +
                     c.step +
                     "\n"
                     "    n = i;\n"
                     "  }\n"
                     "  Alert(\"not reached\");\n"
                     "}\n"
                     "command again { n = 100; }\n",
                     "grow");
    s->RunCommand("main");
    ASSERT_EQ(host.MessageIds(), std::vector<int>{kMsgTextTooLong});
    EXPECT_EQ(host.seen()[0].text,
              "The script \"grow\" stopped at line 6: a text would grow longer than 4194304 characters.");
    EXPECT_EQ(s->VarWord(s->FindVar("n")), 22) << "2^22 characters fit the bound, 2^23 do not";
    ASSERT_TRUE(s->VarText(s->FindVar("s")));
    EXPECT_EQ(s->VarText(s->FindVar("s"))->size(), kMaxScriptText);
    EXPECT_TRUE(s->IsLoaded());
    s->RunCommand("again");
    EXPECT_EQ(s->VarWord(s->FindVar("n")), 100) << "the next run goes on";
    EXPECT_EQ(s->RunningLine(), 0);
  }
}

// Each append copied the whole text: a million small appends took hours.
TEST(ScriptEngine, AppendsInALoopCopiedTheWholeText) {
  ScriptFixture fx;
  ScriptedHost host;
  auto s = fx.Load("var string s; var integer i;\n"
                   "command main { for i = 1 to 1000000 { s += \"abcd\"; } }\n");
  s->RunCommand("main");
  ASSERT_TRUE(s->VarText(s->FindVar("s")));
  EXPECT_EQ(s->VarText(s->FindVar("s"))->size(), 4000000u);
  EXPECT_TRUE(host.seen().empty());
}

// A built-in whose allocation fails: the run ends at the engine's boundary
// with the message and line, nested lists and exclusive sections unwound.
class FailingAllocation : public BuiltinProvider {
 public:
  bool Run(CScript&, int, CallArgs&, CallResult&) override { throw std::bad_alloc(); }
};

TEST(ScriptEngine, AllocationFailureEndedTheProgram) {
  ScriptFixture fx;
  ScriptedHost host;
  FailingAllocation p;
  SetBuiltinProvider(BuiltinFamily::kMasters, &p);
  host.ExpectMessage(kMsgScriptNoMemory);
  auto s = fx.Load("var account a; var string t; var integer n;\n"
                   "command inner {\n"
                   "  n = 1;\n"
                   "  t = GetAccDesc(a);\n"
                   "  n = 2;\n"
                   "}\n"
                   "command main { run command inner; n = 3; }\n"
                   "command again { n = 100; }\n",
                   "alloc");
  s->RunCommand("main");
  SetBuiltinProvider(BuiltinFamily::kMasters, nullptr);
  ASSERT_EQ(host.MessageIds(), std::vector<int>{kMsgScriptNoMemory});
  EXPECT_EQ(host.seen()[0].text, "The script \"alloc\" stopped at line 4: there is not enough memory for what it does.");
  EXPECT_EQ(s->VarWord(s->FindVar("n")), 1);
  s->RunCommand("again");
  EXPECT_EQ(s->VarWord(s->FindVar("n")), 100) << "the lists' depth was reset";
}

}  // namespace
