// Record files: create, open, record access, the counter, rewrite and cut.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_size_limit.h"

#include "core/store/durability.h"
#include "core/store/recfile.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

using namespace testing_support;

namespace {

class RecFile : public CompanyDirTest {
 protected:
  const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
  std::string Counter() { return ReadFileBytes(Path("t.ctr")); }
  std::string Data() { return ReadFileBytes(Path("t")); }
  void Fill(core::CRecFile& t, int32_t gen, int32_t n) {
    std::string recs = TestRecords(gen, 0, n);
    ASSERT_EQ(t.PutN(Bytes(recs), 0, n, 0), 1);
  }
};

TEST(CtrRec, SixBytesMarkersAroundLittleEndianCount) {
  uint8_t b[core::CtrRec::kSize];
  core::CtrRec r;
  r.count = 0x01020304;
  r.Encode(b);
  const uint8_t want[6] = {0x55, 0x04, 0x03, 0x02, 0x01, 0xAA};
  EXPECT_EQ(0, memcmp(b, want, 6));
  EXPECT_TRUE(core::CtrRec::Decode(b).IsValid());
  b[5] = 0xAB;
  EXPECT_FALSE(core::CtrRec::Decode(b).IsValid());
  static_assert(core::CtrRec::kSize == 6);
}

TEST_F(RecFile, CreateMakesEmptyDataAndZeroCounterAndLeavesClosed) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  EXPECT_FALSE(t.IsOpen());
  EXPECT_EQ(Data(), "");
  EXPECT_EQ(Counter(), CounterBytes(0));
  EXPECT_EQ(t.Close(), 0);
  ASSERT_EQ(t.Open(), 1);
  EXPECT_EQ(t.GetCount(), 0);
  EXPECT_EQ(t.Close(), 1);
}

TEST_F(RecFile, CreateDropsACommitLeftByACrash) {
  WriteFileBytes(Path("t"), TestRecords(1, 0, 5));
  WriteFileBytes(Path("t.$$_"), "\xFF");
  WriteFileBytes(Path("t.$$$"), TestRecords(2, 0, 3));
  WriteFileBytes(Path("t.$tr"), CounterBytes(3));
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  EXPECT_EQ(t.GetCount(), 0);
  EXPECT_EQ(Counter(), CounterBytes(0));
  for (const char* f : {"t.$$_", "t.$$$", "t.$tr"}) EXPECT_FALSE(plat::FileExists(Path(f))) << f;
}

TEST_F(RecFile, CreateFailsInMissingFolder) {
  core::Global().SetCompanyPath(Path("missing"));
  core::CRecFile t("t", kTestRec);
  EXPECT_EQ(t.Create(), 0);
  EXPECT_EQ(t.Open(), 0);
}

TEST_F(RecFile, AppendRaisesCounterAndRewriteInPlaceDoesNot) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  std::string r0 = TestRecords(1, 0, 1), r1 = TestRecords(1, 1, 1), r0b = TestRecords(2, 0, 1);
  ASSERT_EQ(t.Put(Bytes(r0), 0, 0), 1);
  EXPECT_EQ(Counter(), CounterBytes(1));
  ASSERT_EQ(t.Put(Bytes(r1), 1, 0), 1);
  ASSERT_EQ(t.Put(Bytes(r0b), 0, 0), 1);
  EXPECT_EQ(Counter(), CounterBytes(2));
  EXPECT_EQ(t.GetCount(), 2);
  EXPECT_EQ(Data(), r0b + r1);

  uint8_t buf[2 * kTestRec];
  ASSERT_EQ(t.GetN(buf, 0, 2, 0), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), sizeof buf), r0b + r1);
  ASSERT_EQ(t.Get(buf, 1, 0), 1);
  EXPECT_EQ(plat::GetI32(buf, 4), 1);
}

