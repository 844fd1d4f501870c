// The commit journal: a section committed by one synced record survives a
// power failure that took its writes from the files; torn, stale and
// damaged records are never written back; sections that cut files sync
// them themselves; every program appends to the one journal.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include "core/company/company.h"
#include "core/store/durability.h"
#include "core/company/global.h"
#include "core/store/journal.h"
#include "core/company/password.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"
#include "tests/support/disk_model.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

using namespace core;
using testing_support::DiskModel;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::TestRecords;
using testing_support::WriteFileBytes;

namespace {

constexpr int32_t kRecs = 6;
const char* const kTables[] = {"ta", "tb", "tc"};

uint32_t U32(const std::string& b, size_t at) { return plat::GetU32(reinterpret_cast<const uint8_t*>(b.data()), at); }

uint64_t U64(const std::string& b, size_t at) { return plat::GetU64(reinterpret_cast<const uint8_t*>(b.data()), at); }

// The start of each record of the journal's generation.
std::vector<size_t> Records(const std::string& journal) {
  std::vector<size_t> out;
  if (journal.size() < 24) return out;
  for (size_t at = 4096; at + 36 <= journal.size() && U32(journal, at) == 0x314A564B && U64(journal, at + 12) == U64(journal, 8);
       at += 36 + U32(journal, at + 4))
    out.push_back(at);
  return out;
}

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Global().SetDataPath(data.path());
    Global().ClearRebuild();
    SetPwHashCost(PwHashCost::kMinimum);
    Company().ClearTables();
    Global().serverComputer = 1;
    CompHdr h;
    InitCompHdr(h, 2025, 6);
    h.name = "Journal Traders";
    ApplyPreset(h.users[0], kPresetAdmin);
    ASSERT_EQ(Company().Create(h), 1);
    folder = data / h.folder;
    ASSERT_EQ(Company().Open(h.folder, {.backupClosed = true}), 1);
    for (const char* name : kTables) {
      auto t = std::make_unique<CRecFile>(name, testing_support::kTestRec, nullptr);
      ASSERT_EQ(t->Create(), 1);
      ASSERT_EQ(t->Open(), 1);
      tables.push_back(std::move(t));
    }
    ASSERT_TRUE(Section(0, [&] { return true; }));
  }
  void TearDown() override {
    SetSyncObserver(nullptr);
    SetSyncFault(nullptr);
    tables.clear();
    Company().Close(0);
    Company().ClearTables();
    Company().hdr = CompHdr{};
    Global().SetCompanyPath("");
    Global().ClearRebuild();
    Global().networkFlag = 0;
  }
  // A change section writing generation `gen` into every record of every
  // table (and whatever `more` does); its commit's result.
  bool Section(int32_t gen, const std::function<bool()>& more) {
    WriteSection section(SectionId::kAudit);
    if (!section.held()) return false;
    const std::string recs = TestRecords(gen, 0, kRecs);
    bool ok = true;
    for (auto& t : tables) ok = ok && t->PutN(reinterpret_cast<const uint8_t*>(recs.data()), 0, kRecs, 0) == 1;
    ok = ok && more();
    return section.End() && ok;
  }
  std::string Table(const std::string& at, int k) const { return ReadFileBytes(plat::JoinPath(at, kTables[k])); }
  // The generation every table holds whole, or -1 for a mix.
  int32_t State(const std::string& at) const {
    int32_t gen = -2;
    for (int k = 0; k < 3; ++k) {
      const std::string bytes = Table(at, k);
      int32_t g = -1;
      for (int32_t cand = 0; cand < 10 && g < 0; ++cand)
        if (bytes == TestRecords(cand, 0, kRecs)) g = cand;
      if (gen == -2) gen = g;
      if (g != gen || g < 0) return -1;
    }
    return gen;
  }
  // A copy of the company folder as it is now (the journal as this program
  // left it, not emptied by a close).
  std::string CopyOfFolder(const std::string& name) {
    const std::string to = data / name;
    EXPECT_TRUE(plat::MakePath(to));
    for (const auto& file : plat::ListFolder(folder, "*"))
      if (!plat::IsFolder(plat::JoinPath(folder, file)))
        WriteFileBytes(plat::JoinPath(to, file), ReadFileBytes(plat::JoinPath(folder, file)));
    return to;
  }
  // A power failure: the company closed and its copy `name` holding what
  // the disk kept, every table as generation `gen` wrote it whole.
  std::string PowerFailure(const std::string& name, int32_t gen) {
    const std::string copy = CopyOfFolder(name);
    tables.clear();
    Company().Close(0);
    for (int k = 0; k < 3; ++k) WriteFileBytes(plat::JoinPath(copy, kTables[k]), TestRecords(gen, 0, kRecs));
    return copy;
  }
  // The next open's replay of the copy's journal, alone.
  static void Replay(const std::string& copy) {
    Journal().Open(copy);
    Journal().Close();
  }
  const std::string& JournalPath() {
    journalPath = plat::JoinPath(folder, CJournal::kFileName);
    return journalPath;
  }

  TempDir data;
  std::string folder, journalPath;
  std::vector<std::unique_ptr<CRecFile>> tables;
};

