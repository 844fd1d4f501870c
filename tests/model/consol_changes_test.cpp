// Changes a person makes in a consolidated company after a Reconsolidate
// (an account's opening, a new account, a forced balance, a voucher), then
// a program killed (SIGKILL) in a later section: the put-back gave the
// books as the last Reconsolidate left them, silently undoing every one of
// those changes and leaving the voucher without its posting. Each committed
// change now keeps the books as it left them, so a stop in any later
// section gives back what was committed; a stop while a change keeps them
// loses that change alone; a keep that could not follow a change is set
// aside, and the recovery says so instead of undoing the change.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/store/context.h"
#include "core/store/durability.h"
#include "model/vouchers/buffer/vourec.h"
#include "tests/model/consol_fixture.h"

namespace consol_changes_test {
namespace {

using namespace consol_test;

// What the open consolidated company shows: its figures, and one account's
// balance against the vouchers it keeps.
struct Shown {
  Figures figures;
  int vouchers = 0;
  double postedTo = 0;  // the balance of the account the voucher posts to, on its day
};

constexpr const char* kPosted = "Branch 0 (BRNCH)";
constexpr int kVoucherMonth = 3, kVoucherDay = 5;

Shown Show() {
  Shown s;
  s.figures = ConsolFixture::ReadFigures();
  s.vouchers = int(plat::FileSize(plat::JoinPath(core::Company().FolderPath(), "voulist")) / int64_t(kVouHdrSize));
  const int row = AccList().FindByName(kPosted, -1);
  s.postedTo = row < 0 ? 0 : AccList().GetBal(row, ConsolFixture::InRange(kVoucherMonth, kVoucherDay));
  return s;
}

class ConsolChangesTest : public ConsolFixture {
 protected:
  // A bank account added in a section of its own, as the command adds it.
  static bool AddAccount(const std::string& name, double opening) {
    AccRec r;
    CAccList::InitAccRec(r);
    r.name = name;
    r.parent = kGrpBank;
    r.opBal = opening;
    core::WriteSection s(core::SectionId::kAccount);
    return AccList().AddAcc(r) >= 0;
  }

  // The person's changes after the consolidation, each in its own section,
  // as the commands make them; the company is open.
  static void ChangeTheBooks() {
    const int row = AccList().FindByName(kPosted, -1);
    ASSERT_GE(row, 0);
    AccRec r;
    ASSERT_EQ(AccList().GetAcc(row, r), 1);
    r.opBal += 1234.0;
    {
      core::WriteSection s(core::SectionId::kAccount);
      ASSERT_EQ(AccList().ModifyAcc(row, r), 1);
    }
    ASSERT_TRUE(AddAccount("Added after the consolidation", 777.0));
    {
      core::WriteSection s(core::SectionId::kStockValue);
      ASSERT_EQ(AccList().SetForcedBal(0, InRange(2, 10), 4321.0, 1), 1);
    }
    {
      core::WriteSection s(core::SectionId::kAddVoucher);
      CVoucher v(InRange(kVoucherMonth, kVoucherDay));
      v.hdr.type = kVtJournal;
      bookgen::VouGen::Line(v, row, 500.0);
      bookgen::VouGen::Line(v, 0, -500.0);
      ASSERT_EQ(VouList().Add(v, {.skipAfterHook = true}), 1);
    }
  }

