// korvo as its main builds it, on a company another process shares: while
// a person looks at what this computer shows (the pick list of a company
// script's before-add handler in a bulk save or in a text import's voucher
// run, the open's rebuild reason 1426, Reconsolidate's failure), no write
// section is held, so the other computer's voucher goes in at once. Were
// the section held, its Add would give up after about 2 s and the test fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "testdata/two_desks.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/peer.h"
#include "tools/ksc/compiler.h"
#include "browsers/runner.h"
#include "script/run_watch.h"
#include "script/script.h"
#include "vouentry/bulk/bulksave.h"

namespace {

using bookgen::kScriptAsks;
using bookgen::Payment;
using bookgen::ShareCompany;
using model::CVoucher;

// Runs `during` whenever a message box or a pick list opens, before the
// test's answer: the person is still looking at it (a pick list has id -1).
class WatchingHost : public testing_support::ScriptedHost {
 public:
  std::function<void(int id, const std::string& text)> during;
  int Message(int id, const std::string& text, unsigned style) override {
    if (during) during(id, text);
    return ScriptedHost::Message(id, text, style);
  }
  bool PickFromList(core::PickRequest& request) override {
    if (during) during(-1, request.caption);
    return ScriptedHost::PickFromList(request);
  }
};

class QuietSectionsSharedTest : public testing_support::ProgramFixture {
 public:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();
    auto w = std::make_unique<WatchingHost>();
    watch = w.get();
    host = std::move(w);
    core::Global().serverComputer = 1;  // the one that rebuilds at open
    ASSERT_EQ(OpenNewCompany("Two Desks"), 1);
    ShareCompany();
    expenses = Account("Office Expenses", model::kGrpExpIndirect);
    ASSERT_GE(expenses, 0);
  }
  void TearDown() override {
    model::VouList().hooks.beforeAdd = nullptr;
    ProgramFixture::TearDown();
  }

  static int Account(const std::string& name, int group) { return bookgen::AddLedgerAccount(name, group); }
  // Script `source` compiled as script `name`.
  static void Compile(const std::string& source, const std::string& name, std::vector<uint8_t>& bytes) {
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(source, name, &f, &error)) << error;
    bytes = f.Serialize();
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = plat::JoinPath(programDir.path(), name);
    FILE* out = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), out);
    fclose(out);
    return path;
  }
  // A consolidated company with one member; it is open, shared, and its
  // folder is returned.
  static std::string OpenConsolidated() {
    const std::string folder = bookgen::OpenConsolidated();
    EXPECT_FALSE(folder.empty()) << "the consolidated company was not made";
    ShareCompany();
    return folder;
  }

  WatchingHost* watch = nullptr;
  int expenses = -1;
};

struct SharedCase {
  const char* name;
  // Sets the company up (open, shared) and gives its folder.
  std::function<std::string(QuietSectionsSharedTest&)> prepare;
  // Whether the box or pick list (id, text) is the one the person looks at.
  std::function<bool(int id, const std::string& text)> at;
  // The answers to what it asks, and the operation itself.
  std::function<void(WatchingHost&)> answers;
  std::function<void(QuietSectionsSharedTest&)> run;
};

