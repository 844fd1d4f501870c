// Report Columns: the selected column's flags and width, the placement drawn
// band by band, and the results stored by OK and Count Pages.
#include "printing/ui/rptcoldlg.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/dc.h"
#include "printing/brlayout.h"
#include "printing/page/printer_desc.h"
#include "printing/report.h"
#include "printing/ui/rptfmtdlg.h"

namespace printing {
namespace {

constexpr ui::ColorRef kWhite = 0xFFFFFF, kBlack = 0, kGrey = 0xC0C0C0, kGround = 0x808080;
constexpr int kPageMargin = 5, kBandGap = 6;

bool AmountType(int t) { return t == 1 || t == 5 || t == 9 || t == 10 || t == 15 || t == 16; }
bool TwoColumnType(int t) { return t == 1 || t == 9 || t == 15 || t == 16; }
bool SubAmountType(int t) { return t == 9 || t == 10 || t == 16; }

}  // namespace

CRptColDlg::CRptColDlg(std::vector<RptColEntry>& cols, RptPlacement& placement, std::string& title,
                       int32_t& exportToFile, int32_t& printToFile, int32_t& startPage, int32_t& startSubPage,
                       ui::WindowHandle parent)
    : CBaseDlg(kTemplate, parent, "DLG_RPTCOL.HTM"),
      cols_(cols),
      placement_(placement),
      title_(title),
      exportToFile_(exportToFile),
      printToFile_(printToFile),
      startPage_(startPage),
      startSubPage_(startSubPage) {
  startPage_ = 0;
  startSubPage_ = 0;
  On(kList, ui::kSelChange, [this] { ShowColumn(); });
  OnClick(kHide, [this] { ToggleFlag(kHide, kRptColHidden); });
  OnClick(kRepeat, [this] { ToggleFlag(kRepeat, kRptColRepeat); });
  OnClick(kTwoColumns, [this] { ToggleFlag(kTwoColumns, kRptColTwoAmounts); });
  OnClick(kSubAmounts, [this] { ToggleFlag(kSubAmounts, kRptColSubAmounts); });
  OnClick(kTotals, [this] { ToggleFlag(kTotals, kRptColTotals); });
  On(kSpin, ui::kEnChange, [this] {
    const int c = Selected();
    if (c < 0) return;
    cols_[size_t(c)].printWidth = std::clamp(GetPos(kSpin), kMinWidth, kMaxWidth);
    ShowColumn();
    ShowPlacement();
  });
  OnClick(kReportFormat, [this] {
    editReportFormat();
    SetText(kPrinter, printerDesc());
  });
  // Printing to a file and exporting to one exclude each other.
  OnClick(kPrintToFile, [this] {
    if (GetCheck(kPrintToFile)) SetCheck(kExportToFile, 0);
  });
  OnClick(kExportToFile, [this] {
    if (GetCheck(kExportToFile)) SetCheck(kPrintToFile, 0);
  });
  OnClick(kCountPages, [this] {
    if (StoreResults()) EndDialog(kCountPages);
  });
  for (int code : {ui::kSbLineUp, ui::kSbLineDown, ui::kSbPageUp, ui::kSbPageDown, ui::kSbThumbTrack})
    On(kScroll, code, [this, code] {
      const int step = code == ui::kSbLineUp || code == ui::kSbLineDown ? 4 : 20;
      if (code == ui::kSbThumbTrack) scroll_ = GetPos(kScroll);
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
  SetText(kPrinter, printerDesc());
  listed_.clear();
  for (size_t i = 0; i < cols_.size(); ++i) {
    if (cols_[i].flags & kRptColInternal) continue;
    AddString(kList, cols_[i].title);
    listed_.push_back(int(i));
  }
  if (!listed_.empty()) SetCurSel(kList, 0);
  unit_ = std::max(1, CtrlRect(kPreview).Width() / 150);
  SetOwnerDraw(kPreview, [this](ui::DC& dc, const ui::Rect& area) { Paint(dc, area); });
  SetLimit(kTitle, kMaxTitle);
  SetText(kTitle, title_.substr(0, kMaxTitle));
  SetRange(kSpin, kMinWidth, kMaxWidth);
  const bool windows = windowsPrinter();
  Enable(kPrintToFile, !windows);
  SetCheck(kPrintToFile, printToFile_ && !windows ? 1 : 0);
  SetCheck(kExportToFile, exportToFile_ && !GetCheck(kPrintToFile) ? 1 : 0);
  SetText(kStartPage, std::to_string(startPage_ + 1));
  SetText(kStartBand, std::to_string(startSubPage_ + 1));
  ShowColumn();
  ShowPlacement();
  return true;
}

int CRptColDlg::Selected() const {
  const int row = GetCurSel(kList);
  return row >= 0 && size_t(row) < listed_.size() ? listed_[size_t(row)] : -1;
}

void CRptColDlg::ShowColumn() {
  const int c = Selected();
  const RptColEntry* col = c >= 0 ? &cols_[size_t(c)] : nullptr;
  const int type = col ? col->type : -1;
  SetCheck(kHide, col && (col->flags & kRptColHidden) ? 1 : 0);
  SetCheck(kRepeat, col && (col->flags & kRptColRepeat) ? 1 : 0);
  SetCheck(kTwoColumns, col && (col->flags & kRptColTwoAmounts) ? 1 : 0);
  SetCheck(kSubAmounts, col && (col->flags & kRptColSubAmounts) ? 1 : 0);
  SetCheck(kTotals, col && (col->flags & kRptColTotals) ? 1 : 0);
  Enable(kHide, col != nullptr);
  Enable(kRepeat, col != nullptr);
  Enable(kAmountGroup, AmountType(type));
  Enable(kTotals, AmountType(type));
  Enable(kTwoColumns, TwoColumnType(type));
  Enable(kSubAmounts, SubAmountType(type));
  Enable(kSpin, col != nullptr);
  const int width = col ? std::clamp(int(col->printWidth), kMinWidth, kMaxWidth) : kMinWidth;
  SetPos(kSpin, width);
  SetText(kWidthEdit, std::to_string(width));
  SetText(kWidthText, col ? std::to_string(width) + " characters" : "");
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
  const int shown = CtrlRect(kPreview).Width();
  Show(kScroll, fits && wanted > shown);
  const int max = std::max(0, (wanted - shown) / unit_);
  scroll_ = std::clamp(scroll_, 0, max);
  SetRange(kScroll, 0, max);
  SetPos(kScroll, scroll_);
  for (int id : {kNoFit1, kNoFit2, kNoFit3}) Show(id, !fits);
  Enable(ui::kIdOk, fits);
  SetText(kCompressed, fits && placement_.compressed ? "Compressed" : "");
  Enable(kStartBand, bands > 1);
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
  exportToFile_ = GetCheck(kExportToFile) ? 1 : 0;
  printToFile_ = GetCheck(kPrintToFile) ? 1 : 0;
  title_ = GetText(kTitle).substr(0, kMaxTitle);
  const int page = std::atoi(GetText(kStartPage).c_str());
  if (page <= 0) {
    SetFocus(kStartPage);
    return false;
  }
  int band = 1;
  if (placement_.bands.size() > 1) {
    band = std::atoi(GetText(kStartBand).c_str());
    if (band <= 0) {
      SetFocus(kStartBand);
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
