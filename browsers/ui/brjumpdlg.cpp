// Jump to Browser: lists a menu level ("* " marks submenus), enters and
// leaves levels, and ends with the chosen command.
#include "browsers/ui/brjumpdlg.h"

#include "ids/commands.h"
#include "ids/dialogs/browsers.h"

namespace browsers {

namespace br_jump = dlgid::br_jump;

// The menu is kept by reference and stack_ points into it, so it must outlive the dialog and stay
// unchanged meanwhile.
CBrJumpDlg::CBrJumpDlg(const ui::MenuItem& browseMenu)
    : CBaseDlg(br_jump::kDialog, nullptr, "DLG_BRWJUMP.HTM"), root_(browseMenu) {}

bool CBrJumpDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  stack_ = {&root_};
  path_ = "Browse";
  On(br_jump::List, ui::kDblClick, [this] { OnOK(); });
  Fill();
  return true;
}

void CBrJumpDlg::Fill() {
  ResetContent(br_jump::List);
  const ui::MenuItem& menu = *stack_.back();
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const ui::MenuItem& it = menu.items[i];
    // Skipped entries make list rows differ from menu positions, so each row carries its menu
    // position as item data for OnOK.
    if (it.separator || (!it.popup && (it.id == 0 || it.id == cmdid::SavedBrowsers))) continue;
    SetItemData(br_jump::List, AddString(br_jump::List, (it.popup ? "* " : "  ") + ui::PlainMenuText(it.text)), int64_t(i));
  }
  SetText(br_jump::Path, path_);
  if (GetCount(br_jump::List)) SetCurSel(br_jump::List, 0);
}

void CBrJumpDlg::OnOK() {
  const int sel = GetCurSel(br_jump::List);
  if (sel < 0) return;
  const ui::MenuItem& it = stack_.back()->items[size_t(GetItemData(br_jump::List, sel))];
  if (it.popup) {
    // The top level counts too, so at 15 levels a further submenu is not entered.
    if (int(stack_.size()) >= kMaxDepth) return;
    stack_.push_back(&it);
    path_ += " : " + ui::PlainMenuText(it.text);
    Fill();
    return;
  }
  chosen_ = it.id;
  EndDialog(ui::kIdOk);
}

// Cancel goes up one level and closes the dialog only at the top.
void CBrJumpDlg::OnCancel() {
  if (stack_.size() <= 1) {
    EndDialog(ui::kIdCancel);
    return;
  }
  stack_.pop_back();
  if (stack_.size() == 1) {
    path_ = "Main Menu";
  } else {
    // Cuts the last name off the path: "Browse : A : B" becomes "Browse : A".
    const size_t cut = path_.rfind(" : ");
    if (cut != std::string::npos) path_.resize(cut);
  }
  Fill();
}

}  // namespace browsers
