// CFontDlg (template 264): edits one PrnFont with a live sample; the
// caller's record changes only on OK.
#pragma once

#include "dialogs/basedlg.h"
#include "platform/ui/dc.h"
#include "vouprint/prnfont.h"

namespace shell {

class CFontDlg : public dialogs::CBaseDlg {
 public:
  // `fullFont` 0: only bold, italic, underline and the alignment may change.
  CFontDlg(vouprint::PrnFont* font, int fullFont, ui::WindowHandle parent = nullptr);
  static constexpr int kMinSize = 4, kMaxSize = 36;
  const vouprint::PrnFont& Working() const { return m_font; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ReadControls();
  void DrawSample(ui::DC& dc, const ui::Rect& r);
  void Redraw();

  vouprint::PrnFont m_font;
  vouprint::PrnFont* m_record;
  int m_fullFont;
};

}  // namespace shell