// Sections committed by the journal, then one that cuts a table (the journal
// is emptied before the cut, and that section syncs its files itself): a
// power failure just before any sync leaves files that the journal's replay
// brings to one whole committed state, never an older one than a commit
// that returned, and never a mix of tables - unless the failure cut a
// section short, whose flag then asks the open for a rebuild.
TEST_F(JournalTest, EveryPowerFailureImageReplaysToOneCommittedState) {
  DiskModel disk(folder);
  struct Image {
    std::string folder;
    int32_t returned;  // commits returned before it
    bool cutting;      // taken in the section that cuts a table
  };
  std::vector<Image> images;
  int32_t committed = 0;
  bool cutting = false;
  int n = 0;
  SetSyncObserver([&](const std::string& path, bool isFolder) {
    const std::string image = data / ("img" + std::to_string(n++));
    disk.WriteImage(image);
    images.push_back({image, committed, cutting});
    disk.Synced(path, isFolder);
  });
  const CJournal::Counts before = Journal().counts();
  for (int32_t gen = 1; gen <= 3; ++gen) {
    ASSERT_TRUE(Section(gen, [] { return true; })) << gen;
    committed = gen;
  }
  EXPECT_EQ(Journal().counts().journaled - before.journaled, 3u);
  // The fourth cuts "tc" and writes it again whole.
  cutting = true;
  ASSERT_TRUE(Section(4, [&] {
    const std::string recs = TestRecords(4, 0, kRecs);
    return tables[2]->Truncate(0) == 1 && tables[2]->Open() == 1 &&
           tables[2]->PutN(reinterpret_cast<const uint8_t*>(recs.data()), 0, kRecs, 0) == 1;
  }));
  committed = 4;
  EXPECT_EQ(Journal().counts().direct - before.direct, 1u);
  SetSyncObserver(nullptr);
  {
    const std::string image = data / "final";
    disk.WriteImage(image);
    images.push_back({image, committed, false});
  }
  ASSERT_GE(images.size(), 8u);

  tables.clear();
  Company().Close(0);
  int32_t last = 0;
  for (const auto& [image, returned, inCut] : images) {
    SCOPED_TRACE(image);
    Journal().Open(image);
    Journal().Close();
    // The tables' own opens finish a cut the failure interrupted.
    Global().SetCompanyPath(image);
    for (const char* name : kTables) {
      CRecFile t(name, testing_support::kTestRec, nullptr);
      ASSERT_EQ(t.Open(), 1) << name;
    }
    Global().SetCompanyPath("");
    const int32_t state = State(image);
    // The checkpoint before the cut syncs what the section wrote so far:
    // a failure after it leaves a mix, with the section's flag durable,
    // for the open to rebuild.
    if (inCut && state == -1) {
      const std::string flag = ReadFileBytes(plat::JoinPath(image, "sync"));
      ASSERT_GE(flag.size(), 4u);
      EXPECT_NE(plat::GetI32(reinterpret_cast<const uint8_t*>(flag.data()), 0), 0);
      continue;
    }
    EXPECT_GE(state, returned) << "a commit that returned was lost";
    EXPECT_LE(state, returned + 1);
    EXPECT_GE(state, last) << "an older state came back";
    last = std::max(last, state);
  }
  EXPECT_EQ(last, 4);
}

