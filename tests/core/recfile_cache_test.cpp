// The record cache: records read once are served from memory while no other
// program commits, a commit by another process is seen at the next read
// after it, and the program's own writes through any handle keep what is
// cached equal to the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <random>
#include <string>

#include "core/company/global.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/peer.h"
#include "tests/support/scripted_host.h"

using namespace testing_support;

namespace {

class RecFileCache : public CompanyDirTest {
 protected:
  void SetUp() override {
    CompanyDirTest::SetUp();
    core::Global().networkFlag = 1;
    ASSERT_EQ(core::Sync().Create(), 1);
    ASSERT_EQ(core::Sync().Open(), 1);
  }
  void TearDown() override {
    core::Sync().CloseSync();
    core::Global().networkFlag = 0;
    CompanyDirTest::TearDown();
  }
  static const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
  static int32_t GenAt(core::CRecFile& t, int32_t i) {
    uint8_t b[kTestRec];
    return t.Get(b, i, 0) ? plat::GetI32(b, 0) : -1;
  }
  // Overwrites record `i` of "t" with generation `gen` as a program that
  // writes behind the sections' back would: the length stays, the commit
  // counter does not move.
  void OverwriteInPlace(int32_t i, int32_t gen) {
    plat::File f = plat::OpenFile(Path("t"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    ASSERT_EQ(f.WriteAt(TestRecords(gen, i, 1).data(), kTestRec, int64_t(i) * kTestRec), size_t(kTestRec));
  }
  ScriptedHost host;
};


TEST_F(RecFileCache, AReaderSeesAnotherProcessCommitAtItsNextRead) {
  WriteFileBytes(Path("t"), TestRecords(1, 0, 3));
  WriteFileBytes(Path("t.ctr"), CounterBytes(3));
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(GenAt(t, 1), 1);
  core::EndRead();

  // Bytes changed without a commit are not looked at again: the record
  // read before comes from memory.
  OverwriteInPlace(1, 9);
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(GenAt(t, 1), 1) << "a record read before is kept while no other program committed";
  core::EndRead();

  // Another process changes the same record in place (the length stays)
  // inside its own write section.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int rc = 0;
    core::Sync().CloseSync();
    if (!core::Sync().Open()) _exit(2);
    core::CRecFile w("t", kTestRec);
    if (!w.Open()) _exit(3);
    core::WriteSection section(core::SectionId::kAccount);
    if (!section.held()) _exit(4);
    if (!w.Put(Bytes(TestRecords(2, 1, 1)), 1, 0)) rc = 5;
    if (!section.End()) rc = 6;
    w.Close();
    core::Sync().CloseSync();
    _exit(rc);
  }
  ASSERT_EQ(ReapChild(pid), 0);

  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(GenAt(t, 1), 2) << "the other process's commit is seen at the next read";
  EXPECT_EQ(GenAt(t, 0), 1);
  core::EndRead();
  // The same holds for a write section of this program.
  OverwriteInPlace(2, 7);
  pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    core::Sync().CloseSync();
    if (!core::Sync().Open()) _exit(2);
    core::WriteSection section(core::SectionId::kAccount);
    if (!section.held()) _exit(2);
    section.End();
    core::Sync().CloseSync();
    _exit(0);
  }
  ASSERT_EQ(ReapChild(pid), 0);
  core::WriteSection section(core::SectionId::kStockValue);
  ASSERT_TRUE(section.held());
  EXPECT_EQ(GenAt(t, 2), 7);
  section.End();
}

TEST_F(RecFileCache, AnAppendWithoutACommitIsSeenByTheNextSection) {
  WriteFileBytes(Path("t"), TestRecords(1, 0, 3));
  WriteFileBytes(Path("t.ctr"), CounterBytes(3));
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(GenAt(t, 2), 1);  // the file's last block, cached
  core::EndRead();
  plat::File f = plat::OpenFile(Path("t"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  ASSERT_EQ(f.WriteAt(TestRecords(3, 2, 2).data(), 2 * kTestRec, 2 * kTestRec), size_t(2 * kTestRec));
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(t.GetCount(), 4);
  EXPECT_EQ(GenAt(t, 2), 3);
  EXPECT_EQ(GenAt(t, 3), 3);
  core::EndRead();
}

// One step of the random record tests, on handle `t` of a table whose file
// must hold `model` (records of kRec bytes; `r` a fresh record, `at` a record
// inside the table): op 0 appends several, 1 puts one, 2 puts part of one, 4
// fills; any other op reads a run and checks it and the count.
void RandomStep(std::mt19937& rng, core::CRecFile& t, std::string& model, int op, int32_t kRec,
                const std::function<std::string(uint32_t)>& rec, const std::string& r, int32_t at, int step) {
  auto U8 = [](const std::string& b) { return reinterpret_cast<const uint8_t*>(b.data()); };
  const int32_t count = int32_t(model.size() / size_t(kRec));
  switch (op) {
    case 0: {
      const int32_t n = 1 + int32_t(rng() % 400);
      std::string many;
      for (int32_t i = 0; i < n; ++i) many += rec(uint32_t(rng()));
      ASSERT_EQ(t.PutN(U8(many), count, n, 0), 1);
      model += many;
      break;
    }
    case 1:
      ASSERT_EQ(t.Put(U8(r), at, 0), 1);
      model.replace(size_t(at) * size_t(kRec), size_t(kRec), r);
      break;
    case 2: {
      const int32_t off = int32_t(rng() % uint32_t(kRec)), len = int32_t(rng() % uint32_t(kRec - off + 1));
      ASSERT_EQ(t.PutP(U8(r), at, 0, len, off), 1);
      model.replace(size_t(at) * size_t(kRec) + size_t(off), size_t(len), r.substr(0, size_t(len)));
      break;
    }
    case 4: {
      const int32_t n = 1 + int32_t(rng() % 50);
      ASSERT_EQ(t.InitData(U8(r), count, n), 1);
      for (int32_t i = 0; i < n; ++i) model += r;
      break;
    }
    default: {
      const int32_t n = 1 + int32_t(rng() % uint32_t(std::min(count - at, 700)));
      std::string got(size_t(n) * size_t(kRec), '\0');
      ASSERT_EQ(t.GetN(reinterpret_cast<uint8_t*>(got.data()), at, n, 0), 1);
      ASSERT_EQ(got, model.substr(size_t(at) * size_t(kRec), got.size())) << "step " << step << " at " << at;
      ASSERT_EQ(t.GetCount(), int32_t(model.size() / size_t(kRec)));
    }
  }
}

// Random record writes and reads through two handles of one table, in and
// out of sections, across many blocks and with records that straddle them,
// checked against a plain copy of what the file must hold.
TEST_F(RecFileCache, OwnWritesThroughEveryHandleKeepTheCacheEqualToTheFile) {
  constexpr int32_t kRec = 100;  // does not divide the cache's block
  auto rec = [](uint32_t seed) {
    std::string r(kRec, '\0');
    for (int32_t i = 0; i < kRec; ++i) r[size_t(i)] = char((seed * 2654435761u + uint32_t(i) * 40503u) >> 13);
    return r;
  };
  std::string model;
  for (uint32_t i = 0; i < 1500; ++i) model += rec(i);
  WriteFileBytes(Path("t"), model);
  WriteFileBytes(Path("t.ctr"), CounterBytes(1500));
  core::CRecFile a("t", kRec), b("t", kRec);
  ASSERT_EQ(a.Open(), 1);
  ASSERT_EQ(b.Open(), 1);
  std::mt19937 rng(44);
  int section = 0;  // 0 none, 1 read, 2 write
  core::SectionSlot write;
  for (int step = 0; step < 4000; ++step) {
    if (step % 97 == 0) {
      if (section == 1) core::EndRead();
      if (section == 2) write.reset();
      section = int(rng() % 3);
      if (section == 1) {
        ASSERT_EQ(core::StartRead(), 1);
      } else if (section == 2) {
        ASSERT_TRUE(write.emplace(core::SectionId::kAccount).held());
      }
    }
    core::CRecFile& t = rng() % 2 ? a : b;
    const int32_t count = int32_t(model.size() / kRec);
    const int32_t at = int32_t(rng() % uint32_t(count));
    const std::string r = rec(uint32_t(rng()));
    const int op = int(rng() % 8);
    if (op == 3) {  // unchecked, and so not counted: appended
      ASSERT_EQ(t.PutRaw(Bytes(r), count), 1);
      model += r;
    } else {
      RandomStep(rng, t, model, op, kRec, rec, r, at, step);
      if (HasFatalFailure()) return;
    }
  }
  if (section == 1) core::EndRead();
  if (section == 2) write.reset();
  EXPECT_EQ(ReadFileBytes(Path("t")), model);
}

// Batch work (a write section with flushing off) holds its record and
// counter writes in memory: the section reads what it wrote, the files
// hold all of it once the section has ended, and nothing of it before.
TEST_F(RecFileCache, BatchWritesAreHeldUntilTheSectionEndsAndReadInside) {
  WriteFileBytes(Path("t"), TestRecords(1, 0, 3));
  WriteFileBytes(Path("t.ctr"), CounterBytes(3));
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  core::BeginNoFlush();
  ASSERT_EQ(t.Put(Bytes(TestRecords(2, 1, 1)), 1, 0), 1);
  // Batch work called from batch work leaves it batch work.
  core::BeginNoFlush();
  core::EndNoFlush();
  ASSERT_EQ(t.PutN(Bytes(TestRecords(3, 3, 5000)), 3, 5000, 0), 1);
  ASSERT_EQ(t.PutP(Bytes(TestRecords(4, 0, 1)), 4000, 0, 4, 0), 1);
  EXPECT_EQ(t.GetCount(), 5003);
  EXPECT_EQ(GenAt(t, 1), 2);
  EXPECT_EQ(GenAt(t, 4000), 4);
  EXPECT_EQ(GenAt(t, 5002), 3);
  EXPECT_EQ(ReadFileBytes(Path("t")), TestRecords(1, 0, 3)) << "held until the commit point";
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(3));
  core::EndNoFlush();
  ASSERT_TRUE(section.End());
  std::string want = TestRecords(1, 0, 1) + TestRecords(2, 1, 1) + TestRecords(1, 2, 1) + TestRecords(3, 3, 5000);
  want.replace(size_t(4000) * kTestRec, 4, TestRecords(4, 0, 1).substr(0, 4));
  EXPECT_EQ(ReadFileBytes(Path("t")), want);
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(5003));
  // Handing out the file, or closing it, writes back first as well.
  core::WriteSection handed(core::SectionId::kAccount);
  ASSERT_TRUE(handed.held());
  core::BeginNoFlush();
  ASSERT_EQ(t.Put(Bytes(TestRecords(5, 5003, 1)), 5003, 0), 1);
  EXPECT_EQ(t.GetFile().Size(), 5004 * kTestRec);
  ASSERT_EQ(t.Put(Bytes(TestRecords(6, 5004, 1)), 5004, 0), 1);
  t.Close();
  EXPECT_EQ(ReadFileBytes(Path("t")), want + TestRecords(5, 5003, 1) + TestRecords(6, 5004, 1));
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(5005));
  core::EndNoFlush();
  handed.End();
}

