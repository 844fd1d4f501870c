// A script's own batch: the write section a company script begins with
// StartExclusive (a year-end job) runs to its end however long it works, in
// a company nobody else has open: the run watch asks nothing inside it, and
// the status line says that Ctrl+Break stops it. Ctrl+Break rolls all of it
// back, also past what the undo keeps in memory. What the script itself asks
// there is shown with the batch held. Once the batch has ended, a run that
// goes on is asked about as any run is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "browsers/br_builtins.h"
#include "browsers/script_set.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/store/undo.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "script/run_watch.h"
#include "script/script.h"
#include "tests/model/store_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/peer.h"
#include "tools/ksc/compiler.h"

namespace script_batch_test {

using Clock = std::chrono::steady_clock;
using model::VouList;

// The stretch after which a run is asked about, or its batch shown on the
// status line, shortened: a batch of 750 ms passes it over thirty times,
// as a half-minute job passes the program's five seconds six times.
constexpr int kStretchMs = 20;

void WriteScript(const std::string& path, const std::string& source) {
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile(source, path, &f, &error)) << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The files of the locking protocol and the commit journal move with every
// section, the undone ones too; every other file is the company's.
bool MovesWithEverySection(const std::string& name) {
  return name == "sync" || name == "commits" || name == "journal" || name == "access" || name == "qlock";
}

// Every file of the company folder (but those above) with its bytes.
std::map<std::string, std::string> CompanyFiles(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename();
    if (!e.is_regular_file() || MovesWithEverySection(name)) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// The bytes this process keeps in anonymous files of `folder` (the undo's
// scratch file while a batch holds more than memory keeps).
int64_t ScratchBytesIn(const std::string& folder) {
  int64_t bytes = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    struct stat st;
    if (!ec && target.rfind(folder + "/", 0) == 0 && target.find("(deleted)") != std::string::npos &&
        stat(fd.path().c_str(), &st) == 0)
      bytes += st.st_size;
  }
  return bytes;
}

class ScriptBatchTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    WriteScript(program / "browse.ksb", "var integer x;");
    JoinTheScripts();
    core::Global().scriptRunMs = kStretchMs;
  }
  // The scripts joined to the open company (again after another was made).
  void JoinTheScripts() {
    joins.Reset();
    joins.Install(script::ScriptHost(), static_cast<script::ScriptHostSeam*>(&browsers::PlainBrowserHost()));
    browsers::JoinScripts(joins);
  }
  void TearDown() override {
    core::Global().scriptRunMs = core::CGlobal::kScriptRunMs;
    script::Watch().breakPressed = nullptr;
    browsers::Scripts().FreeScripts();
    joins.Reset();
    StoreTest::TearDown();
  }
  script::CScript& LoadCompanyScript(const std::string& source) {
    WriteScript(plat::JoinPath(core::Global().CompanyPath(), "company.ksb"), source);
    EXPECT_EQ(core::Company().hooks.loadScripts(0), 1);
    script::CScript* s = browsers::Scripts().CompanyScript();
    EXPECT_NE(s, nullptr);
    s->SetStepLimit(400'000'000);  // ends a run the watch missed
    return *s;
  }
  int32_t Var(script::CScript& s, const char* name) { return s.VarWord(s.FindVar(name)); }
  // A voucher AddVouchers made: its id, and `amount` debited to `dr`, credited to `cr`.
  struct Added {
    int32_t id;
    int dr, cr;
    double amount;
  };
  // `n` journal vouchers over the year, in one section.
  void AddVouchers(int n, std::vector<Added>* added = nullptr) {
    core::WriteSection section(core::SectionId::kBulkVouchers);
    ASSERT_TRUE(section.held());
    for (int i = 0; i < n; ++i) {
      const int dr = b.expenses[size_t(i) % b.expenses.size()], cr = b.customers[size_t(i) % b.customers.size()];
      model::CVoucher v = Pair(model::kVtJournal, Day(1 + i % 11, 1 + i % 28), dr, cr, 10 + i);
      const int32_t id = Add(v);
      ASSERT_GE(id, 0);
      if (added) added->push_back({id, dr, cr, double(10 + i)});
    }
  }
  // Every live account's balance at the end of the books.
  std::map<int, double> YearEndBalances() {
    std::map<int, double> out;
    model::AccList().PostVoucher(core::MakeDate(core::Company().hdr.booksCount - 1, 1));
    for (int r = 0; r < model::AccList().GetRecCount(); ++r)
      if (model::AccList().IsLive(r)) out[r] = model::AccList().GetBal(r, -1);
    return out;
  }
  // The status texts shown that name the batch's stop.
  std::vector<std::string> BatchTexts() const {
    std::vector<std::string> out;
    for (const std::string& t : host.progress)
      if (t.find("Ctrl+Break") != std::string::npos) out.push_back(t);
    return out;
  }

  core::Joins joins;
};

