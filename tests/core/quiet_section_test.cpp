// Every write section is quiet: while this program holds the write lock,
// anything that waits on a person is a fault (the tests' host reports it),
// and a message that only informs is kept and told once the lock is gone.
// The "Data Locking" question asked while the lock is being taken is no
// fault: nothing is held yet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/company/global.h"
#include "core/company/rtfmsg.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/file.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace core {
namespace {

using testing_support::ScriptedHost;

class QuietSectionTest : public ::testing::Test {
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
  std::vector<std::string> faults;  // what the breach handler heard

 private:
  QuietBreach previous_;
};

struct Asking {
  const char* what;
  std::function<void(ScriptedHost&)> expect;  // the answer the host gives
  std::function<void()> ask;
};

TEST_F(QuietSectionTest, EveryQuestionOfTheHostInsideASectionIsAFault) {
  std::string text;
  PickRequest pick{"Select Account", {{"Cash", 0}}, false, {}};
  const std::vector<Asking> cases = {
      {"a question by id", [](ScriptedHost& h) { h.ExpectMessage(1443, kIdNo); }, [] { MsgBoxIdYesNo(1443); }},
      {"a box of free text", [](ScriptedHost& h) { h.ExpectMessage(0); },
       [] { GetHost().Message(0, "Checked", kMbOk); }},
      {"a rich box", [](ScriptedHost& h) { h.ExpectRich(0, false); },
       [] { GetHost().RichMessage(0, "{Lb}Checked", false); }},
      {"a prompt", [](ScriptedHost& h) { h.ExpectPrompt("31-03-2026"); },
       [&text] { GetHost().Prompt("Lock Data", "Lock entries dated up to and including:", text); }},
      {"a pick list", [](ScriptedHost& h) { h.ExpectPick({0}); }, [&pick] { GetHost().PickFromList(pick); }},
      {"the login", [](ScriptedHost& h) { h.ExpectLogin("Admin", ""); },
       [] {
         std::string name, password;
         GetHost().Login({"Admin"}, 0, name, password);
       }},
      {"the notes", [](ScriptedHost& h) { h.ExpectNotes(true); },
       [&text] { GetHost().ShowNotes("Company Note", text, true); }},
      {"the \"Data Locking\" question", [](ScriptedHost& h) { h.ExpectRetry(false); },
       [] { GetHost().RetryLocking("access"); }},
      {"a link opened", [](ScriptedHost&) {}, [] { GetHost().OpenExternal("file:///tmp/report.htm"); }},
  };
  for (const Asking& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHost host;
    c.expect(host);
    c.expect(host);
    {
      WriteSection section(SectionId::kAccount);
      ASSERT_TRUE(section.held());
      c.ask();
    }
    EXPECT_EQ(faults.size(), 1u) << "asked inside the section";
    c.ask();
    EXPECT_EQ(faults.size(), 1u) << "asked with no section held";
    faults.clear();
  }
}

TEST_F(QuietSectionTest, WhatOnlyInformsIsToldOnceTheLockIsGone) {
  ScriptedHost host;
  host.ExpectMessage(1262);
  host.ExpectRich(kSuppressibleIds[0], false);
  host.ExpectMessage(1262);
  std::vector<bool> lockFree;
  {
    WriteSection outer(SectionId::kOpen);
    ASSERT_TRUE(outer.held());
    MsgBoxId(1262);
    {
      WriteSection inner(SectionId::kAccount);
      RtfMsgId(kSuppressibleIds[0]);
      MsgBoxIdWarn(1262);
    }
    EXPECT_TRUE(host.seen().empty()) << "told while the outer section still held the lock";
    EXPECT_FALSE(AccessFree());
  }
  EXPECT_EQ(host.MessageIds(), (std::vector<int>{1262, kSuppressibleIds[0], 1262})) << "in the order they came";
  EXPECT_TRUE(faults.empty());
  // Outside a section a message is shown at once.
  host.ExpectMessage(1262);
  MsgBoxId(1262);
  EXPECT_EQ(host.MessageIds().size(), 4u);
}

TEST_F(QuietSectionTest, TheDataLockingQuestionWhileTheLockIsTakenIsNoFault) {
  const int tries = CSync::RetryTries(), pause = CSync::RetryPauseMs();
  CSync::SetRetryPolicy(1, 0);
  ScriptedHost host;
  host.ExpectRetry(false);
  {
    plat::File held;  // another computer holds the write lock
    ASSERT_TRUE(CSync::ShareOpen(held, dir / "access", CSync::kLockWrite, true));
    WriteSection section(SectionId::kAccount);
    EXPECT_FALSE(section.held());
  }
  CSync::SetRetryPolicy(tries, pause);
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(QuietDepth(), 0);
}

// The one exception: a wait the script marks (BatchAsks) inside its own
// batch, the script's section held outermost, asks with the batch held. A
// wait not so marked there, a marked one inside any other section, or one
// inside a script's section nested in another, is the fault it always is.
TEST_F(QuietSectionTest, OnlyAScriptsOwnBatchAsksWithItsSectionHeld) {
  const struct {
    const char* what;
    std::vector<SectionId> held;  // outermost first
    bool marked;                  // the wait is the script's, marked BatchAsks
    bool fault;
  } cases[] = {
      {"the batch, the script's wait", {SectionId::kScript}, true, false},
      {"the batch, a section inside it, the script's wait", {SectionId::kScript, SectionId::kAddVoucher}, true, false},
      {"the batch, a wait not the script's", {SectionId::kScript}, false, true},
      {"another section, a wait marked", {SectionId::kAccount}, true, true},
      {"a script's section inside another", {SectionId::kAccount, SectionId::kScript}, true, true},
  };
  PickRequest pick{"Select Account", {{"Cash", 0}}, false, {}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHost host;
    host.ExpectPick({0});
    {
      std::vector<std::unique_ptr<WriteSection>> sections;
      for (SectionId id : c.held) {
        sections.push_back(std::make_unique<WriteSection>(id));
        ASSERT_TRUE(sections.back()->held());
      }
      EXPECT_EQ(BatchAsks::InBatch(), c.held.front() == SectionId::kScript);
      std::optional<BatchAsks> marked;
      if (c.marked) marked.emplace();
      GetHost().PickFromList(pick);
      while (!sections.empty()) sections.pop_back();
    }
    EXPECT_EQ(faults.size(), c.fault ? 1u : 0u);
    EXPECT_FALSE(BatchAsks::InBatch()) << "a batch still named once no section is held";
    faults.clear();
  }
}

}  // namespace
}  // namespace core
