// The way to a company: the opening screen, Create Company, Select Company,
// Login, Modify and the Data Path list, driven through the real dialogs.
#include <gtest/gtest.h>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/company/password.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "shell/companycmds.h"
#include "shell/datapathdlg.h"
#include "shell/edcompdlg.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "shell/qthost.h"
#include "shell/selcompdlg.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class CompanyDlgsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    previous_ = core::SetHost(&host_);
    core::Global().SetProgramPath(program.path());
    ASSERT_TRUE(testing_support::InstallBrowseScript(program.path()));
    core::Global().SetDataPath(data.path());
    core::Global().cnf = core::ProgCnf::Defaults();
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
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().cnf = core::ProgCnf::Defaults();
    core::SetHost(previous_);
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  // The next dialog is message `id` (its text as the string table has it);
  // `answer` closes it.
  void ExpectMsg(int id, int answer = ui::kIdOk) {
    script.Expect(188, [id, answer](DialogDriver& d) {
      EXPECT_EQ(d.Text(1008), core::FormatMsgId(id)) << "message " << id;
      d.Click(answer);
    });
  }
  // A company made directly (not through the dialogs) in `root`.
  static std::string MakeCompany(const std::string& root, const std::string& name, int firstMonth = 3,
                                 bool consolidated = false) {
    core::Global().SetDataPath(root);
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 5);
    h.name = name;
    h.firstMonth = firstMonth;
    h.isConsol = consolidated ? 1 : 0;
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    EXPECT_EQ(core::Company().Create(h), 1);
    core::Company().Close(0);
    return h.folder;
  }

  testing_support::TempDir data, program;
  shell::CQtHost host_;
  core::Host* previous_ = nullptr;
  ModalScript script;
};

TEST_F(CompanyDlgsTest, CreateFromTheOpeningScreenThenSelectAndLogIn) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::JoinCompany(app, joins);
  shell::StartApplication(app, joins, false);

  script.Expect(110, [](DialogDriver& d) { d.Click(1023); });  // Create Company
  script.Expect(130, [this](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Create New Company");
    EXPECT_EQ(d.Text(1002), "Admin");
    EXPECT_EQ(d.Text(1169), data.path());
    d.SetText(1000, "  Lotus Traders ");
    d.SetText(1281, "7");
    d.Focus(1002);  // leaving the decimals
    EXPECT_EQ(d.Text(1281), "4");
    EXPECT_EQ(d.Text(1358), "1 Rs. = 10000 Paise");
    d.SetText(1281, "2");
    d.Focus(1002);
    d.SetText(1050, "secret");
    d.SetText(1051, "secrex");
    d.Click(ui::kIdOk);  // 57654
    EXPECT_FALSE(d.Ended());
    d.SetText(1051, "SECRET");  // passwords do not depend on case
    d.Click(1225);
    d.Click(ui::kIdOk);  // 57672 answered No
    EXPECT_FALSE(d.Ended());
    d.Click(1225);
    d.Click(ui::kIdOk);
  });
  ExpectMsg(57654);
  ExpectMsg(57672, ui::kIdNo);
  script.Expect(255, [](DialogDriver& d) { d.Click(ui::kIdOk); });  // the welcome
  // One round of the screen (the start-up loop repeats it until a company
  // is open), then the loop ends at once with the welcome.
  ASSERT_TRUE(shell::OpeningScreenOnce(&app));
  ASSERT_TRUE(core::Company().isOpen);
  ASSERT_TRUE(app.RunOpeningScreen());
  core::CCompany& c = core::Company();
  ASSERT_TRUE(c.isOpen);
  EXPECT_EQ(c.hdr.name, "Lotus Traders");
  EXPECT_EQ(c.hdr.digits, 2);
  EXPECT_EQ(c.hdr.isConsol, 0);
  EXPECT_EQ(c.curUser, 0);
  EXPECT_EQ(c.CurUser().name, "Admin");
  EXPECT_EQ(c.CurUser().maskA, uint32_t(core::kRightAdmin));
  EXPECT_TRUE(core::CheckUserPassword(c.CurUser(), "secret"));
  app.Frame().Redraw();
  EXPECT_EQ(app.Frame().Window().Title(), "KORVO [Lotus Traders - Admin]");

  // Select Company with no company open: one company, login, a wrong
  // password first.
  c.Close(0);
  script.Expect(131, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1017), "1 company found");
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "Lotus Traders");
    d.Click(ui::kIdOk);
  });
  script.Expect(284, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Login (Lotus Traders)");
    EXPECT_EQ(d.dialog().GetItemText(1009, d.dialog().GetCurSel(1009)), "Admin");
    d.SetText(1010, "wrong");
    d.Click(ui::kIdOk);
  });
  ExpectMsg(57651);
  script.Expect(284, [](DialogDriver& d) {
    d.SetText(1010, "Secret");
    d.Click(ui::kIdOk);
  });
  bool cancelled = true;
  ASSERT_TRUE(shell::SelectCompanyOnce(cancelled, &app));
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(c.isOpen);
  EXPECT_EQ(c.hdr.name, "Lotus Traders");
}

