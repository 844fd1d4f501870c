// The store works in the context its owner gives it: its files in the given
// folder, its sections heard by the given listeners, and a commit the disk
// did not confirm requested as a rebuild there - never through the global
// object, whose folder and flags here differ from the given ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/company/global.h"
#include "core/store/context.h"
#include "core/store/durability.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

class StoreInGivenContext : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().ClearRebuild();
    core::Global().SetCompanyPath(globalDir.path());
    ctx.SetCompanyPath(givenDir.path());
    ctx.sectionStarted = [this] { events.push_back("started"); };
    ctx.sectionEnded = [this] { events.push_back("ended"); };
    ctx.keepRebuildRequest = [this] { events.push_back("kept"); };
    core::SetStoreContext(&ctx);
  }
  void TearDown() override {
    core::SetSyncFault(nullptr);
    core::SetStoreContext(&core::Global());
    core::Global().SetCompanyPath("");
  }

  testing_support::TempDir globalDir;
  testing_support::TempDir givenDir;
  core::StoreContext ctx;
  std::vector<std::string> events;
};

TEST_F(StoreInGivenContext, RecordFilesLiveInTheGivenFolder) {
  core::CRecFile t("t", testing_support::kTestRec);
  ASSERT_EQ(t.Create(), 1);
  EXPECT_TRUE(plat::FileExists(givenDir / "t"));
  EXPECT_FALSE(plat::FileExists(globalDir / "t"));
}

// Only outermost sections are heard of: a read section when it starts, a
// write section when it starts and when it ends.
TEST_F(StoreInGivenContext, OnlyOutermostSectionsAreHeard) {
  struct Case {
    const char* what;
    void (*run)();
    std::vector<std::string> expected;
  } cases[] = {
      {"write section", [] { core::WriteSection section(core::SectionId::kAccount); }, {"started", "ended"}},
      {"nested write sections",
       [] {
         core::WriteSection outer(core::SectionId::kAccount);
         core::WriteSection inner(core::SectionId::kStockValue);
       },
       {"started", "ended"}},
      {"read section", [] { core::StartRead(), core::EndRead(); }, {"started"}},
      {"write inside read",
       [] {
         core::StartRead();
         { core::WriteSection section(core::SectionId::kAccount); }
         core::EndRead();
       },
       {"started", "ended"}},
  };
  for (const Case& c : cases) {
    events.clear();
    c.run();
    EXPECT_EQ(events, c.expected) << c.what;
  }
}

// A section whose files the disk does not confirm asks the given context for
// the rebuild and has its owner keep the request.
TEST_F(StoreInGivenContext, AnUnconfirmedCommitRequestsTheRebuildFromTheGivenContext) {
  testing_support::ScriptedHost host;
  host.ExpectMessage(61254);
  core::CRecFile t("t", testing_support::kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  const std::string rec = testing_support::TestRecords(1, 0, 1);
  core::SetSyncFault([](const std::string&, bool) { return true; });
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  ASSERT_EQ(t.Put(reinterpret_cast<const uint8_t*>(rec.data()), 0, 0), 1);
  EXPECT_FALSE(section.End());
  core::SetSyncFault(nullptr);
  EXPECT_TRUE(ctx.RebuildPending());
  EXPECT_EQ(ctx.RebuildReasonCode(), core::StoreContext::kRebuildErrorReport);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "kept", "ended"}));
  EXPECT_FALSE(core::Global().RebuildPending());
  EXPECT_EQ(host.MessageIds(), std::vector<int>{61254});
}

}  // namespace