  // A child opens the company and runs `work`; it is killed where `work`
  // or a hook of it says.
  template <class Work>
  void KilledIn(const Work& work) {
    const pid_t pid = fork();
    if (pid == 0) {
      ChildHost quiet;
      core::SetHost(&quiet);
      work();
      _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed: " << status;
  }

  // Kills the child as section `id` of the company starts, outermost.
  void KillAtTheStartOf(core::SectionId id) const {
    const std::string folder = dir;
    auto started = core::StoreCtx().writeSectionStarted;
    core::StoreCtx().writeSectionStarted = [started, folder, id] {
      if (started) started();
      if (core::Sync().WriteDepth() == 1 && SectionUnderWay(folder) == int(id)) raise(SIGKILL);
    };
  }
};

// Where a later program stops: its open, before anything; a change of an
// account, at its start or once it has written the books.
enum class Stop { kInTheOpen, kAtAChangesStart, kInsideAChange };

TEST_F(ConsolChangesTest, ChangesCommittedAfterAReconsolidateSurviveAStopInALaterSection) {
  const struct {
    const char* what;
    Stop stop;
  } cases[] = {
      {"killed in the next open", Stop::kInTheOpen},
      {"killed as a later change began", Stop::kAtAChangesStart},
      {"killed inside a later change, its books written", Stop::kInsideAChange},
  };
  ASSERT_NO_FATAL_FAILURE(MakeGroup(false));
  host.AllowMessage(core::kMsgConsolPutBack);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFolder(lastCopy, dir);
    ASSERT_EQ(core::Company().Open(cons), 1);
    const Shown before = Show();
    ASSERT_NO_FATAL_FAILURE(ChangeTheBooks());
    const Shown committed = Show();
    ASSERT_NE(committed.figures, before.figures);
    ASSERT_EQ(committed.vouchers, before.vouchers + 1);
    ASSERT_EQ(committed.postedTo, before.postedTo + 1234.0 + 500.0);
    core::Company().Close(0);

    ASSERT_NO_FATAL_FAILURE(KilledIn([&] {
      if (c.stop == Stop::kInTheOpen) {
        KillAtTheStartOf(core::SectionId::kOpen);
        core::Company().Open(cons);
        return;
      }
      if (core::Company().Open(cons) != 1) _exit(2);
      if (c.stop == Stop::kAtAChangesStart) KillAtTheStartOf(core::SectionId::kAccount);
      core::WriteSection s(core::SectionId::kAccount);
      AccRec r;
      const int row = AccList().FindByName(kPosted, -1);
      if (row < 0 || AccList().GetAcc(row, r) != 1) _exit(4);
      r.opBal = -99999.0;
      AccList().ModifyAcc(row, r);
      raise(SIGKILL);
    }));
    ASSERT_NE(SectionUnderWay(dir), 0) << "no stopped section to recover from";

    const size_t told = host.seen().size();
    ASSERT_EQ(core::Company().Open(cons), 1);
    EXPECT_TRUE(host.seen().size() > told && host.seen().back().id == core::kMsgConsolPutBack);
    const Shown after = Show();
    EXPECT_EQ(Differences(after.figures, committed.figures), "") << "committed changes were undone";
    EXPECT_EQ(after.vouchers, committed.vouchers);
    EXPECT_EQ(after.postedTo, committed.postedTo) << "the voucher stays without its posting";
    core::Company().Close(0);
  }
}

// A stop at the syncs of the keep as a change refreshes it: the next open
// gives the books without that change until its new list is in place, with
// it from then on, and every earlier committed change always.
enum class KeepSync { kCopy, kCopiesFolder, kNewList, kListInPlace, kOldCopiesGone };

TEST_F(ConsolChangesTest, AStopWhileAChangeKeepsTheBooksLosesThatChangeAlone) {
  const struct {
    const char* what;
    KeepSync at;
    bool kept;
  } cases[] = {
      {"a copy of what changed synced", KeepSync::kCopy, false},
      {"the keep's folder synced with the copies", KeepSync::kCopiesFolder, false},
      {"the new list synced beside the old", KeepSync::kNewList, false},
      {"the keep's folder synced with the list in place", KeepSync::kListInPlace, true},
      {"the keep's folder synced once the old copies went", KeepSync::kOldCopiesGone, true},
  };
  ASSERT_NO_FATAL_FAILURE(MakeGroup(false));
  host.AllowMessage(core::kMsgConsolPutBack);
  ASSERT_EQ(core::Company().Open(cons), 1);
  ASSERT_NO_FATAL_FAILURE(ChangeTheBooks());
  const Figures earlier = ReadFigures();
  core::Company().Close(0);
  const std::filesystem::path changed = std::filesystem::path(program.path()) / "changed";
  std::filesystem::copy(dir, changed, std::filesystem::copy_options::recursive);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFolder(changed, dir);
    ASSERT_NO_FATAL_FAILURE(KilledIn([&] {
      if (core::Company().Open(cons) != 1) _exit(2);
      const std::string keep = plat::JoinPath(core::Company().FolderPath(), core::KeptBooks::kFolder);
      int folders = 0;
      core::SetSyncObserver([&](const std::string& path, bool folder) {
        if (path.rfind(keep, 0) != 0) return;
        const bool list = path.size() > 9 && path.compare(path.size() - 9, 9, "/list.new") == 0;
        folders += folder ? 1 : 0;
        const KeepSync at = !folder ? (list ? KeepSync::kNewList : KeepSync::kCopy)
                            : folders == 1 ? KeepSync::kCopiesFolder
                            : folders == 2 ? KeepSync::kListInPlace
                                           : KeepSync::kOldCopiesGone;
        if (at == c.at) raise(SIGKILL);
      });
      // The change: a new account, kept at its commit.
      AddAccount("The change", 55.0);
    }));
    ASSERT_EQ(SectionUnderWay(dir), int(core::SectionId::kAccount)) << "killed outside the change's section";
    ASSERT_EQ(core::Company().Open(cons), 1);
    Figures now = ReadFigures();
    EXPECT_EQ(now.erase("The change"), c.kept ? 1u : 0u);
    EXPECT_EQ(Differences(now, earlier), "") << "the books are neither those before the change nor after it";
    core::Company().Close(0);
  }
}

// The keep cannot follow a change (the disk refuses its copies): the change
// stands, the keep is set aside, and a later stop leaves the committed
// books as they are, the person told why instead of the change undone.
TEST_F(ConsolChangesTest, AKeepThatCannotFollowAChangeIsSetAsideAndTheRecoverySaysSo) {
  ASSERT_NO_FATAL_FAILURE(MakeGroup(false));
  ASSERT_EQ(core::Company().Open(cons), 1);
  const std::string keep = plat::JoinPath(dir, core::KeptBooks::kFolder);
  core::SetSyncFault([&](const std::string& path, bool) { return path.rfind(keep, 0) == 0; });
  ASSERT_NO_FATAL_FAILURE(ChangeTheBooks());
  core::SetSyncFault(nullptr);
  const Shown committed = Show();
  core::Company().Close(0);
  EXPECT_FALSE(core::KeptBooks::IsKept(dir));
  EXPECT_TRUE(core::KeptBooks::IsStale(dir));

  ASSERT_NO_FATAL_FAILURE(KilledIn([&] {
    KillAtTheStartOf(core::SectionId::kOpen);
    core::Company().Open(cons);
  }));
  host.ExpectMessage(core::kMsgConsolLeftAsTheyAre);
  ASSERT_EQ(core::Company().Open(cons), 1);
  EXPECT_NE(host.seen().back().text.find("could not be kept up to date"), std::string::npos) << host.seen().back().text;
  const Shown after = Show();
  EXPECT_EQ(Differences(after.figures, committed.figures), "");
  EXPECT_EQ(after.postedTo, committed.postedTo);
  core::Company().Close(0);

  // The next reconsolidation keeps its books anew.
  ASSERT_EQ(core::Company().Open(cons), 1);
  ASSERT_EQ(ReconsolidateYear(), 1);
  core::Company().Close(0);
  EXPECT_TRUE(core::KeptBooks::IsKept(dir));
  EXPECT_FALSE(core::KeptBooks::IsStale(dir));
}

}  // namespace
}  // namespace consol_changes_test