TEST_F(RecFile, PartAccessAndInitData) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  std::string tmpl = TestRecords(7, 9, 1);
  ASSERT_EQ(t.InitData(Bytes(tmpl), 0, 3), 1);
  EXPECT_EQ(Counter(), CounterBytes(3));
  EXPECT_EQ(Data(), tmpl + tmpl + tmpl);

  uint8_t v[4];
  plat::PutI32(v, 0, 42);
  ASSERT_EQ(t.PutP(v, 1, 0, 4, 4), 1);
  ASSERT_EQ(t.PutPBeg(v, 2, 0, 4), 1);
  uint8_t got[4] = {};
  ASSERT_EQ(t.GetP(got, 1, 0, 4, 4), 1);
  EXPECT_EQ(plat::GetI32(got, 0), 42);
  ASSERT_EQ(t.GetPBeg(got, 2, 0, 4), 1);
  EXPECT_EQ(plat::GetI32(got, 0), 42);
  EXPECT_EQ(Counter(), CounterBytes(3));  // part writes inside the file never raise it

  // Counts of 0 write nothing and succeed.
  EXPECT_EQ(t.PutN(Bytes(tmpl), 3, 0, 0), 1);
  EXPECT_EQ(t.InitData(Bytes(tmpl), 3, 0), 1);
  EXPECT_EQ(t.GetCount(), 3);
}

TEST_F(RecFile, RawAccessSkipsChecksAndCounter) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  std::string recs = TestRecords(3, 0, 2);
  ASSERT_EQ(t.PutRaw(Bytes(recs), 0), 1);
  ASSERT_EQ(t.PutRaw(Bytes(recs) + kTestRec, 1), 1);
  EXPECT_EQ(Counter(), CounterBytes(0));
  uint8_t buf[2 * kTestRec];
  ASSERT_EQ(t.GetNRaw(buf, 0, 2), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), sizeof buf), recs);
  EXPECT_EQ(t.GetRaw(buf, 2), 0);  // past the end: a short read, no report
}

TEST_F(RecFile, ValidatorSeesModeIndexAndCallerValue) {
  struct Call {
    int32_t index, value;
    int mode;
  };
  static std::vector<Call> calls;
  calls.clear();
  auto validator = [](const uint8_t*, int32_t index, int32_t value, int mode) {
    calls.push_back({index, value, mode});
    return 1;
  };
  core::CRecFile t("t", kTestRec, validator);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  std::string recs = TestRecords(1, 0, 2);
  uint8_t buf[2 * kTestRec];
  ASSERT_EQ(t.PutN(Bytes(recs), 0, 2, 5), 1);
  ASSERT_EQ(t.Get(buf, 1, 6), 1);
  core::BeginStrictRead();
  ASSERT_EQ(t.GetN(buf, 0, 2, 7), 1);
  core::EndStrictRead();
  ASSERT_EQ(calls.size(), 5u);
  const Call want[] = {{0, 5, 1}, {1, 5, 1}, {1, 6, 0}, {0, 7, 1}, {1, 7, 1}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(calls[i].index, want[i].index) << i;
    EXPECT_EQ(calls[i].value, want[i].value) << i;
    EXPECT_EQ(calls[i].mode, want[i].mode) << i;
  }
}

TEST_F(RecFile, OpenExclRefusesOtherOpensOfTheData) {
  core::CRecFile a("t", kTestRec), b("t", kTestRec);
  ASSERT_EQ(a.Create(), 1);
  ASSERT_EQ(a.OpenExcl(), 1);
  EXPECT_EQ(b.Open(), 0);
  a.Close();
  ASSERT_EQ(b.Open(), 1);
  EXPECT_EQ(a.OpenExcl(), 0);
}

TEST_F(RecFile, RawTableHasNoCounter) {
  WriteFileBytes(Path("vprn"), "anything");
  core::CRecFile t("vprn", 0);
  ASSERT_EQ(t.Open(), 1);
  EXPECT_FALSE(plat::FileExists(Path("vprn.ctr")));
  char buf[8];
  EXPECT_EQ(t.GetFile().ReadAt(buf, 8, 0), 8u);
}

TEST_F(RecFile, RewriteReplacesContentAndCount) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  Fill(t, 1, 5);
  ASSERT_EQ(t.BeginRewrite(), 1);
  EXPECT_EQ(ReadFileBytes(Path("t.$$_")), std::string(1, '\0'));
  Fill(t, 2, 3);
  EXPECT_EQ(Data(), TestRecords(1, 0, 5));  // untouched until the commit
  ASSERT_EQ(t.EndRewrite(), 1);
  EXPECT_FALSE(t.IsOpen());
  EXPECT_EQ(Data(), TestRecords(2, 0, 3));
  EXPECT_EQ(Counter(), CounterBytes(3));
  for (const char* f : {"t.$$_", "t.$$$", "t.$tr"}) EXPECT_FALSE(plat::FileExists(Path(f))) << f;
  EXPECT_EQ(t.EndRewrite(), 0);  // nothing open
}

