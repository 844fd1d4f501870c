// CMgrApp: the companion's start-up. One instance per program folder (the
// lock of core/company/mgrlock.h), only on the server computer (not from a network
// drive), settings loaded, then the main window until "Stop and Exit".
#pragma once

#include <string>

namespace companion {

class CMgrApp {
 public:
  // Runs the companion from `folder`; the process's exit code (1 when
  // another instance runs or the folder is on a network drive).
  int InitInstance(const std::string& folder);
};

}  // namespace companion
