// A program killed while a company script's own batch (its StartExclusive
// section) has appended to the books: a master the batch made and vouchers
// naming it. The next open said 1288 (a counter unlike its records) and the
// rebuild cut the master away, and with it every voucher naming it: the
// commit journal wrote the counter of a section before the batch back over
// the batch's own. Now the open says that a script's batch was cut short,
// and the books keep what the batch had written, whole.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "browsers/br_builtins.h"
#include "browsers/script_set.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "script/script.h"
#include "tests/model/store_fixture.h"
#include "tests/support/peer.h"
#include "tools/ksc/compiler.h"

namespace script_batch_kill_test {

using model::VouList;

void WriteKsb(const std::string& path, const std::string& source) {
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile(source, path, &f, &error)) << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The person's desk in the child: the test is told when the batch's pick
// list is on the screen, where it stays until the program is killed, or is
// cancelled at once (`stays` false).
struct PickShown final : core::Host {
  testing_support::Peer* peer = nullptr;
  bool stays = true;
  int Message(int, const std::string&, unsigned) override { return core::kIdOk; }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  bool PickFromList(core::PickRequest&) override {
    peer->Signal();
    if (stays) peer->Await();
    return false;
  }
  [[noreturn]] void Fatal(const std::string&) override { _exit(3); }
};

class ScriptBatchKillTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    WriteKsb(program / "browse.ksb", "var integer x;");
    joins.Install(script::ScriptHost(), static_cast<script::ScriptHostSeam*>(&browsers::PlainBrowserHost()));
    browsers::JoinScripts(joins);
    expense = model::GrpList().GetName(model::kGrpExpIndirect);
    capital = model::GrpList().GetName(model::kGrpCapital);
  }
  void TearDown() override {
    browsers::Scripts().FreeScripts();
    joins.Reset();
    StoreTest::TearDown();
  }
  // Runs command `command` of company script `source` in a child whose
  // desk signals at the batch's pick list; the test kills it `delayMs`
  // after the signal (the pick list answered at once, the batch goes on).
  void KillInside(const std::string& source, const char* command, int delayMs = 0) {
    WriteKsb(plat::JoinPath(core::Global().CompanyPath(), "company.ksb"), source);
    core::Company().Close(0);
    testing_support::Peer child([&](testing_support::Peer& p) {
      PickShown desk;
      desk.peer = &p;
      desk.stays = delayMs == 0;
      core::SetHost(&desk);
      if (core::Company().Open(b.folder) != 1) return 2;
      script::CScript* s = browsers::Scripts().CompanyScript();
      if (!s) return 4;
      s->RunCommand(command);
      return 5;
    });
    ASSERT_TRUE(child.Started() && child.Ready()) << "the batch's pick list was not shown";
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    EXPECT_EQ(child.Kill(), 128 + SIGKILL);
  }
  // Opens the company after the kill: the first thing said is that a
  // script's batch was cut short, and (`removedNothing`) the rebuild
  // removed nothing.
  void OpenAfterTheKill(testing_support::ScriptedHost& asked, bool removedNothing = true) {
    const size_t before = asked.seen().size();
    asked.ExpectMessage(core::CGlobal::kMsgBatchCutShort);
    asked.AllowMessage(1443, core::kIdYes);  // the rebuild takes the company for itself
    asked.AllowMessage(1186, core::kIdNo);
    ASSERT_EQ(core::Company().Open(b.folder), 1);
    ASSERT_GT(asked.seen().size(), before);
    const auto& first = asked.seen()[before];
    EXPECT_EQ(first.id, core::CGlobal::kMsgBatchCutShort) << first.text;
    EXPECT_NE(first.text.find("id [20 script]"), std::string::npos) << first.text;
    if (!removedNothing) return;
    const std::vector<uint8_t> log = FileBytes("rebuild.log");
    EXPECT_EQ(std::string(log.begin(), log.end()).find("Deleted"), std::string::npos)
        << "the rebuild removed what the batch wrote:\n" << std::string(log.begin(), log.end());
  }
  static double OpeningOf(int acc) {
    model::AccRec r;
    return model::AccList().GetAcc(acc, r) == 1 ? r.opBal : -1;
  }
  // Every voucher from `from` on is live and names live accounts only; but
  // the last, with `lastMayGo`, may be one the kill cut in its writing,
  // which the rebuild removes (and lists in its log).
  static void ExpectVouchersWhole(int32_t from, bool lastMayGo = false) {
    for (int32_t id = from; id < VouList().VouCount(); ++id) {
      model::CVoucher v(0);
      ASSERT_EQ(VouList().Read(id, v, model::kVpAll), 1) << "voucher " << id;
      if (lastMayGo && id == VouList().VouCount() - 1 && (v.hdr.flags & model::kVfDeleted)) continue;
      EXPECT_FALSE(v.hdr.flags & model::kVfDeleted) << "voucher " << id << " was deleted";
      EXPECT_EQ(v.hdr.cASplit, 2) << "voucher " << id;
      for (int i = 0; i < v.hdr.cASplit; ++i)
        EXPECT_TRUE(model::AccList().IsLive(v.lines[size_t(i)].acc)) << "voucher " << id << " names a gone account";
    }
  }

  core::Joins joins;
  std::string expense, capital;
};

