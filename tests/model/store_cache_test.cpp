// The write-back cache of posting rows and counts cannot leak stale data:
// inside a section every read sees the cached writes, after the section the
// files hold exactly what an uncached run writes, and a writer killed with
// rows still cached leaves books that rebuild and balance.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

#include "core/store/durability.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"
#include "tests/model/store_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/peer.h"

namespace store_test {
namespace {

using namespace model;

struct BatchRun {
  std::map<std::string, std::vector<uint8_t>> files;  // "t%04d" and "accounts" after the section
  std::vector<double> balances;                       // read inside the section
  std::vector<int> counts;                            // read inside the section
};

// A voucher of `amt` from account `cr` to `dr` in `month`.
struct Move {
  int month, dr, cr;
  double amt;
};

class CacheTest : public StoreTest {
 protected:
  void TearDown() override {
    AccList().UseWriteBackCache(true);
    StoreTest::TearDown();
  }

  // One section of adds with forwarding suspended, a forwarding pass, adds
  // with forwarding on, and deletes (unposting); the same for every seed.
  BatchRun Batch(bool cached) {
    AccList().UseWriteBackCache(cached);
    CAccList& acc = AccList();
    bookgen::VouGen gen(b, 4242);
    CVoucher v(0);
    std::vector<int32_t> ids;
    core::WriteSection section(core::SectionId::kBulkVouchers);
    EXPECT_TRUE(section.held());
    acc.SuspendForwarding(1);
    for (int i = 0; i < 120; ++i) AddNext(gen, v, ids);
    acc.SuspendForwarding(0);
    for (int i = 0; i < 120; ++i) AddNext(gen, v, ids);
    for (size_t i = 0; i < ids.size(); i += 7) VouList().Delete(ids[i]);
    if (cached) {
      EXPECT_GT(acc.CachedRowCount(), 0u) << "the section ran without the cache";
    }
    BatchRun run;
    for (int r = 0; r < acc.GetRecCount(); ++r) {
      run.balances.push_back(acc.IsLive(r) ? acc.GetBal(r, -1) : 0.0);
      run.counts.push_back(acc.GetPostingCount(r));
    }
    section.End();
    EXPECT_EQ(acc.CachedRowCount(), 0u) << "rows left in the cache after the section";
    for (int m = 0; m < core::Company().hdr.booksCount; ++m) {
      char name[16];
      snprintf(name, sizeof name, "t%04d", m);
      run.files[name] = FileBytes(name);
    }
    run.files["accounts"] = FileBytes("accounts");
    return run;
  }
  // The generator's next voucher, added; its id joins `ids`.
  void AddNext(bookgen::VouGen& gen, CVoucher& v, std::vector<int32_t>& ids) {
    gen.Next(v);
    const int32_t id = Add(v);
    EXPECT_GE(id, 0);
    gen.Added(v, id);
    ids.push_back(id);
    gen.Prune();
  }
  // Every account's balance at the end of each month (0 for a deleted
  // one), month by month.
  std::vector<double> MonthEndBalances() {
    CAccList& acc = AccList();
    std::vector<double> out;
    for (int m = 0; m < 12; ++m)
      for (int r = 0; r < acc.GetRecCount(); ++r) out.push_back(acc.IsLive(r) ? acc.GetBal(r, Day(m, 28)) : 0.0);
    return out;
  }
  // The same moved on by a voucher.
  static void Book(std::vector<double>& balances, int accounts, const Move& mv) {
    for (int m = mv.month; m < 12; ++m) {
      balances[size_t(m * accounts + mv.dr)] += mv.amt;
      balances[size_t(m * accounts + mv.cr)] -= mv.amt;
    }
  }
};

TEST_F(CacheTest, CachedSectionWritesTheSameFilesAsAnUncachedOne) {
  const BatchRun plain = Batch(false);
  core::Company().Close(0);
  bookgen::Books again;
  ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, again), 1);
  b = again;
  const BatchRun cached = Batch(true);

