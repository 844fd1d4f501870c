// korvo as its main builds it: the rights of the Users dialog that guard
// reports (Browsers, Trial Balance, Financial Results, Ledgers, Daybook, a
// voucher type's browse right) guarded nothing on most routes: the Operator
// opened ledgers, the Day Book and the Sales Register from the main window's
// lists, a user with Browsers alone opened the Trial Balance from the menu,
// a Trial Balance saved for all users opened for anyone from the saved list
// and by its hot key. Every route to a report now asks the one table of
// report rights: the menu item is disabled, every other route says why and
// opens nothing; with the right the same route opens the report.
// The windows opened from inside a browser (Daily and Monthly Balances
// from a register's cell), the vouchers a browser prints or exports
// (only those the user may view), the built-in commands by hot key and by
// the toolbar's runner, and the saved-browser list (only what the user may
// open) are routes of the same table.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <string>
#include <vector>

#include "browsers/report_rights.h"
#include "browsers/runner.h"
#include "browsers/script_menu.h"
#include "browsers/script_set.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/ui/svbr_join.h"
#include "browsers/vou_export.h"
#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "ids/commands.h"
#include "ids/dialogs/browsers.h"
#include "ids/dialogs/dialogs.h"
#include "ids/dialogs/shell.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/vouleave.h"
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
#include "vouprint/vouout.h"
#include "vouprint/vouprn.h"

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

enum class Route {
  kMenu, kHotKey, kLedgerList, kRegistersList, kSavedList, kSavedHotKey, kDrillDown, kScript,
  kDailyBalances, kMonthlyBalances, kCellLedger, kPrint, kExport, kCommandHotKey, kToolbar, kDelete
};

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
    case Route::kDailyBalances: return "Daily Balances from a register's cell";
    case Route::kMonthlyBalances: return "Monthly Balances from a register's cell";
    case Route::kCellLedger: return "View Ledger from a register's cell";
    case Route::kPrint: return "Print from a browser";
    case Route::kExport: return "Export Vouchers from a browser";
    case Route::kCommandHotKey: return "command by its hot key";
    case Route::kToolbar: return "command by the toolbar's runner";
    case Route::kDelete: return "Delete Voucher from a browser";
  }
  return "";
}

// The users: the Operator preset; Browsers alone; Browsers and the Trial
// Balance (no Ledgers); every report right but no browse right of Sales; a
// clerk with the Day Book and Export who may browse Sales but view no sale
// (and has no right of the administrator, the lock or backup); one who may
// view no voucher at all.
constexpr uint32_t kOperator = core::kRightAccCreate | core::kRightItemCreate | core::kRightBackup;
constexpr uint32_t kAllReports = kOperator | core::kRightBrowsers | core::kRightTrialBalance |
                                 core::kRightFinancialResults | core::kRightLedgers | core::kRightDaybook;
constexpr uint32_t kClerk = core::kRightBrowsers | core::kRightDaybook | core::kRightExport;
struct User {
  const char* name;
  uint32_t maskA;
  bool salesBrowse;
  // The voucher types the user may not view (-1 every type).
  int noView = -2;
};
const User kUsers[] = {
    {"ADMIN", core::kRightAdmin, true},
    {"OPERATOR", kOperator, true},
    {"VIEWER", kOperator | core::kRightBrowsers, true},
    {"TRIAL", kOperator | core::kRightBrowsers | core::kRightTrialBalance, true},
    {"AUDITOR", kAllReports, false},
    {"CLERK", kClerk, true, model::kVtSales},
    {"NOVIEW", kClerk, true, -1},
    // The administrator in a company opened read-only.
    {"READONLY", core::kRightAdmin, true},
};

struct Case {
  const char* user;
  Route route;
  // What the route aims at: a report of the menu ("Trial Balance", "Sales
  // Register"), an account of the Ledger list, a row of the Registers list,
  // a saved browser's name, a script command; for a drill-down the report
  // it starts from, then where it goes (see DrillDown).
  const char* target;
  // The title of the window that opens (for a print or an export, the
  // vouchers printed or written); null: the route is refused.
  const char* opens;
  // A message that tells what was left out of what opened, or why the
  // route was refused when that is not 57727.
  int told = 0;
};