// Case (a): the vouchers name accounts made before the batch; case (b):
// they post to the master the batch made.
TEST_F(ScriptBatchKillTest, AKillAtTheBatchsPickListKeepsTheMasterItMadeAndTheVouchersNamingIt) {
  struct Case {
    const char* what;
    bool toTheMaster;
  };
  for (const Case c : {Case{"vouchers naming accounts made before", false}, Case{"vouchers naming its master", true}}) {
    SCOPED_TRACE(c.what);
    const int32_t vouchers = VouList().VouCount();
    const std::string source =
        "var boolean ok, added;\nvar account made, dr, cr;\nvar integer i, n;\nvar voucher v;\n"
        "command killcase {\n"
        "  dr = CreateAccount(\"K Exp " + std::string(c.toTheMaster ? "b" : "a") + "\", \"" + expense + "\", 0.0);\n"
        "  cr = CreateAccount(\"K Cap " + std::string(c.toTheMaster ? "b" : "a") + "\", \"" + capital + "\", 0.0);\n"
        "  ok = StartExclusive();\n"
        "  made = CreateAccount(\"K Batch " + std::string(c.toTheMaster ? "b" : "a") + "\", \"" + expense + "\", 11.0);\n"
        + std::string(c.toTheMaster ? "  dr = made;\n" : "") +
        "  for i = 1 to 3 {\n"
        "    create v;\n    VouSetType(v, 1);\n"
        "    n = VouAddAccEntry(v); VouSetAAccount(v, n, dr); VouSetAAmount(v, n, 10.0);\n"
        "    n = VouAddAccEntry(v); VouSetAAccount(v, n, cr); VouSetAAmount(v, n, -10.0);\n"
        "    added = VouAdd(v);\n    release v;\n"
        "  }\n"
        "  dr = SelectAccount(made, \"Reserve from\");\n"
        "  ok = EndExclusive();\n"
        "}\n";
    KillInside(source, "killcase");
    OpenAfterTheKill(host);
    const int made = model::AccList().FindByName(std::string("K Batch ") + (c.toTheMaster ? "b" : "a"), -1);
    ASSERT_GE(made, 0) << "the master the batch made is gone";
    EXPECT_TRUE(model::AccList().IsLive(made));
    EXPECT_EQ(OpeningOf(made), 11.0);
    EXPECT_EQ(VouList().VouCount(), vouchers + 3) << "the batch's vouchers are gone";
    ExpectVouchersWhole(vouchers);
  }
}