// Script lines that make `v` a journal of `amount` from `dr` to `cr` and add
// it, `added` its result.
std::string JournalAdded(const std::string& amount) {
  return "  create v;\n  VouSetType(v, 1);\n"
         "  n = VouAddAccEntry(v); VouSetAAccount(v, n, dr); VouSetAAmount(v, n, " + amount + ");\n"
         "  n = VouAddAccEntry(v); VouSetAAccount(v, n, cr); VouSetAAmount(v, n, -" + amount + ");\n"
         "  added = VouAdd(v);\n";
}

// The job: an account made in the batch, then work far past the stretch
// with nothing asked; "after" runs once the batch has ended.
std::string YearEnd(const std::string& group, const std::string& after) {
  return "var boolean ok, ended;\nvar account made;\nvar integer i, n;\n"
         "command yearend {\n"
         "  ok = StartExclusive();\n"
         "  made = CreateAccount(\"Year End Reserve\", \"" + group + "\", 0.0);\n"
         "  for i = 1 to 30 { Sleep(25); }\n"
         "  ended = EndExclusive();\n" + after + "}\n";
}

TEST_F(ScriptBatchTest, ABatchRunsToItsEndPastManyStretchesAskingNothing) {
  const std::string group = model::GrpList().GetName(model::kGrpExpIndirect);
  script::CScript& s = LoadCompanyScript(YearEnd(group, ""));
  const Clock::time_point start = Clock::now();
  s.RunCommand("yearend");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_GE(took, 30 * kStretchMs) << "the job did not pass the stretch many times over";
  EXPECT_TRUE(host.MessageIds().empty()) << "asked or told inside the batch";
  EXPECT_FALSE(s.RunStopped());
  EXPECT_EQ(Var(s, "ok"), 1);
  EXPECT_EQ(Var(s, "ended"), 1) << "the batch was gone before its EndExclusive";
  EXPECT_EQ(Var(s, "i"), 30) << "the job did not run to its end";
  // The status line named the stop while the batch ran, and is clear after.
  const std::vector<std::string> shown = BatchTexts();
  ASSERT_FALSE(shown.empty()) << "nothing on the status line";
  EXPECT_EQ(shown.front(), core::FormatMsgId(script::kMsgScriptBatch, "company", "less than a second"));
  EXPECT_EQ(core::Global().progress.Depth(), 0);
  // What the batch made is the company's: there after the company opens again.
  const int made = Var(s, "made");
  ASSERT_GE(made, 0);
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_TRUE(model::AccList().IsLive(made));
  EXPECT_EQ(model::AccList().GetAccName(made), "Year End Reserve");
}

// A run that goes on after its batch ended holds no section: the
// few-seconds question is back, with Stop and Continue, a stretch after the
// batch ended (not at once for the time the batch took); what the batch did
// was ended (committed) by its own EndExclusive and stays.
TEST_F(ScriptBatchTest, ARunGoingOnAfterItsBatchIsAskedAgain) {
  // When the batch's text left the status line, and when the question came.
  struct TimingHost : testing_support::ScriptedHost {
    Clock::time_point textGone, asked;
    void ProgressPop() override { textGone = Clock::now(); }
    int Message(int id, const std::string& text, unsigned style) override {
      if (id == script::kMsgAskStopScript) asked = Clock::now();
      return ScriptedHost::Message(id, text, style);
    }
  } timing;
  const std::string group = model::GrpList().GetName(model::kGrpExpIndirect);
  script::CScript& s = LoadCompanyScript(YearEnd(group, "  while (n >= 0) { n++; }\n"));
  timing.ExpectMessage(script::kMsgAskStopScript, core::kIdYes);  // Stop
  timing.ExpectMessage(script::kMsgScriptStopped);
  s.RunCommand("yearend");
  ASSERT_EQ(timing.MessageIds(), (std::vector<int>{script::kMsgAskStopScript, script::kMsgScriptStopped}));
  EXPECT_NE(timing.seen()[0].style & core::kMbStopContinue, 0u) << "the question's buttons are not Stop and Continue";
  // A stretch on the watch's millisecond clock; at once would be the same look.
  EXPECT_GE(timing.asked - timing.textGone, std::chrono::milliseconds(kStretchMs / 2)) << "asked as the batch ended";
  EXPECT_EQ(Var(s, "ended"), 1);
  EXPECT_GT(Var(s, "n"), 0);
  EXPECT_TRUE(model::AccList().IsLive(Var(s, "made")));
  EXPECT_EQ(core::Sync().WriteDepth(), 0);
}

