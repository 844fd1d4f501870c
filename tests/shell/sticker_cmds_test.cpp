// Customize > Print Barcode Stickers: its "Sticker Format" button runs the
// format command through the menu command runner, so the format's right
// decides there as it does on the menu, and a refusal is told.
#include "core/company/comphdr.h"
#include "dialogs/cmdrunner.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

constexpr int kPrintStickers = 32883, kStickerFormat = 32862;
constexpr int kListTemplate = 225, kFormatButton = 1962, kFormatTemplate = 191;

TEST_F(MastersTest, StickerFormatButtonBypassedTheFormatRight) {
  shell::CKorvoApp app;
  app.RegisterCommands();
  MastersTest::joins.Reset();  // the program's join fills the dialogs the fixture did
  core::Joins joins;
  shell::JoinDialogs(joins);
  // As the program's start-up does: dialogs run menu commands through the table.
  dialogs::SetMenuCommandRunner([&app](int id) { return app.Commands().Run(id); });
  joins.Hold(core::Listening([] { dialogs::SetMenuCommandRunner(nullptr); }));  // ends before the app
  core::UserRec& user = core::Company().CurUser();
  const core::UserRec saved = user;
  user.maskA = 0;
  user.maskB = 0;
  ASSERT_FALSE(app.Commands().State(kStickerFormat).enabled);
  // Without the right the button opens nothing (an unscripted format dialog
  // fails the test) and says why.
  host.ExpectMessage(57727);
  script.Expect(kListTemplate, [](DialogDriver& d) {
    d.Click(kFormatButton);
    d.Click(ui::kIdCancel);
  });
  EXPECT_TRUE(app.Commands().Run(kPrintStickers));

  user.maskA = core::kRightCashCounterConfig;
  ASSERT_TRUE(app.Commands().State(kStickerFormat).enabled);
  bool opened = false;
  script.Expect(kListTemplate, [&](DialogDriver& d) {
    script.Expect(kFormatTemplate, [&](DialogDriver& f) {
      opened = true;
      f.Click(ui::kIdCancel);
    });
    d.Click(kFormatButton);
    d.Click(ui::kIdCancel);
  });
  EXPECT_TRUE(app.Commands().Run(kPrintStickers));
  EXPECT_TRUE(opened) << "with the right the button edits the format";
  user = saved;
}

}  // namespace
}  // namespace masters_test
