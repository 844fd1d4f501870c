// The standard reports in the running browser window: the trial balance, a
// ledger, an item ledger, the two-sided balance sheet and a register sorted by
// a header click, opened by name through the runner over a seeded company,
// each pictured for a look by hand; the day book filtered and marked; a
// register printed to a text printer; the reconciliation browsers; Enter on
// an account row.
#include <gtest/gtest.h>
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <sstream>

#include "browsers/rows.h"
#include "browsers/running_total.h"
#include "core/values/amount.h"
#include "core/values/textutil.h"
#include "ids/dialogs/printing.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"

#include "browsers/ui/browsedlg.h"
#include "dialogs/keyroute.h"
#include "dialogs/skin.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/spool.h"
#include "printing/statn.h"
#include "printing/ui/brprnopt.h"
#include "tests/browsers/browse_fixture.h"
#include "tests/browsers/ui/shown_cell.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class ReportWindowTest : public browse_test::BrowseReportsTest {
 protected:
  int VoucherCount() const override { return 1200; }
  void SetUp() override {
    ui::EnsureApplication();
    dialogs::Keys() = dialogs::KeyRouting{};
    dialogs::Keys().Install();
    dialogs::Skin().LoadBitmap(dialogs::kDefaultSkinBitmap, "", true);
    BrowseReportsTest::SetUp();
    if (HasFatalFailure()) return;
    // The window replaces the fixture's plain view: a seam has one filler.
    browsers::Runner().SetView(nullptr);
    browsers::Runner().SetView(&browsers::BrowseDlg());
  }
  void TearDown() override {
    ui::SetKeyFilter(nullptr);
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    BrowseReportsTest::TearDown();
  }
  // Opens group `name` in the window and pictures it as `png`.
  void Picture(const char* name, const std::string& png) {
    const std::filesystem::path out = testing_support::PictureFolder("korvo_report_png");
    const std::filesystem::path file = out / png;
    std::filesystem::remove(file);
    int rows = -1;
    script.Expect(134, [&](DialogDriver& d) {
      d.PressTool(32801);  // Fit Columns, as a user would on a narrow screen
      d.Pump(50);
      rows = browsers::BrowseDlg().RowCount();
      EXPECT_TRUE(d.Render(file.string()));
      d.Key(ui::kVkEscape);
    });
    browsers::Runner().OpenBrowser(*browse, name, 0);
    EXPECT_GT(rows, 3) << name;
    EXPECT_TRUE(host.seen().empty()) << name;
    EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
  }
  ModalScript script;
};

TEST_F(ReportWindowTest, TrialBalanceLedgersAndBalanceSheetShowInTheWindow) {
  Picture("tb", "trial_balance.png");
  SetPeriod(b.customers[0]);
  Picture("accLed", "ledger.png");
  SetPeriod(b.items[0]);
  Picture("itemLed", "item_ledger.png");
  SetPeriod(-1);
  Picture("bs", "balance_sheet.png");
}

