// The backup commands over CBkup: the shell's Select Drive and list dialogs
// answer its questions for the length of one command.
#include "shell/bkupcmds.h"

#include "core/company/comphdr.h"
#include "core/host/msgbox.h"
#include "core/company/password.h"
#include "dialogs/pickdlg.h"
#include "dialogs/seldlgs.h"
#include "exchange/bkup.h"
#include "exchange/ui/bkupui.h"
#include "ids/commands.h"
#include "platform/ui/dialog.h"
#include "platform/sys/fs.h"
#include "shell/korvoapp.h"
#include "shell/logindlg.h"
#include "shell/selcompdlg.h"

namespace shell {

namespace {

// Makes `dialogs` CBkup's windows while it lives; the previous ones come back
// after (a nested command, a test's stand-in).
class UiScope {
 public:
  explicit UiScope(exchange::BkupUi* dialogs) : previous_(exchange::Bkup().ui) { exchange::Bkup().ui = dialogs; }
  ~UiScope() { exchange::Bkup().ui = previous_; }
  UiScope(const UiScope&) = delete;
  UiScope& operator=(const UiScope&) = delete;

 private:
  exchange::BkupUi* previous_;
};

exchange::BkupDialogs Windows(const CBkupCmds& cmds) {
  exchange::BkupDialogs dialogs;
  auto drives = cmds.listDrives;
  dialogs.selectDrive = [drives](bool restore, const std::string& prompt, std::string& drive) {
    dialogs::CSelDriveDlg dlg(!restore, prompt);
    if (drives) dlg.listDrives = drives;
    if (dlg.DoModal() != ui::kIdOk) return false;
    drive = dlg.Drive();
    return true;
  };
  dialogs.selectCompanies = [](const std::string& title, core::ListboxServer& list) {
    dialogs::CLstDlg dlg(&list, title, {.multiSelect = true});
    return dlg.DoModal() == ui::kIdOk;
  };
  return dialogs;
}

// The existing company `folder` of `root` may be replaced only by a user of
// its own holding the administrator right (not limited to reading), who logs
// in to it as at its open. A folder without a header is no company; one
// whose header cannot be read is refused (it is only read here, not repaired).
bool LoginAsAdministrator(const std::string& root, const std::string& folder) {
  const std::string dir = plat::JoinPath(root, folder);
  if (!plat::FileExists(plat::JoinPath(dir, "company")) && !plat::FileExists(plat::JoinPath(dir, "company.$$$")))
    return true;
  core::CompHdr hdr;
  if (!ReadCompanyHeader(root, folder, hdr)) {
    core::MsgBoxId(57727);
    return false;
  }
  int user = core::LoginNeedsNoDialog(hdr) ? 0 : -1;
  if (user < 0) {
    int preselect = 0;
    const std::vector<std::string> names = core::LoginNames(hdr, preselect);
    while (user < 0) {
      CLoginDlg dlg(hdr.name);
      dlg.users = names;
      dlg.preselect = preselect;
      if (dlg.DoModal() != ui::kIdOk) return false;
      user = core::MatchLogin(hdr, dlg.m_name, dlg.m_password);
      if (user < 0) core::MsgBoxId(57651);
    }
  }
  const uint32_t rights = hdr.users[size_t(user)].maskA;
  if (!(rights & core::kRightAdmin) || (rights & core::kRightReadOnly)) {
    core::MsgBoxId(57727);
    return false;
  }
  return true;
}

}  // namespace

void CBkupCmds::Backup() {
  exchange::BkupDialogs dialogs = Windows(*this);
  UiScope scope(&dialogs);
  exchange::Bkup().Backup();
}

void CBkupCmds::BackupMulti() {
  exchange::BkupDialogs dialogs = Windows(*this);
  UiScope scope(&dialogs);
  exchange::Bkup().BackupMulti();
}

int CBkupCmds::Restore(bool login) {
  exchange::BkupDialogs dialogs = Windows(*this);
  if (login) dialogs.mayReplace = LoginAsAdministrator;
  UiScope scope(&dialogs);
  return exchange::Bkup().Restore();
}

void RegisterBackupCommands(CKorvoApp& app, std::shared_ptr<CBkupCmds> cmds) {
  CommandTable& t = app.Commands();
  t.Register(cmdid::Backup, [cmds] { cmds->Backup(); });
  t.Register(cmdid::BackupMultiple, [cmds] { cmds->BackupMulti(); });
  // The menu's administrator holds the right in the open company only: any
  // other company a restore replaces asks its own administrator's login.
  t.Register(cmdid::Restore, [cmds] { cmds->Restore(true); });
}

}  // namespace shell
