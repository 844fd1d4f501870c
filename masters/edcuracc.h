// EditCurAcc: the Edit Account dialog on one account or item and, after OK,
// the record and its list-0 prices stored (the browser's Edit Account).
#pragma once

#include "platform/ui/types.h"

namespace masters {

// Needs the right to edit accounts (items: items), whose check shows its own
// message. 1 when stored, 0 otherwise. The caller holds the exclusive use.
int EditCurAcc(int account, ui::WindowHandle parent = nullptr);

}  // namespace masters
