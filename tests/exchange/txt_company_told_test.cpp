// An import holds write sections: a company block's new company to the end
// of the file, a run of voucher blocks to the run's end. What it has to say
// is told once the section has ended, so no message box waits on a person
// while every other computer's write waits.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/store/journal.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "exchange/txtimport.h"
#include "model/groups/grp.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using exchange::ImportTxtCmdFile;

// Notes the write depth at each message box the import opens.
class WriteDepthAtEachBox : public testing_support::ScriptedHost {
 public:
  std::vector<std::pair<int, int>> boxes;  // message id, write depth
  int Message(int id, const std::string& text, unsigned style) override {
    boxes.emplace_back(id, core::Sync().WriteDepth());
    return ScriptedHost::Message(id, text, style);
  }
};

std::string Line(const std::string& acc, const std::string& amt) {
  return "  AccSplBeg Cmd\n    Acc Acc " + acc + "\n    Amt Amt " + amt + "\n  AccSplEnd Cmd\n";
}

TEST_F(TxtCmdTest, CompanyBlocksImportShowedItsMessagesInsideItsWriteSection) {
  const std::string company = "CompBeg Cmd\n  Name Str Told Co\n  FirstYear Int 2025\n  FirstMon Int 3\nCompEnd Cmd\n";
  // Three lines on half a paisa: the rounding moves one, which is told.
  const std::string moved = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "3.090000") +
                            Line("Profit and Loss Account", "-1.545000") +
                            Line("Profit and Loss Account", "-1.545000") + "VouEnd Cmd\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<int> told;  // 0: a free text
    int result;
  } cases[] = {
      {"lines the rounding moved", company + moved, {0}, 1},
      {"a word no block knows, after a voucher", company + moved + "Junk Str x\n", {61220, core::kMsgImportRemoved}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDepthAtEachBox watch;
    for (int id : c.told) watch.ExpectMessage(id);
    EXPECT_EQ(ImportTxtCmdFile(Write("told.txt", c.text), 0, [] { return true; }), c.result);
    std::vector<int> ids;
    for (const auto& [id, depth] : watch.boxes) {
      ids.push_back(id);
      EXPECT_EQ(depth, 0) << "message " << id << " was shown inside the import's write section";
    }
    EXPECT_EQ(ids, c.told);
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    // A file that stopped leaves no company of its own behind.
    if (c.result) EXPECT_EQ(core::Company().hdr.name, "Told Co");
    else EXPECT_FALSE(core::Company().isOpen);
  }
}

TEST_F(TxtCmdTest, VoucherRunShowedItsMessagesInsideItsWriteSection) {
  const std::string voucher = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "5.00") +
                              Line("Sales Account", "-5.00");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a word no block knows, after a voucher", voucher + "VouEnd Cmd\nJunk Str x\n"},
      {"a word no block knows, inside a voucher", voucher + "  Junk Str x\nVouEnd Cmd\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDepthAtEachBox watch;
    watch.ExpectMessage(61220);
    watch.ExpectMessage(1401);
    EXPECT_EQ(ImportTxtCmdFile(Write("run.txt", c.text), 0, [] { return true; }), 0);
    std::vector<int> ids;
    for (const auto& [id, depth] : watch.boxes) {
      ids.push_back(id);
      EXPECT_EQ(depth, 0) << "message " << id << " was shown inside the voucher run's write section";
    }
    EXPECT_EQ(ids, (std::vector<int>{61220, 1401}));
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
  }
}


