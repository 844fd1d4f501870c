// Voucher Copies: a list of copy names; Add asks a name prefilled "Copy %d",
// Delete removes the selected one but never the last.
#include "vouprint/design/copiesdlg.h"

#include <algorithm>

#include "core/host/msgbox.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/vouprint.h"

namespace vouprint {

namespace copies = dlgid::copies;

// The count is taken as the format has it and brought into range in OnInitDialog, before it is
// used as an index.
CCopiesDlg::CCopiesDlg(VPrnFmt& format, ui::WindowHandle parent)
    : CBaseDlg(copies::kDialog, parent, "DLG_COPIES.HTM"), fmt_(format), count_(format.nCopies), names_(format.copyName) {}

bool CCopiesDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  count_ = std::clamp<int32_t>(count_, 1, VPrnFmt::kMaxCopies);
  Fill();
  On(copies::List, ui::kSelChange, [this] { UpdateButtons(); });
  OnClick(copies::Add, [this] {
    // The same test as in UpdateButtons: Add stops one short of the array's size. The current
    // count is also the index of the new name.
    if (count_ + 1 >= VPrnFmt::kMaxCopies) return;
    std::string name = "Copy " + std::to_string(count_ + 1);
    if (!dialogs::AskText("Enter name for copy", name, int(kNameMax) + 1)) return;
    if (name.empty()) {
      core::MsgBoxIdWarn(kMsgBlank, "Copy Name");
      return;
    }
    names_[size_t(count_)] = name.substr(0, kNameMax);
    ++count_;
    Fill();
  });
  OnClick(copies::Delete, [this] {
    const int sel = GetCurSel(copies::List);
    if (count_ < 2 || sel < 0 || sel >= count_) return;
    // Later names move down one place and the freed slot is cleared: deleting index 1 of 4 moves 2
    // and 3 to 1 and 2, and empties 3.
    for (int i = sel; i + 1 < count_; ++i) names_[size_t(i)] = names_[size_t(i + 1)];
    names_[size_t(count_ - 1)].clear();
    --count_;
    Fill();
  });
  return true;
}

// The buttons are set last, since they depend on the rebuilt list's selection and the new count.
void CCopiesDlg::Fill() {
  ResetContent(copies::List);
  for (int i = 0; i < count_; ++i) AddString(copies::List, names_[size_t(i)]);
  SetText(copies::Count, std::to_string(count_) + " Copies");
  UpdateButtons();
}

void CCopiesDlg::UpdateButtons() {
  Enable(copies::Delete, GetCurSel(copies::List) >= 0);
  Enable(copies::Add, count_ + 1 < VPrnFmt::kMaxCopies);
}

void CCopiesDlg::OnOK() {
  fmt_.nCopies = count_;
  fmt_.copyName = names_;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
