// korvo as its main builds it: the rights of the Users dialog that guard
// reports (Browsers, Trial Balance, Financial Results, Ledgers, Daybook, a
// voucher type's browse right) guarded nothing on most routes: the Operator
// opened ledgers, the Day Book and the Sales Register from the main window's
// lists, a user with Browsers alone opened the Trial Balance from the menu,
// a Trial Balance saved for all users opened for anyone from the saved list
// and by its hot key. Every route to a report now asks the one table of
// report rights: the menu item is disabled, every other route says why and
// opens nothing; with the right the same route opens the report.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "browsers/report_rights.h"
#include "browsers/runner.h"
#include "browsers/script_menu.h"
#include "browsers/script_set.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/ui/svbr_join.h"
#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "ids/commands.h"
#include "ids/dialogs/browsers.h"
#include "ids/dialogs/shell.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "script/format/ksb_file.h"
#include "script/script.h"
#include "shell/hotkeys.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tools/ksc/compiler.h"

namespace report_rights_routes_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kBrowser = dlgid::browse::kDialog;
constexpr int kNoAccess = 57727;
// The hot keys the cases bind: U a menu command, Y a saved browser.
constexpr int kMenuKey = 'U', kMenuSlot = 'U' - 64, kSavedKey = 'Y', kSavedSlot = 'Y' - 64;

// Two commands of the company's own script that open the browse script's
// reports by name, as a script's browser call does.
constexpr const char* kCompanyScript = R"(on load { mymenu { menuitem "Open TB" index 0 kind 0; menuitem "Open Sales" index 1 kind 0; } }
command opentb { run opengroup "tb"; }
command opensales { run opengroup "regSale"; }
)";

enum class Route { kMenu, kHotKey, kLedgerList, kRegistersList, kSavedList, kSavedHotKey, kDrillDown, kScript };

const char* RouteName(Route r) {
  switch (r) {
    case Route::kMenu: return "menu";
    case Route::kHotKey: return "hot key";
    case Route::kLedgerList: return "Ledger list";
    case Route::kRegistersList: return "Registers list";
    case Route::kSavedList: return "saved browser from the list";
    case Route::kSavedHotKey: return "saved browser by its hot key";
    case Route::kDrillDown: return "drill-down";
    case Route::kScript: return "script";
  }
  return "";
}

// The users: the Operator preset; Browsers alone; Browsers and the Trial
// Balance (no Ledgers); every report right but no browse right of Sales.
constexpr uint32_t kOperator = core::kRightAccCreate | core::kRightItemCreate | core::kRightBackup;
constexpr uint32_t kAllReports = kOperator | core::kRightBrowsers | core::kRightTrialBalance |
                                 core::kRightFinancialResults | core::kRightLedgers | core::kRightDaybook;
struct User {
  const char* name;
  uint32_t maskA;
  bool salesBrowse;
};
const User kUsers[] = {
    {"ADMIN", core::kRightAdmin, true},
    {"OPERATOR", kOperator, true},
    {"VIEWER", kOperator | core::kRightBrowsers, true},
    {"TRIAL", kOperator | core::kRightBrowsers | core::kRightTrialBalance, true},
    {"AUDITOR", kAllReports, false},
};

struct Case {
  const char* user;
  Route route;
  // What the route aims at: a report of the menu ("Trial Balance", "Sales
  // Register"), an account of the Ledger list, a row of the Registers list,
  // a saved browser's name, a script command; for a drill-down the report
  // it starts from, then where it goes (see DrillDown).
  const char* target;
  // The title of the window that opens; null: the route is refused.
  const char* opens;
};

