// Dialog events for the activity trail.
#pragma once

#include <string>

namespace dialogs {

enum TrailEventType : int { kTrailInitDlg = 1, kTrailEndDlg = 2 };

// Records a dialog opening or closing in the program's activity trail.
void TrailEvent(int type, int dialogId, const std::string& caption);

}  // namespace dialogs
