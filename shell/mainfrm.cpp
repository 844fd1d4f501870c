#include "shell/mainfrm.h"

namespace shell {

CMainFrame::CMainFrame() { window_.SetTitle("KORVO"); }

void CMainFrame::Show() { window_.ShowMaximized(); }

}  // namespace shell
