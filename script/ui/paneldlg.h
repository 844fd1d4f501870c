// CScriptPanelDlg: a drawn panel of a script shown as a window: up to 20
// buttons with click handlers and a surface the script paints with
// rectangles, lines, texts and bitmaps.
#pragma once

#include "dialogs/basedlg.h"
#include "platform/ui/dc.h"

namespace script {

class CScript;

class CScriptPanelDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kButtons = 20;

  CScriptPanelDlg(CScript& script, int panel);

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnPaint(ui::DC& dc) override;

 private:
  uint8_t* Record() const;
  void OnButton(int k);

  CScript& script_;
  int panel_;
};

// Paints drawing items first .. first + count - 1 of the script over `r`
// filled with the background colour.
void PaintPanel(CScript& script, ui::DC& dc, const ui::Rect& r, uint32_t background, int first, int count);

}  // namespace script