// A company one of whose table files is missing, or is there but does not
// open, came back to the opening screen without a word. Select Company now
// names the file, and the open changes nothing in the folder.
// Create Company with an empty name, or an empty user name, did nothing
// on OK and said nothing: each is told, its field taken back to.
TEST_F(CompanyDlgsTest, CreateWithAnEmptyNameOrUserNameDidNothingOnOk) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::JoinCompany(app, joins);
  shell::StartApplication(app, joins, false);
  const ui::KeyMods ctrl{true, false, false}, alt{false, false, true};
  script.Expect(110, [](DialogDriver& d) { d.Click(1023); });  // Create Company
  script.Expect(130, [&](DialogDriver& d) {
    EXPECT_EQ(d.FocusId(), 1000);
    d.Key(ui::kVkReturn, ctrl);  // OK with no name
    ASSERT_FALSE(d.Ended());
    d.Key('N', alt);
    d.Type("Lotus Traders");
    d.Key('U', alt);  // the user name, emptied
    d.Key(ui::kVkEnd);
    for (int i = 0; i < 5; ++i) d.Key(ui::kVkBack);
    EXPECT_EQ(d.Text(1002), "");
    d.Key(ui::kVkReturn, ctrl);
    ASSERT_FALSE(d.Ended());
    d.Key('U', alt);
    d.Type("Owner");
    d.Key(ui::kVkReturn, ctrl);
    EXPECT_TRUE(d.Ended());
  });
  ExpectMsg(61732);
  ExpectMsg(61733);
  ASSERT_TRUE(shell::OpeningScreenOnce(&app));
  ASSERT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.name, "Lotus Traders");
  EXPECT_EQ(core::Company().CurUser().name, "Owner");
}

TEST_F(CompanyDlgsTest, CompanyWithAMissingOrUnopenableFileFailedSilently) {
  shell::CKorvoApp app;
  core::Joins joins;
  shell::JoinCompany(app, joins);
  shell::StartApplication(app, joins, false);
  const std::string folder = MakeCompany(data.path(), "Lotus Traders");
  core::CCompany& c = core::Company();
  ASSERT_EQ(c.Open(folder), 1);  // the files an open makes are there
  c.Close(0);
  const std::string dir = data / folder;
  // Every entry and every file's bytes; the commit counter moves with any
  // write section, so only its size counts.
  auto listing = [&] { return testing_support::FolderListing(dir, "commits"); };
  struct Case {
    const char* file;
    bool folderInstead;  // a folder in place of the file: there, but it does not open
    int msg;
  } const cases[] = {
      {"prlist", false, core::kMsgFileMissing},   {"voulist", false, core::kMsgFileMissing},
      {"batchOs", false, core::kMsgFileMissing},  {"pkggrp", false, core::kMsgFileMissing},
      {"groups", true, core::kMsgFileWontOpen},  {"prNames", true, core::kMsgFileWontOpen},
      // The use counts of the cash counters and of the custom voucher types,
      // and the custom fields' values, were refused without a word.
      {"cccnt", true, core::kMsgFileWontOpen},   {"cuscnt", true, core::kMsgFileWontOpen},
      {"cusdata", false, core::kMsgFileMissing}, {"cusdata", true, core::kMsgFileWontOpen},
  };
  const std::string keep = data / "kept";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    const std::string path = plat::JoinPath(dir, k.file);
    ASSERT_TRUE(plat::RenameFile(path, keep));
    if (k.folderInstead) {
      ASSERT_TRUE(plat::MakePath(path));
    }
    const std::string before = listing();
    script.Expect(131, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "Lotus Traders");
      d.Click(ui::kIdOk);
    });
    script.Expect(188, [&k](DialogDriver& d) {
      EXPECT_EQ(d.Text(1008), core::FormatMsgId(k.msg, k.file));
      d.Key(ui::kVkReturn);
    });
    bool cancelled = true;
    EXPECT_FALSE(shell::SelectCompanyOnce(cancelled, &app));
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(c.isOpen);
    EXPECT_EQ(listing(), before);
    if (k.folderInstead) {
      ASSERT_TRUE(plat::RemoveTree(path));
    }
    ASSERT_TRUE(plat::RenameFile(keep, path));
  }
  // Whole again, it opens (no login asked from the menu's own path here).
  ASSERT_EQ(c.Open(folder), 1);
}

