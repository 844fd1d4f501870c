// korvo as its main builds it: a reconsolidation killed on another computer
// once it had emptied the consolidated company's books. Company > Select of
// that company by keys: the open puts back the books the run kept and says
// so; the last reconsolidation's figures are there, not a rebuild's zeros,
// and nothing of the killed run stays.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "ids/dialogs/shell.h"
#include "model/accounts/acc.h"
#include "model/consol/recon.h"
#include "model/groups/grprec.h"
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
  static double OpeningOf(const std::string& name) {
    const int row = model::AccList().FindByName(name, model::kKindAccount);
    return row < 0 ? -1 : model::AccList().GetBalAtStart(row, core::MakeDate(core::Company().hdr.firstMonth, 1));
  }

  // A consolidated company reconsolidated once (Till 250 from its member),
  // then its member moved on and another computer's reconsolidation was
  // killed with the books kept and emptied. Leaves no company open.
  // `beforeKill` (given the consolidated company's folder) runs just before
  // the killed run starts.
  void KillAReconsolidation(std::string& consFolder, std::string& dir,
                            const std::function<void(const std::string&)>& beforeKill = {}) {
    core::CompHdr member;
    core::InitCompHdr(member, 2025, 3);
    member.name = "Branch";
    core::ApplyPreset(member.users[0], core::kPresetAdmin);
    ASSERT_EQ(core::Company().Create(member), 1);
    ASSERT_EQ(core::Company().Open(member.folder), 1);
    ASSERT_GE(AddAccount("Till", 250), 0);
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
      model::Reconsolidate(year, report);
      return 12;
    });
    ASSERT_EQ(other.Finish(), 128 + SIGKILL);
    ASSERT_TRUE(plat::FileExists(plat::JoinPath(plat::JoinPath(dir, core::KeptBooks::kFolder), "list")))
        << "the run was not killed with its books kept";
  }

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
  EXPECT_EQ(host->seen().back().text,
            core::FormatMsgId(core::kMsgBooksWaitPutBack, plat::ComputerName(31), std::string("accounts")));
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
// (which rebuilds nothing), not that the data needs rebuilding.
TEST_F(ReconPutBackTest, AComputerThatHadTheCompanyOpenAtTheKillIsToldTheBooksWillBePutBack) {
  const int recon = int(core::SectionId::kReconsolidate);
  const std::string detail = "computer [" + plat::ComputerName(31) + "],  id [" + std::to_string(recon) + " " +
                             core::SectionName(recon) + "]";
  const std::string expected = core::FormatMsgId(core::kMsgStoppedBooksKept, detail) + "\n\nKORVO will now exit.";
  // Another computer holds the company open through the kill, then starts
  // a section: 0 when it was stopped with the words expected.
  std::unique_ptr<Peer> holder;
  std::string consFolder, dir;
  KillAReconsolidation(consFolder, dir, [&](const std::string& folder) {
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
  });
  ASSERT_FALSE(HasFatalFailure());
  holder->Go();
  EXPECT_EQ(holder->Finish(), 0) << "not stopped, or not told the books will be put back";
  // What it was told holds: the next open puts the books back.
  host->ExpectMessage(core::kMsgReconPutBack);
  ASSERT_EQ(core::Company().Open(consFolder), 1);
  EXPECT_EQ(OpeningOf("Till (BRNCH)"), 250);
}

}  // namespace recon_put_back_test
