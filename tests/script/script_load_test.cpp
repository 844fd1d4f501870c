// Loading compiled scripts and their persistent values.
#include <gtest/gtest.h>

#include <csignal>
#include <random>

#include <sys/resource.h>

#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "script/format/stmt_kinds.h"
#include "tests/script/script_fixture.h"
#include "tests/support/refusing_host.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace script;
using script_test::ScriptFixture;
using testing_support::ScriptedHost;

const char* kVarsSource = R"(
persistent var amount total;
persistent var string name, empty;
persistent var date when;
persistent var integer count;
var integer runs;
var string seen;
on firstrun { total = 10.5; name = "first"; count = 1; }
on load { runs++; seen = name; }
command bump { total += 1; count++; name = "saved"; WriteConfig(); }
)";

std::string Bytes(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

TEST(ScriptLoad, VersionsAndMissingFiles) {
  ScriptFixture fx;
  ScriptedHost host;  // no message is expected in this test
  struct Case {
    int32_t version;
    int loaded;
  } cases[] = {{100000, 1}, {100001, 1}, {100002, 0}, {99999, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> b = fx.CompileBytes("var integer i; command c { i = 1; }");
    plat::PutI32(b.data(), 0, c.version);
    CScript s;
    EXPECT_EQ(s.LoadBytes("t", "t.ksb", b.data(), b.size()), c.loaded) << c.version;
    EXPECT_EQ(s.IsLoaded(), c.loaded == 1);
  }
  CScript s;
  EXPECT_EQ(s.Load("nothing", 1), 0);
  EXPECT_FALSE(s.IsLoaded());
  s.RunCommand("c");  // a script that is not loaded ignores every call
}

TEST(ScriptLoad, FromProgramFolderCompanyFolderAndModules) {
  ScriptFixture fx;
  ScriptedHost host;
  host.AllowMessage(0);
  std::vector<uint8_t> b = fx.CompileBytes("command c { Alert(\"ran\"); }");
  testing_support::WriteFileBytes(fx.dir / "browse.ksb", Bytes(b));
  plat::MakePath(fx.dir / "mods");
  testing_support::WriteFileBytes(fx.dir / "mods/extra.ksb", Bytes(b));
  CScript browse, module;
  EXPECT_EQ(browse.Load("browse", 1), 1);
  EXPECT_EQ(browse.GetName(), "browse");
  EXPECT_EQ(module.Load("mods\\extra", 1), 1);
  EXPECT_EQ(module.VarsPath(), fx.dir / "extra.cnf");
  module.RunCommand("C");  // command names ignore case
  EXPECT_EQ(host.seen().size(), 1u);
}

TEST(ScriptLoad, DamagedFileRefusedWithMessage) {
  ScriptFixture fx;
  ScriptedHost host;
  host.ExpectMessage(kMsgScriptDamaged);
  KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile("var integer i; command c { i = 1; }", "t", &f, &error));
  PutWord(f.Rec(kTabStmts, 0), stmt::kA, 40);  // a variable index past its table
  std::vector<uint8_t> b = f.Serialize();
  CScript s;
  EXPECT_EQ(s.LoadBytes("t", "t.ksb", b.data(), b.size()), 0);
  EXPECT_FALSE(s.IsLoaded());
  ASSERT_EQ(host.seen().size(), 1u);
  EXPECT_NE(host.seen()[0].text.find("variable index 40"), std::string::npos) << host.seen()[0].text;
}

TEST(ScriptLoad, EmptyFileLoadsWithNoTables) {
  ScriptFixture fx;
  ScriptedHost host;
  KsbFile f;  // every count 0, every handler -1
  std::vector<uint8_t> b = f.Serialize();
  ASSERT_EQ(b.size(), size_t(kKsbHeaderSize));
  CScript s;
  EXPECT_EQ(s.LoadBytes("empty", "empty.ksb", b.data(), b.size()), 1);
  EXPECT_EQ(s.VarCount(), 0);
  s.RunCommand("anything");
  s.Exec(0);
}

// Words of texts and objects held addresses when the file was written.
TEST(ScriptLoad, PointerValuesFromTheFileAreCleared) {
  ScriptFixture fx;
  ScriptedHost host;
  KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile("var string s; var voucher v; var integer i = 7;", "t", &f, &error));
  for (int i = 0; i < 2; ++i) PutWord(f.Rec(kTabVars, i), var::kValue, 0x12345678);
  std::vector<uint8_t> b = f.Serialize();
  CScript s;
  ASSERT_EQ(s.LoadBytes("t", "t.ksb", b.data(), b.size()), 1);
  EXPECT_FALSE(s.VarText(s.FindVar("s")).has_value());
  EXPECT_EQ(s.VarWord(s.FindVar("s")), 0);
  EXPECT_EQ(s.VarWord(s.FindVar("v")), 0);
  EXPECT_EQ(s.VarObject(s.FindVar("v")), nullptr);
  EXPECT_EQ(s.VarWord(s.FindVar("i")), 7);
}

