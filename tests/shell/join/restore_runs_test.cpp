// Archives carrying what runs by itself when their company is opened (a
// company script with handlers, files waiting in "autoimp", also behind the
// rights of user 0), restored as a person pressing Enter at each question:
// nothing of it runs, the company here, every other company and the
// program folder stay byte for byte; Yes restores what the question said.
// The check's own child stopped or killed says the check did not finish.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/company/comphdr.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/voulist.h"
#include "shell/open_check.h"
#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/run_tool.h"
#include "tools/ksc/compiler.h"

namespace restore_runs_test {

using bkup_test::Snapshot;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kRuns = 61716, kChanges = 61625, kRestored = 61321, kUnfinished = 61715, kOpened = 61318;

// An import adding one account, as a waiting file holds it.
constexpr const char* kImport = "AccBeg Cmd\n  Name Str Imported Later\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n";

class RestoreRunsTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    data = core::Global().DataPath();
    drive = dir.path() + "/drive";
    plat::MakePath(exchange::CBkup::BackupDest(drive));
    ui.drive = drive;
    bkup.ui = &ui;
    ASSERT_EQ(OpenNewCompany("Other Traders"), 1);
    otherFolder = core::Company().hdr.folder;
    core::Company().Close(0);
    ASSERT_EQ(OpenNewCompany("Run Traders"), 1);
    folder = core::Company().hdr.folder;
    comp = plat::JoinPath(data, folder);
    ui.archive = exchange::CBkup::Stem(folder) + ".bku";
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    const int rent = bookgen::AddLedgerAccount("Rent", model::kGrpExpIndirect);
    const int capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
    section.End();
    for (int day = 1; day <= 3; ++day) {
      model::CVoucher v(0);
      model::CVouList::InitVoucher(v);
      v.hdr.type = model::kVtJournal;
      v.hdr.date = core::MakeDate(core::Company().hdr.firstMonth, day);
      v.hdr.next = -1;
      bookgen::VouGen::Line(v, rent, 100.0 * day);
      bookgen::VouGen::Line(v, capital, -100.0 * day);
      ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    }
    core::Company().Close(0);
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", comp, dir.path() + "/sound"}, out), 0) << out;
  }

  // The company copied aside, changed there by `change`, and backed up from
  // there by the program's own backup.
  void BackUpChanged(const std::function<void(const std::string& staged)>& change) {
    const std::string staged = plat::JoinPath(dir.path() + "/staged", folder);
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"rm", "-rf", dir.path() + "/staged"}, out), 0) << out;
    plat::MakePath(dir.path() + "/staged");
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", dir.path() + "/sound", staged}, out), 0) << out;
    change(staged);
    ASSERT_EQ(bkup.BackupComp(exchange::CBkup::BackupDest(drive), staged, exchange::CBkup::Stem(folder), folder, 1), 1);
  }

  // Everything a restore could touch: the data root (this company, the
  // other, any scratch folder) and the program folder's own files.
  std::vector<std::pair<std::string, std::string>> Everything() {
    auto all = Snapshot(data);
    for (const std::string& f : plat::ListFolder(programDir.path(), "*"))
      all.push_back({"program/" + f, ReadFileBytes(plat::JoinPath(programDir.path(), f))});
    return all;
  }

  // The restore answered as a person pressing Enter at every question: each
  // is a question whose default is No. The ids asked.
  std::vector<int> RestoreByEnter(std::string* said = nullptr) {
    testing_support::ScriptedHost answers;
    answers.AllowMessage(kRuns, core::kIdNo);
    answers.AllowMessage(kChanges, core::kIdNo);
    EXPECT_EQ(bkup.Restore(), 0);
    for (const auto& s : answers.seen()) {
      EXPECT_TRUE(s.style & core::kMbDefButton2) << "not No by default: " << s.text;
      if (said && s.id == kRuns) *said = s.text;
    }
    return answers.MessageIds();
  }

  testing_support::TempDir dir;
  std::string data, drive, folder, otherFolder, comp;
  bkup_test::ScriptedUi ui;
  exchange::CBkup bkup;
};

