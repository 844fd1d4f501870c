// Sections set aside for a wait: every section whose holder allows it is
// ended for the wait (no lock held, nothing quiet) and entered again after;
// a section whose holder does not allow it keeps all of them held. Every
// release of the outermost write section settles what its holder left
// unsettled first, while the section is still held. A read section is a
// quiet span too: what only informs is told once it has ended.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "core/store/aside.h"
#include "core/store/section.h"
#include "core/store/settle.h"
#include "core/store/sync.h"
#include "platform/sys/file.h"
#include "tests/support/peer.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace section_aside_test {
namespace {

using namespace core;
using testing_support::Peer;
using testing_support::ScriptedHost;

class SectionAsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Global().SetCompanyPath(dir.path());
    Global().networkFlag = 1;
    Global().ClearRebuild();
    ASSERT_EQ(Sync().Create(), 1);
    ASSERT_EQ(Sync().Open(), 1);
    previous_ = SetQuietBreach([this](const std::string& what) { faults.push_back(what); });
  }
  void TearDown() override {
    SetQuietBreach(std::move(previous_));
    Sync().CloseSync();
    Global().SetCompanyPath("");
    Global().networkFlag = 0;
    Global().ClearRebuild();
  }
  // True when another open could take "access" denying everything now.
  bool AccessFree() {
    plat::File f = plat::OpenFile(dir / "access", plat::Access::ReadWrite, plat::Share::DenyAll,
                                  plat::Disposition::OpenExisting);
    return f.IsOpen();
  }

  testing_support::TempDir dir;
  std::vector<std::string> faults;

 private:
  QuietBreach previous_;
};

// What a case holds while it is asked to set its sections aside.
struct Holding {
  const char* what;
  std::vector<Aside> writes;  // outermost first
  int reads;                  // read sections, taken before the writes
  bool setAside;              // whether they are set aside
};

TEST_F(SectionAsideTest, SectionsAreSetAsideOnlyWhereEveryHolderAllowsIt) {
  ScriptedHost host;
  const Holding cases[] = {
      {"nothing held", {}, 0, true},
      {"a section its holder may set aside", {Aside::kMay}, 0, true},
      {"two such sections", {Aside::kMay, Aside::kMay}, 0, true},
      {"a read section", {}, 1, true},
      {"a read section around a section that may be", {Aside::kMay}, 2, true},
      {"one that may not be", {Aside::kNever}, 0, false},
      {"one that may not be, inside one that may", {Aside::kMay, Aside::kNever}, 0, false},
  };
  for (const Holding& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < c.reads; ++i) ASSERT_EQ(StartRead(), 1);
    std::vector<std::unique_ptr<WriteSection>> held;
    for (Aside a : c.writes) {
      held.push_back(std::make_unique<WriteSection>(SectionId::kAccount, Refused::kTell, a));
      ASSERT_TRUE(held.back()->held());
    }
    const int writes = int(c.writes.size());
    {
      SetAside aside;
      EXPECT_EQ(aside.active(), c.setAside);
      if (c.setAside) {
        EXPECT_EQ(Sync().WriteDepth(), 0);
        EXPECT_EQ(Sync().ReadDepth(), 0);
        EXPECT_EQ(QuietDepth(), 0) << "a wait here would still be a fault";
        EXPECT_TRUE(AccessFree()) << "another computer still waits on the lock";
      } else {
        EXPECT_EQ(Sync().WriteDepth(), writes);
        EXPECT_GT(QuietDepth(), 0);
      }
      EXPECT_TRUE(aside.Back()) << "nobody else wrote meanwhile";
    }
    EXPECT_EQ(Sync().WriteDepth(), writes);
    EXPECT_EQ(Sync().ReadDepth(), c.reads);
    for (const auto& w : held) EXPECT_TRUE(w->held());
    if (writes + c.reads > 0) {
      EXPECT_FALSE(AccessFree()) << "not entered again";
    }
    while (!held.empty()) held.pop_back();
    for (int i = 0; i < c.reads; ++i) EndRead();
    EXPECT_TRUE(AccessFree());
  }
  EXPECT_TRUE(faults.empty());
}

