// Samples of the printing dialogs: Insert Variable (variant 0 the designer's
// two categories, 1 an item quantity with entry number and options) and
// View Report on a two-page report; Print Report on a trial balance layout;
// Printer Options on the report stationery (variant 1 the letterhead);
// Select Report to Print; Printer Fonts (variant 1 a text printer); the
// header and footer designer on the default report header (variant 1 its
// third line current); Report Format; Printer Setup (variant 1 a graphic
// printer, landscape, divided); the browser's Print dialog on a ledger of
// three column bands (variant 1 on a text printer) and its Column Widths;
// Report Columns on a trial balance (variant 1 with columns too wide).
#include "tools/dlgrender/samples.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "ids/dialogs/printing.h"
#include "printing/ui/asrpt.h"
#include "printing/ui/brprnopt.h"
#include "printing/ui/colwidthdlg.h"
#include "printing/ui/rptcoldlg.h"
#include "printing/ui/dlgview.h"
#include "printing/ui/hdrftrdlg.h"
#include "printing/ui/lstrvar.h"
#include "printing/ui/prnfontsdlg.h"
#include "printing/ui/prnoptdlg.h"
#include "printing/ui/prnsetupdlg.h"
#include "printing/ui/rpttypedlg.h"
#include "printing/ui/rptfmtdlg.h"
#include "printing/rptformat.h"

namespace dlgrender {
namespace {

// Variant 0 shows the dialog as it opens. Any other variant makes a set of choices in
// OnInitDialog, by sending the dialog the same commands a user's clicks would cause.
class SampleLstRVar : public printing::CLstRVar {
 public:
  // The base class is constructed before variant_, so its argument is taken from the parameter.
  // The member keeps the value for OnInitDialog, which runs later.
  explicit SampleLstRVar(int variant) : CLstRVar(variant ? 3 : 0x11), variant_(variant) {}

 protected:
  bool OnInitDialog() override {
    CLstRVar::OnInitDialog();
    if (variant_) {
      // The category is chosen before the variable, because the variable is a position within the
      // list that the category offers. Each SetCurSel is followed by an explicit kSelChange, so
      // that the dialog's handler acts on the new selection.
      SetCurSel(dlgid::lst_r_var::Categories, 2);
      SendCommand(dlgid::lst_r_var::Categories, ui::kSelChange);
      SetCurSel(dlgid::lst_r_var::Variables, 6);
      SendCommand(dlgid::lst_r_var::Variables, ui::kSelChange);
      SetText(dlgid::lst_r_var::Entry, "2");
      CheckRadio(dlgid::lst_r_var::WithCrDr, dlgid::lst_r_var::OnlyCr, dlgid::lst_r_var::WithoutCrDr);
      // Digits0 + 2 is the third of the digit choices, which holds only while their ids are
      // consecutive. The range given to CheckRadio runs from Currency to Digits4, so one button is
      // checked across the whole range.
      CheckRadio(dlgid::lst_r_var::Currency, dlgid::lst_r_var::Digits4, dlgid::lst_r_var::Digits0 + 2);
      // The radio buttons were set directly, so this command gives the dialog's handler the chance
      // to act on the final state.
      SendCommand(dlgid::lst_r_var::WithoutCrDr);
    }
    return true;
  }

