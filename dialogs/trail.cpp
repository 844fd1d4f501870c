// Dialog events go to the program's activity trail.
#include "dialogs/trail.h"

#include "core/store/actlog.h"

namespace dialogs {

void TrailEvent(int type, int dialogId, const std::string& caption) { core::ActLog().Add(type, dialogId, caption); }

}  // namespace dialogs
