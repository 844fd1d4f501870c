// CEdVFmt: Edit Voucher Format (template 258), the designer of a format that
// prints on a text or graphic printer: the page view, the choice of header
// and footer shown, mouse and arrow-key editing and the sixteen buttons.
// It works on a copy; the format given changes only on OK.
#pragma once

#include "dialogs/basedlg.h"
#include "vouprint/design/fmtmaint.h"
#include "vouprint/design/vfmtview.h"

namespace vouprint {

class CEdVFmt : public dialogs::CBaseDlg {
 public:
  static constexpr int kNotesVariables = 5;

  CEdVFmt(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent = nullptr);

  int OnKey(int key) override;
  void UpdateButtons();
  void UpdateHdrFtrView();

  VFmtView& View() { return view_; }
  const VPrnFmt& Working() const { return work_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // Lays out and rebuilds the hit list now (the entry of section/item
  // becomes the selection), then repaints.
  void DrawPage(const VPrnSection* section = nullptr, int item = -1);
  void OnMouse(const ui::MouseEvent& e);
  void EditSelected(int kind);
  void EditField();
  void EditLoop();
  void EditOptions();
  void PlaceControls();

  VPrnFmt& fmt_;
  VPrnFmt work_;
  const DesignHooks& hooks_;
  VFmtView view_;
};

}  // namespace vouprint
