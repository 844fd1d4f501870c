// COpenScreen (template 110): the splash shown by start-up until a company is
// open, with Select, Create, Restore and Quit laid over its picture.
#pragma once

#include <functional>

#include "dialogs/basedlg.h"
#include "platform/ui/dc.h"

namespace shell {

class COpenScreen : public dialogs::CBaseDlg {
 public:
  static constexpr int kSplashBitmap = 191;
  explicit COpenScreen(ui::WindowHandle parent = nullptr);
  // After IDOK: 1 = Create Company was chosen, 0 = Select Company.
  int m_bCreate = 0;
  // Restore Company (the backup's restore); the screen stays open.
  std::function<void()> restore;

 protected:
  bool OnInitDialog() override;
  void OnPaint(ui::DC& dc) override;

 private:
  void PlaceButtons();
  ui::Bitmap m_splash;
};

}  // namespace shell
