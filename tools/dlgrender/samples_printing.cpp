// Samples of the printing dialogs: Insert Variable (variant 0 the designer's
// two categories, 1 an item quantity with entry number and options) and
// View Report on a two-page report; Print Report on a trial balance layout;
// Printer Options on the report stationery (variant 1 the letterhead);
// Select Report to Print; Printer Fonts (variant 1 a text printer); the
// header and footer designer on the default report header (variant 1 its
// third line current); Report Format; Printer Setup (variant 1 a graphic
// printer, landscape, divided).
#include "tools/dlgrender/samples.h"

#include <cstdio>
#include <string>

#include "printing/ui/asrpt.h"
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

class SampleLstRVar : public printing::CLstRVar {
 public:
  explicit SampleLstRVar(int variant) : CLstRVar(variant ? 3 : 0x11), variant_(variant) {}

 protected:
  bool OnInitDialog() override {
    CLstRVar::OnInitDialog();
    if (variant_) {
      SetCurSel(kCategories, 2);
      SendCommand(kCategories, ui::kSelChange);
      SetCurSel(kVariables, 6);
      SendCommand(kVariables, ui::kSelChange);
      SetText(kEntry, "2");
      CheckRadio(kWithCrDr, kOnlyCr, kWithoutCrDr);
      CheckRadio(kCurrency, kDigits4, kDigits0 + 2);
      SendCommand(kWithoutCrDr);
    }
    return true;
  }

 private:
  int variant_;
};

const Sample kLstRVar("", 324, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleLstRVar>(variant);
});

// A two-page trial balance in view records: page top, lines, page bottom.
std::FILE* SampleViewFile(int cpl, int& records) {
  std::FILE* f = std::tmpfile();
  records = 0;
  auto put = [&](const std::string& first, const std::string& body, const std::string& last) {
    std::string rec = first + body;
    rec.resize(size_t(cpl + 1), body.empty() ? ' ' : body.back() == '\xC4' ? '\xC4' : ' ');
    rec += last;
    std::fwrite(rec.data(), 1, rec.size(), f);
    ++records;
  };
  const char* names[] = {"Cash", "Bank - Current Account", "Sundry Debtors", "Sundry Creditors", "Sales",
                         "Purchases", "Salaries", "Rent", "Capital Account", "Stock in Hand"};
  for (int page = 1; page <= 2; ++page) {
    put("\xDA", std::string(size_t(cpl), '\xC4'), "\xBF");
    put("\xB3", "                         Sample Traders", "\xDB");
    put("\xB3", "                  Trial Balance as on 31-03-2026", "\xDB");
    put("\xB3", "", "\xDB");
    put("\xB3", " Account                              Debit          Credit", "\xDB");
    put("\xB3", " " + std::string(66, '-'), "\xDB");
    for (int i = 0; i < 24; ++i) {
      char line[96];
      const double amount = 1250.5 * (i + 3) + 17 * page;
      std::snprintf(line, sizeof line, " %-30s %14.2f %14s", names[(i + page) % 10], amount, i % 3 ? "" : "-");
      put("\xB3", line, "\xDB");
    }
    put("\xB3", "", "\xDB");
    put("\xB3", "                                              Page " + std::to_string(page), "\xDB");
    put("\xC0", std::string(size_t(cpl), '\xC4'), "\xD9");
  }
  std::fflush(f);
  return f;
}

class SampleView : public printing::CDlgView {
 public:
  SampleView(std::FILE* f, int records) : CDlgView(f, 82, records), file_(f) {}
  ~SampleView() override { std::fclose(file_); }

 private:
  std::FILE* file_;
};

const Sample kView("", 250, [](int) -> std::unique_ptr<ui::Dialog> {
  int records = 0;
  std::FILE* f = SampleViewFile(80, records);
  return std::make_unique<SampleView>(f, records);
});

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

class SampleAsRpt : public AsRptSample, public printing::CAsRpt {
 public:
  SampleAsRpt() : CAsRpt(record, nullptr) {}
};

const Sample kAsRpt("", 275, [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleAsRpt>(); });

struct PrnOptSample {
  PrnOptSample() {
    statn.SetDefaults();
    format = statn.GetFormat(0);
    format.printer = "Office Laser";
  }
  printing::CStatn statn;
  printing::StatnFormat format;
};

class SamplePrnOpt : public PrnOptSample, public printing::CPrnOptDlg {
 public:
  explicit SamplePrnOpt(int variant) : CPrnOptDlg(format, variant == 1) {
    printerNames = [] { return std::vector<std::string>{"Office Laser", "Draft Printer", "Print to PDF"}; };
    editBand = [](printing::StatnFormat&, int, const std::string&) { return false; };
    editFont = [](printing::StatnFormat&, bool) { return false; };
    showProperties = [](const std::string&) {};
  }
};

const Sample kPrnOpt("", 301, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SamplePrnOpt>(variant);
});

const Sample kRptType("", 194, [](int) -> std::unique_ptr<ui::Dialog> {
  auto dlg = std::make_unique<printing::CRptTypeDlg>("Print &Day Book", true, false);
  dlg->voucherFormats = [] {};
  return dlg;
});

const Sample kPrnFonts("", 282, [](int variant) -> std::unique_ptr<ui::Dialog> {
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
  return std::make_unique<printing::CPrnFontsDlg>(body, attrs, variant == 0, true);
});

struct BandSample {
  explicit BandSample(printing::Band b) : band(std::move(b)) {}
  printing::Band band;
};

class SampleHdrFtr : public BandSample, public printing::CHdrFtrDlg {
 public:
  SampleHdrFtr(printing::Band b, int variant)
      : BandSample(std::move(b)), CHdrFtrDlg(band, "Report First Page Header"), variant_(variant) {
    insertVariable = [](std::string&) { return false; };
  }

 protected:
  bool OnInitDialog() override {
    const bool r = CHdrFtrDlg::OnInitDialog();
    if (variant_ == 1) {
      OnKey(ui::kVkDown);
      OnKey(ui::kVkDown);
    }
    OnTimer(kTimer);  // the highlight on
    return r;
  }

 private:
  int variant_;
};

const Sample kHdrFtr("", 234, [](int variant) -> std::unique_ptr<ui::Dialog> {
  printing::Band band = printing::DefaultRptFormat(0).bands[printing::RptFormat::kFirstHeader];
  band.lines[1].cells[0].text = "{today}";
  band.lines[1].cells[0].size = -9;
  band.lines[2].border = printing::kBorderBottom;
  return std::make_unique<SampleHdrFtr>(std::move(band), variant);
});

struct RptFormatSample {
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

const Sample kRptFmt("", 239, [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleRptFmt>(); });

class SamplePrnSetup : public RptFormatSample, public printing::CPrnSetupDlg {
 public:
  explicit SamplePrnSetup(int variant) : RptFormatSample(variant), CPrnSetupDlg(format) {
    printerNames = [] { return std::vector<std::string>{"Draft Printer", "Office Laser", "Print to PDF"}; };
    showProperties = [](const std::string&) {};
  }
};

const Sample kPrnSetup("", 281, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SamplePrnSetup>(variant);
});

}  // namespace
}  // namespace dlgrender