// The shipped script's browsers were each one row group: a header click on a
// register left it unsorted, a filter kept every row of the day book once
// any row passed, and Ctrl+A marked only row 0.
TEST_F(ReportWindowTest, ScriptBrowsersWereOneRowGroupSoSortFilterAndMarksFailed) {
  // The busiest register.
  int type = 0;
  for (int t = 0; t < 24; ++t)
    if (post.count[t] > post.count[type]) type = t;
  ASSERT_GE(post.count[type], 20);
  constexpr int kRegAmount = 5;  // Voucher, Status, Date, No., Party, Amount
  script.Expect(134, [&](DialogDriver& d) {
    browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
    const int col = dlg.DisplayIndex(kRegAmount);
    ASSERT_GE(col, 0);
    d.ClickAt(1004, dlg.ColumnLeft(col) + 10, dlg.RowHeight() / 2);  // the header
    const browsers::BrRun& run = browsers::Runner().Current()->run;
    ASSERT_EQ(run.def.sortKeys[0].column, col);
    ASSERT_EQ(run.table.RowCount(), post.count[type]);
    for (int32_t r = 1; r < run.table.RowCount(); ++r)
      ASSERT_LE(core::RoundDec(browsers::GetCellAmt(run, r - 1, kRegAmount), 2),
                core::RoundDec(browsers::GetCellAmt(run, r, kRegAmount), 2))
          << "row " << r;
    const std::filesystem::path out = testing_support::PictureFolder("korvo_report_png");
    d.PressTool(32801);  // Fit Columns, so that the amounts show in the picture
    d.Pump(50);
    EXPECT_TRUE(d.Render((out / "sorted_register.png").string()));
    d.Key(ui::kVkEscape);
  });
  browsers::Runner().OpenBrowser(*browse, model::kVouType[type].regBr, 0);

  // The day book's vouchers of 1,000 or more, from the store: the amount a
  // voucher shows is the sum of its debit lines.
  int atLeast = 0, all = 0;
  model::VouIter it;
  model::VouList().IterStart(it, core::DateRange{from, to}, -1, -1, model::kVpLines, 0);
  model::CVoucher v(0);
  while (model::VouList().IterNext(it, v)) {
    double amount = 0;
    for (int l = 0; l < v.hdr.cASplit; ++l)
      if (v.lines[size_t(l)].amt > 0.005) amount += v.lines[size_t(l)].amt;
    ++all;
    if (amount >= 1000 - 0.005) ++atLeast;
  }
  ASSERT_GT(atLeast, 0);
  ASSERT_LT(atLeast, all);
  constexpr int kDayAmount = 6;
  int marked = -1, rows = -1;
  script.Expect(134, [&](DialogDriver& d) {
    EXPECT_EQ(browsers::BrowseDlg().RowCount(), all);
    d.PressTool(32789);
  });
  script.Expect(204, [&](DialogDriver& d) {
    d.Click(1013);  // Add a condition
    d.Click(ui::kIdOk);
  });
  script.Expect(137, [&](DialogDriver& d) {
    int amountItem = -1;
    for (int i = 0; i < d.dialog().GetCount(1281); ++i)
      if (d.dialog().GetItemText(1281, i) == "Amount") amountItem = i;
    ASSERT_GE(amountItem, 0);
    d.Select(1281, amountItem);
    d.Select(1004, 3);  // Amounts Greater or Equal
    d.Focus(1029);
    d.Key(ui::kVkHome);
    d.Key(ui::kVkEnd, ui::KeyMods{false, true, false});  // the shown amount selected
    d.Type("1000");
    EXPECT_EQ(d.Text(1029), "1000");
    d.Click(ui::kIdOk);
  });
  script.Expect(134, [&](DialogDriver& d) {
    browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
    rows = dlg.RowCount();
    const browsers::BrRun& run = browsers::Runner().Current()->run;
    for (int32_t r = 0; r < rows; ++r)
      ASSERT_GE(browsers::GetCellAmt(run, r, kDayAmount), 1000 - 0.005) << "row " << r;
    d.Key('A', ui::KeyMods{true, false, false});  // Ctrl+A
    marked = dlg.MarkedCount();
    d.Key(ui::kVkEscape);
  });
  browsers::Runner().OpenBrowser(*browse, "daybook", 0);
  EXPECT_EQ(rows, atLeast);
  EXPECT_EQ(marked, atLeast) << "Ctrl+A marks every voucher";
}

