// The browser's Print dialog: opening, the layout after every change, and
// the commands (print, count, options, fit, font size, zoom, notes, widths).
#include "printing/ui/brprnopt.h"

#include <algorithm>
#include <cstdlib>

#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "dialogs/dlglayout.h"
#include "ids/dialogs/printing.h"
#include "printing/ui/colwidthdlg.h"
#include "printing/ui/prnoptdlg.h"

namespace printing {

namespace br_prn_opt = dlgid::br_prn_opt;

namespace {

// The longest note the notes dialog keeps (its buffer less the terminator).
constexpr size_t kMaxNote = 1999;
// The status after Fit in Page when the columns need more than the line.
constexpr const char* kTooWide = "Does not fit in page";

// The first characters of a start field as a number, less 1, at least 0.
int StartField(const std::string& text) { return std::max(0, std::atoi(text.substr(0, 9).c_str()) - 1); }

}  // namespace

std::string PrintStatusText(bool compressed, int bands) {
  // Columns past the first band print on pages of their own; the preview
  // shows the first page of each band to the right of the first.
  if (bands <= 1) return compressed ? "Compressed Mode" : "";
  const std::string parts = "Columns in " + std::to_string(bands) + " bands: scroll right";
  return compressed ? "Compressed Mode. " + parts : parts + " for the rest";
}

CBrPrnOpt::CBrPrnOpt(std::vector<PrnCol>& cols, StatnFormat& format, int formatNo, std::string* headerNote,
                     std::string* footerNote, const BrPrintSource& source, bool letter, ui::WindowHandle parent)
    : CBaseDlg(br_prn_opt::kDialog, parent, "DLG_BRPRNOPT.HTM"),
      cols_(cols),
      format_(format),
      run_(format),
      formatNo_(formatNo),
      header_(headerNote),
      footer_(footerNote),
      src_(source),
      letter_(letter) {
  OnClick(br_prn_opt::Print, [this] { OnPrint(false); });
  OnClick(br_prn_opt::Count, [this] { OnPrint(true); });
  OnClick(br_prn_opt::Options, [this] { OnOptions(); });
  OnClick(br_prn_opt::Fit, [this] {
    // Amounts and dates are never narrowed below their widest value: when
    // the columns cannot fit, the status says so and they print in bands.
    MeasureKeptWidths(src_, cols_);
    const int fits = layout_->OnFitInPage();
    Relayout();
    if (!fits) SetText(br_prn_opt::Status, kTooWide);
    Invalidate();
  });
  OnClick(br_prn_opt::FontUp, [this] { OnFontSize(-1); });
  OnClick(br_prn_opt::FontDown, [this] { OnFontSize(1); });
  OnClick(br_prn_opt::ZoomIn, [this] { OnZoom(true); });
  OnClick(br_prn_opt::ZoomOut, [this] { OnZoom(false); });
  OnClick(br_prn_opt::HeaderNote, [this] { OnNote(true); });
  OnClick(br_prn_opt::FooterNote, [this] { OnNote(false); });
  OnClick(br_prn_opt::Widths, [this] { OnColumnWidths(); });
  OnClick(br_prn_opt::SectionPage, [this] {
    sectionPerPage_ = GetCheck(br_prn_opt::SectionPage) != 0;
    Invalidate();
  });
  OnClick(br_prn_opt::Landscape, [this] {
    landscape_ = GetCheck(br_prn_opt::Landscape) != 0;
    Relayout();
    Invalidate();
  });
}

CBrPrnOpt::~CBrPrnOpt() = default;

bool CBrPrnOpt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (programFolder.empty()) programFolder = core::Global().ProgramPath();
  textOnly_ = false;
  if (format_.windows && !Statn().CheckPrinter(format_)) {
    // Text mode for this print only: the stationery keeps its printer.
    core::MsgBoxIdWarn(kMsgSwitchToText, format_.printer);
    textOnly_ = true;
  }
  sectionPerPage_ = false;
  FitToView();
  area_ = CtrlRect(br_prn_opt::Area);
  SetText(br_prn_opt::StartPage, "1");
  SetText(br_prn_opt::StartBand, "1");
  scrollX_ = scrollY_ = 0;
  busy_ = false;
  dragMode_ = kNoDrag;
  if (letter_) {
    Show(br_prn_opt::HeaderNote, false);
    Show(br_prn_opt::FooterNote, false);
  }
  ResetFromFormat();
  if (formatNo_ == 1 && !letter_) {
    // Letterhead browsers print every section on a page of its own.
    sectionPerPage_ = true;
    SetCheck(br_prn_opt::SectionPage, 1);
    Enable(br_prn_opt::SectionPage, false);
  } else {
    SetCheck(br_prn_opt::SectionPage, sectionPerPage_ ? 1 : 0);
  }
  SetOwnerDraw(br_prn_opt::Area, [this](ui::DC& dc, const ui::Rect& client) { Paint(dc, client); });
  SetOwnerMouse(br_prn_opt::Area, [this](const ui::MouseEvent& e) { OnMouse(e); });
  for (int code : {ui::kSbLineUp, ui::kSbLineDown, ui::kSbPageUp, ui::kSbPageDown, ui::kSbThumbTrack}) {
    On(br_prn_opt::HScroll, code, [this, code] { OnScroll(true, code); });
    On(br_prn_opt::VScroll, code, [this, code] { OnScroll(false, code); });
  }
  return true;
}

