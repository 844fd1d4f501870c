// korvo as its main builds it, printing to PDF files through the "Save as
// PDF" printer: the Trial Balance chosen for it in the Print dialog's
// options with keys, a receipt typed in the voucher dialog and printed when
// it is saved, the printer lists of a computer without a printer, and a PDF
// the disk refuses. The files are read back with pdfinfo and pdftotext and
// compared with the window's grid and the voucher's lines.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ids/dialogs/printing.h"
#include "ids/dialogs/vouprint.h"
#include "testdata/books_gen.h"
#include "browsers/ui/browsedlg.h"
#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/print/printer.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "printing/report.h"
#include "printing/statn.h"
#include "printing/ui/brprnopt.h"
#include "printing/ui/prnoptdlg.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/run_tool.h"
#include "vouprint/design/vfmtopt.h"
#include "vouprint/vouprn.h"

namespace pdf_printer_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;  // the keys and the window's texts

constexpr int kBrowser = 134, kMessage = 188, kMessageText = 1008;
constexpr int kVouchers = 183, kReceipt = 141, kVoucherLine = 143, kLineAccount = 1044;

std::vector<std::string> ComboItems(DialogDriver& d, int id) {
  std::vector<std::string> items;
  for (int i = 0; i < d.dialog().GetCount(id); ++i) items.push_back(d.dialog().GetItemText(id, i));
  return items;
}

// The text of a PDF as pdftotext lays it out, and its page count.
std::string PdfText(const std::string& pdf) {
  std::string out;
  EXPECT_EQ(testing_support::RunTool({"pdftotext", "-layout", pdf, "-"}, out), 0) << out;
  return out;
}
int PdfPages(const std::string& pdf) {
  std::string out;
  if (testing_support::RunTool({"pdfinfo", pdf}, out) != 0) return -1;
  const size_t at = out.find("\nPages:");
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 7);
}

// The line of `text` that holds `name` (empty when none).
std::string LineWith(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(name) != std::string::npos) return line;
  return "";
}

class PdfPrinterProgramTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    print::SetSystemPrintersForTest(print::SystemPrinters{printers, defaultPrinter});
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
    print::SetSystemPrintersForTest(std::nullopt);
  }
  // The next dialog is message box `id` with these arguments; OK ends it.
  template <typename... Args>
  void ExpectMessage(int id, const Args&... args) {
    const std::string text = core::FormatMsgId(id, args...);
    script.Expect(kMessage, [text](DialogDriver& d) {
      EXPECT_EQ(d.Text(kMessageText), text);
      d.Key(ui::kVkReturn);
    });
  }

  std::vector<std::string> printers;  // the system's, none unless a test sets them first
  std::string defaultPrinter;
  testing_support::TempDir out;
  ModalScript script;
};

class PdfPrinterWithALaserTest : public PdfPrinterProgramTest {
 protected:
  void SetUp() override {
    printers = {"Office Laser"};
    defaultPrinter = "Office Laser";
    PdfPrinterProgramTest::SetUp();
  }
};

