// The Tax Information and Depreciation Information dialogs.
#include "masters/auxinfo.h"

#include "core/values/company_context.h"
#include "ids/dialogs/masters.h"
#include "masters/masterutil.h"

namespace masters {

namespace {
// The rounding box has one id in both layouts.
static_assert(dlgid::aux_duty::Rounding == dlgid::aux_asset::Rounding);

// The index of the selected entry is itself the stored rounding type, 0 to 2. With nothing
// selected, or an index beyond the three entries, the result is 0.
int RoundType(ui::Dialog& dlg) {
  int sel = dlg.GetCurSel(dlgid::aux_duty::Rounding);
  return sel >= 0 && sel < 3 ? sel : 0;
}
}  // namespace

// The order of the texts defines the type numbers that RoundType reads back, so new entries belong
// at the end and both range checks must grow with them. A type outside 0 to 2, say 5, selects the
// first entry, and OK then stores 0 in its place.
void FillRoundCombo(ui::Dialog& dlg, int id, int type) {
  for (const char* text : {"Round the Price to Nearest", "Round Up the Price to Nearest",
                           "Round Down the Price to Nearest"})
    dlg.AddString(id, text);
  dlg.SetCurSel(id, type >= 0 && type < 3 ? type : 0);
}

CAuxDutyDlg::CAuxDutyDlg(model::TaxInfo& tax, ui::WindowHandle parent)
    : CBaseDlg(dlgid::aux_duty::kDialog, parent, "DLG_AUXDUTY.HTM"), m_tax(tax) {}

bool CAuxDutyDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_percent.Attach(*this, dlgid::aux_duty::Percent);
  // The -1 means that no Dr/Cr control goes with the amount. The percentage has four decimals
  // whatever the company uses; the round-to amount below follows the company's setting.
  m_percent.Setup(-1, 4);
  SetLimit(dlgid::aux_duty::Percent, 24);
  m_percent.SetAmount(m_tax.percent);
  FillRoundCombo(*this, dlgid::aux_duty::Rounding, m_tax.roundType);
  m_roundTo.Attach(*this, dlgid::aux_duty::RoundTo);
  m_roundTo.Setup(-1, core::CompanyCtx().decimals);
  SetLimit(dlgid::aux_duty::RoundTo, 24);
  m_roundTo.SetAmount(m_tax.roundTo);
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(dlgid::aux_duty::Percent);
  return false;
}

// The caller's record changes only here, so leaving the dialog any other way keeps the old values.
// The dialog holds a reference, and the record has to outlive it.
void CAuxDutyDlg::OnOK() {
  m_tax.percent = m_percent.GetAmount();
  m_tax.roundType = RoundType(*this);
  m_tax.roundTo = m_roundTo.GetAmount();
  EndDialog(ui::kIdOk);
}

CAuxAssetDlg::CAuxAssetDlg(model::DeprInfo& depr, ui::WindowHandle parent)
    : CBaseDlg(dlgid::aux_asset::kDialog, parent, "DLG_AUXASSET.HTM"), m_depr(depr) {}

bool CAuxAssetDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Both rates and the round-to amount share the company's decimals, unlike the four of the
  // percentage in CAuxDutyDlg.
  int decimals = core::CompanyCtx().decimals;
  m_year.Attach(*this, dlgid::aux_asset::Year);
  m_year.Setup(-1, decimals);
  m_year.SetAmount(m_depr.year);
  m_halfYear.Attach(*this, dlgid::aux_asset::HalfYear);
  m_halfYear.Setup(-1, decimals);
  m_halfYear.SetAmount(m_depr.halfyear);
  FillRoundCombo(*this, dlgid::aux_asset::Rounding, m_depr.roundType);
  m_roundTo.Attach(*this, dlgid::aux_asset::RoundTo);
  m_roundTo.Setup(-1, decimals);
  m_roundTo.SetAmount(m_depr.roundTo);
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(dlgid::aux_asset::Year);
  return false;
}

void CAuxAssetDlg::OnOK() {
  // No value is checked; what the edits return goes straight into the caller's record.
  m_depr.year = m_year.GetAmount();
  m_depr.halfyear = m_halfYear.GetAmount();
  m_depr.roundType = RoundType(*this);
  m_depr.roundTo = m_roundTo.GetAmount();
  EndDialog(ui::kIdOk);
}

}  // namespace masters