// The clerk's one sale left out: the words for one voucher.
constexpr int kLeftOut = model::kMsgVoucherLeftOut, kAskDelete = 61224, kReadOnly = 57726;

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
    // Daily Balances of a register's party cell shows the ledgers' figures:
    // the right of the ledgers.
    {"VIEWER", Route::kDailyBalances, "Receipt Register", nullptr},
    {"AUDITOR", Route::kDailyBalances, "Receipt Register", "Daily Balances"},
    {"VIEWER", Route::kMonthlyBalances, "Receipt Register", nullptr},
    {"TRIAL", Route::kMonthlyBalances, "Receipt Register", nullptr},
    {"AUDITOR", Route::kMonthlyBalances, "Receipt Register", "Monthly Balances - Anand Stores"},
    {"VIEWER", Route::kCellLedger, "Receipt Register", nullptr},
    {"TRIAL", Route::kCellLedger, "Receipt Register", nullptr},
    {"AUDITOR", Route::kCellLedger, "Receipt Register", "Ledger - Anand Stores"},
    // Print and Export Vouchers take only the vouchers the user may view:
    // the others are left out and counted; none left: refused.
    {"CLERK", Route::kPrint, "Recent Vouchers>Selected Voucher>sale", nullptr},
    {"CLERK", Route::kPrint, "Recent Vouchers>All Vouchers", "receipt", kLeftOut},
    {"CLERK", Route::kPrint, "Recent Vouchers>Selected Voucher>receipt", "receipt"},
    {"CLERK", Route::kPrint, "Day Book>All Marked Vouchers>sale", nullptr},
    {"CLERK", Route::kPrint, "Day Book>All Marked Vouchers>sale receipt", "receipt", kLeftOut},
    {"CLERK", Route::kPrint, "Day Book>All Vouchers", "receipt", kLeftOut},
    {"NOVIEW", Route::kPrint, "Day Book>All Vouchers", nullptr},
    {"ADMIN", Route::kPrint, "Day Book>All Vouchers", "receipt sale"},
    {"ADMIN", Route::kPrint, "Recent Vouchers>Selected Voucher>sale", "sale"},
    {"CLERK", Route::kExport, "Recent Vouchers", "receipt", kLeftOut},
    {"CLERK", Route::kExport, "Day Book", "receipt", kLeftOut},
    {"NOVIEW", Route::kExport, "Day Book", nullptr},
    {"ADMIN", Route::kExport, "Day Book", "receipt sale"},
    // Delete asks "are you sure?" only of a user who may delete the voucher.
    {"CLERK", Route::kDelete, "Day Book", nullptr},
    {"ADMIN", Route::kDelete, "Day Book", "asked", kAskDelete},
    // Built-in commands by a hot key and by the toolbar's runner.
    {"CLERK", Route::kCommandHotKey, "Company>Users ...", nullptr},
    {"CLERK", Route::kToolbar, "Company>Users ...", nullptr},
    {"CLERK", Route::kCommandHotKey, "Options>Lock Data ...", nullptr},
    {"CLERK", Route::kToolbar, "Options>Lock Data ...", nullptr},
    {"CLERK", Route::kCommandHotKey, "Options>Unlock Data", nullptr},
    {"CLERK", Route::kToolbar, "Options>Unlock Data", nullptr},
    {"CLERK", Route::kCommandHotKey, "Company>Backup Company Data ...", nullptr},
    {"CLERK", Route::kToolbar, "Company>Backup Company Data ...", nullptr},
    {"CLERK", Route::kCommandHotKey, "Company>Restore Company Data ...", nullptr},
    {"CLERK", Route::kToolbar, "Company>Restore Company Data ...", nullptr},
    {"READONLY", Route::kCommandHotKey, "Company>Users ...", nullptr, kReadOnly},
    {"READONLY", Route::kToolbar, "Company>Backup Company Data ...", nullptr, kReadOnly},
    {"ADMIN", Route::kCommandHotKey, "Company>Users ...", "Edit Users"},
    {"ADMIN", Route::kToolbar, "Company>Users ...", "Edit Users"},
    // Statements of the books' results: the right of Financial Results.
    {"VIEWER", Route::kMenu, "Receipts and Payments", nullptr},
    {"VIEWER", Route::kMenu, "Cash Flow", nullptr},
    {"VIEWER", Route::kMenu, "Debit and Credit Flow", nullptr},
    {"TRIAL", Route::kHotKey, "Cash Flow", nullptr},
    {"CLERK", Route::kHotKey, "Receipts and Payments", nullptr},
    {"AUDITOR", Route::kMenu, "Receipts and Payments", "Receipts and Payments"},
    {"AUDITOR", Route::kMenu, "Cash Flow", "Cash Flow"},
    {"AUDITOR", Route::kHotKey, "Debit and Credit Flow", "Debit and Credit Flow"},
    // Ratios and Statistics show the books' figures too.
    {"VIEWER", Route::kHotKey, "Ratios", nullptr},
    {"VIEWER", Route::kHotKey, "Statistics", nullptr},
    {"AUDITOR", Route::kHotKey, "Ratios", "Ratios"},
    {"CLERK", Route::kHotKey, "Statistics", "Statistics"},
    // The bills reports and Bank Reconciliation show the parties' and the
    // bank's entries: the right of the ledgers. The cost centres' profit and
    // loss: Financial Results. By the menu, a hot key, the toolbar's runner
    // and Jump to Browser from another window.
    {"VIEWER", Route::kMenu, "Outstanding Bills", nullptr},
    {"VIEWER", Route::kMenu, "Bills Ageing", nullptr},
    {"VIEWER", Route::kMenu, "Bills Statement", nullptr},
    {"VIEWER", Route::kMenu, "Bank Reconciliation", nullptr},
    {"VIEWER", Route::kMenu, "Cost Centre Statements", nullptr},
    {"VIEWER", Route::kHotKey, "Outstanding Bills", nullptr},
    {"VIEWER", Route::kHotKey, "Bank Reconciliation", nullptr},
    {"TRIAL", Route::kHotKey, "Bills Ageing", nullptr},
    {"CLERK", Route::kHotKey, "Cost Centre Statements", nullptr},
    {"VIEWER", Route::kToolbar, "Bills Statement", nullptr},
    {"VIEWER", Route::kToolbar, "Cost Centre Statements", nullptr},
    {"TRIAL", Route::kToolbar, "Bank Reconciliation", nullptr},
    {"VIEWER", Route::kDrillDown, "Recent Vouchers>Outstanding Bills", nullptr},
    {"VIEWER", Route::kDrillDown, "Recent Vouchers>Bills Ageing", nullptr},
    {"VIEWER", Route::kDrillDown, "Recent Vouchers>Bank Reconciliation", nullptr},
    {"VIEWER", Route::kDrillDown, "Recent Vouchers>Cost Centre Statements", nullptr},
    {"AUDITOR", Route::kMenu, "Outstanding Bills", "Outstanding Bills"},
    {"AUDITOR", Route::kMenu, "Bills Ageing", "Bills Ageing"},
    {"AUDITOR", Route::kMenu, "Bills Statement", "Bills Statement"},
    {"AUDITOR", Route::kMenu, "Bank Reconciliation", "Bank Reconciliation - Union Bank"},
    {"AUDITOR", Route::kMenu, "Cost Centre Statements", "Cost Centre Profit & Loss"},
    {"AUDITOR", Route::kHotKey, "Bills Statement", "Bills Statement"},
    {"AUDITOR", Route::kToolbar, "Bills Ageing", "Bills Ageing"},
    {"AUDITOR", Route::kDrillDown, "Recent Vouchers>Outstanding Bills", "Outstanding Bills"},
};

