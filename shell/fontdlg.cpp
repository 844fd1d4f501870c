// The font picker of the voucher printing formats.
#include "shell/fontdlg.h"

#include <cstdio>
#include <cstdlib>

#include "core/textutil.h"
#include "platform/ui/sys.h"

namespace shell {

using vouprint::PrnFont;

CFontDlg::CFontDlg(PrnFont* font, int fullFont, ui::WindowHandle parent)
    : CBaseDlg(264, parent, "DLG_ED_FONT.HTM", 1, 0, 1), m_font(*font), m_record(font), m_fullFont(fullFont) {
  On(1408, ui::kSelChange, [this] { Redraw(); });
  On(1409, ui::kSelChange, [this] { Redraw(); });
  for (int id : {1523, 1524, 1525, 1582, 1583, 1584, 1232, 1233, 1234, 1238}) OnClick(id, [this] { Redraw(); });
  OnClick(1585, [this] { m_font.bgColor = GetCheck(1585) ? 0xFFFFFF : -1; });
  OnClick(1414, [this] {
    ui::ColorRef c = ui::ColorRef(m_font.foreColor);
    if (!ui::PickColor(c)) return;
    m_font.foreColor = int32_t(c);
    Redraw();
  });
  OnClick(1281, [this] {
    ui::ColorRef c = m_font.bgColor == -1 ? 0xFFFFFF : ui::ColorRef(m_font.bgColor);
    if (!ui::PickColor(c)) return;
    m_font.bgColor = int32_t(c);
    Redraw();
  });
}

bool CFontDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  std::vector<std::string> faces = ui::FontFaces();
  SetStrings(1408, faces);
  if (!m_font.face.empty()) {
    for (int i = 0; i < GetCount(1408); ++i) {
      std::string item = GetItemText(1408, i);
      if (item.size() >= m_font.face.size() && core::EqualNoCase(item.substr(0, m_font.face.size()), m_font.face)) {
        SetCurSel(1408, i);
        break;
      }
    }
  }
  for (int s = kMinSize; s <= kMaxSize; ++s) {
    char buf[8];
    snprintf(buf, sizeof buf, "%02d", s);
    AddString(1409, buf);
  }
  if (m_font.size >= kMinSize && m_font.size <= kMaxSize) SetCurSel(1409, m_font.size - kMinSize);
  SetCheck(1523, (m_font.flags & PrnFont::kBold) ? 1 : 0);
  SetCheck(1524, (m_font.flags & PrnFont::kItalic) ? 1 : 0);
  SetCheck(1525, (m_font.flags & PrnFont::kULine) ? 1 : 0);
  int align = (m_font.flags & PrnFont::kAlignRight) ? 1584 : (m_font.flags & PrnFont::kAlignCenter) ? 1583 : 1582;
  CheckRadio(1582, 1584, align);
  SetCheck(1232, (m_font.flags & PrnFont::kLineTop) ? 1 : 0);
  SetCheck(1233, (m_font.flags & PrnFont::kLineBottom) ? 1 : 0);
  SetCheck(1234, (m_font.flags & PrnFont::kLineLeft) ? 1 : 0);
  SetCheck(1238, (m_font.flags & PrnFont::kLineRight) ? 1 : 0);
  SetCheck(1585, m_font.bgColor != -1 ? 1 : 0);
  for (int id : {1408, 1409, 1410, 1414, 1585, 1281, 1231, 1232, 1233, 1234, 1238}) Enable(id, m_fullFont != 0);
  SetOwnerDraw(1428, [this](ui::DC& dc, const ui::Rect& r) { DrawSample(dc, r); });
  return true;
}

// A face that is not installed, or a size outside the offered range, has
// no entry: the record keeps its own.
void CFontDlg::ReadControls() {
  int face = GetCurSel(1408);
  if (face >= 0) m_font.face = GetItemText(1408, face).substr(0, PrnFont::kFaceWidth - 1);
  int size = GetCurSel(1409);
  if (size >= 0) m_font.size = kMinSize + size;
  uint32_t f = 0;
  if (GetCheck(1523)) f |= PrnFont::kBold;
  if (GetCheck(1524)) f |= PrnFont::kItalic;
  if (GetCheck(1525)) f |= PrnFont::kULine;
  int align = GetCheckedRadio(1582, 1584);
  f |= align == 1584 ? PrnFont::kAlignRight : align == 1583 ? PrnFont::kAlignCenter : PrnFont::kAlignLeft;
  if (GetCheck(1232)) f |= PrnFont::kLineTop;
  if (GetCheck(1238)) f |= PrnFont::kLineRight;
  if (GetCheck(1233)) f |= PrnFont::kLineBottom;
  if (GetCheck(1234)) f |= PrnFont::kLineLeft;
  m_font.flags = f;
}

void CFontDlg::Redraw() {
  ReadControls();
  Invalidate();
}

void CFontDlg::DrawSample(ui::DC& dc, const ui::Rect& r) {
  ReadControls();
  dc.FillSolid(r, 0xFFFFFF);
  int inset = r.Height() / 10;
  ui::Rect in{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  if (m_font.bgColor != -1) dc.FillSolid(in, ui::ColorRef(m_font.bgColor));
  int size = m_font.size > 0 ? m_font.size : 10;
  dc.SelectFont(ui::Font(m_font.face, size, (m_font.flags & PrnFont::kBold) ? 700 : 400,
                         (m_font.flags & PrnFont::kItalic) != 0, (m_font.flags & PrnFont::kULine) != 0));
  dc.SetTextColor(ui::ColorRef(m_font.foreColor));
  dc.SetBkTransparent(true);
  unsigned align = (m_font.flags & PrnFont::kAlignCenter) ? ui::kDtCenter
                   : (m_font.flags & PrnFont::kAlignRight) ? ui::kDtRight
                                                           : ui::kDtLeft;
  dc.DrawText("Sample", in, align | ui::kDtVCenter | ui::kDtSingleLine);
  dc.SelectPen(ui::ColorRef(m_font.foreColor));
  auto line = [&dc](int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
  };
  if (m_font.flags & PrnFont::kLineTop) line(in.left, in.top, in.right, in.top);
  if (m_font.flags & PrnFont::kLineBottom) line(in.left, in.bottom, in.right, in.bottom);
  if (m_font.flags & PrnFont::kLineLeft) line(in.left, in.top, in.left, in.bottom);
  if (m_font.flags & PrnFont::kLineRight) line(in.right, in.top, in.right, in.bottom);
}

void CFontDlg::OnOK() {
  ReadControls();
  *m_record = m_font;
  EndDialog(ui::kIdOk);
}

}  // namespace shell
