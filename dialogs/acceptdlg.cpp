// CAcceptDlg and the prompt helpers.
#include "dialogs/acceptdlg.h"

#include <algorithm>
#include <cstdlib>

#include "core/values/company_context.h"
#include "ids/dialogs/dialogs.h"

namespace dialogs {

namespace {
namespace accept = dlgid::accept;
constexpr int kIntDigits = 9;  // any 9 digits fit an int32
}  // namespace

CAcceptDlg::CAcceptDlg(int mode, const std::string& caption, const AcceptAsk& ask, ui::WindowHandle parent)
    : CBaseDlg(accept::kDialog, parent, "DLG_ACCEPT.HTM"),
      amount(ask.amount),
      integer(ask.integer),
      m_mode(mode),
      m_maxLength(std::clamp(ask.maxLength, 1, kTextCapacity)),
      m_caption(caption),
      m_hasDrCr(ask.hasDrCr),
      m_decimals(ask.decimals),
      m_firstKey(ask.firstKey) {
  if (ask.initialText) text = std::string(ask.initialText).substr(0, size_t(m_maxLength - 1));
}

bool CAcceptDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetWindowText(m_caption);
  SetText(accept::Group, label);
  Show(accept::DrCr, false);
  // The text field and the integer field share one place; the layout hides
  // both and the mode shows its own.
  Show(accept::Field, m_mode != kInt);
  switch (m_mode) {
    case kText:
      SetLimit(accept::Field, m_maxLength - 1);
      SetText(accept::Field, text);
      Show(accept::IntField, false);
      break;
    case kAmount: {
      bool digitFirst = m_firstKey >= '0' && m_firstKey <= '9';
      if (digitFirst) amount = m_firstKey - '0';
      m_amtEdit.Attach(*this, accept::Field);
      m_amtEdit.Setup(m_hasDrCr ? accept::DrCr : -1, m_decimals < 0 ? core::CompanyCtx().decimals : m_decimals);
      if (m_hasDrCr) Show(accept::DrCr, true);
      m_amtEdit.SetAmount(amount);
      if (digitFirst) SetText(accept::Field, std::string(1, char(m_firstKey)));
      Show(accept::IntField, false);
      break;
    }
    case kDate:
      SetLimit(accept::Field, 10);
      SetText(accept::Field, core::DateText(date));
      Show(accept::IntField, false);
      break;
    case kInt:
      Show(accept::Field, false);
      Show(accept::IntField, true);
      SetLimit(accept::IntField, kIntDigits);
      SetText(accept::IntField, std::to_string(std::max(integer, 0)));
      break;
  }
  // The one field has the focus, its value selected for typing over (the
  // layout starts it hidden, so the window's first stop would be OK).
  const int field = m_mode == kInt ? int(accept::IntField) : int(accept::Field);
  SetFocus(field);
  SetEditSel(field, 0, -1);
  // With one field there is no next field: Enter presses OK even when the
  // user has Enter move to the next field (an amount with its Dr/Cr side
  // has two, and keeps that rule).
  if (!(m_mode == kAmount && m_hasDrCr)) SetDefId(ui::kIdOk);
  return false;
}

void CAcceptDlg::OnOK() {
  switch (m_mode) {
    case kText:
      text = GetText(accept::Field).substr(0, size_t(m_maxLength - 1));
      break;
    case kAmount:
      amount = m_amtEdit.GetAmount();
      break;
    case kDate: {
      core::PackedDate parsed = date;
      if (!core::ParseDate(GetText(accept::Field).substr(0, 499).c_str(), parsed, 1)) return;
      date = parsed;
      break;
    }
    case kInt: {
      // The field takes digits only, so the value is exactly what shows.
      std::string digits = GetText(accept::IntField).substr(0, kIntDigits);
      integer = int32_t(std::strtol(digits.c_str(), nullptr, 10));
      break;
    }
  }
  EndDialog(ui::kIdOk);
}

int AskText(const std::string& caption, std::string& text, int size) {
  CAcceptDlg dlg(CAcceptDlg::kText, caption, {.maxLength = size, .initialText = text.c_str()});
  if (dlg.DoModal() != ui::kIdOk) return 0;
  text = dlg.text;
  return 1;
}

int AskAmount(const std::string& caption, double& amount, bool hasDrCr, int decimals, int firstKey) {
  CAcceptDlg dlg(CAcceptDlg::kAmount, caption,
                 {.firstKey = firstKey, .amount = amount, .hasDrCr = hasDrCr, .decimals = decimals});
  if (dlg.DoModal() != ui::kIdOk) return 0;
  amount = dlg.amount;
  return 1;
}

int AskDate(const std::string& caption, core::PackedDate& date) {
  CAcceptDlg dlg(CAcceptDlg::kDate, caption);
  dlg.date = date;
  if (dlg.DoModal() != ui::kIdOk) return 0;
  date = dlg.date;
  return 1;
}

int AskInt(const std::string& caption, int32_t& value) {
  CAcceptDlg dlg(CAcceptDlg::kInt, caption, {.integer = value});
  if (dlg.DoModal() != ui::kIdOk) return 0;
  value = dlg.integer;
  return 1;
}

}  // namespace dialogs
