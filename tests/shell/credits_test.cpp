// The credits dialog: without "korvo.hum" the credits roll and the dialog
// closes by itself before the fun heading; with it the fun lines follow;
// Enter closes it at any time.
#include <gtest/gtest.h>

#include "core/company/global.h"
#include "platform/sys/codec.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "shell/creditsdlg.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class CreditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    saved_ = core::Global().ProgramPath();
    core::Global().SetProgramPath(dir.path());
  }
  void TearDown() override {
    core::Global().SetProgramPath(saved_);
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  }
  testing_support::TempDir dir;
  std::string saved_;
  ModalScript script;
};

TEST_F(CreditsTest, WithoutTheCollectionTheCreditsCloseThemselves) {
  shell::CCreditsDlg dlg;
  int ticks = 0;
  script.Expect(213, [&](DialogDriver& d) {
    // The test drives the ticks itself; the dialog's own timer may have
    // ticked a few times before this runs on a loaded machine.
    d.dialog().KillTimer(100);
    while (!d.Ended() && ticks < 100000) {
      dlg.Tick();
      ++ticks;
    }
    EXPECT_FALSE(d.dialog().IsVisible(1008));  // the fun part never started
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  // Every row but the last rolls in: its pixel rows plus one tick to move on.
  const auto& rows = shell::CCreditsDlg::Credits();
  int expected = 0;
  for (size_t i = 0; i + 1 < rows.size(); ++i) expected += (rows[i].kind == 0 ? 20 : 17) + 1;
  EXPECT_LE(ticks, expected + 1);
  EXPECT_GT(ticks, expected + 1 - 20);  // at most a few timer ticks came first
}

TEST_F(CreditsTest, WithTheCollectionTheFunLinesFollowAndEnterCloses) {
  std::string bytes(10, '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  plat::PutI16(p, 0, 1);
  plat::PutI32(p, 2, 10);
  plat::PutI16(p, 6, 8);
  plat::PutI16(p, 8, 2);
  bytes += std::string("Line A\0\0Line B\0\0", 16);
  testing_support::WriteFileBytes(dir / "korvo.hum", bytes);
  shell::CCreditsDlg dlg;
  script.Expect(213, [&](DialogDriver& d) {
    EXPECT_EQ(dlg.FunLines(), (std::vector<std::string>{"Line A", "Line B"}));
    for (int i = 0; i < 5000 && !d.dialog().IsVisible(1008); ++i) dlg.Tick();
    EXPECT_TRUE(d.dialog().IsVisible(1008));
    EXPECT_FALSE(d.Ended());
    d.Key(ui::kVkReturn);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
}

}  // namespace
