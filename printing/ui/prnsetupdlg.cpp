// Printer Setup: the format's fields shown in and read from the controls,
// the enable rules of the two printer kinds, custom page lengths clamped to
// 25..200 lines, the paper preview, and OK refusing a page without room.
#include "printing/ui/prnsetupdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/printing.h"
#include "platform/print/printer.h"
#include "printing/page/report_page_printer.h"
#include "printing/report.h"
#include "printing/textprn.h"
#include "printing/ui/prnfontsdlg.h"

namespace printing {

namespace prn_setup = dlgid::prn_setup;

namespace {

// The stored make is the row number itself, so the order of these entries is part of the format:
// moving one changes what existing formats mean.
const char* const kMakes[] = {"Epson Compatible", "HP Compatible", "Text (No Formatting)"};
const char* const kLengths[] = {"10 Inch", "11 Inch", "12 Inch", "Roll", "Custom"};
// Runs parallel to kLengths, row by row, in lines per page; -1 marks roll paper. Custom has no
// length of its own and starts from 72.
constexpr int32_t kLengthValues[] = {60, 66, 72, -1, 72};
// Only the ratio of w to h matters, so the entries may use different units: Letter is 85 by 110
// while A4 is 210 by 297.
struct Paper {
  int32_t code;
  const char* name;
  int w, h;  // proportions of the preview
};
constexpr Paper kPapers[] = {
    {0, "(Default)", 210, 297}, {1, "Letter", 85, 110}, {5, "Legal", 85, 140}, {8, "A3", 297, 420}, {9, "A4", 210, 297}};
struct QualityEntry {
  int32_t value;
  const char* name;
};
// Quality is looked up by value, not by row. A stored value that is not in this table shows as
// Medium, and OK then stores -3 in its place.
constexpr QualityEntry kQualities[] = {{-4, "High"}, {-3, "Medium"}, {-2, "Low"}, {-1, "Draft"}};
constexpr int kMediumRow = 1;
// The stored margin is the row, which counts quarter inches: 3 is 0.75 inch.
const char* const kMargins[] = {"None", "0.25 Inch", "0.5 Inch", "0.75 Inch", "1 Inch", "1.25 Inch", "1.5 Inch"};
constexpr int kMarginCount = 7;
constexpr int32_t kMinPageLines = 25;
constexpr ui::ColorRef kGrey = 0xC0C0C0, kWhite = 0xFFFFFF, kBlack = 0;

// Roll paper's -1 must pass through untouched. Any other number is forced into range, so 10
// becomes 25, and so does the 0 that atoi gives for an empty field.
int32_t ClampLength(int32_t n) { return n == -1 ? -1 : std::clamp(n, kMinPageLines, kMaxPageLines); }

// The reverse of kLengthValues, except that 72 belongs to "12 Inch". Custom is therefore the row
// only for lengths without an entry of their own, such as 70.
int LengthRow(int32_t n) {
  switch (n) {
    case 60: return 0;
    case 66: return 1;
    case 72: return 2;
    case -1: return CPrnSetupDlg::kLenRoll;
    default: return CPrnSetupDlg::kLenCustom;
  }
}

// A page printer measured on page images of the format's paper: no printer
// needs to be installed for the arithmetic.
bool MeasureOnImages(const RptFormat& f, int& columns, int& lines) {
  // A throwaway report does the measuring. The format is copied into its own slot 0 and selected
  // from there, so the caller's format stays untouched.
  CReport probe;
  probe.makePageOutput = [] {
    return std::make_unique<ReportPagePrinter>(
        [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 100); });
  };
  probe.GetFormat(0) = f;
  probe.SetFormat(&probe.GetFormat(0));
  columns = probe.GetColumnsPerLine();
  lines = probe.LinesPerPage();
  return true;
}

}  // namespace