// A script's own batch held outermost (with what runs inside it: bulk
// entry's section, a report's read section): a wait there used to set it
// aside, committing the half-done batch that Ctrl+Break could then no
// longer undo. Nothing sets it aside now: everything stays held, nothing is
// committed, the wait's question is asked inside it, and the view holds.
TEST_F(SectionAsideTest, AScriptsOwnBatchIsNeverSetAside) {
  ScriptedHost host;
  const struct {
    const char* what;
    bool inner;
    int reads;
  } cases[] = {
      {"the batch alone", false, 0},
      {"bulk entry's section inside it", true, 0},
      {"a report's read section inside it", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSection batch(SectionId::kScript, Refused::kTell, Aside::kMay);
    ASSERT_TRUE(batch.held());
    std::optional<WriteSection> inner;
    if (c.inner) inner.emplace(SectionId::kBulkVouchers, Refused::kTell, Aside::kMay);
    for (int i = 0; i < c.reads; ++i) ASSERT_EQ(StartRead(), 1);
    const int writes = Sync().WriteDepth();
    const uint32_t commit = Sync().SectionCommit();
    {
      SetAside aside;
      EXPECT_TRUE(aside.active());
      EXPECT_FALSE(aside.setReads());
      EXPECT_EQ(Sync().WriteDepth(), writes) << "the batch was set aside";
      EXPECT_EQ(Sync().SectionCommit(), commit) << "the half-done batch was committed";
      EXPECT_FALSE(AccessFree()) << "another computer's write would go in inside the batch";
      host.ExpectMessage(61255, kIdYes);
      MsgBoxIdYesNo(61255);
      EXPECT_TRUE(aside.Back());
    }
    EXPECT_EQ(Sync().WriteDepth(), writes);
    EXPECT_TRUE(batch.held());
    for (int i = 0; i < c.reads; ++i) EndRead();
  }
  EXPECT_TRUE(faults.empty()) << faults.front();
}

// The holder's unsettled work is settled at each release of the outermost
// section (set aside, ended), never at the end of an inner one, always with
// the section still held; one that cannot be settled requests the rebuild.
TEST_F(SectionAsideTest, EveryReleaseOfTheOutermostSectionSettlesFirst) {
  ScriptedHost host;
  std::vector<int> depths;  // the write depth at each settling
  bool settles = true;
  const Unsettled work([&] {
    depths.push_back(Sync().WriteDepth());
    return settles;
  });
  {
    WriteSection outer(SectionId::kImportRun, Refused::kTell, Aside::kMay);
    { WriteSection inner(SectionId::kAddVoucher); }
    EXPECT_TRUE(depths.empty()) << "settled at the end of an inner section";
    {
      const SetAside aside;
      EXPECT_EQ(depths, std::vector<int>{1});
    }
    EXPECT_EQ(depths, std::vector<int>{1}) << "settled when entered again";
  }
  EXPECT_EQ(depths, (std::vector<int>{1, 1}));
  EXPECT_FALSE(Global().RebuildPending());
  // The disk refused it: the next open rebuilds, the request kept on disk.
  int kept = 0;
  const std::function<void()> keep = Global().keepRebuildRequest;
  Global().keepRebuildRequest = [&kept] { ++kept; };
  settles = false;
  { WriteSection section(SectionId::kAccount); }
  Global().keepRebuildRequest = keep;
  EXPECT_TRUE(Global().RebuildPending());
  EXPECT_EQ(kept, 1);
}

// A read section set aside tells its holder whether what it read before
// still holds: not when another program committed meanwhile.
TEST_F(SectionAsideTest, AReadSectionSetAsideTellsWhetherAnotherProgramWrote) {
  ScriptedHost host;
  Peer other([](Peer& p) {
    ScriptedHost quiet;
    if (!Sync().Open()) return 2;
    p.Signal();
    char go = 0;
    while (p.Await(&go, 1)) {
      WriteSection section(SectionId::kAccount);
      if (!section.held()) return 3;
      section.End();
      p.Signal();
    }
    Sync().CloseSync();
    return 0;
  });
  ASSERT_TRUE(other.Ready());
  for (const bool writes : {false, true}) {
    SCOPED_TRACE(writes ? "the other program wrote" : "nobody wrote");
    ASSERT_EQ(StartRead(), 1);
    {
      SetAside aside;
      if (writes) {
        const char go = 1;
        other.Go(&go, 1);
        ASSERT_TRUE(other.Ready(5000)) << "the other program waited on the read section set aside";
      }
      EXPECT_EQ(aside.Back(), !writes);
    }
    EXPECT_EQ(Sync().ReadDepth(), 1);
    EndRead();
  }
  EXPECT_EQ(other.Finish(), 0);
}

TEST_F(SectionAsideTest, WhatOnlyInformsInsideAReadSectionIsToldAfterIt) {
  ScriptedHost host;
  host.ExpectMessage(1443, kIdNo);
  host.ExpectMessage(1262);
  ASSERT_EQ(StartRead(), 1);
  MsgBoxId(1262);
  EXPECT_TRUE(host.seen().empty()) << "told with the read section held";
  MsgBoxIdYesNo(1443);
  EXPECT_EQ(faults.size(), 1u) << "a question inside a read section is no fault";
  EndRead();
  std::vector<int> told;
  for (const auto& s : host.seen()) told.push_back(s.id);
  EXPECT_EQ(told, (std::vector<int>{1443, 1262}));
}

}  // namespace
}  // namespace section_aside_test