  // Balances and counts read inside the section saw the cached writes.
  EXPECT_EQ(plain.balances, cached.balances);
  EXPECT_EQ(plain.counts, cached.counts);
  ASSERT_EQ(plain.files.size(), cached.files.size());
  for (const auto& [name, bytes] : plain.files) {
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(bytes == cached.files.at(name)) << name << " differs from the uncached run";
  }
  // The ledger accounts balance (items hold stock values of their own).
  double total = 0;
  for (size_t r = 0; r < cached.balances.size(); ++r)
    if (AccList().IsLive(int(r)) && AccList().GetKind(int(r)) == kKindAccount) total += cached.balances[r];
  EXPECT_NEAR(total, 0, 0.005);
}

// Vouchers in sections of their own, as a person saves them (the write-back
// then writes only the bytes of a row that changed where the row was read
// in this view): with read sections between, sections that read every row
// before they post, a forced balance on the last days of a month set after
// a read, a new account whose rows lie past the files' end, deletes, and
// another program's commit followed between, every posting file and
// "accounts" end byte for byte as the same work without the cache leaves
// them, whole rows long.
TEST_F(CacheTest, VouchersInSectionsOfTheirOwnWriteTheSameFilesAsUncached) {
  auto run = [&](bool cached, bool peer) {
    AccList().UseWriteBackCache(cached);
    CAccList& acc = AccList();
    bookgen::VouGen gen(b, 777);
    CVoucher v(0);
    std::vector<int32_t> ids;
    if (peer) core::Sync().GoNetwork();
    for (int i = 0; i < 150; ++i) {
      if (i % 10 == 3) {
        EXPECT_EQ(core::StartRead(), 1);
        for (int r = 0; r < acc.GetRecCount(); ++r)
          if (acc.IsLive(r)) acc.GetBal(r, Day(i % 12, 28));
        core::EndRead();
      }
      if (i % 25 == 7) {
        core::WriteSection section(core::SectionId::kAddVoucher);
        EXPECT_TRUE(section.held());
        for (int r = 0; r < acc.GetRecCount(); ++r)
          if (acc.IsLive(r)) acc.GetBal(r, Day(5, 28));
        AddNext(gen, v, ids);
        AddNext(gen, v, ids);
        EXPECT_TRUE(section.End());
        continue;
      }
      if (i == 40) {
        core::WriteSection section(core::SectionId::kAddVoucher);
        EXPECT_TRUE(section.held());
        (void)acc.GetBal(b.banks[0], Day(3, 28));
        acc.SetForcedBal(b.banks[0], Day(3, 30), 500, 1);
        EXPECT_TRUE(section.End());
      }
      if (i == 60) {
        const int32_t row = AddAccount("Opened in the run", kGrpSales);
        EXPECT_GE(row, 0);
        CVoucher p = Pair(kVtJournal, Day(4, 3), row, b.banks[0], 12.5);
        if (row >= 0) { EXPECT_GE(Add(p), 0); }
      }
      if (peer && i == 30) {
        const CVoucher p = Pair(kVtJournal, Day(2, 3), b.banks[1], b.customers[2], 77.25);
        EXPECT_EQ(InAnotherProcess(b.folder, [p] {
                    CVoucher w = p;
                    return VouList().Add(w, {.skipAfterHook = true}) != 0;
                  }),
                  0);
      }
      AddNext(gen, v, ids);
    }
    for (size_t k = 0; k < ids.size(); k += 7) VouList().Delete(ids[k]);
    std::map<std::string, std::vector<uint8_t>> files;
    for (int m = 0; m < core::Company().hdr.booksCount; ++m) {
      char name[16];
      snprintf(name, sizeof name, "t%04d", m);
      files[name] = FileBytes(name);
    }
    files["accounts"] = FileBytes("accounts");
    return files;
  };
  auto freshBooks = [&] {
    core::Company().Close(0);
    bookgen::Books again;
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, again), 1);
    b = again;
  };
  for (bool peer : {false, true}) {
    SCOPED_TRACE(peer ? "another program commits between" : "alone");
    const auto plain = run(false, peer);
    freshBooks();
    const auto cached = run(true, peer);
    ASSERT_EQ(plain.size(), cached.size());
    for (const auto& [name, bytes] : plain) {
      if (name != "accounts") {
        EXPECT_EQ(bytes.size() % kPostRowSize, 0u) << name;
      }
      EXPECT_TRUE(bytes == cached.at(name)) << name << " differs from the uncached run";
    }
    freshBooks();
  }
}

