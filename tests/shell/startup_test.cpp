// The program's start-up path: a company opened after StartApplication
// has its accounts, notes and watches, and the main view shows and pages
// the user's watches.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "browsers/script_set.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/notes/stdrem.h"
#include "model/vouchers/store/voulist.h"
#include "browsers/script_set.h"
#include "model/watch/watch.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/report.h"
#include "script/report_seam.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    core::Global().SetDataPath(data.path());
    core::Global().SetProgramPath(program.path());
    // The program folder holds the built browse script, as an installed one does.
    ASSERT_TRUE(testing_support::InstallBrowseScript(program.path()));
    core::Global().ClearRebuild();
    core::SetPwHashCost(core::PwHashCost::kMinimum);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Global().serverComputer = 1;
  }
  void TearDown() override {
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hooks = core::CCompany::Hooks();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    model::AccList().ClearHooks();
    model::Watch().Clear();
    model::Watch().editSetsDialog = nullptr;
    model::StdRem().Free();
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }
  std::string NewCompany() {
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 3);
    h.name = "Start Traders";
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    EXPECT_EQ(core::Company().Create(h), 1);
    return h.folder;
  }
  int Open(const std::string& folder) { return core::Company().Open(folder); }
  // Three pages; the first holds `items` balances of Cash.
  static void PutPages(int items) {
    model::Watch().editSetsDialog = [items](model::CWatch::Pages& pages, int& count) {
      count = 3;
      for (int p = 0; p < 3; ++p) {
        pages[size_t(p)] = model::WatchPage{};
        pages[size_t(p)].name = "Page " + std::to_string(p + 1);
      }
      for (int i = 0; i < items; ++i) {
        model::WatchItem w = model::CWatch::FreshItem();
        w.kind = model::kWatchAccBal;
        w.acc = model::AccList().FindByName("Cash", -1);
        pages[0].items[size_t(pages[0].count++)] = w;
      }
      return true;
    };
    ASSERT_EQ(model::Watch().EditSets(0), 1);
    model::Watch().editSetsDialog = nullptr;
  }

  testing_support::TempDir data, program;
  testing_support::ScriptedHost host;
};

// Before the fault was mended the program never joined the model's tables:
// a company opened from the start-up path had no accounts and no watches.
TEST_F(StartUpTest, CompanyOpenedAfterStartUpHasItsAccountsAndWatchPages) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  std::string folder = NewCompany();
  ASSERT_EQ(Open(folder), 1);
  EXPECT_GE(model::AccList().FindByName("Cash", -1), 0);
  EXPECT_GE(model::AccList().FindByName("Profit and Loss Account", -1), 0);
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(core::Global().CompanyPath(), "stdrem")));
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(core::Global().CompanyPath(), "prlist")));  // the stock tables
  EXPECT_NE(browsers::Scripts().Browse(), nullptr);  // the browse script loaded with the company
  PutPages(2);
  ASSERT_EQ(model::Watch().Save(), 1);
  core::Company().Close(0);
  model::Watch().Clear();  // what is shown next comes from the file

  ASSERT_EQ(Open(folder), 1);
  ASSERT_EQ(model::Watch().GetPageCount(), 3);
  std::string caption, value;
  ASSERT_EQ(model::Watch().GetItemText(0, caption, value), 1);
  EXPECT_EQ(caption.rfind("Cash balance", 0), 0u) << caption;
  EXPECT_FALSE(value.empty());
}

// Opening a company fills the "Ledger :" list with the current id (0, the
// cash account) selected, without opening a ledger: only the user's own
// choice of an account does.
TEST_F(StartUpTest, CompanyOpenFillsTheLedgerListWithoutOpeningALedger) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  std::vector<std::string> opened;
  app.Frame().hooks.openBrowser = [&](const std::string& group, int32_t) { opened.push_back(group); };
  ASSERT_EQ(Open(NewCompany()), 1);
  ui::testing::FrameDriver frame(app.Frame().Bars());
  frame.Pump(20);
  EXPECT_EQ(app.Frame().Bar().ledger.GetSelId(), model::AccList().FindByName("Cash", -1));
  EXPECT_TRUE(opened.empty()) << opened.front();
  EXPECT_EQ(app.Frame().Bar().GetText(1197), "Cash");
  // The closed lists fit the bar (their layout height is the drop-down's).
  for (int id : {1197, 1249}) EXPECT_LE(app.Frame().Bar().CtrlRect(id).bottom, 20 * 2 + 10) << id;
  app.Frame().hooks.openBrowser = nullptr;
}

