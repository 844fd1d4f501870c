// The Profile and Insert Variable dialogs.
#include "script/ui/profiledlg.h"

#include "ids/dialogs/script.h"
#include "script/script.h"

namespace script {

namespace prof = dlgid::profile;
namespace ins = dlgid::ins_var;

namespace {

// The category buttons in category order.
constexpr int kCategory[5] = {ins::Common, ins::Vouchers, ins::AccountingEntry, ins::ItemEntries, ins::Advanced};

}  // namespace

CProfileDlg::CProfileDlg(const CScript& script) : CBaseDlg(prof::kDialog, nullptr, "DLG_PROFILE.HTM"), script_(script) {}

bool CProfileDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (const std::string& line : script_.ProfileLines()) AddString(prof::List, line);
  return true;
}

std::function<std::vector<PrintVarRow>()>& PrintVarTable() {
  static std::function<std::vector<PrintVarRow>()> table;
  return table;
}

CInsVarDlg::CInsVarDlg(int32_t advancedMask)
    : CBaseDlg(ins::kDialog, nullptr, "DLG_LST_VAR.HTM"), advancedMask_(advancedMask) {}

bool CInsVarDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (PrintVarTable()) rows_ = PrintVarTable()();
  for (int c = 0; c < 5; ++c) OnClick(kCategory[c], [this, c] { Choose(c); });
  Choose(0);
  return false;  // the focus is in the list
}

void CInsVarDlg::Choose(int category) {
  category_ = category;
  for (int c = 0; c < 5; ++c) SetCheck(kCategory[c], c == category ? 1 : 0);
  static constexpr int32_t kMasks[4] = {1, 2, 4, 8};
  const bool advanced = category == 4;
  const int32_t mask = advanced ? advancedMask_ : kMasks[category];
  ResetContent(ins::List);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const PrintVarRow& r = rows_[i];
    if ((r.mask & mask) == 0 || r.advanced != advanced) continue;
    SetItemData(ins::List, AddString(ins::List, r.name), int64_t(i));
  }
  SetFocus(ins::List);
}

void CInsVarDlg::OnOK() {
  const int sel = GetCurSel(ins::List);
  if (sel < 0) return;
  chosen_ = int(GetItemData(ins::List, sel));
  EndDialog(ui::kIdOk);
}

}  // namespace script