// More than memory may hold in one section goes to the files early, in
// order, and the whole reaches them by the end.
TEST_F(RecFileCache, ABatchLargerThanTheHeldCapReachesTheFileWhole) {
  WriteFileBytes(Path("t"), "");
  WriteFileBytes(Path("t.ctr"), CounterBytes(0));
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  constexpr int32_t kChunk = 256 * 1024, kChunks = 24;  // 48 MiB in all
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  core::BeginNoFlush();
  for (int32_t c = 0; c < kChunks; ++c)
    ASSERT_EQ(t.PutN(Bytes(TestRecords(c, c * kChunk, kChunk)), c * kChunk, kChunk, 0), 1);
  EXPECT_GT(plat::FileSize(Path("t")), 0) << "written back early";
  EXPECT_EQ(GenAt(t, 7), 0);
  EXPECT_EQ(GenAt(t, kChunks * kChunk - 1), kChunks - 1);
  core::EndNoFlush();
  ASSERT_TRUE(section.End());
  const std::string got = ReadFileBytes(Path("t"));
  ASSERT_EQ(got.size(), size_t(kChunks) * kChunk * kTestRec);
  for (int32_t c = 0; c < kChunks; ++c)
    ASSERT_EQ(got.compare(size_t(c) * kChunk * kTestRec, size_t(kChunk) * kTestRec, TestRecords(c, c * kChunk, kChunk)),
              0)
        << "chunk " << c;
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(kChunks * kChunk));
}

