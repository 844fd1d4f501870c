// A consolidated company killed (SIGKILL) at spread moments, in a process of
// its own: inside a reconsolidation's section; inside its open, its header
// save or its close; inside Reconsolidate's own reopen of it. The next open
// holds the last sound consolidation (or, after a reconsolidation that
// ended, the new one), account by account as worked out here from what was
// generated in its member, and says that it put the books back; an Open in
// Read Only Mode before it changes no file outside the closed list and
// refuses, saying why. Every such kill made the next open rebuild the
// books from vouchers the company does not have: every consolidated
// balance read 0.00. Kills in blocks of a few each, one computer and shared.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/context.h"
#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/consol/recon.h"
#include "tests/model/consol_fixture.h"

namespace consol_kill_test {
namespace {

using namespace consol_test;

// What a child does on the consolidated company until it is killed.
enum class Work {
  kReconsolidate,  // one reconsolidation ('S' as its section starts, 'E' or 'F' when it ended)
  kOpenSaveClose,  // opens it, saves its header, closes it, over and over ('S' once, 'C' each time)
  kReconReopen,    // one reconsolidation ('S' as its reopen's section starts, 'R' as its own does)
};

// The child: opens the consolidated company and does `work` on it,
// writing its marks on `out`; then it waits (to be killed, or for `in` to
// close).
[[noreturn]] void RunInChild(Work work, const std::string& cons, int out, int in) {
  ChildHost quiet;
  core::SetHost(&quiet);
  try {
    if (core::Company().Open(cons) != 1) _exit(2);
    const std::string dir = core::Company().FolderPath();
    auto started = core::StoreCtx().writeSectionStarted;
    core::StoreCtx().writeSectionStarted = [started, dir, out, work] {
      if (started) started();
      if (core::Sync().WriteDepth() != 1) return;
      const int id = SectionUnderWay(dir);
      if (work == Work::kReconsolidate && id == int(core::SectionId::kReconsolidate)) (void)!write(out, "S", 1);
      if (work == Work::kReconReopen && core::Global().reconsolidating) {
        if (id == int(core::SectionId::kOpen) && core::Company().hdr.isConsol) (void)!write(out, "S", 1);
        if (id == int(core::SectionId::kReconsolidate)) (void)!write(out, "R", 1);
      }
    };
    if (work == Work::kOpenSaveClose) {
      (void)!write(out, "S", 1);
      for (int i = 0; i < 100000; ++i) {
        core::Company().hdr.note = "round " + std::to_string(i);
        if (core::Company().SaveHdr() != 1) _exit(4);
        core::Company().Close(0);
        (void)!write(out, "C", 1);
        if (core::Company().Open(cons) != 1) _exit(2);
      }
    } else {
      const char done = ConsolFixture::ReconsolidateYear() == 1 ? 'E' : 'F';
      (void)!write(out, &done, 1);
    }
    char c;
    while (read(in, &c, 1) > 0) {
    }
  } catch (...) {
    _exit(5);
  }
  _exit(0);
}


// A working child and the pipes to it.
class Child {
 public:
  Child(Work work, const std::string& cons) {
    EXPECT_EQ(pipe(up_), 0);
    EXPECT_EQ(pipe(down_), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(up_[0]);
      close(down_[1]);
      RunInChild(work, cons, up_[1], down_[0]);
    }
    close(up_[1]);
    close(down_[0]);
  }
  ~Child() {
    if (pid_ > 0) Kill();
    close(up_[0]);
  }
  // What the child wrote next, within 20 s; 0 when nothing came.
  char Said(int waitMs = 20000) {
    pollfd p{up_[0], POLLIN, 0};
    char c = 0;
    if (poll(&p, 1, waitMs) != 1 || read(up_[0], &c, 1) != 1) return 0;
    return c;
  }
  // Everything the child wrote so far.
  std::string SaidSoFar() {
    std::string all;
    for (char c; (c = Said(0)) != 0;) all += c;
    return all;
  }
  // Kills the child; its exit status.
  int Kill() {
    kill(pid_, SIGKILL);
    close(down_[1]);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  int up_[2] = {-1, -1}, down_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// Shared or on one computer; and the block of kill rounds (each block its
// own kills, from its own seed, so that the kills are spread over cases
// short enough to run side by side).
constexpr int kKillBlocks = 3;
constexpr int kKillsPerBlock = 5;

class ConsolKillTest : public ConsolFixture, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(ConsolKillTest, AKilledReconsolidationLeavesTheLastSoundOneOrTheNew) {
  ASSERT_NO_FATAL_FAILURE(MakeGroup(std::get<0>(GetParam())));
  // One run to its end in a child, timed from its section's start: its
  // books are the new consolidation's.
  long span = 0;
  {
    Child run(Work::kReconsolidate, cons);
    ASSERT_EQ(run.Said(), 'S');
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run.Said(), 'E');
    span = long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  }
  ASSERT_EQ(core::Company().Open(cons), 1);
  EXPECT_EQ(Differences(ReadFigures(), next), "");
  core::Company().Close(0);

  std::mt19937 rng(20261101u + unsigned(std::get<1>(GetParam())));
  // Kills from the section's start to a fifth past the run's end (the child
  // waits there, on the new books). A later run is often quicker than the
  // first: the range narrows after each kill that came after the run's end
  // and widens a little after each inside it, so that most land inside and
  // some after. After ten rounds all on one side it moves until a kill
  // lands on the other.
  long longest = span + span / 5;
  int inside = 0, putBack = 0, kept = 0, moved = 0;
  host.AllowMessage(core::kMsgReconPutBack);
  host.AllowMessage(core::kMsgRepairNotReadOnly);
  constexpr int kKills = kKillsPerBlock;
  for (int round = 0; round < 60 && !(inside >= kKills && putBack > 0 && kept > 0 && moved > 0); ++round) {
    SCOPED_TRACE(round);
    if (round >= 10 && moved == 0) longest += longest / 2;
    if (round >= 10 && kept == 0) longest -= longest / 3;
    ResetFolder(lastCopy, dir);
    Child run(Work::kReconsolidate, cons);
    ASSERT_EQ(run.Said(), 'S');
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, longest)(rng)));
    const int status = run.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Killed before the run ended: inside it.
    const bool ended = run.Said(0) == 'E';
    inside += !ended;
    longest = ended ? longest * 4 / 5 : longest + longest / 30;
    const bool stopped = SectionUnderWay(dir) == int(core::SectionId::kReconsolidate);
    if (round % 3 == 0) ReadOnlyOpen(stopped, ended ? next : last);
    const size_t told = host.seen().size();
    // No rebuild (1426 would fail the test here), whatever the moment.
    ASSERT_EQ(core::Company().Open(cons), 1);
    const Figures now = ReadFigures();
    core::Company().Close(0);
    const std::string fromLast = Differences(now, last), fromNext = Differences(now, next);
    ASSERT_TRUE(fromLast.empty() || fromNext.empty())
        << "neither the last consolidation nor the new one; against the last:\n" << fromLast;
    // A run stopped inside its section is put back, and the open says so.
    const bool said = host.seen().size() > told && host.seen().back().id == core::kMsgReconPutBack;
    EXPECT_EQ(said, stopped);
    if (ended) {
      EXPECT_EQ(fromNext, "");
    }
    putBack += said;
    (fromLast.empty() ? kept : moved)++;
    EXPECT_TRUE(core::KeptBooks::IsKept(dir)) << "the copy of the books went";
  }
  EXPECT_GE(inside, kKills) << "too few kills landed inside the run";
  EXPECT_GT(putBack, 0) << "no kill found books to put back";
  // Kills landed on both sides of the commit.
  EXPECT_GT(kept, 0);
  EXPECT_GT(moved, 0);
}

