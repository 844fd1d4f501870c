// Customize > Report Format and Letterhead Format: Printer Options on the
// company's stationery inside exclusive use, saved to "statnopt" on OK only.
#include "core/company/global.h"
#include "printing/statn.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

constexpr int kPrinterOptions = 301, kPageWidth = 1805;

TEST_F(MastersTest, StationeryCommandsEditTheirFormatInsideExclusiveUse) {
  printing::Statn().SetDefaults();
  ASSERT_EQ(printing::Statn().Save(), 1);
  core::Global().networkFlag = 1;
  shell::CKorvoApp app;
  app.RegisterCommands();
  MastersTest::joins.Reset();  // the program's join fills the dialogs the fixture did
  core::Joins joins;
  shell::JoinDialogs(joins);

  script.Expect(kPrinterOptions, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Letterhead Format");
    EXPECT_EQ(core::Global().networkFlag, 0) << "the company is in exclusive use meanwhile";
    d.SetText(kPageWidth, "132");
    d.Click(ui::kIdOk);
  });
  host.ExpectMessage(1443, core::kIdYes);  // turn multi-user use off for the edit
  host.ExpectMessage(1186, core::kIdYes);  // and on again after it
  EXPECT_TRUE(app.Commands().Run(32819));
  EXPECT_EQ(core::Global().networkFlag, 1) << "shared again afterwards";
  printing::CStatn reread;
  ASSERT_EQ(reread.Load(), 1);
  EXPECT_EQ(reread.GetFormat(1).width, 132);
  EXPECT_EQ(reread.GetFormat(0).width, 80);

  script.Expect(kPrinterOptions, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Printer Options");
    d.SetText(kPageWidth, "40");
    d.Click(ui::kIdCancel);
  });
  host.ExpectMessage(1443, core::kIdYes);
  host.ExpectMessage(1186, core::kIdYes);
  EXPECT_TRUE(app.Commands().Run(32818));
  ASSERT_EQ(reread.Load(), 1);
  EXPECT_EQ(reread.GetFormat(0).width, 80) << "Cancel saves nothing";
  core::Global().networkFlag = 0;
}

}  // namespace
}  // namespace masters_test
