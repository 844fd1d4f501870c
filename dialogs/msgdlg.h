// The program's own message dialogs: the plain message box (template 188)
// and the rich-text message (template 255), and the rich-code reader that
// fills rich edits.
#pragma once

#include <string>

#include "dialogs/basedlg.h"

namespace dialogs {

// Plain message: kind 0 information (OK), 1 question (Yes, No), 2 warning (OK),
// 3 question with No the default (Enter answers No), 4 question with Stop and
// Continue (answered as Yes and No; Enter answers Stop).
class CMsgBoxDlg : public CBaseDlg {
 public:
  CMsgBoxDlg(const std::string& text, int kind, int help = -1, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  // A text taller than its field makes the box grow, as far as the screen
  // allows; what still does not fit scrolls.
  void FitText();

  std::string m_text;
  int m_kind;
  int m_help;
};

// Rich-text message; `offerCheck` shows "&Do not show this message again".
class CRtfMsgDlg : public CBaseDlg {
 public:
  CRtfMsgDlg(const std::string& text, bool offerCheck, const std::string& caption = "KORVO",
             ui::WindowHandle parent = nullptr);
  // The check box's state after OK.
  bool Checked() const { return m_checked; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string m_text;
  bool m_offer;
  std::string m_caption;
  bool m_checked = false;
};

// Appends a text with rich codes ("{Lb}title{} text") to rich edit `id` of
// `dialog`; with `setSize` the whole text becomes 10 points and the caret
// goes to the start. An unclosed "{" ends the codes: the rest is plain text.
void AppendRtfText(const std::string& text, ui::Dialog& dialog, int id, bool setSize);

}  // namespace dialogs