// A company made by the benches' generator (only the books and the voucher
// store joined) opens through Select Company (its one user has no password).
TEST_F(CompanyDlgsTest, GeneratedBooksDidNotOpenThroughSelectCompany) {
  bookgen::Books b;
  ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, b), 1);
  core::Company().Close(0);
  bookgen::GeneratedJoins().Reset();  // the program's join fills what the generator did
  shell::CKorvoApp app;
  core::Joins joins;
  shell::JoinCompany(app, joins);
  shell::StartApplication(app, joins, false);
  script.Expect(131, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "Generated Books");
    d.Click(ui::kIdOk);
  });
  bool cancelled = true;
  EXPECT_TRUE(shell::SelectCompanyOnce(cancelled, &app));
  EXPECT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.name, "Generated Books");
}

// Select Company by keys: Enter opened the Data Path dialog (the Change
// button had the first focus) and did nothing on a row chosen with the
// arrows. The list has the first focus; Enter on a row chooses its company
// (which the select command then opens).
TEST_F(CompanyDlgsTest, EnterOnTheRowChosenChoosesThatCompany) {
  MakeCompany(data.path(), "Alpha Mills");
  const std::string zenith = MakeCompany(data.path(), "Zenith Stores");
  script.Expect(131, [](DialogDriver& d) {
    EXPECT_EQ(d.FocusId(), 1004);
    ASSERT_EQ(d.dialog().GetRowCount(1004), 2);
    d.Key(ui::kVkHome);
    d.Key(ui::kVkDown);
    EXPECT_EQ(d.dialog().GetSelRow(1004), 1);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended()) << "Enter on the row did nothing";
  });
  shell::CSelCompDlg dlg;
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.m_folder, zenith);
}

TEST_F(CompanyDlgsTest, CounterTextsAndFoldersNotListed) {
  EXPECT_EQ(shell::CSelCompDlg::CounterText(0), "No companies found");
  EXPECT_EQ(shell::CSelCompDlg::CounterText(1), "1 company found");
  EXPECT_EQ(shell::CSelCompDlg::CounterText(2), "2 companies found");

  // An empty data folder: OK does nothing.
  script.Expect(131, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1017), "No companies found");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Click(ui::kIdCancel);
  });
  shell::CSelCompDlg empty;
  EXPECT_EQ(empty.DoModal(), ui::kIdCancel);

  std::string a = MakeCompany(data.path(), "Zenith Stores");
  MakeCompany(data.path(), "Alpha Mills", 3, true);
  // A copy under a 13-character name is not listed, nor a folder without a
  // whole header.
  std::string longName = "abcdefghi.cmp";
  ASSERT_EQ(longName.size(), 13u);
  ASSERT_TRUE(plat::MakePath(data / longName));
  testing_support::WriteFileBytes(data / (longName + "/company"),
                                  testing_support::ReadFileBytes(data / (a + "/company")));
  ASSERT_TRUE(plat::MakePath(data / "short.cmp"));
  testing_support::WriteFileBytes(data / "short.cmp/company", std::string(100, '\0'));

  script.Expect(131, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1017), "2 companies found");
    ui::Dialog& g = d.dialog();
    ASSERT_EQ(g.GetRowCount(1004), 2);
    EXPECT_EQ(g.GetCell(1004, 0, 1), "Alpha Mills");  // sorted by name
    EXPECT_EQ(g.GetCell(1004, 0, 0), "Consolidated");
    EXPECT_EQ(g.GetCell(1004, 1, 0), "");
    EXPECT_EQ(g.GetCell(1004, 1, 2), "2025-2025");
    d.Select(1004, 1);
    d.Click(1331);
    d.Click(ui::kIdOk);
  });
  shell::CSelCompDlg all;
  ASSERT_EQ(all.DoModal(), ui::kIdOk);
  EXPECT_EQ(all.m_folder, a);
  EXPECT_TRUE(all.m_readOnly);
  EXPECT_EQ(core::Global().cnf.LastCompany(), a);

  // Mode 0 leaves the consolidated company out; the last choice is selected.
  script.Expect(131, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1017), "1 company found");
    EXPECT_EQ(d.dialog().GetSelRow(1004), 0);
    d.Click(ui::kIdCancel);
  });
  shell::CSelCompDlg plain(0);
  plain.DoModal();
}

