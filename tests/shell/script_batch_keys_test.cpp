// A company script's year-end batch (its own StartExclusive section) in
// korvo as its main builds it, with its own windows, in a company nobody
// else has open. It was undone after five seconds, unasked; now it works on
// far past the stretch with no box, and the status line names Ctrl+Break;
// Ctrl+Break pressed then stops it and rolls the whole batch back: every
// file of the company is as it was before the job, and the box says so.
// What the script asks inside its batch (an amount) is shown with the batch
// held and returns what the person types; another computer's write waits
// on the batch meanwhile, with its "Data Locking" question, and goes in
// whole once the batch has ended.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>
#include <vector>

#include "browsers/script_set.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "ids/dialogs/dialogs.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/vouchers/store/voulist.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "platform/sys/fs.h"
#include "platform/sys/tick.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "script/run_watch.h"
#include "script/script.h"
#include "testdata/two_desks.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tools/ksc/compiler.h"

// Qt's own headers last: the word it takes for a keyword ("slots") names
// members of the headers above, whichever file of a unity batch is first.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace script_batch_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kMsgBox = 188, kMsgText = 1008;
// A stretch a batch of 750 ms passes over thirty times.
constexpr int kStretchMs = 20;

// The files of the locking protocol and the commit journal move with every
// section, an undone one too; every other file is the company's.
bool MovesWithEverySection(const std::string& name) {
  return name == "sync" || name == "commits" || name == "journal" || name == "access" || name == "qlock";
}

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