// A voucher the store refused asked "Continue import?" inside the voucher
// run's write section, and a duplicate name in a company block asked inside
// the company's: every other computer's write waited on the person. Each
// question is now asked with no section held, after the refusal's reason.
TEST_F(TxtCmdTest, ImportAskedItsQuestionsInsideItsWriteSection) {
  const std::string company = "CompBeg Cmd\n  Name Str Asked Co\n  FirstYear Int 2025\n  FirstMon Int 3\nCompEnd Cmd\n";
  const std::string voucher = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "5.00") +
                              Line("Profit and Loss Account", "-5.00") + "VouEnd Cmd\n";
  const std::string account = "AccBeg Cmd\n  Name Str Asked Twice\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::pair<int, int>> told;  // message id (0: a free text), answer
    int result;
    int added;  // vouchers the file put in
  } cases[] = {
      {"a refused voucher, go on", voucher + voucher + voucher, {{0, core::kIdOk}, {1410, core::kIdYes}}, 1, 2},
      {"a refused voucher, stop", voucher + voucher + voucher,
       {{0, core::kIdOk}, {1410, core::kIdNo}, {1399, core::kIdOk}, {1401, core::kIdOk}}, 0, 0},
      {"a refused voucher in a company block, go on", company + voucher + voucher + voucher,
       {{0, core::kIdOk}, {1410, core::kIdYes}}, 1, 2},
      {"a name twice in a company block, go on", company + account + account + voucher, {{57755, core::kIdYes}}, 1, 1},
      {"a name twice in a company block, stop", company + account + account,
       {{57755, core::kIdNo}, {1399, core::kIdOk}, {core::kMsgImportRemoved, core::kIdOk}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The company's script refuses the second voucher with a word of its own.
    model::VouList().hooks.beforeAdd = [calls = 0](model::CVoucher&) mutable {
      if (++calls != 2) return 1;
      core::GetHost().Message(0, "The script refuses it", core::kMbOk | core::kMbIconInformation);
      return 0;
    };
    const int32_t before = model::VouList().VouCount();
    WriteDepthAtEachBox watch;
    for (const auto& [id, answer] : c.told) watch.ExpectMessage(id, answer);
    const int result = ImportTxtCmdFile(Write("asked.txt", c.text), 0, [] {
      core::Global().importKeepExisting = 0;  // a name met again is asked about
      core::Global().importOverwrite = 0;
      return true;
    });
    model::VouList().hooks.beforeAdd = nullptr;
    EXPECT_EQ(result, c.result);
    std::vector<std::pair<int, int>> told;
    for (const auto& [id, depth] : watch.boxes) {
      told.emplace_back(id, 0);
      EXPECT_EQ(depth, 0) << "message " << id << " was shown inside the import's write section";
    }
    ASSERT_EQ(told.size(), c.told.size());
    for (size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i].first, c.told[i].first) << "box " << i;
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    if (c.result) {
      int added = 0;
      model::CVoucher v(0);
      for (int32_t id = c.text.starts_with("CompBeg") ? 0 : before; id < model::VouList().VouCount(); ++id) {
        added += model::VouList().Read(id, v, model::kVpAll) ? 1 : 0;
      }
      EXPECT_EQ(added, c.added);
    }
  }
}