TEST_F(PdfPrinterWithALaserTest, TrialBalanceChosenForSaveAsPdfInItsPrintDialogPrintsTheGridIntoTheFile) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
  ASSERT_EQ(printing::Statn().GetFormat(0).printer, "Office Laser") << "the system's default printer";
  // 35 journals between 70 debtors: on landscape A4 the Trial Balance takes
  // three pages of about 30 rows.
  std::vector<int> debtors;
  for (int i = 1; i <= 70; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Stores %02d", i);
    debtors.push_back(bookgen::AddLedgerAccount(name, model::kGrpDebtors));
    ASSERT_GE(debtors.back(), 0);
  }
  for (int i = 0; i < 35; ++i) {
    model::CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtJournal;
    const double amount = 1000 + i * 137.25;
    bookgen::VouGen::Line(v, debtors[size_t(2 * i)], amount);
    bookgen::VouGen::Line(v, debtors[size_t(2 * i + 1)], -amount);
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
  }

  const int tb = MenuCommand({"Browsers", "Trial Balance"});
  ASSERT_NE(tb, 0);
  constexpr int kName = 0, kDebit = 3, kCredit = 4;
  struct Row {
    std::string name, debit, credit;
  };
  std::vector<Row> grid;
  int pagesOutput = 0;
  script.Expect(kBrowser, [&](DialogDriver& d) {
    for (int32_t r = 0; r < browsers::BrowseDlg().RowCount(); ++r)
      grid.push_back(Row{Cell(r, kName), Cell(r, kDebit), Cell(r, kCredit)});
    AltKey(d, 'P');  // Print
    Esc(d);
  });
  script.Expect(dlgid::br_prn_opt::kDialog, [&](DialogDriver& d) {
    AltKey(d, 'N');  // Options: the stationery's Printer Options
    AltKey(d, 'L');  // Landscape
    AltKey(d, 'T');  // Fit in Page: the columns across one sheet
    EXPECT_EQ(dynamic_cast<printing::CBrPrnOpt&>(d.dialog()).Layout().Bands().count, 1);
    AltKey(d, 'P');  // Print
    pagesOutput = dynamic_cast<printing::CBrPrnOpt&>(d.dialog()).PagesOutput();
    Esc(d);
  });
  script.Expect(dlgid::prn_opt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(ComboItems(d, dlgid::prn_opt::Printer),
              (std::vector<std::string>{"Office Laser", "Save as PDF"}));
    EXPECT_EQ(ComboText(d, dlgid::prn_opt::Printer), "Office Laser");
    AltKey(d, 'G');  // the graphic printer list
    EXPECT_EQ(d.FocusId(), dlgid::prn_opt::Printer);
    d.Key(ui::kVkDown);
    EXPECT_EQ(ComboText(d, dlgid::prn_opt::Printer), "Save as PDF");
    Ok(d);
  });
  const std::string pdf = out / "trial.pdf";
  script.ExpectPicker("save", pdf);
  ASSERT_TRUE(App().Commands().Run(tb));

  EXPECT_EQ(printing::Statn().GetFormat(0).printer, "Save as PDF") << "the stationery keeps the choice";
  printing::CStatn reread;
  ASSERT_EQ(reread.Load(), 1);
  EXPECT_EQ(reread.GetFormat(0).printer, "Save as PDF") << "and so does its file";
  ASSERT_EQ(script.PickerProposals().size(), 1u);
  EXPECT_EQ(std::filesystem::path(script.PickerProposals()[0]).filename(), "Trial Balance.pdf");

  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), 3);
  EXPECT_EQ(pagesOutput, 3);
  const std::string text = PdfText(pdf);
  ASSERT_GE(grid.size(), 70u);
  int figures = 0;
  for (const Row& row : grid) {
    if (row.name.empty()) continue;
    SCOPED_TRACE(row.name);
    const std::string line = LineWith(text, row.name);
    ASSERT_FALSE(line.empty()) << "the row is printed";
    for (const std::string& figure : {row.debit, row.credit}) {
      if (figure.empty()) continue;
      EXPECT_NE(line.find(figure), std::string::npos) << line;
      ++figures;
    }
  }
  EXPECT_GE(figures, 70);
  // The closing totals: 35 journals of 1,000 + 137.25 i (i = 0..34) are
  // 35,000 + 137.25 x 595 = 1,16,663.75 on each side.
  EXPECT_NE(text.rfind("1,16,663.75   1,16,663.75"), std::string::npos);
  EXPECT_NE(PdfText(pdf).find("Sagar Traders"), std::string::npos) << "the stationery's header band";
}