// Ctrl+Break once the status line names it: the stop is told with the
// batch's text gone, not under "Ctrl+Break stops the script ...".
TEST_F(ScriptBatchTest, TheStopIsToldWithTheBatchTextGone) {
  struct DepthHost : testing_support::ScriptedHost {
    int depthWhenTold = -1;
    int Message(int id, const std::string& text, unsigned style) override {
      if (id == script::kMsgBatchBroken) depthWhenTold = core::Global().progress.Depth();
      return ScriptedHost::Message(id, text, style);
    }
  } told;
  const std::string group = model::GrpList().GetName(model::kGrpExpIndirect);
  script::CScript& s = LoadCompanyScript(YearEnd(group, ""));
  script::Watch().breakPressed = [&] {
    for (const std::string& t : told.progress)
      if (t.find("Ctrl+Break") != std::string::npos) return true;
    return false;
  };
  told.ExpectMessage(script::kMsgBatchBroken);
  s.RunCommand("yearend");
  script::Watch().breakPressed = nullptr;
  ASSERT_TRUE(s.RunStopped());
  EXPECT_EQ(told.depthWhenTold, 0) << "the batch's text was still on the status line";
}

// The undo's room in memory made small for a test, and put back.
struct SmallUndoMemory {
  explicit SmallUndoMemory(size_t bytes) { core::SectionUndo().memoryBytes = bytes; }
  ~SmallUndoMemory() { core::SectionUndo().memoryBytes = core::CSectionUndo::kMaxBytes; }
};

// Ctrl+Break pressed once the batch has written all it writes (a year-end
// purge: an account made, every voucher of the books deleted): the stop
// rolls every byte of it back, whether the undo kept it all in memory or
// the rest in its scratch file on the company's disk (the room in memory
// made small here, so that a quick batch passes it; the full 8 MiB
// is passed in tests/core/section_undo_test.cpp), and leaves no scratch.
TEST_F(ScriptBatchTest, CtrlBreakRollsTheWholeBatchBack) {
  const struct {
    const char* what;
    size_t memory;  // the undo's room in memory
    bool pastMemory;
  } cases[] = {
      {"kept in memory", core::CSectionUndo::kMaxBytes, false},
      {"past what memory keeps", 8u << 10, true},
  };
  const std::string group = model::GrpList().GetName(model::kGrpExpIndirect);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AddVouchers(60);
    script::CScript& s = LoadCompanyScript(
        "var boolean ok, gone;\nvar account made;\nvar integer i, last, written, spin;\n"
        "command yearend {\n"
        "  ok = StartExclusive();\n"
        "  made = CreateAccount(\"Year End Reserve\", \"" + group + "\", 0.0);\n"
        "  for i = 0 to last { gone = VouDelete(i, false); }\n"
        "  written = 1;\n"
        "  while (spin >= 0) { spin++; }\n"
        "}\n");
    const int vouchers = VouList().VouCount();
    s.SetVarWord(s.FindVar("last"), vouchers - 1);
    const std::string folder = core::Global().CompanyPath();
    const std::map<std::string, std::string> before = CompanyFiles(folder);
    const size_t told = host.MessageIds().size();
    int64_t scratch = -1;
    script::Watch().breakPressed = [&] {
      if (Var(s, "written") == 0) return false;
      scratch = ScratchBytesIn(folder);
      return true;
    };
    host.ExpectMessage(script::kMsgBatchBroken);
    {
      SmallUndoMemory memory(c.memory);
      s.RunCommand("yearend");
    }
    script::Watch().breakPressed = nullptr;
    ASSERT_TRUE(s.RunStopped());
    ASSERT_EQ(Var(s, "written"), 1);
    EXPECT_EQ(scratch > 0, c.pastMemory) << scratch << " bytes kept on disk";
    const std::vector<int> ids = host.MessageIds();
    EXPECT_EQ(std::vector<int>(ids.begin() + long(told), ids.end()), std::vector<int>{script::kMsgBatchBroken})
        << "the batch was not rolled back whole";
    EXPECT_EQ(ScratchBytesIn(folder), 0) << "the scratch file outlived the batch";
    const std::map<std::string, std::string> after = CompanyFiles(folder);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
      auto it = after.find(name);
      EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " differs from before the job";
    }
    EXPECT_EQ(VouList().VouCount(), vouchers);
    EXPECT_FALSE(model::AccList().IsLive(Var(s, "made")));
  }
}