// Another computer's write waited on the "Continue import?" box until the
// person answered it. Two processes share the company: while the question
// is on screen the other's write goes through at once.
TEST_F(TxtCmdTest, OtherComputersWriteWaitedOnTheContinueQuestion) {
  const std::string folder = core::Company().hdr.folder;
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  core::Company().Close(0);
  int go[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The other computer: opens the company, then adds an account on each
    // word from the test and answers 0 once it is in.
    alarm(30);
    close(go[1]);
    close(done[0]);
    char c = 0;
    try {
      core::Global().networkFlag = 1;
      if (core::Company().Open(folder) != 1) _exit(11);
      if (write(done[1], &c, 1) != 1) _exit(12);
      for (int i = 0; read(go[0], &c, 1) == 1; ++i) {
        c = bookgen::AddLedgerAccount("Other Computer " + std::to_string(i), model::kGrpDebtors) >= 0 ? 0 : 1;
        if (write(done[1], &c, 1) != 1) _exit(12);
      }
    } catch (...) {
      _exit(13);
    }
    _exit(0);
  }
  close(go[0]);
  close(done[1]);
  pollfd ready{done[0], POLLIN, 0};
  char c = 1;
  ASSERT_EQ(poll(&ready, 1, 10000), 1);
  ASSERT_EQ(read(done[0], &c, 1), 1);
  core::Global().networkFlag = 1;
  ASSERT_EQ(core::Company().Open(folder), 1);
  // Milliseconds the other's write took; -1 when it did not finish in 5 s.
  const auto otherWrites = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    char w = 1;
    if (write(go[1], &w, 1) != 1) return -1L;
    pollfd pfd{done[0], POLLIN, 0};
    if (poll(&pfd, 1, 5000) != 1) return -1L;
    if (read(done[0], &w, 1) != 1 || w != 0) return -1L;
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
  };
  // While the question is on screen the other computer writes.
  class AskingHost : public testing_support::ScriptedHost {
   public:
    std::function<void()> whileAsked;
    int Message(int id, const std::string& text, unsigned style) override {
      if (id == 1410) whileAsked();
      return ScriptedHost::Message(id, text, style);
    }
  };
  const std::string voucher = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "5.00") +
                              Line("Profit and Loss Account", "-5.00") + "VouEnd Cmd\n";
  model::VouList().hooks.beforeAdd = [calls = 0](model::CVoucher&) mutable { return ++calls == 2 ? 0 : 1; };
  long during = -2;
  {
    AskingHost host;
    host.whileAsked = [&] { during = otherWrites(); };
    host.ExpectMessage(1410, core::kIdYes);
    // The closing rebuild, which wants the company alone, is left out.
    EXPECT_EQ(ImportTxtCmdFile(Write("other.txt", voucher + voucher + voucher), 0, [] { return true; }, false), 1);
  }
  model::VouList().hooks.beforeAdd = nullptr;
  // The write held back, if it was, ends once the import's section has.
  if (during < 0) {
    pollfd pfd{done[0], POLLIN, 0};
    if (poll(&pfd, 1, 5000) == 1) { EXPECT_EQ(read(done[0], &c, 1), 1); }
  }
  close(go[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(done[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other computer failed";
  EXPECT_GE(during, 0) << "the other computer's write waited on the question";
  EXPECT_LT(during, 100);
  EXPECT_GE(model::AccList().FindByName("Other Computer 0", 0), 0);
}

// An exception in the import's closing rebuild (the company's rebuild
// script failing) left the rebuild's no-flush span, strict reads and its
// running state on: every later change committed without its syncs, and a
// waiting file's import could not put the books back. They now end as the
// exception passes, and the waiting file's books are put back.
TEST_F(TxtCmdTest, RebuildThatThrewLeftItsNoFlushSpanOn) {
  core::Joins joins;
  exchange::JoinTxtCmd(joins);
  const std::string voucher = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "5.00") +
                              Line("Profit and Loss Account", "-5.00") + "VouEnd Cmd\n";
  const struct {
    const char* what;
    bool waiting;  // a waiting file the open imports; else a person's import
    std::string account;
  } cases[] = {{"a person's import", false, "Rebuild Thrown"}, {"a waiting file", true, "Rebuild Undone"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string account = "AccBeg Cmd\n  Name Str " + c.account + "\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n";
    const std::string path = Write("rebuild.txt", account + voucher);
    core::Company().hooks.rebuildEpilogue = [] { throw std::runtime_error("the rebuild script stopped"); };
    bool thrown = false;
    try {
      if (c.waiting) core::Company().hooks.importTxtCmdFile(path);
      else ImportTxtCmdFile(path, 0, [] { return true; });
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    core::Company().hooks.rebuildEpilogue = nullptr;
    EXPECT_TRUE(thrown) << "the exception did not come out";
    EXPECT_FALSE(core::IsNoFlush()) << "the rebuild's no-flush span stayed on";
    EXPECT_FALSE(core::IsStrictRead());
    EXPECT_FALSE(core::Global().rebuildRunning);
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    ASSERT_TRUE(core::Company().isOpen);
    // A person's import went in before the rebuild; a waiting file's is
    // undone as any failure of it.
    EXPECT_EQ(model::AccList().FindByName(c.account, 0) >= 0, !c.waiting);
  }
}

// An exception that is none of the import's own (no memory, a company's
// script or a cash counter's importer failing) passes through the import;
// what the import held to tell until its write section ended is told all
// the same, once, after the section.
TEST_F(TxtCmdTest, ForeignExceptionLeavingTheImportDroppedItsHeldMessages) {
  const std::string company = "CompBeg Cmd\n  Name Str Told Co\n  FirstYear Int 2025\n  FirstMon Int 3\nCompEnd Cmd\n";
  const std::string voucher = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "5.00") +
                              Line("Profit and Loss Account", "-5.00") + "VouEnd Cmd\n";
  const std::string said = "Checked by the company's script";
  const auto say = [&] { core::GetHost().Message(0, said, core::kMbOk | core::kMbIconInformation); };
  // The script says its word on the first voucher added and fails on the
  // second; the cash counter's importer says it and fails at once.
  const auto scriptFailing = [&](std::function<void()> fail) {
    return [say, fail, added = 0](model::CVoucher&, int32_t) mutable {
      if (++added == 1) say();
      else fail();
    };
  };
  const std::function<void()> noMemory = [] { throw std::bad_alloc(); };
  const std::function<void()> scriptError = [] { throw std::runtime_error("the script stopped"); };
  const struct {
    const char* what;
    std::string text;
    bool script;  // else the cash counter block fails
    std::function<void()> fail;
    const std::type_info& thrown;
  } cases[] = {
      {"the open company's voucher run, a script failing", voucher + voucher, true, scriptError,
       typeid(std::runtime_error)},
      {"a company block's voucher run, no memory", company + voucher + voucher, true, noMemory, typeid(std::bad_alloc)},
      {"a company block, a cash counter block failing", company + "CcBeg Cmd\nCcEnd Cmd\n", false, scriptError,
       typeid(std::runtime_error)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exchange::CTxtCmd& r = exchange::TxtCmd();
    if (c.script) {
      model::VouList().hooks.afterAdd = scriptFailing(c.fail);
    } else {
      r.seams.importCashCounter = [&](exchange::CTxtCmd&) {
        say();
        c.fail();
      };
    }
    WriteDepthAtEachBox watch;
    watch.AllowMessage(0);
    const std::type_info* thrown = nullptr;
    try {
      ImportTxtCmdFile(Write("foreign.txt", c.text), 0, [] { return true; });
    } catch (const std::exception& e) {
      thrown = &typeid(e);
    }
    ASSERT_NE(thrown, nullptr) << "the exception did not come out of the import";
    EXPECT_EQ(*thrown, c.thrown);
    EXPECT_EQ(watch.boxes, (std::vector<std::pair<int, int>>{{0, 0}})) << "told once, outside the write section";
    for (const auto& s : watch.seen()) EXPECT_EQ(s.text, said);
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    model::VouList().hooks.afterAdd = nullptr;
    r.seams.importCashCounter = nullptr;
  }
}

// The handles this process holds open on `path`.
int OpenHandles(const std::string& path) {
  int n = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(fd.path(), ec) == path) ++n;
  }
  return n;
}

// Follows the depth of the progress indicator.
class ProgressDepth : public testing_support::ScriptedHost {
 public:
  int depth = 0;
  void ProgressPush(const std::string& text) override {
    ++depth;
    ScriptedHost::ProgressPush(text);
  }
  void ProgressPop() override { --depth; }
  void ProgressReset() override { depth = 0; }
};

// An exception that is none of the import's own left the import's state
// on: the no-flush span (every later write committed without a sync), the
// importing state, the file open, the progress shown, and the books as the
// failed import left them. It now leaves them as a refused import does,
// and still comes out.
TEST_F(TxtCmdTest, ForeignExceptionLeftTheImportsNoFlushFileAndBooksBehind) {
  core::Joins joins;
  exchange::JoinTxtCmd(joins);
  const std::string company = "CompBeg Cmd\n  Name Str Left Co\n  FirstYear Int 2025\n  FirstMon Int 3\nCompEnd Cmd\n";
  const std::string account = "AccBeg Cmd\n  Name Str Foreign Gone\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n";
  const std::string voucher = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "5.00") +
                              Line("Profit and Loss Account", "-5.00") + "VouEnd Cmd\n";
  const std::string counter = "CcBeg Cmd\nCcEnd Cmd\n";
  enum How { kAsked, kWaiting, kSilent };
  const struct {
    const char* what;
    How how;  // a person's import, a waiting file the open imports, a silent import
    std::string text;
    bool script;  // the company's script fails on the second voucher; else the cash counter block
    bool noMemory;
    bool kept;  // the account read before the throw stays, as after the import's own failure
  } cases[] = {
      {"a person's import, a script failing", kAsked, account + voucher + voucher, true, false, false},
      {"a person's import, no memory in a cash counter block", kAsked, account + counter, false, true, false},
      {"a waiting file, a script failing", kWaiting, account + voucher + voucher, true, false, false},
      {"a silent import, no memory", kSilent, account + counter, false, true, true},
      {"a company block, a script failing", kAsked, company + account + voucher + voucher, true, false, true},
  };
  int later = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exchange::CTxtCmd& r = exchange::TxtCmd();
    const auto fail = [&c] {
      if (c.noMemory) throw std::bad_alloc();
      throw std::runtime_error("the script stopped");
    };
    if (c.script) {
      model::VouList().hooks.afterAdd = [fail, added = 0](model::CVoucher&, int32_t) mutable {
        if (++added == 2) fail();
      };
    } else {
      r.seams.importCashCounter = [fail](exchange::CTxtCmd&) { fail(); };
    }
    ProgressDepth watch;
    const std::string path = Write("left.txt", c.text);
    const int32_t lastDate = model::VouList().LastVoucherDate();
    const std::type_info* thrown = nullptr;
    try {
      if (c.how == kAsked) ImportTxtCmdFile(path, 0, [] { return true; });
      else if (c.how == kWaiting) core::Company().hooks.importTxtCmdFile(path);
      else ImportTxtCmdFile(path, 1);
    } catch (const std::exception& e) {
      thrown = &typeid(e);
    }
    model::VouList().hooks.afterAdd = nullptr;
    r.seams.importCashCounter = nullptr;
    ASSERT_NE(thrown, nullptr) << "the exception did not come out of the import";
    EXPECT_EQ(*thrown, c.noMemory ? typeid(std::bad_alloc) : typeid(std::runtime_error));
    EXPECT_FALSE(core::IsNoFlush()) << "the import's no-flush span stayed on";
    EXPECT_EQ(core::Global().importing, 0);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(OpenHandles(path), 0) << "the file stayed open";
    EXPECT_EQ(watch.depth, 0) << "the progress indicator stayed";
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    ASSERT_TRUE(core::Company().isOpen);
    EXPECT_EQ(model::AccList().FindByName("Foreign Gone", 0) >= 0, c.kept) << "the books are not as a failure leaves them";
    // The first voucher went in before the script failed on the second.
    if (c.script && !c.kept) {
      EXPECT_EQ(model::VouList().LastVoucherDate(), lastDate) << "the voucher stayed";
    }
    // A later change is made durable at its commit (journaled, or its
    // files synced), as any other: the import's commits leave the syncs to
    // the import's end.
    const auto durable = [] { return core::Journal().counts().journaled + core::Journal().counts().direct; };
    const uint64_t before = durable();
    ASSERT_GE(bookgen::AddLedgerAccount("Later " + std::to_string(++later), model::kGrpDebtors), 0);
    EXPECT_GT(durable(), before) << "a later change was committed without a sync";
  }
}