TEST_F(RecFile, RewriteCutShortByARefusedWriteReplacedTheTable) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  Fill(t, 1, 5);
  ASSERT_EQ(t.BeginRewrite(), 1);
  {
    testing_support::FileSizeLimit full(2 * kTestRec);
    std::string recs = TestRecords(2, 0, 5);
    EXPECT_EQ(t.PutN(Bytes(recs), 0, 5, 0), 0);
  }
  EXPECT_EQ(t.EndRewrite(), 0);
  EXPECT_EQ(Data(), TestRecords(1, 0, 5)) << "the old table stays";
  EXPECT_EQ(Counter(), CounterBytes(5));
  for (const char* f : {"t.$$_", "t.$$$", "t.$tr"}) EXPECT_FALSE(plat::FileExists(Path(f))) << f;
}

// A caller that goes on to EndRewrite after a BeginRewrite refused part-way
// (here the new counter) must not replace the table with an empty one.
TEST_F(RecFile, RewriteThatDidNotBeginWholeReplacedTheTable) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  Fill(t, 1, 5);
  {
    testing_support::FileSizeLimit full(2);  // the one-byte flag fits, the counter does not
    EXPECT_EQ(t.BeginRewrite(), 0);
  }
  EXPECT_EQ(t.EndRewrite(), 0);
  EXPECT_EQ(Data(), TestRecords(1, 0, 5)) << "the old table stays";
  EXPECT_EQ(Counter(), CounterBytes(5));
}

TEST_F(RecFile, RewriteWithNoRecordsLeavesEmptyTableWithValidCounter) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  Fill(t, 1, 4);
  ASSERT_EQ(t.BeginRewrite(), 1);
  std::string none;
  ASSERT_EQ(t.PutN(Bytes(none), 0, 0, 0), 1);
  ASSERT_EQ(t.EndRewrite(), 1);
  EXPECT_EQ(Data(), "");
  EXPECT_EQ(Counter(), CounterBytes(0));
  ASSERT_EQ(t.Open(), 1);
  EXPECT_FALSE(core::Global().RebuildPending());
}

TEST_F(RecFile, TruncateKeepsFirstRecordsAndLeavesCounter) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  Fill(t, 1, 6);
  ASSERT_EQ(t.Truncate(4), 1);
  EXPECT_FALSE(t.IsOpen());
  EXPECT_EQ(Data(), TestRecords(1, 0, 4));
  EXPECT_EQ(Counter(), CounterBytes(6));
  for (const char* f : {"t.$$_", "t.$$$"}) EXPECT_FALSE(plat::FileExists(Path(f))) << f;
  // More records than the file holds: a short read, nothing changes.
  EXPECT_EQ(t.Truncate(9), 0);
  EXPECT_EQ(Data(), TestRecords(1, 0, 4));
  EXPECT_EQ(ReadFileBytes(Path("t.$$_")), std::string(1, '\0'));
}

// A copy that fails during the commit must not report success: the flag
// stays 0xFF with both temporaries, and the next open completes the copy.
TEST_F(RecFile, FailedCommitCopyIsCompletedByTheNextOpen) {
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  Fill(t, 1, 5);
  ASSERT_EQ(t.BeginRewrite(), 1);
  Fill(t, 2, 2);
  {
    // Another open that denies writers makes the copy over the data fail.
    plat::File holder = plat::OpenFile(Path("t"), plat::Access::ReadWrite, plat::Share::DenyAll,
                                       plat::Disposition::OpenExisting);
    ASSERT_TRUE(holder.IsOpen());
    EXPECT_EQ(t.EndRewrite(), 0);
    EXPECT_EQ(ReadFileBytes(Path("t.$$_")), std::string(1, '\xFF'));
    EXPECT_TRUE(plat::FileExists(Path("t.$$$")));
    EXPECT_TRUE(plat::FileExists(Path("t.$tr")));
    EXPECT_EQ(t.Open(), 0);  // recovery cannot complete while the data is held
  }
  ASSERT_EQ(t.Open(), 1);
  EXPECT_EQ(t.GetCount(), 2);
  EXPECT_EQ(Data(), TestRecords(2, 0, 2));
  EXPECT_EQ(Counter(), CounterBytes(2));
  EXPECT_FALSE(plat::FileExists(Path("t.$$_")));
}