// The archive's user 0 may not import (read only); user 1 is its
// administrator. The check imported as user 0, which returned at once, so
// the restore asked nothing and the first open as user 1 took the file in.
TEST_F(RestoreRunsTest, AutoImportBehindUserZerosRightsIsAskedAndEnterRunsNothing) {
  {
    ASSERT_EQ(core::Company().Open(folder), 1);
    core::CompHdr& h = core::Company().hdr;
    h.users[1] = h.users[0];
    h.users[1].name = "Boss";
    core::ApplyPreset(h.users[0], core::kPresetReadOnly);
    core::Company().Close(0);
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"rm", "-rf", dir.path() + "/sound"}, out), 0) << out;
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", comp, dir.path() + "/sound"}, out), 0) << out;
  }
  BackUpChanged([](const std::string& s) { WriteFileBytes(plat::JoinPath(s, "autoimp/waiting.imp"), kImport); });
  const auto before = Everything();
  std::string said;
  EXPECT_EQ(RestoreByEnter(&said), std::vector<int>{kRuns});
  EXPECT_NE(said.find("'waiting.imp'"), std::string::npos) << said;
  EXPECT_EQ(Everything(), before);
  // With Yes the company is restored as its first open leaves it: the file
  // imported, as the question said.
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRuns, core::kIdYes);
  answers.ExpectMessage(kChanges, core::kIdYes);
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(comp, "autoimp/waiting.imp")));
  ASSERT_EQ(core::Company().Open(folder, {.user = 1}), 1);
  EXPECT_GE(model::AccList().FindByName("Imported Later", model::kKindAccount), 0);
}

// A voucher waiting in "autoimp" (an account and a contra of 777.00), of a
// company whose user 0 may not import or add it: the check imported as
// user 0, whose rights refused the voucher, and the import's question "Do
// you want to continue import?" refused the backup as one that does not
// open as it was backed up (61318), while user 1's open imported it. The
// check imports as a user of the company who may import, restored into an
// empty folder: the question names the file; Enter restores nothing; Yes
// restores the company as that user's open leaves it.
constexpr const char* kContraImport =
    "AccBeg Cmd\n  Name Str Imported Bank\n  ParentGrp Grp Bank Accounts\nAccEnd Cmd\n"
    "VouBeg Cmd\n  Date Date 05/04/2025\n  Voutype vtype Contra\n"
    "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 777.0000\n  AccSplEnd Cmd\n"
    "  AccSplBeg Cmd\n    Acc Acc Imported Bank\n    Amt Amt -777.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";

struct ImportRightsCase {
  const char* name;
  int user1;          // user 1's preset; -1: user 0 is the only user
  bool user1Imports;  // user 1 given the right to import besides
  const char* named;  // what the question says of the file
  std::vector<int> asked;  // with Yes to each question
  const char* left;   // what "autoimp" holds once restored
  int32_t vouchers;   // opened as the last user
};

class ImportRightsTest : public RestoreRunsTest, public testing::WithParamInterface<ImportRightsCase> {};

TEST_P(ImportRightsTest, CheckImportsAsAUserWhoMayImport) {
  const ImportRightsCase& c = GetParam();
  {
    ASSERT_EQ(core::Company().Open(folder), 1);
    core::CompHdr& h = core::Company().hdr;
    if (c.user1 >= 0) {
      h.users[1] = h.users[0];
      h.users[1].name = "Boss";
      core::ApplyPreset(h.users[1], c.user1);
      if (c.user1Imports) h.users[1].maskA |= core::kRightImport;
    }
    core::ApplyPreset(h.users[0], core::kPresetReadOnly);
    core::Company().Close(0);
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"rm", "-rf", dir.path() + "/sound"}, out), 0) << out;
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", comp, dir.path() + "/sound"}, out), 0) << out;
  }
  BackUpChanged([](const std::string& s) { WriteFileBytes(plat::JoinPath(s, "autoimp/contra.imp"), kContraImport); });
  ASSERT_EQ(bkup.RemoveDir(comp), 1);
  const auto before = Everything();
  std::string said;
  EXPECT_EQ(RestoreByEnter(&said), std::vector<int>{kRuns});
  EXPECT_NE(said.find(c.named), std::string::npos) << said;
  EXPECT_EQ(Everything(), before);
  EXPECT_FALSE(plat::FileExists(comp));

  testing_support::ScriptedHost answers;
  for (const int id : c.asked) answers.ExpectMessage(id, id == kRestored ? core::kIdOk : core::kIdYes);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(answers.MessageIds(), c.asked);
  EXPECT_EQ(plat::ListFolder(plat::JoinPath(comp, "autoimp"), "*"),
            c.left[0] ? std::vector<std::string>{c.left} : std::vector<std::string>{});
  ASSERT_EQ(core::Company().Open(folder, {.user = c.user1 >= 0 ? 1 : 0}), 1);
  ASSERT_EQ(model::VouList().VouCount(), c.vouchers);
  if (c.vouchers == 4) {
    model::CVoucher v(0);
    ASSERT_EQ(model::VouList().Read(3, v, model::kVpAll), 1);
    EXPECT_EQ(v.hdr.type, model::kVtContra);
    ASSERT_EQ(v.hdr.cASplit, 2);
    EXPECT_EQ(v.lines[0].amt, 777.0);
    EXPECT_EQ(v.lines[1].acc, model::AccList().FindByName("Imported Bank", model::kKindAccount));
  } else {
    EXPECT_LT(model::AccList().FindByName("Imported Bank", model::kKindAccount), 0);
  }
  core::Company().Close(0);
}

