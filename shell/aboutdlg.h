// CAboutDlg (template 100, "About KORVO"): the program's picture; a click
// closes it, and typing the program's name in it opens the credits.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"
#include "platform/ui/app.h"

namespace shell {

class CAboutDlg : public dialogs::CBaseDlg {
 public:
  explicit CAboutDlg(ui::WindowHandle parent = nullptr);
  // The credits dialog (run modally when the name has been typed).
  std::function<void()> showCredits;
  int OnKey(int key) override;
  // Letters of the name matched so far.
  size_t Matched() const { return m_matched; }
  // After the credits: the main window to the top-left corner at 800 x 600.
  bool creditsShown = false;

 protected:
  bool OnInitDialog() override;
  void OnPaint(ui::DC& dc) override;

 private:
  void PaintPicture(ui::DC& dc, const ui::Rect& r);
  size_t m_matched = 0;
};

// The About box of the menu and of the view's emblem. After the credits
// the main window `frame` (when given) goes to the top-left corner of the
// screen at 800 x 600 pixels.
void RunAboutBox(ui::FrameWindow* frame);

}  // namespace shell
