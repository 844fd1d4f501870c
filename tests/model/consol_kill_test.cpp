// A reconsolidation killed (SIGKILL) at spread moments inside its section,
// in a process of its own: the next open holds the last sound consolidation
// or the new one, balance for balance, as read from the company right after
// an unkilled run of each; when it put the kept books back it says so. The
// kept copies lived in temporary files that died with the process, and the
// open rebuilt every consolidated balance to 0.00. Thirty kills inside the
// run: fifteen with the consolidated company used by one computer, fifteen
// with it shared.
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

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/context.h"
#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/accounts/books_join.h"
#include "model/consol/recon.h"
#include "model/groups/grprec.h"
#include "model/join/store_join.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "testdata/books_gen.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace consol_kill_test {
namespace {

using namespace model;

// Each live account's figures over the range, by name: its balance before
// the range's first day, then at the end of each of its twelve months.
using Figures = std::map<std::string, std::vector<double>>;

// Answers every question with its first button, for the child.
class ChildHost final : public core::Host {
 public:
  int Message(int, const std::string&, unsigned style) override {
    return (style & core::kMbButtonMask) == core::kMbYesNo ? core::kIdYes : core::kIdOk;
  }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string&) override { _exit(3); }
};

// The section the "sync" record of folder `dir` says is under way (0: none).
int SectionUnderWay(const std::string& dir) {
  // Unshared: the running section's own program holds "sync" denying others.
  plat::File f = plat::OpenUnshared(plat::JoinPath(dir, "sync"), plat::Access::Read);
  uint8_t rec[core::SyncRec::kSize] = {};
  if (!f.IsOpen() || f.ReadAt(rec, sizeof rec, 0) != sizeof rec) return -1;
  core::SyncRec r;
  r.Decode(rec);
  return r.inSection ? r.id : 0;
}

bool ListIsThere(const std::string& dir) {
  return plat::FileExists(plat::JoinPath(plat::JoinPath(dir, core::KeptBooks::kFolder), "list"));
}

// Shared or on one computer; and the block of kill rounds (each block its
// own kills, from its own seed, so that the kills are spread over cases
// short enough to run side by side).
constexpr int kKillBlocks = 3;
constexpr int kKillsPerBlock = 5;

class ConsolKillTest : public ::testing::TestWithParam<std::tuple<bool, int>> {
 protected:
  void SetUp() override {
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::Global().networkFlag = 0;
    core::Global().SetDataPath(data.path());
    core::Company().ClearTables();
    bookgen::GeneratedJoins().Reset();
    JoinBooks(joins);
    JoinVoucherStore(joins);
    // A kill leaves the page cache to the next open: no power is lost here,
    // and the rounds go faster without waiting for the disk.
    plat::SetDiskSyncs(false);
  }
  void TearDown() override {
    plat::SetDiskSyncs(true);
    VouList().hooks = {};
    core::Company().Close(0);
    core::Company().ClearTables();
    AccList().ClearHooks();
    core::Company().hdr = core::CompHdr{};
    core::Company().members = core::MemberCoList{};
    core::Company().curUser = 0;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }

  static std::string NewCompany(const std::string& name, bool consol) {
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 6);
    h.name = name;
    h.isConsol = consol ? 1 : 0;
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    core::Company().Close(0);
    EXPECT_EQ(core::Company().Create(h), 1);
    EXPECT_EQ(core::Company().Open(h.folder), 1);
    return h.folder;
  }
  static int32_t InRange(int month, int day) { return core::MakeDate(core::Company().hdr.firstMonth + month, day); }

  // Adds `count` accounts named after `tag` with openings, and journal
  // vouchers between them across the year; the member is open.
  static void AddFigures(const std::string& tag, int count, uint32_t seed) {
    core::WriteSection section(core::SectionId::kBulkVouchers);
    ASSERT_TRUE(section.held());
    std::mt19937 rng(seed);
    std::vector<int> rows;
    for (int i = 0; i < count; ++i) {
      AccRec r;
      CAccList::InitAccRec(r);
      r.name = tag + " " + std::to_string(i);
      r.parent = i % 2 ? kGrpBank : kGrpExpIndirect;
      r.opBal = double(int(rng() % 2000) - 1000);
      rows.push_back(AccList().AddAcc(r));
      ASSERT_GE(rows.back(), 0);
    }
    for (int n = 0; n < 3 * count; ++n) {
      CVoucher v(InRange(int(rng() % 12), 1 + int(rng() % 28)));
      v.hdr.type = kVtJournal;
      const size_t dr = rng() % rows.size(), cr = (dr + 1 + rng() % (rows.size() - 1)) % rows.size();
      const double amount = double(1 + rng() % 5000) * 0.25;
      bookgen::VouGen::Line(v, rows[dr], amount);
      bookgen::VouGen::Line(v, rows[cr], -amount);
      ASSERT_EQ(VouList().Add(v, {.skipAfterHook = true}), 1);
    }
    section.End();
  }

  // The open consolidated company's figures.
  static Figures ReadFigures() {
    Figures out;
    for (int r = 0; r < AccList().GetRecCount(); ++r) {
      if (!AccList().IsLive(r)) continue;
      std::vector<double>& f = out[AccList().GetAccName(r)];
      f.push_back(AccList().GetBalAtStart(r, InRange(0, 1)));
      for (int m = 0; m < 12; ++m) f.push_back(AccList().GetBal(r, InRange(m, core::DaysInMonth(core::MonthOf(InRange(m, 1))))));
    }
    return out;
  }

  static int ReconsolidateYear(const ReconReport& report = {}) {
    return Reconsolidate(ReconRange(InRange(0, 1)), report);
  }


 public:
  // The child: opens the consolidated company and reconsolidates it,
  // writing 'S' on `out` as the run's section starts and 'E' once the run
  // ended; then it waits (to be killed, or for `in` to close).
  [[noreturn]] static void RunInChild(const std::string& cons, int out, int in) {
    ChildHost quiet;
    core::SetHost(&quiet);
    try {
      if (core::Company().Open(cons) != 1) _exit(2);
      const std::string dir = core::Company().FolderPath();
      auto started = core::StoreCtx().writeSectionStarted;
      core::StoreCtx().writeSectionStarted = [started, dir, out] {
        if (started) started();
        if (core::Sync().WriteDepth() == 1 && SectionUnderWay(dir) == int(core::SectionId::kReconsolidate))
          (void)!write(out, "S", 1);
      };
      const char done = ReconsolidateYear() == 1 ? 'E' : 'F';
      (void)!write(out, &done, 1);
      char c;
      while (read(in, &c, 1) > 0) {
      }
    } catch (...) {
      _exit(5);
    }
    _exit(0);
  }

 protected:
  testing_support::TempDir program, data;
  testing_support::ScriptedHost host;
  core::Joins joins;
};