// An exception while the import took its safety copy (a company's script
// failing as the company closed or opened again) left the company closed or
// a stray archive behind that a later failure could put back. The company
// is now open as the import found it, no archive stays, and nothing was read.
TEST_F(TxtCmdTest, SafetyCopyThatThrewLeftTheCompanyClosedOrAnArchive) {
  const std::string account = "AccBeg Cmd\n  Name Str Never Read\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n";
  const std::string folder = core::Company().hdr.folder;
  const struct {
    const char* what;
    bool atClose;  // the scripts freed as the company closes; else the company's open script
  } cases[] = {{"at the open after the copy", false}, {"at the close", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::CCompany::Hooks& hooks = core::Company().hooks;
    int calls = 0;
    if (c.atClose) {
      hooks.freeScripts = [&calls] {
        if (++calls == 1) throw std::bad_alloc();
      };
    } else {
      hooks.onCompanyOpen = [&calls] {
        if (++calls == 1) throw std::runtime_error("the open script stopped");
      };
    }
    const std::string path = Write("copy.txt", account);
    ProgressDepth watch;
    bool thrown = false;
    try {
      ImportTxtCmdFile(path, 0, [] { return true; });
    } catch (const std::exception&) {
      thrown = true;
    }
    hooks.freeScripts = nullptr;
    hooks.onCompanyOpen = nullptr;
    EXPECT_TRUE(thrown) << "the exception did not come out";
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(core::Company().isOpen) << "the company stayed closed";
    EXPECT_EQ(core::Company().hdr.folder, folder);
    for (const auto& e : std::filesystem::recursive_directory_iterator(data.path())) {
      EXPECT_NE(e.path().extension(), ".bku") << "a safety copy stayed: " << e.path();
    }
    EXPECT_LT(model::AccList().FindByName("Never Read", 0), 0);
    EXPECT_GE(model::AccList().FindByName("Cash", 0), 0);
    EXPECT_FALSE(core::IsNoFlush());
    EXPECT_EQ(core::Global().importing, 0);
    EXPECT_FALSE(exchange::TxtCmd().IsOpen());
    EXPECT_EQ(watch.depth, 0);
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
  }
}

// A held message whose box threw (a host failing) while the import ended
// its section dropped the messages held after it; one that threw while
// another exception left the import ended the program. The rest are now
// told, and the first exception comes out. (The messages are raised where
// the run's section is held: the status panes' refresh after each voucher.
// The company script's handlers run with the section set aside, and what
// they show is shown at once.)
TEST_F(TxtCmdTest, HeldMessageBoxThatThrewDroppedTheRestOrEndedTheProgram) {
  const std::string voucher = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "5.00") +
                              Line("Profit and Loss Account", "-5.00") + "VouEnd Cmd\n";
  class FailingBoxHost : public testing_support::ScriptedHost {
   public:
    std::vector<std::string> shown;
    int Message(int id, const std::string& text, unsigned style) override {
      shown.push_back(text);
      if (text == "first") throw std::length_error("the box failed");
      return ScriptedHost::Message(id, text, style);
    }
  };
  const struct {
    const char* what;
    bool refreshFails;  // the refresh throws on the third voucher
    const std::type_info& thrown;
  } cases[] = {
      {"the box throws as the run ends", false, typeid(std::length_error)},
      {"the box throws while another exception leaves", true, typeid(std::runtime_error)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int depth = -1;
    model::VouList().hooks.refreshPanes = [&c, &depth, added = 0]() mutable {
      ++added;
      depth = core::Sync().WriteDepth();
      if (added == 3 && c.refreshFails) throw std::runtime_error("the refresh failed");
      core::GetHost().Message(0, added == 1 ? "first" : "second", core::kMbOk | core::kMbIconInformation);
    };
    const std::type_info* thrown = nullptr;
    std::vector<std::string> shown;
    {
      FailingBoxHost host;
      host.AllowMessage(0);
      try {
        ImportTxtCmdFile(Write("box.txt", voucher + voucher + voucher), 0, [] { return true; }, false);
      } catch (const std::exception& e) {
        thrown = &typeid(e);
      }
      shown = host.shown;
    }
    model::VouList().hooks.refreshPanes = nullptr;
    EXPECT_EQ(depth, 1) << "raised while the run's section was held";
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(*thrown, c.thrown);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "first");
    EXPECT_EQ(shown[1], "second") << "the message held after the one that threw was dropped";
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    EXPECT_FALSE(core::IsNoFlush());
    ASSERT_TRUE(core::Company().isOpen);
  }
}
}  // namespace
}  // namespace txt_test
