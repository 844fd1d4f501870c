// Samples of the browser window: variant 0 a trial balance (Dr/Cr columns,
// totals, a sort key), variant 1 a voucher browser (marks, an audited and a
// canceled voucher).
#include "tools/dlgrender/samples.h"

#include <cstdlib>

#include "browsers/browse_context.h"
#include "browsers/rows.h"
#include "browsers/ui/browsedlg.h"
#include "ids/dialogs/browsers.h"
#include "testdata/books_gen.h"
#include "browsers/ui/brfilterdlg.h"
#include "browsers/ui/broptdlg.h"
#include "browsers/ui/dailybaldlg.h"
#include "browsers/ui/recondate.h"
#include "browsers/ui/brfontdlg.h"
#include "browsers/ui/brjumpdlg.h"
#include "browsers/ui/colmastdlg.h"
#include "browsers/ui/percentdlg.h"
#include "browsers/ui/sortdatadlg.h"
#include "browsers/ui/svbrdlgs.h"
#include "core/company/company.h"
#include "core/values/company_context.h"

namespace dlgrender {
namespace {

// Leaves pos unset, as a column does not know its place here; SampleBrowse numbers the columns
// once the whole list stands.
browsers::BrCol Column(int type, int width, uint32_t flags, const char* title, int right = 0) {
  browsers::BrCol c;
  c.type = type;
  c.width = width;
  c.flags = flags;
  c.title = title;
  c.rightAlign = right;
  c.decimals = 2;
  return c;
}

// The window owns the pass it shows.
class SampleBrowse : public browsers::CBrowseDlg {
 public:
  // The variant is used only here. Company name, first month (3 is April, counted from zero) and
  // decimals go in first, then the rows are written, and only then is the finished pass handed to
  // the window.
  explicit SampleBrowse(int variant) {
    core::Company().hdr.name = "Sample Traders";
    core::Company().hdr.firstMonth = 3;
    core::CompanyCtx().decimals = 2;
    if (variant == 1) Vouchers();
    else TrialBalance();
    // Shows the columns in the order they were listed: the first gets pos 0, the next 1 and so on.
    for (size_t i = 0; i < ctx.run.cols.size(); ++i) ctx.run.cols[i].pos = int32_t(i);
    Setup(ctx);
    // By the column indexes, the current column is Closing Balance (2) in the trial balance and
    // Narration (3) in the day book.
    ctx.run.def.curRow = variant == 1 ? 1 : 2;
    ctx.run.def.curCol = variant == 1 ? 3 : 2;
  }

 private:
  // The columns are set before the pass is started. Each row is then built cell by cell, by column
  // index, and BrWriteRowNow ends it, after which the same calls fill the next one.
  void TrialBalance() {
    browsers::BrRun& run = ctx.run;
    run.def = browsers::NewBrDef("sort");
    run.def.title = "Trial Balance";
    run.cols = {Column(0, 34, 0, "Account"), Column(9, 14, 0, "Opening", 1),
                Column(9, 14, browsers::kColDrCr | browsers::kColTotal, "Closing Balance", 1)};
    browsers::BrStartPass(run);
    // Credits are negative, and both the opening and the closing figures add up to zero, as a
    // trial balance must. When one figure is changed, change another to match: 1,000 more cash
    // needs 1,000 more on the credit side.
    const struct { const char* name; double op, cl; } rows[] = {
        {"Capital Account", -500000, -500000}, {"Cash", 12500, 48210.5},   {"State Bank of India", 150000, 182340},
        {"Sales", 0, -612870.25},               {"Purchases", 0, 398120},   {"Rent", 0, 36000},
        {"Salaries", 0, 84000},                 {"Sundry Debtors", 210000, 164230.75}, {"Sundry Creditors", -72500, -96531},
        {"Electricity Charges", 0, 9870},       {"Furniture", 200000, 286630}};
    for (const auto& r : rows) {
      browsers::SetCellText(run, 0, 0, r.name);
      browsers::SetCellAmt(run, 1, 0, r.op);
      browsers::SetCellAmt(run, 2, 0, r.cl);
      browsers::BrWriteRowNow(run);
    }
    // Column 0, Account, in ascending order; SortSample below uses the same pair of index and
    // direction.
    run.def.sortKeys[0] = browsers::SortKey{0, 1};
  }

