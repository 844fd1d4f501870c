// korvo as its main builds it: letters to parties from the Bills Ageing's
// "Letters to Parties" mode. No shipped browser carried the letter option,
// so the Letters to Parties list and the Letter dialog could not be reached.
// Here a person opens the browser from the menu, switches the mode, presses
// Print, adds a letter in the list, picks it and prints it to a PDF file on
// the letterhead; pdftotext reads one letter per party with the party's own
// name, address and credit days, and the letter is still there after the
// company is closed and opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "ids/dialogs/masters.h"
#include "ids/dialogs/printing.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/notes/ltr.h"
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

namespace letters_program_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kBrowser = 134, kModeButton = 1065, kPickList = 135, kPickRows = 1004;

std::string PdfText(const std::string& pdf) {
  std::string out;
  EXPECT_EQ(RunTool({"pdftotext", "-layout", pdf, "-"}, out), 0) << out;
  return out;
}
int PdfPages(const std::string& pdf) {
  std::string out;
  if (RunTool({"pdfinfo", pdf}, out) != 0) return -1;
  const size_t at = out.find("\nPages:");
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 7);
}

struct Party {
  const char* name;
  const char* street;
  int creditDays;
  double bill;  // 0: no open bill
};

class LettersProgramTest : public ProgramFixture {
 protected:
  void SetUp() override {
    print::SetSystemPrintersForTest(print::SystemPrinters{{"Office Laser"}, "Office Laser"});
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
    print::SetSystemPrintersForTest(std::nullopt);
  }

  // A debtor with its address and credit days, and a sale on credit that
  // leaves a bill of `p.bill` open.
  void AddParty(const Party& p, int sales) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = p.name;
    r.parent = model::kGrpDebtors;
    model::PartyInfo info = r.Party();
    info.Addr1 = p.street;
    info.Addr2 = "Pune";
    info.crLimit = p.creditDays;
    info.billByBill = 1;
    r.SetParty(info);
    const int acc = model::AccList().AddAcc(r);
    ASSERT_GE(acc, 0) << p.name;
    if (p.bill == 0) return;
    model::CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtSales;
    v.hdr.flags = model::kVfCreateOsb;
    v.hdr.party = acc;
    bookgen::VouGen::Line(v, acc, p.bill);
    bookgen::VouGen::Line(v, sales, -p.bill);
    v.hdr.amtParty = p.bill;
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0) << p.name;
  }

  // In the Select Mode list: Down to `mode`, then OK.
  static void ChooseMode(DialogDriver& d, const std::string& mode) {
    int want = -1;
    for (int i = 0; i < d.dialog().GetCount(kPickRows); ++i)
      if (d.dialog().GetItemText(kPickRows, i) == mode) want = i;
    ASSERT_GE(want, 0) << mode;
    d.Focus(kPickRows);
    d.Key(ui::kVkHome);
    for (int i = 0; i < want; ++i) d.Key(ui::kVkDown);
    ASSERT_EQ(d.dialog().GetCurSel(kPickRows), want);
    Ok(d);
  }

  // From the letter chooser: a letter added ("Payment Reminder", its fields
  // typed), printed on the letterhead to a PDF saved as `pdf`; the pages
  // the print options gave go to `pagesOutput`.
  void ExpectLetterTypedAndPrintedToPdf(const std::string& pdf, int* pagesOutput) {
    script.Expect(dlgid::lst_ltr::kDialog, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetRowCount(dlgid::lst_ltr::List), 0) << "no letter yet";
      AltKey(d, 'A');
      ASSERT_EQ(d.dialog().GetRowCount(dlgid::lst_ltr::List), 1);
      EXPECT_EQ(d.dialog().GetCell(dlgid::lst_ltr::List, 0, 0), "Payment Reminder");
      Ok(d);  // the selected letter is the one to print
    });
    script.Expect(dlgid::ed_ltr::kDialog, [](DialogDriver& d) {
      EXPECT_NE(d.Text(dlgid::ed_ltr::Note).find("{pName}"), std::string::npos) << "the default letter";
      d.Type("Payment Reminder");
      AltKey(d, 'L');
      d.Key('A', kCtrl);
      d.Type("Dear {pName},");
      d.Key(ui::kVkReturn);
      d.Type("{pAddr1}, {pAddr2}");
      d.Key(ui::kVkReturn);
      d.Type("Your credit period is {pcrlimit} days.");
      Ok(d);
    });
    script.Expect(dlgid::br_prn_opt::kDialog, [pagesOutput](DialogDriver& d) {
      AltKey(d, 'N');  // Options: the letterhead's Printer Options
      AltKey(d, 'P');  // Print
      *pagesOutput = dynamic_cast<printing::CBrPrnOpt&>(d.dialog()).PagesOutput();
      Esc(d);
    });
    script.Expect(dlgid::prn_opt::kDialog, [](DialogDriver& d) {
      AltKey(d, 'G');  // the graphic printer list
      EXPECT_EQ(d.FocusId(), dlgid::prn_opt::Printer);
      d.Key(ui::kVkDown);
      EXPECT_EQ(ComboText(d, dlgid::prn_opt::Printer), "Save as PDF");
      Ok(d);
    });
    script.ExpectPicker("save", pdf);
  }
  // Each party with a bill open has its letter, in the rows' order, filled
  // for its own party; a party with none has no letter.
  template <size_t N>
  static void CheckOneLetterPerParty(const std::string& text, const Party (&parties)[N]) {
    size_t at = 0;
    for (const Party& p : parties) {
      SCOPED_TRACE(p.name);
      const size_t dear = text.find(std::string("Dear ") + p.name + ",");
      if (p.bill == 0) {
        EXPECT_EQ(dear, std::string::npos) << "no bill open, no letter";
        continue;
      }
      ASSERT_NE(dear, std::string::npos) << text;
      EXPECT_GE(dear, at) << "the letters follow the rows";
      at = dear;
      const size_t next = text.find("Dear ", dear + 1);
      const std::string letter = text.substr(dear, next == std::string::npos ? std::string::npos : next - dear);
      EXPECT_NE(letter.find(std::string(p.street) + ", Pune"), std::string::npos) << letter;
      EXPECT_NE(letter.find("Your credit period is " + std::to_string(p.creditDays) + " days."), std::string::npos)
          << letter;
    }
  }

  ModalScript script;
  TempDir out;
};