// The kill came between the record of the master the batch made last and
// its counter (the counter one behind the records): the open said 1288, the
// words of a power failure, since the count check came after the stopped
// writer and its reason took the place of the batch's. The batch's words
// stand; the record its counter never took is cut, and nothing else.
TEST_F(ScriptBatchKillTest, AKillBetweenAMastersRecordAndItsCounterIsToldAsTheBatchCutShort) {
  const std::string source =
      "var boolean ok;\nvar account made, first, a;\n"
      "command killcase {\n"
      "  ok = StartExclusive();\n"
      "  first = CreateAccount(\"C Batch 1\", \"" + expense + "\", 1.0);\n"
      "  made = CreateAccount(\"C Batch 2\", \"" + expense + "\", 2.0);\n"
      "  a = SelectAccount(made, \"Reserve from\");\n"
      "  ok = EndExclusive();\n"
      "}\n";
  KillInside(source, "killcase");
  std::vector<uint8_t> ctr = FileBytes("accounts.ctr");
  ASSERT_EQ(ctr.size(), core::CtrRec::kSize);
  core::CtrRec rec = core::CtrRec::Decode(ctr.data());
  ASSERT_TRUE(rec.IsValid());
  --rec.count;
  rec.Encode(ctr.data());
  testing_support::WriteFileBytes(plat::JoinPath(Folder(), "accounts.ctr"), std::string(ctr.begin(), ctr.end()));
  OpenAfterTheKill(host);
  EXPECT_GE(model::AccList().FindByName("C Batch 1", -1), 0) << "a master the batch wrote whole is gone";
  EXPECT_LT(model::AccList().FindByName("C Batch 2", -1), 0) << "a record past its counter was taken up";
}

// Kills at moments the batch does not choose, while it appends masters and
// vouchers naming them: the open always says a script's batch was cut
// short (never 1288), and the books keep a prefix of the batch, each voucher
// whole with the master it names.
TEST_F(ScriptBatchKillTest, KillsWhileTheBatchAppendsKeepAWholePrefixOfIt) {
  // The Rebuild Log, shown when the rebuild removed what the kill cut.
  struct LogShown : testing_support::ScriptedHost {
    bool ShowNotes(const std::string&, std::string&, bool) override { return true; }
  } desk;
  for (const int delayMs : {40, 170, 400}) {
    SCOPED_TRACE(delayMs);
    const std::string tag = "A" + std::to_string(delayMs) + " ";
    const std::string source =
        "var boolean ok, added;\nvar account made, cr, first;\nvar integer i, n;\nvar voucher v;\n"
        "command appends {\n"
        "  cr = CreateAccount(\"" + tag + "Cap\", \"" + capital + "\", 0.0);\n"
        "  ok = StartExclusive();\n"
        "  first = SelectAccount(cr, \"Begin\");\n"
        "  for i = 1 to 100000 {\n"
        "    made = CreateAccount(\"" + tag + "Batch \" + IntToStr(i), \"" + expense + "\", 0.0);\n"
        "    create v;\n    VouSetType(v, 1);\n"
        "    n = VouAddAccEntry(v); VouSetAAccount(v, n, made); VouSetAAmount(v, n, 10.0);\n"
        "    n = VouAddAccEntry(v); VouSetAAccount(v, n, cr); VouSetAAmount(v, n, -10.0);\n"
        "    added = VouAdd(v);\n    release v;\n"
        "  }\n"
        "  ok = EndExclusive();\n"
        "}\n";
    const int32_t vouchers = VouList().VouCount();
    KillInside(source, "appends", delayMs);
    OpenAfterTheKill(desk, false);
    ExpectVouchersWhole(vouchers, true);
    // Each voucher kept posts to the master the batch made for it, in order.
    for (int32_t id = vouchers; id < VouList().VouCount(); ++id) {
      model::CVoucher v(0);
      ASSERT_EQ(VouList().Read(id, v, model::kVpAll), 1);
      if (v.hdr.flags & model::kVfDeleted) continue;
      EXPECT_EQ(model::AccList().GetAccName(v.lines[0].acc), tag + "Batch " + std::to_string(id - vouchers + 1));
    }
  }
}

}  // namespace script_batch_kill_test