  // Works like TrialBalance, but the first two columns are hidden ones that carry each row's
  // voucher id and status. The visible columns therefore start at index 2, and cell indexes must
  // count the hidden ones too.
  void Vouchers() {
    browsers::BrRun& run = ctx.run;
    run.def = browsers::NewBrDef("vou");
    run.def.title = "Day Book";
    const uint32_t hide = browsers::kColInternal | browsers::kColHidden;
    run.cols = {Column(7, 6, browsers::kColId | hide, "Id"), Column(17, 4, hide, "Status"),
                Column(0, 12, 0, "Voucher"), Column(0, 36, 0, "Narration"),
                Column(9, 14, browsers::kColTotal, "Amount", 1)};
    browsers::BrStartPass(run);
    const struct { const char* no; const char* text; int status; double amount; } rows[] = {
        {"Sales 101", "Cash sale of hardware", 1, 12450},  {"Sales 102", "Credit sale to Ambika", 0, 36210.5},
        {"Pymt 17", "Rent for April", 1, -36000},           {"Rcpt 8", "Received from Ganesh", 2, 15000},
        {"Jrnl 3", "Depreciation on furniture", 0, -18400}, {"Sales 103", "Cash sale", 0, 2380}};
    // The six rows get the ids 200 to 205.
    int id = 200;
    for (const auto& r : rows) {
      browsers::SetCellInt(run, 0, 0, id++);
      browsers::SetCellInt(run, 1, 0, r.status);
      browsers::SetCellText(run, 2, 0, r.no);
      browsers::SetCellText(run, 3, 0, r.text);
      browsers::SetCellAmt(run, 4, 0, r.amount);
      browsers::BrWriteRowNow(run);
    }
  }

  // The marks are set after the base has initialized the window, and its result is passed on
  // unchanged.
  bool OnInitDialog() override {
    const bool ok = CBrowseDlg::OnInitDialog();
    if (IsVouSample()) {
      ToggleMark(1);
      ToggleMark(4);
    }
    return ok;
  }
  // The variant is not kept, so the kind of browser is read back from the definition, whose flags
  // come from NewBrDef. Any nonzero result of the mask counts as true.
  bool IsVouSample() const { return ctx.run.def.flags & browsers::kBrVou; }

  // A member of this class is not built yet while the CBrowseDlg constructor runs. That is why the
  // pass is given to the window through Setup in the constructor body, and not as a constructor
  // argument.
  script::BrowseContext ctx;
};

// Any variant but 1 gives the trial balance.
const Sample kBrowse("", dlgid::browse::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleBrowse>(variant);
});

// Sort Data over a trial balance's columns, sorted by balance descending
// and then by account.
struct SortSample {
  SortSample() {
    const char* titles[] = {"Account", "Group", "Opening", "Closing Balance"};
    for (int i = 0; i < 4; ++i) cols[i].title = titles[i];
    // Index 3 is Closing Balance and 0 means descending; the next key is index 0, Account, with 1
    // for ascending.
    def.sortKeys[0] = browsers::SortKey{3, 0};
    def.sortKeys[1] = browsers::SortKey{0, 1};
  }
  browsers::BrCol cols[4];
  browsers::BrDef def;
};

// SortSample has to stay the first base: it is built before the dialog that receives pointers to
// its columns, and destroyed after it. The other pairs of sample struct and dialog in this file
// rely on the same order.
class SampleSortData : public SortSample, public browsers::CSortDataDlg {
 public:
  SampleSortData() : CSortDataDlg(def, {&cols[0], &cols[1], &cols[2], &cols[3]}) {}
};

const Sample kSortData("", dlgid::sort_data::kDialog,
                       [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleSortData>(); });

// Percentage Mode on a selected balance and its column's total.
struct PercentSample {
  double base = 0;
  int32_t decimals = 2;
};
class SamplePercent : public PercentSample, public browsers::CPercentDlg {
 public:
  // 48,210.50 is about 7.87 percent of 612,870.25.
  SamplePercent() : CPercentDlg(48210.5, 612870.25, base, decimals) {}
};
const Sample kPercent("", dlgid::percent::kDialog,
                      [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SamplePercent>(); });

// Manage Columns over a trial balance's columns, one of them hidden.
struct ColSample {
  ColSample() {
    const char* titles[] = {"Account", "Group", "Opening", "Closing Balance", "Remarks"};
    const int types[] = {2, 3, 9, 9, 0};
    for (int i = 0; i < 5; ++i) {
      cols[i].title = titles[i];
      cols[i].type = types[i];
      // At 7 pixels a character, Account is 30 characters or 210 pixels wide and the others 14 or
      // 98. The same 7 is passed to the dialog below, so change both together.
      cols[i].pixelWidth = 7 * (i == 0 ? 30 : 14);
      // The order list points into cols, a fixed array, so the pointers hold as long as this
      // object does. A copy of the object would still point at the first one's columns.
      order.push_back(&cols[i]);
    }
    // Hides Group and gives Closing Balance the Dr/Cr flag.
    cols[1].flags = browsers::kColHidden;
    cols[3].flags = browsers::kColDrCr;
  }
  browsers::BrCol cols[5];
  std::vector<browsers::BrCol*> order;
  int tracked = 3;
};
class SampleColumns : public ColSample, public browsers::CColMastDlg {
 public:
  SampleColumns() : CColMastDlg(order, tracked, 7) {}
};
const Sample kColumns("", dlgid::col_mast::kDialog,
                      [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleColumns>(); });

// This dialog takes no arguments, so it needs no sample struct.
const Sample kFont("", dlgid::br_font::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<browsers::CBrFontDlg>(); });

