// The companion's start-up.
#include "companion/mgrapp.h"

#include <memory>
#include <vector>

#include "companion/mgr_log.h"
#include "companion/mgr_settings.h"
#include "companion/mgrdlg.h"
#include "companion/tamsel_join.h"
#include "core/company/mgrlock.h"
#include "platform/sys/fs.h"
#include "platform/ui/sys.h"

namespace companion {

int CMgrApp::InitInstance(const std::string& folder) {
  const int ended = Start(folder);
  if (ended >= 0) return ended;
  dlg_->DoModal();
  return 0;
}

int CMgrApp::Start(const std::string& folder) {
  plat::SysError err;
  lock_ = core::TakeMgrLock(folder, &err);
  if (!lock_.IsOpen() && !err.SharingViolation()) {
    // Not another companion: a lock that cannot be had at all.
    MgrLog(folder, "KORVO Manager cannot start: " + err.message);
    ui::SystemMessageBox("KORVO Manager cannot start.\n\n" + err.message, "KORVO Manager", 0x10);
    return 1;
  }
  if (!lock_.IsOpen()) {
    // The running one shows its window at its next tick.
    plat::File show = plat::OpenFile(core::MgrShowPath(folder), plat::Access::ReadWrite, plat::Share::DenyNone,
                                     plat::Disposition::OpenAlways);
    return 1;
  }
  if (plat::IsNetworkPath(folder)) {
    ui::SystemMessageBox("KORVO Manager must be run from the server computer.", "KORVO Manager", 0);
    return 1;
  }
  plat::RemoveFile(core::MgrShowPath(folder));
  if (!settings_.Load(SettingsPath(folder), &err) && err.NotPlainFile())
    MgrLog(folder, "settings not read, defaults used: " + err.message);
  // Its own folder and every data folder korvo uses as its settings stand
  // at each scan, the default one included.
  auto korvo = std::make_shared<KorvoFolders>(folder, folder);
  auto roots = [folder, korvo] {
    std::vector<std::string> out = {folder};
    for (const std::string& f : korvo->Current())
      if (f != folder) out.push_back(f);
    return out;
  };
  service_ = std::make_unique<BackupService>(folder, BackupService::RootsSource(roots), settings_.ArchiveRoot(folder));
  dlg_ = std::make_unique<CMgrDlg>(folder, settings_, *service_);
  JoinTamsel(*service_, *dlg_, joins_);
  return -1;
}

}  // namespace companion