// A program killed inside its batch, past what memory keeps: the scratch
// file goes with it, and the next open finds the stopped writer and
// rebuilds the books as after any kill inside a section: every account's
// balance is the one before the batch less the lines of the vouchers now
// deleted (whichever of them the kill left deleted). The open said only
// 1426, the words of any stopped writer: it says that a script's batch was
// cut short and that the books keep what it had written.
TEST_F(ScriptBatchTest, AKillInsideABatchPastMemoryRecoversAsTheStoreDoes) {
  std::vector<Added> added;
  AddVouchers(60, &added);
  const std::map<int, double> balancesBefore = YearEndBalances();
  const std::string folder = core::Global().CompanyPath();
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename() != "rebuild.log") out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::string> before = names();
  core::Company().Close(0);
  testing_support::Peer child([&](testing_support::Peer& p) {
    if (core::Company().Open(b.folder) != 1) return 2;
    SmallUndoMemory memory(8u << 10);
    core::WriteSection batch(core::SectionId::kScript);
    if (!batch.held()) return 3;
    for (int32_t id = 0; id < 60; ++id) VouList().Delete(id, {.tell = false});
    if (ScratchBytesIn(folder) <= 0) return 4;
    p.Signal();
    p.Await();
    return 5;
  });
  ASSERT_TRUE(child.Started() && child.Ready()) << "the batch did not pass memory";
  EXPECT_EQ(child.Kill(), 128 + SIGKILL);
  host.ExpectMessage(core::CGlobal::kMsgBatchCutShort);  // a batch cut short: rebuilt
  host.AllowMessage(1443, core::kIdYes);  // the rebuild takes the company for itself
  host.AllowMessage(1186, core::kIdNo);
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_NE(host.seen().front().text.find("id [20 script]"), std::string::npos) << host.seen().front().text;
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(folder, "rebuild.log"))) << "the stopped writer was not rebuilt";
  EXPECT_EQ(names(), before) << "the killed batch left a file behind";
  std::map<int, double> expected = balancesBefore;
  int gone = 0;
  for (const Added& a : added) {
    model::VouHdr h;
    ASSERT_EQ(VouList().GetHdr(a.id, h), 1);
    if (!(h.flags & model::kVfDeleted)) continue;
    ++gone;
    expected[a.dr] -= a.amount;
    expected[a.cr] += a.amount;
  }
  EXPECT_GT(gone, 0) << "the kill came before the batch deleted anything";
  const std::map<int, double> after = YearEndBalances();
  ASSERT_EQ(after.size(), expected.size());
  for (const auto& [acc, balance] : expected) {
    auto it = after.find(acc);
    ASSERT_TRUE(it != after.end()) << "account " << acc << " is gone";
    EXPECT_NEAR(it->second, balance, 0.005) << model::AccList().GetAccName(acc);
  }
}

// The company's disk refuses the undo's scratch file (a full disk, a folder
// that takes no new file): the batch still writes on past what memory
// keeps, and Ctrl+Break then leaves half the batch (65109) instead of
// rolling it all back or refusing the write it could no longer undo.
std::string scratchFolder;
bool RefuseTheScratch(const plat::File& file, int64_t, size_t) { return file.Path() == scratchFolder; }

TEST_F(ScriptBatchTest, ABatchWhoseScratchTheDiskRefusesLeavesHalfItsWorkOnCtrlBreak) {
  AddVouchers(60);
  script::CScript& s = LoadCompanyScript(
      "var boolean gone;\nvar boolean ok;\nvar integer i, last, written, spin;\n"
      "command yearend {\n"
      "  ok = StartExclusive();\n"
      "  for i = 0 to last { gone = VouDelete(i, false); }\n"
      "  written = 1;\n"
      "  while (spin >= 0) { spin++; }\n"
      "}\n");
  const int vouchers = VouList().VouCount();
  s.SetVarWord(s.FindVar("last"), vouchers - 1);
  const std::string folder = core::Global().CompanyPath();
  scratchFolder = folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  const std::map<std::string, std::string> before = CompanyFiles(folder);
  script::Watch().breakPressed = [&] { return Var(s, "written") != 0; };
  host.AllowMessage(script::kMsgScriptStopped);
  host.AllowMessage(65109);
  host.AllowMessage(script::kMsgBatchRefused);
  plat::SetWriteFault(&RefuseTheScratch);
  {
    SmallUndoMemory memory(8u << 10);
    s.RunCommand("yearend");
  }
  plat::SetWriteFault(nullptr);
  script::Watch().breakPressed = nullptr;
  ASSERT_TRUE(s.RunStopped());
  for (int id : host.MessageIds())
    EXPECT_NE(id, 65109) << "the stop left the batch half done";
  // The person is told that the disk refused and the batch was undone.
  const std::vector<int> told = host.MessageIds();
  EXPECT_EQ(told, std::vector<int>{script::kMsgBatchRefused});
  EXPECT_EQ(ScratchBytesIn(folder), 0);
  EXPECT_EQ(VouList().VouCount(), vouchers);
  const std::map<std::string, std::string> after = CompanyFiles(folder);
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " differs from before the job";
  }
}

