// Browser Font: lists the display's font faces and sizes 4-36 and draws a
// sample in the chosen font; OK stores them in the settings.
#include "browsers/ui/brfontdlg.h"

#include <cstdio>

#include "core/company/global.h"
#include "core/values/textutil.h"
#include "platform/ui/dc.h"
#include "platform/ui/sys.h"

namespace browsers {

CBrFontDlg::CBrFontDlg() : CBaseDlg(kTemplate, nullptr, "DLG_BRFONT.HTM") {}

bool CBrFontDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const core::ProgCnf& cnf = core::Global().cnf;
  const std::string face = cnf.FontFace().empty() ? "Arial" : cnf.FontFace();
  const int size = cnf.FontHeight() ? -cnf.FontHeight() : 12;
  SetStrings(kFace, ui::EnumFontFaces());
  // The stored face, else its metric twin of the system's fonts.
  for (const std::string& want : {face, std::string("Liberation Sans")}) {
    for (int i = 0; i < GetCount(kFace) && GetCurSel(kFace) < 0; ++i)
      if (core::EqualNoCase(GetItemText(kFace, i), want)) SetCurSel(kFace, i);
  }
  if (GetCurSel(kFace) < 0 && GetCount(kFace)) SetCurSel(kFace, 0);
  for (int s = 4; s <= 36; ++s) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", s);
    AddString(kSize, text);
    if (s == size) SetCurSel(kSize, s - 4);
  }
  SetOwnerDraw(kSample, [this](ui::DC& dc, const ui::Rect& r) {
    const int f = GetCurSel(kFace), s = GetCurSel(kSize);
    dc.FillSolid(r, 0xFFFFFF);
    if (f >= 0 && s >= 0) {
      dc.SelectFont(ui::Font(GetItemText(kFace, f), -(s + 4)));
      dc.SetBkTransparent(true);
      dc.SetTextColor(0);
      dc.DrawText("Sample", r, ui::kDtSingleLine | ui::kDtCenter | ui::kDtVCenter | ui::kDtNoPrefix);
    }
    dc.FrameRect(r, 0x808080);
  });
  On(kFace, ui::kSelChange, [this] { Invalidate(); });
  On(kSize, ui::kSelChange, [this] { Invalidate(); });
  return true;
}

void CBrFontDlg::OnOK() {
  const int f = GetCurSel(kFace), s = GetCurSel(kSize);
  if (f < 0 || s < 0) return;
  core::ProgCnf& cnf = core::Global().cnf;
  cnf.SetFontHeight(-(s + 4));
  cnf.SetFontFace(GetItemText(kFace, f));
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