// The open of the company writes back what a power failure took from the
// files, and empties the journal: a later loss is not "repaired" from its
// stale records.
TEST_F(JournalTest, TheCompanyOpenWritesBackWhatTheFilesLostAndEmptiesTheJournal) {
  ASSERT_TRUE(Section(1, [] { return true; }));
  ASSERT_TRUE(Section(2, [] { return true; }));
  const std::string copy = CopyOfFolder("Lost.cmp");
  tables.clear();
  Company().Close(0);
  // The power failure took the last two sections from the tables.
  for (int k = 0; k < 3; ++k) WriteFileBytes(plat::JoinPath(copy, kTables[k]), TestRecords(0, 0, kRecs));
  ASSERT_EQ(Company().Open("Lost.cmp", {.backupClosed = true}), 1);
  EXPECT_EQ(State(copy), 2);
  EXPECT_FALSE(Global().RebuildPending());
  EXPECT_TRUE(Records(ReadFileBytes(plat::JoinPath(copy, CJournal::kFileName))).empty());
  Company().Close(0);
  for (int k = 0; k < 3; ++k) WriteFileBytes(plat::JoinPath(copy, kTables[k]), TestRecords(5, 0, kRecs));
  ASSERT_EQ(Company().Open("Lost.cmp", {.backupClosed = true}), 1);
  EXPECT_EQ(State(copy), 5) << "records written back a second time";
}

// A section whose entries fill a record to its bound (many short writes
// apart from each other, each an entry of its own): its record, with the
// section's commit after the entries, is still read back whole, so the open
// writes back what a power failure took from the files.
TEST_F(JournalTest, ARecordWhoseEntriesFillTheBoundIsStillWrittenBack) {
  const size_t bound = CJournal::kMaxSectionBytes + (size_t(1) << 20);  // a record's entries at most
  constexpr size_t kPiece = 119;
  constexpr size_t kHead = 2 + 3 + 8 + 4;  // name length, "big", offset, length
  const size_t ofTables = 3 * (2 + 2 + 8 + 4 + size_t(kRecs) * size_t(testing_support::kTestRec));
  const size_t room = bound - ofTables;
  const size_t pieces = room / (kHead + kPiece);
  const size_t last = kPiece + room % (kHead + kPiece);  // the last piece takes what is left
  ASSERT_LE(pieces * kPiece + last + ofTables, CJournal::kMaxSectionBytes) << "the section's bytes fit a record";
  // Each piece one byte after the one before; the file holds them all.
  std::string want((pieces - 1) * (kPiece + 1) + last, '\0');
  for (size_t i = 0; i < pieces; ++i)
    for (size_t j = 0, n = i + 1 == pieces ? last : kPiece; j < n; ++j)
      want[i * (kPiece + 1) + j] = char(1 + (i * 7 + j) % 251);
  const std::string big = plat::JoinPath(folder, "big");
  WriteFileBytes(big, std::string(want.size(), '\0'));
  const CJournal::Counts before = Journal().counts();
  ASSERT_TRUE(Section(1, [&] {
    plat::File f = plat::OpenUnshared(big, plat::Access::ReadWrite);
    bool ok = f.IsOpen();
    for (size_t i = 0; ok && i < pieces; ++i) {
      const size_t n = i + 1 == pieces ? last : kPiece;
      ok = f.WriteAt(want.data() + i * (kPiece + 1), n, int64_t(i * (kPiece + 1))) == n;
    }
    return ok;
  }));
  ASSERT_EQ(Journal().counts().journaled - before.journaled, 1u) << "the section was committed by its record";
  ASSERT_EQ(ReadFileBytes(big), want);
  // The power failure took the section from the files.
  const std::string copy = PowerFailure("Bound.cmp", 0);
  WriteFileBytes(plat::JoinPath(copy, "big"), std::string(want.size(), '\0'));
  Replay(copy);
  EXPECT_TRUE(ReadFileBytes(plat::JoinPath(copy, "big")) == want) << "the record was not written back";
  EXPECT_EQ(State(copy), 1);
  EXPECT_FALSE(Global().RebuildPending());
}