bool MeasureRptPage(const RptFormat& f, RptPageRoom& room) {
  // The other pages are measured as a format whose first header is the header.
  RptFormat other = f;
  // With the ordinary header in the first header's place, measuring the first page of this copy
  // gives the room on the later pages.
  other.bands[RptFormat::kFirstHeader] = f.bands[RptFormat::kHeader];
  if (!f.windows) {
    TextPageMetrics m, o;
    const bool compressed = ColumnModeAlwaysCompressed(f.colMode);
    MeasureTextPage(f, compressed, m);
    MeasureTextPage(other, compressed, o);
    // The two text formats differ only in a header band, so the column count is taken from the
    // first measurement alone.
    room = {m.columns, m.bodyLines, o.bodyLines};
    return true;
  }
  int unused = 0;
  return MeasureOnImages(f, room.columns, room.firstLines) && MeasureOnImages(other, unused, room.otherLines);
}

CPrnSetupDlg::CPrnSetupDlg(RptFormat& format, ui::WindowHandle parent)
    : CBaseDlg(prn_setup::kDialog, parent, "DLG_PRNSETUP.HTM"), format_(format), work_(format) {}

// Fills the lists first, then selects from work_, and attaches the handlers last, so no handler
// runs on a half-filled dialog.
bool CPrnSetupDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (const char* m : kMakes) AddString(prn_setup::Make, m);
  for (const char* l : kLengths) AddString(prn_setup::PageLen, l);
  for (int i = 0; i < kColumnModeCount; ++i) AddString(prn_setup::PageWidth, ColumnModeName(i));
  for (const Paper& p : kPapers) AddString(prn_setup::Paper, p.name);
  for (const QualityEntry& q : kQualities) AddString(prn_setup::Quality, q.name);
  for (int id : {prn_setup::Left, prn_setup::Right, prn_setup::Top, prn_setup::Bottom})
    for (const char* m : kMargins) AddString(id, m);

  SetCurSel(prn_setup::Make, std::clamp(work_.make, 0, 2));
  // A paper code without an entry falls back to row 0, "(Default)", and OK then stores code 0.
  int paperRow = 0;
  for (int i = 0; i < int(std::size(kPapers)); ++i)
    if (kPapers[i].code == work_.paper) paperRow = i;
  SetCurSel(prn_setup::Paper, paperRow);
  int qualityRow = kMediumRow;
  for (int i = 0; i < int(std::size(kQualities)); ++i)
    if (kQualities[i].value == work_.quality) qualityRow = i;
  SetCurSel(prn_setup::Quality, qualityRow);
  CheckRadio(prn_setup::Portrait, prn_setup::Landscape, work_.orientation == 2 ? prn_setup::Landscape : prn_setup::Portrait);
  SetCheck(prn_setup::DivVert, work_.divVert ? 1 : 0);
  SetCheck(prn_setup::DivHorz, work_.divHorz ? 1 : 0);
  // Clamped in work_ itself before it is shown, so the list row and the number field agree from
  // the start.
  work_.pageLen = ClampLength(work_.pageLen);
  ShowPageLength();
  SetCurSel(prn_setup::PageWidth, std::clamp(work_.colMode, 0, kColumnModeCount - 1));
  const std::vector<std::string> printers = printerNames ? printerNames() : print::PrinterNames();
  int chosen = -1;
  for (const std::string& p : printers) {
    const int i = AddString(prn_setup::Printer, p);
    // Compares only a prefix because ReadControls cuts the stored name to kPrinterWidth - 1
    // characters. The first match wins. An empty or unmatched name selects the first printer,
    // which OK then stores.
    if (chosen < 0 && !work_.printer.empty() && p.size() >= work_.printer.size() &&
        core::EqualNoCase(p.substr(0, work_.printer.size()), work_.printer))
      chosen = i;
  }
  if (GetCount(prn_setup::Printer) > 0) SetCurSel(prn_setup::Printer, chosen < 0 ? 0 : chosen);
  struct Margin {
    int id;
    int32_t value;
  };
  for (Margin m : {Margin{prn_setup::Left, work_.left}, Margin{prn_setup::Right, work_.right}, Margin{prn_setup::Top, work_.top},
                   Margin{prn_setup::Bottom, work_.bottom}})
    SetCurSel(m.id, std::clamp(m.value, 0, kMarginCount - 1));
  SetCheck(prn_setup::VertLines, work_.vertLines ? 1 : 0);
  SetCheck(prn_setup::HorzLines, (work_.flags & kRfHorzLines) ? 1 : 0);
  SetCheck(prn_setup::FitWidth, (work_.flags & kRfFitWidth) ? 1 : 0);
  SetCheck(prn_setup::Ascii, work_.ascii ? 1 : 0);
  SetCheck(prn_setup::Economy, work_.economy ? 1 : 0);
  SetCheck(prn_setup::Continuous, work_.continuous ? 1 : 0);
  SetText(prn_setup::Copies, std::to_string(work_.copies));
  // Comes after the page length has been selected, since EnableKind reads that row to decide on
  // the custom length field.
  ShowKind();

  OnClick(prn_setup::Windows, [this] {
    work_.windows = GetCheck(prn_setup::Windows) ? 1 : 0;
    ShowKind();
  });
  OnClick(prn_setup::Text, [this] {
    work_.windows = GetCheck(prn_setup::Text) ? 0 : 1;
    ShowKind();
  });
  // Writes the chosen length straight to work_ and the field. ShowPageLength is not used here: it
  // would turn the starting 72 of Custom back into "12 Inch" before the user could type.
  On(prn_setup::PageLen, ui::kSelChange, [this] {
    const int row = GetCurSel(prn_setup::PageLen);
    if (row < 0) return;
    work_.pageLen = kLengthValues[row];
    SetText(prn_setup::CustomLen, work_.pageLen == -1 ? "N.A." : std::to_string(work_.pageLen));
    Enable(prn_setup::CustomLen, row == kLenCustom && !work_.windows);
  });
  // Waits until the field loses focus. Clamping at each keystroke would turn the "1" of "100" into
  // 25.
  On(prn_setup::CustomLen, ui::kEnKillFocus, [this] { ReadCustomLength(); });
  On(prn_setup::Paper, ui::kSelChange, [this] {
    const int row = GetCurSel(prn_setup::Paper);
    if (row >= 0) work_.paper = kPapers[row].code;
    // The choice between "(Default)" and a named paper also switches the quality and orientation
    // controls.
    EnableKind();
    Invalidate();
  });
  for (int id : {prn_setup::Portrait, prn_setup::Landscape, prn_setup::DivVert, prn_setup::DivHorz}) {
    OnClick(id, [this] {
      work_.orientation = GetCheckedRadio(prn_setup::Portrait, prn_setup::Landscape) == prn_setup::Landscape ? 2 : 1;
      work_.divVert = GetCheck(prn_setup::DivVert) ? 1 : 0;
      work_.divHorz = GetCheck(prn_setup::DivHorz) ? 1 : 0;
      Invalidate();
    });
  }
  OnClick(prn_setup::Properties, [this] {
    const int sel = GetCurSel(prn_setup::Printer);
    if (sel < 0) return;
    const std::string name = GetItemText(prn_setup::Printer, sel);
    if (showProperties) showProperties(name);
    else print::ShowPageSetup(name);
  });
  OnClick(prn_setup::Font, [this] {
    if (editFont) {
      editFont(work_);
      return;
    }
    // The font dialog takes the alternate fill as a plain bool, so the bit is unpacked here and
    // put back only when the dialog reports a change; the other flag bits are kept.
    bool alt = (work_.flags & kRfAltFill) != 0;
    if (!EditPrinterFonts(work_.body, work_.attrs, work_.windows != 0, alt, Handle())) return;
    work_.flags = alt ? (work_.flags | kRfAltFill) : (work_.flags & ~uint32_t(kRfAltFill));
  });
  SetOwnerDraw(prn_setup::Area, [this](ui::DC& dc, const ui::Rect& client) { PaintPaper(dc, client); });
  return true;
}