// Printing a register printed its internal voucher id and status columns
// (width 0): the id wrapped one character a line, each row took several
// lines and the text spool began with two empty ruled columns. The register
// of the sales prints one line a row, its columns those of the window.
TEST_F(ReportWindowTest, PrintedRegisterCarriedInternalColumnsSoRowsTookSeveralLines) {
  constexpr int kDate = 2, kNo = 3, kParty = 4, kAmount = 5;  // after Voucher, Status
  const std::string device = core::Global().ProgramPath() + "/register.prn";
  std::ofstream(core::Global().ProgramPath() + "/" + printing::kTextPrinterFile) << "device=" << device << "\n";
  printing::StatnFormat& f = printing::Statn().GetFormat(0);
  const printing::StatnFormat saved = f;
  f.windows = 0;
  f.width = 132;  // the register in one band
  f.height = 66;
  f.top = f.bottom = 0;
  struct Row {
    std::string date, no, party, amount;
  };
  std::vector<Row> rows;
  int pages = 0;
  constexpr ui::KeyMods kAlt{false, false, true};
  script.Expect(134, [&](DialogDriver& d) {
    for (int32_t r = 0; r < browsers::BrowseDlg().RowCount(); ++r)
      rows.push_back(Row{browse_test::ShownCell(r, kDate), browse_test::ShownCell(r, kNo),
                         browse_test::ShownCell(r, kParty), browse_test::ShownCell(r, kAmount)});
    d.Key('P', kAlt);
    d.Key(ui::kVkEscape);
  });
  script.Expect(273, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "What to Print");
    d.Key(ui::kVkReturn);  // the register itself, the first choice
  });
  script.Expect(dlgid::br_prn_opt::kDialog, [&](DialogDriver& d) {
    d.Key('P', kAlt);
    pages = dynamic_cast<printing::CBrPrnOpt&>(d.dialog()).PagesOutput();
    d.Key(ui::kVkEscape);
  });
  browsers::Runner().OpenBrowser(*browse, model::kVouType[model::kVtSales].regBr, 0);
  f = saved;
  ASSERT_EQ(int(rows.size()), post.count[model::kVtSales]);
  ASSERT_GT(rows.size(), 100u);
  std::ifstream in(device, std::ios::binary);
  const std::string spool((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(spool.empty());
  std::vector<std::string> lines;
  std::istringstream text(spool);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // Every row on a line holding its date, number, party and amount, in the
  // window's order.
  std::vector<size_t> rowLine;
  size_t at = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.no);
    while (at < lines.size() && lines[at].find(r.no) == std::string::npos) ++at;
    ASSERT_LT(at, lines.size());
    for (const std::string* part : {&r.date, &r.party, &r.amount})
      EXPECT_NE(lines[at].find(*part), std::string::npos) << lines[at];
    rowLine.push_back(at++);
  }
  // One line a row: the next row follows on the next line except where a
  // page ends. The first page (under the first page's header) and the later
  // pages each hold a fixed number of rows, so the page count follows from
  // the rows.
  std::vector<size_t> firstOfPage = {0};
  for (size_t r = 1; r < rowLine.size(); ++r)
    if (rowLine[r] != rowLine[r - 1] + 1) firstOfPage.push_back(r);
  EXPECT_EQ(int(firstOfPage.size()), pages);
  ASSERT_GE(firstOfPage.size(), 3u) << "a few pages";
  const size_t first = firstOfPage[1], perPage = firstOfPage[2] - firstOfPage[1];
  EXPECT_GT(perPage, size_t(f.height / 2)) << "rows on a page of " << f.height << " lines";
  for (size_t p = 2; p + 1 < firstOfPage.size(); ++p) EXPECT_EQ(firstOfPage[p + 1] - firstOfPage[p], perPage);
  EXPECT_EQ(size_t(pages), 1 + (rows.size() - first + perPage - 1) / perPage);
  // No empty columns: every cell of the titles line, between the bars
  // (0xB3 in the code page of text printers), holds its title.
  const auto titles = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Date") != std::string::npos && l.find("Party") != std::string::npos;
  });
  ASSERT_NE(titles, lines.end());
  std::vector<std::string> cells;
  for (size_t bar = titles->find('\xB3'); bar != std::string::npos;) {
    const size_t next = titles->find('\xB3', bar + 1);
    if (next == std::string::npos) break;
    cells.push_back(core::Trim(titles->substr(bar + 1, next - bar - 1)));
    bar = next;
  }
  EXPECT_EQ(cells, (std::vector<std::string>{"Date", "No.", "Party", "Amount"})) << *titles;
}