// A file written in one section through two handles: its record holds the
// writes of both in the order made, as the file does.
TEST_F(JournalTest, AFileWrittenThroughTwoHandlesIsJournaledAsItEnds) {
  ASSERT_TRUE(Section(3, [&] {
    plat::File other = plat::OpenUnshared(plat::JoinPath(folder, kTables[0]), plat::Access::ReadWrite);
    const std::string recs = TestRecords(4, 0, kRecs);
    return other.IsOpen() && other.WriteAt(recs.data(), recs.size(), 0) == recs.size();
  }));
  const std::string copy = PowerFailure("Two.cmp", 9);
  Replay(copy);
  EXPECT_EQ(Table(copy, 0), TestRecords(4, 0, kRecs));
  EXPECT_EQ(Table(copy, 1), TestRecords(3, 0, kRecs));
}

// A table closed inside a section is synced by its close; the section's
// record still holds its writes, so the earlier record does not undo them.
TEST_F(JournalTest, ATableClosedInsideASectionIsNotUndoneByAnEarlierRecord) {
  ASSERT_TRUE(Section(1, [] { return true; }));
  ASSERT_TRUE(Section(2, [&] {
    tables[1]->Close();
    return true;
  }));
  const std::string copy = CopyOfFolder("Closed.cmp");
  tables.clear();
  Company().Close(0);
  // The close made "tb" durable; the others lost the section.
  for (int k : {0, 2}) WriteFileBytes(plat::JoinPath(copy, kTables[k]), TestRecords(9, 0, kRecs));
  Replay(copy);
  EXPECT_EQ(State(copy), 2);
}

struct Damage {
  const char* what;
  // Changes the journal (its bytes) after the commits of generations 1..3.
  std::function<void(std::string& journal)> apply;
  int32_t expected;  // the state after the replay, tables first set to 9
};

// A record of the journal's current generation with one entry, hashed as
// the journal hashes.
std::string Record(const std::string& journal, const std::string& name, int64_t offset, const std::string& bytes) {
  std::string payload(2 + name.size() + 12, '\0');
  auto* p = reinterpret_cast<uint8_t*>(payload.data());
  plat::PutU16(p, 0, uint16_t(name.size()));
  std::copy(name.begin(), name.end(), payload.begin() + 2);
  plat::PutU64(p, 2 + name.size(), uint64_t(offset));
  plat::PutU32(p, 10 + name.size(), uint32_t(bytes.size()));
  payload += bytes;
  std::string rec(36, '\0');
  auto* r = reinterpret_cast<uint8_t*>(rec.data());
  plat::PutU32(r, 0, 0x314A564B);
  plat::PutU32(r, 4, uint32_t(payload.size()));
  plat::PutU32(r, 8, 1);
  plat::PutU64(r, 12, plat::GetU64(reinterpret_cast<const uint8_t*>(journal.data()), 8));
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, 16);
  crypto_generichash_update(&state, r, 20);
  crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
  crypto_generichash_final(&state, r + 20, 16);
  return rec + payload;
}

