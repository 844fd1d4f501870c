// korvo as its main builds it: a reconsolidation read a member company whose
// users have passwords without asking any, as its administrator. It now
// opens each member through the member's own login: "Admin" chosen and
// fixed, its password asked (again after a wrong one, as the message
// promises); Cancel leaves the member out, says so in the run's log, and
// nothing of it is read, while the other members are taken in as the log
// says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/password.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "ids/dialogs/masters.h"
#include "ids/dialogs/shell.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace recon_member_login_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kMessageBox = 188, kMessageText = 1008;

class ReconMemberLoginTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own Login dialog and message boxes, answered by keys
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }

  // "Secret Branch": Admin (password "tiger") and Clerk (password "lion"),
  // one account "Vault" with an opening balance of 700. Without passwords:
  // "Open Branch", its account "Till" with 250.
  std::string MakeMember(bool secret = true) {
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 3);
    h.name = secret ? "Secret Branch" : "Open Branch";
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    if (secret) {
      EXPECT_TRUE(core::SetUserPassword(h.users[0], "tiger"));
      core::ApplyPreset(h.users[1], core::kPresetOperator);
      h.users[1].name = "Clerk";
      h.users[1].inUse = 1;
      EXPECT_TRUE(core::SetUserPassword(h.users[1], "lion"));
    }
    EXPECT_EQ(core::Company().Create(h), 1);
    EXPECT_EQ(core::Company().Open(h.folder), 1);
    core::WriteSection section(core::SectionId::kAccount);
    EXPECT_TRUE(section.held());
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = secret ? "Vault" : "Till";
    r.parent = model::kGrpCash;
    r.opBal = secret ? 700 : 250;
    EXPECT_GE(model::AccList().AddAcc(r), 0);
    section.End();
    core::Company().Close(0);
    return h.folder;
  }

  // The consolidated company, open, with the members under "SECRT" and,
  // when given, "OPEN".
  void OpenConsolidated(const std::string& member, const std::string& other = "") {
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 3);
    h.name = "Group Holdings";
    h.isConsol = 1;
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    ASSERT_EQ(core::Company().Create(h), 1);
    ASSERT_EQ(core::Company().Open(h.folder), 1);
    core::CCompany& c = core::Company();
    c.members = core::MemberCoList{};
    c.members.members[0] = core::MemberCoList::Member{"SECRT", member};
    c.members.count = 1;
    if (!other.empty()) {
      c.members.members[1] = core::MemberCoList::Member{"OPEN", other};
      c.members.count = 2;
    }
    ASSERT_EQ(c.SaveMembers(), 1);
  }

  ModalScript script;
};

struct LoginCase {
  const char* name;
  std::vector<const char*> passwords;  // typed at each login asked; null: Cancel
  bool taken;
};