TEST(ScriptLoad, PersistentValuesSurviveAReload) {
  ScriptFixture fx;
  ScriptedHost host;
  {
    auto s = fx.Load(kVarsSource);
    // No ".cnf" yet: the first-run handler set the defaults before on-load.
    EXPECT_EQ(*s->VarText(s->FindVar("seen")), "first");
    EXPECT_EQ(s->VarWord(s->FindVar("runs")), 1);
    s->RunCommand("bump");
  }
  auto s = fx.Load(kVarsSource);
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("total")), 11.5);
  EXPECT_EQ(s->VarWord(s->FindVar("count")), 2);
  EXPECT_EQ(*s->VarText(s->FindVar("name")), "saved");
  EXPECT_EQ(*s->VarText(s->FindVar("seen")), "saved");  // on-load saw the stored value
  EXPECT_FALSE(s->VarText(s->FindVar("empty")).has_value());  // stored with length 0
  EXPECT_EQ(s->VarWord(s->FindVar("when")), -1);
}

// The values file was truncated in place and then written: a write cut short
// (a full disk, a crash) lost every value stored before.
TEST(ScriptLoad, PersistentValuesSurviveARefusedRewrite) {
  ScriptFixture fx;
  ScriptedHost host;
  {
    auto s = fx.Load(kVarsSource);
    s->RunCommand("bump");  // stored: 11.5, 2, "saved"
    // Writes past 40 bytes are refused: the next store cannot complete.
    sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lower = saved;
    lower.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &lower);
    s->RunCommand("bump");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
  }
  auto s = fx.Load(kVarsSource);
  EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("total")), 11.5);
  EXPECT_EQ(s->VarWord(s->FindVar("count")), 2);
  EXPECT_EQ(*s->VarText(s->FindVar("name")), "saved");
  // No temporary is left beside the file.
  EXPECT_EQ(plat::ListFolder(core::Global().CompanyPath(), "test.cnf*").size(), 1u);
}

// Builds a ".cnf" record by hand.
std::string Record(const std::string& name, int32_t type, const std::string& value, int32_t length = -2) {
  std::string r(31 + 8, '\0');
  std::copy(name.begin(), name.end(), r.begin());
  uint8_t* p = reinterpret_cast<uint8_t*>(r.data());
  plat::PutI32(p, 31, type);
  plat::PutI32(p, 35, length == -2 ? int32_t(value.size()) : length);
  return r + value;
}
std::string Amount(double v) {
  std::string b(8, '\0');
  plat::PutF64(reinterpret_cast<uint8_t*>(b.data()), 0, v);
  return b;
}