// Batch work (the no-flush flag on) holds more than a plain section: posting
// rows read a run at a time, numbering slots, record writes. With balance
// forwarding on, a section of adds, batch work from its 21st, leaves every
// file of the books byte for byte as the same adds made one section each.
TEST_F(CacheTest, ABatchSectionWritesEveryFileAsVouchersAddedOneByOne) {
  // Locks, markers, the audit trail (which stamps the clock) and the commit
  // journal (what it holds depends on how the sections committed) differ by nature.
  const std::set<std::string> notBooks = {"sync", "access", "commits", "exUser", "company", "qlock", "audInfo", "journal"};
  auto run = [&](bool batch) {
    bookgen::VouGen gen(b, 77);
    CVoucher v(0);
    // The section's first adds are made before batch work starts, so that
    // rows it holds already lie in the runs the batch reads.
    core::SectionSlot section;
    if (batch) {
      EXPECT_TRUE(section.emplace(core::SectionId::kBulkVouchers).held());
    }
    int added = 0;
    for (int i = 0; i < 150; ++i) {
      if (batch && i == 20) core::BeginNoFlush();
      gen.Next(v);
      const int32_t id = Add(v);
      if (id < 0) continue;
      gen.Added(v, id);
      gen.Prune();
      ++added;
    }
    if (batch) {
      EXPECT_GT(AccList().CachedRowCount(), 0u) << "the batch ran without the cache";
      core::EndNoFlush();
      EXPECT_TRUE(section->End());
    }
    EXPECT_GT(added, 120);
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : plat::ListFolder(Folder(), "*"))
      if (!notBooks.count(name)) files[name] = FileBytes(name);
    return files;
  };
  const auto oneByOne = run(false);
  core::Company().Close(0);
  bookgen::Books again;
  ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, again), 1);
  b = again;
  const auto batch = run(true);
  ASSERT_TRUE(oneByOne.count("vnum") && oneByOne.count("t0000") && oneByOne.count("voulist"));
  ASSERT_EQ(oneByOne.size(), batch.size());
  for (const auto& [name, bytes] : oneByOne) {
    ASSERT_TRUE(batch.count(name)) << name;
    EXPECT_TRUE(bytes == batch.at(name)) << name << " differs after the batch";
  }
}

// A number taken in batch work is held until the commit point, or until
// held records are written back: a second number of the same series inside
// the section follows it, and a write-back the disk refuses fails the
// commit and leaves the rebuild request, as a refused record write does.
TEST_F(CacheTest, NumbersHeldInBatchWorkReachTheFileAtTheCommitOrFailIt) {
  CVoucher v = Pair(kVtJournal, Day(6, 3), b.expenses[0], b.cash, 10);
  CVNum& vnum = VNum();
  const int slot = vnum.SeriesOf(v);
  const int32_t block = VNumBlockFor(vnum.Series(slot).reset, v.hdr.date, vnum.Calendar());
  ASSERT_EQ(vnum.Extend(v.hdr.date), 1);
  const int64_t at = int64_t(block) * int64_t(kVNumBlockSize) + int64_t(slot) * int64_t(kVNumSlotSize);
  ASSERT_GT(at, 128);  // room below it for the section's own small files
  auto fileSlot = [&] {
    const std::vector<uint8_t> bytes = FileBytes("vnum");
    VNumSlot out;
    EXPECT_GE(bytes.size(), size_t(at) + kVNumSlotSize);
    if (bytes.size() >= size_t(at) + kVNumSlotSize) out.Load(bytes.data() + at);
    return out;
  };
  const VNumSlot before = fileSlot();

  core::WriteSection section(core::SectionId::kBulkVouchers);
  ASSERT_TRUE(section.held());
  core::BeginNoFlush();
  ASSERT_EQ(vnum.Assign(v, 0), 1);
  const std::string first = v.hdr.vNum;
  ASSERT_EQ(vnum.Assign(v, 0), 1);
  EXPECT_NE(v.hdr.vNum, first) << "the second number did not follow the held first";
  EXPECT_TRUE(fileSlot() == before) << "a number of batch work reached the file inside the section";
  VNumSlot held;
  ASSERT_EQ(vnum.ReadSlot(block, slot, held), 1);
  EXPECT_FALSE(held == before);
  // Held records written back early (past the held bound, a table closed)
  // may carry the numbers: the counters reach the file first.
  core::WriteBackHeldRecords();
  EXPECT_TRUE(fileSlot() == held) << "held records reached the files before the counters of their numbers";
  ASSERT_EQ(vnum.Assign(v, 0), 1);
  ASSERT_EQ(vnum.ReadSlot(block, slot, held), 1);
  core::EndNoFlush();
  ASSERT_TRUE(section.End());
  EXPECT_TRUE(fileSlot() == held);

  host.ExpectMessage(61254);
  {
    testing_support::FileSizeLimit full(rlim_t(at) - 1);
    core::WriteSection refused(core::SectionId::kAddVoucher);
    ASSERT_TRUE(refused.held());
    core::BeginNoFlush();
    ASSERT_EQ(vnum.Assign(v, 0), 1);
    core::EndNoFlush();
    EXPECT_FALSE(refused.End()) << "the refused number was reported stored";
  }
  EXPECT_TRUE(fileSlot() == held);
  EXPECT_TRUE(core::Global().RebuildPending());
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(Folder(), core::CCompany::kRebuildMarker)));
}

