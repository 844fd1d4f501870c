// Secondary Units and Item Taxes.
#include "masters/itemsubdlgs.h"

#include <cstdio>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/masters.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"

namespace masters {

namespace {
constexpr int kMaxUnitName = 15;
}  // namespace

// Digits outside 0 to 4 count as 0. The field is digits + 4 wide, so short ratios line up: ratio
// 12 with 0 digits prints as "  12", ratio 2.5 with 2 digits as "  2.50". Text too long for the
// buffer is cut.
std::string SecUnitLine(const model::ItemUnit& unit, const std::string& primaryName) {
  int digits = unit.digits >= 0 && unit.digits <= 4 ? unit.digits : 0;
  char text[160];
  std::snprintf(text, sizeof text, "%s (%*.*f %s)", unit.name.c_str(), digits + 4, digits, unit.ratio,
                primaryName.c_str());
  return text;
}

// An empty or blank text counts as 0, while any other character than a digit, including a minus
// sign, gives -1.
int ReadDigits(const std::string& text) {
  std::string t = core::Trim(text);
  if (t.empty()) return 0;
  for (char c : t)
    if (c < '0' || c > '9') return -1;
  // Only the first six digits are converted, which keeps atoi within range: "12345678" gives
  // 123456.
  return std::atoi(t.substr(0, 6).c_str());
}

// ---- Secondary Units

CSecUnitDlg::CSecUnitDlg(model::ItemUnit& unit, const std::string& primaryName, int primaryDigits,
                         ui::WindowHandle parent)
    : CBaseDlg(dlgid::sec_unit::kDialog, parent, "DLG_SECUNIT.HTM"), m_unit(unit), m_primary(primaryName),
      m_primaryDigits(primaryDigits) {}

bool CSecUnitDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_ratio.Attach(*this, dlgid::sec_unit::Ratio);
  m_ratio.Setup(-1, 4);
  SetText(dlgid::sec_unit::Ratio, core::AmtPlain(m_unit.ratio, m_primaryDigits));
  SetLimit(dlgid::sec_unit::Name, kMaxUnitName);
  SetLimit(dlgid::sec_unit::Digits, 1);
  SetText(dlgid::sec_unit::Name, m_unit.name);
  SetText(dlgid::sec_unit::Digits, std::to_string(m_unit.digits));
  SetText(dlgid::sec_unit::NameEcho, m_unit.name);
  SetText(dlgid::sec_unit::PrimaryEcho, m_primary);
  // OK is available only while there is a name; the change handler below keeps this up to date
  // during typing.
  Enable(ui::kIdOk, !m_unit.name.empty());
  On(dlgid::sec_unit::Name, ui::kEnChange, [this] {
    std::string name = GetText(dlgid::sec_unit::Name);
    SetText(dlgid::sec_unit::NameEcho, name);
    Enable(ui::kIdOk, !name.empty());
  });
  OnClick(dialogs::kNextFieldId, [this] {
    // The next-field command does not go through the OK button, so its enabled state has to be
    // checked here.
    if (NextFieldMeansOk(*this) && IsEnabled(ui::kIdOk)) OnOK();
  });
  SetFocus(dlgid::sec_unit::Name);
  return false;
}

void CSecUnitDlg::OnOK() {
  std::string name = GetText(dlgid::sec_unit::Name).substr(0, kMaxUnitName);
  if (name.empty()) return;
  // Rounded to the primary unit's decimals before the test for zero, so a ratio that vanishes is
  // refused: 0.004 with 2 decimals becomes 0.
  double ratio = core::RoundDec(m_ratio.GetAmount(), m_primaryDigits);
  int digits = ReadDigits(GetText(dlgid::sec_unit::Digits));
  // Catches -1 from ReadDigits as well as a number above 4. The text is selected so that the next
  // typing replaces it.
  if (digits < 0 || digits > 4) {
    core::MsgBoxIdWarn(57674);
    SetFocus(dlgid::sec_unit::Digits);
    SetEditSel(dlgid::sec_unit::Digits, 0, -1);
    return;
  }
  if (core::AmtEq(ratio, 0, m_primaryDigits)) {
    core::MsgBoxIdWarn(57676);
    SetFocus(dlgid::sec_unit::Ratio);
    SetEditSel(dlgid::sec_unit::Ratio, 0, -1);
    return;
  }
  // The caller's unit is written only after both checks have passed; a refused entry leaves it
  // whole.
  m_unit.name = name;
  m_unit.ratio = ratio;
  m_unit.digits = digits;
  EndDialog(ui::kIdOk);
}

// ---- Item Taxes

CEdItemTax::CEdItemTax(model::ItemTax& tax, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_item_tax::kDialog, parent, "DLG_ED_ITEMTAX.HTM"), m_tax(tax) {}

bool CEdItemTax::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_percent.Attach(*this, dlgid::ed_item_tax::TaxPercent);
  m_percent.Setup(-1, 4);
  model::CAccList& a = model::AccList();
  // Sets the filter on the name index before the combo is filled from it, so that only accounts
  // under the taxes group are offered.
  a.FilterUnderGroup(model::UnderGroup::kOnly, model::kGrpTaxes);
  m_account.Attach(*this, dlgid::ed_item_tax::TaxAccount);
  m_account.Init(&a.NameIndex(), m_tax.acc);
  m_account.Fill();
  RegisterCombo(&m_account, dlgid::ed_item_tax::TaxAccount);
  On(dlgid::ed_item_tax::TaxAccount, ui::kSelChange, [this] { OnAccountChange(); });
  // Called once by hand, so the percentage also matches the account selected at opening.
  OnAccountChange();
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(dlgid::ed_item_tax::TaxAccount);
  return false;
}

// Replaces the percentage with the selected account's own rate, which the user may then overtype.
// Without a selection, or when the record cannot be read, the field keeps its value.
void CEdItemTax::OnAccountChange() {
  int acc = m_account.GetSelId();
  model::AccRec rec;
  if (acc >= 0 && model::AccList().GetAcc(acc, rec)) m_percent.SetAmount(rec.Tax().percent);
}

void CEdItemTax::OnOK() {
  m_tax.acc = m_account.GetSelId();
  // Stores what the field holds, which may differ from the account's rate.
  m_tax.percent = m_percent.GetAmount();
  EndDialog(ui::kIdOk);
}

}  // namespace masters