// Looks at the status line as the person does, on the program's thread: a
// helper thread posts it an event every 10 ms, which the program takes with
// its other waiting events (a running script takes them at each look at the
// keys; timers and input are held back then).
class StatusLineLook : public QObject {
 public:
  explicit StatusLineLook(std::function<void()> look) : look_(std::move(look)) {
    ticker_ = std::thread([this] {
      for (int i = 0; i < 3000 && !done_; ++i) {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }
  ~StatusLineLook() override {
    done_ = true;
    ticker_.join();
    QCoreApplication::removePostedEvents(this);
  }
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    look_();
    return true;
  }

 private:
  std::function<void()> look_;
  std::atomic<bool> done_{false};
  std::thread ticker_;
};

class ScriptBatchKeysTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(OpenNewCompany("Batch Traders"), 1);
    core::Global().scriptRunMs = kStretchMs;
  }
  void TearDown() override {
    core::Global().scriptRunMs = core::CGlobal::kScriptRunMs;
    ProgramFixture::TearDown();
  }
  // The company script with the "Year End" command of `rounds` rounds of
  // 25 ms after its writes, loaded by the company's next open; the
  // command's id in the menu.
  int LoadYearEnd(int rounds) {
    const std::string group = model::GrpList().GetName(model::kGrpExpIndirect);
    return LoadCommand("var boolean ok, ended;\nvar account made;\nvar integer i, done;\n"
                       "command yearend {\n"
                       "  ok = StartExclusive();\n"
                       "  made = CreateAccount(\"Year End Reserve\", \"" + group + "\", 0.0);\n"
                       "  for i = 1 to " + std::to_string(rounds) + " { Sleep(25); }\n"
                       "  ended = EndExclusive();\n"
                       "  done = 1;\n"
                       "}\n");
  }
  // The company script whose batch asks the opening of the account it
  // makes ("H Batch"), then works `rounds` rounds of 25 ms.
  int LoadOpeningBatch(int rounds) {
    const std::string group = model::GrpList().GetName(model::kGrpExpIndirect);
    return LoadCommand("var boolean ok, ended;\nvar account made;\nvar amount opening;\nvar integer i, done;\n"
                       "command yearend {\n"
                       "  ok = StartExclusive();\n"
                       "  opening = AcceptAmount(\"Opening\", 5);\n"
                       "  made = CreateAccount(\"H Batch\", \"" + group + "\", opening);\n"
                       "  for i = 1 to " + std::to_string(rounds) + " { Sleep(25); }\n"
                       "  ended = EndExclusive();\n"
                       "  done = 1;\n"
                       "}\n");
  }
  // `source`'s command "yearend" as "Year End" in My Commands, loaded by the
  // company's next open; the command's id in the menu.
  int LoadCommand(const std::string& commands) {
    const std::string source = "on load { mymenu { menuitem \"Year End\" index 0 kind 0; } }\n" + commands;
    script::KsbFile f;
    std::string error;
    EXPECT_TRUE(ksc::Compile(source, "company", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    std::ofstream(plat::JoinPath(core::Global().CompanyPath(), "company.ksb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string folder = core::Company().hdr.folder;
    core::Company().Close(0);
    EXPECT_EQ(core::Company().Open(folder), 1);
    host.reset();  // from here the program's own windows ask and tell, answered by keys
    return MenuCommand({"My Commands", "Year End"});
  }
  // The opening of the live account named `name`; NaN when there is none.
  static double OpeningOf(const std::string& name) {
    const int acc = model::AccList().FindByName(name, -1);
    model::AccRec r;
    if (acc < 0 || !model::AccList().IsLive(acc) || model::AccList().GetAcc(acc, r) != 1) return std::nan("");
    return r.opBal;
  }
  script::CScript& Script() { return *browsers::Scripts().CompanyScript(); }
  int32_t Var(const char* name) { return Script().VarWord(Script().FindVar(name)); }
  std::string StatusLine() { return App().Frame().Window().ProgressText(); }
  // Every file of the company is as it was `before` the job.
  static void ExpectFilesAsBefore(const std::string& folder, const std::map<std::string, std::string>& before) {
    const std::map<std::string, std::string> after = CompanyFiles(folder);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
      auto it = after.find(name);
      EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " differs from before the job";
    }
  }
  void ExpectNoDialogLeft() {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u) << "a dialog expected never came";
  }

  ModalScript script;
};

TEST_F(ScriptBatchKeysTest, ABatchRunsToItsEndWithCtrlBreakNamedOnTheStatusLine) {
  const int yearEnd = LoadYearEnd(30);
  ASSERT_NE(yearEnd, 0);
  std::vector<std::string> shown;
  {
    StatusLineLook look([&] {
      const std::string text = StatusLine();
      if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    });
    EXPECT_TRUE(App().Commands().Run(yearEnd));
  }
  EXPECT_EQ(Var("done"), 1) << "the batch was stopped";
  EXPECT_EQ(Var("ended"), 1);
  EXPECT_TRUE(model::AccList().IsLive(Var("made")));
  ASSERT_FALSE(shown.empty()) << "nothing on the status line while the batch ran";
  EXPECT_EQ(shown.front(), core::FormatMsgId(script::kMsgScriptBatch, "company", "less than a second"));
  EXPECT_NE(shown.front().find("Ctrl+Break"), std::string::npos);
  EXPECT_TRUE(StatusLine().empty()) << "the batch's text stayed after it";
  ExpectNoDialogLeft();  // no box while it ran, nor after
}

// The person reads the status line and presses Ctrl+Break: the batch stops
// at once, the stop is told once it is rolled back, and nothing of it stays.
TEST_F(ScriptBatchKeysTest, CtrlBreakByKeysRollsTheWholeBatchBack) {
  const int yearEnd = LoadYearEnd(400);  // ten seconds unless stopped
  ASSERT_NE(yearEnd, 0);
  const std::string folder = core::Global().CompanyPath();
  const int accounts = model::AccList().GetRecCount();
  const std::map<std::string, std::string> before = CompanyFiles(folder);
  const ui::WindowHandle frame = App().Frame().Window().Handle();
  bool pressed = false;
  StatusLineLook look([&] {
    if (pressed || StatusLine().find("Ctrl+Break") == std::string::npos) return;
    pressed = true;
    ui::testing::QueueKey(frame, ui::kVkCancel, testing_support::kCtrl);
  });
  script.Expect(kMsgBox, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kMsgText), core::FormatMsgId(script::kMsgBatchBroken, "company", 8));
    d.Key(ui::kVkReturn);
  });
  EXPECT_TRUE(App().Commands().Run(yearEnd));
  EXPECT_TRUE(pressed) << "Ctrl+Break never named on the status line";
  EXPECT_EQ(Var("done"), 0);
  EXPECT_LT(Var("i"), 400) << "the batch ran to its end";
  EXPECT_EQ(model::AccList().GetRecCount(), accounts) << "the account the batch made is still there";
  ExpectFilesAsBefore(folder, before);
  ExpectNoDialogLeft();
}

