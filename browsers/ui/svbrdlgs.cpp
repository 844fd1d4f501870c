// The Save Browser and Saved Browsers dialogs.
#include "browsers/ui/svbrdlgs.h"

#include <cstdio>

#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/browsers.h"

namespace browsers {

namespace br_save = dlgid::br_save;
namespace lst_sv_br = dlgid::lst_sv_br;

// Two dialogs over saved browsers. CBrSaveDlg loads its fields from the caller's record and writes
// them back only in OnOK, so cancelling leaves the record untouched; storing it is left to the
// caller. CLstSvBr shows the number and name pairs that BuildList gives for one user, and its
// actions turn the selected row into a number through list_. Editing and deleting refill the list,
// since both can change it.
CBrSaveDlg::CBrSaveDlg(SvBrFile& rec) : CBaseDlg(br_save::kDialog, nullptr, "DLG_BRSAVE.HTM"), rec_(rec) {}

bool CBrSaveDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(br_save::Name, rec_.Name());
  SetCheck(br_save::ForAll, rec_.Int(kSvForAll) ? 1 : 0);
  const std::string param = rec_.Text(kSvParamText, kSvParamTextSize);
  Show(br_save::Ask, !param.empty());
  if (!param.empty()) {
    char text[160];
    // A long parameter text is cut to the 160-byte buffer; this affects the label only, not the
    // record.
    std::snprintf(text, sizeof text, "Ask %s while opening the browser", param.c_str());
    SetText(br_save::Ask, text);
    SetCheck(br_save::Ask, rec_.Int(kSvAskParams) ? 1 : 0);
  }
  return true;
}

void CBrSaveDlg::OnOK() {
  // The cut to 50 bytes comes before the trim, so a blank left at the cut goes too. A name that
  // ends up empty keeps the dialog open.
  const std::string name = core::Trim(GetText(br_save::Name).substr(0, 50));
  if (name.empty()) return;
  rec_.SetText(kSvName, kSvNameSize, name);
  rec_.SetInt(kSvForAll, GetCheck(br_save::ForAll) ? 1 : 0);
  // The box is hidden when the record has no parameter text, and the flag is then stored as 0
  // whatever it held before.
  rec_.SetInt(kSvAskParams, IsVisible(br_save::Ask) && GetCheck(br_save::Ask) ? 1 : 0);
  EndDialog(ui::kIdOk);
}

CLstSvBr::CLstSvBr(CSvBr& svbr, int32_t user, std::function<void(int)> open, std::function<std::string(int)> hotKey)
    : CBaseDlg(lst_sv_br::kDialog, nullptr, "DLG_LST_SVBR.HTM"), svbr_(svbr), user_(user), open_(std::move(open)),
      hotKey_(std::move(hotKey)) {}

bool CLstSvBr::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  AddColumn(lst_sv_br::List, "Name", 80);
  AddColumn(lst_sv_br::List, "Hotkey", 20);
  On(lst_sv_br::List, ui::kDblClick, [this] { OnOK(); });
  OnClick(lst_sv_br::Edit, [this] {
    const int n = SelectedNumber();
    if (n < 0) return;
    svbr_.Edit(n, user_, [](SvBrFile& rec) { return CBrSaveDlg(rec).DoModal() == ui::kIdOk ? 1 : 0; });
    Fill(n);
  });
  OnClick(lst_sv_br::Delete, [this] {
    const int n = SelectedNumber();
    if (n < 0 || !core::MsgBoxIdYesNo(kMsgDeleteSaved)) return;
    svbr_.Delete(n, user_);
    Fill(n);
  });
  Fill(-1);
  return true;
}

int CLstSvBr::SelectedNumber() const {
  const int row = GetSelRow(lst_sv_br::List);
  return row >= 0 && row < int(list_.size()) ? list_[size_t(row)].first : -1;
}

void CLstSvBr::Fill(int keepNumber) {
  list_ = svbr_.BuildList(user_);
  SetRowCount(lst_sv_br::List, 0);
  // Row 0 is selected when keepNumber is not in the list, as with -1 at the start or a number just
  // deleted.
  int select = 0;
  for (size_t i = 0; i < list_.size(); ++i) {
    AddRow(lst_sv_br::List, {list_[i].second, hotKey_ ? hotKey_(list_[i].first) : std::string()});
    if (list_[i].first == keepNumber) select = int(i);
  }
  if (!list_.empty()) SelectRow(lst_sv_br::List, select);
}

void CLstSvBr::OnOK() {
  const int n = SelectedNumber();
  // The dialog is not ended here: after the browser has been opened, the list stays up and takes
  // the focus back.
  if (n >= 0 && open_) open_(n);
  SetFocus(lst_sv_br::List);
}

}  // namespace browsers
