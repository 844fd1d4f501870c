// A company script that loops hung korvo for good: after Select Company and
// OK its company-open handler ran a loop that never ends, the program sat at
// full processor and took no key, and every later open did the same. korvo
// as its main builds it, with its own windows, now asks once the script has
// run on for the stretch (Stop or Continue); Enter stops it and the company
// opens saying so; Ctrl+Break stops it without the question; and a script
// that waits on the person's box is not running on meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "script/run_watch.h"
#include "script/script.h"
#include "browsers/script_set.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tools/ksc/compiler.h"

namespace looping_script_test {

using Clock = std::chrono::steady_clock;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// The handler's loop ends by itself only after far longer than any stretch
// of these tests (tens of seconds): a watch that never fires fails the test
// instead of hanging it.
constexpr const char* kLoopingOpen = R"(var integer n;
on companyopen {
  while (n < 400000000) { n++; }
}
)";

constexpr int kMsgBox = 188, kMsgText = 1008;
constexpr int kSelectCompany = 32772;

class LoopingScriptTest : public testing_support::ProgramFixture {
 protected:
  void TearDown() override {
    core::Global().scriptRunMs = core::CGlobal::kScriptRunMs;
    ProgramFixture::TearDown();
  }
  // A company whose folder holds the compiled `source` as its script,
  // closed; its name.
  std::string CompanyWithScript(const char* source) {
    EXPECT_EQ(OpenNewCompany("Looping Traders"), 1);
    script::KsbFile f;
    std::string error;
    EXPECT_TRUE(ksc::Compile(source, "company", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    std::ofstream(plat::JoinPath(core::Global().CompanyPath(), "company.ksb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string folder = core::Company().hdr.folder;
    core::Company().Close(0);
    return folder;
  }
  // From here the program's own windows ask and tell, answered by keys.
  void UseTheProgramsWindows() { host.reset(); }
  // Select Company as a person picks it: the one company, Ctrl+Enter.
  void ExpectSelectCompany() {
    script.Expect(131, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "Looping Traders");
      testing_support::Ok(d);
    });
  }
  void ExpectStoppedNotice(int line) {
    script.Expect(kMsgBox, [line](DialogDriver& d) {
      EXPECT_EQ(d.Text(kMsgText), core::FormatMsgId(script::kMsgScriptStopped, "company", line));
      d.Key(ui::kVkReturn);
    });
  }
  void ExpectOpenAndAnswered() {
    EXPECT_TRUE(core::Company().isOpen);
    EXPECT_EQ(core::Company().hdr.name, "Looping Traders");
    App().Frame().Redraw();
    EXPECT_EQ(App().Frame().Window().Title(), "KORVO [Looping Traders - Admin]");
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u) << "a dialog expected never came";
  }

  ModalScript script;
};

TEST_F(LoopingScriptTest, SelectCompanyAsksWithinTheStretchEnterStopsAndTheCompanyOpensSayingSo) {
  // The stretch a person meets is a few seconds, well within ten.
  static_assert(core::CGlobal::kScriptRunMs >= 2000 && core::CGlobal::kScriptRunMs <= 8000);
  CompanyWithScript(kLoopingOpen);
  UseTheProgramsWindows();
  core::Global().scriptRunMs = 300;
  ExpectSelectCompany();
  Clock::time_point chosen, asked;
  script.Expect(kMsgBox, [&](DialogDriver& d) {
    asked = Clock::now();
    EXPECT_EQ(d.Text(kMsgText), core::FormatMsgId(script::kMsgAskStopScript, "company", "less than a second", 3));
    EXPECT_EQ(d.Text(ui::kIdYes), "&Stop");
    EXPECT_EQ(d.Text(ui::kIdNo), "&Continue");
    d.Key(ui::kVkReturn);  // Stop, the default
  });
  ExpectStoppedNotice(3);
  chosen = Clock::now();
  EXPECT_TRUE(App().Commands().Run(kSelectCompany));
  EXPECT_GE(asked - chosen, std::chrono::milliseconds(300));
  EXPECT_LT(asked - chosen, std::chrono::seconds(10));
  ExpectOpenAndAnswered();
  script::CScript* s = browsers::Scripts().CompanyScript();
  ASSERT_NE(s, nullptr);
  EXPECT_LT(s->VarWord(s->FindVar("n")), 400000000) << "the loop ended by itself";
}

// Ctrl+Break pressed while the handler runs: stopped at once, no question.
TEST_F(LoopingScriptTest, CtrlBreakStopsTheOpensScriptWithoutAsking) {
  CompanyWithScript(kLoopingOpen);
  UseTheProgramsWindows();
  core::Global().scriptRunMs = 60'000;
  // The keyboard's Ctrl+Break, again and again until the program has taken
  // one: the window system holds it while the script runs.
  std::atomic<bool> taken{false};
  const ui::WindowHandle frame = App().Frame().Window().Handle();
  std::thread keyboard([&] {
    for (int i = 0; i < 2000 && !taken; ++i) {
      ui::testing::QueueKey(frame, ui::kVkCancel, testing_support::kCtrl);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  struct Joined {
    std::thread& t;
    std::atomic<bool>& done;
    ~Joined() {
      done = true;
      t.join();
    }
  } joined{keyboard, taken};
  ExpectSelectCompany();
  script.Expect(kMsgBox, [&](DialogDriver& d) {
    taken = true;
    EXPECT_EQ(d.Text(kMsgText), core::FormatMsgId(script::kMsgScriptStopped, "company", 3));
    d.Key(ui::kVkReturn);
  });
  EXPECT_TRUE(App().Commands().Run(kSelectCompany));
  ExpectOpenAndAnswered();
}

// A script that shows a box and works on after it: the time the box waited
// on the person is no running on, and the stretch starts again when the
// person answered. Its work before and after the box, each shorter than the
// stretch, adds up to more than it.
TEST_F(LoopingScriptTest, TheTimeABoxWaitsOnThePersonIsNotRunningOn) {
  const std::string folder = CompanyWithScript(R"(var integer done;
on load { mymenu { menuitem "Wait" index 0 kind 0; } }
command wait {
  Sleep(250);
  Alert("Read this first");
  Sleep(250);
  done = 1;
}
)");
  ASSERT_EQ(core::Company().Open(folder), 1);
  UseTheProgramsWindows();
  core::Global().scriptRunMs = 400;
  script.Expect(kMsgBox, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kMsgText), "Read this first");
    d.Idle(700);  // the person reads
    d.Key(ui::kVkReturn);
  });
  const int wait = MenuCommand({"My Commands", "Wait"});
  ASSERT_NE(wait, 0);
  EXPECT_TRUE(App().Commands().Run(wait));
  script::CScript* s = browsers::Scripts().CompanyScript();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->VarWord(s->FindVar("done")), 1);
  EXPECT_FALSE(s->RunStopped());
  ExpectOpenAndAnswered();
}

}  // namespace looping_script_test