TEST_F(RecFile, WrittenFilesWaitForTheNextCommitPoint) {
  core::SyncWrittenFiles();
  core::CRecFile t("t", kTestRec);
  ASSERT_EQ(t.Create(), 1);
  ASSERT_EQ(t.Open(), 1);
  EXPECT_EQ(core::WrittenFileCount(), 0);
  Fill(t, 1, 2);  // data and counter
  EXPECT_EQ(core::WrittenFileCount(), 2);
  std::string r = TestRecords(1, 0, 1);
  ASSERT_EQ(t.Put(Bytes(r), 0, 0), 1);  // already listed
  EXPECT_EQ(core::WrittenFileCount(), 2);
  EXPECT_TRUE(core::SyncWrittenFiles());
  EXPECT_EQ(core::WrittenFileCount(), 0);
  ASSERT_EQ(t.Put(Bytes(r), 0, 0), 1);
  EXPECT_EQ(core::WrittenFileCount(), 1);
  t.Close();  // closing syncs and unlists
  EXPECT_EQ(core::WrittenFileCount(), 0);
}

}  // namespace

namespace {

// The commit point syncs the section's files side by side: a file that
// cannot be made durable fails the whole commit wherever it stands in the
// registry, every file is still tried and unlisted, and each is seen once.
struct SyncFailureCase {
  const char* what;
  int files;
  std::vector<int> failing;  // handles closed before the commit point: their sync fails
  friend void PrintTo(const SyncFailureCase& c, std::ostream* os) { *os << c.what; }
};

class WrittenFilesSyncFailure : public RecFile, public ::testing::WithParamInterface<SyncFailureCase> {};

TEST_P(WrittenFilesSyncFailure, AnyFailedSyncFailsTheCommitAndEveryFileIsUnlisted) {
  const SyncFailureCase& c = GetParam();
  ASSERT_TRUE(core::SyncWrittenFiles());
  std::vector<std::unique_ptr<plat::File>> files;
  std::vector<std::unique_ptr<core::WriteTracker>> marks;
  std::vector<std::string> paths;
  for (int i = 0; i < c.files; ++i) {
    paths.push_back(Path("w" + std::to_string(i)));
    files.push_back(std::make_unique<plat::File>(plat::OpenFile(paths.back(), plat::Access::ReadWrite,
                                                                plat::Share::DenyNone, plat::Disposition::CreateAlways)));
    ASSERT_TRUE(files.back()->IsOpen());
    ASSERT_EQ(files.back()->WriteAt("x", 1, 0), 1u);
    marks.push_back(std::make_unique<core::WriteTracker>(files.back().get()));
    marks.back()->Written();
  }
  ASSERT_EQ(core::WrittenFileCount(), c.files);
  for (int k : c.failing) files[size_t(k)]->Close();
  std::vector<std::string> seen;
  core::SetSyncObserver([&](const std::string& path, bool folder) {
    if (!folder) seen.push_back(path);
  });
  const bool ok = core::SyncWrittenFiles();
  core::SetSyncObserver(nullptr);
  EXPECT_EQ(ok, c.failing.empty());
  EXPECT_EQ(core::WrittenFileCount(), 0);
  for (const auto& m : marks) EXPECT_FALSE(m->Pending());
  ASSERT_EQ(seen.size(), size_t(c.files));
  for (int i = 0; i < c.files; ++i) {
    const bool failing = std::count(c.failing.begin(), c.failing.end(), i) > 0;
    if (!failing) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), paths[size_t(i)]), 1) << paths[size_t(i)];
    }
  }
  // Nothing is left for the next commit point.
  EXPECT_TRUE(core::SyncWrittenFiles());
}