INSTANTIATE_TEST_SUITE_P(
    Users, ImportRightsTest,
    testing::Values(
        ImportRightsCase{"AdministratorBesideUserZero", core::kPresetAdmin, false,
                         "1 file waiting to be imported into its books at its first open: 'contra.imp'.",
                         {kRuns, kChanges, kRestored}, "", 4},
        ImportRightsCase{"ImporterWhoMayAddNoVoucher", core::kPresetOperator, true,
                         "The file 'autoimp/contra.imp' waiting to be imported at the company's first open does not "
                         "import whole (that open would stop there, or ask whether to go on): the restore sets it "
                         "aside as 'autoimp/contra.err' with the books as they were before it.",
                         {kRuns, kRestored}, "contra.err", 3},
        ImportRightsCase{"NoUserMayImport", -1, false,
                         "1 file waiting to be imported into its books at its first open: 'contra.imp'.",
                         {kRuns, kRestored}, "contra.imp", 3}),
    [](const testing::TestParamInfo<ImportRightsCase>& i) { return std::string(i.param.name); });

// A waiting file that does not import refused the whole restore, while the
// open puts the books back as they were before it, renames it ".err" and
// goes on. The check does as the open does and the question names it.
TEST_F(RestoreRunsTest, AutoImportThatFailsIsSetAsideAsTheOpenDoesAndNamed) {
  BackUpChanged([](const std::string& s) {
    WriteFileBytes(plat::JoinPath(s, "autoimp/broken.imp"),
                   "AccBeg Cmd\n  Name Str Half Written\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\nAccBeg Cmd\n");
    WriteFileBytes(plat::JoinPath(s, "autoimp/waiting.imp"), kImport);
  });
  const auto before = Everything();
  std::string said;
  EXPECT_EQ(RestoreByEnter(&said), std::vector<int>{kRuns});
  EXPECT_NE(said.find("The file 'autoimp/broken.imp' waiting to be imported at the company's first open does not "
                      "import whole (that open would stop there, or ask whether to go on): the restore sets it "
                      "aside as 'autoimp/broken.err' with the books as they were before it."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("'waiting.imp'"), std::string::npos) << said;
  EXPECT_EQ(Everything(), before);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRuns, core::kIdYes);
  answers.ExpectMessage(kChanges, core::kIdYes);
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(answers.MessageIds(), (std::vector<int>{kRuns, kChanges, kRestored}));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(comp, "autoimp/broken.imp")));
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(comp, "autoimp/broken.err")));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(comp, "autoimp/waiting.imp")));
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_GE(model::AccList().FindByName("Imported Later", model::kKindAccount), 0);
  EXPECT_LT(model::AccList().FindByName("Half Written", model::kKindAccount), 0);
  core::Company().Close(0);
}

// A failing waiting file whose ".err" name the backup already held: the
// restore renamed it over that file, losing what had been set aside there
// before, without a word. The one held is kept and the new one is set aside
// beside it, named in the question; the check's copy and the restored
// company agree on it.
TEST_F(RestoreRunsTest, SetAsideKeepsAnErrTheBackupHeldAndNamesTheNewOne) {
  BackUpChanged([](const std::string& s) {
    WriteFileBytes(plat::JoinPath(s, "autoimp/broken.err"), "set aside before the backup");
    WriteFileBytes(plat::JoinPath(s, "autoimp/broken.imp"),
                   "AccBeg Cmd\n  Name Str Half Written\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\nAccBeg Cmd\n");
  });
  const auto before = Everything();
  std::string said;
  EXPECT_EQ(RestoreByEnter(&said), std::vector<int>{kRuns});
  EXPECT_NE(said.find("the restore sets it aside as 'autoimp/broken-2.err'"), std::string::npos) << said;
  EXPECT_EQ(Everything(), before);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRuns, core::kIdYes);
  answers.AllowMessage(kChanges, core::kIdYes);
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(comp, "autoimp/broken.err")), "set aside before the backup");
  EXPECT_NE(ReadFileBytes(plat::JoinPath(comp, "autoimp/broken-2.err")).find("Half Written"), std::string::npos);
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(comp, "autoimp/broken.imp")));
}

