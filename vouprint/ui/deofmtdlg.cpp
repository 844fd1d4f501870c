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

namespace deo_lines = dlgid::deo_lines;
namespace deo_fmt = dlgid::deo_fmt;

namespace {

// Edits a bill format through a working copy. OnInitDialog fills the controls from work_, the
// header and footer buttons open CDeoLinesDlg directly on the lines in work_, and OnOK gathers the
// controls into work_ before assigning it to the format. The prompt and the two print-on-save
// flags are not part of work_: they are loaded from fmt_ and stay untouched there until OnOK.
constexpr size_t kPromptMax = 51;

}  // namespace

// Holds references to the caller's lines and count, so both must outlive the dialog, and changes
// reach them at once, however this dialog is closed.
CDeoLinesDlg::CDeoLinesDlg(Lines& lines, int32_t& count, ui::WindowHandle parent)
    : CBaseDlg(deo_lines::kDialog, parent, "DLG_DEOHDRFTR.HTM"), lines_(lines), count_(count) {}

bool CDeoLinesDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetCtrlFont(deo_lines::List, DeoFont());
  OnClick(deo_lines::Add, [this] { Add(); });
  OnClick(deo_lines::Edit, [this] { Edit(); });
  OnClick(deo_lines::Delete, [this] { Delete(); });
  On(deo_lines::List, ui::kDblClick, [this] { Edit(); });
  Fill();
  return true;
}

void CDeoLinesDlg::Fill() {
  // Read before the reset empties the list. After deleting the last of five rows, the old
  // selection 4 is cut to 3, the new last row.
  const int sel = GetCurSel(deo_lines::List);
  ResetContent(deo_lines::List);
  // The second bound keeps a count larger than the array from reading past it. Edit and Delete use
  // the row number as the line index, so rows must stay in line order.
  for (int i = 0; i < count_ && i < DeoPart::kMaxLines; ++i) {
    const DeoLine& l = lines_[size_t(i)];
    const std::string row = l.left + " : " + l.centre + " : " + l.right;
    AddStringUtf8(deo_lines::List, l.roman ? ui::ToUtf8(row) : DeoToUnicode(row));
  }
  if (sel >= 0 && GetCount(deo_lines::List) > 0)
    SetCurSel(deo_lines::List, std::min(sel, GetCount(deo_lines::List) - 1));
}

void CDeoLinesDlg::Add() {
  if (count_ >= DeoPart::kMaxLines) return;
  // A negative count would otherwise index before the array.
  count_ = std::max(count_, 0);
  DeoLine& next = lines_[size_t(count_)];
  // The slot after the last line is edited in place and becomes part of the list only when OK
  // raises the count.
  next = DeoLine{};
  CDeoLineDlg dlg(next, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  ++count_;
  Fill();
}

void CDeoLinesDlg::Edit() {
  const int sel = GetCurSel(deo_lines::List);
  if (sel < 0 || sel >= count_) return;
  CDeoLineDlg dlg(lines_[size_t(sel)], Handle());
  if (dlg.DoModal() == ui::kIdOk) Fill();
}

void CDeoLinesDlg::Delete() {
  const int sel = GetCurSel(deo_lines::List);
  if (sel < 0 || sel >= count_) return;
  for (int i = sel; i + 1 < count_; ++i) lines_[size_t(i)] = lines_[size_t(i) + 1];
  --count_;
  lines_[size_t(count_)] = DeoLine{};
  Fill();
}

CDeoFmtDlg::CDeoFmtDlg(VPrnFmt& fmt, ui::WindowHandle parent)
    : CBaseDlg(deo_fmt::kDialog, parent, "DLG_ED_DEOFMT.HTM"), fmt_(fmt), work_(fmt.deo) {}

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
  SetCtrlFont(deo_fmt::TotalTitle, font);
  ShowDeoText(*this, deo_fmt::TotalTitle, work_.totalTitle, false);
  pageWidth_.Attach(*this, deo_fmt::PageWidth);
  pageWidth_.Setup(-1, 2);
  pageWidth_.SetHundredths(work_.pageWidth);
  SetLimit(deo_fmt::Prompt, int(kPromptMax));
  // The limit governs typing, so a longer stored prompt is cut here as well.
  SetText(deo_fmt::Prompt, fmt_.prompt.substr(0, kPromptMax));
  SetCheck(deo_fmt::Jit, fmt_.isJit ? 1 : 0);
  SetCheck(deo_fmt::Ask, fmt_.isAsk ? 1 : 0);
  SetCheck(deo_fmt::QtyTotal, work_.qtyTotal ? 1 : 0);
  SetRange(deo_fmt::Density, 0, 7);
  SetPos(deo_fmt::Density, DeoPositionOf(work_.tableDensity));
  ShowDeoMode(*this, work_.tableMode);
  for (int id : {deo_fmt::Jit, deo_fmt::Ask, deo_fmt::DoubleHeight, deo_fmt::DoubleWidth})
    OnClick(id, [this] { ApplyEnabling(); });
  OnClick(deo_fmt::Header, [this] {
    CDeoLinesDlg dlg(work_.header, work_.nHeader, Handle());
    dlg.DoModal();
  });
  OnClick(deo_fmt::Footer, [this] {
    CDeoLinesDlg dlg(work_.footer, work_.nFooter, Handle());
    dlg.DoModal();
  });
  // Run once by hand after the controls are loaded, so that the enabling matches the stored values
  // before the first click.
  ApplyEnabling();
  return true;
}

void CDeoFmtDlg::ApplyEnabling() {
  if (GetCheck(deo_fmt::Jit)) {
    Enable(deo_fmt::Ask, true);
    const bool ask = GetCheck(deo_fmt::Ask) != 0;
    Enable(deo_fmt::Prompt, ask);
    Enable(deo_fmt::PromptLabel, ask);
  } else {
    // Asking only applies to printing after a save, so the check is removed and OnOK then stores
    // 0. The prompt text is merely disabled and is still saved.
    SetCheck(deo_fmt::Ask, 0);
    Enable(deo_fmt::Ask, false);
    Enable(deo_fmt::Prompt, false);
    Enable(deo_fmt::PromptLabel, false);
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
  work_.totalTitle = TakeDeoText(*this, deo_fmt::TotalTitle, false, work_.totalTitle);
  work_.pageWidth = pageWidth_.GetHundredths();
  work_.qtyTotal = GetCheck(deo_fmt::QtyTotal) ? 1 : 0;
  work_.tableDensity = DeoDensityOf(GetPos(deo_fmt::Density));
  work_.tableMode = DeoModeOf(*this);
  // The format changes only from here on, once every control has been read into work_.
  fmt_.deo = work_;
  fmt_.prompt = GetText(deo_fmt::Prompt).substr(0, kPromptMax);
  fmt_.isJit = GetCheck(deo_fmt::Jit) ? 1 : 0;
  fmt_.isAsk = GetCheck(deo_fmt::Ask) ? 1 : 0;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