// A writer killed inside a batch section leaves its flag: the next open
// asks for the rebuild, and the table opens whole with its old records.
TEST_F(RecFileCache, AWriterKilledInsideABatchSectionLeavesTheRebuildFlag) {
  WriteFileBytes(Path("t"), TestRecords(1, 0, 3));
  WriteFileBytes(Path("t.ctr"), CounterBytes(3));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    core::Sync().CloseSync();
    if (!core::Sync().Open()) _exit(2);
    core::CRecFile w("t", kTestRec);
    if (!w.Open()) _exit(3);
    core::WriteSection section(core::SectionId::kAccount);
    if (!section.held()) _exit(3);
    core::BeginNoFlush();
    for (int32_t i = 0; i < 1000; ++i)
      if (!w.Put(Bytes(TestRecords(2, 3 + i, 1)), 3 + i, 0)) _exit(4);
    raise(SIGKILL);
    _exit(5);
  }
  ASSERT_EQ(ReapChild(pid), 128 + SIGKILL);
  core::Sync().CloseSync();
  core::Global().ClearRebuild();
  ASSERT_EQ(core::Sync().Open(), 1);
  EXPECT_TRUE(core::Global().RebuildPending());
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  EXPECT_EQ(t.GetCount(), 3);
  EXPECT_EQ(GenAt(t, 2), 1);
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(3));
}

