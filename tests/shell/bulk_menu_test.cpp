// The Vouchers dialog's Paste, Cash Bank and Multiple Vouchers buttons run
// their commands through the application's table: each opens its dialog,
// and Cash Bank asks for the account first and offers only cash and bank
// accounts.
#include "model/accounts/acc.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

constexpr int kLstVou = 183, kPaste = 1895, kCashBank = 1896, kMultiple = 1897;

TEST_F(MastersTest, VouchersDialogButtonsOpenTheBulkDialogs) {
  shell::CKorvoApp app;
  app.RegisterCommands();
  MastersTest::joins.Reset();  // the program's join fills the dialogs the fixture did
  core::Joins joins;
  shell::JoinDialogs(joins);
  shell::JoinVoucherEntry(app, joins);
  std::vector<std::string> offered;
  script.Expect(kLstVou, [](DialogDriver& d) {
    d.Click(kPaste);
    d.Click(kCashBank);
    d.Click(kMultiple);
    d.Click(1);
  });
  script.Expect(197, [](DialogDriver& d) { d.Click(2); });
  // The account pick, then the page of the account picked, then the pick again.
  script.Expect(135, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Select Cash / Bank Account");
    for (int i = 0; i < d.dialog().GetCount(1004); ++i) offered.push_back(d.dialog().GetItemText(1004, i));
    d.Select(1004, 0);
    d.Click(1);
  });
  script.Expect(269, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText().rfind("Vouchers for '", 0), 0u);
    d.Click(2);
  });
  script.Expect(135, [](DialogDriver& d) { d.Click(2); });
  script.Expect(249, [](DialogDriver& d) { d.Click(2); });
  EXPECT_TRUE(app.Commands().Run(32776));
  ASSERT_FALSE(offered.empty());
  model::CAccList& a = model::AccList();
  for (const std::string& name : offered) {
    const int32_t acc = a.NameIndex().FindName(name);
    EXPECT_TRUE(a.IsUnder(acc, 23) || a.IsUnder(acc, 24) || a.IsUnder(acc, 32)) << name;
  }
}

}  // namespace
}  // namespace masters_test
