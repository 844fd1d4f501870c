// The Profile and Insert Variable dialogs.
#include "script/ui/profiledlg.h"

#include "ids/dialogs/script.h"
#include "script/script.h"

namespace script {

namespace profile = dlgid::profile;
namespace ins_var = dlgid::ins_var;

namespace {

// The category buttons in category order.
constexpr int kCategory[5] = {ins_var::Common, ins_var::Vouchers, ins_var::AccountingEntry, ins_var::ItemEntries, ins_var::Advanced};

}  // namespace

CProfileDlg::CProfileDlg(const CScript& script) : CBaseDlg(profile::kDialog, nullptr, "DLG_PROFILE.HTM"), script_(script) {}

bool CProfileDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (const std::string& line : script_.ProfileLines()) AddString(profile::List, line);
  return true;
}

// Hands out the function itself by reference, so that a caller can assign it; until then it is
// empty and must be tested before it is called.
std::function<std::vector<PrintVarRow>()>& PrintVarTable() {
  static std::function<std::vector<PrintVarRow>()> table;
  return table;
}

CInsVarDlg::CInsVarDlg(int32_t advancedMask)
    : CBaseDlg(ins_var::kDialog, nullptr, "DLG_LST_VAR.HTM"), advancedMask_(advancedMask) {}

bool CInsVarDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Has to come before Choose(0), which fills the list from rows_.
  if (PrintVarTable()) rows_ = PrintVarTable()();
  for (int c = 0; c < 5; ++c) OnClick(kCategory[c], [this, c] { Choose(c); });
  Choose(0);
  return false;  // the focus is in the list
}

// Categories 0 to 3 pick mask 1, 2, 4 or 8, so a plain row with mask 6 is listed under categories
// 1 and 2. Category 4 lists advanced rows alone, filtered by advancedMask_.
void CInsVarDlg::Choose(int category) {
  category_ = category;
  for (int c = 0; c < 5; ++c) SetCheck(kCategory[c], c == category ? 1 : 0);
  static constexpr int32_t kMasks[4] = {1, 2, 4, 8};
  const bool advanced = category == 4;
  const int32_t mask = advanced ? advancedMask_ : kMasks[category];
  ResetContent(ins_var::List);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const PrintVarRow& r = rows_[i];
    if ((r.mask & mask) == 0 || r.advanced != advanced) continue;
    // Filtering makes list positions differ from row numbers, so the entry carries its row's
    // index: the entry of row 5 gives 5 even when it stands third.
    SetItemData(ins_var::List, AddString(ins_var::List, r.name), int64_t(i));
  }
  SetFocus(ins_var::List);
}

void CInsVarDlg::OnOK() {
  const int sel = GetCurSel(ins_var::List);
  // OK without a selection leaves the dialog open.
  if (sel < 0) return;
  chosen_ = int(GetItemData(ins_var::List, sel));
  EndDialog(ui::kIdOk);
}

}  // namespace script
