// The designer's two small editors: CEdVFmtText, Edit Text (template 262),
// one placed text or logo; CEdSurf, Details (template 292), a section's
// height and the voucher lines it repeats over.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "ids/dialogs/vouprint.h"
#include "vouprint/design/fmtmaint.h"

namespace vouprint {

class CEdVFmtText : public dialogs::CBaseDlg {
 public:
  static constexpr size_t kTextMax = 99;

  CEdVFmtText(VPrnText& text, int varFlags, bool logosAllowed, const DesignHooks& hooks,
              ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void EnableEdit() {
    namespace ed_v_fmt_text = dlgid::ed_v_fmt_text;
    Enable(ed_v_fmt_text::Edit, GetCheckedRadio(ed_v_fmt_text::Text, ed_v_fmt_text::Logo3) == ed_v_fmt_text::Text);
  }

  VPrnText& text_;
  VPrnText copy_;
  int flags_;
  bool logos_;
  const DesignHooks& hooks_;
};

class CEdSurf : public dialogs::CBaseDlg {
 public:
  static constexpr int kMinHeight = 1, kMaxHeight = 30;

  CEdSurf(VPrnSection& section, bool loopLocked, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  VPrnSection& section_;
  bool locked_;
};

// Inserts `variable` into edit `id` at the end of its selection and puts the
// caret after it (Edit Text and Edit Column).
void InsertIntoEdit(ui::Dialog& dlg, int id, const std::string& variable);
// The Insert Variable dialog: the hook when set, else CLstRVar.
bool PickVariable(const DesignHooks& hooks, int flags, std::string& variable);

}  // namespace vouprint
