// A member company with generated figures and its consolidated company,
// for the tests of how a consolidated company's books survive a stop: the
// figures a sound consolidation must show, worked out from what was
// generated (not read back through the code under test), and the helpers
// that read, compare and reset the company.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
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
#include "tests/support/first_button_host.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace consol_test {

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
inline Figures Expected(const Generated& g, const std::string& shortName) {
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
inline std::string Differences(const Figures& now, const Figures& want) {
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
using ChildHost = testing_support::FirstButtonHost;

// The section the "sync" record of folder `dir` says is under way (0: none).
inline int SectionUnderWay(const std::string& dir) {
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
inline bool ClosedListed(const std::string& name) {
  for (const char* n : {"sync", "access", "commits", "qlock", "exUser", "journal", "audInfo", "rebuild.pending",
                        "postInfo", "postBld"})
    if (name == n) return true;
  return name.rfind("compopen.", 0) == 0 || name.rfind("U00", 0) == 0 || name.rfind("svbr", 0) == 0;
}

// Every other file below the folder with its bytes.
using FileBytes = std::map<std::string, std::string>;
inline FileBytes FilesOutsideTheClosedList(const std::string& dir) {
  FileBytes out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string rel = std::filesystem::relative(e.path(), dir).string();
    if (e.is_regular_file() && !ClosedListed(rel)) out[rel] = testing_support::ReadFileBytes(e.path().string());
  }
  return out;
}

// The names of the files made, removed or changed from `before` to `after`.
inline std::string ChangedNames(const FileBytes& before, const FileBytes& after) {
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
inline void ResetFolder(const std::filesystem::path& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::vector<fs::path> gone;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(to))
    if (!fs::exists(from / fs::relative(e.path(), to))) gone.push_back(e.path());
  for (const fs::path& p : gone) fs::remove_all(p);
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

// The books joined as the program joins them, with a data root of their
// own; every company object emptied after each test.
class ConsolJoined : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::Global().networkFlag = 0;
    core::Global().SetDataPath(data.path());
    core::Company().ClearTables();
    // A company an earlier test of this program generated keeps its joins
    // until the next one is generated: the seams are this fixture's now.
    bookgen::GeneratedJoins().Reset();
    JoinBooks(joins);
    JoinVoucherStore(joins);
  }
  void TearDown() override {
    VouList().hooks = {};
    core::Company().Close(0);
    core::Company().ClearTables();
    AccList().ClearHooks();
    core::Company().hdr = core::CompHdr{};
    core::Company().members = core::MemberCoList{};
    core::Company().curUser = 0;
    core::Company().readOnly = false;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }

  testing_support::TempDir program, data;
  testing_support::ScriptedHost host;
  core::Joins joins;
};

class ConsolFixture : public ConsolJoined {
 protected:
  void SetUp() override {
    ConsolJoined::SetUp();
    // A kill leaves the page cache to the next open: no power is lost here,
    // and the rounds go faster without waiting for the disk.
    plat::SetDiskSyncs(false);
  }
  void TearDown() override {
    plat::SetDiskSyncs(true);
    ConsolJoined::TearDown();
  }

 public:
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

 protected:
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
      EXPECT_TRUE(host.seen().size() > told && host.seen().back().id == core::kMsgRepairNotReadOnly)
          << "refused without saying why";
    } else {
      ASSERT_EQ(opened, 1);
      EXPECT_EQ(Differences(ReadFigures(), want), "");
    }
    core::Company().Close(0);
    EXPECT_EQ(ChangedNames(before, FilesOutsideTheClosedList(dir)), "") << "the read-only open wrote the company's files";
  }

  std::string cons, dir;
  std::filesystem::path lastCopy;
  Figures last, next;
};

}  // namespace consol_test