void CPrnSetupDlg::ShowPageLength() {
  const int row = LengthRow(work_.pageLen);
  SetCurSel(prn_setup::PageLen, row);
  SetText(prn_setup::CustomLen, work_.pageLen == -1 ? "N.A." : std::to_string(work_.pageLen));
}

void CPrnSetupDlg::ReadCustomLength() {
  // For roll paper the field reads "N.A.", which atoi would turn into 0 and the clamp into 25
  // lines, so the field must not be read.
  if (GetCurSel(prn_setup::PageLen) == kLenRoll) return;
  // The length is shown again after clamping, which may move the list row: "150" stays Custom,
  // "66" becomes "11 Inch" and disables the field, "10" becomes 25 under Custom.
  work_.pageLen = ClampLength(std::atoi(GetText(prn_setup::CustomLen).c_str()));
  ShowPageLength();
  Enable(prn_setup::CustomLen, !work_.windows && GetCurSel(prn_setup::PageLen) == kLenCustom);
}

void CPrnSetupDlg::ShowKind() {
  SetCheck(prn_setup::Windows, work_.windows ? 1 : 0);
  SetCheck(prn_setup::Text, work_.windows ? 0 : 1);
  EnableKind();
  Invalidate();
}

// Relies on work_.windows, work_.paper and the page length row being current. Margins, line checks
// and copies are not touched here because they apply to both printer kinds.
void CPrnSetupDlg::EnableKind() {
  const bool graphic = work_.windows != 0;
  for (int id : {prn_setup::Make, prn_setup::PageLen, prn_setup::PageWidth, prn_setup::Ascii, prn_setup::Economy, prn_setup::Continuous}) Enable(id, !graphic);
  Enable(prn_setup::CustomLen, !graphic && GetCurSel(prn_setup::PageLen) == kLenCustom);
  for (int id : {prn_setup::Printer, prn_setup::Properties, prn_setup::Font, prn_setup::Paper, prn_setup::DivVert, prn_setup::DivHorz}) Enable(id, graphic);
  const bool driverPaper = work_.paper == 0;
  for (int id : {prn_setup::Quality, prn_setup::Portrait, prn_setup::Landscape}) Enable(id, graphic && !driverPaper);
}