class ReportRightsRoutesTest : public ProgramFixture {
 protected:
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    shell::HotKeys().SetDefaults();
    vouprint::VouPrn().Out().sendText = nullptr;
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
    v.hdr.party = party;
    bookgen::VouGen::Line(v, bank, 600.50);
    bookgen::VouGen::Line(v, party, -600.50);
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    receipt = model::VouList().VouCount() - 1;
    AddSale(party);
    for (size_t i = 0; i < std::size(kUsers); ++i) {
      core::UserRec& u = core::Company().hdr.users[i];
      core::ApplyPreset(u, core::kPresetOperator);
      u.name = kUsers[i].name;
      u.inUse = 1;
      u.maskA = kUsers[i].maskA;
      u.monthlySummary = 0;
      if (!kUsers[i].salesBrowse) u.types[model::kVtSales].flags &= ~uint16_t(core::kVouBrowse);
      for (int t = 0; t < model::kVouTypeCount; ++t)
        if (kUsers[i].noView == -1 || kUsers[i].noView == t) u.types[size_t(t)].flags &= ~uint16_t(core::kVouView);
    }
    // A text format for receipts and one for sales; what prints is kept.
    PutFormat(0, model::kVtReceipt);
    PutFormat(1, model::kVtSales);
    vouprint::VouPrn().Out().sendText = [this](const std::string& path) {
      printed.push_back(testing_support::ReadFileBytes(path));
      std::remove(path.c_str());
      return 1;
    };
    SaveForAll({"Browsers", "Trial Balance"}, "TB for all");
    SaveForAll({"Browsers", "Monthly Registers", "Sales"}, "Sales by month");
  }

  // A sale of two pens for 27.50 to `party`.
  void AddSale(int party) {
    const int sales = bookgen::AddLedgerAccount("Counter Sales", model::kGrpSales);
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Pen";
    r.parent = model::kGrpItems;
    model::ItemInfo info = r.Item();
    info.unit[0].name = "Nos";
    info.unit[0].ratio = 1;
    r.SetItem(info);
    const int pen = model::AccList().AddAcc(r);
    ASSERT_GE(pen, 0);
    model::CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtSales;
    v.hdr.flags = model::kVfPostItems;
    v.hdr.party = party;
    model::ISplit& l = v.items[0];
    model::CVouList::InitISplit(l);
    l.item = pen;
    l.qty = -2;
    l.rate = 13.75;
    l.amt = -27.5;
    l.acc = sales;
    v.hdr.cISplit = 1;
    bookgen::VouGen::Line(v, party, 27.5);
    bookgen::VouGen::Line(v, sales, -27.5);
    v.hdr.amtParty = 27.5;
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    sale = model::VouList().VouCount() - 1;
  }

  // The first built-in text format of voucher type `type` in `slot`.
  static void PutFormat(int slot, int type) {
    vouprint::CVouPrn& store = vouprint::VouPrn();
    for (int i = 0; i < store.BuiltInCount(); ++i) {
      if (store.BuiltIn(i).appliesType != 0 || store.BuiltIn(i).applId != type) continue;
      vouprint::CVouPrn::CopyFormat(store.Slot(slot), store.BuiltIn(i), 0);
      store.Slot(slot).inUse = 1;
      store.Slot(slot).format = vouprint::kFmtText;
      return;
    }
    FAIL() << "no built-in format of type " << type;
  }

  // "receipt", "sale" or both for what `text` holds of the two vouchers.
  static std::string Vouchers(const std::vector<std::string>& texts) {
    std::vector<std::string> found;
    for (const std::string& t : texts) {
      if (t.find("600.5") != std::string::npos) found.push_back("receipt");
      if (t.find("27.5") != std::string::npos) found.push_back("sale");
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::string out;
    for (const std::string& f : found) out += (out.empty() ? "" : " ") + f;
    return out;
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
    c.readOnly = std::string(name) == "READONLY";
    c.UpdateContext();
  }

  // The menu command of a report of the "&Browsers" menu.
  int ReportCommand(const std::string& report) {
    if (report.ends_with(" Register") || report == "Day Book")
      return MenuCommand({"Browsers", "Registers", report.c_str()});
    if (report == "Monthly Sales") return MenuCommand({"Browsers", "Monthly Registers", "Sales"});
    if (report == "Ratios" || report == "Statistics") return MenuCommand({"Data", (report + " ...").c_str()});
    return MenuCommand({"Browsers", report.c_str()});
  }

  // The command of "<popup>><item>" of the main menu.
  int BuiltInCommand(const std::string& path) {
    const size_t cut = path.find('>');
    return MenuCommand({path.substr(0, cut).c_str(), path.substr(cut + 1).c_str()});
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

  // Expects the window a report of the menu opens: Ratios and Statistics
  // are dialogs of their own, the rest browser windows.
  void ExpectReport(const std::string& report, std::vector<std::string>& titles) {
    if (report == "Bank Reconciliation") {
      // Its bank asked first (Union Bank, the only one); closed, it asks
      // for the next, and Cancel ends it.
      host->ExpectPick({model::AccList().FindByName("Union Bank", model::kKindAccount)});
      host->ExpectPick({}, false);
      ExpectWindow(titles);
      return;
    }
    const int dialog = report == "Ratios" ? dlgid::ratio::kDialog
                     : report == "Statistics" ? dlgid::stat::kDialog : 0;
    if (!dialog) return ExpectWindow(titles);
    script.Expect(dialog, [&titles, report](DialogDriver& d) {
      titles.push_back(report);
      Esc(d);
    });
  }

  static browsers::CBrowseDlg& Window(DialogDriver& d) {
    return dynamic_cast<browsers::CBrowseDlg&>(d.dialog());
  }

  // The cursor moved by keys to the row of voucher `id` (Home, then Down).
  static void ToVoucherRow(DialogDriver& d, int32_t id) {
    const browsers::BrRun& run = browsers::Runner().Current()->run;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) d.Key(ui::kVkUp);
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      uint32_t f = 0;
      if (browsers::GetCellInt(run, r, 0, &f) == id && !(f & browsers::kCellBlank)) return;
      d.Key(ui::kVkDown);
    }
    ADD_FAILURE() << "no row of voucher " << id;
  }

  // The cursor moved by keys to the column titled `title`.
  static void ToColumn(DialogDriver& d, const std::string& title) {
    const browsers::BrDef& def = browsers::Runner().Current()->run.def;
    for (int i = 0; i < 10 && Window(d).Col(def.curCol).title != title; ++i) d.Key(ui::kVkRight);
    EXPECT_EQ(Window(d).Col(def.curCol).title, title);
  }

  // Daily Balances of the party cell of the receipt's row in `register`, by
  // the cell's popup. Daily Balances of an account ends in its Monthly
  // Balances, and the register is shown again.
  void DailyBalances(const std::string& registerName, bool opens, std::vector<std::string>& titles) {
    CellBalances(registerName, cmdid::browser::AccDailyBalances, opens, titles);
  }

  // The balances of the party cell of the receipt's row in `register`,
  // chosen from the cell's popup: Daily Balances, or the account's Monthly
  // Balances or ledger (`command`). Refused, the register stays open as it
  // was; allowed, it gives way to the window opened and is shown again
  // afterwards.
  void CellBalances(const std::string& registerName, int command, bool opens, std::vector<std::string>& titles) {
    const int id = ReportCommand(registerName);
    bool stayed = false;
    script.Expect(kBrowser, [this, &stayed](DialogDriver& d) {
      ToVoucherRow(d, receipt);
      ToColumn(d, "Party");
      // The right button on the cell: its popup.
      browsers::CBrowseDlg& w = Window(d);
      const browsers::BrDef& def = browsers::Runner().Current()->run.def;
      d.Mouse(dlgid::browse::Grid, ui::MouseEvent::kRightDown, w.ColumnLeft(def.curCol) + w.Col(def.curCol).pixelWidth / 2,
              w.RowTop(def.curRow) + w.RowHeight() / 2);
      stayed = !d.Ended();
      if (stayed) Esc(d);
    });
    script.ExpectPicker("popup", std::to_string(command));
    if (opens && command == cmdid::browser::AccDailyBalances) {
      script.Expect(dlgid::daily_bal::kDialog, [&titles](DialogDriver& d) {
        titles.push_back(d.dialog().GetWindowText());
        Esc(d);
      });
      // Then the account's Monthly Balances.
      script.Expect(kBrowser, [](DialogDriver& d) { Esc(d); });
    } else if (opens) {
      ExpectWindow(titles);
    }
    // And the register again.
    if (opens) script.Expect(kBrowser, [](DialogDriver& d) { Esc(d); });
    ASSERT_NE(id, 0);
    ASSERT_TRUE(App().Commands().Run(id));
    EXPECT_EQ(stayed, !opens) << (opens ? "the register stayed" : "the register closed");
  }

  // "<browser>><choice>[><vouchers marked or selected>]": Print from the
  // browser's toolbar, the choice of "What to Print", the formats offered.
  void Print(const std::string& target, bool opens, std::vector<std::string>& titles) {
    const size_t a = target.find('>'), b = target.find('>', a + 1);
    const std::string from = target.substr(0, a);
    const std::string choice = target.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    const std::string which = b == std::string::npos ? "" : target.substr(b + 1);
    script.Expect(kBrowser, [this, choice, which](DialogDriver& d) {
      for (const auto& [name, id] : {std::pair{"sale", sale}, std::pair{"receipt", receipt}}) {
        if (which.find(name) == std::string::npos) continue;
        ToVoucherRow(d, id);
        if (choice == "All Marked Vouchers") d.Key(ui::kVkSpace);
      }
      d.PressTool(cmdid::browser::Print);
      Esc(d);
    });
    script.Expect(dlgid::radio_list::kDialog, [choice](DialogDriver& d) {
      for (int i = 0; i < 10 && d.Text(FocusedRadio(d)) != choice; ++i) d.Key(ui::kVkDown);
      EXPECT_EQ(d.Text(FocusedRadio(d)), choice);
      Ok(d);
    });
    if (opens) host->ExpectPick({0, 1});
    const size_t picks = host->picks.size();
    printed.clear();
    ASSERT_TRUE(App().Commands().Run(ReportCommand(from)));
    if (opens) {
      // Only the formats of the vouchers that print are offered.
      EXPECT_EQ(host->picks.size(), picks + 1);
      titles.push_back(Vouchers(printed));
      if (host->picks.size() == picks + 1) {
        EXPECT_EQ(host->picks.back().rows.size(), size_t(std::count(titles.back().begin(), titles.back().end(), ' ') + 1));
      }
    } else {
      EXPECT_EQ(host->picks.size(), picks) << "formats were offered";
      EXPECT_TRUE(printed.empty()) << "something was printed";
    }
  }
  static int FocusedRadio(DialogDriver& d) {
    for (int i = 0; i < 10; ++i)
      if (d.dialog().GetCheck(dlgid::radio_list::FirstRadio + i)) return dlgid::radio_list::FirstRadio + i;
    return dlgid::radio_list::FirstRadio;
  }

  // Export Vouchers from the browser's toolbar into a file of its own.
  void Export(const std::string& from, bool opens, std::vector<std::string>& titles) {
    const std::string file = out / ("export" + std::to_string(++exports) + ".txt");
    script.Expect(kBrowser, [](DialogDriver& d) {
      d.PressTool(cmdid::browser::ExportVouchers);
      Esc(d);
    });
    if (opens) script.ExpectPicker("save", file);
    ASSERT_TRUE(App().Commands().Run(ReportCommand(from)));
    if (opens) {
      ASSERT_TRUE(plat::FileExists(file)) << "nothing was written";
      titles.push_back(Vouchers({testing_support::ReadFileBytes(file)}));
    } else {
      EXPECT_FALSE(plat::FileExists(file)) << "a file was written";
    }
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
          ExpectReport(c.target, titles);
          EXPECT_TRUE(App().Commands().Run(id));
        }
        break;
      }
      case Route::kHotKey:
        shell::HotKeys().slots[kMenuSlot] = shell::HotKeySlot{shell::kHkMenu, ReportCommand(c.target), c.target};
        if (opens) ExpectReport(c.target, titles);
        frame.Key(kMenuKey);
        break;
      case Route::kDailyBalances:
        DailyBalances(c.target, opens, titles);
        break;
      case Route::kMonthlyBalances:
        CellBalances(c.target, cmdid::browser::AccBalances, opens, titles);
        break;
      case Route::kCellLedger:
        CellBalances(c.target, cmdid::browser::AccLedger, opens, titles);
        break;
      case Route::kPrint:
        Print(c.target, opens, titles);
        break;
      case Route::kExport:
        Export(c.target, opens, titles);
        break;
      case Route::kDelete: {
        // Delete on the receipt's row, answered No when it is asked.
        script.Expect(kBrowser, [this](DialogDriver& d) {
          ToVoucherRow(d, receipt);
          d.PressTool(cmdid::browser::DeleteVoucher);
          Esc(d);
        });
        const size_t before = host->MessageIds().size();
        EXPECT_TRUE(App().Commands().Run(ReportCommand(c.target)));
        const std::vector<int> ids = host->MessageIds();
        if (std::find(ids.begin() + std::ptrdiff_t(before), ids.end(), kAskDelete) != ids.end())
          titles.push_back("asked");
        model::VouHdr h;
        EXPECT_TRUE(model::VouList().GetHdr(receipt, h) && !(h.flags & model::kVfDeleted)) << "the receipt was deleted";
        break;
      }
      case Route::kCommandHotKey:
      case Route::kToolbar: {
        // A built-in command ("<popup>><item>") or a report of the menu.
        const bool builtIn = std::string(c.target).find('>') != std::string::npos;
        const int id = builtIn ? BuiltInCommand(c.target) : ReportCommand(c.target);
        EXPECT_NE(id, 0);
        if (opens && builtIn)
          script.Expect(dlgid::users::kDialog, [&titles](DialogDriver& d) {
            titles.push_back(d.dialog().GetWindowText());
            Esc(d);
          });
        else if (opens)
          ExpectReport(c.target, titles);
        if (c.route == Route::kToolbar) {
          EXPECT_EQ(App().Commands().Run(id), opens);
        } else {
          shell::HotKeys().slots[kMenuSlot] = shell::HotKeySlot{shell::kHkMenu, id, c.target};
          frame.Key(kMenuKey);
        }
        break;
      }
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
          // A saved browser the user may not open is not offered.
          EXPECT_EQ(row >= 0, opens) << "the list shows " << c.target;
          if (row >= 0) d.DoubleClick(dlgid::lst_sv_br::List, row);  // as View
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
  testing_support::TempDir out;
  int32_t receipt = -1, sale = -1;
  int exports = 0;
  std::vector<std::string> printed;
};