const Case kCases[] = {
    // The Operator preset has no Browsers right: nothing opens anywhere.
    {"OPERATOR", Route::kMenu, "Trial Balance", nullptr},
    {"OPERATOR", Route::kHotKey, "Trial Balance", nullptr},
    {"OPERATOR", Route::kLedgerList, "Anand Stores", nullptr},
    {"OPERATOR", Route::kRegistersList, "Daybook", nullptr},
    {"OPERATOR", Route::kRegistersList, "Sales", nullptr},
    {"OPERATOR", Route::kSavedList, "TB for all", nullptr},
    {"OPERATOR", Route::kSavedHotKey, "TB for all", nullptr},
    {"OPERATOR", Route::kScript, "Open TB", nullptr},
    {"OPERATOR", Route::kScript, "Open Sales", nullptr},
    // Browsers alone: the registers of the types it may browse, nothing of
    // the four report rights.
    {"VIEWER", Route::kMenu, "Trial Balance", nullptr},
    {"VIEWER", Route::kMenu, "Sales Register", "Sales Register"},
    {"VIEWER", Route::kHotKey, "Trial Balance", nullptr},
    {"VIEWER", Route::kLedgerList, "Anand Stores", nullptr},
    {"VIEWER", Route::kRegistersList, "Daybook", nullptr},
    {"VIEWER", Route::kRegistersList, "Sales", "Sales Register"},
    {"VIEWER", Route::kSavedList, "TB for all", nullptr},
    {"VIEWER", Route::kSavedHotKey, "TB for all", nullptr},
    {"VIEWER", Route::kSavedList, "Sales by month", "Sales by month"},
    {"VIEWER", Route::kDrillDown, "Monthly Sales>Trial Balance", nullptr},
    {"VIEWER", Route::kScript, "Open TB", nullptr},
    {"VIEWER", Route::kScript, "Open Sales", "Sales Register"},
    // The Trial Balance without Ledgers: its rows open no ledger.
    {"TRIAL", Route::kMenu, "Trial Balance", "Trial Balance"},
    {"TRIAL", Route::kLedgerList, "Anand Stores", nullptr},
    {"TRIAL", Route::kSavedHotKey, "TB for all", "TB for all"},
    {"TRIAL", Route::kDrillDown, "Trial Balance>ledger", nullptr},
    // Every report right but the Sales type's browse right.
    {"AUDITOR", Route::kMenu, "Sales Register", nullptr},
    {"AUDITOR", Route::kMenu, "Trial Balance", "Trial Balance"},
    {"AUDITOR", Route::kHotKey, "Sales Register", nullptr},
    {"AUDITOR", Route::kLedgerList, "Anand Stores", "Ledger - Anand Stores"},
    {"AUDITOR", Route::kRegistersList, "Sales", nullptr},
    {"AUDITOR", Route::kRegistersList, "Daybook", "Day Book"},
    {"AUDITOR", Route::kSavedList, "Sales by month", nullptr},
    {"AUDITOR", Route::kSavedHotKey, "Sales by month", nullptr},
    {"AUDITOR", Route::kSavedList, "TB for all", "TB for all"},
    {"AUDITOR", Route::kDrillDown, "Trial Balance>ledger", "Ledger - Anand Stores"},
    {"AUDITOR", Route::kDrillDown, "Day Book>Sales Register", nullptr},
    {"AUDITOR", Route::kScript, "Open Sales", nullptr},
    {"AUDITOR", Route::kScript, "Open TB", "Trial Balance"},
    // The administrator passes every route.
    {"ADMIN", Route::kHotKey, "Sales Register", "Sales Register"},
    {"ADMIN", Route::kRegistersList, "Daybook", "Day Book"},
    {"ADMIN", Route::kSavedHotKey, "Sales by month", "Sales by month"},
    {"ADMIN", Route::kDrillDown, "Day Book>Sales Register", "Sales Register"},
};

