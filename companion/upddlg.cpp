// The updates dialog fills its texts from the reply.
#include "companion/upddlg.h"
#include "companion/layouts.h"

#include "companion/mgrpaint.h"
#include "companion/update_check.h"
#include "ids/dialogs/companion.h"
#include "platform/sys/fs.h"
#include "platform/ui/sys.h"

namespace companion {

namespace upd = dlgid::tamsel::upd;

CUpdDlg::CUpdDlg(std::string text, std::string folder, ui::WindowHandle parent)
    : ui::Dialog(kLayoutSet, upd::kDialog, parent), text_(std::move(text)), folder_(std::move(folder)) {
  OnClick(upd::HowToUpgrade, [this] { OnHowToUpgrade(); });
}

bool CUpdDlg::OnInitDialog() {
  const UpdView v = ReadUpdateText(text_);
  if (v.state == UpdView::kUpToDate) {
    Show(upd::UpToDate, true);
  } else if (v.state == UpdView::kChanged) {
    SetText(upd::CurrentVersion, v.current);
    SetText(upd::NewVersion, v.latest);
    SetText(upd::Changes, v.changes);
    for (int id :
         {upd::Changes, upd::CurrentVersion, upd::NewVersion, upd::ChangesLabel, upd::Recommend, upd::HowToUpgrade})
      Show(id, true);
  } else {
    // The texts of each answer lie in one place, all hidden in the layout.
    Show(upd::FetchFailed, true);
  }
  return true;
}

void CUpdDlg::OnHowToUpgrade() {
  ui::OpenWithDesktop(plat::JoinPath(folder_, "help", "bg_upgrade.htm"));
}

void CUpdDlg::OnPaint(ui::DC& dc) { MgrPaintBkgnd(*this, dc); }

}  // namespace companion