// The batch asks the opening of the account it makes: a company script's
// StartExclusive, AcceptAmount("Opening", 5), CreateAccount with the answer,
// EndExclusive. The prompt was never shown inside the batch and the account
// was made with the 5.00 nobody typed; now it is shown with the batch held,
// the person types 1234.50, and that is the account's opening, there after
// the company opens again.
TEST_F(ScriptBatchKeysTest, AnAmountTheBatchAsksIsShownAndWhatThePersonTypesIsKept) {
  const int yearEnd = LoadOpeningBatch(0);
  ASSERT_NE(yearEnd, 0);
  int depth = -1;
  script.Expect(dlgid::accept::kDialog, [&](DialogDriver& d) {
    depth = core::Sync().WriteDepth();
    EXPECT_EQ(d.dialog().GetWindowText(), "Opening");
    EXPECT_EQ(d.Text(dlgid::accept::Field), "5.00");
    d.Key('A', testing_support::kCtrl);
    d.Type("1234.50");
    d.Key(ui::kVkReturn);
  });
  EXPECT_TRUE(App().Commands().Run(yearEnd));
  EXPECT_EQ(depth, 1) << "the prompt was not shown with the batch held";
  EXPECT_EQ(Var("done"), 1) << "the batch did not run to its end";
  EXPECT_EQ(Var("ended"), 1) << "the batch was gone before its EndExclusive";
  EXPECT_EQ(OpeningOf("H Batch"), 1234.50);
  ExpectNoDialogLeft();
  const std::string folder = core::Company().hdr.folder;
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_EQ(OpeningOf("H Batch"), 1234.50) << "the batch's account is not in the books as typed";
}

// Asked and answered, the batch works on; Ctrl+Break then still rolls all
// of it back, the account made with the answer too, and the box says that
// the batch was undone.
TEST_F(ScriptBatchKeysTest, CtrlBreakAfterTheBatchAskedStillRollsItAllBack) {
  const int yearEnd = LoadOpeningBatch(400);  // ten seconds unless stopped
  ASSERT_NE(yearEnd, 0);
  const std::string folder = core::Global().CompanyPath();
  const std::map<std::string, std::string> before = CompanyFiles(folder);
  const ui::WindowHandle frame = App().Frame().Window().Handle();
  script.Expect(dlgid::accept::kDialog, [](DialogDriver& d) {
    d.Key('A', testing_support::kCtrl);
    d.Type("1234.50");
    d.Key(ui::kVkReturn);
  });
  bool pressed = false;
  StatusLineLook look([&] {
    if (pressed || StatusLine().find("Ctrl+Break") == std::string::npos) return;
    pressed = true;
    ui::testing::QueueKey(frame, ui::kVkCancel, testing_support::kCtrl);
  });
  script.Expect(kMsgBox, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kMsgText), core::FormatMsgId(script::kMsgBatchBroken, "company", 10));
    d.Key(ui::kVkReturn);
  });
  EXPECT_TRUE(App().Commands().Run(yearEnd));
  EXPECT_TRUE(pressed) << "Ctrl+Break never named on the status line";
  EXPECT_GE(Var("made"), 0) << "the account was not made before the stop";
  EXPECT_EQ(Var("done"), 0);
  EXPECT_TRUE(std::isnan(OpeningOf("H Batch"))) << "the account the batch made with the answer is still there";
  ExpectFilesAsBefore(folder, before);
  ExpectNoDialogLeft();
}