 private:
  int variant_;
};

const Sample kLstRVar("", dlgid::lst_r_var::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleLstRVar>(variant);
});

// A two-page trial balance in view records: page top, lines, page bottom.
std::FILE* SampleViewFile(int cpl, int& records) {
  // The temporary file has no name to clean up and disappears when it is closed. The caller owns
  // it; SampleView closes it in its destructor.
  std::FILE* f = std::tmpfile();
  records = 0;
  // Writes one record of fixed length: a leading byte, the body brought to cpl characters, and a
  // closing byte. With cpl at 80 a record is 82 bytes, with no line break between records.
  auto put = [&](const std::string& first, const std::string& body, const std::string& last) {
    std::string rec = first + body;
    // Short bodies are padded and longer ones cut. The padding repeats the rule character when the
    // body ends in one and is a blank otherwise; the test for an empty body comes first because
    // back() may not be called on an empty string.
    rec.resize(size_t(cpl + 1), body.empty() ? ' ' : body.back() == '\xC4' ? '\xC4' : ' ');
    rec += last;
    std::fwrite(rec.data(), 1, rec.size(), f);
    ++records;
  };
  const char* names[] = {"Cash", "Bank - Current Account", "Sundry Debtors", "Sundry Creditors", "Sales",
                         "Purchases", "Salaries", "Rent", "Capital Account", "Stock in Hand"};
  // A page takes 33 records: the top, five heading lines, 24 accounts, a blank line, the page
  // number and the bottom. The two pages together make 66.
  for (int page = 1; page <= 2; ++page) {
    put("\xDA", std::string(size_t(cpl), '\xC4'), "\xBF");
    put("\xB3", "                         Sample Traders", "\xDB");
    put("\xB3", "                  Trial Balance as on 31-03-2026", "\xDB");
    put("\xB3", "", "\xDB");
    put("\xB3", " Account                              Debit          Credit", "\xDB");
    put("\xB3", " " + std::string(66, '-'), "\xDB");
    for (int i = 0; i < 24; ++i) {
      char line[96];
      // Amounts differ by row and page: the first row is 3768.50 on page 1 and 3785.50 on page 2.
      // The names shift by one as well, so page 1 starts with the bank and page 2 with the
      // debtors.
      const double amount = 1250.5 * (i + 3) + 17 * page;
      // A row comes to 61 characters, within the buffer and the 80 columns of the page. The credit
      // column holds a dash in every third row, from the first on, and is blank in the others.
      std::snprintf(line, sizeof line, " %-30s %14.2f %14s", names[(i + page) % 10], amount, i % 3 ? "" : "-");
      put("\xB3", line, "\xDB");
    }
    put("\xB3", "", "\xDB");
    put("\xB3", "                                              Page " + std::to_string(page), "\xDB");
    put("\xC0", std::string(size_t(cpl), '\xC4'), "\xD9");
  }
  // C requires a flush or a repositioning between writing a stream and reading it, and the viewer
  // reads this same stream.
  std::fflush(f);
  return f;
}

// Takes ownership of the file it views. The 82 passed to the base is the record length for 80
// columns plus the leading and closing bytes, so it must change together with the width given to
// SampleViewFile.
class SampleView : public printing::CDlgView {
 public:
  SampleView(std::FILE* f, int records) : CDlgView(f, 82, records), file_(f) {}
  // This body runs before the base class destructor, so the base must not touch the file while it
  // is being destroyed.
  ~SampleView() override { std::fclose(file_); }

 private:
  std::FILE* file_;
};

const Sample kView("", dlgid::dlg_view::kDialog, [](int) -> std::unique_ptr<ui::Dialog> {
  int records = 0;
  // SampleViewFile fills in records through its reference parameter, so it has to finish before
  // the view is built with that count.
  std::FILE* f = SampleViewFile(80, records);
  return std::make_unique<SampleView>(f, records);
});

// Holds the record apart from the dialog, so that SampleAsRpt can inherit it ahead of the dialog
// class. As a member of SampleAsRpt itself, the record would not yet be constructed when the
// dialog's constructor received it.
struct AsRptSample {
  AsRptSample() {
    for (const char* t : {"Account", "Group", "Opening Balance", "Debit", "Credit", "Closing Balance"})
      record.AddColumn(t, 14, true, 0);
    record.AddOption("Show Zero Balances", false);
    record.AddOption("Group Totals", true);
    record.AddOption("Show Account Codes", false);
  }
  printing::RptRecord record;
};

// Base classes are constructed in the order listed, so AsRptSample must come first: its
// constructor has filled the record by the time CAsRpt gets it. Destruction runs the other way, so
// the record also outlives the dialog part.
class SampleAsRpt : public AsRptSample, public printing::CAsRpt {
 public:
  SampleAsRpt() : CAsRpt(record, nullptr) {}
};

const Sample kAsRpt("", dlgid::as_rpt::kDialog,
                    [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleAsRpt>(); });

struct PrnOptSample {
  PrnOptSample() {
    // The defaults are loaded before the first format is read. format is a copy, so the printer
    // chosen here does not change the stationery it came from.
    statn.SetDefaults();
    format = statn.GetFormat(0);
    format.windows = 1;
    format.printer = "Save as PDF";
  }
  printing::CStatn statn;
  printing::StatnFormat format;
};

// As in SampleAsRpt, the data base comes first so that format is ready for the dialog's
// constructor.
class SamplePrnOpt : public PrnOptSample, public printing::CPrnOptDlg {
 public:
  explicit SamplePrnOpt(int variant) : CPrnOptDlg(format, variant == 1) {
    // The hooks stand in for the system: the printer names are fixed and include the "Save as PDF"
    // selected in the format, and the editing and properties hooks do nothing, so no further
    // dialog opens.
    printerNames = [] { return std::vector<std::string>{"Office Laser", "Draft Printer", "Save as PDF"}; };
    editBand = [](printing::StatnFormat&, int, const std::string&) { return false; };
    editFont = [](printing::StatnFormat&, bool) { return false; };
    showProperties = [](const std::string&) {};
  }
};

const Sample kPrnOpt("", dlgid::prn_opt::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SamplePrnOpt>(variant);
});