TEST_F(CacheTest, ForcedBalancesAndCountsReadInsideTheSectionSeeCachedWrites) {
  CAccList& acc = AccList();
  const int bank = b.banks[0], party = b.customers[0];
  const int32_t day = Day(1, 10);
  core::WriteSection section(core::SectionId::kAddVoucher);
  ASSERT_TRUE(section.held());
  const int before = acc.GetPostingCount(bank);
  CVoucher v = Pair(kVtJournal, day, bank, party, 250);
  ASSERT_GE(Add(v), 0);
  EXPECT_GT(acc.CachedRowCount(), 0u);
  EXPECT_EQ(acc.GetPostingCount(bank), before + 1);
  EXPECT_EQ(acc.GetBal(bank, day), 250);
  EXPECT_EQ(acc.GetBal(party, -1), -250);
  acc.SetForcedBal(bank, day, 1000, 1);
  double forced = 0;
  EXPECT_EQ(acc.GetForcedBal(bank, day, &forced), 1);
  EXPECT_EQ(forced, 1000);
  EXPECT_EQ(acc.GetBal(bank, -1), 1000) << "the forced balance is forwarded to the year's end";
  // A direct reader of a posting file gets the cached rows written first.
  plat::File* f = acc.GetMonthFile(day >> 8);
  ASSERT_NE(f, nullptr);
  uint8_t raw[kPostRowSize] = {};
  ASSERT_EQ(f->ReadAt(raw, sizeof raw, int64_t(bank) * int64_t(kPostRowSize)), sizeof raw);
  const PostRow row = DecodePostRow(raw);
  const int slot = day & 0xFF;
  EXPECT_EQ(row.dr[size_t(slot)], 250);
  EXPECT_EQ(row.flag[size_t(slot)], 1);
  EXPECT_EQ(row.forced[size_t(slot)], 1000);
  section.End();
  EXPECT_EQ(acc.GetPostingCount(bank), before + 1);
  EXPECT_EQ(acc.GetBal(bank, -1), 1000);
  EXPECT_EQ(acc.GetBal(party, -1), -250);
}

TEST_F(CacheTest, TheRebuildClearsTheFlagOnlyAfterTheCachedRowsReachTheFiles) {
  bookgen::VouGen gen(b, 11);
  CVoucher v(0);
  for (int i = 0; i < 60; ++i) {
    gen.Next(v);
    ASSERT_GE(Add(v), 0);
    gen.Added(v, VouList().VouCount() - 1);
    gen.Prune();
  }
  // At each sync of "sync" (the flag made durable), no posting row may be
  // held in memory only.
  std::vector<size_t> heldAtFlagSync;
  core::SetSyncObserver([&](const std::string& path, bool folder) {
    if (!folder && path.size() >= 5 && path.compare(path.size() - 5, 5, "/sync") == 0) heldAtFlagSync.push_back(AccList().CachedRowCount());
  });
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);
  const int rebuilt = core::Company().RebuildBooks();
  core::SetSyncObserver(nullptr);
  ASSERT_EQ(rebuilt, 1);
  ASSERT_FALSE(heldAtFlagSync.empty());
  for (size_t held : heldAtFlagSync) EXPECT_EQ(held, 0u);
}