// A failing waiting file named in upper case: the check set it aside as the
// open does, but the restore looked for '.imp' in lower case only and
// refused for good as a check that did not finish.
TEST_F(RestoreRunsTest, UpperCaseWaitingFileThatFailsIsSetAsideNotUnfinished) {
  BackUpChanged([](const std::string& s) {
    WriteFileBytes(plat::JoinPath(s, "autoimp/BROKEN.IMP"),
                   "AccBeg Cmd\n  Name Str Half Written\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\nAccBeg Cmd\n");
  });
  const auto before = Everything();
  std::string said;
  EXPECT_EQ(RestoreByEnter(&said), std::vector<int>{kRuns});
  EXPECT_NE(said.find("'autoimp/BROKEN.IMP'"), std::string::npos) << said;
  EXPECT_NE(said.find("'autoimp/BROKEN.err'"), std::string::npos) << said;
  EXPECT_EQ(Everything(), before);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRuns, core::kIdYes);
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(answers.MessageIds(), (std::vector<int>{kRuns, kRestored}));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(comp, "autoimp/BROKEN.IMP")));
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(comp, "autoimp/BROKEN.err")));
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_LT(model::AccList().FindByName("Half Written", model::kKindAccount), 0);
  core::Company().Close(0);
}

// A failing waiting file of a name hundreds of characters long was shown
// whole, twice, in the question. It is shown shortened in its middle.
TEST_F(RestoreRunsTest, LongWaitingFileNameIsShortenedInTheQuestion) {
  const std::string stem = "Invoices-from-the-north-warehouse-" + std::string(150, 'x') + "-end-of-march";
  BackUpChanged([&](const std::string& s) {
    WriteFileBytes(plat::JoinPath(s, "autoimp/" + stem + ".imp"), "NoSuchBlock Cmd\n");
  });
  std::string said;
  EXPECT_EQ(RestoreByEnter(&said), std::vector<int>{kRuns});
  EXPECT_EQ(said.find(stem), std::string::npos) << said;
  // 60 characters: the first 28, "...", the last 28.
  const std::string shown = "'autoimp/Invoices-from-the-no...xxxxxxxxxxx-end-of-march.imp'";
  EXPECT_NE(said.find("The file " + shown + " waiting to be imported"), std::string::npos) << said;
  EXPECT_NE(said.find("as 'autoimp/Invoices-from-the-no...xxxxxxxxxxx-end-of-march.err'"), std::string::npos) << said;
}

// A company script whose company-open handler writes an import into the
// other company's "autoimp": restored with no question, the first open
// planted it there. Now it is named; Enter restores nothing and the check
// ran none of it; after Yes the open runs it, as the question said.
TEST_F(RestoreRunsTest, CompanyScriptWritingIntoAnotherCompanyIsNamedAndEnterRunsNothing) {
  const std::string source = std::string(R"(
var file f;
var string p;
var boolean ok;
on load { p = GetAutoImportFile(")") + otherFolder + R"("); }
on companyopen {
  p = GetAutoImportFile(")" + otherFolder + R"(");
  ok = fileopenwrite(f, p);
  fileWriteStringLn(f, "AccBeg Cmd");
  fileWriteStringLn(f, "  Name Str Planted By Script");
  fileWriteStringLn(f, "  ParentGrp Grp Sundry Debtors");
  fileWriteStringLn(f, "AccEnd Cmd");
  fileclose(f);
}
)";
  script::KsbFile ksb;
  std::string error;
  ASSERT_TRUE(ksc::Compile(source, "company", &ksb, &error)) << error;
  const std::vector<uint8_t> bytes = ksb.Serialize();
  BackUpChanged([&](const std::string& s) {
    WriteFileBytes(plat::JoinPath(s, "company.ksb"), std::string(bytes.begin(), bytes.end()));
  });
  const std::string otherImports = plat::JoinPath(data, otherFolder + "/autoimp");
  const auto before = Everything();
  std::string said;
  EXPECT_EQ(RestoreByEnter(&said), std::vector<int>{kRuns});
  EXPECT_NE(said.find("when the company is opened"), std::string::npos) << said;
  EXPECT_EQ(Everything(), before);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRuns, core::kIdYes);
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(plat::ListFolder(otherImports, "*"), std::vector<std::string>{}) << "the check ran the script";
  ASSERT_EQ(core::Company().Open(folder), 1);
  core::Company().Close(0);
  EXPECT_EQ(plat::ListFolder(otherImports, "*.imp").size(), 1u) << "the question named what does not run";
}