const Sample kRptType("", dlgid::rpt_type::kDialog, [](int) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<printing::CRptTypeDlg>("Print &Day Book", printing::RptTypeAsk{.selectedVoucher = true});
});

// A ledger of eight columns that prints in three column bands on A4.
class SampleLedger : public printing::BrPrintSource {
 public:
  struct Col {
    const char* title;
    int type, width;
    uint32_t flags;
    bool right;
  };
  // The position in this table is the column number used by Cell, CellText and FormatAmtCell, so
  // moving a column means changing their cases too. The widths add up to 166 characters, which is
  // what spreads the ledger over several bands.
  static constexpr Col kCols[] = {
      {"Date", 6, 10, 0, false},
      {"Vch No.", 0, 8, 0, false},
      {"Account", 2, 30, 0, false},
      {"Group", 3, 22, 0, false},
      {"Narration", 0, 56, 0, false},
      {"Quantity", 5, 12, printing::brflags::kColTotal, true},
      {"Amount", 1, 13, printing::brflags::kColTotal | printing::brflags::kColDrCr, true},
      {"Balance", 1, 15, 0, true},
  };
  static constexpr int kRows = 40;

  int RowCount() const override { return kRows; }
  int SectionCode(int) const override { return -1; }
  bool Continues(int) const override { return false; }
  // Gives numbers for Quantity and Amount, the two columns flagged with kColTotal. The others
  // report 0, Balance included, although CellText shows a figure for it.
  void Cell(int row, int column, double& value, uint32_t& flags) const override {
    flags = 0;
    value = column == 5 ? 5 + row % 7 : column == 6 ? Amount(row) : 0;
  }
  void CellText(int row, int column, std::string texts[3], uint32_t& flags) const override {
    static const char* accounts[] = {"Cash", "Bank - Current Account", "Sundry Debtors", "Sales", "Purchases"};
    static const char* groups[] = {"Cash in Hand", "Bank Accounts", "Current Assets", "Income", "Expenses"};
    flags = 0;
    texts[0] = texts[1] = texts[2] = "";
    char buf[64];
    switch (column) {
      // The day wraps after 28 so that it stays valid: row 27 is 28-04-2026 and row 28 is
      // 01-04-2026 again. The dates are therefore not in order over the 40 rows.
      case 0: std::snprintf(buf, sizeof buf, "%02d-04-2026", 1 + row % 28); texts[0] = buf; break;
      case 1: texts[0] = std::to_string(1001 + row); break;
      case 2: texts[0] = accounts[row % 5]; break;
      case 3: texts[0] = groups[row % 5]; break;
      case 4: texts[0] = row % 3 ? "Being goods sold on credit as per bill" : "Cash deposited into the bank"; break;
      case 5: texts[0] = std::to_string(5 + row % 7) + " Nos"; break;
      case 6:
        std::snprintf(buf, sizeof buf, "%.2f", std::abs(Amount(row)));
        // The sign picks the text slot and the number is printed without it. Row 1 is -1775.25, so
        // "1775.25" goes into slot 1; row 0 is 1500 and goes into slot 0.
        texts[Amount(row) < 0 ? 1 : 0] = buf;
        break;
      default: std::snprintf(buf, sizeof buf, "%.2f Dr", 10000 + 125.5 * row); texts[0] = buf; break;
    }
  }
  // Amount shows debit and credit in separate slots with two decimals; other columns show the net
  // figure without decimals. Lines after the first leave the three texts empty, which is why these
  // are cleared before the early return.
  void FormatAmtCell(int column, double debit, double credit, std::string texts[3], int line) const override {
    char buf[32];
    texts[0] = texts[1] = texts[2] = "";
    if (line != 0) return;
    if (column == 6) {
      std::snprintf(buf, sizeof buf, "%.2f", debit);
      texts[0] = buf;
      std::snprintf(buf, sizeof buf, "%.2f", credit);
      texts[1] = buf;
    } else {
      std::snprintf(buf, sizeof buf, "%.0f", debit - credit);
      texts[0] = buf;
    }
  }
  int32_t RowParty(int) const override { return -1; }
  std::string ColumnTitle(int c) const override { return kCols[c].title; }
  uint32_t ColumnFlags(int c) const override { return kCols[c].flags; }
  bool ColumnRight(int c) const override { return kCols[c].right; }
  std::string Title() const override { return "Ledger of All Accounts"; }
  std::string ModeName() const override { return "Detailed"; }
  const core::DateRange* Period() const override { return nullptr; }
  bool NoTotal() const override { return false; }
  bool MultiSect() const override { return false; }