class ReportRightsRoutesTest : public ProgramFixture {
 protected:
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    shell::HotKeys().SetDefaults();
    ProgramFixture::TearDown();
  }

  // A company with a receipt from Anand Stores (the Trial Balance has rows),
  // the company script above, and two browsers the administrator saved for
  // all users: the Trial Balance and the monthly Sales Register.
  void MakeCompany() {
    ASSERT_EQ(OpenNewCompany("Rights Traders"), 1);
    const std::string folder = core::Global().CompanyPath();
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(kCompanyScript, "company", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    std::ofstream(plat::JoinPath(folder, "company.ksb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string name = core::Company().hdr.folder;
    core::Company().Close(0);
    ASSERT_EQ(core::Company().Open(name), 1);
    const int bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
    const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    ASSERT_GE(bank, 0);
    ASSERT_GE(party, 0);
    model::CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtReceipt;
    bookgen::VouGen::Line(v, bank, 600.50);
    bookgen::VouGen::Line(v, party, -600.50);
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    for (size_t i = 0; i < std::size(kUsers); ++i) {
      core::UserRec& u = core::Company().hdr.users[i];
      core::ApplyPreset(u, core::kPresetOperator);
      u.name = kUsers[i].name;
      u.inUse = 1;
      u.maskA = kUsers[i].maskA;
      u.monthlySummary = 0;
      if (!kUsers[i].salesBrowse) u.types[model::kVtSales].flags &= ~uint16_t(core::kVouBrowse);
    }
    SaveForAll({"Browsers", "Trial Balance"}, "TB for all");
    SaveForAll({"Browsers", "Monthly Registers", "Sales"}, "Sales by month");
  }

  void SaveForAll(std::initializer_list<const char*> menu, const std::string& name) {
    const int id = MenuCommand(menu);
    ASSERT_NE(id, 0);
    script.Expect(kBrowser, [](DialogDriver& d) { d.Key('S', kCtrl); });
    script.Expect(dlgid::br_save::kDialog, [&](DialogDriver& d) {
      d.SetText(dlgid::br_save::Name, name);
      d.Click(dlgid::br_save::ForAll);
      Ok(d);
    });
    script.Expect(kBrowser, [](DialogDriver& d) { Esc(d); });
    ASSERT_TRUE(App().Commands().Run(id));
  }

  void LogIn(const char* name) {
    core::CCompany& c = core::Company();
    for (int i = 0; i < core::kMaxUsers; ++i)
      if (c.hdr.users[size_t(i)].inUse && c.hdr.users[size_t(i)].name == name) c.curUser = i;
    ASSERT_EQ(c.CurUser().name, name);
    c.UpdateContext();
  }

  // The menu command of a report of the "&Browsers" menu.
  int ReportCommand(const std::string& report) {
    if (report == "Sales Register" || report == "Day Book") return MenuCommand({"Browsers", "Registers", report.c_str()});
    if (report == "Monthly Sales") return MenuCommand({"Browsers", "Monthly Registers", "Sales"});
    return MenuCommand({"Browsers", report.c_str()});
  }

  int SavedNumber(const std::string& name) {
    std::string n;
    for (int i = 0; i < 10; ++i)
      if (browsers::SavedBrowserName(i, n) && n == name) return i;
    return -1;
  }

  // Selects `text` in a list of the main window's bar as a person does
  // (the list first shows no choice, so the choice is a change).
  void ChooseInBar(int list, const std::string& text) {
    shell::CBarDlg& bar = App().Frame().Bar();
    int at = -1;
    for (int i = 0; i < bar.GetCount(list); ++i)
      if (bar.GetItemText(list, i) == text) at = i;
    ASSERT_GE(at, 0) << text;
    bar.SetCurSel(list, -1);
    DialogDriver(bar).Select(list, at);
  }

  // Expects the browser window with title `title` (recorded), closed by Esc.
  void ExpectWindow(std::vector<std::string>& titles) {
    script.Expect(kBrowser, [&titles](DialogDriver& d) {
      titles.push_back(browsers::Runner().Current()->run.def.title);
      Esc(d);
    });
  }

  // Drill-downs: "<report>><where>": opens the report from the menu, then
  // Enter on Anand Stores' row ("ledger"), or Jump to Browser to a report
  // of the menu. The window it starts from is shown again afterwards.
  void DrillDown(const std::string& target, bool opens, std::vector<std::string>& titles) {
    const size_t cut = target.find('>');
    const std::string from = target.substr(0, cut), to = target.substr(cut + 1);
    const int id = ReportCommand(from);
    script.Expect(kBrowser, [&, to](DialogDriver& d) {
      if (to == "ledger") {
        for (char c : std::string("ANAND")) d.Key(c);
        Enter(d);
        return;
      }
      d.Key('J', kAlt);
    });
    if (to != "ledger") {
      script.Expect(dlgid::br_jump::kDialog, [to](DialogDriver& d) {
        // Into "Registers" for a register, then the report's row.
        auto choose = [&d](const std::string& text) {
          for (int i = 0; i < d.dialog().GetCount(dlgid::br_jump::List); ++i)
            if (d.dialog().GetItemText(dlgid::br_jump::List, i).substr(2) == text) {
              d.Select(dlgid::br_jump::List, i);
              Ok(d);
              return;
            }
          ADD_FAILURE() << "Jump to Browser has no " << text;
        };
        if (to == "Sales Register") choose("Registers");
        choose(to);
      });
    }
    if (opens) ExpectWindow(titles);
    script.Expect(kBrowser, [](DialogDriver& d) { Esc(d); });  // the window it started from
    ASSERT_NE(id, 0);
    ASSERT_TRUE(App().Commands().Run(id));
  }

  // Takes the route; the titles of the windows it opened.
  std::vector<std::string> Take(const Case& c) {
    std::vector<std::string> titles;
    const bool opens = c.opens != nullptr;
    ui::testing::FrameDriver frame(App().Frame().Bars());
    switch (c.route) {
      case Route::kMenu: {
        const int id = ReportCommand(c.target);
        EXPECT_NE(id, 0);
        const ui::MenuItem* item = frame.Item(id);
        EXPECT_TRUE(item && item->enabled == opens) << "the menu item is " << (opens ? "enabled" : "disabled");
        EXPECT_EQ(App().Commands().State(id).enabled, opens);
        if (opens) {
          ExpectWindow(titles);
          EXPECT_TRUE(App().Commands().Run(id));
        }
        break;
      }
      case Route::kHotKey:
        shell::HotKeys().slots[kMenuSlot] = shell::HotKeySlot{shell::kHkMenu, ReportCommand(c.target), c.target};
        if (opens) ExpectWindow(titles);
        frame.Key(kMenuKey);
        break;
      case Route::kLedgerList:
        if (opens) ExpectWindow(titles);
        ChooseInBar(dlgid::bar::Ledger, c.target);
        break;
      case Route::kRegistersList:
        if (opens) ExpectWindow(titles);
        ChooseInBar(dlgid::bar::Registers, c.target);
        break;
      case Route::kSavedList:
        script.Expect(dlgid::lst_sv_br::kDialog, [&](DialogDriver& d) {
          int row = -1;
          for (int i = 0; i < d.dialog().GetRowCount(dlgid::lst_sv_br::List); ++i)
            if (d.dialog().GetCell(dlgid::lst_sv_br::List, i, 0) == c.target) row = i;
          ASSERT_GE(row, 0) << "the list shows " << c.target;
          d.DoubleClick(dlgid::lst_sv_br::List, row);  // as View
          Esc(d);
        });
        if (opens) ExpectWindow(titles);
        EXPECT_TRUE(App().Commands().Run(cmdid::SavedBrowsers));
        break;
      case Route::kSavedHotKey:
        shell::HotKeys().slots[kSavedSlot] = shell::HotKeySlot{shell::kHkBrowser, SavedNumber(c.target), ""};
        if (opens) ExpectWindow(titles);
        frame.Key(kSavedKey);
        break;
      case Route::kDrillDown:
        DrillDown(c.target, opens, titles);
        break;
      case Route::kScript: {
        const int id = MyCommand(c.target);
        EXPECT_NE(id, 0);
        if (opens) ExpectWindow(titles);
        EXPECT_TRUE(App().Commands().Run(id));
        break;
      }
    }
    return titles;
  }

  int MyCommand(const std::string& text) { return MenuCommand({"My Commands", text.c_str()}); }

  ModalScript script;
};

TEST_F(ReportRightsRoutesTest, EveryRouteToAReportAsksTheRightsItNeeds) {
  MakeCompany();
  host->AllowMessage(kNoAccess);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.user) + ", " + RouteName(c.route) + ", " + c.target);
    LogIn(c.user);
    const size_t before = host->MessageIds().size();
    const std::vector<std::string> titles = Take(c);
    const std::vector<int> ids = host->MessageIds();
    const std::vector<int> told(ids.begin() + std::ptrdiff_t(before), ids.end());
    if (c.opens) {
      EXPECT_EQ(titles, std::vector<std::string>{c.opens});
      EXPECT_TRUE(told.empty());
    } else {
      EXPECT_TRUE(titles.empty());
      // A disabled menu item says it by being disabled; every other route
      // tells the user once.
      EXPECT_EQ(told, c.route == Route::kMenu ? std::vector<int>{} : std::vector<int>{kNoAccess});
    }
    EXPECT_EQ(browsers::Runner().Depth(), 0);
  }
}

