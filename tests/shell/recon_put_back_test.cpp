// korvo as its main builds it: a reconsolidation killed on another computer
// once it had emptied the consolidated company's books. Company > Select of
// that company by keys: the open puts back the books the run kept and says
// so; the last reconsolidation's figures are there, not a rebuild's zeros,
// and nothing of the killed run stays.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "companion/backup_service.h"
#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/context.h"
#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "exchange/bkup.h"
#include "ids/dialogs/dialogs.h"
#include "ids/dialogs/exchange.h"
#include "ids/dialogs/shell.h"
#include "model/accounts/acc.h"
#include "model/consol/recon.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "testdata/books_gen.h"
#include "platform/sys/fs.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/peer.h"

namespace recon_put_back_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

// Answers every question with its first button: the killed computer has
// nobody at it.
class NobodyHost final : public core::Host {
 public:
  int Message(int, const std::string&, unsigned) override { return core::kIdOk; }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string&) override { _exit(3); }
};

// The computer that holds the company open: nobody at it either, and its
// fatal stop is caught to read its words.
class HolderHost final : public core::Host {
 public:
  int Message(int, const std::string&, unsigned) override { return core::kIdOk; }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override { throw core::FatalStop(text); }
};

class ReconPutBackTest : public ProgramFixture {
 protected:
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }

  static int AddAccount(const std::string& name, double opening) {
    core::WriteSection section(core::SectionId::kAccount);
    EXPECT_TRUE(section.held());
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = model::kGrpCash;
    r.opBal = opening;
    return model::AccList().AddAcc(r);
  }
  // The account's balance at the end of its books.
  static double ClosingOf(const std::string& name) {
    const int row = model::AccList().FindByName(name, model::kKindAccount);
    return row < 0 ? -1 : model::AccList().GetBal(row, -1);
  }
  static double OpeningOf(const std::string& name) {
    const int row = model::AccList().FindByName(name, model::kKindAccount);
    return row < 0 ? -1 : model::AccList().GetBalAtStart(row, core::MakeDate(core::Company().hdr.firstMonth, 1));
  }

  // Where the killed run stops: at its first member's import, the books
  // kept and emptied; or as its section starts, before it kept anything.
  enum class KillAt { kImport, kSectionStart };

  // A consolidated company reconsolidated once (Till 250 from its member),
  // then its member moved on and another computer's reconsolidation was
  // killed `at`. Leaves no company open. `beforeKill` (given the
  // consolidated company's folder) runs just before the killed run starts.
  void KillAReconsolidation(std::string& consFolder, std::string& dir,
                            const std::function<void(const std::string&)>& beforeKill = {},
                            KillAt at = KillAt::kImport) {
    core::CompHdr member;
    core::InitCompHdr(member, 2025, 3);
    member.name = "Branch";
    core::ApplyPreset(member.users[0], core::kPresetAdmin);
    ASSERT_EQ(core::Company().Create(member), 1);
    ASSERT_EQ(core::Company().Open(member.folder), 1);
    const int till = AddAccount("Till", 250), capital = AddAccount("Capital", 0);
    ASSERT_GE(till, 0);
    ASSERT_GE(capital, 0);
    // A movement in the year besides the opening: Till closes at 350.
    model::CVoucher v(core::MakeDate(core::Company().hdr.firstMonth, 5));
    v.hdr.type = model::kVtJournal;
    bookgen::VouGen::Line(v, till, 100);
    bookgen::VouGen::Line(v, capital, -100);
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    core::CompHdr cons;
    core::InitCompHdr(cons, 2025, 3);
    cons.name = "Holdings";
    cons.isConsol = 1;
    cons.multiUser = beforeKill ? 1 : cons.multiUser;
    core::ApplyPreset(cons.users[0], core::kPresetAdmin);
    ASSERT_EQ(core::Company().Create(cons), 1);
    ASSERT_EQ(core::Company().Open(cons.folder), 1);
    core::Company().members.count = 1;
    core::Company().members.members[0] = {"BRNCH", member.folder};
    ASSERT_EQ(core::Company().SaveMembers(), 1);
    const core::DateRange year = model::ReconRange(core::MakeDate(core::Company().hdr.firstMonth, 1));
    ASSERT_EQ(model::Reconsolidate(year, {}), 1);
    ASSERT_EQ(OpeningOf("Till (BRNCH)"), 250);
    dir = core::Company().FolderPath();
    consFolder = cons.folder;
    // The member moves on; then another computer reconsolidates and is
    // killed at the first member's import, its books emptied.
    ASSERT_EQ(core::Company().Open(member.folder), 1);
    ASSERT_GE(AddAccount("Safe", 900), 0);
    core::Company().Close(0);
    if (beforeKill) beforeKill(cons.folder);
    Peer other([&](Peer&) {
      NobodyHost nobody;
      core::SetHost(&nobody);
      // Another computer: what this copy holds of the test's open goes.
      core::Company().Close(0);
      core::Global().networkFlag = 1;
      if (core::Company().Open(cons.folder) != 1) return 11;
      model::ReconReport report;
      report.status = [](const std::string&) {
        if (core::Sync().WriteDepth() > 0) kill(getpid(), SIGKILL);
      };
      if (at == KillAt::kSectionStart)
        core::StoreCtx().writeSectionStarted = [] {
          if (core::Sync().OuterSectionId() == int(core::SectionId::kReconsolidate)) kill(getpid(), SIGKILL);
        };
      model::Reconsolidate(year, report);
      return 12;
    });
    ASSERT_EQ(other.Finish(), 128 + SIGKILL);
    // The copy of the books is there once the run is at its import.
    if (at == KillAt::kImport) {
      ASSERT_TRUE(core::KeptBooks::IsKept(dir)) << "the run was not killed with its books kept";
    }
  }

  // The words a computer that held the company open through a run killed
  // `at` is stopped with, and what the next open makes of the books.
  void TellsTheHolderTheBooksWillBePutBack(KillAt at);

  ModalScript script;
};

