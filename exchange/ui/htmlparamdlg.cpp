// "HTML Parameters": the file name rules on OK and the Browse picker.
#include "exchange/ui/htmlparamdlg.h"

#include "core/host/msgbox.h"
#include "ids/dialogs/exchange.h"
#include "platform/ui/sys.h"

namespace exchange {

namespace html_param = dlgid::html_param;

// Lets the user edit the HTML export's file, colour scheme and comments, and writes them back only
// when OK is accepted. The dialog holds the HtmlParam by reference, so that object must outlive
// it. Opening copies its values into the controls, Browse changes only the file field, and OK
// stores all three.
CHtmlParamDlg::CHtmlParamDlg(HtmlParam& param, std::function<bool(std::string&)> pickFile, ui::WindowHandle parent)
    : dialogs::CBaseDlg(html_param::kDialog, parent, "DLG_HTMLPARAM.HTM"), param_(param), pickFile_(std::move(pickFile)) {
  if (!pickFile_)
    pickFile_ = [](std::string& path) {
      if (!ui::PickSaveFile("", "HTML Files (*.htm *.html)", path)) return false;
      // Only the part after the last slash is searched for a dot: "/a.b/page" becomes
      // "/a.b/page.html". Without a slash, npos + 1 wraps to 0 and the whole string is searched.
      if (path.find('.', path.find_last_of('/') + 1) == std::string::npos) path += ".html";
      return true;
    };
  OnClick(html_param::Browse, [this] { OnBrowse(); });
}

bool CHtmlParamDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  SetLimit(html_param::File, int(HtmlParam::kPathMax));
  SetLimit(html_param::Comments, int(HtmlParam::kCommentsMax));
  for (const char* name : kHtmlSchemeNames) AddString(html_param::Scheme, name);
  SetText(html_param::File, param_.path);
  SetText(html_param::Comments, param_.comments);
  SetCurSel(html_param::Scheme, param_.scheme);
  return true;
}

void CHtmlParamDlg::OnBrowse() {
  std::string path = GetText(html_param::File);
  if (pickFile_(path)) SetText(html_param::File, path);
}

void CHtmlParamDlg::OnOK() {
  std::string file = GetText(html_param::File).substr(0, HtmlParam::kPathMax);
  if (file.empty()) {
    core::MsgBoxId(57739);
    SetFocus(html_param::File);
    return;
  }
  // Cut again, so the stored path keeps to kPathMax whatever length HtmlFileName returns.
  param_.path = HtmlFileName(file).substr(0, HtmlParam::kPathMax);
  param_.comments = GetText(html_param::Comments).substr(0, HtmlParam::kCommentsMax);
  const int scheme = GetCurSel(html_param::Scheme);
  // No selection, or an index out of range, falls back to scheme 0.
  param_.scheme = scheme >= 0 && scheme < kHtmlSchemeCount ? scheme : 0;
  EndDialog(ui::kIdOk);
}

CHtmlExp::AskParams HtmlParamAsker(ui::WindowHandle parent) {
  return [parent](HtmlParam& param) { return CHtmlParamDlg(param, {}, parent).DoModal() == ui::kIdOk; };
}

}  // namespace exchange