// The status line says Ctrl+Break stops the script; the person presses it
// while the batch's prompt is on the screen. The prompt's own loop ate the
// key and the batch ran on to its end. Now the press is kept: once the
// prompt is answered the run stops, and the whole batch is rolled back.
TEST_F(ScriptBatchKeysTest, CtrlBreakPressedInTheBatchsPromptStopsItOnceAnswered) {
  const int yearEnd = LoadOpeningBatch(100);  // 2.5 seconds unless stopped
  ASSERT_NE(yearEnd, 0);
  const std::string folder = core::Global().CompanyPath();
  const std::map<std::string, std::string> before = CompanyFiles(folder);
  script.Expect(dlgid::accept::kDialog, [](DialogDriver& d) {
    d.Key(ui::kVkCancel, testing_support::kCtrl);
    d.Key('A', testing_support::kCtrl);
    d.Type("1234.50");
    d.Key(ui::kVkReturn);
  });
  script.Expect(kMsgBox, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kMsgText).rfind(core::FormatMsgId(script::kMsgBatchBroken, "company", 0).substr(0, 20), 0), 0u)
        << d.Text(kMsgText);
    d.Key(ui::kVkReturn);
  });
  EXPECT_TRUE(App().Commands().Run(yearEnd));
  EXPECT_EQ(Var("done"), 0) << "the batch ran on to its end";
  EXPECT_EQ(Var("i"), 0) << "the batch worked on after the prompt";
  EXPECT_TRUE(std::isnan(OpeningOf("H Batch"))) << "the account the batch made with the answer is still there";
  ExpectFilesAsBefore(folder, before);
  ExpectNoDialogLeft();
}