TEST_F(QuietSectionsSharedTest, AnotherComputerAddsWhileThisOneShowsWhatItFound) {
  const auto scriptAsks = [](int id, const std::string& text) { return id == -1 && text == kScriptAsks; };
  // The person closes the pick list of each of the two vouchers.
  const auto twoPicks = [](WatchingHost& h) {
    h.ExpectPick({}, false);
    h.ExpectPick({}, false);
  };
  const std::string company = core::Company().hdr.folder;
  const auto withScript = [company](QuietSectionsSharedTest&) {
    std::vector<uint8_t> bytes;
    Compile(bookgen::ScriptThatAsks(), "company", bytes);
    EXPECT_EQ(bookgen::LoadCompanyScript(bytes), "");
    return company;
  };
  const std::vector<SharedCase> cases = {
      {"a bulk save's before-add handler", withScript, scriptAsks, twoPicks,
       [](QuietSectionsSharedTest& t) {
         const int32_t date = core::Company().hdr.curDate;
         vouentry::BulkSaver saver(2, [&](int, CVoucher& v) { Payment(v, t.expenses, date); });
         EXPECT_EQ(saver.Trial(), 0);
         std::vector<char> saved;
         EXPECT_EQ(saver.Save(core::SectionId::kBulkVouchers, saved), 2);
       }},
      {"the text import's voucher run handler", withScript, scriptAsks, twoPicks,
       [](QuietSectionsSharedTest& t) {
         const std::string voucher = bookgen::PaymentCommands("Office Expenses", core::Company().hdr.curDate);
         const std::string path = t.WriteFile("run.txt", voucher + voucher);
         // Without the closing rebuild, which would need the company to itself.
         EXPECT_EQ(exchange::ImportTxtCmdFile(path, 0, [] { return true; }, false), 1);
       }},
      {"Reconsolidate's failure", [](QuietSectionsSharedTest& t) { return t.OpenConsolidated(); },
       [](int id, const std::string& text) { return id == 0 && text.rfind("Import of company 'Branch' failed.", 0) == 0; },
       [](WatchingHost& h) { h.ExpectMessage(0); },
       [](QuietSectionsSharedTest&) {
         bool torn = false;
         EXPECT_EQ(bookgen::ReconsolidateTorn(torn), 0);
         EXPECT_TRUE(torn) << "the member's rows were not torn";
       }},
      {"the open's rebuild reason 1426", [company](QuietSectionsSharedTest&) { return company; },
       [](int id, const std::string&) { return id == 1426; },
       // The rebuild needs the company to itself: the other computer has it.
       [](WatchingHost& h) {
         h.ExpectMessage(1426);
         h.ExpectMessage(1443, core::kIdNo);
         h.ExpectMessage(57659);
       },
       [company](QuietSectionsSharedTest&) {
         core::Company().Close(0);
         EXPECT_TRUE(bookgen::LeaveRebuildPending(company));
         EXPECT_EQ(core::Company().Open(company), 0);
       }},
  };
  for (const SharedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = c.prepare(*this);
    // The other computer: it opens the company and adds a payment (or, in
    // the consolidated company, an account) each time it is told.
    testing_support::Peer other([folder](testing_support::Peer& p) {
      core::Company().Close(0);
      core::Global().networkFlag = 1;
      if (core::Company().Open(folder) != 1) return 11;
      model::VouList().hooks.beforeAdd = nullptr;  // no person at this desk
      core::CSync::SetRetryPolicy(100, 20);       // gives up after about 2 s
      p.Signal();
      char go = 0;
      for (int n = 0; p.Await(&go, 1); ++n) {
        bool ok = false;
        if (core::Company().hdr.isConsol) {
          ok = Account("Desk two " + std::to_string(n), model::kGrpExpIndirect) >= 0;
        } else {
          CVoucher v(0);
          Payment(v, model::AccList().FindByName("Office Expenses", -1), core::Company().hdr.curDate);
          ok = model::VouList().Add(v, {.skipAfterHook = true}) == 1;
        }
        if (!ok) return 12;
        p.Signal();
      }
      core::Company().Close(0);
      return 0;
    });
    ASSERT_TRUE(other.Ready()) << "the other computer could not open the company";
    int depth = -1;
    bool added = false;
    std::chrono::milliseconds waited{-1};
    watch->during = [&](int id, const std::string& text) {
      if (!c.at(id, text) || depth >= 0) return;
      depth = core::Sync().WriteDepth();
      const auto start = std::chrono::steady_clock::now();
      const char go = 1;
      other.Go(&go, 1);
      added = other.Ready();
      waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    };
    c.answers(*watch);
    c.run(*this);
    watch->during = nullptr;
    EXPECT_EQ(depth, 0) << "shown inside a write section";
    EXPECT_TRUE(added) << "the other computer's write waited on what this one showed";
    RecordProperty(std::string("wait of the other computer, ms: ") + c.name, int(waited.count()));
    EXPECT_EQ(other.Finish(), 0);
  }
}


