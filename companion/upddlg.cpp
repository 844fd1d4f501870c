// The updates dialog fills its texts from the reply.
#include "companion/upddlg.h"
#include "companion/layouts.h"

#include "companion/mgrpaint.h"
#include "companion/update_check.h"
#include "ids/dialogs/companion.h"
#include "platform/sys/fs.h"
#include "platform/ui/sys.h"

namespace companion {

namespace ctl = dlgid::tamsel::upd;

CUpdDlg::CUpdDlg(std::string text, std::string folder, ui::WindowHandle parent)
    : ui::Dialog(kLayoutSet, ctl::kDialog, parent), text_(std::move(text)), folder_(std::move(folder)) {
  OnClick(ctl::HowToUpgrade, [this] { OnHowToUpgrade(); });
}

bool CUpdDlg::OnInitDialog() {
  const UpdView v = ReadUpdateText(text_);
  if (v.state == UpdView::kUpToDate) {
    Show(ctl::UpToDate, true);
  } else if (v.state == UpdView::kChanged) {
    SetText(ctl::CurrentVersion, v.current);
    SetText(ctl::NewVersion, v.latest);
    SetText(ctl::Changes, v.changes);
    for (int id :
         {ctl::Changes, ctl::CurrentVersion, ctl::NewVersion, ctl::ChangesLabel, ctl::Recommend, ctl::HowToUpgrade})
      Show(id, true);
  } else {
    // The texts of each answer lie in one place, all hidden in the layout.
    Show(ctl::FetchFailed, true);
  }
  return true;
}

void CUpdDlg::OnHowToUpgrade() {
  ui::OpenWithDesktop(plat::JoinPath(folder_, "help", "bg_upgrade.htm"));
}

void CUpdDlg::OnPaint(ui::DC& dc) { MgrPaintBkgnd(*this, dc); }

}  // namespace companion