// A graphic receipt format printed as each receipt is saved, on the laser:
// the voucher's type and number, then each account line and its amount.
void MakeReceiptSlipFormat(vouprint::VPrnFmt& f) {
  f = vouprint::VPrnFmt{};
  f.inUse = 1;
  f.name = "Receipt Slip";
  f.format = vouprint::kFmtGraphic;
  f.appliesType = 0;
  f.applId = model::kVtReceipt;
  f.isJit = 1;
  f.printer = "Office Laser";
  f.width = 80;
  f.height = 40;
  f.paperSize = print::kPaperA4;
  f.copyName[0] = "Original";
  f.header.height = 2;
  vouprint::CVouPrn::AddText(f.header, 0, 0, 60, 1, "{vType} No. {vNum}", 12, vouprint::PrnFont::kAlignLeft);
  vouprint::CVouPrn::AddColumn(f, 30, "Account", "", "", 1);
  vouprint::CVouPrn::AddColumn(f, 20, "Amount", "", "", 2);
  vouprint::VPrnSection* lines = vouprint::CVouPrn::AddSection(f, vouprint::kLoopAccEnt, 1);
  vouprint::CVouPrn::AddText(*lines, 0, 0, 30, 1, "{aName}", 10, vouprint::PrnFont::kAlignLeft);
  vouprint::CVouPrn::AddText(*lines, 31, 0, 20, 1, "{amt|fmt=u}", 10, vouprint::PrnFont::kAlignRight);
}

// Data > Vouchers > Receipt typed with keys: the bank received 600.50 from
// Anand Stores, and the voucher accepted.
void ExpectReceiptTypedAndAccepted(ModalScript& script) {
  script.Expect(kVouchers, [](DialogDriver& d) {
    AltKey(d, 'R');
    Esc(d);
  });
  script.Expect(kReceipt, [](DialogDriver& d) {
    Enter(d);
    d.Pump(50);  // line entry starts from the event loop
    Ok(d);
  });
  script.Expect(kVoucherLine, [](DialogDriver& d) {
    d.Type("Union");
    Enter(d);
    EXPECT_EQ(d.Text(kLineAccount), "Union Bank");
    AltKey(d, 'M');
    d.Type("600.50");
    Ok(d);
  });
  script.Expect(kVoucherLine, [](DialogDriver& d) {
    d.Type("Anand");
    Enter(d);
    EXPECT_EQ(d.Text(kLineAccount), "Anand Stores");
    Ok(d);
  });
  script.Expect(kMessage, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kMessageText), core::FormatMsgId(57700));  // "Accept the information?"
    AltKey(d, 'Y');
  });
}