// Another process's batch commit is seen whole at this reader's next read.
TEST_F(RecFileCache, AReaderSeesAnotherProcessBatchCommitAtItsNextRead) {
  WriteFileBytes(Path("t"), TestRecords(1, 0, 3));
  WriteFileBytes(Path("t.ctr"), CounterBytes(3));
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(GenAt(t, 2), 1);
  EXPECT_EQ(t.GetCount(), 3);
  core::EndRead();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int rc = 0;
    core::Sync().CloseSync();
    if (!core::Sync().Open()) _exit(2);
    core::CRecFile w("t", kTestRec);
    if (!w.Open()) _exit(3);
    core::WriteSection section(core::SectionId::kAccount);
    if (!section.held()) _exit(3);
    core::BeginNoFlush();
    if (!w.Put(Bytes(TestRecords(2, 2, 1)), 2, 0)) rc = 4;
    if (!w.PutN(Bytes(TestRecords(2, 3, 700)), 3, 700, 0)) rc = 5;
    core::EndNoFlush();
    if (!section.End()) rc = 6;
    core::Sync().CloseSync();
    _exit(rc);
  }
  ASSERT_EQ(ReapChild(pid), 0);
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_EQ(t.GetCount(), 703);
  EXPECT_EQ(GenAt(t, 2), 2);
  EXPECT_EQ(GenAt(t, 702), 2);
  EXPECT_EQ(GenAt(t, 1), 1);
  core::EndRead();
}

// A held write the disk refuses at write-back is counted as a refused write,
// fails its section (the next open rebuilds), and a rewrite it belonged to
// keeps the old table.
TEST_F(RecFileCache, AHeldWriteRefusedAtWriteBackIsCounted) {
  WriteFileBytes(Path("t"), TestRecords(1, 0, 3));
  WriteFileBytes(Path("t.ctr"), CounterBytes(3));
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  const uint64_t before = core::RefusedWriteCount();
  host.ExpectMessage(61254);
  {
    FileSizeLimit full(64 * kTestRec);
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    core::BeginNoFlush();
    t.PutN(Bytes(TestRecords(2, 3, 100)), 3, 100, 0);
    core::EndNoFlush();
    EXPECT_FALSE(section.End());
  }
  EXPECT_GT(core::RefusedWriteCount(), before);
  EXPECT_TRUE(core::Global().RebuildPending());
  core::Global().ClearRebuild();
  t.Close();

  ASSERT_EQ(t.Open(), 1);
  const std::string old = ReadFileBytes(Path("t"));
  const uint64_t mid = core::RefusedWriteCount();
  {
    FileSizeLimit full(64 * kTestRec);
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    core::BeginNoFlush();
    ASSERT_EQ(t.BeginRewrite(), 1);
    t.PutN(Bytes(TestRecords(3, 0, 100)), 0, 100, 0);
    EXPECT_EQ(t.EndRewrite(), 0);
    core::EndNoFlush();
    section.End();
  }
  EXPECT_GT(core::RefusedWriteCount(), mid);
  EXPECT_EQ(ReadFileBytes(Path("t")), old);
}

