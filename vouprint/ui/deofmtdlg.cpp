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
namespace {

constexpr size_t kPromptMax = 51;

}  // namespace

CDeoLinesDlg::CDeoLinesDlg(Lines& lines, int32_t& count, ui::WindowHandle parent)
    : CBaseDlg(kTemplate, parent, "DLG_DEOHDRFTR.HTM"), lines_(lines), count_(count) {}

bool CDeoLinesDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetCtrlFont(kList, DeoFont());
  OnClick(kAdd, [this] { Add(); });
  OnClick(kEdit, [this] { Edit(); });
  OnClick(kDelete, [this] { Delete(); });
  On(kList, ui::kDblClick, [this] { Edit(); });
  Fill();
  return true;
}

void CDeoLinesDlg::Fill() {
  const int sel = GetCurSel(kList);
  ResetContent(kList);
  for (int i = 0; i < count_ && i < DeoPart::kMaxLines; ++i) {
    const DeoLine& l = lines_[size_t(i)];
    const std::string row = l.left + " : " + l.centre + " : " + l.right;
    AddStringUtf8(kList, l.roman ? ui::ToUtf8(row) : DeoToUnicode(row));
  }
  if (sel >= 0 && GetCount(kList) > 0) SetCurSel(kList, std::min(sel, GetCount(kList) - 1));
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
  const int sel = GetCurSel(kList);
  if (sel < 0 || sel >= count_) return;
  CDeoLineDlg dlg(lines_[size_t(sel)], Handle());
  if (dlg.DoModal() == ui::kIdOk) Fill();
}

void CDeoLinesDlg::Delete() {
  const int sel = GetCurSel(kList);
  if (sel < 0 || sel >= count_) return;
  for (int i = sel; i + 1 < count_; ++i) lines_[size_t(i)] = lines_[size_t(i) + 1];
  --count_;
  lines_[size_t(count_)] = DeoLine{};
  Fill();
}

CDeoFmtDlg::CDeoFmtDlg(VPrnFmt& fmt, ui::WindowHandle parent)
    : CBaseDlg(kTemplate, parent, "DLG_ED_DEOFMT.HTM"), fmt_(fmt), work_(fmt.deo) {}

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
  SetCtrlFont(kTotalTitle, font);
  ShowDeoText(*this, kTotalTitle, work_.totalTitle, false);
  pageWidth_.Attach(*this, kPageWidth);
  pageWidth_.Setup(-1, 2);
  pageWidth_.SetHundredths(work_.pageWidth);
  SetLimit(kPrompt, int(kPromptMax));
  SetText(kPrompt, fmt_.prompt.substr(0, kPromptMax));
  SetCheck(kJit, fmt_.isJit ? 1 : 0);
  SetCheck(kAsk, fmt_.isAsk ? 1 : 0);
  SetCheck(kQtyTotal, work_.qtyTotal ? 1 : 0);
  SetRange(kDeoDensity, 0, 7);
  SetPos(kDeoDensity, DeoPositionOf(work_.tableDensity));
  ShowDeoMode(*this, work_.tableMode);
  for (int id : {kJit, kAsk, kDeoDoubleHeight, kDeoDoubleWidth}) OnClick(id, [this] { ApplyEnabling(); });
  OnClick(kHeader, [this] {
    CDeoLinesDlg dlg(work_.header, work_.nHeader, Handle());
    dlg.DoModal();
  });
  OnClick(kFooter, [this] {
    CDeoLinesDlg dlg(work_.footer, work_.nFooter, Handle());
    dlg.DoModal();
  });
  ApplyEnabling();
  return true;
}

void CDeoFmtDlg::ApplyEnabling() {
  if (GetCheck(kJit)) {
    Enable(kAsk, true);
    const bool ask = GetCheck(kAsk) != 0;
    Enable(kPrompt, ask);
    Enable(kPromptLabel, ask);
  } else {
    SetCheck(kAsk, 0);
    Enable(kAsk, false);
    Enable(kPrompt, false);
    Enable(kPromptLabel, false);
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
  work_.totalTitle = TakeDeoText(*this, kTotalTitle, false, work_.totalTitle);
  work_.pageWidth = pageWidth_.GetHundredths();
  work_.qtyTotal = GetCheck(kQtyTotal) ? 1 : 0;
  work_.tableDensity = DeoDensityOf(GetPos(kDeoDensity));
  work_.tableMode = DeoModeOf(*this);
  fmt_.deo = work_;
  fmt_.prompt = GetText(kPrompt).substr(0, kPromptMax);
  fmt_.isJit = GetCheck(kJit) ? 1 : 0;
  fmt_.isAsk = GetCheck(kAsk) ? 1 : 0;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