TEST_F(ReconPutBackTest, TheNextOpenPutsBackTheBooksAKilledRunEmptiedAndSaysSo) {
  std::string consFolder, dir;
  KillAReconsolidation(consFolder, dir);
  ASSERT_FALSE(HasFatalFailure());
  // The list by name, "Branch" first and chosen: Down to "Holdings". What
  // the open says goes to the scripted host: any other box (the rebuild's
  // 1426) fails the test there.
  script.Expect(dlgid::sel_comp::kDialog, [](DialogDriver& d) {
    d.Key(ui::kVkDown);
    Ok(d);
  });
  host->ExpectMessage(core::kMsgReconPutBack);
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Select ..."})));
  ASSERT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.name, "Holdings");
  ASSERT_FALSE(host->seen().empty());
  EXPECT_EQ(host->seen().back().text, core::FormatMsgId(core::kMsgReconPutBack, plat::ComputerName(31)));
  EXPECT_EQ(OpeningOf("Till (BRNCH)"), 250) << "the last reconsolidation's figures are gone";
  EXPECT_LT(model::AccList().FindByName("Safe (BRNCH)", model::kKindAccount), 0) << "half of the killed run stays";
  // The copy of the last reconsolidation stays for any later recovery.
  EXPECT_TRUE(core::KeptBooks::IsKept(dir));
  // Told once: the next open finds nothing to put back.
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(consFolder), 1);
  EXPECT_EQ(OpeningOf("Till (BRNCH)"), 250);
  // The killed run's work files are no books: the put-back leaves them, and
  // the next run takes the member in whole and leaves none.
  const core::DateRange year = model::ReconRange(core::MakeDate(core::Company().hdr.firstMonth, 1));
  ASSERT_EQ(model::Reconsolidate(year, {}), 1);
  EXPECT_EQ(OpeningOf("Safe (BRNCH)"), 900);
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(dir, "expacc0"))) << "the killed run's work files stay";
}