// A count held in batch work was written back at the commit point over a
// higher count the same section wrote at once after the batch work ended:
// the counter fell behind the file, and the next open cut the last record.
TEST_F(RecFileCache, ACountHeldInBatchWorkLandedOverALaterCountWrittenAtOnce) {
  WriteFileBytes(Path("t"), TestRecords(1, 0, 3));
  WriteFileBytes(Path("t.ctr"), CounterBytes(3));
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Open(), 1);
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  core::BeginNoFlush();
  t.GetFile();  // a handle that trusts nothing: its records are written at once
  ASSERT_EQ(t.Put(Bytes(TestRecords(2, 3, 1)), 3, 0), 1);
  core::EndNoFlush();
  ASSERT_EQ(t.Put(Bytes(TestRecords(3, 4, 1)), 4, 0), 1);
  ASSERT_TRUE(section.End());
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(5));
  t.Close();
  ASSERT_EQ(t.Open(), 1);
  EXPECT_EQ(t.GetCount(), 5);
  EXPECT_EQ(GenAt(t, 4), 3);
}

// Random record writes and reads through two handles of one table in batch
// sections, with raw and part writes, fills, closes and handed-out files in
// between: every read sees the section's own latest bytes and the file ends
// up holding exactly what was written.
TEST_F(RecFileCache, HeldWritesThroughEveryHandleKeepReadsAndTheFileExact) {
  constexpr int32_t kRec = 100;
  auto rec = [](uint32_t seed) {
    std::string r(kRec, '\0');
    for (int32_t i = 0; i < kRec; ++i) r[size_t(i)] = char((seed * 2246822519u + uint32_t(i) * 3266489917u) >> 11);
    return r;
  };
  std::string model;
  for (uint32_t i = 0; i < 1000; ++i) model += rec(i);
  WriteFileBytes(Path("t"), model);
  WriteFileBytes(Path("t.ctr"), CounterBytes(1000));
  core::CRecFile a("t", kRec), b("t", kRec);
  ASSERT_EQ(a.Open(), 1);
  ASSERT_EQ(b.Open(), 1);
  std::mt19937 rng(45);
  core::SectionSlot section;
  ASSERT_TRUE(section.emplace(core::SectionId::kAccount).held());
  core::BeginNoFlush();
  for (int step = 0; step < 3000; ++step) {
    if (step % 211 == 210) {
      core::EndNoFlush();
      ASSERT_TRUE(section->End());
      ASSERT_EQ(ReadFileBytes(Path("t")), model) << "step " << step;
      ASSERT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(int32_t(model.size() / kRec)));
      ASSERT_TRUE(section.emplace(core::SectionId::kAccount).held());
      core::BeginNoFlush();
    }
    core::CRecFile& t = rng() % 2 ? a : b;
    const int32_t count = int32_t(model.size() / kRec);
    const int32_t at = int32_t(rng() % uint32_t(count));
    const std::string r = rec(uint32_t(rng()));
    const int op = int(rng() % 10);
    if (op == 3) {  // unchecked, and so not counted: inside the table
      ASSERT_EQ(t.PutRaw(Bytes(r), at), 1);
      model.replace(size_t(at) * kRec, kRec, r);
    } else if (op == 5) {
      if (rng() % 8 == 0) {
        // Closed and opened again, or its file handed out and read whole.
        if (rng() % 2) {
          t.Close();
          ASSERT_EQ(ReadFileBytes(Path("t")), model);
          ASSERT_EQ(t.Open(), 1);
        } else {
          plat::File& f = t.GetFile();
          std::string whole(model.size(), '\0');
          ASSERT_EQ(f.ReadAt(whole.data(), whole.size(), 0), whole.size());
          ASSERT_EQ(whole, model);
        }
      }
    } else {
      RandomStep(rng, t, model, op, kRec, rec, r, at, step);
      if (HasFatalFailure()) return;
    }
  }
  core::EndNoFlush();
  ASSERT_TRUE(section->End());
  EXPECT_EQ(ReadFileBytes(Path("t")), model);
  EXPECT_EQ(ReadFileBytes(Path("t.ctr")), CounterBytes(int32_t(model.size() / kRec)));
}

// The other program of the commits test below: one open of the company,
// then the sections of the kind asked for each request.
class CacheFollowOtherProgram {
 public:
  // Each kind is one or two sections of the other program.
  enum Kind { kOne, kTwo, kEmptyThenOne, kBatchThenOne, kSubfolder, kCut, kThirdOpensThenOne, kKinds };

  CacheFollowOtherProgram(std::string table, std::string sub) : table_(std::move(table)), sub_(std::move(sub)) {}

  // Records written over in place (the length stays), and some appended.
  bool Writes(int32_t gen, bool append) {
    const int32_t count = w.GetCount();
    for (int i = 0; i < 3; ++i) {
      const int32_t at = int32_t(rng() % uint32_t(count));
      if (!w.Put(Bytes(TestRecords(gen, at, 1)), at, 0)) return false;
    }
    const int32_t n = 1 + int32_t(rng() % 40);
    return !append || w.PutN(Bytes(TestRecords(gen, count, n)), count, n, 0) == 1;
  }