// This program's own writes of 250 from a bank to a party on `day`: the
// voucher `pair` added in a write section, and amounts posted outside any
// section.
struct OwnWrite {
  const char* name;
  std::function<void()> write;
};
std::vector<OwnWrite> OwnPostingWrites(CAccList& acc, int bank, int party, int32_t day, const CVoucher& pair) {
  return {
      {"a voucher added in a write section",
       [pair] {
         CVoucher v = pair;
         core::WriteSection section(core::SectionId::kAddVoucher);
         ASSERT_TRUE(section.held());
         ASSERT_NE(VouList().Add(v, {.skipAfterHook = true}), 0);
         ASSERT_TRUE(section.End());
       }},
      {"amounts posted outside any write section",
       [&acc, day, bank, party] {
         ASSERT_EQ(acc.PostAmount(day, bank, 250, -1, 0), 1);
         ASSERT_EQ(acc.PostAmount(day, party, -250, -1, 0), 1);
       }},
  };
}

// Posting rows read in one section are kept for the next while no other
// program commits: what this program wrote between (through the write-back,
// or outside any section) is seen by the next section's reads, in the month
// posted and in every later month it was carried into.
TEST_F(CacheTest, RowsKeptFromSectionToSectionFollowThisProgramsOwnWrites) {
  CAccList& acc = AccList();
  const int bank = b.banks[0], party = b.customers[0];
  const int32_t day = Day(2, 5), later = Day(9, 1);
  for (const OwnWrite& c : OwnPostingWrites(acc, bank, party, day, Pair(kVtJournal, day, bank, party, 250))) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(core::StartRead(), 1);
    const double bankDay = acc.GetBal(bank, day), bankLater = acc.GetBal(bank, later);
    const double bankEnd = acc.GetBal(bank, -1), partyEnd = acc.GetBal(party, -1);
    core::EndRead();
    c.write();
    ASSERT_EQ(core::StartRead(), 1);
    EXPECT_EQ(acc.GetBal(bank, day), bankDay + 250);
    EXPECT_EQ(acc.GetBal(bank, later), bankLater + 250);
    EXPECT_EQ(acc.GetBal(bank, -1), bankEnd + 250);
    EXPECT_EQ(acc.GetBal(party, -1), partyEnd - 250);
    core::EndRead();
  }
}

// Posting rows read inside a read section are kept for it; a write of this
// program to the posting files, in a nested write section or outside any
// section, is seen by the next read of the same read section.
TEST_F(CacheTest, RowsReadInsideAReadSectionFollowThisProgramsOwnWrites) {
  CAccList& acc = AccList();
  const int bank = b.banks[0], party = b.customers[0];
  const int32_t day = Day(2, 5);
  for (const OwnWrite& c : OwnPostingWrites(acc, bank, party, day, Pair(kVtJournal, day, bank, party, 250))) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(core::StartRead(), 1);
    const double bankBefore = acc.GetBal(bank, -1), partyBefore = acc.GetBal(party, -1);
    const double dayBefore = acc.GetBal(bank, day);
    c.write();
    EXPECT_EQ(acc.GetBal(bank, -1), bankBefore + 250);
    EXPECT_EQ(acc.GetBal(bank, day), dayBefore + 250);
    EXPECT_EQ(acc.GetBal(party, -1), partyBefore - 250);
    core::EndRead();
  }
}