TEST_F(ReconPutBackTest, AFailedPutBackLeavesTheKeptBooksForTheNextOpenInsteadOfRebuildingOverThem) {
  std::string consFolder, dir;
  KillAReconsolidation(consFolder, dir);
  ASSERT_FALSE(HasFatalFailure());
  // A file of the books cannot be written at this open: a folder in its place.
  const std::string accounts = plat::JoinPath(dir, "accounts");
  ASSERT_TRUE(plat::RemoveFile(accounts));
  ASSERT_TRUE(plat::MakePath(accounts));
  // The open is refused with why, and asks no rebuild (its 1426 would fail
  // the test at the scripted host).
  host->ExpectMessage(core::kMsgBooksWaitPutBack);
  EXPECT_EQ(core::Company().Open(consFolder), 0);
  EXPECT_FALSE(core::Company().isOpen);
  ASSERT_FALSE(host->seen().empty());
  // Said as a person knows the books and the cause, never by a file's name.
  EXPECT_EQ(host->seen().back().text,
            core::FormatMsgId(core::kMsgBooksWaitPutBack, plat::ComputerName(31),
                              std::string("the accounts and items (balances and counts of use)"),
                              std::string("a folder is in its place")));
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(plat::JoinPath(dir, core::KeptBooks::kFolder), "list")))
      << "the only copy of the last reconsolidation went";
  // Mended, the next open puts the last reconsolidation back.
  ASSERT_TRUE(plat::RemoveTree(accounts));
  host->ExpectMessage(core::kMsgReconPutBack);
  ASSERT_EQ(core::Company().Open(consFolder), 1);
  EXPECT_EQ(host->seen().back().text, core::FormatMsgId(core::kMsgReconPutBack, plat::ComputerName(31)));
  EXPECT_EQ(OpeningOf("Till (BRNCH)"), 250) << "the last reconsolidation's figures are gone";
}

// This computer had the company open when the other's run was killed: its
// next section stops it saying the books will be put back at the next open
// (which rebuilds nothing), not that the data needs rebuilding. It was told
// so only while the run's keep was listed: a kill before it (here, as the
// run's section starts in a company whose last reconsolidation kept no
// copy, as one of an earlier build) gave the generic words, though the next
// open rebuilds nothing either: it leaves the figures as they are and says
// why.
TEST_F(ReconPutBackTest, AComputerThatHadTheCompanyOpenAtTheKillIsToldTheBooksWillBePutBack) {
  for (const KillAt at : {KillAt::kImport, KillAt::kSectionStart}) {
    SCOPED_TRACE(at == KillAt::kImport ? "killed at the import" : "killed as its section started, no copy kept");
    TellsTheHolderTheBooksWillBePutBack(at);
    if (HasFatalFailure()) return;
    core::Company().Close(0);
    ASSERT_TRUE(plat::RemoveTree(core::Global().DataPath()) && plat::MakePath(core::Global().DataPath()));
  }
}

void ReconPutBackTest::TellsTheHolderTheBooksWillBePutBack(KillAt at) {
  const int recon = int(core::SectionId::kReconsolidate);
  const std::string detail = "computer [" + plat::ComputerName(31) + "],  id [" + std::to_string(recon) + " " +
                             core::SectionName(recon) + "]";
  const std::string expected = core::FormatMsgId(core::kMsgStoppedBooksKept, detail) + "\n\nKORVO will now exit.";
  // Another computer holds the company open through the kill, then starts
  // a section: 0 when it was stopped with the words expected.
  std::unique_ptr<Peer> holder;
  std::string consFolder, dir;
  KillAReconsolidation(consFolder, dir, [&](const std::string& folder) {
    if (at == KillAt::kSectionStart) {
      ASSERT_TRUE(plat::RemoveTree(plat::JoinPath(core::Global().DataPath(), folder, core::KeptBooks::kFolder)));
    }
    holder = std::make_unique<Peer>([&, folder](Peer& p) {
      HolderHost holding;
      core::SetHost(&holding);
      core::Company().Close(0);
      core::Global().networkFlag = 1;
      if (core::Company().Open(folder) != 1) return 11;
      p.Signal();
      p.Await();
      try {
        core::WriteSection section(core::SectionId::kAccount);
      } catch (const core::FatalStop& stop) {
        return stop.what() == expected ? 0 : 13;
      }
      return 12;
    });
    ASSERT_TRUE(holder->Ready());
  }, at);
  ASSERT_FALSE(HasFatalFailure());
  holder->Go();
  EXPECT_EQ(holder->Finish(), 0) << "not stopped, or not told the books will be put back";
  // What it was told holds: the next open puts the books back, or, with no
  // copy of them, leaves them as they are (untouched by a run stopped
  // before it kept them) and says so; nothing is rebuilt.
  const int said = at == KillAt::kImport ? core::kMsgReconPutBack : core::kMsgConsolLeftAsTheyAre;
  host->ExpectMessage(said);
  ASSERT_EQ(core::Company().Open(consFolder), 1);
  ASSERT_FALSE(host->seen().empty());
  EXPECT_EQ(host->seen().back().id, said);
  EXPECT_EQ(OpeningOf("Till (BRNCH)"), 250);
  EXPECT_LT(model::AccList().FindByName("Safe (BRNCH)", model::kKindAccount), 0);
}

}  // namespace recon_put_back_test

