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
#include <functional>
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

// What was generated in a member: each account's opening, and the journal
// entries between them (month of the range, debited and credited account).
struct Generated {
  std::map<std::string, double> openings;
  struct Entry {
    int month;
    std::string dr, cr;
    double amount;
  };
  std::vector<Entry> entries;
};

// The figures the consolidated company must show for a member that holds
// `g`, imported under `shortName`: worked out here, not read back.
Figures Expected(const Generated& g, const std::string& shortName) {
  Figures out;
  const auto zeros = std::vector<double>(13, 0.0);
  for (const char* internal : {"Cash", "Profit and Loss Account"}) {
    out[internal] = zeros;
    out[std::string(internal) + " (" + shortName + ")"] = zeros;
  }
  for (const auto& [name, opening] : g.openings) {
    std::vector<double>& f = out[name + " (" + shortName + ")"];
    f.push_back(opening);
    for (int m = 0; m < 12; ++m) {
      double bal = opening;
      for (const Generated::Entry& e : g.entries)
        if (e.month <= m) bal += (e.dr == name ? e.amount : 0.0) - (e.cr == name ? e.amount : 0.0);
      f.push_back(bal);
    }
  }
  return out;
}

// The accounts whose figures differ from those expected, a line each.
std::string Differences(const Figures& now, const Figures& want) {
  std::string out;
  int lines = 0;
  for (const auto& [name, figures] : want) {
    const auto it = now.find(name);
    if (it == now.end()) {
      out += "  '" + name + "' missing\n";
    } else if (it->second != figures) {
      std::string got, wanted;
      for (size_t i = 0; i < figures.size() && i < it->second.size(); ++i)
        if (figures[i] != it->second[i]) {
          got = std::to_string(it->second[i]);
          wanted = std::to_string(figures[i]);
          break;
        }
      out += "  '" + name + "' reads " + got + " where " + wanted + " is due\n";
    }
    if (!out.empty() && ++lines >= 6) break;
  }
  for (const auto& [name, figures] : now)
    if (!want.count(name)) out += "  '" + name + "' is no member's\n";
  return out;
}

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

// Files of a company folder that a company closed to writing may still
// write (core/company/company_closed.cpp): the locking protocol, the usage
// audit, the person's own files, a rebuild asked for and error reports.
bool ClosedListed(const std::string& name) {
  for (const char* n : {"sync", "access", "commits", "qlock", "exUser", "journal", "audInfo", "rebuild.pending",
                        "postInfo", "postBld"})
    if (name == n) return true;
  return name.rfind("compopen.", 0) == 0 || name.rfind("U00", 0) == 0 || name.rfind("svbr", 0) == 0;
}

// Every other file below the folder with its bytes.
using FileBytes = std::map<std::string, std::string>;
FileBytes FilesOutsideTheClosedList(const std::string& dir) {
  FileBytes out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string rel = std::filesystem::relative(e.path(), dir).string();
    if (e.is_regular_file() && !ClosedListed(rel)) out[rel] = testing_support::ReadFileBytes(e.path().string());
  }
  return out;
}

// The names of the files made, removed or changed from `before` to `after`.
std::string ChangedNames(const FileBytes& before, const FileBytes& after) {
  std::string out;
  for (const auto& [name, bytes] : after) {
    const auto it = before.find(name);
    if (it == before.end()) out += " " + name + " (made)";
    else if (it->second != bytes) out += " " + name;
  }
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) out += " " + name + " (removed)";
  return out;
}

// Makes the folder `to` hold what `from` holds, writing only the files that
// differ (most of the books come back unchanged from a round).
void ResetFolder(const std::filesystem::path& from, const std::string& to) {
  namespace fs = std::filesystem;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(to))
    if (!fs::exists(from / fs::relative(e.path(), to))) fs::remove_all(e.path());
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
    const fs::path at = fs::path(to) / fs::relative(e.path(), from);
    if (e.is_directory()) {
      fs::create_directories(at);
      continue;
    }
    const std::string bytes = testing_support::ReadFileBytes(e.path().string());
    if (!fs::exists(at) || testing_support::ReadFileBytes(at.string()) != bytes)
      testing_support::WriteFileBytes(at.string(), bytes);
  }
}

// What a child does on the consolidated company until it is killed.
enum class Work {
  kReconsolidate,  // one reconsolidation ('S' as its section starts, 'E' or 'F' when it ended)
  kOpenSaveClose,  // opens it, saves its header, closes it, over and over ('S' once, 'C' each time)
  kReconReopen,    // one reconsolidation ('S' as its reopen's section starts, 'R' as its own does)
};