// A batch that ends itself after the disk refused a write, whether the
// script's EndExclusive ends it or the store's section ends with no script
// in it: it is rolled back rather than committed half done, and the
// person is told once.
TEST_F(ScriptBatchTest, ABatchEndedAfterARefusedWriteIsRolledBackNotCommitted) {
  const struct {
    const char* what;
    bool script;
    int told;
  } cases[] = {
      {"the script's EndExclusive", true, script::kMsgBatchRefused},
      {"the section's own end", false, 65129},
  };
  AddVouchers(40);
  const std::string folder = core::Global().CompanyPath();
  scratchFolder = folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int vouchers = VouList().VouCount();
    const std::map<std::string, std::string> before = CompanyFiles(folder);
    const size_t told = host.MessageIds().size();
    host.ExpectMessage(c.told);
    int ended = -1;
    {
      SmallUndoMemory memory(8u << 10);
      plat::SetWriteFault(&RefuseTheScratch);
      if (c.script) {
        script::CScript& s = LoadCompanyScript(
            "var boolean gone, ok, ended;\nvar integer i, last;\n"
            "command yearend {\n"
            "  ok = StartExclusive();\n"
            "  for i = 0 to last { gone = VouDelete(i, false); }\n"
            "  ended = EndExclusive();\n"
            "}\n");
        s.SetVarWord(s.FindVar("last"), vouchers - 1);
        s.SetVarWord(s.FindVar("ended"), -1);
        s.RunCommand("yearend");
        ended = Var(s, "ended");
        EXPECT_TRUE(s.RunStopped());
      } else {
        core::WriteSection batch(core::SectionId::kScript);
        ASSERT_TRUE(batch.held());
        for (int32_t id = 0; id < vouchers; ++id) VouList().Delete(id, {.tell = false});
        ended = batch.End() ? 1 : 0;
      }
      plat::SetWriteFault(nullptr);
    }
    EXPECT_NE(ended, 1) << "the batch was committed";
    const std::vector<int> ids = host.MessageIds();
    EXPECT_EQ(std::vector<int>(ids.begin() + long(told), ids.end()), std::vector<int>{c.told});
    EXPECT_EQ(VouList().VouCount(), vouchers);
    const std::map<std::string, std::string> after = CompanyFiles(folder);
    for (const auto& [name, bytes] : before) {
      auto it = after.find(name);
      EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " differs from before the batch";
    }
  }
}

// A company script's before-add handler met by the batch's own VouAdd is
// part of the batch's run: it runs without a fault of the quiet span, and a
// handler that works on past the stretch is not stopped unasked.
TEST_F(ScriptBatchTest, ABeforeAddHandlerInsideTheBatchIsPartOfItsRun) {
  script::CScript& s = LoadCompanyScript(
      "var voucher v, e;\nvar boolean ok, added;\nvar account dr, cr;\nvar integer n, j, seen;\n"
      "eventvoucher e;\n"
      "on beforevouadd { result 1; for j = 1 to 10 { Sleep(10); } seen++; }\n"
      "command yearend {\n"
      "  ok = StartExclusive();\n"
      + JournalAdded("100.0") +
      "  ok = EndExclusive();\n"
      "}\n");
  s.SetVarWord(s.FindVar("dr"), b.expenses[0]);
  s.SetVarWord(s.FindVar("cr"), b.capital);
  std::vector<std::string> breaches;
  const core::QuietBreach previous = core::SetQuietBreach([&](const std::string& what) { breaches.push_back(what); });
  const int before = VouList().VouCount();
  s.RunCommand("yearend");
  core::SetQuietBreach(previous);
  EXPECT_TRUE(breaches.empty()) << "the handler counted as a wait inside a write section: " << breaches.front();
  EXPECT_FALSE(s.RunStopped()) << "the handler in the batch was stopped";
  EXPECT_TRUE(host.MessageIds().empty());
  EXPECT_EQ(Var(s, "seen"), 1);
  EXPECT_NE(Var(s, "added"), 0);
  EXPECT_EQ(VouList().VouCount(), before + 1);
}