  static bool Section(const std::function<bool()>& work) {
    core::WriteSection write(core::SectionId::kAccount);
    if (!write.held()) return false;
    const bool ok = work();
    return write.End() && ok;
  }

  bool Serve(Kind kind) {
    gen += 2;
    switch (kind) {
      case kOne:
        return Section([&] { return Writes(gen, false); });
      case kTwo:
        return Section([&] { return Writes(gen, true); }) && Section([&] { return Writes(gen + 1, false); });
      case kEmptyThenOne:
        return Section([] { return true; }) && Section([&] { return Writes(gen, false); });
      case kBatchThenOne:
        return Section([&] {
          core::BeginNoFlush();
          const bool wrote = Writes(gen, false);
          core::EndNoFlush();
          return wrote;
        }) && Section([&] { return Writes(gen + 1, false); });
      case kSubfolder:
        return Section([&] {
          plat::File f = plat::OpenFile(sub_ + "/x", plat::Access::ReadWrite, plat::Share::DenyNone,
                                        plat::Disposition::OpenAlways);
          return Writes(gen, false) && f.WriteAt("x", 1, 0) == 1;
        });
      case kThirdOpensThenOne: {
        // A third program opens the company (its open moves the counter
        // on, with no record) and goes.
        std::fflush(nullptr);
        const pid_t third = fork();
        if (third == 0) {
          core::Sync().CloseSync();
          _exit(core::Sync().Open() == 1 ? 0 : 3);
        }
        return third > 0 && ReapChild(third) == 0 && Section([&] { return Writes(gen, false); });
      }
      case kCut:
        return Section([&] {
          // Records cut off the end in place.
          plat::File f = plat::OpenFile(table_, plat::Access::ReadWrite, plat::Share::DenyNone,
                                        plat::Disposition::OpenExisting);
          const int64_t keep = int64_t(w.GetCount() - 1 - int32_t(rng() % 30)) * kTestRec;
          return f.Truncate(keep) && Writes(gen, true);
        });
      default:
        return false;
    }
  }

  core::CRecFile w{"t", kTestRec};

 private:
  static const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
  std::mt19937 rng{7};
  int32_t gen = 100;
  std::string table_, sub_;
};

// This program in the commits test: reads the whole table inside a section
// (a read or a write section); every record must be the file's.
class CacheFollowReader {
 public:
  explicit CacheFollowReader(std::string table) : table_(std::move(table)) {}

  void ReadAll(int round) {
    const int32_t count = t.GetCount();
    std::string got(size_t(count) * kTestRec, '\0');
    EXPECT_EQ(t.GetN(reinterpret_cast<uint8_t*>(got.data()), 0, count, 0), 1);
    EXPECT_TRUE(got == ReadFileBytes(table_)) << "round " << round;
  }

  // One look, returning the view's number. A write section nested in a read
  // section takes the write lock and then the read lock back: another
  // program's commits are followed at each. This program's own commits are
  // journaled, or (batch work) sync their files and empty the journal.
  uint64_t Look(bool writing, int round) {
    const bool nested = writing && round % 5 == 0;
    const bool batch = writing && round % 7 == 3;
    lastBatch = batch;
    core::SectionSlot write;
    if (writing && !nested) {
      EXPECT_TRUE(write.emplace(core::SectionId::kStockValue).held());
    } else {
      EXPECT_EQ(core::StartRead(), 1);
    }
    const uint64_t view = core::Sync().CacheEpoch();
    ReadAll(round);
    // This program's own commit in between.
    if (writing) {
      if (nested) {
        EXPECT_TRUE(write.emplace(core::SectionId::kStockValue).held());
      }
      if (batch) core::BeginNoFlush();
      EXPECT_EQ(t.Put(Bytes(TestRecords(-1, own, 1)), own, 0), 1);
      if (batch) core::EndNoFlush();
      ++own;
      if (nested) {
        // Batch work holds its writes until the commit point.
        if (!batch) ReadAll(round);
        write.reset();
        ReadAll(round);
        core::EndRead();
        return view;
      }
    }
    if (writing)
      write.reset();
    else
      core::EndRead();
    return view;
  }

  core::CRecFile t{"t", kTestRec};
  int32_t own = 0;
  bool lastBatch = false;  // the last look's commit emptied the journal

