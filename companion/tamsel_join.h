// Every join of tamsel in one place: which seam of what its start-up builds
// gets which filler. The handle's end empties them again.
#pragma once

#include "companion/backup_service.h"
#include "companion/mgrdlg.h"
#include "core/host/event.h"

namespace companion {

// The service's busy state on the window's icon.
void JoinTamsel(BackupService& service, CMgrDlg& window, core::Joins& joins);

}  // namespace companion
