// The pick list CLstDlg (template 135: one entry or a set of entries of a
// ListboxServer) and the radio choice CRadioListDlg (template 273: up to ten
// captioned options, each returning its value).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"

namespace dialogs {

// How a pick list asks: one entry or several, the entry first selected (-1
// none), and whether OK needs a choice.
struct PickAsk {
  bool multiSelect = false;
  int32_t curId = -1;
  bool mustChoose = false;
};

class CLstDlg : public CBaseDlg {
 public:
  // Multi mode: the entries checked before DoModal start selected; on OK
  // exactly the selected entries are checked (hidden ones end unchecked).
  CLstDlg(core::ListboxServer* list, const std::string& caption, PickAsk ask = {}, ui::WindowHandle parent = nullptr);
  // Single mode: the chosen entry's id after IDOK, -1 when none.
  int32_t ResultId() const { return m_resultId; }
  int ListControlId() const { return m_listId; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SelectAll(bool select);

  bool m_multi;
  core::ListboxServer* m_list;
  CSearchListBox m_listBox;
  bool m_mustChoose;
  std::string m_caption;
  int32_t m_curId;
  int m_listId;
  int32_t m_resultId = -1;
};

class CRadioListDlg : public CBaseDlg {
 public:
  static constexpr int kMaxChoices = 10;
  CRadioListDlg(const std::string& caption, bool showFormatButton, ui::WindowHandle parent = nullptr);
  // Adds an option in display order; values count from 1 (0 means Cancel).
  void AddChoice(const std::string& text, int value);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void FitToChoices();
  struct Choice {
    std::string text;
    int value = 0;
  };
  std::vector<Choice> m_choices;
  int m_default = 0;
  std::string m_caption;
  bool m_showFormat;
};

}  // namespace dialogs
