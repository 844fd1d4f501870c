// The Login when the change lock cannot be had after its dialog (another
// computer holds a write section, the person answers Cancel to the retry
// question): it logged in on the header read before, outside any section,
// and then wrote; it is refused and nothing is written.
#include <gtest/gtest.h>

#include <functional>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/password.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "tests/model/store_fixture.h"
#include "tests/support/peer.h"

namespace login_lock_test {

using namespace model;
constexpr int kClerk = 1;

class CountingHost : public testing_support::ScriptedHost {
 public:
  std::function<void()> first;
  int retries = 0;
  bool Login(const std::vector<std::string>& users, int preselect, std::string& name,
             std::string& password) override {
    if (first) {
      first();
      first = nullptr;
    }
    return ScriptedHost::Login(users, preselect, name, password);
  }
  bool RetryLocking(const std::string& p) override {
    (void)p;
    ++retries;
    return false;
  }
};

// The lock's retry policy this test shortens is the process's own: put back
// for the tests that follow in the same process.
class LoginLockTest : public store_test::StoreTest {
 protected:
  void TearDown() override {
    core::CSync::SetRetryPolicy(tries_, pause_);
    StoreTest::TearDown();
  }
  const int tries_ = core::CSync::RetryTries(), pause_ = core::CSync::RetryPauseMs();
};

TEST_F(LoginLockTest, ALoginWithoutTheLockWasMadeOnAStaleHeaderOutsideAnySection) {
  core::SetPwHashCost(core::PwHashCost::kMinimum);
  core::CCompany& co = core::Company();
  core::UserRec& u = co.hdr.users[kClerk];
  u.inUse = 1;
  u.name = "Clerk";
  core::InitUserDefaults(u);
  core::ApplyPreset(u, core::kPresetCustom);
  ASSERT_TRUE(core::SetUserPassword(co.hdr.users[0], "root"));
  std::string text = "pass1";
  u.res1536.fill(0);
  u.pwHash = core::HashPassword(text);  // old style
  ASSERT_EQ(co.SaveHdr(), 1);
  core::Sync().GoNetwork();
  const std::string folder = b.folder;
  std::unique_ptr<testing_support::Peer> peer;
  {
    CountingHost host;
    host.first = [&] {
      peer = std::make_unique<testing_support::Peer>([folder](testing_support::Peer& p) {
        core::Company().Close(0);
        core::Global().networkFlag = 1;
        if (core::Company().Open(folder) != 1) return 11;
        core::WriteSection section(core::SectionId::kMasterTables);
        if (!section.held()) return 12;
        p.Signal();
        p.Await();
        section.End();
        core::Company().Close(0);
        return 0;
      });
      ASSERT_TRUE(peer->Ready());
      core::CSync::SetRetryPolicy(2, 1);
    };
    host.ExpectLogin("Clerk", "pass1");
    core::SectionSlot section;
    ASSERT_TRUE(section.emplace(core::SectionId::kChangeUser).held());  // as Change User does
    const int ok = co.Login(section);
    EXPECT_GT(host.retries, 0) << "the lock was asked for";
    EXPECT_EQ(ok, 0) << "logged in without the lock, at write depth " << core::Sync().WriteDepth();
    EXPECT_TRUE(co.loginRefused);
    section.reset();
    peer->Go();
    EXPECT_EQ(peer->Finish(), 0);
  }
  // The old-style hash on disk is as it was: nothing was upgraded.
  ASSERT_EQ(core::StartRead(), 1);
  core::Company().WriteSectionStarted();
  core::EndRead();
  EXPECT_EQ(core::Company().hdr.users[kClerk].pwHash, core::HashPassword(text));
}

}  // namespace login_lock_test