TEST_F(PdfPrinterWithALaserTest, AVoucherPrintedOnSaveGoesToTheFileAnsweredAndCancelOrARefusedFilePrintsNothing) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
  const int bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank), party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
  ASSERT_GE(bank, 0);
  ASSERT_GE(party, 0);
  // A receipt format printed as each receipt is saved, on a page printer
  // chosen in its Options with keys.
  vouprint::CVouPrn& store = vouprint::VouPrn();
  vouprint::VPrnFmt& f = store.Slot(0);
  MakeReceiptSlipFormat(f);
  vouprint::VPrnFmt edited = f;
  vouprint::DesignHooks hooks;
  vouprint::CEdVFmtOpt options(edited, hooks);
  script.Expect(dlgid::ed_v_fmt_opt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(ComboItems(d, dlgid::ed_v_fmt_opt::Printer), (std::vector<std::string>{"Office Laser", "Save as PDF"}));
    AltKey(d, 'G');  // Graphic printer
    d.Key(ui::kVkTab);
    EXPECT_EQ(d.FocusId(), dlgid::ed_v_fmt_opt::Printer);
    d.Key(ui::kVkDown);
    EXPECT_EQ(ComboText(d, dlgid::ed_v_fmt_opt::Printer), "Save as PDF");
    Ok(d);
  });
  ASSERT_EQ(options.DoModal(), ui::kIdOk);
  ASSERT_EQ(edited.printer, "Save as PDF");
  f = edited;

  auto receipt = [&](double amount) {
    model::CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtReceipt;
    bookgen::VouGen::Line(v, bank, amount);
    bookgen::VouGen::Line(v, party, -amount);
    return model::VouList().Add(v, {.skipAfterHook = true});
  };
  // Data > Vouchers > Receipt, typed with keys; saved and answered: the file
  // holds the voucher.
  ExpectReceiptTypedAndAccepted(script);
  const std::string pdf = out / "receipt.pdf";
  script.ExpectPicker("save", pdf);
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Data", "Vouchers ..."})));
  ASSERT_EQ(model::VouList().VouCount(), 1);
  ASSERT_EQ(script.PickerProposals().size(), 1u);
  EXPECT_EQ(std::filesystem::path(script.PickerProposals()[0]).filename(), "Receipt Rcpt0001.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Receipt No. Rcpt0001"), std::string::npos) << text;
  for (const char* account : {"Union Bank", "Anand Stores"}) {
    SCOPED_TRACE(account);
    EXPECT_NE(LineWith(text, account).find("600.50"), std::string::npos) << text;
  }

  // Cancel: the voucher is saved, nothing is printed and nothing said.
  script.ExpectPicker("save", out / "never.pdf", false);
  ASSERT_NE(receipt(75.25), 0);
  EXPECT_FALSE(std::filesystem::exists(out / "never.pdf"));

  // A folder that is not there: the file is named in the message, no file.
  const std::string refused = out / "gone/receipt3.pdf";
  script.ExpectPicker("save", refused);
  ExpectMessage(57756, refused, std::strerror(ENOENT));
  ASSERT_NE(receipt(12.00), 0);
  EXPECT_FALSE(std::filesystem::exists(out / "gone"));
  EXPECT_EQ(model::VouList().VouCount(), 3) << "printing never holds back the save";
}

TEST_F(PdfPrinterProgramTest, WithoutAPrinterTheListsOfferSaveAsPdfFirstAndTakeItAsTheDefault) {
  ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
  EXPECT_EQ(printing::Statn().GetFormat(0).printer, "Save as PDF");
  EXPECT_EQ(printing::Statn().GetFormat(0).windows, 1) << "report stationery prints on it";
  EXPECT_EQ(printing::Report().GetFormat(0).printer, "Save as PDF");
  // Customize > Report Format: its Printer Options offer it, chosen.
  const int reportFormat = MenuCommand({"Customize", "Report Format ..."});
  ASSERT_NE(reportFormat, 0);
  script.Expect(dlgid::prn_opt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(ComboItems(d, dlgid::prn_opt::Printer), std::vector<std::string>{"Save as PDF"});
    EXPECT_EQ(ComboText(d, dlgid::prn_opt::Printer), "Save as PDF");
    EXPECT_EQ(d.dialog().GetCheck(dlgid::prn_opt::Windows), 1);
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(reportFormat));
  // A voucher format that names no printer takes it too.
  vouprint::VPrnFmt f;
  f.inUse = 1;
  f.format = vouprint::kFmtGraphic;
  f.width = 80;
  f.height = 40;
  f.paperSize = print::kPaperA4;
  vouprint::DesignHooks hooks;
  vouprint::CEdVFmtOpt options(f, hooks);
  script.Expect(dlgid::ed_v_fmt_opt::kDialog, [](DialogDriver& d) {
    EXPECT_EQ(ComboItems(d, dlgid::ed_v_fmt_opt::Printer), std::vector<std::string>{"Save as PDF"});
    EXPECT_EQ(ComboText(d, dlgid::ed_v_fmt_opt::Printer), "Save as PDF");
    Ok(d);
  });
  ASSERT_EQ(options.DoModal(), ui::kIdOk);
  EXPECT_EQ(f.printer, "Save as PDF");
}

}  // namespace pdf_printer_test