// 300 empty files waiting: a safety backup per file (the company closed and
// reopened each time, and a rebuild after each) took minutes, near the
// check's limit. They are named,
// and the check takes about as long as for one.
TEST_F(RestoreRunsTest, ManyEmptyWaitingFilesAreNamedAndCheckedQuickly) {
  BackUpChanged([](const std::string& s) {
    char name[32];
    for (int i = 0; i < 300; ++i) {
      std::snprintf(name, sizeof name, "autoimp/a%05d.imp", i);
      WriteFileBytes(plat::JoinPath(s, name), "");
    }
  });
  const auto before = Everything();
  const auto start = std::chrono::steady_clock::now();
  std::string said;
  const std::vector<int> asked = RestoreByEnter(&said);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), kRuns);
  EXPECT_NE(said.find("300 files"), std::string::npos) << said;
  EXPECT_LT(took, std::chrono::seconds(30));
  EXPECT_EQ(Everything(), before);
}

// 60 waiting files that do not import (one in 20 adds an account, then
// ends inside a block; the rest stop at their first line) and one among
// them that does: the check ran its whole
// child again for each file that failed, so the time grew with the count
// of files and the limit came near. Now one child run checks them all: the
// failures set aside and named, the good one named as what would run.
TEST_F(RestoreRunsTest, ManyFailingWaitingFilesAreCheckedInOneRun) {
  constexpr int kBad = 60;
  BackUpChanged([](const std::string& s) {
    char name[32], text[160];
    for (int i = 0; i < kBad; ++i) {
      std::snprintf(name, sizeof name, "autoimp/a%05d.imp", i);
      std::snprintf(text, sizeof text,
                    i % 20 ? "NoSuchBlock Cmd %d\n"
                           : "AccBeg Cmd\n  Name Str Half %d\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\nAccBeg Cmd\n",
                    i);
      WriteFileBytes(plat::JoinPath(s, name), text);
    }
    WriteFileBytes(plat::JoinPath(s, "autoimp/a00030g.imp"), kImport);
  });
  // Yes to each question (Enter leaving all as it was is shown above, for
  // a failing file among good ones): what the question said, then what
  // was restored.
  const int runsBefore = shell::OpenCheckChildRuns();
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRuns, core::kIdYes);
  answers.ExpectMessage(kChanges, core::kIdYes);
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(shell::OpenCheckChildRuns() - runsBefore, 1);
  ASSERT_FALSE(answers.seen().empty());
  const std::string said = answers.seen().front().text;
  // One sentence for them all, then the first ten names: it was the same
  // long sentence ten times, and "1 files".
  EXPECT_NE(said.find("1 file waiting to be imported into its books at its first open: 'a00030g.imp'."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("60 files waiting to be imported at the company's first open do not import whole (that open "
                      "would stop at each, or ask whether to go on): the restore sets each aside under a name "
                      "ending in '.err', beside any file set aside there before, with the books as they were before "
                      "it. They are: 'a00000.imp' as 'a00000.err', 'a00001.imp' as 'a00001.err', "),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("'a00009.imp' as 'a00009.err', ...."), std::string::npos) << said;
  EXPECT_EQ(said.find("a00010.imp"), std::string::npos) << "past ten, no more names";
  EXPECT_EQ(said.find("does not import"), std::string::npos) << "a sentence a file";
  EXPECT_EQ(plat::ListFolder(plat::JoinPath(comp, "autoimp"), "*.imp"), std::vector<std::string>{});
  EXPECT_EQ(plat::ListFolder(plat::JoinPath(comp, "autoimp"), "*.err").size(), size_t(kBad));
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_GE(model::AccList().FindByName("Imported Later", model::kKindAccount), 0);
  for (const char* half : {"Half 0", "Half 20", "Half 40"})
    EXPECT_LT(model::AccList().FindByName(half, model::kKindAccount), 0) << half << " was not put back";
  core::Company().Close(0);
}

