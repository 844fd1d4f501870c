// Printer Options: the controls from and into a working copy of the format;
// OK refuses page sizes that are not numbers and pages without room.
#include "printing/ui/prnoptdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "ids/dialogs/printing.h"
#include "platform/print/printer.h"
#include "printing/brlayout.h"
#include "printing/page/brpage_job.h"
#include "printing/report.h"
#include "printing/statn.h"
#include "printing/ui/hdrftrdlg.h"
#include "printing/ui/prnfontsdlg.h"

namespace printing {

namespace ctl = dlgid::prn_opt;

namespace {

const char* const kMakes[] = {"Epson Compatible", "HP compatibal", "Plain Text"};
constexpr int kDefaultPaperRow = 2;
constexpr size_t kMaxNumber = 19;

std::string Inches(int32_t hundredths) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", hundredths / 100.0);
  return buf;
}

int32_t Hundredths(const std::string& text) { return int32_t(std::lround(std::atof(text.c_str()) * 100)); }

// A whole number, blanks around it allowed; false for anything else.
bool WholeNumber(const std::string& text, int32_t& out) {
  const std::string t = text.substr(0, kMaxNumber);
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (end == t.c_str()) return false;
  while (*end == ' ') ++end;
  if (*end) return false;
  out = int32_t(v);
  return true;
}

// Graphic pages are measured on a preview job of the format's paper.
bool MeasureOnPreview(StatnFormat& f, PageMetrics& m) {
  BrJobTarget target(f.landscape != 0, [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 100); });
  return target.Measure(f, m);
}

}  // namespace

int BorderOf(int radio, bool ascii) {
  if (radio == dlgid::prn_opt::NoLines) return kBorderNone;
  if (radio == dlgid::prn_opt::HorzLines) return ascii ? kBorderAsciiHorz : kBorderGraphicHorz;
  return ascii ? kBorderAsciiBox : kBorderGraphicBox;
}

CPrnOptDlg::CPrnOptDlg(StatnFormat& format, bool letterhead, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_RPTOPT.HTM"), format_(format), work_(format), letterhead_(letterhead) {
  editBand = [this](StatnFormat& f, int band, const std::string& title) {
    CHdrFtrDlg dlg(f.bands[size_t(band)], title.c_str(), Handle());
    return dlg.DoModal() == ui::kIdOk;
  };
  editFont = [this](StatnFormat& f, bool graphic) {
    bool alt = f.altFill != 0;
    if (!EditPrinterFonts(f.body, f.attrs, graphic, alt, Handle())) return false;
    f.altFill = alt ? 1 : 0;
    return true;
  };
  showProperties = [](const std::string& printer) { print::ShowPageSetup(printer); };
}

bool CPrnOptDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (letterhead_) SetWindowText("Letterhead Format");
  CheckRadio(ctl::Text, ctl::Windows, work_.windows ? ctl::Windows : ctl::Text);
  for (const char* m : kMakes) AddString(ctl::Make, m);
  SetCurSel(ctl::Make, work_.make >= 0 && work_.make < 3 ? work_.make : 0);
  const std::vector<std::string> printers = printerNames ? printerNames() : print::PrinterNames();
  int chosen = -1;
  for (const std::string& p : printers) {
    const int i = AddString(ctl::Printer, p);
    if (chosen < 0 && !work_.printer.empty() && p.compare(0, work_.printer.size(), work_.printer) == 0) chosen = i;
  }
  if (GetCount(ctl::Printer) > 0) SetCurSel(ctl::Printer, chosen < 0 ? 0 : chosen);
  SetCheck(ctl::AlwaysComp, work_.alwaysCompressed ? 1 : 0);
  SetCheck(ctl::CompWider, work_.compressWider ? 1 : 0);
  SetText(ctl::Width, std::to_string(work_.width));
  SetText(ctl::Height, std::to_string(work_.height));
  SetCheck(ctl::FirstHeader, work_.firstHeader ? 1 : 0);
  SetText(ctl::Left, Inches(work_.left));
  SetText(ctl::Right, Inches(work_.right));
  SetText(ctl::Top, Inches(work_.top));
  SetText(ctl::Bottom, Inches(work_.bottom));
  const int b = work_.border;
  SetCheck(ctl::Ascii, b == kBorderAsciiHorz || b == kBorderAsciiBox ? 1 : 0);
  CheckRadio(ctl::NoLines, ctl::BoxLines,
             b == kBorderNone ? ctl::NoLines : b == kBorderAsciiHorz || b == kBorderGraphicHorz ? ctl::HorzLines : ctl::BoxLines);
  SetCheck(ctl::Landscape, work_.landscape ? 1 : 0);
  for (int i = 0; i < print::kPaperSizeCount; ++i) AddString(ctl::Paper, print::kPaperSizes[i].name);
  const int row = print::PaperRowOf(work_.paper);
  SetCurSel(ctl::Paper, row < 0 ? kDefaultPaperRow : row);

  for (int id : {ctl::Text, ctl::Windows, ctl::AlwaysComp, ctl::FirstHeader}) OnClick(id, [this] { UpdateControls(); });
  OnClick(ctl::Properties, [this] {
    const int sel = GetCurSel(ctl::Printer);
    if (showProperties && sel >= 0) showProperties(GetItemText(ctl::Printer, sel));
  });
  struct BandButton {
    int id, band;
    const char* title;
  };
  for (BandButton b : {BandButton{ctl::Header, 1, "Report Header"},
                       BandButton{ctl::FirstHeaderBtn, 0, "Report First Page Header"},
                       BandButton{ctl::Footer, 2, "Report Footer"}}) {
    OnClick(b.id, [this, b] {
      if (editBand) editBand(work_, b.band, b.title);
    });
  }
  OnClick(ctl::Font, [this] {
    if (editFont) editFont(work_, GetCheckedRadio(ctl::Text, ctl::Windows) == ctl::Windows);
  });
  UpdateControls();
  return true;
}

