// The font picker of the voucher printing formats.
#include "shell/fontdlg.h"

#include <cstdio>
#include <cstdlib>

#include "core/values/textutil.h"
#include "ids/dialogs/shell.h"
#include "platform/ui/sys.h"

namespace shell {

namespace font = dlgid::font;

using vouprint::PrnFont;

// Edits one font record through controls, with a sample drawn from the working copy m_font. Face,
// size, style, alignment and lines go from the controls to m_font in ReadControls, which runs
// before each drawing of the sample and again on OK; the two colours are written to m_font by
// their own handlers instead. A background of -1 means no fill, and ticking the fill box starts
// from white. OnOK copies m_font to the caller's record, which must outlive the dialog.
CFontDlg::CFontDlg(PrnFont* font, int fullFont, ui::WindowHandle parent)
    : dialogs::CBaseDlg(font::kDialog, parent, "DLG_ED_FONT.HTM"), m_font(*font), m_record(font), m_fullFont(fullFont) {
  On(font::Face, ui::kSelChange, [this] { Redraw(); });
  On(font::Size, ui::kSelChange, [this] { Redraw(); });
  for (int id : {font::Bold, font::Italic, font::Underline, font::AlignLeft, font::AlignCenter, font::AlignRight,
                 font::LineTop, font::LineBottom, font::LineLeft, font::LineRight})
    OnClick(id, [this] { Redraw(); });
  OnClick(font::FillBackground, [this] { m_font.bgColor = GetCheck(font::FillBackground) ? 0xFFFFFF : -1; });
  OnClick(font::Color, [this] {
    ui::ColorRef c = ui::ColorRef(m_font.foreColor);
    if (!ui::PickColor(c)) return;
    m_font.foreColor = int32_t(c);
    Redraw();
  });
  OnClick(font::BackgroundColor, [this] {
    ui::ColorRef c = m_font.bgColor == -1 ? 0xFFFFFF : ui::ColorRef(m_font.bgColor);
    if (!ui::PickColor(c)) return;
    m_font.bgColor = int32_t(c);
    Redraw();
  });
}

bool CFontDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  std::vector<std::string> faces = ui::FontFaces();
  SetStrings(font::Face, faces);
  // ReadControls cuts a face to kFaceWidth - 1 characters, so the stored name is matched as the
  // start of an installed one, ignoring case, and the first entry that fits is selected. An empty
  // face would fit every entry and is left out.
  if (!m_font.face.empty()) {
    for (int i = 0; i < GetCount(font::Face); ++i) {
      std::string item = GetItemText(font::Face, i);
      if (item.size() >= m_font.face.size() && core::EqualNoCase(item.substr(0, m_font.face.size()), m_font.face)) {
        SetCurSel(font::Face, i);
        break;
      }
    }
  }
  // Entry i stands for size kMinSize + i, so size 12 is entry 8. ReadControls turns the entry back
  // the same way, so the entries must stay in this order without gaps.
  for (int s = kMinSize; s <= kMaxSize; ++s) {
    char buf[8];
    snprintf(buf, sizeof buf, "%02d", s);
    AddString(font::Size, buf);
  }
  if (m_font.size >= kMinSize && m_font.size <= kMaxSize) SetCurSel(font::Size, m_font.size - kMinSize);
  SetCheck(font::Bold, (m_font.flags & PrnFont::kBold) ? 1 : 0);
  SetCheck(font::Italic, (m_font.flags & PrnFont::kItalic) ? 1 : 0);
  SetCheck(font::Underline, (m_font.flags & PrnFont::kULine) ? 1 : 0);
  // Right is tested before center, and neither flag means left. The radio calls take the ids from
  // AlignLeft to AlignRight as one run, so AlignCenter must lie between them.
  int align = (m_font.flags & PrnFont::kAlignRight)    ? font::AlignRight
              : (m_font.flags & PrnFont::kAlignCenter) ? font::AlignCenter
                                                       : font::AlignLeft;
  CheckRadio(font::AlignLeft, font::AlignRight, align);
  SetCheck(font::LineTop, (m_font.flags & PrnFont::kLineTop) ? 1 : 0);
  SetCheck(font::LineBottom, (m_font.flags & PrnFont::kLineBottom) ? 1 : 0);
  SetCheck(font::LineLeft, (m_font.flags & PrnFont::kLineLeft) ? 1 : 0);
  SetCheck(font::LineRight, (m_font.flags & PrnFont::kLineRight) ? 1 : 0);
  SetCheck(font::FillBackground, m_font.bgColor != -1 ? 1 : 0);
  // With m_fullFont 0 these controls are disabled but still filled, so ReadControls gets the
  // record's line flags back from them unchanged.
  for (int id : {font::Face, font::Size, font::SizeLabel, font::Color, font::FillBackground, font::BackgroundColor,
                 font::LinesGroup, font::LineTop, font::LineBottom, font::LineLeft, font::LineRight})
    Enable(id, m_fullFont != 0);
  // Set up after the controls are filled: DrawSample reads them into m_font, and unfilled boxes
  // would clear its flags.
  SetOwnerDraw(font::Sample, [this](ui::DC& dc, const ui::Rect& r) { DrawSample(dc, r); });
  return true;
}

