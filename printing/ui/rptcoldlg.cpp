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

namespace ctl = dlgid::rpt_col;

namespace {

constexpr ui::ColorRef kWhite = 0xFFFFFF, kBlack = 0, kGrey = 0xC0C0C0, kGround = 0x808080;
constexpr int kPageMargin = 5, kBandGap = 6;

}  // namespace

CRptColDlg::CRptColDlg(std::vector<RptColEntry>& cols, RptPlacement& placement, std::string& title,
                       int32_t& exportToFile, int32_t& printToFile, int32_t& startPage, int32_t& startSubPage,
                       ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_RPTCOL.HTM"),
      cols_(cols),
      placement_(placement),
      title_(title),
      exportToFile_(exportToFile),
      printToFile_(printToFile),
      startPage_(startPage),
      startSubPage_(startSubPage) {
  startPage_ = 0;
  startSubPage_ = 0;
  On(ctl::List, ui::kSelChange, [this] { ShowColumn(); });
  OnClick(ctl::Hide, [this] { ToggleFlag(ctl::Hide, kRptColHidden); });
  OnClick(ctl::Repeat, [this] { ToggleFlag(ctl::Repeat, kRptColRepeat); });
  OnClick(ctl::TwoColumns, [this] { ToggleFlag(ctl::TwoColumns, kRptColTwoAmounts); });
  OnClick(ctl::SubAmounts, [this] { ToggleFlag(ctl::SubAmounts, kRptColSubAmounts); });
  OnClick(ctl::Totals, [this] { ToggleFlag(ctl::Totals, kRptColTotals); });
  On(ctl::Spin, ui::kEnChange, [this] {
    const int c = Selected();
    if (c < 0) return;
    cols_[size_t(c)].printWidth = std::clamp(GetPos(ctl::Spin), kMinWidth, kMaxWidth);
    ShowColumn();
    ShowPlacement();
  });
  OnClick(ctl::ReportFormat, [this] {
    editReportFormat();
    SetText(ctl::Printer, printerDesc());
  });
  // Printing to a file and exporting to one exclude each other.
  OnClick(ctl::PrintToFile, [this] {
    if (GetCheck(ctl::PrintToFile)) SetCheck(ctl::ExportToFile, 0);
  });
  OnClick(ctl::ExportToFile, [this] {
    if (GetCheck(ctl::ExportToFile)) SetCheck(ctl::PrintToFile, 0);
  });
  OnClick(ctl::CountPages, [this] {
    if (StoreResults()) EndDialog(ctl::CountPages);
  });
  for (int code : {ui::kSbLineUp, ui::kSbLineDown, ui::kSbPageUp, ui::kSbPageDown, ui::kSbThumbTrack})
    On(ctl::Scroll, code, [this, code] {
      const int step = code == ui::kSbLineUp || code == ui::kSbLineDown ? 4 : 20;
      if (code == ui::kSbThumbTrack) scroll_ = GetPos(ctl::Scroll);
      else if (code == ui::kSbLineUp || code == ui::kSbPageUp) scroll_ -= step;
      else scroll_ += step;
      ShowPlacement();
    });
}

bool CRptColDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (!printerDesc) printerDesc = [] { return PrinterDesc(Report().GetFormat(0)); };
  if (!windowsPrinter) windowsPrinter = [] { return Report().IsWindowsPrinter(0) != 0; };
  if (!editReportFormat) editReportFormat = [this] { EditReportFormat(Report(), 0, Handle()); };
  SetText(ctl::Printer, printerDesc());
  listed_.clear();
  for (size_t i = 0; i < cols_.size(); ++i) {
    if (cols_[i].flags & kRptColInternal) continue;
    AddString(ctl::List, cols_[i].title);
    listed_.push_back(int(i));
  }
  if (!listed_.empty()) SetCurSel(ctl::List, 0);
  unit_ = std::max(1, CtrlRect(ctl::Preview).Width() / 150);
  SetOwnerDraw(ctl::Preview, [this](ui::DC& dc, const ui::Rect& area) { Paint(dc, area); });
  SetLimit(ctl::Title, kMaxTitle);
  SetText(ctl::Title, title_.substr(0, kMaxTitle));
  SetRange(ctl::Spin, kMinWidth, kMaxWidth);
  const bool windows = windowsPrinter();
  Enable(ctl::PrintToFile, !windows);
  SetCheck(ctl::PrintToFile, printToFile_ && !windows ? 1 : 0);
  SetCheck(ctl::ExportToFile, exportToFile_ && !GetCheck(ctl::PrintToFile) ? 1 : 0);
  SetText(ctl::StartPage, std::to_string(startPage_ + 1));
  SetText(ctl::StartBand, std::to_string(startSubPage_ + 1));
  ShowColumn();
  ShowPlacement();
  return true;
}

