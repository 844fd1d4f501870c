// Fitting list dialogs to the main view, and control placement helpers.
#include "dialogs/dlglayout.h"

#include <algorithm>

#include "platform/ui/app.h"

namespace dialogs {
namespace {

constexpr int kGap = 8;

}  // namespace

// A given rectangle is used as it is, without margin, cap or fit check. Both 0 returns come before
// anything is moved, so the caller's layout is still intact then.
int FitDlgToView(ui::Dialog& dialog, int margin, int cap, const int* buttons, int count, const ui::Rect* given) {
  ui::Rect area;
  ui::Rect window = dialog.WindowRect();
  if (given) {
    area = *given;
  } else {
    ui::FrameWindow* frame = ui::MainFrame();
    if (!frame) return 0;
    ui::Rect view = frame->ViewRect();
    // The inset is taken from the width and used vertically too: a view 1000 wide with margin 5
    // loses 50 pixels on each of its four sides.
    int inset = view.Width() * margin / 100;
    area = ui::Rect{view.left + inset, view.top + inset, view.right - inset, view.bottom - inset};
    if (window.Width() > area.Width() || window.Height() > area.Height()) return 0;
    // The cap limits growth relative to the present size: a dialog 400 wide with cap 150 becomes
    // at most 600 wide, even in an area of 900.
    if (cap != -1) {
      area.right = area.left + std::min(area.Width(), window.Width() * cap / 100);
      area.bottom = area.top + std::min(area.Height(), window.Height() * cap / 100);
    }
  }
  dialog.MoveWindow(area);
  dialog.CenterOnParent();
  // Read after the move, as the controls are placed against the new client size.
  ui::Rect client = dialog.ClientRect();
  int buttonWidth = count > 0 && dialog.HasControl(buttons[0]) ? dialog.CtrlRect(buttons[0]).Width() : 0;
  int inset = 0;
  if (dialog.HasControl(kGroupBoxId)) {
    // The group box's left edge serves as the margin everywhere. With a client width of 600, an
    // inset of 10 and buttons 80 wide, the box ends at 500 and the buttons run from 510 to 590.
    // The first listed button sets the width reserved for the column.
    ui::Rect g = dialog.CtrlRect(kGroupBoxId);
    inset = g.left;
    g.bottom = client.bottom - inset;
    g.right = client.right - 2 * inset - buttonWidth;
    dialog.MoveCtrl(kGroupBoxId, g);
  }
  for (int i = 0; i < count; ++i) {
    if (!dialog.HasControl(buttons[i])) continue;
    ui::Rect b = dialog.CtrlRect(buttons[i]);
    int width = b.Width();
    // Each button keeps its own width and vertical place. Without a group box the inset is 0 and
    // the buttons touch the client edge.
    b.right = client.right - inset;
    b.left = b.right - width;
    dialog.MoveCtrl(buttons[i], b);
  }
  return 1;
}

// The top edge stays, so A changes height. With `farEdge` and B's bottom at 300, A ends at 292.
void StretchCtrlBottom(ui::Dialog& dialog, int a, int b, bool farEdge) {
  ui::Rect ra = dialog.CtrlRect(a), rb = dialog.CtrlRect(b);
  ra.bottom = (farEdge ? rb.bottom : rb.top) - kGap;
  dialog.MoveCtrl(a, ra);
}

void StretchCtrlRight(ui::Dialog& dialog, int a, int b, bool farEdge) {
  ui::Rect ra = dialog.CtrlRect(a), rb = dialog.CtrlRect(b);
  ra.right = (farEdge ? rb.right : rb.left) - kGap;
  dialog.MoveCtrl(a, ra);
}

void MoveCtrlBottom(ui::Dialog& dialog, int a, int b, bool farEdge) {
  ui::Rect ra = dialog.CtrlRect(a), rb = dialog.CtrlRect(b);
  // Taken before the bottom edge changes, since the new top is worked out from it.
  int height = ra.Height();
  ra.bottom = (farEdge ? rb.bottom : rb.top) - kGap;
  ra.top = ra.bottom - height;
  dialog.MoveCtrl(a, ra);
}

void MoveCtrlRight(ui::Dialog& dialog, int a, int b, bool farEdge) {
  ui::Rect ra = dialog.CtrlRect(a), rb = dialog.CtrlRect(b);
  int width = ra.Width();
  ra.right = (farEdge ? rb.right : rb.left) - kGap;
  ra.left = ra.right - width;
  dialog.MoveCtrl(a, ra);
}

// A negative count shifts the control right.
void ShiftCtrlLeft(ui::Dialog& dialog, int control, int pixels) {
  ui::Rect r = dialog.CtrlRect(control);
  r.left -= pixels;
  r.right -= pixels;
  dialog.MoveCtrl(control, r);
}

}  // namespace dialogs