// Inside a write section rows not yet cached are read a run at a time; a
// pass that writes the posting files itself (forwarding, new months) is seen
// by the next read of the same section.
TEST_F(CacheTest, RowsReadInsideAWriteSectionFollowThePassesThatWriteTheFiles) {
  CAccList& acc = AccList();
  const int bank = b.banks[0], party = b.customers[0];
  struct Case {
    const char* name;
    int32_t date;
    std::function<void()> before, after;
  } const cases[] = {
      {"the forwarding pass after a batch", Day(2, 5), [&] { acc.SuspendForwarding(1); },
       [&] { acc.SuspendForwarding(0); }},
      {"plain adds with forwarding on", Day(4, 9), [] {}, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::WriteSection section(core::SectionId::kAddVoucher);
    ASSERT_TRUE(section.held());
    // Every month's row of both accounts read before the add.
    const double bankBefore = acc.GetBal(bank, -1), partyBefore = acc.GetBal(party, -1);
    const double dayBefore = acc.GetBal(bank, c.date);
    c.before();
    CVoucher v = Pair(kVtJournal, c.date, bank, party, 250);
    ASSERT_GE(Add(v), 0);
    c.after();
    EXPECT_EQ(acc.GetBal(bank, -1), bankBefore + 250);
    EXPECT_EQ(acc.GetBal(bank, c.date), dayBefore + 250);
    EXPECT_EQ(acc.GetBal(party, -1), partyBefore - 250);
    section.End();
    EXPECT_EQ(acc.GetBal(bank, -1), bankBefore + 250);
    EXPECT_EQ(acc.GetBal(party, -1), partyBefore - 250);
  }
}

// A section that reads more rows than the cache holds writes the cache back
// on the way (its own changes among them): every read after that sees the
// rows as written back, not a run read before.
TEST_F(CacheTest, RowsReadAfterAFullCacheWasWrittenBackInTheSectionSeeItsWrites) {
  core::Company().Close(0);
  bookgen::Books big;
  ASSERT_EQ(bookgen::MakeCompany(data.path(), 3000, 2, big), 1);
  b = big;
  CAccList& acc = AccList();
  const int bank = b.banks[0], party = b.customers[0];
  const int accounts = acc.GetRecCount();
  // Each account's balance at the end of every month: one row each.
  auto readAll = [&](bool fills) {
    std::vector<double> bal;
    size_t lastHeld = 0;
    bool wroteBack = false;
    for (int m = 0; m < 12; ++m)
      for (int r = 0; r < accounts; ++r) {
        bal.push_back(acc.IsLive(r) ? acc.GetBal(r, Day(m, 28)) : 0.0);
        if (acc.CachedRowCount() < lastHeld) wroteBack = true;
        lastHeld = acc.CachedRowCount();
      }
    EXPECT_EQ(wroteBack, fills) << "the cache filled, or not, against the plan";
    return bal;
  };
  core::WriteSection section(core::SectionId::kAddVoucher);
  ASSERT_TRUE(section.held());
  std::vector<double> want = readAll(true);
  for (int month : {1, 6}) {
    CVoucher v = Pair(kVtJournal, Day(month, 5), bank, party, 250);
    ASSERT_GE(Add(v), 0);
    for (int m = month; m < 12; ++m) {
      want[size_t(m * accounts + bank)] += 250;
      want[size_t(m * accounts + party)] -= 250;
    }
    const std::vector<double> got = readAll(true);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << "month " << i / size_t(accounts) << " account " << i % size_t(accounts);
  }
  section.End();
  EXPECT_EQ(acc.CachedRowCount(), 0u);
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_TRUE(readAll(false) == want) << "the files after the section";
  core::EndRead();
}

TEST_F(CacheTest, BalancesReadInAReadSectionSeeWhatAnotherProcessCommittedBeforeIt) {
  CAccList& acc = AccList();
  const int bank = b.banks[0], party = b.customers[0];
  const std::string folder = b.folder;
  CVoucher v = Pair(kVtJournal, Day(3, 7), bank, party, 125);
  core::Sync().GoNetwork();  // shared use, as on a network
  ASSERT_EQ(core::StartRead(), 1);
  const double bankBefore = acc.GetBal(bank, -1), partyBefore = acc.GetBal(party, -1);
  core::EndRead();
  const int status = store_test::InAnotherProcess(folder, [&] { return VouList().Add(v, {.skipAfterHook = true}) != 0; });
  ASSERT_EQ(status, 0) << "the other process stopped with " << status;
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(acc.GetBal(bank, -1), bankBefore + 125) << "the other process's posting is seen";
  EXPECT_EQ(acc.GetBal(party, -1), partyBefore - 125);
  core::EndRead();
}

// Rows kept from section to section in shared use: this program's read
// section, its own write section, another program's commit, a write section
// of this program after it. Every balance of every month then equals the
// balances read from the files before plus the vouchers' amounts, summed
// here.
TEST_F(CacheTest, RowsKeptAcrossSectionsMatchTheVouchersOfBothPrograms) {
  CAccList& acc = AccList();
  const std::string folder = b.folder;
  const int accounts = acc.GetRecCount();
  core::Sync().GoNetwork();
  const Move mine1{2, b.banks[0], b.customers[0], 310}, theirs{1, b.customers[0], b.banks[0], 45.5},
      mine2{7, b.banks[0], b.customers[1], 12.25};
  // Read outside any section: straight from the files.
  std::vector<double> want = MonthEndBalances();
  auto book = [&](const Move& mv) { Book(want, accounts, mv); };
  auto readAll = [&] {
    std::vector<double> got;
    EXPECT_EQ(core::StartRead(), 1);
    for (int m = 0; m < 12; ++m)
      for (int r = 0; r < accounts; ++r) got.push_back(acc.IsLive(r) ? acc.GetBal(r, Day(m, 28)) : 0.0);
    core::EndRead();
    return got;
  };
  auto addOwn = [&](const Move& mv) {
    core::WriteSection section(core::SectionId::kAddVoucher);
    ASSERT_TRUE(section.held());
    for (int r = 0; r < accounts; ++r)  // the runs serve the section's reads
      if (acc.IsLive(r)) acc.GetBal(r, Day(mv.month, 28));
    CVoucher v = Pair(kVtJournal, Day(mv.month, 5), mv.dr, mv.cr, mv.amt);
    ASSERT_GE(Add(v), 0);
    ASSERT_TRUE(section.End());
    book(mv);
  };
  EXPECT_TRUE(readAll() == want);
  addOwn(mine1);
  EXPECT_TRUE(readAll() == want) << "after this program's section";
  CVoucher v = Pair(kVtJournal, Day(theirs.month, 5), theirs.dr, theirs.cr, theirs.amt);
  const int status = InAnotherProcess(folder, [&] { return VouList().Add(v, {.skipAfterHook = true}) != 0; });
  ASSERT_EQ(status, 0) << "the other process stopped with " << status;
  book(theirs);
  addOwn(mine2);
  const std::vector<double> got = readAll();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], want[i]) << "month " << i / size_t(accounts) << " account " << i % size_t(accounts);
}

