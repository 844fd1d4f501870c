// korvo as its main builds it: the ledger opened from a Trial Balance row named its account nowhere ("Ledger" on screen and on the
// print), and the print's preview showed only the first column band with
// nothing saying that more follow. The ledger's title names the account in
// the window and on the page printed to a PDF file; the Print dialog says
// in how many bands the columns print.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "ids/dialogs/printing.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/print/printer.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "printing/ui/brprnopt.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/run_tool.h"

namespace ledger_title_test {

using ui::testing::DialogDriver;
using namespace testing_support;  // the keys and the window's texts

constexpr int kBrowser = 134;

class LedgerTitleTest : public KeysFixture {
 protected:
  void SetUp() override {
    print::SetSystemPrintersForTest(print::SystemPrinters{{"Office Laser"}, "Office Laser"});
    KeysFixture::SetUp();
  }
  void TearDown() override {
    KeysFixture::TearDown();
    print::SetSystemPrintersForTest(std::nullopt);
  }
  TempDir out;
};

TEST_F(LedgerTitleTest, LedgerFromTheTrialBalanceNamesItsAccountOnScreenAndOnThePrint) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
  // The longest name, in the company's code page (e acute, the euro sign, an en dash).
  const std::string name = "Union Bank Caf\xE9 \x80 Current \x96 Savings Acct No. 00001";
  ASSERT_EQ(name.size(), 50u);
  const int bank = bookgen::AddLedgerAccount(name, model::kGrpBank);
  const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
  ASSERT_GE(bank, 0);
  ASSERT_GE(party, 0);
  model::CVoucher v(core::Company().hdr.curDate);
  v.hdr.type = model::kVtReceipt;
  bookgen::VouGen::Line(v, bank, 600.50);
  bookgen::VouGen::Line(v, party, -600.50);
  ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);

  const int tb = MenuCommand({"Browsers", "Trial Balance"});
  ASSERT_NE(tb, 0);
  std::string shownTitle, status;
  int bands = 0;
  script.Expect(kBrowser, [&](DialogDriver& d) {
    // A double click on the bank's row: its ledger.
    browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
    int32_t row = 0;
    while (row < dlg.RowCount() && Cell(row, 0) != name) ++row;
    ASSERT_LT(row, dlg.RowCount());
    d.Mouse(1004, ui::MouseEvent::kLeftDouble, dlg.ColumnLeft(0) + 10, dlg.RowTop(row) + dlg.RowHeight() / 2);
  });
  script.Expect(kBrowser, [&](DialogDriver& d) {
    shownTitle = browsers::Runner().Current()->run.def.title;
    AltKey(d, 'P');  // Print
    Esc(d);
  });
  script.Expect(273, [](DialogDriver& d) { Ok(d); });  // What to Print: the ledger
  script.Expect(dlgid::br_prn_opt::kDialog, [&](DialogDriver& d) {
    bands = dynamic_cast<printing::CBrPrnOpt&>(d.dialog()).Layout().Bands().count;
    status = d.Text(dlgid::br_prn_opt::Status);
    AltKey(d, 'N');  // Options: the printer
    AltKey(d, 'P');  // Print
    Esc(d);
  });
  script.Expect(dlgid::prn_opt::kDialog, [](DialogDriver& d) {
    AltKey(d, 'G');
    d.Key(ui::kVkDown);
    EXPECT_EQ(ComboText(d, dlgid::prn_opt::Printer), "Save as PDF");
    Ok(d);
  });
  const std::string pdf = out / "ledger.pdf";
  script.ExpectPicker("save", pdf);
  script.Expect(kBrowser, [](DialogDriver& d) { Esc(d); });  // back in the Trial Balance
  ASSERT_TRUE(App().Commands().Run(tb));

  EXPECT_EQ(shownTitle, "Ledger - " + name);
  ASSERT_GE(bands, 1);
  EXPECT_EQ(status, printing::PrintStatusText(false, bands));
  if (bands > 1) {
    EXPECT_NE(status.find(std::to_string(bands) + " bands"), std::string::npos) << status;
  }
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::string text;
  ASSERT_EQ(RunTool({"pdftotext", "-layout", pdf, "-"}, text), 0) << text;
  EXPECT_NE(text.find("Ledger - Union Bank Caf\u00E9 \u20AC Current \u2013 Savings Acct No. 00001"), std::string::npos) << text;
}

// Enter on a Trial Balance row, reached by typing the account's name as a
// person does, opens that account's ledger: the window takes Enter itself
// whatever button of it holds the focus when it opens.
TEST_F(LedgerTitleTest, EnterOnATrialBalanceRowOpensItsLedger) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
  const int bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
  const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
  ASSERT_GE(bank, 0);
  ASSERT_GE(party, 0);
  model::CVoucher v(core::Company().hdr.curDate);
  v.hdr.type = model::kVtReceipt;
  bookgen::VouGen::Line(v, bank, 600.50);
  bookgen::VouGen::Line(v, party, -600.50);
  ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);

  const int tb = MenuCommand({"Browsers", "Trial Balance"});
  ASSERT_NE(tb, 0);
  std::string opened, chosen;
  script.Expect(kBrowser, [&](DialogDriver& d) {
    for (char c : std::string("UNION")) d.Key(c);
    chosen = Cell(browsers::Runner().Current()->run.def.curRow, 0);
    Enter(d);
  });
  script.Expect(kBrowser, [&](DialogDriver& d) {
    opened = browsers::Runner().Current()->run.def.title;
    Esc(d);
  });
  script.Expect(kBrowser, [](DialogDriver& d) { Esc(d); });  // back in the Trial Balance
  ASSERT_TRUE(App().Commands().Run(tb));
  EXPECT_EQ(chosen, "Union Bank");
  EXPECT_EQ(opened, "Ledger - Union Bank");
}

// The status line under the preview, by compression and band count.
TEST(PrintStatusTextTest, SaysHowManyBandsTheColumnsPrintIn) {
  const struct {
    bool compressed;
    int bands;
    const char* text;
  } cases[] = {
      {false, 0, ""},
      {false, 1, ""},
      {true, 1, "Compressed Mode"},
      {false, 3, "Columns in 3 bands: scroll right for the rest"},
      {true, 2, "Compressed Mode. Columns in 2 bands: scroll right"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printing::PrintStatusText(c.compressed, c.bands), c.text);
  }
}

}  // namespace ledger_title_test