int CRptColDlg::Selected() const {
  const int row = GetCurSel(ctl::List);
  return row >= 0 && size_t(row) < listed_.size() ? listed_[size_t(row)] : -1;
}

void CRptColDlg::ShowColumn() {
  const int c = Selected();
  const RptColEntry* col = c >= 0 ? &cols_[size_t(c)] : nullptr;
  const int type = col ? col->type : -1;
  SetCheck(ctl::Hide, col && (col->flags & kRptColHidden) ? 1 : 0);
  SetCheck(ctl::Repeat, col && (col->flags & kRptColRepeat) ? 1 : 0);
  SetCheck(ctl::TwoColumns, col && (col->flags & kRptColTwoAmounts) ? 1 : 0);
  SetCheck(ctl::SubAmounts, col && (col->flags & kRptColSubAmounts) ? 1 : 0);
  SetCheck(ctl::Totals, col && (col->flags & kRptColTotals) ? 1 : 0);
  Enable(ctl::Hide, col != nullptr);
  Enable(ctl::Repeat, col != nullptr);
  Enable(ctl::AmountGroup, IsMoneyType(type));
  Enable(ctl::Totals, IsMoneyType(type));
  Enable(ctl::TwoColumns, IsSidedAmountType(type));
  Enable(ctl::SubAmounts, TakesSubAmount(type));
  Enable(ctl::Spin, col != nullptr);
  const int width = col ? std::clamp(int(col->printWidth), kMinWidth, kMaxWidth) : kMinWidth;
  SetPos(ctl::Spin, width);
  SetText(ctl::WidthEdit, std::to_string(width));
  SetText(ctl::WidthText, col ? std::to_string(width) + " characters" : "");
}

void CRptColDlg::ToggleFlag(int id, uint32_t flag) {
  const int c = Selected();
  if (c < 0) return;
  uint32_t& flags = cols_[size_t(c)].flags;
  flags = GetCheck(id) ? (flags | flag) : (flags & ~flag);
  ShowPlacement();
}

void CRptColDlg::ShowPlacement() {
  if (place) place(cols_, placement_);
  const bool fits = !placement_.bands.empty();
  const int bands = int(placement_.bands.size());
  const int wanted = (bands * (placement_.pageWidth + 10 + kBandGap) + kBandGap) * unit_;
  const int shown = CtrlRect(ctl::Preview).Width();
  Show(ctl::Scroll, fits && wanted > shown);
  const int max = std::max(0, (wanted - shown) / unit_);
  scroll_ = std::clamp(scroll_, 0, max);
  SetRange(ctl::Scroll, 0, max);
  SetPos(ctl::Scroll, scroll_);
  for (int id : {ctl::NoFit1, ctl::NoFit2, ctl::NoFit3}) Show(id, !fits);
  Enable(ui::kIdOk, fits);
  SetText(ctl::Compressed, fits && placement_.compressed ? "Compressed" : "");
  Enable(ctl::StartBand, bands > 1);
  Invalidate();
}

void CRptColDlg::Paint(ui::DC& dc, const ui::Rect& area) {
  dc.FillSolid(area, kGround);
  dc.SetClip(area);
  const int u = unit_;
  const int selected = Selected();
  int left = area.left + (kBandGap - scroll_) * u;
  for (const std::vector<int>& band : placement_.bands) {
    const ui::Rect page{left, area.top + 4, left + (placement_.pageWidth + 10) * u, area.bottom - 4};
    dc.FillSolid(page, kWhite);
    int x = page.left + kPageMargin * u;
    for (int c : band) {
      if (c < 0 || size_t(c) >= cols_.size()) continue;
      const RptColEntry& col = cols_[size_t(c)];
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

bool CRptColDlg::StoreResults() {
  exportToFile_ = GetCheck(ctl::ExportToFile) ? 1 : 0;
  printToFile_ = GetCheck(ctl::PrintToFile) ? 1 : 0;
  title_ = GetText(ctl::Title).substr(0, kMaxTitle);
  const int page = std::atoi(GetText(ctl::StartPage).c_str());
  if (page <= 0) {
    SetFocus(ctl::StartPage);
    return false;
  }
  int band = 1;
  if (placement_.bands.size() > 1) {
    band = std::atoi(GetText(ctl::StartBand).c_str());
    if (band <= 0) {
      SetFocus(ctl::StartBand);
      return false;
    }
  }
  startPage_ = page - 1;
  startSubPage_ = band - 1;
  return true;
}

void CRptColDlg::OnOK() {
  if (StoreResults()) EndDialog(ui::kIdOk);
}

}  // namespace printing