void CPrnOptDlg::UpdateControls() {
  const bool graphic = GetCheckedRadio(ctl::Text, ctl::Windows) == ctl::Windows;
  Enable(ctl::PrinterLabel, graphic);
  Enable(ctl::Printer, graphic);
  Enable(ctl::Properties, graphic && showProperties != nullptr);
  for (int id : {ctl::HeightLabel, ctl::Height, ctl::WidthLabel, ctl::Width, ctl::AlwaysComp, ctl::Ascii, ctl::MakeLabel, ctl::Make})
    Enable(id, !graphic);
  Enable(ctl::CompWider, !graphic && GetCheck(ctl::AlwaysComp) == 0);
  Enable(ctl::FirstHeaderBtn, GetCheck(ctl::FirstHeader) != 0 && editBand != nullptr);
  Enable(ctl::Header, editBand != nullptr);
  Enable(ctl::Footer, editBand != nullptr);
  Enable(ctl::Font, editFont != nullptr);
}

bool CPrnOptDlg::ReadControls() {
  StatnFormat f = work_;
  f.windows = GetCheckedRadio(ctl::Text, ctl::Windows) == ctl::Windows ? 1 : 0;
  const int printer = GetCurSel(ctl::Printer);
  if (printer >= 0) f.printer = GetItemText(ctl::Printer, printer).substr(0, StatnFormat::kPrinterWidth - 1);
  f.alwaysCompressed = GetCheck(ctl::AlwaysComp) ? 1 : 0;
  f.compressWider = GetCheck(ctl::CompWider) ? 1 : 0;
  f.make = std::max(0, GetCurSel(ctl::Make));
  struct Field {
    int id;
    const char* name;
    int32_t* value;
  };
  for (Field fld : {Field{ctl::Width, "Page Width", &f.width}, Field{ctl::Height, "Page Height", &f.height}}) {
    if (!WholeNumber(GetText(fld.id), *fld.value)) {
      core::MsgBoxIdWarn(kMsgNotNumber, fld.name);
      SetFocus(fld.id);
      return false;
    }
  }
  f.firstHeader = GetCheck(ctl::FirstHeader) ? 1 : 0;
  f.left = Hundredths(GetText(ctl::Left));
  f.right = Hundredths(GetText(ctl::Right));
  f.top = Hundredths(GetText(ctl::Top));
  f.bottom = Hundredths(GetText(ctl::Bottom));
  f.border = BorderOf(GetCheckedRadio(ctl::NoLines, ctl::BoxLines), GetCheck(ctl::Ascii) != 0);
  const int row = GetCurSel(ctl::Paper);
  f.paper = print::kPaperSizes[row >= 0 && row < print::kPaperSizeCount ? row : kDefaultPaperRow].code;
  f.landscape = GetCheck(ctl::Landscape) ? 1 : 0;
  work_ = f;
  return true;
}

// At least one body line and one character inside the margins and bands,
// measured as the browser print engine measures the page.
bool CPrnOptDlg::PageHasRoom() {
  std::vector<PrnCol> none;
  BrLayout layout(work_, none);
  layout.measurePage = measurePage ? measurePage : MeasureOnPreview;
  PageMetrics m;
  const bool measured = layout.ComputePageMetrics(m);
  if (!work_.windows && measured && m.cpl >= 1 && std::min(m.linesFirst, m.linesOther) >= 1) return true;
  if (work_.windows && (!measured || (m.cpl >= 1 && std::min(m.linesFirst, m.linesOther) >= 1))) {
    return true;  // a printer that cannot be measured here is reported when it prints
  }
  const bool noWidth = m.cpl < 1;
  const char* what = work_.windows ? (noWidth ? "The left and right margins" : "The top and bottom margins and the bands")
                                   : (noWidth ? "The page width and margins" : "The page height, margins and bands");
  core::MsgBoxIdWarn(kMsgNoRoom, what);
  SetFocus(noWidth ? (work_.windows ? ctl::Left : ctl::Width) : (work_.windows ? ctl::Top : ctl::Height));
  return false;
}

void CPrnOptDlg::OnOK() {
  if (!ReadControls() || !PageHasRoom()) return;
  format_ = work_;
  EndDialog(ui::kIdOk);
}

int EditStationery(int n, ui::WindowHandle parent) {
  CStatn& statn = Statn();
  CPrnOptDlg dlg(statn.GetFormat(n), n == 1, parent);
  if (dlg.DoModal() != ui::kIdOk) return 0;
  // The edit stays in memory for this run; the user learns the file lacks
  // it: in a company closed to writing by the closure's words alone.
  if (core::RefuseIfBooksClosed()) return 0;
  if (!statn.Save()) {
    core::MsgBoxIdWarn(kMsgFormatsNotSaved, "statnopt");
    return 0;
  }
  return 1;
}

}  // namespace printing
