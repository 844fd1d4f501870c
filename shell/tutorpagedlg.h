// CTutorPageDlg (template 330, "Quick Tutorial"): one page of the keyboard
// tutorial, placed by its code against the main window; ">>" goes on, "X"
// (after a question) stops the tutorial.
#pragma once

#include "dialogs/basedlg.h"
#include "shell/tutorial.h"

namespace shell {

class CTutorPageDlg : public dialogs::CBaseDlg {
 public:
  explicit CTutorPageDlg(const TutorPage& page, ui::WindowHandle parent = nullptr);
  // The window's place for a placement code inside `area` (screen
  // coordinates), for a window of `size`.
  static ui::Rect Place(const std::string& code, const ui::Rect& area, int width, int height);

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnPaint(ui::DC& dc) override;

 private:
  TutorPage m_page;
};

}  // namespace shell