// Jump to Browser over a "Browse" menu of a few reports.
struct JumpSample {
  // ParseMenu returns a root whose first item is the "Browsers" popup. Only that popup is wanted,
  // and it is kept by value because the root is a temporary that is gone after this line.
  ui::MenuItem menu = ui::ParseMenu(
      "popup \"&Browsers\"\n"
      "  item 32868 \"Saved Bro&wsers ...\"\n"
      "  popup \"&Accounts\"\n    item 34010 \"&Ledger\"\n  end\n"
      "  popup \"&Registers\"\n    item 34011 \"&Sales Register\"\n  end\n"
      "  item 34001 \"&Trial Balance\"\n"
      "  item 34002 \"&Profit and Loss Account\"\n"
      "  item 34003 \"&Balance Sheet\"\n"
      "  item 34004 \"&Day Book\"\n"
      "end\n").items[0];
};
class SampleJump : public JumpSample, public browsers::CBrJumpDlg {
 public:
  SampleJump() : CBrJumpDlg(menu) {}
};
const Sample kJump("", dlgid::br_jump::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleJump>(); });

// Filters of a day book: two conditions in set 1, one in set 3.
struct FilterSample {
  FilterSample() {
    const struct {
      int type;
      const char* title;
    } spec[] = {{0, "Narration"}, {2, "Account"}, {9, "Amount"}};
    // The place in this table is the column index the conditions below use: 0 is Narration, 1
    // Account and 2 Amount.
    for (const auto& s : spec) {
      browsers::BrCol c;
      c.type = s.type;
      c.title = s.title;
      cols.push_back(c);
    }
    // Sets count from zero here, so sets[0] is set 1 and sets[2] is set 3. Set 2 is left as it was
    // built.
    block.sets[0].conds[0].column = 0;
    block.sets[0].conds[0].text = "rent";
    block.sets[0].conds[1].column = 2;
    block.sets[0].conds[1].op = 3;
    block.sets[0].conds[1].amount = 5000;
    // condCount has to match the conditions filled in above it, two here and one in the third set.
    block.sets[0].condCount = 2;
    block.sets[2].conds[0].column = 0;
    block.sets[2].conds[0].op = 2;
    block.sets[2].conds[0].text = "Salary";
    block.sets[2].condCount = 1;
    // A condition on its own for the Browser Condition sample, equal to the second condition of
    // set 1: Amount, operator 3, 5,000.
    cond.column = 2;
    cond.op = 3;
    cond.amount = 5000;
  }
  std::vector<browsers::BrCol> cols;
  browsers::FilterBlock block;
  browsers::FilterCond cond;
  uint32_t vouSel = 0;
};
class SampleFilters : public FilterSample, public browsers::CBrFilterDlg {
 public:
  SampleFilters() : CBrFilterDlg(block, cols, vouSel, true) {}
};
const Sample kFilters("", dlgid::br_filter::kDialog,
                      [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleFilters>(); });
class SampleCond : public FilterSample, public browsers::CBrCondDlg {
 public:
  SampleCond() : CBrCondDlg(cond, cols) {}
};
const Sample kCond("", dlgid::br_cond::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleCond>(); });

// Save Browser of a browser with a parameter text.
struct SaveSample {
  SaveSample() {
    // Each text goes in by its field and that field's size, so the two constants must belong
    // together.
    rec.SetText(browsers::kSvName, browsers::kSvNameSize, "Trial Balance - Quarter 1");
    rec.SetText(browsers::kSvParamText, browsers::kSvParamTextSize, "Date Range");
    rec.SetInt(browsers::kSvForAll, 1);
  }
  browsers::SvBrFile rec;
};
class SampleSave : public SaveSample, public browsers::CBrSaveDlg {
 public:
  SampleSave() : CBrSaveDlg(rec) {}
};
const Sample kSave("", dlgid::br_save::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleSave>(); });