// A face that is not installed, or a size outside the offered range, has
// no entry: the record keeps its own.
void CFontDlg::ReadControls() {
  int face = GetCurSel(font::Face);
  if (face >= 0) m_font.face = GetItemText(font::Face, face).substr(0, PrnFont::kFaceWidth - 1);
  int size = GetCurSel(font::Size);
  if (size >= 0) m_font.size = kMinSize + size;
  // The flags are built anew from zero, so a bit without a control here is dropped.
  uint32_t f = 0;
  if (GetCheck(font::Bold)) f |= PrnFont::kBold;
  if (GetCheck(font::Italic)) f |= PrnFont::kItalic;
  if (GetCheck(font::Underline)) f |= PrnFont::kULine;
  int align = GetCheckedRadio(font::AlignLeft, font::AlignRight);
  f |= align == font::AlignRight    ? PrnFont::kAlignRight
       : align == font::AlignCenter ? PrnFont::kAlignCenter
                                   : PrnFont::kAlignLeft;
  if (GetCheck(font::LineTop)) f |= PrnFont::kLineTop;
  if (GetCheck(font::LineRight)) f |= PrnFont::kLineRight;
  if (GetCheck(font::LineBottom)) f |= PrnFont::kLineBottom;
  if (GetCheck(font::LineLeft)) f |= PrnFont::kLineLeft;
  m_font.flags = f;
}

void CFontDlg::Redraw() {
  ReadControls();
  Invalidate();
}

void CFontDlg::DrawSample(ui::DC& dc, const ui::Rect& r) {
  ReadControls();
  dc.FillSolid(r, 0xFFFFFF);
  // The margin is a tenth of the height on each side: 5 pixels for a sample 50 high.
  int inset = r.Height() / 10;
  ui::Rect in{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  if (m_font.bgColor != -1) dc.FillSolid(in, ui::ColorRef(m_font.bgColor));
  // A size of 0 or less has no list entry and stays in the record; the sample draws it as 10.
  int size = m_font.size > 0 ? m_font.size : 10;
  dc.SelectFont(ui::Font(m_font.face, size, (m_font.flags & PrnFont::kBold) ? 700 : 400,
                         (m_font.flags & PrnFont::kItalic) != 0, (m_font.flags & PrnFont::kULine) != 0));
  dc.SetTextColor(ui::ColorRef(m_font.foreColor));
  dc.SetBkTransparent(true);
  unsigned align = (m_font.flags & PrnFont::kAlignCenter) ? ui::kDtCenter
                   : (m_font.flags & PrnFont::kAlignRight) ? ui::kDtRight
                                                           : ui::kDtLeft;
  dc.DrawText("Sample", in, align | ui::kDtVCenter | ui::kDtSingleLine);
  // The border lines take the text colour and are drawn after the fill, which would otherwise
  // cover them.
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