TEST_F(JournalTest, TornStaleAndDamagedRecordsAreNeverWrittenBack) {
  const Damage cases[] = {
      {"none", [](std::string&) {}, 3},
      {"the last record cut short",
       [](std::string& j) {
         const size_t last = Records(j).back();
         j.resize(last + 36 + (U32(j, last + 4) / 2));
       },
       2},
      {"a byte of the last record's bytes flipped", [](std::string& j) { j[Records(j).back() + 60] ^= 1; }, 2},
      {"the second record's head flipped", [](std::string& j) { j[Records(j)[1] + 2] ^= 0x40; }, 0},
      {"the journal's generation moved on (its records are an earlier one's)",
       [](std::string& j) { j[8] = char(j[8] + 1); },
       9},
      {"a record after the last that climbs out of the folder",
       [](std::string& j) {
         const std::vector<size_t> recs = Records(j);
         const size_t end = recs.back() + 36 + U32(j, recs.back() + 4);
         const std::string evil = Record(j, "../outside", 0, "planted");
         j.replace(end, evil.size(), evil);
       },
       3},
  };
  // Four records: the set-up's section (generation 0), then 1..3.
  for (int32_t gen = 1; gen <= 3; ++gen) ASSERT_TRUE(Section(gen, [] { return true; }));
  const std::string copy = CopyOfFolder("Damaged.cmp");
  tables.clear();
  Company().Close(0);
  const std::string journal = plat::JoinPath(copy, CJournal::kFileName);
  const std::string committed = ReadFileBytes(journal);
  ASSERT_EQ(Records(committed).size(), 4u);
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::string j = committed;
    c.apply(j);
    WriteFileBytes(journal, j);
    for (int k = 0; k < 3; ++k) WriteFileBytes(plat::JoinPath(copy, kTables[k]), TestRecords(9, 0, kRecs));
    Replay(copy);
    EXPECT_EQ(State(copy), c.expected);
    EXPECT_FALSE(plat::FileExists(data / "outside"));
    EXPECT_TRUE(Records(ReadFileBytes(journal)).empty()) << "the journal was not emptied";
  }
}

// A journal whose sync the disk refuses: the section syncs its own files,
// and since the journal cannot be emptied the commit reports the failure.
TEST_F(JournalTest, AJournalTheDiskDoesNotConfirmHasTheSectionSyncItsFiles) {
  testing_support::ScriptedHost host;
  host.ExpectMessage(61254);
  std::set<std::string> synced;
  SetSyncObserver([&](const std::string& path, bool) { synced.insert(path.substr(path.rfind('/') + 1)); });
  SetSyncFault([](const std::string& path, bool isFolder) {
    return !isFolder && path.size() > 8 && path.compare(path.size() - 8, 8, "/journal") == 0;
  });
  EXPECT_FALSE(Section(1, [] { return true; }));
  SetSyncFault(nullptr);
  SetSyncObserver(nullptr);
  for (const char* name : kTables) EXPECT_TRUE(synced.count(name)) << name;
  EXPECT_TRUE(Global().RebuildPending());
  EXPECT_EQ(host.MessageIds(), std::vector<int>{61254});
}

// Two programs commit in turn into the one journal: a loss of both
// programs' writes is repaired from it.
TEST_F(JournalTest, TheCommitsOfTwoProgramsShareTheJournal) {
  const std::string folderName = Company().hdr.folder;
  Sync().GoNetwork();
  ASSERT_TRUE(Section(1, [] { return true; }));
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The other program: its own open of the company, one section on "tb".
    int code = 1;
    tables.clear();
    Company().Close(0);
    Global().networkFlag = 1;
    if (Company().Open(folderName) == 1) {
      CRecFile tb("tb", testing_support::kTestRec, nullptr);
      const std::string recs = TestRecords(2, 0, kRecs);
      if (tb.Open() == 1) {
        WriteSection section(SectionId::kDeleteMarked);
        if (section && tb.PutN(reinterpret_cast<const uint8_t*>(recs.data()), 0, kRecs, 0) == 1 && section.End() &&
            Journal().counts().journaled == 1)
          code = 0;
      }
    }
    // Gone without closing, as a program that stops: its record stays.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // This program's next section writes "ta" and "tc" only.
  WriteSection section(SectionId::kAudit);
  ASSERT_TRUE(section.held());
  const std::string recs = TestRecords(3, 0, kRecs);
  for (int k : {0, 2}) ASSERT_EQ(tables[size_t(k)]->PutN(reinterpret_cast<const uint8_t*>(recs.data()), 0, kRecs, 0), 1);
  ASSERT_TRUE(section.End());
  // The child's open wrote the journal back and emptied it; then each
  // program appended one record.
  EXPECT_EQ(Records(ReadFileBytes(JournalPath())).size(), 2u);
  const std::string copy = PowerFailure("Both.cmp", 9);
  Replay(copy);
  EXPECT_EQ(Table(copy, 0), TestRecords(3, 0, kRecs));
  EXPECT_EQ(Table(copy, 1), TestRecords(2, 0, kRecs)) << "the other program's commit";
  EXPECT_EQ(Table(copy, 2), TestRecords(3, 0, kRecs));
}