// A report whose rows take longer than the stretch (a big company, or a
// loop) is asked about while its rows are built, inside the read section
// that keeps every other computer's write out. The read section is set
// aside for the question: the other computer's Add goes through while the
// question is still on the screen (it gives up after about 2 s, and the
// test fails, if it waits on the answer). Continue takes the section up
// again: the rows are finished when nobody wrote meanwhile, and stopped
// (and said so) when the other computer did, since what was read before
// no longer holds. After Stop, the notice that the report stopped is told
// once the read section has ended: the other computer adds again while it
// is on the screen.
TEST_F(QuietSectionsSharedTest, AnotherComputerAddsWhileThisOneAsksWhetherToStopALongReport) {
  const auto compile = [](const std::string& rows, script::CScript& report) {
    std::vector<uint8_t> bytes;
    ASSERT_NO_FATAL_FAILURE(Compile(bookgen::SpinReport(rows), "browse", bytes));
    ASSERT_EQ(report.LoadBytes("browse", "browse.ksb", bytes.data(), bytes.size()), 1);
  };
  // Rows that never end, and rows that end some 0.5 s after they began:
  // asked once after 0.3 s, they end within a second stretch.
  const std::string endless = "while (spin >= 0) { spin++; }";
  const std::string finite = "while (spin < 5) { Sleep(100); spin++; }";
  const struct Case {
    const char* what;
    const std::string& rows;
    int stop;               // the answer to "stop it?"
    bool add;               // the other computer adds while it is asked
    std::vector<int> told;  // after the question
    bool finished;          // the rows were built to their end
    bool addAtNotice;       // the other computer adds while the notice is shown
  } cases[] = {
      {"Stop", endless, core::kIdYes, true, {script::kMsgScriptStopped}, false, true},
      {"Continue, nobody wrote", finite, core::kIdNo, false, {}, true, false},
      {"Continue, the other computer wrote", finite, core::kIdNo, true, {script::kMsgScriptStoppedChanged}, false,
       false},
  };
  const std::string folder = core::Company().hdr.folder;
  // The browser's window is not shown: the rows alone are looked at.
  browsers::BrowserView* const window = browsers::Runner().view.Get();
  browsers::Runner().SetView(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script::CScript report;
    ASSERT_NO_FATAL_FAILURE(compile(c.rows, report));
    report.SetStepLimit(400'000'000);
    testing_support::Peer other([folder](testing_support::Peer& p) {
      core::Company().Close(0);
      core::Global().networkFlag = 1;
      if (core::Company().Open(folder) != 1) return 11;
      model::VouList().hooks.beforeAdd = nullptr;
      core::CSync::SetRetryPolicy(100, 20);  // gives up after about 2 s
      p.Signal();
      char go = 0;
      while (p.Await(&go, 1)) {
        CVoucher v(0);
        Payment(v, model::AccList().FindByName("Office Expenses", -1), core::Company().hdr.curDate);
        if (model::VouList().Add(v, {.skipAfterHook = true}) != 1) return 12;
        p.Signal();
      }
      core::Company().Close(0);
      return 0;
    });
    ASSERT_TRUE(other.Ready()) << "the other computer could not open the company";
    int readDepth = -1, noticeDepth = -1;
    bool added = false, addedAtNotice = false;
    std::chrono::milliseconds waited{-1};
    watch->during = [&](int id, const std::string&) {
      if (id == script::kMsgScriptStopped && c.addAtNotice && noticeDepth < 0) {
        noticeDepth = core::Sync().ReadDepth();
        const char go = 1;
        other.Go(&go, 1);
        addedAtNotice = other.Ready();
        return;
      }
      if (id != script::kMsgAskStopScript || readDepth >= 0) return;
      readDepth = core::Sync().ReadDepth();
      if (!c.add) return;
      // The question stays on the screen until the other computer says
      // its Add is done (or it gave up).
      const auto start = std::chrono::steady_clock::now();
      const char go = 1;
      other.Go(&go, 1);
      added = other.Ready();
      waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    };
    const size_t seen = watch->seen().size();
    watch->ExpectMessage(script::kMsgAskStopScript, c.stop);
    for (int id : c.told) watch->ExpectMessage(id);
    core::Global().scriptRunMs = 300;
    browsers::Runner().OpenBrowser(report, "Spin", 0);
    core::Global().scriptRunMs = core::CGlobal::kScriptRunMs;
    watch->during = nullptr;
    EXPECT_EQ(readDepth, 0) << "asked inside the report's read section (-1: never asked)";
    EXPECT_EQ(core::Sync().ReadDepth(), 0) << "the read section was not ended as it was begun";
    if (c.add) {
      EXPECT_TRUE(added) << "the other computer's write waited on the question";
      RecordProperty(std::string("wait of the other computer, ms: ") + c.what, int(waited.count()));
    }
    if (c.addAtNotice) {
      EXPECT_EQ(noticeDepth, 0) << "the notice was told inside the report's read section (-1: never told)";
      EXPECT_TRUE(addedAtNotice) << "the other computer's write waited on the notice";
    }
    std::vector<int> after;
    for (size_t i = seen; i < watch->seen().size(); ++i) after.push_back(watch->seen()[i].id);
    std::vector<int> expected = {script::kMsgAskStopScript};
    expected.insert(expected.end(), c.told.begin(), c.told.end());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(report.RunStopped(), !c.finished);
    if (c.rows == finite) {
      EXPECT_EQ(report.VarWord(report.FindVar("spin")) == 5, c.finished) << "the rows were not built to their end";
    }
    EXPECT_EQ(other.Finish(), 0);
  }
  browsers::Runner().SetView(window);
}