// Another program that keeps the company open commits vouchers while this
// one keeps its rows from section to section: its commits are followed
// through the journal (the view goes on), and every balance of every month
// still equals the balances read from the files at the start plus the
// vouchers of both programs, summed here.
TEST_F(CacheTest, RowsKeptAcrossSectionsFollowAnotherProgramsCommits) {
  CAccList& acc = AccList();
  const std::string folder = b.folder;
  const int accounts = acc.GetRecCount();
  core::Sync().GoNetwork();
  testing_support::Peer other([&](testing_support::Peer& p) {
    core::Company().Close(0);
    core::Global().networkFlag = 1;
    if (core::Company().Open(folder) != 1) return 2;
    p.Signal();
    // A voucher for each move asked.
    for (Move mv; p.Await(&mv, sizeof mv); p.Signal()) {
      CVoucher v = Pair(kVtJournal, Day(mv.month, 9), mv.dr, mv.cr, mv.amt);
      if (!VouList().Add(v, {.skipAfterHook = true})) return 3;
    }
    return 0;
  });
  ASSERT_TRUE(other.Started() && other.Ready()) << "the other program opened the company";
  std::vector<double> want = MonthEndBalances();
  auto book = [&](const Move& mv) { Book(want, accounts, mv); };
  // Every balance, inside a read section; returns the view's number.
  auto check = [&](const char* when) {
    EXPECT_EQ(core::StartRead(), 1);
    const uint64_t view = core::Sync().CacheEpoch();
    for (int m = 0; m < 12; ++m)
      for (int r = 0; r < accounts; ++r)
        if (acc.IsLive(r)) {
          EXPECT_EQ(acc.GetBal(r, Day(m, 28)), want[size_t(m * accounts + r)])
              << when << ": month " << m << " account " << r;
        }
    core::EndRead();
    return view;
  };
  auto theirs = [&](const Move& mv) {
    other.Go(&mv, sizeof mv);
    ASSERT_TRUE(other.Ready()) << "the other program's voucher";
    book(mv);
  };
  auto mine = [&](const Move& mv) {
    core::WriteSection section(core::SectionId::kAddVoucher);
    ASSERT_TRUE(section.held());
    CVoucher v = Pair(kVtJournal, Day(mv.month, 5), mv.dr, mv.cr, mv.amt);
    ASSERT_GE(Add(v), 0);
    ASSERT_TRUE(section.End());
    book(mv);
  };
  check("at the start");  // the rows of every month are kept from here
  const int bank = b.banks[0], bank2 = b.banks[1 % b.banks.size()];
  const Move moves[] = {{1, b.customers[0], bank, 45.5},  {6, bank, b.customers[1], 12.25},
                        {0, bank2, b.customers[0], 7.75}, {11, b.customers[1], bank2, 1000.5},
                        {3, bank, bank2, 0.5},            {9, b.customers[0], b.customers[1], 64}};
  uint64_t view = check("before the other program's commits");
  for (size_t i = 0; i < std::size(moves); ++i) {
    SCOPED_TRACE(i);
    theirs(moves[i]);
    const uint64_t next = check("after the other program's commit");
    EXPECT_EQ(next, view) << "the other program's commit is followed, the rows kept";
    mine(Move{int(i) * 2 % 12, moves[i].cr, moves[i].dr, 3.25});
    view = check("after this program's commit");
    EXPECT_EQ(view, next);
  }
  EXPECT_EQ(other.Finish(), 0);
}

