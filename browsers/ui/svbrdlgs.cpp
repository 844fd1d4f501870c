// The Save Browser and Saved Browsers dialogs.
#include "browsers/ui/svbrdlgs.h"

#include <cstdio>

#include "core/host/msgbox.h"
#include "core/values/textutil.h"

namespace browsers {

CBrSaveDlg::CBrSaveDlg(SvBrFile& rec) : CBaseDlg(kTemplate, nullptr, "DLG_BRSAVE.HTM"), rec_(rec) {}

bool CBrSaveDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(kName, rec_.Name());
  SetCheck(kForAll, rec_.Int(kSvForAll) ? 1 : 0);
  const std::string param = rec_.Text(kSvParamText, kSvParamTextSize);
  Show(kAsk, !param.empty());
  if (!param.empty()) {
    char text[160];
    std::snprintf(text, sizeof text, "Ask %s while opening the browser", param.c_str());
    SetText(kAsk, text);
    SetCheck(kAsk, rec_.Int(kSvAskParams) ? 1 : 0);
  }
  return true;
}

void CBrSaveDlg::OnOK() {
  const std::string name = core::Trim(GetText(kName).substr(0, 50));
  if (name.empty()) return;
  rec_.SetText(kSvName, kSvNameSize, name);
  rec_.SetInt(kSvForAll, GetCheck(kForAll) ? 1 : 0);
  rec_.SetInt(kSvAskParams, IsVisible(kAsk) && GetCheck(kAsk) ? 1 : 0);
  EndDialog(ui::kIdOk);
}

CLstSvBr::CLstSvBr(CSvBr& svbr, int32_t user, std::function<void(int)> open, std::function<std::string(int)> hotKey)
    : CBaseDlg(kTemplate, nullptr, "DLG_LST_SVBR.HTM"), svbr_(svbr), user_(user), open_(std::move(open)),
      hotKey_(std::move(hotKey)) {}

bool CLstSvBr::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  AddColumn(kList, "Name", 80);
  AddColumn(kList, "Hotkey", 20);
  On(kList, ui::kDblClick, [this] { OnOK(); });
  OnClick(kEdit, [this] {
    const int n = SelectedNumber();
    if (n < 0) return;
    svbr_.Edit(n, user_, [](SvBrFile& rec) { return CBrSaveDlg(rec).DoModal() == ui::kIdOk ? 1 : 0; });
    Fill(n);
  });
  OnClick(kDelete, [this] {
    const int n = SelectedNumber();
    if (n < 0 || !core::MsgBoxIdYesNo(kMsgDeleteSaved)) return;
    svbr_.Delete(n, user_);
    Fill(n);
  });
  Fill(-1);
  return true;
}

int CLstSvBr::SelectedNumber() const {
  const int row = GetSelRow(kList);
  return row >= 0 && row < int(list_.size()) ? list_[size_t(row)].first : -1;
}

void CLstSvBr::Fill(int keepNumber) {
  list_ = svbr_.BuildList(user_);
  SetRowCount(kList, 0);
  int select = 0;
  for (size_t i = 0; i < list_.size(); ++i) {
    AddRow(kList, {list_[i].second, hotKey_ ? hotKey_(list_[i].first) : std::string()});
    if (list_[i].first == keepNumber) select = int(i);
  }
  if (!list_.empty()) SelectRow(kList, select);
}

void CLstSvBr::OnOK() {
  const int n = SelectedNumber();
  if (n >= 0 && open_) open_(n);
  SetFocus(kList);
}

}  // namespace browsers