// A pick list inside the batch was not shown: it answered as a cancel and
// the script was told so after the batch (and, earlier, the pick set the
// batch aside, committing half of it). The person running the batch asked
// for exclusive use: the pick is shown with the batch held, returns what
// the person chose, and Ctrl+Break after it still rolls all of the batch
// back, the account made before the pick too, and says so.
TEST_F(ScriptBatchTest, APickInsideTheBatchIsShownWithTheBatchHeld) {
  struct HeldHost : testing_support::ScriptedHost {
    int depthAtPick = -1;
    bool PickFromList(core::PickRequest& request) override {
      depthAtPick = core::Sync().WriteDepth();
      return ScriptedHost::PickFromList(request);
    }
  } held;
  const std::string group = model::GrpList().GetName(model::kGrpExpIndirect);
  script::CScript& s = LoadCompanyScript(
      "var boolean ok;\nvar account made, a;\nvar integer written, spin;\n"
      "command yearend {\n"
      "  ok = StartExclusive();\n"
      "  made = CreateAccount(\"Year End Reserve\", \"" + group + "\", 0.0);\n"
      "  a = SelectAccount(a, \"Reserve from\");\n"
      "  written = 1;\n"
      "  while (spin >= 0) { spin++; }\n"
      "}\n");
  const int accounts = model::AccList().GetRecCount();
  const int chosen = b.expenses[1];
  held.ExpectPick({chosen});
  held.ExpectMessage(script::kMsgBatchBroken);
  script::Watch().breakPressed = [&] { return Var(s, "written") != 0; };
  s.RunCommand("yearend");
  script::Watch().breakPressed = nullptr;
  ASSERT_TRUE(s.RunStopped());
  ASSERT_EQ(held.picks.size(), 1u) << "the pick list was not shown inside the batch";
  EXPECT_EQ(held.picks[0].caption, "Reserve from");
  EXPECT_EQ(held.depthAtPick, 1) << "the batch was not held while the person chose";
  EXPECT_EQ(Var(s, "a"), chosen) << "the pick did not return the person's choice";
  EXPECT_EQ(model::AccList().GetRecCount(), accounts) << "the batch's account made before the pick stayed";
  EXPECT_EQ(held.MessageIds(), std::vector<int>{script::kMsgBatchBroken});
}

// A run ended inside its batch by a run-time error or by FailScript
// committed what the batch had written (only a stop by the watch undid
// it). A failed run leaves no half batch: the batch is rolled back whole
// and the person is told once, with what was undone (FailScript's own text
// comes first, as the script shows it).
TEST_F(ScriptBatchTest, ARunEndedByAnErrorInsideItsBatchRollsItBackAndSaysSo) {
  const std::string group = model::GrpList().GetName(model::kGrpExpIndirect);
  const struct {
    const char* what;
    const char* fails;
    std::vector<int> told;
  } cases[] = {
      {"a text grown too long", "  for i = 1 to 100 { path = path + path; }\n", {script::kMsgErrorUndone}},
      {"FailScript", "  FailScript(\"failing inside the batch\");\n", {0, script::kMsgFailedUndone}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t seenBefore = host.seen().size();
    script::CScript& s = LoadCompanyScript(
        "var boolean ok, ended;\nvar account made;\nvar integer i, after;\nvar string path;\n"
        "command yearend {\n"
        "  ok = StartExclusive();\n"
        "  made = CreateAccount(\"Error Reserve\", \"" + group + "\", 5.0);\n"
        "  path = \"x\";\n" + c.fails +
        "  ended = EndExclusive();\n"
        "  after = 1;\n"
        "}\n");
    const std::string folder = core::Global().CompanyPath();
    const std::map<std::string, std::string> before = CompanyFiles(folder);
    const int accounts = model::AccList().GetRecCount();
    for (int id : c.told) host.ExpectMessage(id);
    s.RunCommand("yearend");
    EXPECT_EQ(Var(s, "after"), 0) << "the run went on after the error";
    EXPECT_GE(Var(s, "made"), 0) << "the account was not made before the error";
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    std::vector<int> told;
    for (size_t i = seenBefore; i < host.seen().size(); ++i) told.push_back(host.seen()[i].id);
    EXPECT_EQ(told, c.told);
    if (c.told.front() == script::kMsgErrorUndone) {
      ASSERT_GT(host.seen().size(), seenBefore);
      const std::string text = host.seen()[seenBefore].text;
      EXPECT_EQ(text.rfind("The script \"company\" stopped at line ", 0), 0u) << text;
      EXPECT_NE(text.find("a text would grow longer than"), std::string::npos) << text;
      EXPECT_NE(text.find("was undone"), std::string::npos) << text;
    }
    EXPECT_EQ(model::AccList().GetRecCount(), accounts) << "the account the batch made stayed";
    const std::map<std::string, std::string> after = CompanyFiles(folder);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
      auto it = after.find(name);
      EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " differs from before the job";
    }
  }
}

