// CNotesDlg (template 233): edits or shows one multi-line text in one of
// seven modes (limit, edit control, extra controls, selection).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/basedlg.h"
#include "ids/dialogs/shell.h"

namespace shell {

class CNotesDlg : public dialogs::CBaseDlg {
 public:
  enum Mode : int {
    kPrintText = 1, kCompanyNote = 2, kNoteAtOpen = 3, kHtmlPart = 4, kDesignerText = 5, kRemark = 6,
    kRebuildLog = 7
  };
  // `text` is read at opening and rewritten on OK (not in mode 7);
  // `showNote` (or null) is the "show at open" word the check box edits.
  CNotesDlg(std::string& text, bool readOnly, int32_t* showNote, int mode, ui::WindowHandle parent = nullptr);

  // The mode's limit in characters (the terminator not counted).
  static int LimitOf(int mode);
  // "&Insert Variable" (mode 5): the print-variable picker (Insert Variable
  // with flags 3 unless replaced); true with the variable text to insert.
  static constexpr int kVariableMode = 3;
  std::function<bool(std::string& variable)> insertVariable;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnEnter();
  void InsertVariable();
  int EditId() const { return m_mode == kHtmlPart ? dlgid::notes::UnwrappedText : dlgid::notes::WrappedText; }

  int32_t* m_showNote;
  std::string* m_text;
  int m_mode;
  bool m_readOnly;
};

}  // namespace shell