// Makes the folder `to` hold what `from` holds, writing only the files that
// differ (most of the books come back unchanged from a round).
void ResetFolder(const std::filesystem::path& from, const std::string& to) {
  namespace fs = std::filesystem;
  for (const fs::directory_entry& e : fs::directory_iterator(to))
    if (!fs::exists(from / e.path().filename())) fs::remove_all(e.path());
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    const std::string bytes = testing_support::ReadFileBytes(e.path().string());
    if (!fs::exists(fs::path(to) / name) || testing_support::ReadFileBytes(to + "/" + name) != bytes)
      testing_support::WriteFileBytes(to + "/" + name, bytes);
  }
}

// A reconsolidating child and the pipes to it.
class Child {
 public:
  explicit Child(const std::string& cons) {
    EXPECT_EQ(pipe(up_), 0);
    EXPECT_EQ(pipe(down_), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(up_[0]);
      close(down_[1]);
      ConsolKillTest::RunInChild(cons, up_[1], down_[0]);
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

TEST_P(ConsolKillTest, AKilledReconsolidationLeavesTheLastSoundOneOrTheNew) {
  // One small member keeps each round short: a run opens it and the
  // consolidated company again before its section.
  const std::string branch = NewCompany("Branch", false);
  AddFigures("Branch", 8, 1);
  const std::string cons = NewCompany("Group", true);
  if (std::get<0>(GetParam())) {
    core::Company().hdr.multiUser = 1;  // shared: its sections take the network locks
    ASSERT_EQ(core::Company().SaveHdr(), 1);
  }
  core::Company().members = core::MemberCoList{};
  core::Company().members.members[0] = {"BRNCH", branch};
  core::Company().members.count = 1;
  ASSERT_EQ(core::Company().SaveMembers(), 1);
  ASSERT_EQ(ReconsolidateYear(), 1);
  const Figures last = ReadFigures();
  ASSERT_GT(last.size(), 8u);
  const std::string dir = core::Company().FolderPath();
  core::Company().Close(0);
  const std::filesystem::path lastCopy = std::filesystem::path(program.path()) / "last";
  std::filesystem::copy(dir, lastCopy, std::filesystem::copy_options::recursive);

  // The member moves on: the next run's figures differ from the last's.
  ASSERT_EQ(core::Company().Open(branch), 1);
  AddFigures("Branch later", 2, 2);
  core::Company().Close(0);
  // One run to its end in a child, timed from its section's start: its
  // books are the new consolidation's.
  long span = 0;
  {
    Child run(cons);
    ASSERT_EQ(run.Said(), 'S');
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run.Said(), 'E');
    span = long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / core::KeptBooks::kFolder))
        << "a finished run left its kept books";
  }
  ASSERT_EQ(core::Company().Open(cons), 1);
  const Figures next = ReadFigures();
  ASSERT_NE(next, last);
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
  constexpr int kKills = kKillsPerBlock;
  for (int round = 0; round < 60 && !(inside >= kKills && putBack > 0 && kept > 0 && moved > 0); ++round) {
    SCOPED_TRACE(round);
    if (round >= 10 && moved == 0) longest += longest / 2;
    if (round >= 10 && kept == 0) longest -= longest / 3;
    ResetFolder(lastCopy, dir);
    Child run(cons);
    ASSERT_EQ(run.Said(), 'S');
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, longest)(rng)));
    const int status = run.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Killed before the run ended: inside it.
    const bool ended = run.Said(0) == 'E';
    inside += !ended;
    longest = ended ? longest * 4 / 5 : longest + longest / 30;
    const bool listed = ListIsThere(dir);
    const size_t told = host.seen().size();
    // No rebuild (1426 would fail the test here), whatever the moment.
    ASSERT_EQ(core::Company().Open(cons), 1);
    const Figures now = ReadFigures();
    core::Company().Close(0);
    ASSERT_TRUE(now == last || now == next) << "neither the last consolidation nor the new one";
    // Books kept (emptied, or about to be) come back, and the open says so.
    const bool said = host.seen().size() > told && host.seen().back().id == core::kMsgReconPutBack;
    EXPECT_EQ(said, listed);
    if (listed) {
      EXPECT_EQ(now, last);
    }
    if (ended) {
      EXPECT_EQ(now, next);
    }
    putBack += said;
    (now == last ? kept : moved)++;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / core::KeptBooks::kFolder));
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

}  // namespace
}  // namespace consol_kill_test