  // Turns the table into the list that the print dialogs lay out. column keeps the table position,
  // by which the source is later asked for its cells, and the sub-columns follow from type and
  // flags, so they need no upkeep here.
  std::vector<printing::PrnCol> PrintColumns() const {
    std::vector<printing::PrnCol> cols;
    for (int i = 0; i < int(std::size(kCols)); ++i) {
      printing::PrnCol p;
      p.column = i;
      p.type = kCols[i].type;
      p.width = kCols[i].width;
      p.subCols = printing::PrnSubColumns(p.type, kCols[i].flags);
      cols.push_back(p);
    }
    return cols;
  }

 private:
  // Every fourth row, starting with row 1, is negative: rows 0 to 2 give 1500, -1775.25 and
  // 2050.5. Cell and CellText both use this, so the totals agree with the printed amounts.
  static double Amount(int row) { return (row % 4 == 1 ? -1 : 1) * (1500.0 + 275.25 * row); }
};

// The data shared by the Print and Column Widths samples. It is a base class listed ahead of the
// dialog, so the columns, format and source exist before the dialog is constructed and until it is
// gone.
struct BrPrnOptSample {
  explicit BrPrnOptSample(int variant) {
    statn.SetDefaults();
    format = statn.GetFormat(0);
    // Variant 0 selects a named Windows printer; any other variant keeps the format as the
    // defaults give it.
    if (variant == 0) {
      format.windows = 1;
      format.printer = "Office Laser";
    }
    // This hook goes on the shared stationery object, not on the statn member, so it stays in
    // place for dialogs built later in the run.
    printing::Statn().printerNames = [] { return std::vector<std::string>{"Office Laser"}; };
    cols = source.PrintColumns();
  }
  printing::CStatn statn;
  printing::StatnFormat format;
  SampleLedger source;
  std::vector<printing::PrnCol> cols;
  std::string header = "Ledger for the first quarter", footer;
};

class SampleBrPrnOpt : public BrPrnOptSample, public printing::CBrPrnOpt {
 public:
  explicit SampleBrPrnOpt(int variant)
      : BrPrnOptSample(variant), CBrPrnOpt(cols, format, 0, &header, &footer, source, false) {
    // A print job started from the dialog is made as images, so no printer is needed.
    printMaker = [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 300); };
  }

 protected:
  // The three band pages side by side, as on a main view wide enough.
  bool OnInitDialog() override {
    // The base class must run first, since the zoom is worked out from the page metrics and bands
    // of its layout.
    CBrPrnOpt::OnInitDialog();
    const printing::PageMetrics& m = Layout().Metrics();
    // The strip is half of resX, then for each band a page and another half of resX, so there is a
    // gap on both sides of every page. With resX 100, pageW 800 and three bands it is 50 + 3 * 850
    // = 2600; an area 1300 wide then gives a zoom of 0.5.
    const int strip = m.resX / 2 + (m.resX / 2 + m.pageW) * Layout().Bands().count;
    // The cast comes before the division; whole-number division would give 0 whenever the strip is
    // wider than the area.
    const double zoom = double(CtrlRect(dlgid::br_prn_opt::Area).Width()) / strip;
    SetZoom(zoom, zoom);
    return true;
  }
};