// Company-wide work that writes outside any change section (the renumbering
// of the vouchers, under exclusive use) and syncs what it wrote: a power
// failure before the company is closed must not have the journal's older
// records of those files written back over it.
TEST_F(JournalTest, AWriteOutsideAnySectionIsNotUndoneByTheReplay) {
  ASSERT_TRUE(Section(1, [] { return true; }));
  ASSERT_TRUE(Section(2, [] { return true; }));
  const std::string recs = TestRecords(6, 0, kRecs);
  for (auto& t : tables) ASSERT_EQ(t->PutN(reinterpret_cast<const uint8_t*>(recs.data()), 0, kRecs, 0), 1);
  // Closed: synced, as the work's end syncs what it wrote.
  tables.clear();
  // What the disk holds now: every file synced, the journal as appended.
  const std::string copy = CopyOfFolder("Outside.cmp");
  Replay(copy);
  EXPECT_EQ(State(copy), 6) << "the journal wrote older records back";
}

// The same for a file cut outside any section: the cut is never filled
// again with what the journal held of it.
TEST_F(JournalTest, ACutOutsideAnySectionIsNeverRefilledByTheReplay) {
  ASSERT_TRUE(Section(1, [] { return true; }));
  ASSERT_EQ(tables[2]->Truncate(0), 1);
  ASSERT_EQ(tables[2]->Open(), 1);
  tables.clear();
  const std::string copy = CopyOfFolder("OutsideCut.cmp");
  ASSERT_EQ(ReadFileBytes(plat::JoinPath(copy, "tc")), "");
  Replay(copy);
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(copy, "tc")), "") << "the cut file was filled again";
}

// An append whose sync the disk refused leaves its record in the file (its
// blanking may not reach the disk either): the section syncs its files, and
// the generation moves on before any record follows, so the record is never
// written back over what later sections did.
TEST_F(JournalTest, ARecordWhoseSyncTheDiskRefusedIsNeverWrittenBack) {
  testing_support::ScriptedHost host;
  host.ExpectMessage(61254);
  ASSERT_TRUE(Section(1, [] { return true; }));
  std::string refused;  // the journal as the refused sync found it
  SetSyncFault([&](const std::string& path, bool isFolder) {
    if (isFolder || path != JournalPath()) return false;
    if (refused.empty()) refused = ReadFileBytes(path);
    return true;
  });
  EXPECT_FALSE(Section(2, [] { return true; }));
  SetSyncFault(nullptr);
  ASSERT_FALSE(refused.empty());
  const std::vector<size_t> recs = Records(refused);
  ASSERT_EQ(recs.size(), 3u) << "the set-up's, the first and the refused section's records";
  const CJournal::Counts before = Journal().counts();
  ASSERT_TRUE(Section(3, [] { return true; }));
  EXPECT_EQ(Journal().counts().direct - before.direct, 1u) << "the section after the refusal synced its files";
  ASSERT_TRUE(Section(4, [] { return true; }));
  // The disk kept every refused byte, and the head the checkpoint synced.
  const std::string copy = CopyOfFolder("Refused.cmp");
  std::string j = ReadFileBytes(plat::JoinPath(copy, CJournal::kFileName));
  const size_t from = recs[2], to = recs[2] + 36 + U32(refused, recs[2] + 4);
  ASSERT_GE(j.size(), to);
  j.replace(from, to - from, refused.substr(from, to - from));
  WriteFileBytes(plat::JoinPath(copy, CJournal::kFileName), j);
  for (int k = 0; k < 3; ++k) WriteFileBytes(plat::JoinPath(copy, kTables[k]), TestRecords(3, 0, kRecs));
  tables.clear();
  Company().Close(0);
  Replay(copy);
  EXPECT_EQ(State(copy), 4) << "a refused record or an older one came back";
  EXPECT_EQ(host.MessageIds(), std::vector<int>{61254});
}

