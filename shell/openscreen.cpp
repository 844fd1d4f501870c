// The opening screen: its picture, the button stack over it and the choices.
#include "shell/openscreen.h"

#include "ids/dialogs/shell.h"

namespace shell {

namespace open_screen = dlgid::open_screen;

COpenScreen::COpenScreen(ui::WindowHandle parent)
    : dialogs::CBaseDlg(open_screen::kDialog, parent, "DLG_OPEN_SCREEN.HTM", {.tileStyle = dialogs::kNoBackground}) {
  OnClick(open_screen::SelectCompany, [this] {
    m_bCreate = 0;
    EndDialog(ui::kIdOk);
  });
  // 1023 is the Create button here, not the hidden next-field button.
  OnClick(open_screen::CreateCompany, [this] {
    m_bCreate = 1;
    EndDialog(ui::kIdOk);
  });
  OnClick(open_screen::RestoreCompany, [this] {
    if (restore) restore();
  });
  OnClick(open_screen::Quit, [this] { EndDialog(ui::kIdCancel); });
  OnClick(open_screen::DebugOpen, [] {});
}

bool COpenScreen::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  SetDefId(open_screen::SelectCompany);
  m_splash = ui::Bitmap::FromResource(kSplashBitmap);
  if (!m_splash.IsNull()) {
    ui::Rect w = WindowRect();
    ui::Rect c = ClientRect();
    int extraW = w.Width() - c.Width(), extraH = w.Height() - c.Height();
    MoveWindow({w.left, w.top, w.left + m_splash.Width() + extraW, w.top + m_splash.Height() + extraH});
  }
  CenterOnParent();
  PlaceButtons();
  return true;
}

// Quit sits 20 pixels inside the bottom-right corner; Restore, Create and
// Select stack above it, each bh + 0.3·bh higher than the one below.
void COpenScreen::PlaceButtons() {
  ui::Rect client = ClientRect();
  ui::Rect quit = CtrlRect(open_screen::Quit);
  int bw = quit.Width(), bh = quit.Height();
  int step = bh + int(0.3 * bh);
  int left = client.right - 20 - bw, top = client.bottom - 20 - bh;
  const int order[] = {open_screen::Quit, open_screen::RestoreCompany, open_screen::CreateCompany, open_screen::SelectCompany};
  for (int i = 0; i < 4; ++i) MoveCtrl(order[i], {left, top - i * step, left + bw, top - i * step + bh});
}

void COpenScreen::OnPaint(ui::DC& dc) {
  ui::Rect client = ClientRect();
  dc.FillSolid(client, 0xC0C0C0);
  if (!m_splash.IsNull()) dc.BitBlt(0, 0, m_splash.Width(), m_splash.Height(), m_splash, 0, 0);
}

}  // namespace shell