TEST_F(ReconMemberLoginTest, AMemberIsReadOnlyThroughItsAdministratorsLogin) {
  const std::string member = MakeMember();
  const std::string other = MakeMember(false);
  OpenConsolidated(member, other);
  // Named as the person knows it, not by its folder.
  const std::string leftOut = "Company 'Secret Branch' was left out: the login of its Admin was not given";
  const LoginCase cases[] = {
      {"Cancel", {nullptr}, false},
      {"a wrong password, then Cancel", {"lion", nullptr}, false},  // the Clerk's: only Admin's opens it
      {"a wrong password, then Admin's", {"lion", "tiger"}, true},
      {"Admin's password", {"TIGER"}, true},  // passwords do not depend on case
  };
  for (const LoginCase& lc : cases) {
    SCOPED_TRACE(lc.name);
    std::vector<std::string> log;
    std::string caption, user;
    bool userFixed = true;
    script.Expect(dlgid::do_recon::kDialog, [&](DialogDriver& d) {
      Ok(d);
      for (int i = 0; i < d.dialog().GetCount(dlgid::do_recon::Log); ++i)
        log.push_back(d.dialog().GetItemText(dlgid::do_recon::Log, i));
      Esc(d);
    });
    for (const char* password : lc.passwords) {
      script.Expect(dlgid::login::kDialog, [&, password](DialogDriver& d) {
        caption = d.dialog().GetWindowText();
        user = ComboText(d, dlgid::login::UserName);
        userFixed = !d.dialog().IsEnabled(dlgid::login::UserName);
        if (!password) return Esc(d);
        d.Type(password);
        Ok(d);
      });
      if (password && std::string(password) == "lion")
        script.Expect(kMessageBox, [](DialogDriver& m) {
          EXPECT_EQ(m.Text(kMessageText), "Either the user name or the password is not correct.\nPlease try again.");
          Enter(m);
        });
    }
    const int id = MenuCommand({"Company", "Reconsolidate ..."});
    ASSERT_NE(id, 0);
    ASSERT_TRUE(App().Commands().Run(id));
    EXPECT_EQ(caption, "Login (Secret Branch)");
    EXPECT_EQ(user, "Admin");
    EXPECT_TRUE(userFixed) << "another user could be chosen";
    EXPECT_EQ(core::Company().hdr.name, "Group Holdings");
    const core::PackedDate start = core::MakeDate(core::Company().hdr.firstMonth, 1);
    const int vault = model::AccList().FindByName("Vault (SECRT)", model::kKindAccount);
    // The member that needs no login is taken in either way.
    const int till = model::AccList().FindByName("Till (OPEN)", model::kKindAccount);
    ASSERT_GE(till, 0) << "the other member was not taken in";
    EXPECT_NEAR(model::AccList().GetBalAtStart(till, start), 250, 1e-9);
    if (lc.taken) {
      EXPECT_EQ(log, std::vector<std::string>{"Reconsolidation successful."});
      ASSERT_GE(vault, 0);
      EXPECT_NEAR(model::AccList().GetBalAtStart(vault, start), 700, 1e-9);
    } else {
      EXPECT_EQ(log, (std::vector<std::string>{leftOut, "Reconsolidation successful."}));
      EXPECT_LT(vault, 0) << "the member was read";
      // Nothing of the member was exported into the consolidated folder.
      EXPECT_FALSE(plat::FileExists(plat::JoinPath(core::Company().FolderPath(), "expacc0")));
    }
  }
}

// With its only member left out a reconsolidation takes nothing in: the
// figures of the last one stay as they were.
TEST_F(ReconMemberLoginTest, AllMembersLeftOutKeepTheLastFigures) {
  const std::string member = MakeMember();
  OpenConsolidated(member);
  const int id = MenuCommand({"Company", "Reconsolidate ..."});
  ASSERT_NE(id, 0);
  for (const char* password : {"tiger", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(password ? "given" : "Cancel");
    std::vector<std::string> log;
    script.Expect(dlgid::do_recon::kDialog, [&](DialogDriver& d) {
      Ok(d);
      for (int i = 0; i < d.dialog().GetCount(dlgid::do_recon::Log); ++i)
        log.push_back(d.dialog().GetItemText(dlgid::do_recon::Log, i));
      Esc(d);
    });
    script.Expect(dlgid::login::kDialog, [&](DialogDriver& d) {
      if (!password) return Esc(d);
      d.Type(password);
      Ok(d);
    });
    ASSERT_TRUE(App().Commands().Run(id));
    if (password) {
      EXPECT_EQ(log, std::vector<std::string>{"Reconsolidation successful."});
    } else {
      EXPECT_EQ(log, (std::vector<std::string>{
                         "Company 'Secret Branch' was left out: the login of its Admin was not given",
                         "No member was taken in: the last reconsolidation's figures stay."}))
          << "the run ended saying nothing of it";
    }
    const int vault = model::AccList().FindByName("Vault (SECRT)", model::kKindAccount);
    ASSERT_GE(vault, 0);
    EXPECT_NEAR(model::AccList().GetBalAtStart(vault, core::MakeDate(core::Company().hdr.firstMonth, 1)), 700, 1e-9);
  }
}

}  // namespace recon_member_login_test
