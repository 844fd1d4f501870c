// The backup commands: Backup Company Data (32785), Backup Multiple
// Companies (32938), Restore Company Data (32820) and the opening screen's
// Restore, running exchange's CBkup over the shell's pickers.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/sys/drives.h"

namespace shell {

class CKorvoApp;

// The windows CBkup asks for: Select Drive (198), the list dialog in
// multi-select mode (135) and the restore list (352).
class CBkupCmds {
 public:
  // Where Select Drive finds its drives (tests give folders of their own).
  std::function<std::vector<plat::Drive>()> listDrives = plat::ListDrives;

  void Backup();
  void BackupMulti();
  // 1 when a company folder was replaced. `login` (the opening screen and
  // the menu): replacing an existing company first needs a login to it as a
  // user with the administrator right; a new company needs none.
  int Restore(bool login = false);
};

// Registers the three commands on `app` over `cmds` (the opening screen's
// Restore Company is joined to the same `cmds` in the program's join).
void RegisterBackupCommands(CKorvoApp& app, std::shared_ptr<CBkupCmds> cmds);

}  // namespace shell