// Without a selection GetCurSel gives a negative row. Where the row is the value it becomes 0; the
// printer, paper and quality keep what work_ already held.
void CPrnSetupDlg::ReadControls() {
  RptFormat& f = work_;
  if (GetCurSel(prn_setup::PageLen) == kLenRoll) f.pageLen = -1;
  else f.pageLen = ClampLength(std::atoi(GetText(prn_setup::CustomLen).c_str()));
  f.colMode = std::max(0, GetCurSel(prn_setup::PageWidth));
  f.make = std::max(0, GetCurSel(prn_setup::Make));
  const int printer = GetCurSel(prn_setup::Printer);
  if (printer >= 0) f.printer = GetItemText(prn_setup::Printer, printer).substr(0, RptFormat::kPrinterWidth - 1);
  f.left = std::max(0, GetCurSel(prn_setup::Left));
  f.right = std::max(0, GetCurSel(prn_setup::Right));
  f.top = std::max(0, GetCurSel(prn_setup::Top));
  f.bottom = std::max(0, GetCurSel(prn_setup::Bottom));
  f.vertLines = GetCheck(prn_setup::VertLines) ? 1 : 0;
  f.ascii = GetCheck(prn_setup::Ascii) ? 1 : 0;
  f.economy = GetCheck(prn_setup::Economy) ? 1 : 0;
  f.continuous = GetCheck(prn_setup::Continuous) ? 1 : 0;
  // Changes one bit at a time, so bits without a control here, such as the kRfAltFill set through
  // the font dialog, survive.
  f.flags = GetCheck(prn_setup::FitWidth) ? (f.flags | kRfFitWidth) : (f.flags & ~uint32_t(kRfFitWidth));
  f.flags = GetCheck(prn_setup::HorzLines) ? (f.flags | kRfHorzLines) : (f.flags & ~uint32_t(kRfHorzLines));
  const int paper = GetCurSel(prn_setup::Paper);
  if (paper >= 0) f.paper = kPapers[paper].code;
  const int quality = GetCurSel(prn_setup::Quality);
  if (quality >= 0) f.quality = kQualities[quality].value;
  f.orientation = GetCheckedRadio(prn_setup::Portrait, prn_setup::Landscape) == prn_setup::Portrait ? 1 : 2;
  f.divVert = GetCheck(prn_setup::DivVert) ? 1 : 0;
  f.divHorz = GetCheck(prn_setup::DivHorz) ? 1 : 0;
  f.copies = std::atoi(GetText(prn_setup::Copies).c_str());
}

