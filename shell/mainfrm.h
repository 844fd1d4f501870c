// The main frame of korvo: menu, toolbar, dialog bar, status bar and client view
// grow on this window.
#pragma once

#include "platform/ui/app.h"

namespace shell {

class CMainFrame {
 public:
  CMainFrame();
  void Show();
  ui::FrameWindow& Window() { return window_; }

 private:
  ui::FrameWindow window_;
};

}  // namespace shell