TEST_F(ReportRightsRoutesTest, EveryRouteToAReportAsksTheRightsItNeeds) {
  MakeCompany();
  host->AllowMessage(kNoAccess);
  host->AllowMessage(kLeftOut);
  host->AllowMessage(1400, core::kIdNo);  // the export without the masters
  host->AllowMessage(kAskDelete, core::kIdNo);
  host->AllowMessage(kReadOnly);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.user) + ", " + RouteName(c.route) + ", " + c.target);
    LogIn(c.user);
    const size_t before = host->MessageIds().size();
    const std::vector<std::string> titles = Take(c);
    const std::vector<int> ids = host->MessageIds();
    const std::vector<int> told(ids.begin() + std::ptrdiff_t(before), ids.end());
    std::vector<int> toldNoExport;
    for (int id : told)
      if (id != 1400) toldNoExport.push_back(id);
    if (c.opens) {
      EXPECT_EQ(titles, std::vector<std::string>{c.opens});
      EXPECT_EQ(toldNoExport, c.told ? std::vector<int>{c.told} : std::vector<int>{});
    } else {
      EXPECT_TRUE(titles.empty());
      // A disabled menu item says it by being disabled, the saved list by
      // leaving the browser out; every other route tells the user once.
      const bool quiet = c.route == Route::kMenu || c.route == Route::kSavedList;
      EXPECT_EQ(toldNoExport, quiet ? std::vector<int>{} : std::vector<int>{c.told ? c.told : kNoAccess});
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
