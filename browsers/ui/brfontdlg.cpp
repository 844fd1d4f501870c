// Browser Font: lists the display's font faces and sizes 4-36 and draws a
// sample in the chosen font; OK stores them in the settings.
#include "browsers/ui/brfontdlg.h"

#include <cstdio>

#include "core/company/global.h"
#include "core/values/textutil.h"
#include "ids/dialogs/browsers.h"
#include "platform/ui/dc.h"
#include "platform/ui/sys.h"

namespace browsers {

namespace br_font = dlgid::br_font;

CBrFontDlg::CBrFontDlg() : CBaseDlg(br_font::kDialog, nullptr, "DLG_BRFONT.HTM") {}

bool CBrFontDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const core::ProgCnf& cnf = core::Global().cnf;
  const std::string face = cnf.FontFace().empty() ? "Arial" : cnf.FontFace();
  // The height is stored negative: -14 shows as size 14, and 0 stands for no choice yet and gives
  // 12.
  const int size = cnf.FontHeight() ? -cnf.FontHeight() : 12;
  SetStrings(br_font::Face, ui::EnumFontFaces());
  // The stored face, else its metric twin of the system's fonts.
  for (const std::string& want : {face, std::string("Liberation Sans")}) {
    for (int i = 0; i < GetCount(br_font::Face) && GetCurSel(br_font::Face) < 0; ++i)
      if (core::EqualNoCase(GetItemText(br_font::Face, i), want)) SetCurSel(br_font::Face, i);
  }
  if (GetCurSel(br_font::Face) < 0 && GetCount(br_font::Face)) SetCurSel(br_font::Face, 0);
  // Size s sits at position s - 4, so 12 is at position 8. A stored size outside 4 to 36 selects
  // nothing here, and OnOK then waits for a choice.
  for (int s = 4; s <= 36; ++s) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", s);
    AddString(br_font::Size, text);
    if (s == size) SetCurSel(br_font::Size, s - 4);
  }
  // The sample reads both selections on every paint, so the change handlers below only need to
  // call Invalidate.
  SetOwnerDraw(br_font::Sample, [this](ui::DC& dc, const ui::Rect& r) {
    const int f = GetCurSel(br_font::Face), s = GetCurSel(br_font::Size);
    dc.FillSolid(r, 0xFFFFFF);
    if (f >= 0 && s >= 0) {
      dc.SelectFont(ui::Font(GetItemText(br_font::Face, f), -(s + 4)));
      dc.SetBkTransparent(true);
      dc.SetTextColor(0);
      dc.DrawText("Sample", r, ui::kDtSingleLine | ui::kDtCenter | ui::kDtVCenter | ui::kDtNoPrefix);
    }
    dc.FrameRect(r, 0x808080);
  });
  On(br_font::Face, ui::kSelChange, [this] { Invalidate(); });
  On(br_font::Size, ui::kSelChange, [this] { Invalidate(); });
  return true;
}

void CBrFontDlg::OnOK() {
  const int f = GetCurSel(br_font::Face), s = GetCurSel(br_font::Size);
  if (f < 0 || s < 0) return;
  core::ProgCnf& cnf = core::Global().cnf;
  // Position 8 is stored as -12, the form OnInitDialog reads back. Nothing is stored before both a
  // face and a size are selected.
  cnf.SetFontHeight(-(s + 4));
  cnf.SetFontFace(GetItemText(br_font::Face, f));
  EndDialog(ui::kIdOk);
}

}  // namespace browsers