TEST_F(CompanyDlgsTest, LastVoucherDateFollowsTheCompanysFormat) {
  core::CompHdr h;
  h.bookStart = 2025;
  h.booksCount = 36;
  h.lastVouDate = core::MakeDate(14, 4);  // 4 March 2026
  EXPECT_EQ(shell::CSelCompDlg::LastDateText(h), "04/03/2026");
  h.dateFormat = 1;
  EXPECT_EQ(shell::CSelCompDlg::LastDateText(h), "03/04/2026");
  EXPECT_EQ(shell::CSelCompDlg::YearsText(h), "2025-2027");
  // A damaged header's base year: no sum past what a year holds.
  h.bookStart = 2147483647;
  EXPECT_EQ(shell::CSelCompDlg::LastDateText(h), "(a date out of range)");
}

TEST_F(CompanyDlgsTest, ModifyInTheFourthYearKeepsTheYear) {
  std::string folder = MakeCompany(data.path(), "Fourth Year Co");
  core::CCompany& c = core::Company();
  ASSERT_EQ(c.Open(folder), 1);
  core::CompHdr copy = c.hdr;
  copy.firstMonth = 3 + 36;  // April of the fourth year
  c.hdr.firstMonth = copy.firstMonth;
  script.Expect(130, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Edit Company");
    EXPECT_FALSE(d.dialog().IsEnabled(1281));
    EXPECT_FALSE(d.dialog().IsEnabled(1225));
    EXPECT_FALSE(d.dialog().IsEnabled(1873));
    EXPECT_EQ(d.dialog().GetCurSel(1003), 3);
    d.Select(1003, 6);  // July
    d.Click(ui::kIdOk);
  });
  shell::CEdCompDlg dlg(copy, false);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(copy.firstMonth, 36 + 6);
}

TEST_F(CompanyDlgsTest, CurrencySampleClampsTheDecimals) {
  struct Case {
    int decimals;
    const char* sample;
  } cases[] = {{0, "1 $ = 1 c"}, {2, "1 $ = 100 c"}, {4, "1 $ = 10000 c"}, {7, "1 $ = 10000 c"}, {-3, "1 $ = 1 c"}};
  for (const Case& k : cases) EXPECT_EQ(shell::CEdCompDlg::CurrencySample("$", k.decimals, "c"), k.sample);
}

TEST_F(CompanyDlgsTest, DataPathListAddsDeletesAndKeepsTheDefault) {
  testing_support::TempDir other, third;
  core::ProgCnf& cnf = core::Global().cnf;
  cnf.SetDataFolderCount(0);  // made 1 at opening
  cnf.SetDefaultDataFolder(7);  // beyond the count: row 0
  script.ExpectPicker("folder", third.path());
  script.Expect(311, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    ASSERT_EQ(g.GetCount(1004), 1);
    EXPECT_EQ(g.GetItemText(1004, 0), "KORVO Path (" + core::Global().DefaultDataFolder() + ")");
    d.SetText(1169, other.path());
    d.Click(1013);
    d.Click(1013);  // a duplicate is refused
    d.SetText(1169, "relative/path");
    d.Click(1013);  // unusable
    EXPECT_EQ(g.GetCount(1004), 2);
    d.Click(1201);
    EXPECT_EQ(d.Text(1169), third.path());
    d.Click(1013);
    ASSERT_EQ(g.GetCount(1004), 3);
    d.Select(1004, 2);
    d.Click(1879);
    EXPECT_EQ(d.Text(1449), third.path());
    d.Select(1004, 1);
    d.Click(1015);  // the default moves up with its row
    EXPECT_EQ(g.GetCount(1004), 2);
    EXPECT_EQ(d.Text(1449), third.path());
    d.Select(1004, 0);
    d.Click(1015);  // row 0 stays
    EXPECT_EQ(g.GetCount(1004), 2);
    d.Select(1004, 1);
    d.Click(ui::kIdOk);
  });
  shell::CDataPathDlg dlg;
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.m_path, third.path());
  EXPECT_EQ(cnf.DataFolderCount(), 2);
  EXPECT_EQ(cnf.DefaultDataFolder(), 1);
  EXPECT_EQ(cnf.DataFolder(1), third.path());
  core::ProgCnf saved;
  ASSERT_EQ(core::ReadCnf(core::Global().CnfPath(), saved), 1);
  EXPECT_EQ(saved.DataFolder(1), third.path());
}

}  // namespace