// A link planted in the company folder never takes a record's bytes out of
// it, whatever the record names.
TEST_F(JournalTest, ARecordNamingAFileBehindAPlantedLinkIsNotWrittenThrough) {
  ASSERT_TRUE(Section(1, [] { return true; }));
  const std::string copy = CopyOfFolder("Linked.cmp");
  tables.clear();
  Company().Close(0);
  const std::string outside = data / "outside.dir";
  ASSERT_TRUE(plat::MakePath(outside));
  WriteFileBytes(plat::JoinPath(outside, "victim"), "untouched");
  ASSERT_EQ(symlink(outside.c_str(), plat::JoinPath(copy, "sub").c_str()), 0);
  const std::string journal = plat::JoinPath(copy, CJournal::kFileName);
  std::string j = ReadFileBytes(journal);
  const std::vector<size_t> recs = Records(j);
  ASSERT_FALSE(recs.empty());
  const size_t end = recs.back() + 36 + U32(j, recs.back() + 4);
  const std::string evil = Record(j, "sub/victim", 0, "planted");
  j.replace(end, evil.size(), evil);
  WriteFileBytes(journal, j);
  Replay(copy);
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(outside, "victim")), "untouched");
}

// A section that syncs its own files from its start (a file written
// outside any section waits for the commit point) and cuts a file: the
// journal is emptied before the cut, as in a section that started with the
// journal, so a power failure after the cut never has the file filled
// again with what it held before.
TEST_F(JournalTest, ACutInASectionThatSyncsItsFilesIsNeverRefilledByTheReplay) {
  ASSERT_TRUE(Section(1, [] { return true; }));
  CRecFile td("td", testing_support::kTestRec, nullptr);
  ASSERT_EQ(td.Create(), 1);
  ASSERT_EQ(td.Open(), 1);
  const std::string recs = TestRecords(2, 0, kRecs);
  ASSERT_EQ(td.PutN(reinterpret_cast<const uint8_t*>(recs.data()), 0, kRecs, 0), 1);
  ASSERT_GT(WrittenFileCount(), 0);
  WriteSection section(SectionId::kAudit);
  ASSERT_TRUE(section.held());
  ASSERT_EQ(tables[2]->Truncate(0), 1);
  ASSERT_EQ(tables[2]->Open(), 1);
  // The power failure: the cut is on the disk (synced by the cut itself).
  const std::string copy = CopyOfFolder("Cut.cmp");
  ASSERT_TRUE(section.End());
  ASSERT_EQ(ReadFileBytes(plat::JoinPath(copy, "tc")), "");
  Replay(copy);
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(copy, "tc")), "") << "the cut file was filled again";
}