const Sample kBrPrnOpt("", dlgid::br_prn_opt::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleBrPrnOpt>(variant);
});

class SampleColWidth : public BrPrnOptSample, public printing::CColWidthDlg {
 public:
  SampleColWidth() : BrPrnOptSample(0), CColWidthDlg(cols, source) {}
};

const Sample kColWidth("", dlgid::col_width::kDialog,
                       [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleColWidth>(); });

// The visible columns in bands of a text page, as the browser places them.
void SamplePlace(const std::vector<printing::RptColEntry>& cols, printing::RptPlacement& placement) {
  std::vector<printing::PrnCol> print;
  std::vector<int> index;
  for (size_t i = 0; i < cols.size(); ++i) {
    // Hidden and internal columns take no room on paper. Once one is skipped, positions in print
    // no longer match those in cols, so column records the original position.
    if (cols[i].flags & (printing::kRptColHidden | printing::kRptColInternal)) continue;
    printing::PrnCol p;
    p.column = int(i);
    p.type = cols[i].type;
    p.width = cols[i].printWidth;
    p.subCols = printing::PrnSubColumns(p.type, cols[i].flags);
    print.push_back(p);
  }
  printing::PageMetrics m;
  m.cpl = placement.pageWidth;
  printing::BandTable table;
  printing::LayoutBands(m, print, false, table);
  placement.bands.clear();
  bool cut = false;
  for (int b = 0; b < table.count; ++b) {
    std::vector<int> band;
    // The table holds positions in print, while a placement lists positions in cols, hence the
    // step back through column.
    for (int i : table.columns[size_t(b)]) {
      band.push_back(print[size_t(i)].column);
      // A width now smaller than the one asked for shows that the layout had to narrow the column
      // to fit it on the page. One such column is enough to set cut for the whole placement.
      cut = cut || print[size_t(i)].width < cols[size_t(print[size_t(i)].column)].printWidth;
    }
    placement.bands.push_back(band);
  }
  if (cut) placement.bands.clear();  // a column wider than the page: no placement
}

struct RptColSample {
  explicit RptColSample(int variant) {
    // Variant 1 widens Closing from 14 to 100, more than the page width of 80, so SamplePlace ends
    // with no bands. Id is internal and is left out of the bands in both variants.
    cols = {{"Id", 7, printing::kRptColInternal, 6},
            {"Account", 2, 0, 28},
            {"Group", 3, 0, 20},
            {"Opening", 1, printing::kRptColTwoAmounts | printing::kRptColTotals, 12},
            {"Transactions", 9, printing::kRptColSubAmounts, 12},
            {"Closing", 1, printing::kRptColTotals, variant ? 100 : 14}};
    // SamplePlace reads the page width from the placement, so it must be set before the call.
    placement.pageWidth = 80;
    SamplePlace(cols, placement);
  }
  std::vector<printing::RptColEntry> cols;
  printing::RptPlacement placement;
  std::string title = "Trial Balance as on 31-03-2026";
  int32_t exportToFile = 0, printToFile = 0, startPage = 0, startSubPage = 0;
};

// RptColSample comes first so that the columns, placement, title and export fields exist before
// they are handed to the dialog's constructor.
class SampleRptCol : public RptColSample, public printing::CRptColDlg {
 public:
  explicit SampleRptCol(int variant)
      : RptColSample(variant),
        CRptColDlg(cols, placement, title, exportToFile, printToFile, startPage, startSubPage) {
    // The same function made the first placement, so a new layout by the dialog follows the same
    // rules.
    place = SamplePlace;
    // The 80 columns named here match the pageWidth in RptColSample; keep the two in step.
    printerDesc = [] { return std::string("Local Printer, Epson Compatible, 72 lines, 80 Columns (Normal)"); };
    windowsPrinter = [] { return false; };
    editReportFormat = [] {};
  }
};