// The reconciliation browsers declare [Voucher, Status, Reconciled or Date,
// No., ...] while the window read the voucher date from declared column 2
// and wrote the reconciliation date over column 3: a reconciled pending row
// showed its number as box glyphs, and in the cleared browser the dialog's
// voucher date was the old reconciliation date. Each browser reconciles its
// last row with keys; the stored date, the dialog's dates and every cell of
// the row are read back.
TEST_F(ReportWindowTest, ReconciliationWroteItsDateOverTheVoucherNumber) {
  ASSERT_FALSE(b.banks.empty());
  SetPeriod(b.banks[0]);
  constexpr ui::KeyMods kCtrl{true, false, false};
  const core::PackedDate last = to;
  std::vector<int32_t> reconciled;
  struct Case {
    const char* browser;
    const char* recoTitle;  // the column that shows the reconciliation date, "" none
  } const cases[] = {
      {"RecoPending", ""},
      {"RecoPendingCredits", ""},
      {"RecoPendingDebits", ""},
      {"RecoCleared", "Reconciled"},  // re-dates a voucher reconciled above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.browser);
    const int index = BrowserIndex(c.browser);
    ASSERT_GE(index, 0);
    int32_t id = -1, row = -1;
    model::VouHdr stored;
    core::PackedDate typed = core::kNoDate;
    std::vector<std::string> before, after;
    int recoCol = -1, balanceCol = -1;  // the balance follows the re-date (its own test)
    script.Expect(134, [&](DialogDriver& d) {
      browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
      const browsers::BrRun& run = browsers::Runner().Current()->run;
      ASSERT_GT(dlg.RowCount(), 1);
      d.Key(ui::kVkNext, kCtrl);  // Ctrl+Page Down: the last row
      row = run.def.curRow;
      ASSERT_EQ(row, dlg.RowCount() - 1);
      id = browsers::GetCellInt(run, row, 0);
      ASSERT_TRUE(model::VouList().GetHdr(id, stored));
      for (int col = 0; col < run.ColCount(); ++col) {
        before.push_back(browse_test::ShownCell(row, col));
        if (*c.recoTitle && run.cols[size_t(col)].title == c.recoTitle) recoCol = col;
      }
      d.Key(ui::kVkReturn);
      // The cleared entries keep their order by date: the row may have moved.
      const int32_t now = browsers::FindRowById(run, 0, id);
      ASSERT_GE(now, 0);
      for (int col = 0; col < run.ColCount(); ++col) {
        after.push_back(browse_test::ShownCell(now, col));
        if (*c.recoTitle && run.cols[size_t(col)].title == "Balance") balanceCol = col;
      }
      d.Key(ui::kVkEscape);
    });
    script.Expect(271, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(1653), core::DateText(stored.date)) << "the voucher's own date";
      // Pending: the period's last day; cleared: the voucher's own date.
      typed = *c.recoTitle ? stored.date : last;
      if (*c.recoTitle) {
        EXPECT_EQ(d.Text(1654), core::DateText(stored.reConDate));
      }
      d.Focus(1654);
      d.Key(ui::kVkHome);
      d.Key(ui::kVkEnd, ui::KeyMods{false, true, false});
      d.Type(core::DateText(typed));
      d.Key(ui::kVkReturn, kCtrl);
      EXPECT_TRUE(d.Ended());
    });
    browsers::Runner().RunBrowser(*browse, index, 1);  // on the chosen bank: no bank asked
    ASSERT_GE(id, 0);
    if (*c.recoTitle) {
      ASSERT_GE(recoCol, 0);
      EXPECT_NE(std::find(reconciled.begin(), reconciled.end(), id), reconciled.end()) << "reconciled above";
    }
    model::VouHdr now;
    ASSERT_TRUE(model::VouList().GetHdr(id, now));
    EXPECT_EQ(now.reConDate, typed);
    reconciled.push_back(id);
    ASSERT_EQ(after.size(), before.size());
    for (size_t col = 0; col < before.size(); ++col) {
      SCOPED_TRACE(col);
      if (int(col) == balanceCol) continue;
      EXPECT_EQ(after[col], int(col) == recoCol ? std::string(core::DateText(typed)) : before[col]);
    }
  }
}

// Enter on an account of the trial balance and on a party of the bills
// ageing did nothing (their browsers take no Enter of their own), while
// "View Ledger" opened the ledger: Enter opens it too.
TEST_F(ReportWindowTest, EnterOnAnAccountRowOfTheTrialBalanceOrAgeingDidNothing) {
  struct Case {
    const char* group;
    bool label;  // the key column is a row label (else an account column)
  } const cases[] = {{"tb", true}, {"Ageing", false}};
  browsers::Runner().browseScript = [this] { return browse.get(); };  // the ledger group's script
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    SetPeriod(-1);
    int32_t account = -1, opened = -1;
    std::string title;
    script.Expect(134, [&](DialogDriver& d) {
      browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
      const browsers::BrRun& run = browsers::Runner().Current()->run;
      // The first row that stands for an account, reached with Down.
      for (int32_t r = 0; r < dlg.RowCount() && account < 0; ++r) {
        uint32_t f = 0;
        const int32_t v = browsers::GetCellInt(run, r, 0, &f);
        if (f & (browsers::kCellBlank | browsers::kCellTotalRow)) continue;
        if (c.label ? browsers::AccLabel(browsers::LabelKind(v)) : v >= 0) {
          account = c.label ? browsers::LabelIndex(v) : v;
          for (int32_t k = 0; k < r; ++k) d.Key(ui::kVkDown);
          ASSERT_EQ(run.def.curRow, r);
        }
      }
      ASSERT_GE(account, 0);
      d.Key(ui::kVkReturn);
    });
    script.Expect(134, [&](DialogDriver& d) {
      const browsers::BrRun& run = browsers::Runner().Current()->run;
      title = run.def.title;
      opened = run.chosen;
      d.Key(ui::kVkEscape);
    });
    script.Expect(134, [](DialogDriver& d) { d.Key(ui::kVkEscape); });  // back in the report
    browsers::Runner().OpenBrowser(*browse, c.group, 0);
    EXPECT_EQ(title, "Ledger - " + model::AccList().GetAccName(account)) << "the ledger names its account";
    EXPECT_EQ(opened, account);
  }
  browsers::Runner().browseScript = nullptr;
}

}  // namespace