namespace recon_put_back_test {

// Backups of a consolidated company whose reconsolidation was killed with
// the books kept and emptied, made by keys as a person does (Company >
// Backup Multiple Companies), or by the companion: the company's next open
// and each archive's restore give the last sound consolidation. Backup
// Multiple Companies turned the stop into a rebuild request, so the next
// open rebuilt the books to nothing before putting back the keep; the
// companion's archive left the stop out, and its restore asked about
// "other data of the company ('books.kept/0') removed" a dozen times, then
// restored 0.00.
enum class Archiver { kBackupMultiple, kCompanion };

class ReconBackupKeysTest : public ReconPutBackTest, public ::testing::WithParamInterface<Archiver> {
 protected:
  void SetUp() override {
    const char* was = getenv("HOME");
    hadHome_ = was != nullptr;
    savedHome_ = was ? was : "";
    setenv("HOME", home_.path().c_str(), 1);
    ReconPutBackTest::SetUp();
  }
  void TearDown() override {
    ReconPutBackTest::TearDown();
    if (hadHome_)
      setenv("HOME", savedHome_.c_str(), 1);
    else
      unsetenv("HOME");
  }
  // Select Drive: the arrows to the home folder, Enter.
  void ExpectHomeDrive() {
    script.Expect(dlgid::sel_drive::kDialog, [this](DialogDriver& d) {
      ui::Dialog& g = d.dialog();
      int at = -1;
      for (int i = 0; i < g.GetCount(dlgid::sel_drive::Drives); ++i)
        if (g.GetItemText(dlgid::sel_drive::Drives, i) == home_.path()) at = i;
      ASSERT_GE(at, 0) << "the home folder is not offered";
      d.Focus(dlgid::sel_drive::Drives);
      while (g.GetCurSel(dlgid::sel_drive::Drives) < at) d.Key(ui::kVkDown);
      while (g.GetCurSel(dlgid::sel_drive::Drives) > at) d.Key(ui::kVkUp);
      Enter(d);
      EXPECT_TRUE(d.Ended());
    });
  }
  // The arrows to the row of list `id` that shows `text` in a column.
  static void ToRow(DialogDriver& d, int id, const std::string& text) {
    ui::Dialog& g = d.dialog();
    int at = -1;
    for (int row = 0; row < g.GetRowCount(id); ++row)
      for (int col = 0; col < 3; ++col)
        if (g.GetCell(id, row, col) == text) at = row;
    ASSERT_GE(at, 0) << text << " not listed";
    d.Focus(id);
    while (g.GetSelRow(id) < at) d.Key(ui::kVkDown);
    while (g.GetSelRow(id) > at) d.Key(ui::kVkUp);
  }
  // The program's box: its words checked by `check`, answered with `key`.
  void ExpectBox(const std::function<void(const std::string&)>& check, char altKey = 0) {
    script.Expect(dlgid::msg_box::kDialog, [check, altKey](DialogDriver& d) {
      const std::string text = d.Text(dlgid::msg_box::Text);
      check(text);
      // No box names a file of the program's own keeping.
      EXPECT_EQ(text.find(core::KeptBooks::kFolder), std::string::npos) << text;
      EXPECT_EQ(text.find(core::CCompany::kRebuildMarker), std::string::npos) << text;
      if (altKey)
        AltKey(d, altKey);
      else
        Enter(d);
      EXPECT_TRUE(d.Ended());
    });
  }
  // Company > Select ..., the company named `name` chosen by arrows.
  void SelectCompanyByKeys(const std::string& name) {
    script.Expect(dlgid::sel_comp::kDialog, [name](DialogDriver& d) {
      ToRow(d, dlgid::sel_comp::Companies, name);
      Ok(d);
    });
  }