class ConsolKillFixture : public ::testing::Test {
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
  // vouchers between them across the year, noting them in `g`; the member
  // is open.
  static void AddFigures(const std::string& tag, int count, uint32_t seed, Generated& g) {
    core::WriteSection section(core::SectionId::kBulkVouchers);
    ASSERT_TRUE(section.held());
    std::mt19937 rng(seed);
    std::vector<int> rows;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      AccRec r;
      CAccList::InitAccRec(r);
      r.name = tag + " " + std::to_string(i);
      r.parent = i % 2 ? kGrpBank : kGrpExpIndirect;
      r.opBal = double(int(rng() % 2000) - 1000);
      rows.push_back(AccList().AddAcc(r));
      ASSERT_GE(rows.back(), 0);
      names.push_back(r.name);
      g.openings[r.name] = r.opBal;
    }
    for (int n = 0; n < 3 * count; ++n) {
      const int month = int(rng() % 12);
      CVoucher v(InRange(month, 1 + int(rng() % 28)));
      v.hdr.type = kVtJournal;
      const size_t dr = rng() % rows.size(), cr = (dr + 1 + rng() % (rows.size() - 1)) % rows.size();
      const double amount = double(1 + rng() % 5000) * 0.25;
      bookgen::VouGen::Line(v, rows[dr], amount);
      bookgen::VouGen::Line(v, rows[cr], -amount);
      ASSERT_EQ(VouList().Add(v, {.skipAfterHook = true}), 1);
      g.entries.push_back({month, names[dr], names[cr], amount});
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

  // A member and its consolidated company, consolidated once: the figures
  // of that sound consolidation, then of the one the member's later work
  // makes (no run made it yet); the consolidated company's folder as that
  // sound consolidation left it is copied to `lastCopy`. No company open.
  void MakeGroup(bool shared) {
    // One small member keeps each round short: a run opens it and the
    // consolidated company again before its section.
    const std::string branch = NewCompany("Branch", false);
    Generated g;
    AddFigures("Branch", 8, 1, g);
    cons = NewCompany("Group", true);
    if (shared) {
      core::Company().hdr.multiUser = 1;  // shared: its sections take the network locks
      ASSERT_EQ(core::Company().SaveHdr(), 1);
    }
    core::Company().members = core::MemberCoList{};
    core::Company().members.members[0] = {"BRNCH", branch};
    core::Company().members.count = 1;
    ASSERT_EQ(core::Company().SaveMembers(), 1);
    ASSERT_EQ(ReconsolidateYear(), 1);
    last = Expected(g, "BRNCH");
    ASSERT_EQ(Differences(ReadFigures(), last), "");
    dir = core::Company().FolderPath();
    EXPECT_TRUE(core::KeptBooks::IsKept(dir)) << "a finished run left no copy of what it posted";
    core::Company().Close(0);
    lastCopy = std::filesystem::path(program.path()) / "last";
    std::filesystem::copy(dir, lastCopy, std::filesystem::copy_options::recursive);
    // The member moves on: the next run's figures differ from the last's.
    ASSERT_EQ(core::Company().Open(branch), 1);
    AddFigures("Branch later", 2, 2, g);
    core::Company().Close(0);
    next = Expected(g, "BRNCH");
    ASSERT_NE(next, last);
  }

  // Open in Read Only Mode after a kill: refused, saying why, where the
  // books wait to be recovered (`stopped`), else the books `want`; no file
  // outside the closed list changes either way.
  void ReadOnlyOpen(bool stopped, const Figures& want) {
    const auto before = FilesOutsideTheClosedList(dir);
    const size_t told = host.seen().size();
    const int opened = core::Company().Open(cons, {.readOnly = true});
    if (stopped) {
      EXPECT_EQ(opened, 0) << "the read-only open showed books left unfinished";
      EXPECT_TRUE(host.seen().size() > told && host.seen().back().id == core::kMsgConsolRecoverFirst)
          << "refused without saying why";
    } else {
      ASSERT_EQ(opened, 1);
      EXPECT_EQ(Differences(ReadFigures(), want), "");
    }
    core::Company().Close(0);
    EXPECT_EQ(ChangedNames(before, FilesOutsideTheClosedList(dir)), "") << "the read-only open wrote the company's files";
  }

 public:
  // The child: opens the consolidated company and does `work` on it,
  // writing its marks on `out`; then it waits (to be killed, or for `in` to
  // close).
  [[noreturn]] static void RunInChild(Work work, const std::string& cons, int out, int in) {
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
        const char done = ReconsolidateYear() == 1 ? 'E' : 'F';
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

 protected:
  testing_support::TempDir program, data;
  testing_support::ScriptedHost host;
  core::Joins joins;
  std::string cons, dir;
  std::filesystem::path lastCopy;
  Figures last, next;
};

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
      ConsolKillFixture::RunInChild(work, cons, up_[1], down_[0]);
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

class ConsolKillTest : public ConsolKillFixture, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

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
  host.AllowMessage(core::kMsgConsolRecoverFirst);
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
class ConsolOpenKillTest : public ConsolKillFixture,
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
  host.AllowMessage(core::kMsgConsolRecoverFirst);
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