 private:
  static const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
  std::string table_;
};

// What another program commits is followed through the journal: the blocks
// read before stay, with the other program's writes in them, while every
// commit since is in the journal, whole; a commit made any other way (a
// section that wrote nothing, batch work, a file cut, a write the journal
// does not hold) starts a new view. Either way every read equals the file.
TEST_F(RecFileCache, AnotherProcessCommitsAreFollowedOrTheViewStartsOver) {
  constexpr int32_t kRecs = 20000;  // several blocks
  WriteFileBytes(Path("t"), TestRecords(1, 0, kRecs));
  WriteFileBytes(Path("t.ctr"), CounterBytes(kRecs));
  ASSERT_TRUE(plat::MakePath(Path("sub")));
  using Other = CacheFollowOtherProgram;
  using Kind = Other::Kind;
  Other program(Path("t"), Path("sub"));
  Peer other([&](Peer& p) {
    core::Sync().CloseSync();
    if (!core::Sync().Open() || !program.w.Open()) return 2;
    p.Signal();
    for (Kind kind; p.Await(&kind, sizeof kind); p.Signal())
      if (!program.Serve(kind)) return 3;
    return 0;
  });
  ASSERT_TRUE(other.Started() && other.Ready()) << "the other program opened the company";
  CacheFollowReader reader(Path("t"));
  ASSERT_EQ(reader.t.Open(), 1);
  std::mt19937 pick(11);
  int followed = 0, dropped = 0;
  uint64_t view = reader.Look(false, -1);
  for (int round = 0; round < 60; ++round) {
    // After this program's batch commit, a commit of the other program's
    // that the journal holds whole is still followed.
    const Kind kind =
        reader.lastBatch ? Other::kOne : Kind(round < Other::kKinds ? round : int(pick() % Other::kKinds));
    other.Go(&kind, sizeof kind);
    ASSERT_TRUE(other.Ready()) << "the other program's sections of kind " << kind;
    const uint64_t next = reader.Look(round % 3 == 0, round);
    if (kind == Other::kOne || kind == Other::kTwo) {
      EXPECT_EQ(next, view) << "round " << round << ": a journaled commit is followed";
      ++followed;
    } else {
      EXPECT_NE(next, view) << "round " << round << ": a commit of kind " << kind << " starts a new view";
      ++dropped;
    }
    view = reader.Look(round % 2 == 0, round);
    EXPECT_EQ(view, next) << "round " << round << ": nothing committed since";
  }
  EXPECT_EQ(other.Finish(), 0);
  EXPECT_GT(followed, 0);
  EXPECT_GT(dropped, 0);
}

// Records written through a map in one section of this program, the table
// then cut by another program in its own section: this program's next
// section appends at the new end, inside what it mapped before. The records
// must land: through the old map they would go to a page the file no longer
// has (the cut inside a page: lost) or past the file's last page (the cut
// at a page boundary: the program stops). Writes made outside a section
// (where no view is started) never use a map.
TEST_F(RecFileCache, RecordsAppendedAfterAnotherProgramCutTheTableLand) {
  constexpr int32_t kRecs = 16384;  // 32 pages of 4 KiB
  const struct {
    const char* name;
    int32_t keep;
    bool inSection;
  } cases[] = {{"t", 1000, true}, {"u", 1024, true}, {"v", 1024, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.inSection ? " in a section" : " outside sections"));
    WriteFileBytes(Path(c.name), TestRecords(1, 0, kRecs));
    WriteFileBytes(Path(std::string(c.name) + ".ctr"), CounterBytes(kRecs));
    core::CRecFile t(c.name, kTestRec);
    ASSERT_EQ(t.Open(), 1);
    core::WriteSection section(core::SectionId::kStockValue);
    ASSERT_TRUE(section.held());
    ASSERT_EQ(t.Put(Bytes(TestRecords(2, kRecs - 1, 1)), kRecs - 1, 0), 1);
    ASSERT_EQ(t.Put(Bytes(TestRecords(2, 0, 1)), 0, 0), 1);
    ASSERT_TRUE(section.End());
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      core::Sync().CloseSync();
      if (!core::Sync().Open()) _exit(2);
      core::CRecFile w(c.name, kTestRec);
      if (!w.Open()) _exit(3);
      core::WriteSection section(core::SectionId::kAccount);
      if (!section.held()) _exit(3);
      const int cut = w.Truncate(c.keep);
      const bool ended = section.End();
      core::Sync().CloseSync();
      _exit(cut == 1 && ended ? 0 : 4);
    }
    ASSERT_EQ(ReapChild(pid), 0);
    ASSERT_EQ(ReadFileBytes(Path(c.name)).size(), size_t(c.keep) * kTestRec);

    core::SectionSlot again;
    if (c.inSection) {
      ASSERT_TRUE(again.emplace(core::SectionId::kStockValue).held());
    }
    EXPECT_EQ(t.GetCount(), c.keep);
    for (int32_t i = c.keep; i < c.keep + 3; ++i) EXPECT_EQ(t.Put(Bytes(TestRecords(3, i, 1)), i, 0), 1) << i;
    EXPECT_EQ(t.Put(Bytes(TestRecords(3, 1, 1)), 1, 0), 1);
    if (c.inSection) {
      EXPECT_TRUE(again->End());
    }
    const std::string want = TestRecords(2, 0, 1) + TestRecords(3, 1, 1) + TestRecords(1, 2, c.keep - 2) +
                             TestRecords(3, c.keep, 3);
    EXPECT_TRUE(ReadFileBytes(Path(c.name)) == want) << "every record of both programs is in the file";
    ASSERT_EQ(core::StartRead(), 1);
    EXPECT_EQ(t.GetCount(), c.keep + 3);
    EXPECT_EQ(GenAt(t, c.keep + 2), 3);
    core::EndRead();
  }
}

