// korvo as its main builds it: a reconsolidation killed on another computer
// once it had emptied the consolidated company's books. Company > Select of
// that company by keys: the open puts back the books the run kept and says
// so; the last reconsolidation's figures are there, not a rebuild's zeros,
// and nothing of the killed run stays.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <string>

#include "core/company/company.h"
#include "core/company/comphdr.h"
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

  ModalScript script;
};

TEST_F(ReconPutBackTest, TheNextOpenPutsBackTheBooksAKilledRunEmptiedAndSaysSo) {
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
  core::ApplyPreset(cons.users[0], core::kPresetAdmin);
  ASSERT_EQ(core::Company().Create(cons), 1);
  ASSERT_EQ(core::Company().Open(cons.folder), 1);
  core::Company().members.count = 1;
  core::Company().members.members[0] = {"BRNCH", member.folder};
  ASSERT_EQ(core::Company().SaveMembers(), 1);
  const core::DateRange year = model::ReconRange(core::MakeDate(core::Company().hdr.firstMonth, 1));
  ASSERT_EQ(model::Reconsolidate(year, {}), 1);
  ASSERT_EQ(OpeningOf("Till (BRNCH)"), 250);
  const std::string dir = core::Company().FolderPath();
  // The member moves on; then another computer reconsolidates and is
  // killed at the first member's import, its books emptied.
  ASSERT_EQ(core::Company().Open(member.folder), 1);
  ASSERT_GE(AddAccount("Safe", 900), 0);
  core::Company().Close(0);
  Peer other([&](Peer&) {
    NobodyHost nobody;
    core::SetHost(&nobody);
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
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(dir, core::KeptBooks::kFolder)));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(dir, "expacc0"))) << "the killed run's work files stay";
  // Told once: the next open finds nothing to put back.
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(cons.folder), 1);
  EXPECT_EQ(OpeningOf("Till (BRNCH)"), 250);
}

}  // namespace recon_put_back_test
