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

namespace prn_opt = dlgid::prn_opt;

namespace {

// The dialog works on a copy of the format: OnInitDialog fills the controls from it, and the band
// and font editors change it directly while the dialog is open. On OK, ReadControls merges the
// controls into the copy, PageHasRoom measures the result, and only then does the caller's format
// receive it. Band editing, font editing, printer properties, printer names and page measuring go
// through replaceable function members. EditStationery runs the dialog on a stored format and
// saves the formats afterwards.
const char* const kOptMakes[] = {"Epson Compatible", "HP compatibal", "Plain Text"};
// Zero-based row of the paper table, used when the stored paper code is not found or no row is
// selected.
constexpr int kDefaultPaperRow = 2;
constexpr size_t kMaxNumber = 19;

// Margins are stored in hundredths of an inch: 125 shows as "1.25".
std::string Inches(int32_t hundredths) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", hundredths / 100.0);
  return buf;
}

// Rounding matters: 0.29 * 100 comes out just under 29 in floating point and would be cut to 28.
// Text that does not start with a number gives 0, so a blank margin is taken as none.
int32_t Hundredths(const std::string& text) { return int32_t(std::lround(std::atof(text.c_str()) * 100)); }

// A whole number, blanks around it allowed; false for anything else.
bool WholeNumber(const std::string& text, int32_t& out) {
  const std::string t = text.substr(0, kMaxNumber);
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  // strtol leaves end at the start when it found no digits, which covers empty and blank text.
  if (end == t.c_str()) return false;
  while (*end == ' ') ++end;
  // Anything left after the trailing blanks refuses the text: "66 " passes, "66.5" does not. `out`
  // is written only on success.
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

// Joins two controls into one stored value; OnInitDialog splits it again. HorzLines with ascii
// gives kBorderAsciiHorz. NoLines ignores ascii, so that tick is not remembered for a format
// without lines.
int BorderOf(int radio, bool ascii) {
  if (radio == dlgid::prn_opt::NoLines) return kBorderNone;
  if (radio == dlgid::prn_opt::HorzLines) return ascii ? kBorderAsciiHorz : kBorderGraphicHorz;
  return ascii ? kBorderAsciiBox : kBorderGraphicBox;
}

CPrnOptDlg::CPrnOptDlg(StatnFormat& format, bool letterhead, ui::WindowHandle parent)
    : CBaseDlg(prn_opt::kDialog, parent, "DLG_RPTOPT.HTM"), format_(format), work_(format), letterhead_(letterhead) {
  // Default editors, which a caller may replace or clear before running the dialog. Handle() is
  // evaluated at the click, when the dialog window exists to be the parent. The band editor works
  // on its own copy, so cancelling it leaves the band as it was.
  editBand = [this](StatnFormat& f, int band, const std::string& title) {
    CHdrFtrDlg dlg(f.bands[size_t(band)], title.c_str(), Handle());
    return dlg.DoModal() == ui::kIdOk;
  };
  editFont = [this](StatnFormat& f, bool graphic) {
    // The format keeps this flag as a number and the font dialog takes a bool, so it goes through
    // a local that is stored back only on OK.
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
  CheckRadio(prn_opt::Text, prn_opt::Windows, work_.windows ? prn_opt::Windows : prn_opt::Text);
  for (const char* m : kOptMakes) AddString(prn_opt::Make, m);
  // A make outside 0 to 2 falls back to the first row.
  SetCurSel(prn_opt::Make, work_.make >= 0 && work_.make < 3 ? work_.make : 0);
  const std::vector<std::string> printers = printerNames ? printerNames() : print::PrinterNames();
  int chosen = -1;
  for (const std::string& p : printers) {
    const int i = AddString(prn_opt::Printer, p);
    // Compared as a prefix because ReadControls may have shortened the stored name to fit its
    // field. An empty name is skipped, since it would match any printer; the first match wins.
    if (chosen < 0 && !work_.printer.empty() && p.compare(0, work_.printer.size(), work_.printer) == 0) chosen = i;
  }
  if (GetCount(prn_opt::Printer) > 0) SetCurSel(prn_opt::Printer, chosen < 0 ? 0 : chosen);
  SetCheck(prn_opt::AlwaysComp, work_.alwaysCompressed ? 1 : 0);
  SetCheck(prn_opt::CompWider, work_.compressWider ? 1 : 0);
  SetText(prn_opt::Width, std::to_string(work_.width));
  SetText(prn_opt::Height, std::to_string(work_.height));
  SetCheck(prn_opt::FirstHeader, work_.firstHeader ? 1 : 0);
  SetText(prn_opt::Left, Inches(work_.left));
  SetText(prn_opt::Right, Inches(work_.right));
  SetText(prn_opt::Top, Inches(work_.top));
  SetText(prn_opt::Bottom, Inches(work_.bottom));
  const int b = work_.border;
  // The stored border covers both the line style and the character set, so it sets this box and
  // the radio group below.
  SetCheck(prn_opt::Ascii, b == kBorderAsciiHorz || b == kBorderAsciiBox ? 1 : 0);
  CheckRadio(prn_opt::NoLines, prn_opt::BoxLines,
             b == kBorderNone ? prn_opt::NoLines : b == kBorderAsciiHorz || b == kBorderGraphicHorz ? prn_opt::HorzLines : prn_opt::BoxLines);
  SetCheck(prn_opt::Landscape, work_.landscape ? 1 : 0);
  for (int i = 0; i < print::kPaperSizeCount; ++i) AddString(prn_opt::Paper, print::kPaperSizes[i].name);
  const int row = print::PaperRowOf(work_.paper);
  SetCurSel(prn_opt::Paper, row < 0 ? kDefaultPaperRow : row);

  // These are the controls whose state decides what UpdateControls enables.
  for (int id : {prn_opt::Text, prn_opt::Windows, prn_opt::AlwaysComp, prn_opt::FirstHeader}) OnClick(id, [this] { UpdateControls(); });
  OnClick(prn_opt::Properties, [this] {
    const int sel = GetCurSel(prn_opt::Printer);
    if (showProperties && sel >= 0) showProperties(GetItemText(prn_opt::Printer, sel));
  });
  struct BandButton {
    int id, band;
    const char* title;
  };
  // The numbers index the format's bands: 0 is the first page header, 1 the header of other pages,
  // 2 the footer.
  for (BandButton b : {BandButton{prn_opt::Header, 1, "Report Header"},
                       BandButton{prn_opt::FirstHeaderBtn, 0, "Report First Page Header"},
                       BandButton{prn_opt::Footer, 2, "Report Footer"}}) {
    // The button record is captured by value, because the loop variable is gone by the time of a
    // click.
    OnClick(b.id, [this, b] {
      if (editBand) editBand(work_, b.band, b.title);
    });
  }
  OnClick(prn_opt::Font, [this] {
    // Uses the printer kind checked at this moment, which may not have been read into work_ yet.
    if (editFont) editFont(work_, GetCheckedRadio(prn_opt::Text, prn_opt::Windows) == prn_opt::Windows);
  });
  UpdateControls();
  return true;
}

void CPrnOptDlg::UpdateControls() {
  const bool graphic = GetCheckedRadio(prn_opt::Text, prn_opt::Windows) == prn_opt::Windows;
  Enable(prn_opt::PrinterLabel, graphic);
  Enable(prn_opt::Printer, graphic);
  // A cleared function member disables its button here, as it does for the band and font buttons
  // below.
  Enable(prn_opt::Properties, graphic && showProperties != nullptr);
  for (int id : {prn_opt::HeightLabel, prn_opt::Height, prn_opt::WidthLabel, prn_opt::Width, prn_opt::AlwaysComp, prn_opt::Ascii, prn_opt::MakeLabel, prn_opt::Make})
    Enable(id, !graphic);
  // Compressing wide pages is a choice only while compression is not always on.
  Enable(prn_opt::CompWider, !graphic && GetCheck(prn_opt::AlwaysComp) == 0);
  Enable(prn_opt::FirstHeaderBtn, GetCheck(prn_opt::FirstHeader) != 0 && editBand != nullptr);
  Enable(prn_opt::Header, editBand != nullptr);
  Enable(prn_opt::Footer, editBand != nullptr);
  Enable(prn_opt::Font, editFont != nullptr);
}

bool CPrnOptDlg::ReadControls() {
  // Starting from work_ keeps the bands and fonts edited meanwhile. Filling a local means that a
  // refused number leaves work_ as it was.
  StatnFormat f = work_;
  f.windows = GetCheckedRadio(prn_opt::Text, prn_opt::Windows) == prn_opt::Windows ? 1 : 0;
  const int printer = GetCurSel(prn_opt::Printer);
  if (printer >= 0) f.printer = GetItemText(prn_opt::Printer, printer).substr(0, StatnFormat::kPrinterWidth - 1);
  f.alwaysCompressed = GetCheck(prn_opt::AlwaysComp) ? 1 : 0;
  f.compressWider = GetCheck(prn_opt::CompWider) ? 1 : 0;
  // No selection gives -1, which becomes the first make.
  f.make = std::max(0, GetCurSel(prn_opt::Make));
  struct Field {
    int id;
    const char* name;
    int32_t* value;
  };
  // Width is checked before height; the first one that is not a whole number is named in the
  // message and gets the focus.
  for (Field fld : {Field{prn_opt::Width, "Page Width", &f.width}, Field{prn_opt::Height, "Page Height", &f.height}}) {
    if (!WholeNumber(GetText(fld.id), *fld.value)) {
      core::MsgBoxIdWarn(kMsgNotNumber, fld.name);
      SetFocus(fld.id);
      return false;
    }
  }
  f.firstHeader = GetCheck(prn_opt::FirstHeader) ? 1 : 0;
  f.left = Hundredths(GetText(prn_opt::Left));
  f.right = Hundredths(GetText(prn_opt::Right));
  f.top = Hundredths(GetText(prn_opt::Top));
  f.bottom = Hundredths(GetText(prn_opt::Bottom));
  f.border = BorderOf(GetCheckedRadio(prn_opt::NoLines, prn_opt::BoxLines), GetCheck(prn_opt::Ascii) != 0);
  const int row = GetCurSel(prn_opt::Paper);
  f.paper = print::kPaperSizes[row >= 0 && row < print::kPaperSizeCount ? row : kDefaultPaperRow].code;
  f.landscape = GetCheck(prn_opt::Landscape) ? 1 : 0;
  work_ = f;
  return true;
}

// At least one body line and one character inside the margins and bands,
// measured as the browser print engine measures the page.
bool CPrnOptDlg::PageHasRoom() {
  // The layout is built without columns, since only the page itself is measured.
  std::vector<PrnCol> none;
  BrLayout layout(work_, none);
  layout.measurePage = measurePage ? measurePage : MeasureOnPreview;
  PageMetrics m;
  const bool measured = layout.ComputePageMetrics(m);
  // A text format must have been measured and have room. The smaller line count decides: with 0
  // lines on the first page and 50 on the others, the format is refused.
  if (!work_.windows && measured && m.cpl >= 1 && std::min(m.linesFirst, m.linesOther) >= 1) return true;
  if (work_.windows && (!measured || (m.cpl >= 1 && std::min(m.linesFirst, m.linesOther) >= 1))) {
    return true;  // a printer that cannot be measured here is reported when it prints
  }
  const bool noWidth = m.cpl < 1;
  const char* what = work_.windows ? (noWidth ? "The left and right margins" : "The top and bottom margins and the bands")
                                   : (noWidth ? "The page width and margins" : "The page height, margins and bands");
  core::MsgBoxIdWarn(kMsgNoRoom, what);
  // The focus goes to a field the message blames: with no width left, the left margin for a
  // graphic format and the page width for a text one.
  SetFocus(noWidth ? (work_.windows ? prn_opt::Left : prn_opt::Width) : (work_.windows ? prn_opt::Top : prn_opt::Height));
  return false;
}

void CPrnOptDlg::OnOK() {
  // The order matters, as PageHasRoom measures work_, which ReadControls has just filled. If
  // either refuses, the dialog stays open and the caller's format is unchanged.
  if (!ReadControls() || !PageHasRoom()) return;
  format_ = work_;
  EndDialog(ui::kIdOk);
}

// Returns 1 only when the edit was accepted and saved; cancelling, closed books and a failed save
// all give 0. Format 1 is the one titled as the letterhead.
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
