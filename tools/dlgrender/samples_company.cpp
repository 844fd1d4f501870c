// Samples of the company dialogs: opening screen, Select Company over a few
// sample companies, Edit Company, Data Path, Login, the users dialogs.
#include "tools/dlgrender/samples.h"

#include <cstdlib>

#include "core/company.h"
#include "core/comphdr.h"
#include "core/date.h"
#include "core/global.h"
#include "core/password.h"
#include "platform/sys/fs.h"
#include "shell/datapathdlg.h"
#include "shell/edcompdlg.h"
#include "shell/logindlg.h"
#include "shell/openscreen.h"
#include "shell/selcompdlg.h"

namespace dlgrender {
namespace {

// A data folder under /tmp with three companies (one consolidated).
std::string SampleDataFolder() {
  static std::string root;
  if (!root.empty()) return root;
  static char dir[] = "/tmp/dlgrender-comp-XXXXXX";
  if (!mkdtemp(dir)) return root;
  root = dir;
  core::Global().SetProgramPath(root);
  core::Global().SetDataPath(root);
  core::SetPwHashCost(core::PwHashCost::kMinimum);
  struct Co {
    const char* name;
    int start, months, lastMonth, lastDay, consol;
  } cos[] = {{"Shree Ganesh Enterprises", 2023, 36, 29, 17, 0},
             {"Lotus Traders", 2025, 12, 8, 3, 0},
             {"Group Consolidation", 2024, 24, 0, 1, 1}};
  for (const Co& co : cos) {
    core::CompHdr h;
    core::InitCompHdr(h, co.start, 5);
    h.name = co.name;
    h.isConsol = co.consol;
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    if (!core::Company().Create(h)) continue;
    core::Company().hdr.booksCount = co.months;
    core::Company().hdr.lastVouDate = core::MakeDate(co.lastMonth, co.lastDay);
    core::Company().SaveHdr();
    core::Company().Close(0);
  }
  core::Global().cnf.SetLastCompany("Lotus.cmp");
  return root;
}

const Sample kDlg110{"", 110, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<shell::COpenScreen>();
}};

const Sample kDlg131{"", 131, [](int variant) -> std::unique_ptr<ui::Dialog> {
  if (variant == 1) {
    static char empty[] = "/tmp/dlgrender-empty-XXXXXX";
    mkdtemp(empty);
    core::Global().SetDataPath(empty);
  } else {
    SampleDataFolder();
  }
  return std::make_unique<shell::CSelCompDlg>();
}};

const Sample kDlg130{"", 130, [](int variant) -> std::unique_ptr<ui::Dialog> {
  static core::CompHdr hdr;
  core::InitCompHdr(hdr, 2025, 5);
  core::Global().SetDataPath("/home/office/korvo/data");
  if (variant == 1) {
    hdr.name = "Shree Ganesh Enterprises";
    hdr.addr1 = "12, Station Road";
    hdr.addr2 = "Near Bus Stand";
    hdr.addr3 = "Pune 411001";
    hdr.users[0].maskA = core::kRightAdmin;
    core::Company().hdr = hdr;
    core::Company().curUser = 0;
    return std::make_unique<shell::CEdCompDlg>(hdr, false);
  }
  return std::make_unique<shell::CEdCompDlg>(hdr, true);
}};

const Sample kDlg311{"", 311, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  core::Global().SetProgramPath("/opt/korvo");
  core::ProgCnf& cnf = core::Global().cnf;
  cnf.SetDataFolder(1, "/home/office/accounts");
  cnf.SetDataFolder(2, "/srv/share/korvo-data");
  cnf.SetDataFolderCount(3);
  cnf.SetDefaultDataFolder(1);
  return std::make_unique<shell::CDataPathDlg>();
}};

const Sample kDlg284{"", 284, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  auto dlg = std::make_unique<shell::CLoginDlg>("Shree Ganesh Enterprises");
  dlg->users = {"Admin", "Meera", "Ravi"};
  dlg->preselect = 1;
  return dlg;
}};

}  // namespace
}  // namespace dlgrender