// Fifteen kills inside a run in each mode, in three blocks.
INSTANTIATE_TEST_SUITE_P(Modes, ConsolKillTest, ::testing::Combine(::testing::Bool(), ::testing::Range(0, kKillBlocks)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           return std::string(std::get<0>(info.param) ? "Shared" : "OneComputer") + "Block" +
                                  std::to_string(std::get<1>(info.param));
                         });

// Kills where nothing should be rebuilt at all: the consolidated company's
// own open, header save and close, over and over; Reconsolidate's reopen of
// it after reading its members. Every kill that left a writer's flag made
// the next open rebuild the company from its (absent) vouchers.
class ConsolOpenKillTest : public ConsolFixture,
                           public ::testing::WithParamInterface<std::tuple<bool, Work, int>> {};

TEST_P(ConsolOpenKillTest, AKillInsideAConsolidatedCompanysOwnSectionsWasRebuiltToZero) {
  const auto [shared, work, block] = GetParam();
  ASSERT_NO_FATAL_FAILURE(MakeGroup(shared));
  // The span the kills are spread over: one open, save and close; or the
  // reopen up to the run's own section.
  long span = 0;
  {
    Child run(work, cons);
    ASSERT_EQ(run.Said(), 'S');
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run.Said(), work == Work::kOpenSaveClose ? 'C' : 'R');
    span = long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  }
  std::mt19937 rng(20261218u + unsigned(block) * 7 + (work == Work::kReconReopen ? 100u : 0u));
  int inSections = 0, putBack = 0;
  std::map<int, int> sections;  // kills by the section they landed in
  host.AllowMessage(core::kMsgConsolPutBack);
  host.AllowMessage(core::kMsgReconPutBack);
  host.AllowMessage(core::kMsgRepairNotReadOnly);
  for (int round = 0; round < 60 && inSections < kKillsPerBlock; ++round) {
    SCOPED_TRACE(round);
    ResetFolder(lastCopy, dir);
    Child run(work, cons);
    ASSERT_EQ(run.Said(), 'S');
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, span)(rng)));
    const int status = run.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    const bool ended = run.SaidSoFar().find('E') != std::string::npos;
    const int section = SectionUnderWay(dir);
    const bool stopped = section > 0;
    ++sections[section];
    // A run's reopen is counted only when a kill landed in it: later ones
    // are Reconsolidate's own (the test above); a later run is often
    // quicker than the first, so the span narrows after each.
    const bool inReopen = section == int(core::SectionId::kOpen) || section == int(core::SectionId::kOpenRepair);
    if (work == Work::kReconReopen) {
      inSections += inReopen;
      span = inReopen ? span + span / 30 : span * 2 / 3;
    } else {
      inSections += stopped;
    }
    ReadOnlyOpen(stopped, ended ? next : last);
    const size_t told = host.seen().size();
    ASSERT_EQ(core::Company().Open(cons), 1);
    const Figures now = ReadFigures();
    core::Company().Close(0);
    // Put back, and said, whenever a writer stopped; the books are the last
    // sound consolidation's (a run that reached its own section may have
    // finished the new one).
    const int reconId = int(core::SectionId::kReconsolidate);
    const int due = section == reconId ? core::kMsgReconPutBack : core::kMsgConsolPutBack;
    const bool said = host.seen().size() > told && host.seen().back().id == due;
    EXPECT_EQ(said, stopped) << "a kill in section " << section;
    putBack += said;
    const std::string fromLast = Differences(now, last);
    if (section == reconId || ended) {
      EXPECT_TRUE(fromLast.empty() || Differences(now, next).empty()) << fromLast;
    } else {
      EXPECT_EQ(fromLast, "") << "a kill in section " << section;
    }
    EXPECT_TRUE(core::KeptBooks::IsKept(dir)) << "the copy of the books went";
  }
  std::string landed;
  for (const auto& [id, kills] : sections) landed += " " + std::to_string(kills) + " in " + std::to_string(id);
  EXPECT_GE(inSections, kKillsPerBlock) << "too few kills landed inside a section:" << landed;
  EXPECT_GT(putBack, 0);
}

std::string OpenKillName(const ::testing::TestParamInfo<std::tuple<bool, Work, int>>& info) {
  const auto [shared, work, block] = info.param;
  return std::string(shared ? "Shared" : "OneComputer") + (work == Work::kOpenSaveClose ? "OpenSaveClose" : "ReconReopen") +
         "Block" + std::to_string(block);
}

// Twenty kills inside sections in each mode, in blocks of five.
INSTANTIATE_TEST_SUITE_P(Modes, ConsolOpenKillTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Work::kOpenSaveClose, Work::kReconReopen),
                                            ::testing::Range(0, 2)),
                         OpenKillName);

}  // namespace
}  // namespace consol_kill_test