// At least one character inside the margins and one body line inside the
// margins and bands, on the first page and the others.
bool CPrnSetupDlg::PageHasRoom() {
  RptPageRoom room;
  const bool measured = measurePage ? measurePage(work_, room) : MeasureRptPage(work_, room);
  if (!measured) return true;  // a printer this machine lacks is reported when it prints
  const bool width = room.columns >= 1;
  // -1 lines is roll paper only when the format has it: a page one line
  // short computes -1 as well.
  const bool roll = !work_.windows && work_.pageLen == -1;
  // On roll paper any line count passes. Otherwise both the first and the later pages need at
  // least one body line.
  const auto linesOk = [roll](int n) { return roll || n >= 1; };
  if (width && linesOk(room.firstLines) && linesOk(room.otherLines)) return true;
  const bool graphic = work_.windows != 0;
  const char* what = width ? (graphic ? "The top and bottom margins and the bands"
                                      : "The page length, margins and bands")
                           : (graphic ? "The left and right margins" : "The page width and margins");
  // A width problem is reported before a height problem. The focus goes to a control that is
  // enabled for the printer kind: the page length and width lists are disabled for a graphic
  // printer, so a margin list takes it there.
  core::MsgBoxIdWarn(kMsgNoRoom, what);
  SetFocus(width ? (graphic ? prn_setup::Top : prn_setup::PageLen) : (graphic ? prn_setup::Left : prn_setup::PageWidth));
  return false;
}

// The caller's format is written only after the room check passes. A refusal leaves the dialog
// open with the entries already in work_, ready to be corrected.
void CPrnSetupDlg::OnOK() {
  ReadControls();
  if (!PageHasRoom()) return;
  format_ = work_;
  EndDialog(ui::kIdOk);
}

void CPrnSetupDlg::PaintPaper(ui::DC& dc, const ui::Rect& r) {
  if (!work_.windows) return;
  dc.FillSolid(r, kGrey);
  int w = 210, h = 297;
  for (const Paper& p : kPapers)
    if (p.code == work_.paper) w = p.w, h = p.h;
  // The default paper stays upright, in line with the orientation radios being disabled for it.
  if (work_.orientation == 2 && work_.paper != 0) std::swap(w, h);
  const int margin = 4;
  const int aw = std::max(1, r.Width() - 2 * margin), ah = std::max(1, r.Height() - 2 * margin);
  // Fits the sheet to the width first, then to the height if it is too tall. In an area of 208 by
  // 108, aw is 200 and ah 100; A4 would be 282 high, so ph becomes 100 and pw 70, and the sheet is
  // centred.
  int pw = aw, ph = aw * h / w;
  if (ph > ah) ph = ah, pw = ah * w / h;
  const int x = r.left + (r.Width() - pw) / 2, y = r.top + (r.Height() - ph) / 2;
  dc.SelectPen(kBlack);
  dc.SelectBrush(kWhite);
  dc.Rectangle(ui::Rect{x, y, x + pw, y + ph});
  if (work_.divVert) {
    dc.MoveTo(x + pw / 2, y);
    dc.LineTo(x + pw / 2, y + ph);
  }
  if (work_.divHorz) {
    dc.MoveTo(x, y + ph / 2);
    dc.LineTo(x + pw, y + ph / 2);
  }
}

}  // namespace printing
