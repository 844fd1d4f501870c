// Layout of resizable list dialogs: fitting a dialog to the main view and
// placing controls 8 pixels from one another.
#pragma once

#include "platform/ui/dialog.h"

namespace dialogs {

// The group box a list dialog's layout stretches and the skin fills.
constexpr int kGroupBoxId = 1193;

// Fits `dialog` to `area` (or to the main view's client area less `margin`
// percent of its width on every side), capped at `cap` percent of the
// dialog's own size (-1 no cap), centres it on its parent, stretches group
// box 1193 and keeps the listed buttons at the right edge. 0 when the dialog
// does not fit the view (callers keep their layout's size).
int FitDlgToView(ui::Dialog& dialog, int margin, int cap, const int* buttons, int count, const ui::Rect* area);

// Control A's bottom (right) edge to 8 pixels above (left of) control B's
// bottom (right) edge, or its top (left) edge when `farEdge` is false.
void StretchCtrlBottom(ui::Dialog& dialog, int a, int b, bool farEdge);
void StretchCtrlRight(ui::Dialog& dialog, int a, int b, bool farEdge);
// The same places, moving A without resizing it.
void MoveCtrlBottom(ui::Dialog& dialog, int a, int b, bool farEdge);
void MoveCtrlRight(ui::Dialog& dialog, int a, int b, bool farEdge);
void ShiftCtrlLeft(ui::Dialog& dialog, int control, int pixels);

}  // namespace dialogs
