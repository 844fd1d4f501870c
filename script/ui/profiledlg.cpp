// The Profile and Insert Variable dialogs.
#include "script/ui/profiledlg.h"

#include "script/script.h"

namespace script {

CProfileDlg::CProfileDlg(const CScript& script) : CBaseDlg(kTemplate, nullptr, "DLG_PROFILE.HTM"), script_(script) {}

bool CProfileDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (const std::string& line : script_.ProfileLines()) AddString(kList, line);
  return true;
}

std::function<std::vector<PrintVarRow>()>& PrintVarTable() {
  static std::function<std::vector<PrintVarRow>()> table;
  return table;
}

CInsVarDlg::CInsVarDlg(int32_t advancedMask)
    : CBaseDlg(kTemplate, nullptr, "DLG_LST_VAR.HTM"), advancedMask_(advancedMask) {}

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
  ResetContent(kList);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const PrintVarRow& r = rows_[i];
    if ((r.mask & mask) == 0 || r.advanced != advanced) continue;
    SetItemData(kList, AddString(kList, r.name), int64_t(i));
  }
  SetFocus(kList);
}

void CInsVarDlg::OnOK() {
  const int sel = GetCurSel(kList);
  if (sel < 0) return;
  chosen_ = int(GetItemData(kList, sel));
  EndDialog(ui::kIdOk);
}

}  // namespace script