// Block memory goes from file to file: a block taken over from another
// file's bytes shows only its own file, at its end, past a hole written
// beyond it, and after a held append that ends inside it.
TEST_F(RecFileCache, ABlockReusedFromAnotherFileShowsNoneOfItsBytes) {
  constexpr int32_t kBig = 40000;  // several blocks of another file's bytes
  WriteFileBytes(Path("big"), std::string(size_t(kBig) * kTestRec, '\xAA'));
  WriteFileBytes(Path("big.ctr"), CounterBytes(kBig));
  WriteFileBytes(Path("t"), TestRecords(1, 0, 3));
  WriteFileBytes(Path("t.ctr"), CounterBytes(3));
  const std::string zeros(3 * kTestRec, '\0');
  std::string model = TestRecords(1, 0, 3);
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch work" : "written at once");
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    if (batch) core::BeginNoFlush();
    {
      core::CRecFile big("big", kTestRec);
      ASSERT_EQ(big.Open(), 1);
      std::string all(size_t(kBig) * kTestRec, '\0');
      ASSERT_EQ(big.GetN(reinterpret_cast<uint8_t*>(all.data()), 0, kBig, 0), 1);
    }  // closed: every block goes back for the next
    core::CRecFile t("t", kTestRec);
    ASSERT_EQ(t.Open(), 1);
    const int32_t count = int32_t(model.size() / kTestRec);
    std::string got(model.size() + kTestRec, 'x');
    EXPECT_EQ(t.GetNRaw(reinterpret_cast<uint8_t*>(got.data()), 0, count + 1), 0) << "read past the end";
    ASSERT_EQ(t.GetNRaw(reinterpret_cast<uint8_t*>(got.data()), 0, count), 1);
    EXPECT_EQ(got.substr(0, model.size()), model);
    // A record appended (held in batch work), then one three records past it.
    ASSERT_EQ(t.Put(Bytes(TestRecords(2, count, 1)), count, 0), 1);
    model += TestRecords(2, count, 1);
    uint8_t b[kTestRec];
    EXPECT_EQ(t.GetRaw(b, count + 1), 0) << "past the appended record";
    ASSERT_EQ(t.PutRaw(Bytes(TestRecords(3, count + 4, 1)), count + 4), 1);
    model += zeros + TestRecords(3, count + 4, 1);
    got.assign(model.size(), 'x');
    ASSERT_EQ(t.GetNRaw(reinterpret_cast<uint8_t*>(got.data()), 0, int32_t(model.size() / kTestRec)), 1);
    EXPECT_EQ(got, model);
    EXPECT_EQ(t.GetRaw(b, int32_t(model.size() / kTestRec)), 0) << "past the end";
    if (batch) core::EndNoFlush();
    ASSERT_TRUE(section.End());
    EXPECT_EQ(ReadFileBytes(Path("t")), model);
    // The counter counts the checked records only.
    model.resize(size_t(count + 1) * kTestRec);
    WriteFileBytes(Path("t"), model);
  }
}

}  // namespace
