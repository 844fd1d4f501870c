// Deonagri Bill Format and its line list: the columns, titles and the total
// line in Devanagari, widths in inches, the print mode and density of the
// table, and when the bill prints. Lines are edited on copies that only OK
// of the bill format writes back.
#include "vouprint/ui/deofmtdlg.h"

#include <algorithm>

#include "platform/ui/app.h"

#include "vouprint/ui/deolinedlg.h"
#include "vouprint/ui/deotext.h"

namespace vouprint {

namespace lines_ctl = dlgid::deo_lines;
namespace fmt_ctl = dlgid::deo_fmt;

namespace {

constexpr size_t kPromptMax = 51;

}  // namespace

CDeoLinesDlg::CDeoLinesDlg(Lines& lines, int32_t& count, ui::WindowHandle parent)
    : CBaseDlg(lines_ctl::kDialog, parent, "DLG_DEOHDRFTR.HTM"), lines_(lines), count_(count) {}

bool CDeoLinesDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetCtrlFont(lines_ctl::List, DeoFont());
  OnClick(lines_ctl::Add, [this] { Add(); });
  OnClick(lines_ctl::Edit, [this] { Edit(); });
  OnClick(lines_ctl::Delete, [this] { Delete(); });
  On(lines_ctl::List, ui::kDblClick, [this] { Edit(); });
  Fill();
  return true;
}

void CDeoLinesDlg::Fill() {
  const int sel = GetCurSel(lines_ctl::List);
  ResetContent(lines_ctl::List);
  for (int i = 0; i < count_ && i < DeoPart::kMaxLines; ++i) {
    const DeoLine& l = lines_[size_t(i)];
    const std::string row = l.left + " : " + l.centre + " : " + l.right;
    AddStringUtf8(lines_ctl::List, l.roman ? ui::ToUtf8(row) : DeoToUnicode(row));
  }
  if (sel >= 0 && GetCount(lines_ctl::List) > 0)
    SetCurSel(lines_ctl::List, std::min(sel, GetCount(lines_ctl::List) - 1));
}

void CDeoLinesDlg::Add() {
  if (count_ >= DeoPart::kMaxLines) return;
  count_ = std::max(count_, 0);
  DeoLine& next = lines_[size_t(count_)];
  next = DeoLine{};
  CDeoLineDlg dlg(next, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  ++count_;
  Fill();
}

void CDeoLinesDlg::Edit() {
  const int sel = GetCurSel(lines_ctl::List);
  if (sel < 0 || sel >= count_) return;
  CDeoLineDlg dlg(lines_[size_t(sel)], Handle());
  if (dlg.DoModal() == ui::kIdOk) Fill();
}

void CDeoLinesDlg::Delete() {
  const int sel = GetCurSel(lines_ctl::List);
  if (sel < 0 || sel >= count_) return;
  for (int i = sel; i + 1 < count_; ++i) lines_[size_t(i)] = lines_[size_t(i) + 1];
  --count_;
  lines_[size_t(count_)] = DeoLine{};
  Fill();
}

CDeoFmtDlg::CDeoFmtDlg(VPrnFmt& fmt, ui::WindowHandle parent)
    : CBaseDlg(fmt_ctl::kDialog, parent, "DLG_ED_DEOFMT.HTM"), fmt_(fmt), work_(fmt.deo) {}

bool CDeoFmtDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const ui::Font font = DeoFont();
  for (int c = 0; c < DeoPart::kColCount; ++c) {
    const ColumnIds& ids = kColumns[c];
    const DeoColumn& col = work_.columns[size_t(c)];
    SetCheck(ids.check, col.enabled ? 1 : 0);
    SetCtrlFont(ids.title, font);
    ShowDeoText(*this, ids.title, col.title, false);
    widths_[c].Attach(*this, ids.width);
    widths_[c].Setup(-1, 2);
    widths_[c].SetHundredths(col.width);
  }
  SetCtrlFont(fmt_ctl::TotalTitle, font);
  ShowDeoText(*this, fmt_ctl::TotalTitle, work_.totalTitle, false);
  pageWidth_.Attach(*this, fmt_ctl::PageWidth);
  pageWidth_.Setup(-1, 2);
  pageWidth_.SetHundredths(work_.pageWidth);
  SetLimit(fmt_ctl::Prompt, int(kPromptMax));
  SetText(fmt_ctl::Prompt, fmt_.prompt.substr(0, kPromptMax));
  SetCheck(fmt_ctl::Jit, fmt_.isJit ? 1 : 0);
  SetCheck(fmt_ctl::Ask, fmt_.isAsk ? 1 : 0);
  SetCheck(fmt_ctl::QtyTotal, work_.qtyTotal ? 1 : 0);
  SetRange(fmt_ctl::Density, 0, 7);
  SetPos(fmt_ctl::Density, DeoPositionOf(work_.tableDensity));
  ShowDeoMode(*this, work_.tableMode);
  for (int id : {fmt_ctl::Jit, fmt_ctl::Ask, fmt_ctl::DoubleHeight, fmt_ctl::DoubleWidth})
    OnClick(id, [this] { ApplyEnabling(); });
  OnClick(fmt_ctl::Header, [this] {
    CDeoLinesDlg dlg(work_.header, work_.nHeader, Handle());
    dlg.DoModal();
  });
  OnClick(fmt_ctl::Footer, [this] {
    CDeoLinesDlg dlg(work_.footer, work_.nFooter, Handle());
    dlg.DoModal();
  });
  ApplyEnabling();
  return true;
}

void CDeoFmtDlg::ApplyEnabling() {
  if (GetCheck(fmt_ctl::Jit)) {
    Enable(fmt_ctl::Ask, true);
    const bool ask = GetCheck(fmt_ctl::Ask) != 0;
    Enable(fmt_ctl::Prompt, ask);
    Enable(fmt_ctl::PromptLabel, ask);
  } else {
    SetCheck(fmt_ctl::Ask, 0);
    Enable(fmt_ctl::Ask, false);
    Enable(fmt_ctl::Prompt, false);
    Enable(fmt_ctl::PromptLabel, false);
  }
  ApplyDoubleWidthRule(*this);
}

void CDeoFmtDlg::OnOK() {
  for (int c = 0; c < DeoPart::kColCount; ++c) {
    const ColumnIds& ids = kColumns[c];
    DeoColumn& col = work_.columns[size_t(c)];
    col.enabled = GetCheck(ids.check) ? 1 : 0;
    col.title = TakeDeoText(*this, ids.title, false, col.title);
    col.width = widths_[c].GetHundredths();
  }
  work_.totalTitle = TakeDeoText(*this, fmt_ctl::TotalTitle, false, work_.totalTitle);
  work_.pageWidth = pageWidth_.GetHundredths();
  work_.qtyTotal = GetCheck(fmt_ctl::QtyTotal) ? 1 : 0;
  work_.tableDensity = DeoDensityOf(GetPos(fmt_ctl::Density));
  work_.tableMode = DeoModeOf(*this);
  fmt_.deo = work_;
  fmt_.prompt = GetText(fmt_ctl::Prompt).substr(0, kPromptMax);
  fmt_.isJit = GetCheck(fmt_ctl::Jit) ? 1 : 0;
  fmt_.isAsk = GetCheck(fmt_ctl::Ask) ? 1 : 0;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