// The child adds vouchers in one section, reports once rows are cached and
// not yet written, then waits to be killed.
[[noreturn]] void AddAndWait(const std::string& folder, bookgen::Books books, int fd) {
  try {
    if (!core::Company().Open(folder)) _exit(2);
    bookgen::VouGen gen(books, 7);
    CVoucher v(0);
    core::WriteSection section(core::SectionId::kBulkVouchers);
    if (!section.held()) _exit(3);
    for (int n = 0; n < 200; ++n) {
      gen.Next(v);
      if (!VouList().Add(v, {.skipAfterHook = true})) _exit(4);
      gen.Added(v, VouList().VouCount() - 1);
      gen.Prune();
    }
    const int32_t held = int32_t(AccList().CachedRowCount());
    if (write(fd, &held, sizeof held) != sizeof held) _exit(5);
    for (;;) pause();
  } catch (...) {
    _exit(6);
  }
}

TEST_F(CacheTest, WriterKilledWithCachedRowsLeavesBooksThatRebuildAndBalance) {
  const std::string folder = b.folder;
  core::Company().Close(0);
  host.AllowMessage(1426);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    AddAndWait(folder, b, fds[1]);
  }
  close(fds[1]);
  int32_t held = 0;
  const bool reported = read(fds[0], &held, sizeof held) == sizeof held;
  close(fds[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(reported) << "the child stopped with " << WEXITSTATUS(status);
  ASSERT_GT(held, 0) << "no rows were cached when the writer was killed";

  const std::string log = plat::JoinPath(data / folder, "rebuild.log");
  plat::RemoveFile(log);
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_TRUE(plat::FileExists(log)) << "the open did not rebuild after the killed writer";

  // Every account's balance is the sum of its lines in the stored vouchers.
  std::map<int, double> sums;
  CVoucher v(0);
  VouIter it;
  const int32_t end = core::MakeDate(core::Company().hdr.booksCount - 1, 31);
  VouList().IterStart(it, {0, end}, -1, -1, kVpLines, 0);
  int vouchers = 0;
  while (VouList().IterNext(it, v)) {
    ++vouchers;
    if (!(kVouType[v.hdr.type].classBits & kVcPostAcc)) continue;
    for (int l = 0; l < v.hdr.cASplit; ++l) sums[v.lines[l].acc] += v.lines[l].amt;
  }
  EXPECT_GT(vouchers, 0);
  double total = 0;
  for (int r = 0; r < AccList().GetRecCount(); ++r) {
    if (!AccList().IsLive(r) || AccList().GetKind(r) != kKindAccount) continue;
    const double bal = AccList().GetBal(r, -1);
    const double opening = AccList().GetBalAtStart(r, core::MakeDate(0, 1));
    EXPECT_NEAR(bal, opening + sums[r], 0.005) << "account " << r;
    total += bal;
  }
  EXPECT_NEAR(total, 0, 0.005);
}

}  // namespace
}  // namespace store_test
