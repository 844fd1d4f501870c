// The tutorial's page window.
#include "shell/tutorpagedlg.h"

#include "core/host/msgbox.h"
#include "dialogs/msgdlg.h"
#include "ids/dialogs/shell.h"
#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include <cstdlib>

namespace shell {

namespace tutor_page = dlgid::tutor_page;

namespace {
// Shows one tutorial page as a dialog whose shape and position both come from the page's placement
// code. OnInitDialog first resizes the window and shifts its controls, then Place turns the code
// and the final size into a rectangle inside the main window's view, and the text is loaded last.
// A code of just "." gives a low window without the text control; otherwise single letters count,
// in either case, since an ASCII small letter is its capital plus 32.
bool HasLetter(const std::string& code, char c) {
  for (char x : code)
    if (x == c || x == c + 32) return true;
  return false;
}
}  // namespace

CTutorPageDlg::CTutorPageDlg(const TutorPage& page, ui::WindowHandle parent)
    : dialogs::CBaseDlg(tutor_page::kDialog, parent, "", {.cornerEmblem = false}), m_page(page) {}

// Each axis is decided on its own; L wins over R, T over B, and an axis without a letter is
// centred. For an area of 800 by 600 at 0,0 and a window of 200 by 100, "R" gives 600,250 and "."
// gives 600,500.
ui::Rect CTutorPageDlg::Place(const std::string& code, const ui::Rect& area, int width, int height) {
  bool cont = code == ".";
  int x = HasLetter(code, 'L') ? area.left
          : (HasLetter(code, 'R') || cont) ? area.right - width
                                           : area.left + (area.Width() - width) / 2;
  int y = HasLetter(code, 'T') ? area.top
          : (HasLetter(code, 'B') || cont) ? area.bottom - height
                                           : area.top + (area.Height() - height) / 2;
  return {x, y, x + width, y + height};
}

bool CTutorPageDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  Show(3, false);
  ui::Rect w = WindowRect();
  int width = w.Width(), height = w.Height();
  bool cont = m_page.placement == ".";
  if (cont) {
    height -= CtrlRect(tutor_page::Page).Height();  // only the title strip and the buttons
    for (int id : {1, 2, 3}) {
      ui::Rect b = CtrlRect(id);
      // The buttons rise by the height the window has just lost, so they stay inside it.
      MoveCtrl(id, {b.left, b.top - CtrlRect(tutor_page::Page).Height(), b.right, b.bottom - CtrlRect(tutor_page::Page).Height()});
    }
    Show(tutor_page::Page, false);
  } else if (!HasLetter(m_page.placement, 'P')) {
    // Without a P the window grows by half each way: 400 by 300 becomes 600 by 450. The buttons
    // move by the full growth to keep their distance from the bottom right corner, the text
    // control takes up the space, and the title strip only widens.
    int dx = width / 2, dy = height / 2;
    width += dx;
    height += dy;
    for (int id : {1, 2, 3}) {
      ui::Rect b = CtrlRect(id);
      MoveCtrl(id, {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy});
    }
    ui::Rect r = CtrlRect(tutor_page::Page);
    MoveCtrl(tutor_page::Page, {r.left, r.top, r.right + dx, r.bottom + dy});
    ui::Rect t = CtrlRect(tutor_page::TitleStrip);
    MoveCtrl(tutor_page::TitleStrip, {t.left, t.top, t.right + dx, t.bottom});
  }
  // Needs the final width and height. Without a main window the area is exactly the window's size,
  // so every code ends at 0,0.
  ui::Rect area{0, 0, width, height};
  if (ui::FrameWindow* frame = ui::MainFrame()) area = frame->ViewRect();
  MoveWindow(Place(m_page.placement, area, width, height));
  if (!cont) dialogs::AppendRtfText(m_page.text, *this, tutor_page::Page, false);
  return true;
}

void CTutorPageDlg::OnCancel() {
  if (core::MsgBoxIdYesNo(57753)) EndDialog(ui::kIdCancel);
}

void CTutorPageDlg::OnPaint(ui::DC& dc) {
  dialogs::CBaseDlg::OnPaint(dc);
  ui::Rect strip = CtrlRect(tutor_page::TitleStrip);
  int left = strip.left;
  if (!m_page.bitmap.empty()) {
    // Text that is not a number gives resource 0; when no bitmap results, the title simply starts
    // at the strip's left edge.
    ui::Bitmap bmp = ui::Bitmap::FromResource(std::atoi(m_page.bitmap.c_str()));
    if (!bmp.IsNull()) {
      dc.BitBlt(strip.left, strip.top, bmp.Width(), bmp.Height(), bmp, 0, 0);
      left += bmp.Width() + 4;
    }
  }
  dc.SetBkTransparent(true);
  dc.SelectFont(ui::Font("Liberation Sans", -14, 700));
  ui::Rect text{left, strip.top, strip.right, strip.bottom};
  dc.SetTextColor(0x808080);
  dc.DrawText(m_page.title, text, ui::kDtLeft | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  // The second pass, two pixels higher, leaves the grey first pass showing as a shadow. The
  // transparent background keeps it from being painted over.
  text.top -= 2, text.bottom -= 2;
  dc.SetTextColor(0x800000);
  dc.DrawText(m_page.title, text, ui::kDtLeft | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
}

}  // namespace shell
