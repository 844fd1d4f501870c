// A company script's year-end batch (its own StartExclusive section) in
// korvo as its main builds it, with its own windows, in a company nobody
// else has open. It was undone after five seconds, unasked; now it works on
// far past the stretch with no box, and the status line names Ctrl+Break;
// Ctrl+Break pressed then stops it and rolls the whole batch back: every
// file of the company is as it was before the job.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "browsers/script_set.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "script/run_watch.h"
#include "script/script.h"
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
    const std::string source = "var boolean ok, ended;\nvar account made;\nvar integer i, done;\n"
                               "on load { mymenu { menuitem \"Year End\" index 0 kind 0; } }\n"
                               "command yearend {\n"
                               "  ok = StartExclusive();\n"
                               "  made = CreateAccount(\"Year End Reserve\", \"" + group + "\", 0.0);\n"
                               "  for i = 1 to " + std::to_string(rounds) + " { Sleep(25); }\n"
                               "  ended = EndExclusive();\n"
                               "  done = 1;\n"
                               "}\n";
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
  script::CScript& Script() { return *browsers::Scripts().CompanyScript(); }
  int32_t Var(const char* name) { return Script().VarWord(Script().FindVar(name)); }
  std::string StatusLine() { return App().Frame().Window().ProgressText(); }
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
    EXPECT_EQ(d.Text(kMsgText), core::FormatMsgId(script::kMsgScriptStopped, "company", 8));
    d.Key(ui::kVkReturn);
  });
  EXPECT_TRUE(App().Commands().Run(yearEnd));
  EXPECT_TRUE(pressed) << "Ctrl+Break never named on the status line";
  EXPECT_EQ(Var("done"), 0);
  EXPECT_LT(Var("i"), 400) << "the batch ran to its end";
  EXPECT_EQ(model::AccList().GetRecCount(), accounts) << "the account the batch made is still there";
  const std::map<std::string, std::string> after = CompanyFiles(folder);
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " differs from before the job";
  }
  ExpectNoDialogLeft();
}

}  // namespace script_batch_keys_test
