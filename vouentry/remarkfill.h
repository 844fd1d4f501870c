// Remark combo boxes of the entry dialogs: a dialog's combo as the standard
// remarks fill it, and the fill of the bulk entry dialogs (the type's
// standard remarks and its last saved remark, keeping the typed text).
#pragma once

#include <string>

#include "model/notes/stdrem.h"
#include "platform/ui/dialog.h"

namespace vouentry {

class DialogRemarkCombo : public model::RemarkCombo {
 public:
  DialogRemarkCombo(ui::Dialog& d, int id) : d_(d), id_(id) {}
  std::string GetEditText() const override { return d_.GetText(id_); }
  void SetEditText(const std::string& text) override { d_.SetText(id_, text); }
  void ResetContent() override { d_.ResetContent(id_); }
  void AddString(const std::string& text) override { d_.AddString(id_, text); }

 private:
  ui::Dialog& d_;
  int id_;
};

void FillRemarkCombo(ui::Dialog& dlg, int comboId, int type);

}  // namespace vouentry
