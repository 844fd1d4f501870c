// CAboutDlg: the painted picture and the typed name.
#include "shell/aboutdlg.h"

#include "dialogs/dlgpaint.h"
#include "ids/dialogs/shell.h"
#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "shell/creditsdlg.h"

namespace shell {

namespace about = dlgid::about;

namespace {
// Paints the About box and watches the keys typed in it for the program's name. OnKey counts the
// matched letters in m_matched; the full name runs the credits callback, sets creditsShown and
// closes the box. RunAboutBox supplies that callback and reads the flag once the dialog has ended,
// to move the main window.
constexpr const char* kName = "KORVO";
}

CAboutDlg::CAboutDlg(ui::WindowHandle parent) : dialogs::CBaseDlg(about::kDialog, parent, "DLG_ABOUTBOX.HTM") {}

bool CAboutDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  CenterOnParent();
  SetOwnerDraw(about::Picture, [this](ui::DC& dc, const ui::Rect& r) { PaintPicture(dc, r); });
  OnClick(about::Picture, [this] { EndDialog(ui::kIdOk); });
  return false;
}

void CAboutDlg::OnPaint(ui::DC& dc) { dc.FillSolid(ClientRect(), ui::Rgb(192, 192, 192)); }

void CAboutDlg::PaintPicture(ui::DC& dc, const ui::Rect& r) {
  dc.FillSolid(r, ui::Rgb(192, 192, 192));
  ui::Rect inner{r.left + 8, r.top + 8, r.right - 8, r.bottom - 8};
  dialogs::DrawBevel(inner, dc, {.fill = true, .width = 2});
  dc.SetBkTransparent(true);
  dc.SelectFont(ui::Font("Liberation Sans", -40, 700));
  ui::Rect title{inner.left, inner.top + 16, inner.right, inner.top + 70};
  dc.SetTextColor(ui::Rgb(0, 0, 0));
  dc.DrawText(kName, title, ui::kDtCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  dc.SetTextColor(ui::Rgb(200, 0, 0));
  // Drawn after the black text and 2 pixels up and to the left of it, so the black shows as a
  // shadow.
  dc.DrawText(kName, ui::Rect{title.left - 2, title.top - 2, title.right - 2, title.bottom - 2},
              ui::kDtCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  dc.SelectFont(ui::Font("Liberation Sans", -15));
  dc.SetTextColor(ui::Rgb(0, 0, 0));
  dc.DrawText("Financial Accounting Software", ui::Rect{inner.left, inner.top + 78, inner.right, inner.top + 100},
              ui::kDtCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  dc.SelectFont(ui::Font("Liberation Sans", -12));
  dc.SetTextColor(ui::Rgb(64, 64, 64));
  dc.DrawText("Version 9.01 - accounting and inventory for small businesses",
              ui::Rect{inner.left, inner.top + 110, inner.right, inner.top + 128},
              ui::kDtCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  int size = 40;
  dialogs::DrawCornerEmblem(dc, inner.right - size - 10, inner.bottom - size - 10, size);
}

int CAboutDlg::OnKey(int key) {
  // Other keys go to the base class and leave the count of matched letters as it is.
  if (key >= 'A' && key <= 'Z') {
    if (key == kName[m_matched]) {
      ++m_matched;
    } else {
      // A wrong letter may itself begin the name: in "KKORVO" the second K sets the count back to
      // 1, and ORVO completes it. K occurs only once in the name, so no longer restart is
      // possible.
      m_matched = key == kName[0] ? 1 : 0;
    }
    // The count has reached the terminating zero, so all letters are matched.
    if (kName[m_matched] == 0) {
      m_matched = 0;
      if (showCredits) showCredits();
      creditsShown = true;
      EndDialog(ui::kIdOk);
    }
    return 1;
  }
  return dialogs::CBaseDlg::OnKey(key);
}

void RunAboutBox(ui::FrameWindow* frame) {
  CAboutDlg dlg;
  dlg.showCredits = [] {
    CCreditsDlg credits;
    credits.DoModal();
  };
  dlg.DoModal();
  if (dlg.creditsShown && frame) frame->MoveWindow(ui::Rect{0, 0, 800, 600});
}

}  // namespace shell