// The browse script's menu items carry what the table says their reports
// need, so the menu and every other route agree.
TEST_F(ReportRightsRoutesTest, TheBrowseScriptsMenuItemsCarryTheTablesNeeds) {
  ASSERT_EQ(OpenNewCompany("Rights Traders"), 1);
  script::CScript* browse = browsers::Scripts().Browse();
  ASSERT_NE(browse, nullptr);
  const browsers::CScriptCmds& cmds = browsers::ScriptCmds();
  int reports = 0;
  for (int i = 0; i < cmds.Count(); ++i) {
    const browsers::CScriptCmds::Entry& e = cmds.At(i);
    if (e.script != browse || e.kind != 4) continue;
    ++reports;
    const std::string group = script::GetText(browse->File().Rec(script::kTabGroups, e.index), script::group::kName,
                                              script::group::kNameSize);
    SCOPED_TRACE(group);
    const browsers::ReportNeed carried{e.rightsA, e.rightsB, e.flags, (e.flags & browsers::kNeedRegister) ? e.vouType : -1};
    EXPECT_EQ(carried, browsers::NeedOfGroup(group));
  }
  EXPECT_GT(reports, 0);
  // Every report of the shipped script is in the table: each needs at
  // least the Browsers right, whatever route opens it.
  for (int g = 0; g < browse->File().Count(script::kTabGroups); ++g) {
    const std::string group =
        script::GetText(browse->File().Rec(script::kTabGroups, g), script::group::kName, script::group::kNameSize);
    EXPECT_TRUE(browsers::NeedOfGroup(group).flags & browsers::kNeedBrowsers) << group;
  }
}

}  // namespace report_rights_routes_test