  testing_support::TempDir home_;
  std::string savedHome_;
  bool hadHome_ = false;
};

TEST_P(ReconBackupKeysTest, ABackupOfAKilledReconsolidationRestoresItsLastConsolidation) {
  std::string consFolder, dir;
  KillAReconsolidation(consFolder, dir);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(OpenNewCompany("Other Stores"), 1);
  const std::string other = core::Company().hdr.folder;
  const std::string data = core::Global().DataPath(), stem = exchange::CBkup::Stem(consFolder);
  const std::string backups = home_ / "KORVO901.BKU", archive = plat::JoinPath(backups, stem + ".bku");
  const std::string computer = plat::ComputerName(31);
  // The program's own boxes from here, answered by keys.
  host.reset();

  if (GetParam() == Archiver::kBackupMultiple) {
    ExpectHomeDrive();
    // Every company listed and ticked: Enter backs them all up.
    script.Expect(dlgid::lst::kDialog, [](DialogDriver& d) {
      ASSERT_EQ(d.dialog().GetCount(dlgid::lst::MultiList), 3);
      for (int row = 0; row < 3; ++row) EXPECT_TRUE(d.dialog().IsItemSelected(dlgid::lst::MultiList, row)) << row;
      d.Focus(dlgid::lst::MultiList);
      Ok(d);
      EXPECT_TRUE(d.Ended());
    });
    ExpectBox([&](const std::string& text) { EXPECT_EQ(text, core::FormatMsgId(61322, 3, 3, backups)); });
    ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Backup Multiple Companies ..."})));
  } else {
    // The companion backs the company up while nobody holds it.
    const std::time_t now = std::time(nullptr);
    companion::BackupService service(home_ / "tamsel", std::vector<std::string>{data}, home_ / "KORVO901.KBK");
    ASSERT_EQ(service.BackupCompany(data, consFolder, now), companion::BackupService::kDone);
    std::tm day{};
    localtime_r(&now, &day);
    ASSERT_TRUE(plat::MakePath(backups));
    ASSERT_TRUE(plat::CopyWholeFile(
        plat::JoinPath(service.ArchiveFolder(data, stem), companion::DayArchiveName(stem, day)), archive, false));
  }
  ASSERT_TRUE(plat::FileExists(archive));

  // The company's next open puts the last consolidation back and says so.
  SelectCompanyByKeys("Holdings");
  ExpectBox([&](const std::string& text) { EXPECT_EQ(text, core::FormatMsgId(core::kMsgReconPutBack, computer)); });
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Select ..."})));
  ASSERT_EQ(core::Company().hdr.name, "Holdings");
  EXPECT_EQ(OpeningOf("Till (BRNCH)"), 250) << "the last reconsolidation's figures are gone";
  EXPECT_EQ(ClosingOf("Till (BRNCH)"), 350);
  EXPECT_LT(model::AccList().FindByName("Safe (BRNCH)", model::kKindAccount), 0) << "half of the killed run stays";

  // The company goes; the archive is restored by keys into its place.
  ASSERT_EQ(core::Company().Open(other), 1);
  ASSERT_EQ(exchange::Bkup().RemoveDir(dir), 1);
  ExpectHomeDrive();
  script.Expect(dlgid::restore::kDialog, [](DialogDriver& d) {
    ToRow(d, dlgid::restore::List, "Holdings");
    Enter(d);
    EXPECT_TRUE(d.Ended());
  });
  // What its first open makes of it is asked, in a person's words.
  ExpectBox([](const std::string& text) {
    EXPECT_NE(text.find("Holdings"), std::string::npos) << text;
    EXPECT_NE(text.find("'Till (BRNCH)'"), std::string::npos) << text;
  }, 'Y');
  ExpectBox([](const std::string& text) {
    EXPECT_EQ(text.rfind("The company 'Holdings' was restored", 0), 0u) << text;
  });
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Company", "Restore Company Data ..."})));
  core::Company().Close(0);
  // Opened with nothing to say (any box would be a dialog the script did
  // not expect): the last consolidation, and its copy for later.
  ASSERT_EQ(core::Company().Open(consFolder), 1);
  EXPECT_EQ(OpeningOf("Till (BRNCH)"), 250) << "the restore brought back no figures";
  EXPECT_EQ(ClosingOf("Till (BRNCH)"), 350) << "the restore rebuilt the figures from vouchers";
  EXPECT_EQ(ClosingOf("Capital (BRNCH)"), -100);
  EXPECT_LT(model::AccList().FindByName("Safe (BRNCH)", model::kKindAccount), 0);
  EXPECT_TRUE(core::KeptBooks::IsKept(dir));
}

INSTANTIATE_TEST_SUITE_P(Archivers, ReconBackupKeysTest,
                         ::testing::Values(Archiver::kBackupMultiple, Archiver::kCompanion),
                         [](const ::testing::TestParamInfo<Archiver>& info) {
                           return std::string(info.param == Archiver::kBackupMultiple ? "BackupMultipleCompanies"
                                                                                      : "Companion");
                         });

}  // namespace recon_put_back_test