// An Alert in a report's rows only informs: it is told once the rows'
// read section has ended, not while every other computer's write waits.
TEST_F(QuietSectionsSharedTest, AnAlertInAReportsRowsIsToldAfterItsReadSection) {
  script::CScript report;
  std::vector<uint8_t> bytes;
  ASSERT_NO_FATAL_FAILURE(Compile(bookgen::SpinReport("Alert(\"Rows checked\");"), "browse", bytes));
  ASSERT_EQ(report.LoadBytes("browse", "browse.ksb", bytes.data(), bytes.size()), 1);
  browsers::BrowserView* const window = browsers::Runner().view.Get();
  browsers::Runner().SetView(nullptr);
  int depth = -1;
  watch->during = [&](int id, const std::string& text) {
    if (id == 0 && text == "Rows checked") depth = core::Sync().ReadDepth();
  };
  watch->ExpectMessage(0);
  browsers::Runner().OpenBrowser(report, "Spin", 0);
  watch->during = nullptr;
  browsers::Runner().SetView(window);
  EXPECT_EQ(depth, 0) << "told inside the rows' read section (-1: never told)";
}

// A bulk save whose company script runs a before-add handler that works a
// while (1.5 s here) without asking anything: the handler runs with the
// batch's section set aside, so the other computer's Add, begun while the
// handler works, goes in at once. Were the section held for the handler,
// that Add would wait the handler's length (it waited 2,127-2,279 ms on a
// 2 s handler, and no test saw it).
TEST_F(QuietSectionsSharedTest, ABulkSaveHandlerHoldsNoOtherComputerForItsLength) {
  constexpr int kHandlerMs = 1500;
  std::vector<uint8_t> bytes;
  ASSERT_NO_FATAL_FAILURE(Compile("var voucher v;\nvar integer j;\neventvoucher v;\n"
                                  "on beforevouadd { StartProgressMsg(\"Checking the row\");"
                                  " for j = 1 to 30 { Sleep(50); } EndProgressMsg(); result 1; }\n",
                                  "company", bytes));
  ASSERT_EQ(bookgen::LoadCompanyScript(bytes), "");
  const std::string folder = core::Company().hdr.folder;
  const std::string tookPath = plat::JoinPath(programDir.path(), "took.txt");
  testing_support::Peer other([&](testing_support::Peer& p) {
    core::Company().Close(0);
    core::Global().networkFlag = 1;
    if (core::Company().Open(folder) != 1) return 11;
    model::VouList().hooks.beforeAdd = nullptr;  // no script at this desk
    core::CSync::SetRetryPolicy(100, 50);       // waits 5 s before it would ask
    p.Signal();
    p.Await();
    CVoucher v(0);
    Payment(v, model::AccList().FindByName("Office Expenses", -1), core::Company().hdr.curDate);
    const auto start = std::chrono::steady_clock::now();
    if (model::VouList().Add(v, {.skipAfterHook = true}) != 1) return 12;
    const auto took = std::chrono::steady_clock::now() - start;
    testing_support::WriteFileBytes(tookPath, std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    p.Signal();
    core::Company().Close(0);
    return 0;
  });
  ASSERT_TRUE(other.Ready()) << "the other computer could not open the company";
  // The other computer begins its Add as the handler begins its work.
  struct Starting : testing_support::ScriptedHost {
    std::function<void()> handlerBegan;
    void ProgressPush(const std::string& text) override {
      ScriptedHost::ProgressPush(text);
      if (text == "Checking the row" && handlerBegan) std::exchange(handlerBegan, nullptr)();
    }
  } starting;
  int depth = -1;
  starting.handlerBegan = [&] {
    depth = core::Sync().WriteDepth();
    other.Go();
  };
  const int32_t date = core::Company().hdr.curDate;
  vouentry::BulkSaver saver(1, [&](int, CVoucher& v) { Payment(v, expenses, date); });
  ASSERT_EQ(saver.Trial(), 0);
  std::vector<char> saved;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(saver.Save(core::SectionId::kBulkVouchers, saved), 1);
  const auto saving = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_GE(saving.count(), kHandlerMs) << "the handler did not run its length";
  ASSERT_TRUE(other.Ready()) << "the other computer's Add did not end: " << other.Finish();
  EXPECT_EQ(other.Finish(), 0);
  EXPECT_EQ(depth, 0) << "the handler ran inside the batch's section";
  const int waited = std::atoi(testing_support::ReadFileBytes(tookPath).c_str());
  RecordProperty("wait of the other computer, ms", waited);
  EXPECT_LT(waited, kHandlerMs / 2) << "the other computer's Add waited on the handler";
}

}  // namespace
