// The updates dialog fills its texts from the reply.
#include "companion/upddlg.h"
#include "companion/layouts.h"

#include "companion/mgrpaint.h"
#include "companion/update_check.h"
#include "platform/sys/fs.h"
#include "platform/ui/sys.h"

namespace companion {

CUpdDlg::CUpdDlg(std::string text, std::string folder, ui::WindowHandle parent)
    : ui::Dialog(kLayoutSet, 134, parent), text_(std::move(text)), folder_(std::move(folder)) {
  OnClick(1046, [this] { OnHowToUpgrade(); });
}

bool CUpdDlg::OnInitDialog() {
  const UpdView v = ReadUpdateText(text_);
  if (v.state == UpdView::kUpToDate) {
    Show(1039, true);
  } else if (v.state == UpdView::kChanged) {
    SetText(1041, v.current);
    SetText(1042, v.latest);
    SetText(1040, v.changes);
    for (int id : {1040, 1041, 1042, 1043, 1045, 1046}) Show(id, true);
  } else {
    // The texts of each answer lie in one place, all hidden in the layout.
    Show(1044, true);
  }
  return true;
}

void CUpdDlg::OnHowToUpgrade() {
  ui::OpenWithDesktop(plat::JoinPath(folder_, "help", "bg_upgrade.htm"));
}

void CUpdDlg::OnPaint(ui::DC& dc) { MgrPaintBkgnd(*this, dc); }

}  // namespace companion
