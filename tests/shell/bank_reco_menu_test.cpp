// korvo as its main builds it: Bank Reconciliation chosen from the Browsers
// menu had no account and named none (only "Op. Bal. 0.00"). It asks for the
// bank among the company's bank accounts, names it in its title and shows
// that bank's entries; Esc at the question ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "ids/dialogs/dialogs.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace bank_reco_menu_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kBrowser = 134;
constexpr int kParticulars = 5, kAmount = 6;  // declared columns of the Cleared mode

class BankRecoMenuTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own pick list, answered by keys
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  ModalScript script;
};

TEST_F(BankRecoMenuTest, BankReconciliationFromTheMenuHadNoAccountAndNamedNone) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
  const int union_ = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
  const int state = bookgen::AddLedgerAccount("State Bank", model::kGrpBank);
  const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
  ASSERT_GE(union_, 0);
  ASSERT_GE(state, 0);
  ASSERT_GE(party, 0);
  // A receipt into each bank, both cleared on their day.
  for (const auto& [bank, amount] : {std::pair{union_, 600.50}, std::pair{state, 250.00}}) {
    model::CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtReceipt;
    bookgen::VouGen::Line(v, bank, amount);
    bookgen::VouGen::Line(v, party, -amount);
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    ASSERT_EQ(model::VouList().SetReconDate(model::VouList().VouCount() - 1, v.hdr.date), 1);
  }

  const int reco = MenuCommand({"Browsers", "Bank Reconciliation"});
  ASSERT_NE(reco, 0);
  std::vector<std::string> offered;
  script.Expect(dlgid::lst::kDialog, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Select Bank Account");
    for (int r = 0; r < d.dialog().GetCount(dlgid::lst::SingleList); ++r)
      offered.push_back(d.dialog().GetItemText(dlgid::lst::SingleList, r));
    d.Type("State");
    Ok(d);
  });
  std::string title;
  std::vector<std::pair<std::string, std::string>> rows;  // particulars, amount
  script.Expect(kBrowser, [&](DialogDriver& d) {
    title = browsers::Runner().Current()->run.def.title;
    for (int32_t r = 0; r < browsers::BrowseDlg().RowCount(); ++r) rows.emplace_back(Cell(r, kParticulars), Cell(r, kAmount));
    Esc(d);
  });
  // Closed, it asks for the next bank; Esc ends it.
  script.Expect(dlgid::lst::kDialog, [](DialogDriver& d) { Esc(d); });
  ASSERT_TRUE(App().Commands().Run(reco));

  EXPECT_EQ(offered, (std::vector<std::string>{"State Bank", "Union Bank"})) << "the bank accounts, no other";
  EXPECT_EQ(title, "Bank Reconciliation - State Bank");
  bool stateEntry = false;
  for (const auto& [particulars, amount] : rows) {
    EXPECT_EQ(amount.find("600.50"), std::string::npos) << "Union Bank's entry in State Bank's reconciliation";
    if (particulars == "Anand Stores" && amount.find("250.00") != std::string::npos) stateEntry = true;
  }
  EXPECT_TRUE(stateEntry) << "State Bank's cleared receipt is not shown";
}

// Books without a bank account showed an empty "Select Bank Account" list
// and said nothing: they are told why and what to do, and nothing opens.
TEST_F(BankRecoMenuTest, WithoutABankAccountAnEmptyListWasShownAndNothingSaid) {
  ASSERT_EQ(OpenNewCompany("Kiran Stores"), 1);
  ASSERT_GE(bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors), 0);
  std::string said;
  script.Expect(188, [&](DialogDriver& d) {
    said = d.Text(1008);
    Enter(d);
  });
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Browsers", "Bank Reconciliation"})));
  EXPECT_NE(said.find("There is no bank account in these books"), std::string::npos) << said;
  EXPECT_NE(said.find("under the group 'Bank Accounts' (Data > Accounts)"), std::string::npos) << said;
  EXPECT_EQ(browsers::Runner().Depth(), 0);
}

}  // namespace bank_reco_menu_test