// SelectAccounts opened with every account ticked, and OK untouched
// returned them all. Every entry starts unticked: OK untouched chooses
// none; Select All (Alt+S) and OK chooses every one.
TEST_F(ScriptBatchKeysTest, SelectAccountsStartsWithNothingTicked) {
  const int command = LoadCommand(
      "var integer cnt;\n"
      "command yearend {\n"
      "  cnt = SelectAccounts();\n"
      "}\n");
  ASSERT_NE(command, 0);
  // No batch here: the program's own stretch, which a test's pick list
  // does not pass.
  core::Global().scriptRunMs = core::CGlobal::kScriptRunMs;
  const struct {
    const char* what;
    bool all;
  } cases[] = {{"OK untouched", false}, {"Select All", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int rows = -1;
    script.Expect(dlgid::lst::kDialog, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Select Accounts");
      rows = d.dialog().GetCount(dlgid::lst::MultiList);
      ASSERT_GT(rows, 1);
      for (int row = 0; row < rows; ++row)
        EXPECT_FALSE(d.dialog().IsItemSelected(dlgid::lst::MultiList, row)) << "row " << row << " starts ticked";
      d.Focus(dlgid::lst::MultiList);
      if (c.all) testing_support::AltKey(d, 'S');
      testing_support::Ok(d);
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_TRUE(App().Commands().Run(command));
    EXPECT_EQ(Var("cnt"), c.all ? rows : 0);
    ExpectNoDialogLeft();
  }
}

// Another computer shares the company. While the batch's prompt is on the
// screen, its payment waits on the batch as on any exclusive use, asking
// its "Data Locking" question (answered Retry), and is neither refused nor
// written into the batch: once the person has answered and the batch has
// ended, the payment goes in, and the books hold both.
TEST_F(ScriptBatchKeysTest, AnotherComputerWaitsOnTheBatchWhileItAsks) {
  ASSERT_GE(bookgen::AddLedgerAccount("Office Expenses", model::kGrpExpIndirect), 0);
  bookgen::ShareCompany();
  const int yearEnd = LoadOpeningBatch(0);
  ASSERT_NE(yearEnd, 0);
  ASSERT_EQ(core::Company().hdr.multiUser, 1);
  const std::string folder = core::Company().hdr.folder;
  const std::string began = plat::JoinPath(programDir.path(), "began"), done = plat::JoinPath(programDir.path(), "done");
  const int vouchers = model::VouList().VouCount();
  testing_support::Peer other([&](testing_support::Peer& p) {
    // The other computer's own host: Retry whenever it is asked, counted.
    struct Waiting final : core::Host {
      int asked = 0, told = 0;
      int Message(int, const std::string&, unsigned) override { return ++told, core::kIdOk; }
      bool RetryLocking(const std::string&) override { return ++asked, true; }
      bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
      [[noreturn]] void Fatal(const std::string&) override { _exit(3); }
    } waiting;
    core::SetHost(&waiting);
    core::Company().Close(0);
    core::Global().networkFlag = 1;
    if (core::Company().Open(folder) != 1) return 11;
    model::VouList().hooks.beforeAdd = nullptr;  // no person at this desk
    core::CSync::SetRetryPolicy(10, 20);        // the question every 200 ms of waiting
    p.Signal();
    p.Await();
    model::CVoucher v(0);
    bookgen::Payment(v, model::AccList().FindByName("Office Expenses", -1), core::Company().hdr.curDate);
    testing_support::WriteFileBytes(began, "");
    const uint32_t start = plat::TickMs();
    const int added = model::VouList().Add(v, {.skipAfterHook = true});
    const uint32_t took = plat::TickMs() - start;
    testing_support::WriteFileBytes(done, std::to_string(added) + " " + std::to_string(took) + " " +
                                              std::to_string(waiting.asked) + " " + std::to_string(waiting.told));
    p.Signal();
    core::Company().Close(0);
    return 0;
  });
  ASSERT_TRUE(other.Ready()) << "the other computer could not open the company";
  bool prompted = false, waitedOnScreen = false;
  script.Expect(dlgid::accept::kDialog, [&](DialogDriver& d) {
    prompted = true;
    other.Go();
    // The other computer's Add has begun; it has not ended while the
    // prompt stays on the screen.
    for (int i = 0; i < 500 && !plat::FileExists(began); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    waitedOnScreen = plat::FileExists(began) && !plat::FileExists(done);
    d.Key('A', testing_support::kCtrl);
    d.Type("1234.50");
    d.Key(ui::kVkReturn);
  });
  EXPECT_TRUE(App().Commands().Run(yearEnd));
  ASSERT_TRUE(prompted) << "the batch's prompt was not shown";
  EXPECT_EQ(Var("ended"), 1);
  ASSERT_TRUE(other.Ready()) << "the other computer's Add never ended";
  EXPECT_EQ(other.Finish(), 0);
  EXPECT_TRUE(waitedOnScreen) << "the other computer's Add did not wait while the prompt was shown";
  int added = 0, took = 0, asked = 0, told = -1;
  std::istringstream(testing_support::ReadFileBytes(done)) >> added >> took >> asked >> told;
  EXPECT_EQ(added, 1) << "the other computer's payment was refused";
  EXPECT_GE(took, 500) << "the other computer's payment did not wait on the batch";
  EXPECT_GE(asked, 1) << "the other computer was not asked its wait question";
  EXPECT_EQ(told, 0) << "the other computer was told something";
  ExpectNoDialogLeft();
  // Both are in the books, as the next open reads them.
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_EQ(model::VouList().VouCount(), vouchers + 1);
  EXPECT_EQ(OpeningOf("H Batch"), 1234.50);
}

}  // namespace script_batch_keys_test
