// Report Columns: the selected column's flags and width, the placement drawn
// band by band, and the results stored by OK and Count Pages.
#include "printing/ui/rptcoldlg.h"

#include <algorithm>
#include <cstdlib>

#include "ids/dialogs/printing.h"
#include "platform/ui/dc.h"
#include "printing/brlayout.h"
#include "printing/coltype.h"
#include "printing/page/printer_desc.h"
#include "printing/report.h"
#include "printing/ui/rptfmtdlg.h"

namespace printing {

namespace rpt_col = dlgid::rpt_col;

namespace {

constexpr ui::ColorRef kWhite = 0xFFFFFF, kBlack = 0, kGrey = 0xC0C0C0, kGround = 0x808080;
// In preview units. The page margin lies on both sides of a band, which is the 10 added to
// pageWidth in ShowPlacement and Paint; the three must change together.
constexpr int kPageMargin = 5, kBandGap = 6;

}  // namespace

CRptColDlg::CRptColDlg(std::vector<RptColEntry>& cols, RptPlacement& placement, std::string& title,
                       int32_t& exportToFile, int32_t& printToFile, int32_t& startPage, int32_t& startSubPage,
                       ui::WindowHandle parent)
    : CBaseDlg(rpt_col::kDialog, parent, "DLG_RPTCOL.HTM"),
      cols_(cols),
      placement_(placement),
      title_(title),
      exportToFile_(exportToFile),
      printToFile_(printToFile),
      startPage_(startPage),
      startSubPage_(startSubPage) {
  // These write through to the caller's variables at once, so they are 0 even after Cancel.
  startPage_ = 0;
  startSubPage_ = 0;
  On(rpt_col::List, ui::kSelChange, [this] { ShowColumn(); });
  OnClick(rpt_col::Hide, [this] { ToggleFlag(rpt_col::Hide, kRptColHidden); });
  OnClick(rpt_col::Repeat, [this] { ToggleFlag(rpt_col::Repeat, kRptColRepeat); });
  OnClick(rpt_col::TwoColumns, [this] { ToggleFlag(rpt_col::TwoColumns, kRptColTwoAmounts); });
  OnClick(rpt_col::SubAmounts, [this] { ToggleFlag(rpt_col::SubAmounts, kRptColSubAmounts); });
  OnClick(rpt_col::Totals, [this] { ToggleFlag(rpt_col::Totals, kRptColTotals); });
  // The new width goes straight into the caller's column, then the field and the placement are
  // refreshed, since a wider column may move others to another band or stop fitting.
  On(rpt_col::Spin, ui::kEnChange, [this] {
    const int c = Selected();
    if (c < 0) return;
    cols_[size_t(c)].printWidth = std::clamp(GetPos(rpt_col::Spin), kMinWidth, kMaxWidth);
    ShowColumn();
    ShowPlacement();
  });
  OnClick(rpt_col::ReportFormat, [this] {
    editReportFormat();
    // Asked again because the edit may have changed the format that the text describes.
    SetText(rpt_col::Printer, printerDesc());
  });
  // Printing to a file and exporting to one exclude each other.
  OnClick(rpt_col::PrintToFile, [this] {
    if (GetCheck(rpt_col::PrintToFile)) SetCheck(rpt_col::ExportToFile, 0);
  });
  OnClick(rpt_col::ExportToFile, [this] {
    if (GetCheck(rpt_col::ExportToFile)) SetCheck(rpt_col::PrintToFile, 0);
  });
  OnClick(rpt_col::CountPages, [this] {
    // Ends with the button's own id so that the caller can tell Count Pages from OK; both store
    // the same results.
    if (StoreResults()) EndDialog(rpt_col::CountPages);
  });
  for (int code : {ui::kSbLineUp, ui::kSbLineDown, ui::kSbPageUp, ui::kSbPageDown, ui::kSbThumbTrack})
    On(rpt_col::Scroll, code, [this, code] {
      // Steps are in preview units, 4 for a line and 20 for a page. scroll_ may leave its range
      // here; ShowPlacement clamps it.
      const int step = code == ui::kSbLineUp || code == ui::kSbLineDown ? 4 : 20;
      if (code == ui::kSbThumbTrack) scroll_ = GetPos(rpt_col::Scroll);
      else if (code == ui::kSbLineUp || code == ui::kSbPageUp) scroll_ -= step;
      else scroll_ += step;
      ShowPlacement();
    });
}

bool CRptColDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The defaults are filled in here, not in the constructor, so that a caller can set its own
  // functions between construction and DoModal.
  if (!printerDesc) printerDesc = [] { return PrinterDesc(Report().GetFormat(0)); };
  if (!windowsPrinter) windowsPrinter = [] { return Report().IsWindowsPrinter(0) != 0; };
  if (!editReportFormat) editReportFormat = [this] { EditReportFormat(Report(), 0, Handle()); };
  SetText(rpt_col::Printer, printerDesc());
  listed_.clear();
  for (size_t i = 0; i < cols_.size(); ++i) {
    // Internal columns are not listed, so rows and column indexes can differ: with column 1 of
    // three internal, listed_ is {0, 2} and row 1 means column 2.
    if (cols_[i].flags & kRptColInternal) continue;
    AddString(rpt_col::List, cols_[i].title);
    listed_.push_back(int(i));
  }
  if (!listed_.empty()) SetCurSel(rpt_col::List, 0);
  // Pixels per preview unit: a preview 450 pixels wide gives 3. It must stay at least 1 because
  // ShowPlacement divides by it.
  unit_ = std::max(1, CtrlRect(rpt_col::Preview).Width() / 150);
  SetOwnerDraw(rpt_col::Preview, [this](ui::DC& dc, const ui::Rect& area) { Paint(dc, area); });
  SetLimit(rpt_col::Title, kMaxTitle);
  SetText(rpt_col::Title, title_.substr(0, kMaxTitle));
  SetRange(rpt_col::Spin, kMinWidth, kMaxWidth);
  const bool windows = windowsPrinter();
  Enable(rpt_col::PrintToFile, !windows);
  SetCheck(rpt_col::PrintToFile, printToFile_ && !windows ? 1 : 0);
  // Reads the print check just set above, so if both were stored, printing to a file wins.
  SetCheck(rpt_col::ExportToFile, exportToFile_ && !GetCheck(rpt_col::PrintToFile) ? 1 : 0);
  // Page and band are shown counting from 1 and stored counting from 0.
  SetText(rpt_col::StartPage, std::to_string(startPage_ + 1));
  SetText(rpt_col::StartBand, std::to_string(startSubPage_ + 1));
  ShowColumn();
  ShowPlacement();
  return true;
}