// The checkpoint before a cut writes the journal's new head, whose sync the
// disk refuses: the commit point tries again rather than take the unsynced
// head for an empty journal, and a later section's record goes into the
// generation the head names, where the open's replay finds it.
TEST_F(JournalTest, ARecordAfterACheckpointWhoseHeadTheDiskDidNotConfirmIsWrittenBack) {
  testing_support::ScriptedHost host;
  ASSERT_TRUE(Section(1, [] { return true; }));
  int refused = 0;
  SetSyncFault([&](const std::string& path, bool isFolder) {
    if (isFolder || path != JournalPath() || refused > 0) return false;
    ++refused;
    return true;
  });
  ASSERT_TRUE(Section(2, [&] {
    const std::string recs = TestRecords(2, 0, kRecs);
    return tables[2]->Truncate(0) == 1 && tables[2]->Open() == 1 &&
           tables[2]->PutN(reinterpret_cast<const uint8_t*>(recs.data()), 0, kRecs, 0) == 1;
  }));
  SetSyncFault(nullptr);
  ASSERT_EQ(refused, 1) << "the checkpoint's head was synced";
  const CJournal::Counts before = Journal().counts();
  ASSERT_TRUE(Section(3, [] { return true; }));
  ASSERT_EQ(Journal().counts().journaled - before.journaled, 1u);
  // The power failure took the third section from the tables.
  const std::string copy = PowerFailure("Head.cmp", 2);
  Replay(copy);
  EXPECT_EQ(State(copy), 3) << "the last commit's record was not found";
  EXPECT_TRUE(host.MessageIds().empty());
}

// A journal whose head is not one can tell nothing of its records, which
// may hold commits the files lack: the open says so by asking for a
// rebuild, and makes the journal anew. A new or empty one asks nothing.
TEST_F(JournalTest, AJournalWithADamagedHeadAsksForARebuild) {
  ASSERT_TRUE(Section(1, [] { return true; }));
  const std::string copy = CopyOfFolder("BadHead.cmp");
  tables.clear();
  Company().Close(0);
  const std::string journal = plat::JoinPath(copy, CJournal::kFileName);
  const std::string committed = ReadFileBytes(journal);
  const struct {
    const char* what;
    std::string bytes;
    bool rebuild;
  } cases[] = {
      {"the head's mark damaged", std::string("X") + committed.substr(1), true},
      {"cut inside the head", committed.substr(0, 10), true},
      {"empty", std::string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Global().ClearRebuild();
    WriteFileBytes(journal, c.bytes);
    Journal().Open(copy);
    EXPECT_TRUE(Journal().IsOpen());
    Journal().Close();
    EXPECT_EQ(Global().RebuildPending(), c.rebuild);
    const std::string made = ReadFileBytes(journal);
    ASSERT_GE(made.size(), 16u);
    EXPECT_EQ(U32(made, 0), 0x484A564Bu) << "not made anew";
    EXPECT_TRUE(Records(made).empty());
  }
  // No file at all: a new journal.
  Global().ClearRebuild();
  ASSERT_TRUE(plat::RemoveFile(journal));
  Replay(copy);
  EXPECT_FALSE(Global().RebuildPending());
  EXPECT_TRUE(plat::FileExists(journal));
}

}  // namespace

// Another program's open writes the journal back and empties it without a
// section of its own: this program's next commit must still land in the
// journal the open left, not after its own earlier records of the old one.
TEST_F(JournalTest, ACommitAfterAnotherProgramsOpenEmptiedTheJournalSurvivesAPowerFailure) {
  const std::string folderName = Company().hdr.folder;
  Sync().GoNetwork();
  ASSERT_TRUE(Section(1, [] { return true; }));
  ASSERT_FALSE(Records(ReadFileBytes(JournalPath())).empty());
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The other program stops once its open has the locks, before the
    // open's own section (a writer waiting its turn comes in there too).
    // This process's copy of the parent's open is dropped without a write.
    Sync().CloseSync();
    _exit(Sync().Open() == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(Section(2, [] { return true; }));
  EXPECT_EQ(Records(ReadFileBytes(JournalPath())).size(), 1u) << "the commit's record is not in the journal the open left";
  // The power failure took the section from the tables.
  const std::string copy = PowerFailure("Reopened.cmp", 1);
  Replay(copy);
  EXPECT_EQ(State(copy), 2) << "a commit that returned was lost";
}