// "Turn On All Messages" cleared only the first of the ten words of
// suppression bits.
TEST_F(StartUpTest, TurnOnAllMessagesClearsAllTenSuppressionWords) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  core::ProgCnf& cnf = core::Global().cnf;
  auto& bytes = cnf.Bytes();
  std::fill_n(bytes.begin() + core::ProgCnf::kSuppressOff, 40, uint8_t{0xFF});
  bytes[core::ProgCnf::kSuppressOff + 40] = 0x5A;  // the next field stays
  ASSERT_TRUE(app.Commands().Run(32909));
  for (size_t i = 0; i < 40; ++i) EXPECT_EQ(bytes[core::ProgCnf::kSuppressOff + i], 0) << i;
  EXPECT_EQ(bytes[core::ProgCnf::kSuppressOff + 40], 0x5A);
  bytes[core::ProgCnf::kSuppressOff + 40] = 0;
}

// The program never joined the script set: a company opened without its
// browse script and its watches opened nothing.
TEST_F(StartUpTest, CompanyOpenLoadsTheBrowseScriptAndItsMenus) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  ASSERT_EQ(Open(NewCompany()), 1);
  ASSERT_NE(browsers::Scripts().Browse(), nullptr);
  EXPECT_TRUE(model::Watch().openBrowser && model::Watch().setCurAcc);
  core::Company().Close(0);
}

// A write section's end recomputes the watch values before the panel is drawn.
TEST_F(StartUpTest, SectionEndRefreshesWatchValuesThenTheWindow) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  ASSERT_EQ(Open(NewCompany()), 1);
  PutPages(1);
  int cash = model::AccList().FindByName("Cash", -1);
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  model::AccList().PostAmount(core::Company().hdr.curDate, cash, 125.5, -1, 0);
  section.End();
  std::string caption, value;
  ASSERT_EQ(model::Watch().GetItemText(0, caption, value), 1);
  EXPECT_EQ(value, "125.50 Dr");
}

TEST_F(StartUpTest, WatchPanelShowsPagesAndItsButtonsAct) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  ASSERT_EQ(Open(NewCompany()), 1);
  core::Company().CurUser().shortcutPanel = 0;
  PutPages(20);
  // A window too low for the whole page.
  shell::CMainView& view = app.Frame().View();
  ui::Bitmap surface = ui::Bitmap::Create(1000, 460);
  auto paint = [&] {
    ui::DC dc(surface);
    view.Paint(dc, ui::Rect{0, 0, 1000, 460});
  };
  auto click = [&](const ui::Rect& r) {
    view.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, false);
    paint();
  };
  paint();
  const shell::CMainView::Layout& l = view.LastLayout();
  ASSERT_FALSE(l.shortcuts);
  ASSERT_GT(l.watchRowCount, 0);
  ASSERT_LT(l.watchRowCount, 20);
  const int rows = l.watchRowCount;
  // Scroll down by one, then up again; down stops when the last item shows.
  click(l.scrollDown);
  EXPECT_EQ(model::Watch().GetTop(), 1);
  click(l.scrollUp);
  EXPECT_EQ(model::Watch().GetTop(), 0);
  for (int i = 0; i < 40; ++i) click(l.scrollDown);
  EXPECT_EQ(model::Watch().GetTop(), 20 - rows);
  EXPECT_EQ(l.watchRowCount, rows);
  // The next page starts at its first item; an empty page shows no rows.
  click(l.nextPage);
  EXPECT_EQ(model::Watch().GetCurPage(), 1);
  EXPECT_EQ(model::Watch().GetTop(), 0);
  EXPECT_EQ(l.watchRowCount, 0);
  click(l.nextPage);
  click(l.nextPage);  // the last page: nothing further
  EXPECT_EQ(model::Watch().GetCurPage(), 2);
  click(l.prevPage);
  click(l.prevPage);
  EXPECT_EQ(model::Watch().GetCurPage(), 0);
  // The check box hides the values for this run; the rows stay.
  click(l.valuesBox);
  EXPECT_TRUE(view.WatchValuesHidden());
  EXPECT_EQ(l.watchRowCount, rows);
  // A click on a row opens its item, values hidden or not.
  std::string opened;
  model::Watch().openBrowser = [&](const std::string& name) { opened = name; };
  model::Watch().setCurAcc = [](int) {};
  click(l.watchRows[1]);
  EXPECT_FALSE(opened.empty());
  model::Watch().openBrowser = nullptr;
  model::Watch().setCurAcc = nullptr;
  // The header line edits the current page.
  int edited = 0;
  model::Watch().editSetDialog = [&](model::WatchPage&) { return ++edited, false; };
  click(ui::Rect{l.watchHeader.left, l.watchHeader.top, l.watchHeader.left + 10, l.watchHeader.bottom});
  EXPECT_EQ(edited, 1);
  model::Watch().editSetDialog = nullptr;
}