int CRptColDlg::Selected() const {
  const int row = GetCurSel(rpt_col::List);
  return row >= 0 && size_t(row) < listed_.size() ? listed_[size_t(row)] : -1;
}

void CRptColDlg::ShowColumn() {
  const int c = Selected();
  const RptColEntry* col = c >= 0 ? &cols_[size_t(c)] : nullptr;
  const int type = col ? col->type : -1;
  SetCheck(rpt_col::Hide, col && (col->flags & kRptColHidden) ? 1 : 0);
  SetCheck(rpt_col::Repeat, col && (col->flags & kRptColRepeat) ? 1 : 0);
  SetCheck(rpt_col::TwoColumns, col && (col->flags & kRptColTwoAmounts) ? 1 : 0);
  SetCheck(rpt_col::SubAmounts, col && (col->flags & kRptColSubAmounts) ? 1 : 0);
  SetCheck(rpt_col::Totals, col && (col->flags & kRptColTotals) ? 1 : 0);
  Enable(rpt_col::Hide, col != nullptr);
  Enable(rpt_col::Repeat, col != nullptr);
  Enable(rpt_col::AmountGroup, IsMoneyType(type));
  Enable(rpt_col::Totals, IsMoneyType(type));
  Enable(rpt_col::TwoColumns, IsSidedAmountType(type));
  Enable(rpt_col::SubAmounts, TakesSubAmount(type));
  Enable(rpt_col::Spin, col != nullptr);
  // Clamps only what is shown; the column's own width changes through the spin handler.
  const int width = col ? std::clamp(int(col->printWidth), kMinWidth, kMaxWidth) : kMinWidth;
  SetPos(rpt_col::Spin, width);
  SetText(rpt_col::WidthEdit, std::to_string(width));
  SetText(rpt_col::WidthText, col ? std::to_string(width) + " characters" : "");
}

void CRptColDlg::ToggleFlag(int id, uint32_t flag) {
  const int c = Selected();
  if (c < 0) return;
  uint32_t& flags = cols_[size_t(c)].flags;
  flags = GetCheck(id) ? (flags | flag) : (flags & ~flag);
  ShowPlacement();
}