// A box the batch shows (Alert) came after the batch, behind the pick list
// it was meant to come before; and the status line's Ctrl+Break text stayed
// on after EndExclusive until the next look at the keys. Now the box is
// shown in its place with the batch held, and the text is gone once the
// batch has ended.
TEST_F(ScriptBatchTest, ABoxTheBatchShowsComesInOrderAndItsTextGoesWithIt) {
  struct OrderHost : testing_support::ScriptedHost {
    std::vector<std::pair<std::string, int>> order;  // what was shown, and the write depth then
    std::vector<int> statusDepths;                    // the status stack's depth at each box
    int Message(int id, const std::string& text, unsigned style) override {
      order.push_back({text, core::Sync().WriteDepth()});
      statusDepths.push_back(core::Global().progress.Depth());
      return ScriptedHost::Message(id, text, style);
    }
    bool PickFromList(core::PickRequest& request) override {
      order.push_back({request.caption, core::Sync().WriteDepth()});
      return ScriptedHost::PickFromList(request);
    }
  } shown;
  LoadCompanyScript(
      "var boolean ok, ended;\nvar account a;\nvar integer i;\n"
      "command yearend {\n"
      "  ok = StartExclusive();\n"
      "  for i = 1 to 6 { Sleep(25); }\n"
      "  Alert(\"First: put the bank file in place\");\n"
      "  a = SelectAccount(a, \"Bank file account\");\n"
      "  ended = EndExclusive();\n"
      "  Alert(\"done\");\n"
      "}\n");
  script::CScript& s = *browsers::Scripts().CompanyScript();
  shown.ExpectMessage(0);
  shown.ExpectPick({b.expenses[0]});
  shown.ExpectMessage(0);
  s.RunCommand("yearend");
  EXPECT_EQ(Var(s, "ended"), 1);
  const std::vector<std::pair<std::string, int>> expected = {
      {"First: put the bank file in place", 1}, {"Bank file account", 1}, {"done", 0}};
  EXPECT_EQ(shown.order, expected);
  ASSERT_EQ(shown.statusDepths.size(), 2u);
  EXPECT_EQ(shown.statusDepths.back(), 0) << "the batch's Ctrl+Break text outlived the batch";
  bool named = false;
  for (const std::string& t : shown.progress) named = named || t.find("Ctrl+Break") != std::string::npos;
  EXPECT_TRUE(named) << "the batch was not long enough to show its text";
}

// After Ctrl+Break has rolled a batch back the books are as before on disk,
// but the year's voucher count kept in memory (the status line's "V:") still
// shows the batch's deletes: korvo reads "V:0" over books of 3000 vouchers.
TEST_F(ScriptBatchTest, CountsInMemoryAfterCtrlBreakAreThoseOfTheBooksRolledBack) {
  AddVouchers(60);
  script::CScript& s = LoadCompanyScript(
      "var boolean gone;\nvar boolean ok;\nvar integer i, last, written, spin;\n"
      "command yearend {\n"
      "  ok = StartExclusive();\n"
      "  for i = 0 to last { gone = VouDelete(i, false); }\n"
      "  written = 1;\n"
      "  while (spin >= 0) { spin++; }\n"
      "}\n");
  s.SetVarWord(s.FindVar("last"), VouList().VouCount() - 1);
  const int32_t yearCount = VouList().curYearCount;
  const int32_t lastDate = VouList().LastVoucherDate();
  ASSERT_GT(yearCount, 0);
  ASSERT_GT(lastDate, 0);
  script::Watch().breakPressed = [&] { return Var(s, "written") != 0; };
  host.ExpectMessage(script::kMsgBatchBroken);
  s.RunCommand("yearend");
  script::Watch().breakPressed = nullptr;
  ASSERT_TRUE(s.RunStopped());
  EXPECT_EQ(VouList().curYearCount, yearCount) << "the year's count still shows the batch's deletes";
  EXPECT_EQ(VouList().LastVoucherDate(), lastDate) << "the latest voucher's date still shows the batch's deletes";
}

