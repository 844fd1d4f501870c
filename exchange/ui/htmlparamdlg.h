// "HTML Parameters" (291): the page's file, colour scheme and comments for
// the HTML export, and the asker that CHtmlExp::Begin shows it through.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"
#include "exchange/htmlexp.h"

namespace exchange {

class CHtmlParamDlg : public dialogs::CBaseDlg {
 public:
  // `pickFile` is the save-file picker of "&Browse" (the desktop's by default).
  explicit CHtmlParamDlg(HtmlParam& param, std::function<bool(std::string& path)> pickFile = {},
                         ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnBrowse();

  HtmlParam& param_;
  std::function<bool(std::string&)> pickFile_;
};

// The asker for CHtmlExp: shows the dialog on the export's choices.
CHtmlExp::AskParams HtmlParamAsker(ui::WindowHandle parent = nullptr);

}  // namespace exchange