// Brings everything that depends on the placement up to date, so it must follow each change to a
// column's flags or width. No bands means the columns do not fit: the notices appear and OK is
// disabled.
void CRptColDlg::ShowPlacement() {
  if (place) place(cols_, placement_);
  const bool fits = !placement_.bands.empty();
  const int bands = int(placement_.bands.size());
  // Two bands of 80 characters at unit 3 want (2 * 96 + 6) * 3 = 594 pixels; with 450 shown, the
  // scroll range is 144 / 3 = 48.
  const int wanted = (bands * (placement_.pageWidth + 10 + kBandGap) + kBandGap) * unit_;
  const int shown = CtrlRect(rpt_col::Preview).Width();
  Show(rpt_col::Scroll, fits && wanted > shown);
  const int max = std::max(0, (wanted - shown) / unit_);
  // A change can shrink the range below the current position, so it is clamped before the bar is
  // set.
  scroll_ = std::clamp(scroll_, 0, max);
  SetRange(rpt_col::Scroll, 0, max);
  SetPos(rpt_col::Scroll, scroll_);
  for (int id : {rpt_col::NoFit1, rpt_col::NoFit2, rpt_col::NoFit3}) Show(id, !fits);
  Enable(ui::kIdOk, fits);
  SetText(rpt_col::Compressed, fits && placement_.compressed ? "Compressed" : "");
  Enable(rpt_col::StartBand, bands > 1);
  Invalidate();
}

void CRptColDlg::Paint(ui::DC& dc, const ui::Rect& area) {
  dc.FillSolid(area, kGround);
  dc.SetClip(area);
  const int u = unit_;
  const int selected = Selected();
  // Scrolling shifts the first band left, and the later bands follow from its right edge; the clip
  // keeps them inside the preview.
  int left = area.left + (kBandGap - scroll_) * u;
  for (const std::vector<int>& band : placement_.bands) {
    const ui::Rect page{left, area.top + 4, left + (placement_.pageWidth + 10) * u, area.bottom - 4};
    dc.FillSolid(page, kWhite);
    int x = page.left + kPageMargin * u;
    for (int c : band) {
      if (c < 0 || size_t(c) >= cols_.size()) continue;
      const RptColEntry& col = cols_[size_t(c)];
      // A column may print as several subcolumns, each printWidth wide, so its box is widened by
      // their number and divided by lines.
      const int subs = PrnSubColumns(col.type, col.flags);
      const ui::Rect box{x, page.top + 6, x + col.printWidth * subs * u, page.bottom - 6};
      if (c == selected) dc.FillSolid(box, kGrey);
      dc.FrameRect(box, kBlack);
      dc.SelectPen(kBlack, 1);
      for (int s = 1; s < subs; ++s) {
        const int sx = box.left + col.printWidth * s * u;
        dc.MoveTo(sx, box.top);
        dc.LineTo(sx, box.bottom);
      }
      x = box.right;
    }
    left = page.right + kBandGap * u;
  }
  dc.ClearClip();
}

// The title and file choices are stored before the numbers are checked, so they reach the caller
// even when a number is refused.
bool CRptColDlg::StoreResults() {
  exportToFile_ = GetCheck(rpt_col::ExportToFile) ? 1 : 0;
  printToFile_ = GetCheck(rpt_col::PrintToFile) ? 1 : 0;
  title_ = GetText(rpt_col::Title).substr(0, kMaxTitle);
  const int page = std::atoi(GetText(rpt_col::StartPage).c_str());
  // atoi gives 0 for an empty or non-numeric field, so this refuses those as well as zero and
  // negative numbers.
  if (page <= 0) {
    SetFocus(rpt_col::StartPage);
    return false;
  }
  // With one band or none the start band field is disabled, so it is not read and band 1 is used.
  int band = 1;
  if (placement_.bands.size() > 1) {
    band = std::atoi(GetText(rpt_col::StartBand).c_str());
    if (band <= 0) {
      SetFocus(rpt_col::StartBand);
      return false;
    }
  }
  // Both start values are written together, only after both were accepted: page 3 and band 1 are
  // stored as 2 and 0.
  startPage_ = page - 1;
  startSubPage_ = band - 1;
  return true;
}

void CRptColDlg::OnOK() {
  if (StoreResults()) EndDialog(ui::kIdOk);
}

}  // namespace printing