TEST_F(LettersProgramTest, PrintOfTheAgeingLettersModeOpensTheLettersListAndPrintsOneLetterPerParty) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders", false), 1);
  const std::string folder = core::Company().hdr.folder;
  const int sales = bookgen::AddLedgerAccount("Sales Account", model::kGrpSales);
  ASSERT_GE(sales, 0);
  const Party parties[] = {
      {"Anand Stores", "12 Mall Road", 30, 1250.50},
      {"Bharat Mart", "4 Station Road", 45, 2300.00},
      {"Chetan Agencies", "9 Park Street", 60, 815.25},
      {"Dinesh Traders", "1 Fort Lane", 15, 0},  // nothing open: no letter
  };
  for (const Party& p : parties) {
    AddParty(p, sales);
    if (HasFatalFailure()) return;
  }

  const int ageing = MenuCommand({"Browsers", "Bills Ageing"});
  ASSERT_NE(ageing, 0);
  std::vector<std::string> listed;
  script.Expect(kBrowser, [](DialogDriver& d) { d.Click(kModeButton); });  // the mode's button
  script.Expect(kPickList, [](DialogDriver& d) { ChooseMode(d, "Letters to Parties"); });
  script.Expect(kBrowser, [&](DialogDriver& d) {
    EXPECT_EQ(browsers::Runner().Current()->run.def.title, "Letters to Parties");
    for (int32_t r = 0; r < browsers::BrowseDlg().RowCount(); ++r) listed.push_back(Cell(r, 0));
    AltKey(d, 'P');  // Print: the letter chooser
    Esc(d);
  });
  int pagesOutput = -1;
  const std::string pdf = out / "letters.pdf";
  ExpectLetterTypedAndPrintedToPdf(pdf, &pagesOutput);
  ASSERT_TRUE(App().Commands().Run(ageing));
  EXPECT_EQ(listed, (std::vector<std::string>{"Anand Stores", "Bharat Mart", "Chetan Agencies"}));

  // One letter a party, each filled for its own party, on the letterhead
  // (whose band names the company).
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), 3);
  EXPECT_EQ(pagesOutput, 3);
  const std::string text = PdfText(pdf);
  ASSERT_NO_FATAL_FAILURE(CheckOneLetterPerParty(text, parties));
  EXPECT_EQ(text.find("{p"), std::string::npos) << "every field filled";
  EXPECT_NE(text.find("Sagar Traders"), std::string::npos) << "the letterhead's band";

  // Closed and opened again, the letter is in the list with its text.
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);
  script.Expect(kBrowser, [&](DialogDriver& d) {
    EXPECT_EQ(browsers::Runner().Current()->run.def.title, "Letters to Parties") << "the mode last used";
    AltKey(d, 'P');
    Esc(d);
  });
  script.Expect(dlgid::lst_ltr::kDialog, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(dlgid::lst_ltr::List), 1);
    EXPECT_EQ(d.dialog().GetCell(dlgid::lst_ltr::List, 0, 0), "Payment Reminder");
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(ageing));
  ASSERT_EQ(model::Ltr().Open(), 1);
  model::LtrRec stored;
  EXPECT_EQ(model::Ltr().Get(0, stored), 1);
  model::Ltr().Close();
  EXPECT_EQ(stored.name, "Payment Reminder");
  EXPECT_EQ(stored.text, "Dear {pName},\n{pAddr1}, {pAddr2}\nYour credit period is {pcrlimit} days.");
}

}  // namespace letters_program_test