const SyncFailureCase kSyncFailureCases[] = {
    {"none of nine fails", 9, {}},
    {"the first of nine fails", 9, {0}},
    {"the last of nine fails", 9, {8}},
    {"two in the middle of nine fail", 9, {3, 5}},
    {"every one of five fails", 5, {0, 1, 2, 3, 4}},
    {"the only file fails", 1, {0}},
    {"the second of two fails", 2, {1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WrittenFilesSyncFailure, ::testing::ValuesIn(kSyncFailureCases));

}  // namespace

namespace {

// The address space of this process as it stands, in bytes.
rlim_t MappedBytes() {
  unsigned long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// While it lives, the address space is capped at what is mapped now plus
// `room`; with `drain` every block the heap can still give is taken too, so
// that any allocation fails. Stacks of finished threads are held first by
// blocked threads, so that a new thread needs a new mapping.
class ScarceMemory {
 public:
  ScarceMemory(rlim_t room, bool drain) {
    for (int i = 0; i < 8; ++i)
      holders_.emplace_back([this] {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return released_; });
      });
    blocks_.reserve(size_t(1) << 20);
    getrlimit(RLIMIT_AS, &saved_);
    rlimit capped = saved_;
    capped.rlim_cur = MappedBytes() + room;
    setrlimit(RLIMIT_AS, &capped);
    if (!drain) return;
    for (size_t size = size_t(1) << 20; size > 0; size /= 4)
      while (blocks_.size() < blocks_.capacity()) {
        void* p = std::malloc(size);
        if (!p) break;
        blocks_.push_back(p);
      }
  }
  ~ScarceMemory() {
    setrlimit(RLIMIT_AS, &saved_);
    for (void* p : blocks_) std::free(p);
    {
      std::lock_guard<std::mutex> lock(m_);
      released_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : holders_) t.join();
  }
  ScarceMemory(const ScarceMemory&) = delete;
  ScarceMemory& operator=(const ScarceMemory&) = delete;

 private:
  std::vector<std::thread> holders_;
  std::vector<void*> blocks_;
  rlimit saved_{};
  std::mutex m_;
  std::condition_variable cv_;
  bool released_ = false;
};

struct ScarceCase {
  const char* what;
  bool drain;        // no allocation succeeds, not only no new thread stack
  bool failingLast;  // the last file's handle is closed: its sync fails
  friend void PrintTo(const ScarceCase& c, std::ostream* os) { *os << c.what; }
};

class CommitWithoutThreads : public RecFile, public ::testing::WithParamInterface<ScarceCase> {};

// The commit point syncs the section's files on this thread alone when no
// helper thread can be had: every file is still tried, a failed sync still
// fails the commit, and nothing escapes as an exception.
TEST_P(CommitWithoutThreads, NoThreadToBeHadStillSyncsEveryFile) {
  if (testing_support::UnderAddressSanitizer())
    GTEST_SKIP() << "the sanitizers map memory past any address-space cap";
  const ScarceCase& c = GetParam();
  ASSERT_TRUE(core::SyncWrittenFiles());
  constexpr int kFiles = 6;
  std::vector<std::unique_ptr<plat::File>> files;
  std::vector<std::unique_ptr<core::WriteTracker>> marks;
  for (int i = 0; i < kFiles; ++i) {
    files.push_back(std::make_unique<plat::File>(plat::OpenFile(Path("s" + std::to_string(i)),
                                                                plat::Access::ReadWrite, plat::Share::DenyNone,
                                                                plat::Disposition::CreateAlways)));
    ASSERT_TRUE(files.back()->IsOpen());
    ASSERT_EQ(files.back()->WriteAt("x", 1, 0), 1u);
    marks.push_back(std::make_unique<core::WriteTracker>(files.back().get()));
    marks.back()->Written();
  }
  if (c.failingLast) files.back()->Close();
  bool threadRefused = false, ok = false, threw = false;
  {
    // Room for small allocations, not for a new thread's stack (as large
    // as the stack limit, 8 MiB by default).
    rlimit stack{};
    getrlimit(RLIMIT_STACK, &stack);
    const rlim_t room =
        stack.rlim_cur == RLIM_INFINITY ? rlim_t(1) << 20 : std::min(rlim_t(1) << 20, stack.rlim_cur / 2);
    ScarceMemory scarce(c.drain ? 0 : room, c.drain);
    try {
      std::thread([] {}).join();
    } catch (...) {
      threadRefused = true;
    }
    try {
      ok = core::SyncWrittenFiles();
    } catch (...) {
      threw = true;
    }
  }
  ASSERT_TRUE(threadRefused) << "a thread could still be started: the case shows nothing";
  EXPECT_FALSE(threw) << "the commit point failed for want of memory";
  EXPECT_EQ(ok, !c.failingLast);
  EXPECT_EQ(core::WrittenFileCount(), 0);
  for (const auto& m : marks) EXPECT_FALSE(m->Pending());
  EXPECT_TRUE(core::SyncWrittenFiles());
}

const ScarceCase kScarceCases[] = {
    {"no stack for a thread", false, false},
    {"no stack for a thread, the last sync fails", false, true},
    {"no memory at all", true, false},
    {"no memory at all, the last sync fails", true, true},
};

INSTANTIATE_TEST_SUITE_P(Memory, CommitWithoutThreads, ::testing::ValuesIn(kScarceCases));

}  // namespace