// The dialog takes the main view; the preview, its bars and the fields
// below it grow and move with it, the buttons stay at the right.
void CBrPrnOpt::FitToView() {
  const ui::Rect before = ClientRect();
  if (!dialogs::FitDlgToView(*this, 1, -1, nullptr, 0, nullptr)) return;
  const ui::Rect after = ClientRect();
  const int dx = after.Width() - before.Width(), dy = after.Height() - before.Height();
  if (dx < 0 || dy < 0) return;
  auto move = [this](int id, int left, int top, int right, int bottom) {
    ui::Rect r = CtrlRect(id);
    MoveCtrl(id, ui::Rect{r.left + left, r.top + top, r.right + right, r.bottom + bottom});
  };
  move(br_prn_opt::Area, 0, 0, dx, dy);
  move(br_prn_opt::VScroll, dx, 0, dx, dy);
  move(br_prn_opt::HScroll, 0, dy, dx, dy);
  for (int id : {br_prn_opt::Status, br_prn_opt::Landscape, br_prn_opt::SectionPage, br_prn_opt::StartPageLabel, br_prn_opt::StartPage,
                 br_prn_opt::StartBandLabel, br_prn_opt::StartBand})
    move(id, 0, dy, 0, dy);
  for (int id : {br_prn_opt::Print, br_prn_opt::Count, br_prn_opt::Options, br_prn_opt::Widths, br_prn_opt::Fit, br_prn_opt::FontUp, br_prn_opt::FontDown, br_prn_opt::ZoomIn,
                 br_prn_opt::ZoomOut, br_prn_opt::HeaderNote, br_prn_opt::FooterNote, int(ui::kIdOk)})
    move(id, dx, 0, dx, 0);
}

// Landscape, compression, metrics and zoom as the format has them.
void CBrPrnOpt::ResetFromFormat() {
  run_ = format_;
  if (textOnly_) run_.windows = 0;
  landscape_ = run_.landscape != 0;
  SetCheck(br_prn_opt::Landscape, landscape_ ? 1 : 0);
  layout_ = std::make_unique<BrLayout>(run_, cols_);
  target_ = std::make_unique<BrJobTarget>(landscape_, printMaker);
  layout_->measurePage = [this](StatnFormat& f, PageMetrics& m) { return target_->Measure(f, m); };
  PageMetrics m;
  layout_->ComputePageMetrics(m);
  const int width = std::max(1, m.pageW + m.resX + m.pageW / 10);
  zoomX_ = zoomY_ = double(std::max(1, area_.Width())) / width;
  Relayout();
  Enable(br_prn_opt::FontUp, run_.windows != 0);
  Enable(br_prn_opt::FontDown, run_.windows != 0);
}

void CBrPrnOpt::Relayout() {
  if (!layout_) return;
  // A page printer is measured (and prints) with the dialog's orientation.
  target_ = std::make_unique<BrJobTarget>(landscape_, printMaker);
  layout_->Relayout();
  SetText(br_prn_opt::Status, PrintStatusText(layout_->Compressed(), layout_->Bands().count));
  SetScrollRanges();
}