const Sample kRptCol("", dlgid::rpt_col::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleRptCol>(variant);
});

const Sample kPrnFonts("", dlgid::prn_fonts::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  printing::RptBodyFont body;
  body.size = -11;
  body.face = "Liberation Serif";
  printing::RptFontAttrs attrs;
  attrs.titleBack = 0xE0E0E0;
  attrs.totalBack = 0xFFF0D8;
  attrs.titleColor = 0x800000;
  attrs.altFill = 0xF0F0F0;
  attrs.titleStyle = printing::kRptBold;
  attrs.totalStyle = printing::kRptBold | printing::kRptItalic;
  // Fonts and colours are the same in both variants; only the first flag differs, true for variant
  // 0.
  return std::make_unique<printing::CPrnFontsDlg>(body, attrs, variant == 0, true);
});

struct BandSample {
  explicit BandSample(printing::Band b) : band(std::move(b)) {}
  printing::Band band;
};

class SampleHdrFtr : public BandSample, public printing::CHdrFtrDlg {
 public:
  // The band is moved into BandSample first, and the dialog is then given the member. The
  // parameter b has been moved from by that time and must not be used again.
  SampleHdrFtr(printing::Band b, int variant)
      : BandSample(std::move(b)), CHdrFtrDlg(band, "Report First Page Header"), variant_(variant) {
    insertVariable = [](std::string&) { return false; };
  }

 protected:
  bool OnInitDialog() override {
    const bool r = CHdrFtrDlg::OnInitDialog();
    if (variant_ == 1) {
      // Two presses of Down take the current line from the first to the third. They go through the
      // dialog's own key handling, so they must follow the base initialisation.
      OnKey(ui::kVkDown);
      OnKey(ui::kVkDown);
    }
    // The timer handler is called directly, so the picture does not depend on whether a tick
    // arrives before it is taken.
    OnTimer(kTimer);  // the highlight on
    return r;
  }

 private:
  int variant_;
};

const Sample kHdrFtr("", dlgid::hdr_ftr::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  // The band is copied out of a temporary default format, so the changes below affect this sample
  // alone. They rely on the default header having at least three lines and a cell in its second
  // line.
  printing::Band band = printing::DefaultRptFormat(0).bands[printing::RptFormat::kFirstHeader];
  band.lines[1].cells[0].text = "{today}";
  band.lines[1].cells[0].size = -9;
  band.lines[2].border = printing::kBorderBottom;
  return std::make_unique<SampleHdrFtr>(std::move(band), variant);
});

struct RptFormatSample {
  // The default format in the member initialiser is in place before this body runs, so only the
  // differences are set here. The default argument lets SampleRptFmt leave the variant out.
  explicit RptFormatSample(int variant = 0) {
    format.printer = "Office Laser";
    if (variant == 1) {
      format.windows = 1;
      format.orientation = 2;
      format.divVert = 1;
    }
  }
  printing::RptFormat format = printing::DefaultRptFormat(0);
};

class SampleRptFmt : public RptFormatSample, public printing::CRptFmtDlg {
 public:
  SampleRptFmt() : CRptFmtDlg(format, false) {}
};

const Sample kRptFmt("", dlgid::rpt_fmt::kDialog,
                     [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleRptFmt>(); });

// RptFormatSample is listed first so that format is complete when the dialog receives it. The
// fixed printer list includes "Office Laser", the name that format already carries.
class SamplePrnSetup : public RptFormatSample, public printing::CPrnSetupDlg {
 public:
  explicit SamplePrnSetup(int variant) : RptFormatSample(variant), CPrnSetupDlg(format) {
    printerNames = [] { return std::vector<std::string>{"Draft Printer", "Office Laser", "Print to PDF"}; };
    showProperties = [](const std::string&) {};
  }
};

const Sample kPrnSetup("", dlgid::prn_setup::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SamplePrnSetup>(variant);
});

}  // namespace
}  // namespace dlgrender