// A company of several megabytes and a hundred waiting files that stop at
// their first line, one good file among them: every failure read every
// file of the company and of its kept copy, and every good file copied it
// all again, so a large company ran into the check's limit. Now what the
// check moves is about one copy of the company, whatever the count.
TEST_F(RestoreRunsTest, FailingFilesThatWriteNothingDoNotReadTheCompanyEachTime) {
  int64_t size = 0;
  BackUpChanged([&size](const std::string& s) {
    WriteFileBytes(plat::JoinPath(s, "ballast.dat"), std::string(4 << 20, 'b'));
    size = plat::TreeBytes(s);
    char name[32], text[64];
    for (int i = 0; i < 100; ++i) {
      std::snprintf(name, sizeof name, "autoimp/a%05d.imp", i);
      std::snprintf(text, sizeof text, "NoSuchBlock Cmd %d\n", i);
      WriteFileBytes(plat::JoinPath(s, name), text);
    }
    WriteFileBytes(plat::JoinPath(s, "autoimp/a00050g.imp"), kImport);
  });
  ASSERT_GT(size, int64_t(4 << 20));
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRuns, core::kIdYes);
  answers.ExpectMessage(kChanges, core::kIdYes);
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  // The first keep copies it all once; the rest is the good file's change.
  EXPECT_GE(shell::OpenCheckBytesMoved(), size);
  EXPECT_LT(shell::OpenCheckBytesMoved(), 2 * size);
  EXPECT_EQ(plat::ListFolder(plat::JoinPath(comp, "autoimp"), "*.err").size(), 100u);
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_GE(model::AccList().FindByName("Imported Later", model::kKindAccount), 0);
  core::Company().Close(0);
}

// The check's child could not keep its copy aside (a full disk): the
// restore said the company in the backup does not open as it was backed
// up. It says the check did not finish here, and nothing is touched.
TEST_F(RestoreRunsTest, CopyThatCannotBeKeptAsideIsNotCalledABackupThatDoesNotOpen) {
  BackUpChanged([](const std::string& s) {
    WriteFileBytes(plat::JoinPath(s, "autoimp/broken.imp"), "NoSuchBlock Cmd\n");
  });
  const auto before = Everything();
  shell::OpenCheckFailKeptCopy() = true;
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kUnfinished);
  EXPECT_EQ(bkup.Restore(), 0);
  shell::OpenCheckFailKeptCopy() = false;
  EXPECT_EQ(answers.MessageIds(), std::vector<int>{kUnfinished});
  EXPECT_EQ(Everything(), before);
}

// The pids of this process's children whose command line holds `word`.
std::vector<pid_t> ChildrenRunning(const std::string& word) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* e = readdir(proc)) {
    const pid_t pid = pid_t(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2 || ppid != getpid()) continue;
    std::ifstream cmd("/proc/" + std::to_string(pid) + "/cmdline");
    std::string args((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
    if (args.find(word) != std::string::npos) found.push_back(pid);
  }
  closedir(proc);
  return found;
}

// The check's child killed, or stopped until the check's limit: the sound
// backup was said not to open as it was backed up. It says the check did
// not finish, and the company stays byte for byte.
TEST_F(RestoreRunsTest, CheckChildKilledOrStoppedSaysTheCheckDidNotFinish) {
  BackUpChanged([](const std::string&) {});
  const int savedLimit = shell::OpenCheckLimitSeconds();
  for (const int sig : {SIGKILL, SIGSTOP}) {
    SCOPED_TRACE(sig == SIGKILL ? "killed" : "stopped");
    shell::OpenCheckLimitSeconds() = 4;  // the stopped child waits this out
    std::atomic<bool> done{false}, hit{false};
    std::thread watcher([&] {
      while (!done && !hit) {
        for (pid_t pid : ChildrenRunning("open-check")) hit = kill(pid, sig) == 0 || hit;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    const auto before = Everything();
    testing_support::ScriptedHost answers;
    answers.AllowMessage(kUnfinished);
    answers.AllowMessage(kOpened);
    answers.AllowMessage(kRestored);
    const int restored = bkup.Restore();
    done = true;
    watcher.join();
    ASSERT_TRUE(hit) << "the check's child was never seen";
    EXPECT_EQ(restored, 0);
    EXPECT_EQ(answers.MessageIds(), std::vector<int>{kUnfinished});
    EXPECT_EQ(Everything(), before);
  }
  shell::OpenCheckLimitSeconds() = savedLimit;
}

}  // namespace restore_runs_test