TEST(ScriptLoad, BadRecordsOfTheValuesFileAreSkipped) {
  struct Case {
    const char* what;
    std::string cnf;
    double total;
    const char* name;  // nullptr: no text
    int32_t count;
  } cases[] = {
      {"a record of the wrong type keeps the default",
       Record("name", kTypeAmount, Amount(3)) + Record("total", kTypeAmount, Amount(4)), 4, nullptr, 0},
      {"an oversized record is skipped whole and the next one read",
       Record("total", kTypeAmount, Amount(5) + "xxxx") + Record("count", kTypeInt, std::string("\x09\0\0\0\0\0\0\0", 8)),
       0, nullptr, 9},
      {"a length past the end stops the reading",
       Record("count", kTypeInt, std::string("\x03\0\0\0\0\0\0\0", 8)) + Record("name", kTypeString, "abc", 1000), 0,
       nullptr, 3},
      {"a negative length stops the reading", Record("total", kTypeAmount, "", -8) + Amount(6), 0, nullptr, 0},
      {"a text without its zero is taken as far as it goes", Record("NAME", kTypeString, "abc"), 0, "abc", 0},
      {"a cut record at the end is ignored", Record("count", kTypeInt, std::string("\x04\0\0\0\0\0\0\0", 8)) + "nam", 0,
       nullptr, 4},
      {"a variable that is not persistent is not set", Record("runs", kTypeInt, std::string("\x05\0\0\0\0\0\0\0", 8)), 0,
       nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptFixture fx;
    ScriptedHost host;
    testing_support::WriteFileBytes(fx.dir / "test.cnf", c.cnf);
    auto s = fx.Load(kVarsSource);
    EXPECT_DOUBLE_EQ(s->VarAmount(s->FindVar("total")), c.total);
    if (c.name) {
      EXPECT_EQ(s->VarText(s->FindVar("name")).value_or("(none)"), c.name);
    } else {
      EXPECT_FALSE(s->VarText(s->FindVar("name")).has_value());
    }
    EXPECT_EQ(s->VarWord(s->FindVar("count")), c.count);
    EXPECT_EQ(s->VarWord(s->FindVar("runs")), 1);  // first-run did not run: the file exists
  }
}

// Seeded mutations of a sound file: the loader refuses or loads, never
// crashes, over-reads or leaks (run under the sanitizers).
// Damaged files are refused or load; what loads then runs (its handlers at
// load, every command, every statement list) within a step limit, and
// neither the loader nor the engine crashes, hangs or stops the program.
TEST(ScriptLoad, MutatedFilesNeverCrashTheLoaderOrTheEngine) {
  ScriptFixture fx;
  std::string src = script_test::ReadSourceFile(std::string(KORVO_SOURCE_DIR) +
                                                "/tests/script/compile/everything/everything.kvs");
  KsbFile sound;
  std::string error;
  ASSERT_TRUE(ksc::Compile(src, "everything", &sound, &error)) << error;
  const std::vector<uint8_t> base = sound.Serialize();
  testing_support::RefusingHost host;
  std::mt19937 rng(20261214);
  int loaded = 0, ran = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> b = base;
    int edits = 1 + int(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      size_t at = rng() % b.size();
      switch (rng() % 4) {
        case 0: b[at] = uint8_t(rng()); break;
        case 1: b[at] ^= uint8_t(1u << (rng() % 8)); break;
        case 2: if (at + 4 <= b.size()) plat::PutI32(b.data(), at & ~size_t(3), int32_t(rng() % 2 ? -1 : rng() % 5000)); break;
        case 3: b.resize(at); break;
      }
      if (b.empty()) b.push_back(0);
    }
    CScript s;
    s.SetStepLimit(3000);  // shared by everything this round runs
    if (!s.LoadBytes("fuzz", "fuzz.ksb", b.data(), b.size())) continue;
    ++loaded;
    Disassemble(s.File());
    for (int c = 0; c < s.File().Count(kTabCmds); ++c)
      s.RunCommand(GetText(s.File().Rec(kTabCmds, c), cmd::kName, cmd::kNameSize));
    for (int i = 0; i < s.File().Count(kTabStmts) && s.IsLoaded(); ++i) s.Exec(i);
    ++ran;
  }
  EXPECT_GT(loaded, 0);  // some mutations leave a sound file
  EXPECT_EQ(ran, loaded);
}

}  // namespace

namespace {

// The build compiles resources/scripts into the program folder; a company
// cannot open without "browse".
TEST(ScriptLoad, TheBuiltBrowseScriptLoads) {
  script_test::ScriptFixture fx;
  testing_support::ScriptedHost host;
  core::Global().SetProgramPath(testing_support::BuiltProgramFolder());
  script::CScript s;
  EXPECT_EQ(s.Load("browse", 1), 1);
}

}  // namespace
