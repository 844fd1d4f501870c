// CMgrApp: the companion's start-up. One instance per program folder (the
// lock of core/company/mgrlock.h), only on the server computer (not from a network
// drive), settings loaded, then the main window until "Stop and Exit".
// Start is the companion put together up to its window, the one place its
// seams are filled; tamsel's main and the tests of the assembled companion
// both build it through this class.
#pragma once

#include <memory>
#include <string>

#include "companion/backup_service.h"
#include "companion/mgr_settings.h"
#include "companion/mgrdlg.h"
#include "core/host/event.h"
#include "platform/sys/file.h"

namespace companion {

class CMgrApp {
 public:
  // Runs the companion from `folder`; the process's exit code (1 when
  // another instance runs or the folder is on a network drive).
  int InitInstance(const std::string& folder);
  // Everything before the window runs: -1 when the companion is ready,
  // else the exit code (the cases of InitInstance).
  int Start(const std::string& folder);

  BackupService& Service() { return *service_; }
  CMgrDlg& Window() { return *dlg_; }

 private:
  plat::File lock_;  // held while the companion runs
  MgrSettings settings_;
  std::unique_ptr<BackupService> service_;
  std::unique_ptr<CMgrDlg> dlg_;
  core::Joins joins_;  // ends first: the window's seams are emptied before it goes
};

}  // namespace companion
