// CScriptForm: a script's form shown as a window. Each field takes the next
// free control of its kind (64 labels, 32 edits, 8 combos) and shows its
// variable; the script sees the input in its variables, reacts to focus
// changes and may fail the OK.
#pragma once

#include <array>
#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"

namespace script {

class CScript;

class CScriptForm : public dialogs::CBaseDlg {
 public:
  static constexpr int kLabels = 64, kEdits = 32, kCombos = 8;
  static const std::array<int, kLabels> kLabelIds;
  static const std::array<int, kEdits> kEditIds;
  static const std::array<int, kCombos> kComboIds;

  // The `focusField` that asks for the first field that is not a label.
  static constexpr int kFirstField = -1;
  // Form `form` of the script, `focusField` focused.
  CScriptForm(CScript& script, int form, int focusField);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code) override;

 private:
  enum SlotKind { kNone, kLabel, kEdit, kCombo };
  struct Field {
    int var = -1;
    SlotKind kind = kNone;
    int slot = -1;
    int type = -1;
  };
  const uint8_t* Record() const;
  // Places field k; false when its variable has no control (the form is cancelled).
  bool Place(int k);
  int ControlOf(const Field& f) const;
  void FillControls();
  // Reads the controls into the variables; false when a date does not parse
  // (with `show` the date parser says why; a date that does not parse keeps
  // its variable).
  bool ReadControls(bool show);
  void OnEnter();
  void FocusField(int k);
  void FocusEvent(int id, bool setFocus);
  void Layout();

  CScript& script_;
  int form_;
  int focusField_;
  bool initialising_ = false;
  bool inFocusEvent_ = false;
  bool cancelled_ = false;
  std::vector<Field> fields_;
  std::array<dialogs::CAmtEdit, kEdits> amounts_;
  std::array<dialogs::CYesNoEdit, kEdits> yesNo_;
  std::array<dialogs::CListCombo, kCombos> combos_;
  int labelsUsed_ = 0, editsUsed_ = 0, combosUsed_ = 0;
};

}  // namespace script
