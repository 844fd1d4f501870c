// The font picker of the voucher printing formats.
#include "shell/fontdlg.h"

#include <cstdio>
#include <cstdlib>

#include "core/values/textutil.h"
#include "ids/dialogs/shell.h"
#include "platform/ui/sys.h"

namespace shell {

namespace ctl = dlgid::font;

using vouprint::PrnFont;

CFontDlg::CFontDlg(PrnFont* font, int fullFont, ui::WindowHandle parent)
    : dialogs::CBaseDlg(ctl::kDialog, parent, "DLG_ED_FONT.HTM"), m_font(*font), m_record(font), m_fullFont(fullFont) {
  On(ctl::Face, ui::kSelChange, [this] { Redraw(); });
  On(ctl::Size, ui::kSelChange, [this] { Redraw(); });
  for (int id : {ctl::Bold, ctl::Italic, ctl::Underline, ctl::AlignLeft, ctl::AlignCenter, ctl::AlignRight,
                 ctl::LineTop, ctl::LineBottom, ctl::LineLeft, ctl::LineRight})
    OnClick(id, [this] { Redraw(); });
  OnClick(ctl::FillBackground, [this] { m_font.bgColor = GetCheck(ctl::FillBackground) ? 0xFFFFFF : -1; });
  OnClick(ctl::Color, [this] {
    ui::ColorRef c = ui::ColorRef(m_font.foreColor);
    if (!ui::PickColor(c)) return;
    m_font.foreColor = int32_t(c);
    Redraw();
  });
  OnClick(ctl::BackgroundColor, [this] {
    ui::ColorRef c = m_font.bgColor == -1 ? 0xFFFFFF : ui::ColorRef(m_font.bgColor);
    if (!ui::PickColor(c)) return;
    m_font.bgColor = int32_t(c);
    Redraw();
  });
}

bool CFontDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  std::vector<std::string> faces = ui::FontFaces();
  SetStrings(ctl::Face, faces);
  if (!m_font.face.empty()) {
    for (int i = 0; i < GetCount(ctl::Face); ++i) {
      std::string item = GetItemText(ctl::Face, i);
      if (item.size() >= m_font.face.size() && core::EqualNoCase(item.substr(0, m_font.face.size()), m_font.face)) {
        SetCurSel(ctl::Face, i);
        break;
      }
    }
  }
  for (int s = kMinSize; s <= kMaxSize; ++s) {
    char buf[8];
    snprintf(buf, sizeof buf, "%02d", s);
    AddString(ctl::Size, buf);
  }
  if (m_font.size >= kMinSize && m_font.size <= kMaxSize) SetCurSel(ctl::Size, m_font.size - kMinSize);
  SetCheck(ctl::Bold, (m_font.flags & PrnFont::kBold) ? 1 : 0);
  SetCheck(ctl::Italic, (m_font.flags & PrnFont::kItalic) ? 1 : 0);
  SetCheck(ctl::Underline, (m_font.flags & PrnFont::kULine) ? 1 : 0);
  int align = (m_font.flags & PrnFont::kAlignRight)    ? ctl::AlignRight
              : (m_font.flags & PrnFont::kAlignCenter) ? ctl::AlignCenter
                                                       : ctl::AlignLeft;
  CheckRadio(ctl::AlignLeft, ctl::AlignRight, align);
  SetCheck(ctl::LineTop, (m_font.flags & PrnFont::kLineTop) ? 1 : 0);
  SetCheck(ctl::LineBottom, (m_font.flags & PrnFont::kLineBottom) ? 1 : 0);
  SetCheck(ctl::LineLeft, (m_font.flags & PrnFont::kLineLeft) ? 1 : 0);
  SetCheck(ctl::LineRight, (m_font.flags & PrnFont::kLineRight) ? 1 : 0);
  SetCheck(ctl::FillBackground, m_font.bgColor != -1 ? 1 : 0);
  for (int id : {ctl::Face, ctl::Size, ctl::SizeLabel, ctl::Color, ctl::FillBackground, ctl::BackgroundColor,
                 ctl::LinesGroup, ctl::LineTop, ctl::LineBottom, ctl::LineLeft, ctl::LineRight})
    Enable(id, m_fullFont != 0);
  SetOwnerDraw(ctl::Sample, [this](ui::DC& dc, const ui::Rect& r) { DrawSample(dc, r); });
  return true;
}

// A face that is not installed, or a size outside the offered range, has
// no entry: the record keeps its own.
void CFontDlg::ReadControls() {
  int face = GetCurSel(ctl::Face);
  if (face >= 0) m_font.face = GetItemText(ctl::Face, face).substr(0, PrnFont::kFaceWidth - 1);
  int size = GetCurSel(ctl::Size);
  if (size >= 0) m_font.size = kMinSize + size;
  uint32_t f = 0;
  if (GetCheck(ctl::Bold)) f |= PrnFont::kBold;
  if (GetCheck(ctl::Italic)) f |= PrnFont::kItalic;
  if (GetCheck(ctl::Underline)) f |= PrnFont::kULine;
  int align = GetCheckedRadio(ctl::AlignLeft, ctl::AlignRight);
  f |= align == ctl::AlignRight    ? PrnFont::kAlignRight
       : align == ctl::AlignCenter ? PrnFont::kAlignCenter
                                   : PrnFont::kAlignLeft;
  if (GetCheck(ctl::LineTop)) f |= PrnFont::kLineTop;
  if (GetCheck(ctl::LineRight)) f |= PrnFont::kLineRight;
  if (GetCheck(ctl::LineBottom)) f |= PrnFont::kLineBottom;
  if (GetCheck(ctl::LineLeft)) f |= PrnFont::kLineLeft;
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