// The rows that fit: the client height less two bands, the header lines and
// a half row, in rows of one and a half text heights; a page holds 20.
TEST(WatchRowsTest, RowsThatFitFollowTheClientHeight) {
  struct Case {
    int H, rows;
  } const cases[] = {
      {500, 16},   // (500 - 2*69 - 18 - 20 - 13 - 6) = 305 -> 16 rows of 19
      {213, 0},    // 18 pixels: less than a row
      {214, 1},    // 19 pixels: one row
      {150, 0},    // negative room
      {2000, 20},  // more room than a page has items
  };
  for (const Case& c : cases) EXPECT_EQ(shell::WatchRowsThatFit(c.H, 69, 13, 18, 20), c.rows) << c.H;
}

// The scripts' reports reach the report printer only through the seam the
// program joins at start-up; View Report shows the reports viewed. Both go
// with the program.
TEST_F(StartUpTest, ScriptReportsAreJoinedWhileTheProgramRuns) {
  {
    shell::CKorvoApp app;
    core::Joins joins;
    shell::StartApplication(app, joins, false);
    EXPECT_NE(script::GetReportSeam(), nullptr);
    EXPECT_TRUE(printing::Report().showView != nullptr);
  }
  EXPECT_EQ(script::GetReportSeam(), nullptr);
  EXPECT_TRUE(printing::Report().showView == nullptr);
}

}  // namespace

// Text command files reach the program: start-up puts the silent import
// behind the company's hook and account replacement behind the account
// list's, and the two menu commands run their dialogs and file pickers.
TEST_F(StartUpTest, TextCommandFilesExportAndImportThroughTheMenuCommands) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  EXPECT_TRUE(core::Company().hooks.importTxtCmdFile != nullptr);
  EXPECT_TRUE(model::AccList().dialogs.replaceInVouchers != nullptr);
  ASSERT_EQ(Open(NewCompany()), 1);
  for (int id : {32847, 32876}) EXPECT_TRUE(app.Commands().State(id).enabled) << id;

  const std::string out = plat::JoinPath(data.path(), "masters.txt");
  {
    ui::testing::ModalScript script;
    script.Expect(322, [](ui::testing::DialogDriver& d) {
      d.Click(1044);
      d.Click(ui::kIdOk);
    });
    script.ExpectPicker("save", out);
    ASSERT_TRUE(app.Commands().Run(32876));
    EXPECT_TRUE(script.Failures().empty());
  }
  std::ifstream file(out);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Cash"), std::string::npos);

  const std::string in = plat::JoinPath(data.path(), "in.txt");
  std::ofstream(in) << "AccBeg Cmd\n  Name Str Menu Import\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n";
  {
    ui::testing::ModalScript script;
    script.ExpectPicker("open", in);
    script.Expect(339, [](ui::testing::DialogDriver& d) { d.Click(ui::kIdOk); });
    host.AllowMessage(57755);
    ASSERT_TRUE(app.Commands().Run(32847));
    EXPECT_TRUE(script.Failures().empty());
  }
  EXPECT_GE(model::AccList().FindByName("Menu Import", -1), 0);
}
