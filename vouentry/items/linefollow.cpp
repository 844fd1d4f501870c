// The follow-up dialogs of an accepted account line.
#include "vouentry/items/linefollow.h"

#include "model/vouchers/store/voulist.h"
#include "vouentry/ccsplit.h"
#include "vouentry/lstosb.h"

namespace vouentry {

// Runs the modal dialogs that follow an account line, both on the caller's voucher buffer and
// without looking at how the dialog was closed.
void RunCostSplit(model::CVoucher& vou, int line, int newLine, int readOnly, ui::WindowHandle parent) {
  CCSplit dlg(vou, line, {.newLine = newLine != 0, .readOnly = readOnly != 0}, parent);
  dlg.DoModal();
}

void RunBillAdjust(model::CVoucher& vou, const model::CVoucher* orig, int line, int readOnly,
                   ui::WindowHandle parent) {
  {
    CLstOsb dlg(vou, line, orig, readOnly != 0, parent);
    dlg.DoModal();
  }
  // The first adjustment stands for the whole list: when its bill belongs to another account than
  // the line, all are dropped.
  std::vector<model::OsbSplit>& adj = vou.osbSplits[size_t(line)];
  if (!adj.empty() && model::VouList().GetParty(adj.front().bill) != vou.lines[size_t(line)].acc) adj.clear();
}

}  // namespace vouentry