// Saved Browsers over a folder of three saved browsers.
struct ListSample {
  // Initializing svbr calls Folder(), which makes the folder; the body then writes the three files
  // into it. All of this is done before the CLstSvBr base is built, as ListSample comes first.
  ListSample() : svbr(Folder()) {
    const char* names[] = {"Debtors over 90 days", "Trial Balance - Quarter 1", "Cash Book April"};
    for (int n = 0; n < 3; ++n) {
      browsers::SvBrFile f;
      f.SetText(browsers::kSvName, browsers::kSvNameSize, names[n]);
      browsers::SvBrWrite(browsers::SvBrPath(Folder(), n), f);
    }
  }
  // The folder is made on the first call and its name kept, so svbr and the file writes use the
  // same one. mkdtemp fills in the name inside the string; if it fails, the general temporary
  // folder is used.
  static std::string Folder() {
    static const std::string folder = [] {
      std::string f = "/tmp/dlgrender-svbr-XXXXXX";
      return std::string(mkdtemp(f.data()) ? f : "/tmp");
    }();
    return folder;
  }
  browsers::CSvBr svbr;
};
class SampleList : public ListSample, public browsers::CLstSvBr {
 public:
  // The callback gives browser number 1 the key Ctrl+F9 and the rest an empty text, so the list
  // shows both cases.
  SampleList() : CLstSvBr(svbr, 0, nullptr, [](int n) { return n == 1 ? std::string("Ctrl+F9") : std::string(); }) {}
};
const Sample kList("", dlgid::lst_sv_br::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleList>(); });


// Options of a day book: three options (variant 0, five rows of space) or
// twelve (variant 1).
struct OptSample {
  // Twelve states are given and the other eight become 0. Variant 0 has captions for only the
  // first three: on, off, on.
  int32_t states[20] = {1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0};
  std::vector<std::string> Captions(int variant) {
    const char* names[] = {"Show Narration", "Show Cheque Details", "Show Bill References", "Show Cost Centres",
                           "Show Item Details", "Show Voucher Numbers", "Show Zero Amount Vouchers",
                           "Include Unposted Vouchers", "Include Canceled Vouchers", "Show Party Balances",
                           "Group by Voucher Type", "Show Running Balance"};
    // The end of the range is written as a number, so a caption added to the table appears only
    // when the 12 is raised too, and states must have an entry for it.
    return std::vector<std::string>(names, names + (variant == 1 ? 12 : 3));
  }
};
class SampleOptions : public OptSample, public browsers::CBrOptDlg {
 public:
  // Captions may be called here because OptSample, the first base, is already complete.
  explicit SampleOptions(int variant) : CBrOptDlg(Captions(variant), states) {}
};
const Sample kOptions("", dlgid::br_opt::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleOptions>(variant);
});

// Reconciliation Date of a voucher of 12 June cleared on 16 June.
struct ReconSample {
  ReconSample() { core::Company().hdr.firstMonth = 3; }
  // Months count from zero, so month 5 is June.
  core::PackedDate vouDate = core::MakeDate(5, 12), recon = core::MakeDate(5, 16);
};
class SampleRecon : public ReconSample, public browsers::CReconDate {
 public:
  SampleRecon() : CReconDate(&vouDate, &recon) {}
};
const Sample kRecon("", dlgid::recon_date::kDialog,
                    [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleRecon>(); });

// Daily Balances of the cash account of generated books, in the year's
// eleventh month (a February).
int SampleCash() {
  static bookgen::Books books;
  static int made = -1;
  if (made == -1) {
    static char root[] = "/tmp/dlgrender-daily-XXXXXX";
    made = mkdtemp(root) && bookgen::MakeBooksWithVouchers(root, 1500, books) ? 1 : 0;
    core::CompanyCtx().decimals = 2;
  }
  return made ? books.cash : -1;
}
const Sample kDaily("", dlgid::daily_bal::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  const int cash = SampleCash();
  // monthPos counts from zero from the start of the year: with April first, 10 is February and 1,
  // for variant 1, is May.
  return std::make_unique<browsers::CDailyBalDlg>(
      browsers::DailyBalAsk{.index = cash, .kind = 0, .isGroup = false, .monthPos = variant == 1 ? 1 : 10});
});
}  // namespace
}  // namespace dlgrender
