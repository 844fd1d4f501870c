// The entry controls' keys and values.
#include "dialogs/editctl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "dialogs/calcdlg.h"
#include "dialogs/inputcheck.h"
#include "dialogs/msgdlg.h"

namespace dialogs {

namespace {

double ParseAmount(const std::string& text, size_t limit, int decimals) {
  double value = 0;
  core::TextToAmt(text.substr(0, limit).c_str(), value, decimals);
  return value;
}

bool IsOperatorKey(int ch) { return ch == '+' || ch == '-' || ch == '*' || ch == '/' || ch == '%'; }

// The keys amount and number edits share: one point, digits, Backspace and
// the calculator; other characters are dropped. Control keys (Ctrl+A, C, V,
// X, Z) are the edit's own commands, not characters, and pass.
bool NumberKey(ui::Dialog& dialog, int id, int ch, int decimals) {
  if (ch == '.') return dialog.GetText(id).find('.') != std::string::npos;
  if (ch >= '0' && ch <= '9') {
    // A digit that would make the amount too long or too big is refused
    // (the text would read as 0): the field keeps what it holds.
    std::string text = dialog.GetText(id);
    int start = 0, end = 0;
    dialog.GetEditSel(id, start, end);
    start = std::clamp(start, 0, int(text.size()));
    end = std::clamp(end < 0 ? int(text.size()) : end, start, int(text.size()));
    text.replace(size_t(start), size_t(end - start), 1, char(ch));
    return !AcceptAmountText(text, decimals);
  }
  if (ch > 0 && ch < 0x20) return false;
  if (IsOperatorKey(ch)) {
    double value = ParseAmount(dialog.GetText(id), 20, decimals);
    if (RunFieldCalculator(dialog, value, ch) && AcceptCalculatorResult(value, decimals))
      dialog.SetText(id, core::Trim(std::string(core::AmtPlain(value, decimals))));
  }
  return true;
}

}  // namespace

bool RunFieldCalculator(ui::Dialog& dialog, double& value, int op) {
  CCalcDlg calc(dialog.Handle());
  calc.StartFromField(value, op);
  if (calc.DoModal() != ui::kIdOk) return false;
  value = calc.Accumulator();
  return true;
}

// ---- CDrCrEdit

void CDrCrEdit::Attach(ui::Dialog& dialog, int controlId) {
  dialog_ = &dialog;
  id_ = controlId;
  dialog.OnChar(controlId, [this](int ch) {
    if (ch == 'C' || ch == 'c') SetCr(true);
    else if (ch == 'D' || ch == 'd') SetCr(false);
    return true;
  });
  dialog.OnClick(controlId, [this] {
    std::string text = dialog_->GetText(id_);
    SetCr(text.empty() || text[0] != 'C');
  });
}

void CDrCrEdit::SetCr(bool cr) {
  if (dialog_) dialog_->SetText(id_, cr ? "Cr" : "Dr");
}

bool CDrCrEdit::IsCr() const { return dialog_ && core::EqualNoCase(dialog_->GetText(id_), "Cr"); }

// ---- CAmtEdit

CAmtEdit::CAmtEdit() : decimals_(core::CompanyCtx().decimals) {}

void CAmtEdit::Attach(ui::Dialog& dialog, int controlId) {
  dialog_ = &dialog;
  id_ = controlId;
  dialog.OnChar(controlId, [this](int ch) { return OnChar(ch); });
  // Pasted text may be an amount as the program shows one ("1,234.56 Cr",
  // "(-)1,234.56"): the field takes its plain digits and, with a Dr/Cr
  // companion or a side chooser, its side.
  dialog.OnEditedText(controlId, [this](const std::string& text) {
    std::string plain;
    char side = 0;
    if (!AcceptAmountEntry(text, decimals_, Sided(), plain, side)) return false;
    if (side && chooseSide_ && !chooseSide_(side == 'C', text)) return false;
    if (plain != text) dialog_->SetText(id_, plain);
    if (side && hasDrCr_) drCr_.SetCr(side == 'C');
    return true;
  });
}

void CAmtEdit::Setup(int drCrId, int decimals, bool percent, double percentBase) {
  if (drCrId != -1 && dialog_) {
    drCr_.Attach(*dialog_, drCrId);
    hasDrCr_ = true;
  }
  if (decimals >= 0) decimals_ = decimals;
  percent_ = percent;
  percentBase_ = percentBase;
}

void CAmtEdit::SetAmount(double amount) {
  if (!dialog_) return;
  if (core::AmtEq(amount, 0, decimals_)) {
    dialog_->SetText(id_, core::AmtPlain(0, decimals_));
    if (hasDrCr_) drCr_.SetCr(defaultCr_);
    return;
  }
  dialog_->SetText(id_, core::AmtPlain(std::fabs(amount), decimals_));
  if (hasDrCr_) drCr_.SetCr(core::AmtLt(amount, 0, decimals_) != 0);
}

double CAmtEdit::GetAmount() const {
  if (!dialog_) return 0;
  double value = ParseAmount(dialog_->GetText(id_), 49, decimals_);
  // A zero on the credit side is the zero every other door stores: -0.0
  // would differ, byte for byte, from the 0.00 a rebuild writes.
  return hasDrCr_ && drCr_.IsCr() && value != 0 ? -value : value;
}

void CAmtEdit::SetDecimals(int decimals) {
  double value = GetAmount();
  decimals_ = decimals;
  SetAmount(value);
}

void CAmtEdit::SetDefaultCr(bool cr) {
  double value = GetAmount();
  defaultCr_ = cr;
  SetAmount(value);
}

void CAmtEdit::SetHundredths(int value) {
  if (!dialog_) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", value / 100, std::abs(value % 100));
  dialog_->SetText(id_, text);
}

int CAmtEdit::GetHundredths() const {
  if (!dialog_) return 0;
  return int(std::lround(std::atof(dialog_->GetText(id_).c_str()) * 100));
}

bool CAmtEdit::OnChar(int ch) {
  if (ch == '%' && percent_) {
    double value = ParseAmount(dialog_->GetText(id_), 20, decimals_);
    value = core::AbsAmt(value * percentBase_ / 100);
    if (!AcceptAmountValue(value, decimals_)) return true;
    dialog_->SetText(id_, core::AmtPlain(value, decimals_));
    dialog_->SetEditSel(id_, -1, -1);
    return true;
  }
  if (hasDrCr_ && (ch == 'C' || ch == 'c' || ch == 'D' || ch == 'd')) {
    drCr_.SetCr(ch == 'C' || ch == 'c');
    return true;
  }
  return NumberKey(*dialog_, id_, ch, decimals_);
}

// ---- CNumEdit

CNumEdit::CNumEdit() : decimals_(core::CompanyCtx().decimals) {}

void CNumEdit::Attach(ui::Dialog& dialog, int controlId) {
  dialog_ = &dialog;
  id_ = controlId;
  dialog.OnChar(controlId, [this](int ch) { return OnChar(ch); });
}

void CNumEdit::Setup(bool textMode, int decimals) {
  textMode_ = textMode;
  if (decimals >= 0) decimals_ = decimals;
}

bool CNumEdit::OnChar(int ch) { return textMode_ ? false : NumberKey(*dialog_, id_, ch, decimals_); }

// ---- CYesNoEdit

void CYesNoEdit::Attach(ui::Dialog& dialog, int controlId) {
  dialog_ = &dialog;
  id_ = controlId;
  dialog.OnChar(controlId, [this](int ch) {
    if (ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y') SetYes(true);
    else if (ch == 'F' || ch == 'f' || ch == 'N' || ch == 'n') SetYes(false);
    else if (ch == ' ') SetYes(!IsYes());
    return true;
  });
  dialog.OnClick(controlId, [this] {
    SetYes(!IsYes());
    dialog_->SetFocus(id_);
  });
}

void CYesNoEdit::SetYes(bool yes) {
  if (dialog_) dialog_->SetText(id_, yes ? "Yes" : "No");
}

bool CYesNoEdit::IsYes() const { return dialog_ && dialog_->GetText(id_) == "Yes"; }

// ---- CAutoCombo

void CAutoCombo::Attach(ui::Dialog& dialog, int controlId) {
  dialog_ = &dialog;
  id_ = controlId;
  // Every typed character completes, Backspace does not; Delete types no
  // character, so the change it makes does not complete either.
  dialog.OnChar(controlId, [this](int ch) {
    complete_ = ch != 8;
    return false;
  });
  dialog.On(controlId, ui::kCbnEditChange, [this] { OnEditUpdate(); });
}

void CAutoCombo::OnEditUpdate() {
  if (!complete_) return;
  complete_ = false;
  std::string typed = dialog_->GetText(id_).substr(0, 1000);
  int start = 0, end = 0;
  dialog_->GetEditSel(id_, start, end);
  int found = typed.empty() ? -1 : dialog_->FindStringPrefix(id_, -1, typed);
  if (found < 0) {
    dialog_->SetText(id_, typed);
    if (start != end) dialog_->SetEditSel(id_, start, end);
    return;
  }
  dialog_->SetCurSel(id_, found);
  std::string text = dialog_->GetItemText(id_, found);
  // The typed part keeps the case the user typed.
  size_t keep = std::min({size_t(start), typed.size(), text.size()});
  text.replace(0, keep, typed.substr(0, keep));
  dialog_->SetText(id_, text);
  if (end < int(typed.size())) dialog_->SetEditSel(id_, start, end);
  else dialog_->SetEditSel(id_, int(typed.size()), -1);
}

// ---- CHintButton

void CHintButton::Attach(ui::Dialog& dialog, int controlId, int panelId, std::string hint) {
  dialog_ = &dialog;
  id_ = controlId;
  panelId_ = panelId;
  hint_ = std::move(hint);
  dialog.On(controlId, ui::kSetFocus, [this] { ShowHint(); });
}

void CHintButton::ShowHint() {
  if (!dialog_ || !dialog_->HasWindow()) return;
  dialog_->SetText(panelId_, "");
  AppendRtfText(hint_, *dialog_, panelId_, false);
}

}  // namespace dialogs
