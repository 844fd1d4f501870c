// The backup commands over CBkup: the shell's Select Drive and list dialogs
// answer its questions for the length of one command.
#include "shell/bkupcmds.h"

#include "dialogs/pickdlg.h"
#include "dialogs/seldlgs.h"
#include "exchange/bkup.h"
#include "exchange/ui/bkupui.h"
#include "platform/ui/dialog.h"
#include "shell/korvoapp.h"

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
    CSelDriveDlg dlg(!restore, prompt);
    if (drives) dlg.listDrives = drives;
    if (dlg.DoModal() != ui::kIdOk) return false;
    drive = dlg.Drive();
    return true;
  };
  dialogs.selectCompanies = [](const std::string& title, core::ListboxServer& list) {
    CLstDlg dlg(&list, title, true, -1, false);
    return dlg.DoModal() == ui::kIdOk;
  };
  return dialogs;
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

int CBkupCmds::Restore() {
  exchange::BkupDialogs dialogs = Windows(*this);
  UiScope scope(&dialogs);
  return exchange::Bkup().Restore();
}

void JoinBackupCommands(CKorvoApp& app, std::shared_ptr<CBkupCmds> cmds) {
  CommandTable& t = app.Commands();
  t.Register(32785, [cmds] { cmds->Backup(); });
  t.Register(32938, [cmds] { cmds->BackupMulti(); });
  t.Register(32820, [cmds] { cmds->Restore(); });
  app.hooks.restoreCompany = [cmds] { cmds->Restore(); };
}

}  // namespace shell