void CBrPrnOpt::SetZoom(double x, double y) {
  zoomX_ = std::max(1e-4, x);
  zoomY_ = std::max(1e-4, y);
  Relayout();
  Invalidate();
}

void CBrPrnOpt::SetScrollRanges() {
  const PageMetrics& m = layout_->Metrics();
  const int bands = std::max(1, layout_->Bands().count);
  const int stripW = m.resX / 2 + (m.resX / 2 + m.pageW) * bands;
  const int stripH = m.resY + m.pageH;
  const int shownW = int(area_.Width() / zoomX_), shownH = int(area_.Height() / zoomY_);
  auto range = [this](int id, int strip, int shown, int& pos, int& max) {
    if (strip > shown) {
      max = strip - shown;
      pos = std::clamp(pos, 0, max);
      Enable(id, true);
    } else {
      max = 0;
      pos = 0;
      Enable(id, false);
    }
    SetRange(id, 0, max);
    SetPos(id, pos);
  };
  range(br_prn_opt::HScroll, stripW, shownW, scrollX_, maxX_);
  range(br_prn_opt::VScroll, stripH, shownH, scrollY_, maxY_);
  stepX_ = std::max(1, int(5 / zoomX_));
  stepY_ = std::max(1, int(5 / zoomY_));
}

void CBrPrnOpt::OnPrint(bool counting) {
  // The layout is measured again: each print job starts from a fresh page.
  Relayout();
  BrPrintOptions opt;
  opt.startPage = StartField(GetText(br_prn_opt::StartPage));
  opt.startBand = StartField(GetText(br_prn_opt::StartBand));
  opt.sectionPerPage = sectionPerPage_;
  opt.counting = counting;
  opt.letter = letter_;
  opt.target = run_.windows ? target_.get() : nullptr;
  opt.headerNote = header_ ? *header_ : "";
  opt.footerNote = footer_ ? *footer_ : "";
  opt.programFolder = programFolder;
  busy_ = true;
  BrPrintRun run(run_, *layout_, cols_, src_, opt);
  const int done = run.RunPrint();
  busy_ = false;
  pagesOut_ = done ? run.PagesOutput() : 0;
  if (counting && done) core::MsgBoxIdWarn(kMsgPagesNeeded, pagesOut_, pagesOut_ == 1 ? "" : "s");
  Invalidate();
}

void CBrPrnOpt::OnOptions() {
  // The layout follows the format whether Options ended with OK or not.
  if (editFormat)
    editFormat(format_, formatNo_);
  else
    EditStationery(formatNo_, Handle());
  textOnly_ = format_.windows && !Statn().CheckPrinter(format_);
  ResetFromFormat();
  Invalidate();
}

void CBrPrnOpt::OnFontSize(int step) {
  const int size = format_.body.size;
  // Sizes are negative points: -72 is the largest, -4 the smallest.
  if (step < 0 && size < -71) return;
  if (step > 0 && size >= -4) return;
  ChangeFormat([step](StatnFormat& f) { f.body.size += step; });
  Relayout();
  Invalidate();
}

void CBrPrnOpt::OnZoom(bool in) {
  const double factor = in ? 1.1 : 0.9;
  SetZoom(zoomX_ * factor, zoomY_ * factor);
}

void CBrPrnOpt::OnNote(bool header) {
  std::string* note = header ? header_ : footer_;
  if (!note) return;
  std::string text = note->substr(0, kMaxNote);
  if (!core::GetHost().ShowNotes(header ? "Header Note" : "Footer Note", text, true)) return;
  *note = text.substr(0, kMaxNote);
  Invalidate();
}

void CBrPrnOpt::OnColumnWidths() {
  CColWidthDlg dlg(cols_, src_, Handle());
  dlg.DoModal();
  Relayout();
  Invalidate();
}

void CBrPrnOpt::OnOK() {
  if (busy_) return;
  EndDialog(ui::kIdOk);
}

void CBrPrnOpt::OnDestroy() {
  CBaseDlg::OnDestroy();
  handles_.clear();
}

}  // namespace printing
