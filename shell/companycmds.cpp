// The company path: opening screen, Create, Select and Modify.
#include "shell/companycmds.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "ids/commands.h"
#include "shell/edcompdlg.h"
#include "shell/korvoapp.h"
#include "shell/openscreen.h"
#include "model/groups/grp.h"
#include "shell/optsheet.h"
#include "platform/ui/dialog.h"
#include "platform/ui/keys.h"
#include "platform/ui/sys.h"
#include "platform/sys/fs.h"
#include "dialogs/seldlgs.h"
#include "shell/selcompdlg.h"
#include "shell/slideshowdlg.h"
#include "shell/tutorial.h"
#include "shell/tutorpagedlg.h"

namespace shell {

namespace {
void Redraw(CKorvoApp* app) {
  if (app) app->Frame().Redraw();
}
}  // namespace

// A member company for the Member Companies list: a folder of the data root
// holding a company header, its name at most 12 characters (the list's
// folder field). False when cancelled or not such a folder.
bool PickMemberFolder(std::string& folder) {
  namespace fs = std::filesystem;
  std::string chosen = core::Global().DataPath();
  if (!ui::PickFolder("Select Company", chosen)) return false;
  std::error_code e1, e2;
  const fs::path picked = fs::weakly_canonical(fs::path(chosen), e1);
  const fs::path root = fs::weakly_canonical(fs::path(core::Global().DataPath()), e2);
  if (e1 || e2 || picked.parent_path() != root) return false;
  const std::string name = picked.filename().string();
  if (name.empty() || name.size() > 12 || !plat::FileExists(plat::JoinPath(picked.string(), "company"))) return false;
  folder = name;
  return true;
}

bool OpeningScreenOnce(CKorvoApp* app) {
  COpenScreen screen;
  if (app) screen.restore = app->hooks.restoreCompany;
  if (screen.DoModal() != ui::kIdOk) return false;
  if (screen.m_bCreate) {
    CreateCompany(false, app);
  } else {
    bool cancelled = false;
    SelectCompanyOnce(cancelled, app);
  }
  return true;
}

void CreateCompany(bool fromMenu, CKorvoApp* app) {
  core::CompHdr hdr;
  core::InitCompHdr(hdr);
  CEdCompDlg dlg(hdr, true);
  if (dlg.DoModal() != ui::kIdOk) return;
  core::CCompany& c = core::Company();
  if (!c.Create(hdr, dlg.m_dataPath)) {
    if (fromMenu) core::Global().Fatal("Company creation failed");
    return;
  }
  // The creator is the administrator: no login, not read-only, and the
  // internal accounts of a new company are added.
  if (!c.Open(hdr.folder, {.backupClosed = true, .addInternal = true})) {
    if (fromMenu) core::Global().Fatal("Cannot open newly created company.");
    return;
  }
  Redraw(app);
}

bool SelectCompanyOnce(bool& cancelled, CKorvoApp* app) {
  CSelCompDlg dlg;
  cancelled = dlg.DoModal() != ui::kIdOk;
  // With no company open, the data folder the person chose there is the one
  // the program works in from now on, a company opened or not: a restore
  // from the opening screen goes there.
  if (!core::Company().isOpen && dlg.m_dataPath != core::Global().DataPath() &&
      core::IsDataPathOk(dlg.m_dataPath))
    core::Global().SetDataPath(dlg.m_dataPath);
  if (cancelled) return false;
  if (!core::Company().Open(dlg.m_folder, {.dataPath = dlg.m_dataPath, .backupClosed = true, .askLogin = true, .readOnly = dlg.m_readOnly})) return false;
  Redraw(app);
  return true;
}

void SelectCompanyLoop(CKorvoApp* app) {
  for (;;) {
    bool cancelled = false;
    if (SelectCompanyOnce(cancelled, app)) return;
    if (!cancelled) continue;
    if (core::Company().isOpen) return;
    if (core::MsgBoxIdYesNo(57734)) {
      core::Global().Shutdown();
      return;
    }
  }
}

void ModifyCompany(CKorvoApp* app) {
  core::CCompany& c = core::Company();
  if (!c.isOpen || !c.HasRight(core::kRightCompanyModify, 0, {.change = true, .tell = true})) return;
  if (!core::Sync().BeginExclusive()) return;
  core::CompHdr copy = c.hdr;
  CEdCompDlg dlg(copy, false);
  if (dlg.DoModal() == ui::kIdOk) {
    c.Modify(copy);
    c.ClampCurrentDate();
  }
  core::Sync().EndExclusive();
  Redraw(app);
}

void EditOptions(CKorvoApp* app) {
  COptSheet sheet("Korvo Options");
  sheet.refreshMasks = [] { model::GrpList().RefreshMasks(); };
  if (app) {
    sheet.fillRegisters = [app] { app->Frame().FillRegistersCombo(); };
    sheet.m_skin.repaint = [app] { app->Frame().Redraw(); };
  }
  sheet.DoModal();
}

// The keyboard tutorial on the frame's timer 101: keys go to the program
// itself; waits compare the title of the innermost dialog or the frame.
std::function<void()> TutorialStepper(CKorvoApp& app) {
  CKorvoApp* a = &app;
  auto tute = std::make_shared<CTutorial>();
  tute->activeTitle = [a] {
    if (ui::Dialog* d = ui::TopModalDialog()) return d->GetWindowText();
    return a->Frame().Window().Title();
  };
  tute->sendKey = [](const TutorKey& k) {
    ui::KeyMods m;
    m.alt = (k.mods & kTutorAlt) != 0;
    m.shift = (k.mods & kTutorShift) != 0;
    m.ctrl = (k.mods & kTutorCtrl) != 0;
    ui::PressKey(k.vk, m);
  };
  tute->showPage = [](const TutorPage& page) {
    CTutorPageDlg dlg(page);
    return dlg.DoModal() != ui::kIdCancel;
  };
  tute->goExclusive = [] { return core::Sync().GoExclusive() != 0; };
  return [a, tute] {
    if (!tute->Running()) tute->Start(core::Global().ProgramPath(), 0);
    if (!tute->Step()) a->Frame().Bars().KillTimer(101);
  };
}

void RegisterCompanyCommands(CKorvoApp& app) {
  CKorvoApp* a = &app;
  app.Commands().Register(cmdid::CompanyModify, [a] { ModifyCompany(a); });
  app.Commands().Register(cmdid::EditOptions, [a] { EditOptions(a); });
  app.Commands().Register(cmdid::SlideShow, [] {
    dialogs::CSelDriveDlg drive(false, "Select the drive where KORVO CD is inserted.");
    if (drive.DoModal() != ui::kIdOk) return;
    CSlideShowDlg show(drive.Drive());
    show.DoModal();
  });
}

}  // namespace shell