// The status panes (korvo's "V:" and latest date) are shown again from the
// books the rollback restored, not left showing the batch's deletes.
TEST_F(ScriptBatchTest, TheStatusPanesShowTheBooksRolledBack) {
  struct PanesHost : testing_support::ScriptedHost {
    std::vector<int32_t> shownCounts;  // the year's count at each refresh of the panes
    void UpdateStatusPanes() override { shownCounts.push_back(VouList().curYearCount); }
  } panes;
  AddVouchers(30);
  script::CScript& s = LoadCompanyScript(
      "var boolean gone;\nvar boolean ok;\nvar integer i, last, written, spin;\n"
      "command yearend {\n"
      "  ok = StartExclusive();\n"
      "  for i = 0 to last { gone = VouDelete(i, false); }\n"
      "  written = 1;\n"
      "  while (spin >= 0) { spin++; }\n"
      "}\n");
  s.SetVarWord(s.FindVar("last"), VouList().VouCount() - 1);
  const int32_t yearCount = VouList().curYearCount;
  script::Watch().breakPressed = [&] { return Var(s, "written") != 0; };
  panes.ExpectMessage(script::kMsgBatchBroken);
  s.RunCommand("yearend");
  script::Watch().breakPressed = nullptr;
  ASSERT_TRUE(s.RunStopped());
  ASSERT_FALSE(panes.shownCounts.empty()) << "the status panes were not refreshed after the rollback";
  EXPECT_EQ(panes.shownCounts.back(), yearCount);
}

// A batch of 5,000 adds whose writes reach the file size limit part-way
// (as a full disk refuses them): the batch was rolled back whole, and the
// person was told 65130, then 61601 again for every add the run made before
// it stopped (32 to 83 boxes). It is told once, with what was undone.
TEST_F(ScriptBatchTest, AFileSizeLimitInsideABatchOfAddsIsToldOnce) {
  script::CScript& s = LoadCompanyScript(
      "var voucher v;\nvar boolean ok, added;\nvar account dr, cr;\nvar integer i, n, stored;\n"
      "command bulk {\n"
      "  ok = StartExclusive();\n"
      "  for i = 1 to 5000 {\n"
      + JournalAdded("10.0") +
      "    if (added) { stored = i; }\n"
      "  }\n"
      "  ok = EndExclusive();\n"
      "}\n");
  s.SetVarWord(s.FindVar("dr"), b.expenses[0]);
  s.SetVarWord(s.FindVar("cr"), b.capital);
  const std::string folder = core::Global().CompanyPath();
  // The limit: past every file an add writes, by what a few thousand adds
  // append to the voucher list (the commit journal is written only when a
  // section commits, and the batch never does).
  std::map<std::string, std::string> probe = CompanyFiles(folder);
  AddVouchers(1);
  const std::map<std::string, std::string> before = CompanyFiles(folder);
  size_t written = 0;
  for (const auto& [name, bytes] : before)
    if (probe[name] != bytes) written = std::max(written, bytes.size());
  ASSERT_GT(written, 0u);
  const rlim_t limit = rlim_t(written) + 64 * 1024;
  const int vouchers = VouList().VouCount();
  // Every box told is counted; one only is expected.
  for (int id : {61601, 61253, 61254, 65129, int(script::kMsgBatchRefused)}) host.AllowMessage(id);
  const size_t told = host.MessageIds().size();
  {
    testing_support::FileSizeLimit limited(limit);
    s.RunCommand("bulk");
  }
  ASSERT_TRUE(s.RunStopped()) << "the batch was not stopped by the refused write";
  EXPECT_GT(Var(s, "stored"), 100) << "the limit was reached before the batch had written much";
  EXPECT_LT(Var(s, "stored"), 5000) << "the limit was never reached";
  const std::vector<int> ids = host.MessageIds();
  EXPECT_EQ(std::vector<int>(ids.begin() + long(told), ids.end()), std::vector<int>{script::kMsgBatchRefused})
      << "not told once";
  EXPECT_EQ(VouList().VouCount(), vouchers);
  const std::map<std::string, std::string> after = CompanyFiles(folder);
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " differs from before the batch";
  }
}

}  // namespace script_batch_test
