// CSync: change sections, the stopped-writer mark, exclusive use, and real
// processes sharing one company folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

#include "core/company/accver.h"
#include "core/store/durability.h"
#include "core/company/global.h"
#include "core/store/recfile.h"
#include "core/host/quiet.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/store/sync_queue.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/support/peer.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

using namespace core;
using testing_support::Peer;
using testing_support::ReapChild;
using testing_support::ScriptedHost;
using testing_support::TempDir;

namespace {

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Global().SetCompanyPath(dir.path());
    Global().networkFlag = 1;
    Global().ClearRebuild();
    ASSERT_EQ(Sync().Create(), 1);
  }
  void TearDown() override {
    Sync().CloseSync();
    Global().SetCompanyPath("");
    Global().networkFlag = 0;
    Global().ClearRebuild();
    Global().rebuildRunning = false;
  }
  SyncRec ReadSync() {
    std::string b = testing_support::ReadFileBytes(dir / "sync");
    SyncRec r;
    if (b.size() == SyncRec::kSize) r.Decode(reinterpret_cast<const uint8_t*>(b.data()));
    return r;
  }
  // True when another open could take "access" denying everything now.
  bool AccessFree() {
    plat::File f = plat::OpenFile(dir / "access", plat::Access::ReadWrite, plat::Share::DenyAll,
                                  plat::Disposition::OpenExisting);
    return f.IsOpen();
  }
  void WriteExUser(int flag, const std::string& computer, const std::string& user) {
    ExUserRec ex;
    ex.flag = flag;
    ex.computer = computer;
    ex.user = user;
    std::string b(ExUserRec::kSize, '\0');
    ex.Encode(reinterpret_cast<uint8_t*>(b.data()));
    testing_support::WriteFileBytes(dir / "exUser", b);
  }
  TempDir dir;
};


}  // namespace

TEST(SyncRecords, Layouts) {
  SyncRec r{1, "SERVER-PC", 23};
  uint8_t b[SyncRec::kSize];
  r.Encode(b);
  EXPECT_EQ(plat::GetI32(b, 0), 1);
  EXPECT_EQ(plat::GetStr(b, 4, 32), "SERVER-PC");
  EXPECT_EQ(plat::GetI32(b, 36), 23);
  ExUserRec e{7, "PC-7", "Ravi"};
  uint8_t x[ExUserRec::kSize];
  e.Encode(x);
  EXPECT_EQ(plat::GetI32(x, 0), 7);
  EXPECT_EQ(plat::GetStr(x, 4, 81), "PC-7");
  EXPECT_EQ(plat::GetStr(x, 85, 21), "Ravi");
}

TEST_F(SyncTest, NestedSectionsWriteTheFlagOnlyOutermost) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  EXPECT_FALSE(Global().RebuildPending());
  WriteSection section(SectionId::kAddVoucher);
  ASSERT_TRUE(section.held());
  EXPECT_EQ(ReadSync().inSection, 1);
  EXPECT_EQ(ReadSync().id, int(SectionId::kAddVoucher));
  EXPECT_EQ(ReadSync().computer, plat::ComputerName(31));
  EXPECT_FALSE(AccessFree());
  WriteSection inner(SectionId::kDeleteVoucher);
  ASSERT_TRUE(inner.held());  // nested: nothing touched
  EXPECT_EQ(ReadSync().id, int(SectionId::kAddVoucher));
  EXPECT_TRUE(inner.End());
  EXPECT_EQ(ReadSync().inSection, 1);
  EXPECT_TRUE(FlushSuspended());
  EXPECT_TRUE(section.End());
  EXPECT_EQ(ReadSync().inSection, 0);
  EXPECT_EQ(ReadSync().id, 0);
  EXPECT_TRUE(AccessFree());
  EXPECT_FALSE(FlushSuspended());
}

TEST_F(SyncTest, EndOfOutermostSectionSyncsWrittenFiles) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  plat::File f = plat::OpenFile(dir / "table", plat::Access::ReadWrite, plat::Share::DenyNone,
                                plat::Disposition::CreateAlways);
  WriteTracker mark(&f);
  WriteSection section(SectionId::kAccount);
  ASSERT_TRUE(section.held());
  f.WriteAt("x", 1, 0);
  mark.Written();
  {
    WriteSection inner(SectionId::kStockValue);
  }
  EXPECT_TRUE(mark.Pending());
  section.End();
  EXPECT_FALSE(mark.Pending());
  EXPECT_EQ(WrittenFileCount(), 0);
}

// Batch work (a rebuild, an import, a batch of vouchers) writes whole runs
// of rows once each and its section syncs its own files: through a map every
// page written costs a fault, and every page synced a flush of its map
// entry, more than the calls they save. Such a section stores by pwrite from
// the batch's start to its commit, whether the batch began inside it or
// before it; a section the journal records stores through maps.
TEST_F(SyncTest, BatchWorkWentThroughWriteMapsAtAFaultPerPage) {
  struct statfs fs;
  ASSERT_EQ(statfs(dir.path().c_str(), &fs), 0);
  if (fs.f_type != EXT4_SUPER_MAGIC && fs.f_type != TMPFS_MAGIC)
    GTEST_SKIP() << "the temporary folder is on a file system whose files are never mapped";
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  std::string want(65536, 'r');
  testing_support::WriteFileBytes(dir / "rows", want);
  auto open = [&] {
    plat::File f = plat::OpenFile(dir / "rows", plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    f.AllowWriteMap();
    return f;
  };
  auto store = [&](plat::File& f, int64_t at, char c) {
    EXPECT_EQ(f.WriteAt(&c, 1, at), 1u) << at;
    want[size_t(at)] = c;
  };
  plat::File inside = open(), before = open(), after = open(), journaled = open();
  WriteSection section(SectionId::kAccount);
  ASSERT_TRUE(section.held());
  BeginNoFlush();
  BeginNoFlush();
  store(inside, 100, 'a');
  EndNoFlush();
  store(inside, 5000, 'b');
  EXPECT_EQ(inside.MappedLength(), 0) << "batch work begun inside the section";
  EndNoFlush();
  store(after, 9000, 'c');
  EXPECT_EQ(after.MappedLength(), 0) << "the section's stores after its batch work, before its commit";
  section.End();
  BeginNoFlush();
  WriteSection afterBatch(SectionId::kStockValue);
  ASSERT_TRUE(afterBatch.held());
  store(before, 20000, 'd');
  EXPECT_EQ(before.MappedLength(), 0) << "batch work begun before the section";
  afterBatch.End();
  EndNoFlush();
  WriteSection plain(SectionId::kStockLots);
  ASSERT_TRUE(plain.held());
  store(journaled, 30000, 'e');
  EXPECT_EQ(journaled.MappedLength(), 65536) << "a section the journal records";
  plain.End();
  EXPECT_TRUE(testing_support::ReadFileBytes(dir / "rows") == want);
}

TEST_F(SyncTest, ExclusiveModeTakesNoLockButMarksTheSection) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  Global().networkFlag = 0;
  WriteSection section(SectionId::kAccountLock);
  ASSERT_TRUE(section.held());
  EXPECT_TRUE(AccessFree());
  EXPECT_EQ(ReadSync().inSection, 1);
  section.End();
  EXPECT_EQ(ReadSync().inSection, 0);
}

TEST_F(SyncTest, CancelInDataLockingLeavesTheDepth) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  int tries = CSync::RetryTries(), pause = CSync::RetryPauseMs();
  CSync::SetRetryPolicy(2, 1);
  plat::File other = plat::OpenFile(dir / "access", plat::Access::ReadWrite, plat::Share::DenyAll,
                                    plat::Disposition::OpenExisting);
  ASSERT_TRUE(other.IsOpen());
  host.ExpectRetry(false);
  {
    WriteSection refused(SectionId::kAccount);
    EXPECT_FALSE(refused.held());
    EXPECT_EQ(Sync().WriteDepth(), 0);
  }
  host.ExpectRetry(false);
  EXPECT_EQ(StartRead(), 0);
  EXPECT_EQ(Sync().ReadDepth(), 0);
  CSync::SetRetryPolicy(tries, pause);
}

TEST_F(SyncTest, ReadAndWriteSectionsOfOneProgramDoNotBlockEachOther) {
  ScriptedHost host;  // a Data Locking question would fail the test
  ASSERT_EQ(Sync().Open(), 1);
  ASSERT_EQ(StartRead(), 1);
  // Readers share "access"; a writer elsewhere is kept out.
  plat::File reader = plat::OpenFile(dir / "access", plat::Access::Read, plat::Share::DenyWrite,
                                     plat::Disposition::OpenExisting);
  EXPECT_TRUE(reader.IsOpen());
  reader.Close();
  EXPECT_FALSE(AccessFree());
  WriteSection section(SectionId::kDeleteMarked);
  ASSERT_TRUE(section.held());  // upgrades
  ASSERT_EQ(StartRead(), 1);       // inside the write section: no lock needed
  EXPECT_EQ(EndRead(), 1);
  EXPECT_TRUE(section.End());
  EXPECT_EQ(ReadSync().inSection, 0);
  // Back to the read lock: other readers may come, writers may not.
  reader = plat::OpenFile(dir / "access", plat::Access::Read, plat::Share::DenyWrite, plat::Disposition::OpenExisting);
  EXPECT_TRUE(reader.IsOpen());
  reader.Close();
  EXPECT_FALSE(AccessFree());
  EXPECT_EQ(EndRead(), 1);
  EXPECT_TRUE(AccessFree());
  // A read section inside a write section does not take our own flag for a
  // stopped writer.
  WriteSection outer(SectionId::kMarkVouchers);
  ASSERT_TRUE(outer.held());
  ASSERT_EQ(StartRead(), 1);
  EndRead();
  outer.End();
}

// A write section inside a read section gives up the read lock; when the
// lock cannot be had back, the rest of the read section is unprotected and
// no cache may trust what it read (another program may write at any time).
TEST_F(SyncTest, ReadLockNotRetakenAfterWriteSectionTrustsNoCache) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  int tries = CSync::RetryTries(), pause = CSync::RetryPauseMs();
  CSync::SetRetryPolicy(2, 1);
  ASSERT_EQ(StartRead(), 1);
  EXPECT_NE(Sync().CacheEpoch(), 0u);
  WriteSection section(SectionId::kDeleteMarked);
  ASSERT_TRUE(section.held());
  // Another program holds "access" denying everything by the time the write
  // section ends (the file we hold is moved aside, as only POSIX allows).
  ASSERT_TRUE(plat::RenameFile(dir / "access", dir / "access.old"));
  plat::File other = plat::OpenFile(dir / "access", plat::Access::ReadWrite, plat::Share::DenyAll,
                                    plat::Disposition::CreateAlways);
  ASSERT_TRUE(other.IsOpen());
  host.ExpectRetry(false);
  section.End();
  EXPECT_EQ(Sync().ReadDepth(), 1);
  EXPECT_EQ(Sync().CacheEpoch(), 0u);
  EXPECT_EQ(EndRead(), 1);
  CSync::SetRetryPolicy(tries, pause);
}

TEST_F(SyncTest, TwoWriterProcessesLoseNoUpdate) {
  constexpr int kRounds = 150;
  std::string counter = dir / "counter";
  testing_support::WriteFileBytes(counter, std::string(4, '\0'));
  auto writer = [&]() -> int {
    if (!Sync().Open()) return 2;
    plat::File f = plat::OpenFile(counter, plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    if (!f.IsOpen()) return 3;
    for (int i = 0; i < kRounds; ++i) {
      WriteSection section(SectionId::kAccount);
      if (!section.held()) return 4;
      uint8_t b[4];
      if (f.ReadAt(b, 4, 0) != 4) return 5;
      int32_t v = plat::GetI32(b, 0);
      usleep(50);  // widen the window a lost update would need
      plat::PutI32(b, 0, v + 1);
      f.WriteAt(b, 4, 0);
      section.End();
    }
    Sync().CloseSync();
    return 0;
  };
  pid_t a = fork();
  if (a == 0) _exit(writer());
  pid_t b = fork();
  if (b == 0) _exit(writer());
  EXPECT_EQ(ReapChild(a), 0);
  EXPECT_EQ(ReapChild(b), 0);
  std::string bytes = testing_support::ReadFileBytes(counter);
  EXPECT_EQ(plat::GetI32(reinterpret_cast<const uint8_t*>(bytes.data()), 0), 2 * kRounds);
  EXPECT_EQ(ReadSync().inSection, 0);
}

TEST_F(SyncTest, WriterKilledInsideASectionForcesRebuild) {
  pid_t pid = fork();
  if (pid == 0) {
    if (!Sync().Open()) _exit(2);
    WriteSection section(SectionId::kAddVoucher);
    if (!section) _exit(2);
    raise(SIGKILL);
    _exit(3);
  }
  ASSERT_EQ(ReapChild(pid), 128 + SIGKILL);
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  ASSERT_TRUE(Global().RebuildPending());
  EXPECT_EQ(Global().RebuildReasonCode(), 3);
  EXPECT_EQ(Global().RebuildDetail(), "computer [" + plat::ComputerName(31) + "],  id [23 add voucher]");
  // Any section before the rebuild stops the program.
  EXPECT_THROW({ WriteSection section(SectionId::kAccount); }, FatalStop);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_NE(host.seen().back().text.find("KORVO has abruptly exited from some other computer. The data needs to "
                                         "be re-built.\n\nDetails : computer ["),
            std::string::npos);
  EXPECT_EQ(Sync().WriteDepth(), 0);
  EXPECT_TRUE(AccessFree());
  // The rebuild itself may enter, and clears the mark.
  Global().rebuildRunning = true;
  WriteSection rebuild(SectionId::kRebuild);
  ASSERT_TRUE(rebuild.held());
  Sync().ClearFlag();
  rebuild.End();
  Global().rebuildRunning = false;
  WriteSection section(SectionId::kAccount);
  EXPECT_TRUE(section.held());
  section.End();
}

// A scoped section ends on every way out of its holder: a return in the
// middle, an exception, an early End() followed by the scope's end, and a
// slot a callee ends and enters again. A skipped end would leave the write
// depth up, "access" held and the flag set for every other computer.
TEST_F(SyncTest, WriteSectionEndsOnEveryWayOut) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  Global().networkFlag = 1;
  struct Case {
    const char* way;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"early return", [] {
         WriteSection section(SectionId::kAccount);
         ASSERT_TRUE(section.held());
         if (Sync().WriteDepth() == 1) return;
         ADD_FAILURE() << "not inside";
       }},
      {"exception", [] {
         try {
           WriteSection section(SectionId::kGroupEdit);
           ASSERT_EQ(QuietDepth(), 1);
           throw std::runtime_error("cut short");
         } catch (const std::runtime_error&) {
         }
       }},
      {"End then scope", [] {
         WriteSection section(SectionId::kMasterTables);
         EXPECT_TRUE(section.End());
         EXPECT_EQ(Sync().WriteDepth(), 0);
       }},
      {"slot ended and entered again", [] {
         SectionSlot slot;
         ASSERT_TRUE(slot.emplace(SectionId::kChangeUser).held());
         slot.reset();
         ASSERT_TRUE(slot.emplace(SectionId::kLogin).held());
       }},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(Sync().WriteDepth(), 0) << c.way;
    EXPECT_EQ(QuietDepth(), 0) << c.way;
    EXPECT_EQ(ReadSync().inSection, 0) << c.way;
    EXPECT_TRUE(AccessFree()) << c.way;
  }
}

// A writer stopped inside a scoped section is named in the report by the
// section it held, number and name.
TEST_F(SyncTest, StoppedWriterReportNamesTheScopedSection) {
  struct Case {
    SectionId id;
    const char* shown;
  };
  const Case cases[] = {{SectionId::kGroupDelete, "id [16 group delete]"},
                        {SectionId::kGroupEdit, "id [18 group edit]"},
                        {SectionId::kImportCompany, "id [34 import company]"}};
  for (const Case& c : cases) {
    Global().ClearRebuild();
    pid_t pid = fork();
    if (pid == 0) {
      if (!Sync().Open()) _exit(2);
      WriteSection section(c.id);
      if (!section) _exit(2);
      raise(SIGKILL);
      _exit(3);
    }
    ASSERT_EQ(ReapChild(pid), 128 + SIGKILL);
    ScriptedHost host;
    ASSERT_EQ(Sync().Open(), 1);
    ASSERT_TRUE(Global().RebuildPending());
    EXPECT_EQ(Global().RebuildDetail(), "computer [" + plat::ComputerName(31) + "],  " + c.shown);
    Global().rebuildRunning = true;
    {
      WriteSection rebuild(SectionId::kRebuild);
      ASSERT_TRUE(rebuild.held());
      Sync().ClearFlag();
    }
    Global().rebuildRunning = false;
    Sync().CloseSync();
  }
}

// A computer that stops inside a section after this one's open looked at
// "sync", but before the open's own section (which must not stop the
// program), is still found: the rebuild is requested instead of its mark
// being written over.
TEST_F(SyncTest, WriterStoppedDuringTheOpenIsStillFound) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  ASSERT_FALSE(Global().RebuildPending());
  pid_t pid = fork();
  if (pid == 0) {
    if (!Sync().Open()) _exit(2);
    WriteSection section(SectionId::kAddVoucher);
    if (!section) _exit(2);
    raise(SIGKILL);
    _exit(3);
  }
  ASSERT_EQ(ReapChild(pid), 128 + SIGKILL);
  Global().rebuildRunning = true;
  WriteSection open(SectionId::kOpen);
  ASSERT_TRUE(open.held());
  Global().rebuildRunning = false;
  open.End();
  ASSERT_TRUE(Global().RebuildPending());
  EXPECT_EQ(Global().RebuildReasonCode(), 3);
  EXPECT_EQ(Global().RebuildDetail(), "computer [" + plat::ComputerName(31) + "],  id [23 add voucher]");
}

namespace {

// A host that tells the holder process to let go when message 1286 comes.
struct ReleasingHost : ScriptedHost {
  int releaseFd = -1;
  int Message(int id, const std::string& text, unsigned style) override {
    if (id == 1286 && releaseFd >= 0) {
      char c = 'x';
      if (write(releaseFd, &c, 1) != 1) ADD_FAILURE() << "pipe";
    }
    return ScriptedHost::Message(id, text, style);
  }
};

// Starts a process that holds "sync" denying everything until told to stop.
pid_t HoldSync(const std::string& path, int& releaseFd) {
  int ready[2], release[2];
  if (pipe(ready) != 0 || pipe(release) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    plat::File f;
    if (!CSync::ShareOpen(f, path, CSync::kExclusiveUpdate, true)) _exit(2);
    char c = 'r';
    if (write(ready[1], &c, 1) != 1) _exit(3);
    if (read(release[0], &c, 1) < 0) _exit(4);
    _exit(0);
  }
  char c;
  if (read(ready[0], &c, 1) != 1) return -1;
  close(ready[0]);
  close(ready[1]);
  close(release[0]);
  releaseFd = release[1];
  return pid;
}

}  // namespace

TEST_F(SyncTest, CompanyHeldElsewhere) {
  struct Case {
    const char* what;
    bool exUser;
    int flag;
    int message;
  } cases[] = {
      {"missing exUser", false, 0, 1361},
      {"held by a user", true, 0, 1422},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::RemoveFile(dir / "exUser");
    if (c.exUser) WriteExUser(c.flag, "PC-7", "Ravi");
    int releaseFd = -1;
    pid_t pid = HoldSync(dir / "sync", releaseFd);
    ASSERT_GT(pid, 0);
    {
      ScriptedHost host;
      host.ExpectMessage(c.message);
      EXPECT_EQ(Sync().OpenLoop(), 0);
      if (c.message == 1422) {
        EXPECT_NE(host.seen().back().text.find("opened by the user 'Ravi' from the computer 'PC-7'"),
                  std::string::npos);
      }
    }
    EXPECT_EQ(write(releaseFd, "x", 1), 1);
    EXPECT_EQ(ReapChild(pid), 0);
    close(releaseFd);
  }
}

TEST_F(SyncTest, BackupByTheCompanionAsksAndRetries) {
  WriteExUser(1, "SERVER", "");
  int releaseFd = -1;
  pid_t pid = HoldSync(dir / "sync", releaseFd);
  ASSERT_GT(pid, 0);
  {
    ScriptedHost host;  // the holder keeps the company
    host.ExpectMessage(1286, kIdNo);
    EXPECT_EQ(Sync().OpenLoop(), 0);
  }
  // Now Yes: the holder lets go while we wait, and the retry opens.
  {
    ReleasingHost host;
    host.releaseFd = releaseFd;
    host.ExpectMessage(1286, kIdYes);
    EXPECT_EQ(Sync().OpenLoop(), 1);
    ASSERT_FALSE(host.seen().empty());
    EXPECT_NE(host.seen().front().text.find("on the computer 'SERVER'"), std::string::npos);
  }
  EXPECT_EQ(ReapChild(pid), 0);
  close(releaseFd);
}

TEST_F(SyncTest, ExclusiveSwitchAndBack) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  host.ExpectMessage(1443, kIdYes);
  EXPECT_EQ(Sync().BeginExclusive(), 1);
  EXPECT_EQ(Global().networkFlag, 0);
  EXPECT_TRUE(Sync().switched);
  std::string ex = testing_support::ReadFileBytes(dir / "exUser");
  ASSERT_EQ(ex.size(), ExUserRec::kSize);
  EXPECT_EQ(plat::GetI32(reinterpret_cast<const uint8_t*>(ex.data()), 0), 0);
  // "sync" is now ours alone.
  plat::File other = plat::OpenFile(dir / "sync", plat::Access::ReadWrite, plat::Share::DenyNone,
                                    plat::Disposition::OpenExisting);
  EXPECT_FALSE(other.IsOpen());
  host.ExpectMessage(1186, kIdYes);
  Sync().EndExclusive();
  EXPECT_EQ(Global().networkFlag, 1);
  other = plat::OpenFile(dir / "sync", plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  EXPECT_TRUE(other.IsOpen());
  // Another holder of "sync": the switch cannot be made.
  host.ExpectMessage(1443, kIdYes);
  host.ExpectMessage(57659);
  EXPECT_EQ(Sync().BeginExclusive(), 0);
  EXPECT_EQ(Global().networkFlag, 1);
  host.ExpectMessage(1443, kIdNo);
  host.ExpectMessage(57659);
  EXPECT_EQ(Sync().BeginExclusive(), 0);
  Sync().EndExclusive();  // not switched: no question
}

TEST_F(SyncTest, AccountListReloadsOnceAfterAnotherComputerChangedIt) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  ASSERT_EQ(CAccVer::Create(), 1);
  ASSERT_EQ(CAccVer::Open(), 1);
  EXPECT_EQ(CAccVer::Get(), 1);
  int reloads = 0;
  CAccVer::SetReloader([&] { ++reloads; });
  // Another computer added an account: its bump reaches the file.
  plat::File other = plat::OpenFile(dir / "accver", plat::Access::ReadWrite, plat::Share::DenyNone,
                                    plat::Disposition::OpenExisting);
  uint8_t b[4];
  plat::PutI32(b, 0, 2);
  other.WriteAt(b, 4, 0);
  WriteSection section(SectionId::kAccount);
  ASSERT_TRUE(section.held());
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(CAccVer::Get(), 2);
  {
    WriteSection inner(SectionId::kStockValue);  // nested: no check
  }
  CAccVer::Bump();  // our own change: the file follows, no reload
  section.End();
  ASSERT_EQ(StartRead(), 1);
  EndRead();
  WriteSection again(SectionId::kAccount);
  ASSERT_TRUE(again.held());
  again.End();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(CAccVer::Get(), 3);
  std::string bytes = testing_support::ReadFileBytes(dir / "accver");
  EXPECT_EQ(plat::GetI32(reinterpret_cast<const uint8_t*>(bytes.data()), 0), 3);
  CAccVer::SetReloader(nullptr);
  CAccVer::Close();
}

namespace {

// Closing the sync file inside a section dropped the section but kept its
// flush depth, so every later section ran with flushing suspended.
TEST_F(SyncTest, CloseSyncInsideASectionLeftFlushingSuspended) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  {
    // Dropped by the close: its end afterwards finds no section.
    WriteSection dropped(SectionId::kAddVoucher);
    ASSERT_TRUE(dropped.held());
    ASSERT_EQ(StartRead(), 1);
    EXPECT_TRUE(FlushSuspended());
    Sync().CloseSync();
    EXPECT_FALSE(FlushSuspended());
  }
  ASSERT_EQ(Sync().Open(), 1);
  Sync().ClearFlag();  // the dropped section's flag, as a stopped writer leaves it
  Global().ClearRebuild();
  ASSERT_EQ(StartRead(), 1);
  EXPECT_EQ(EndRead(), 1);
  EXPECT_FALSE(FlushSuspended());
}

}  // namespace

namespace {

void Append(const std::string& path, char c) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  (void)!write(fd, &c, 1);
  close(fd);
}

// Until `n` programs wait in the company's queue for their turn (bounded,
// so that a program that never queues fails the test instead of hanging it).
bool WaitForWaiters(const std::string& qlock, int n) {
  CTurnQueue q;
  if (!q.Open(qlock)) return false;
  for (int i = 0; i < 20000; ++i) {
    if (q.Waiting() == n) return true;
    usleep(1000);
  }
  return false;
}

// A writer that opens the company, says so, waits for the word and then
// writes `name` to the log inside one change section. No question may come.
std::function<int(Peer&)> Writer(const std::string& log, char name) {
  return [log, name](Peer& p) {
    ScriptedHost host;
    if (!Sync().Open()) return 2;
    p.Signal();
    p.Await();
    WriteSection section(SectionId::kAccount);
    if (!section.held()) return 3;
    Append(log, name);
    section.End();
    Sync().CloseSync();
    return 0;
  };
}

}  // namespace

// Polling alone favours whoever just let go; writers that wait are served
// in the order they came.
TEST_F(SyncTest, WaitingWritersAreServedInTheOrderTheyCame) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  const std::string log = dir / "log";
  Peer a(Writer(log, 'a')), b(Writer(log, 'b')), c(Writer(log, 'c'));
  for (Peer* p : {&a, &b, &c}) ASSERT_TRUE(p->Started() && p->Ready());
  WriteSection section(SectionId::kAccount);
  ASSERT_TRUE(section.held());
  int waiting = 0;
  for (Peer* p : {&a, &b, &c}) {
    p->Go();
    ASSERT_TRUE(WaitForWaiters(dir / "qlock", ++waiting));
  }
  Append(log, '-');
  section.End();
  for (Peer* p : {&a, &b, &c}) EXPECT_EQ(p->Finish(), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(log), "-abc");
}

// A reader that starts read section after read section keeps "access"
// shared nearly all the time; a writer waiting for it comes next, before
// the reader's next section.
TEST_F(SyncTest, WaitingWriterGoesBeforeALoopingReader) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  const std::string log = dir / "log";
  Peer writer(Writer(log, 'W'));
  ASSERT_TRUE(writer.Started() && writer.Ready());
  Peer reader([log](Peer& p) {
    ScriptedHost host;
    if (!Sync().Open() || !StartRead()) return 2;
    Append(log, 'r');
    p.Signal();
    p.Await();
    EndRead();
    while (!p.Told()) {
      if (!StartRead()) return 3;
      Append(log, 'r');
      EndRead();
    }
    Sync().CloseSync();
    return 0;
  });
  ASSERT_TRUE(reader.Started() && reader.Ready());
  writer.Go();
  ASSERT_TRUE(WaitForWaiters(dir / "qlock", 1));
  Append(log, 'q');
  reader.Go();
  EXPECT_EQ(writer.Finish(), 0);
  reader.Go();
  EXPECT_EQ(reader.Finish(), 0);
  const std::string order = testing_support::ReadFileBytes(log);
  ASSERT_EQ(order.substr(0, 2), "rq") << order;
  EXPECT_EQ(order.substr(2, 1), "W") << order;
}

// A waiter killed while it waits (first in line or behind another) holds
// nobody up: the one after it gets its turn, and no question comes.
TEST_F(SyncTest, KilledWaiterBlocksNobody) {
  for (int killed : {0, 1}) {
    SCOPED_TRACE(killed == 0 ? "first in line killed" : "second in line killed");
    ScriptedHost host;
    ASSERT_EQ(Sync().Open(), 1);
    const std::string log = dir / "log";
    plat::RemoveFile(log);
    Peer a(Writer(log, 'a')), b(Writer(log, 'b'));
    ASSERT_TRUE(a.Started() && a.Ready() && b.Started() && b.Ready());
    WriteSection section(SectionId::kAccount);
    ASSERT_TRUE(section.held());
    a.Go();
    ASSERT_TRUE(WaitForWaiters(dir / "qlock", 1));
    b.Go();
    ASSERT_TRUE(WaitForWaiters(dir / "qlock", 2));
    Peer& dead = killed == 0 ? a : b;
    Peer& alive = killed == 0 ? b : a;
    EXPECT_EQ(dead.Kill(), 128 + SIGKILL);
    ASSERT_TRUE(WaitForWaiters(dir / "qlock", 1));
    section.End();
    EXPECT_EQ(alive.Finish(), 0);
    EXPECT_EQ(testing_support::ReadFileBytes(log), killed == 0 ? "b" : "a");
    Sync().CloseSync();
  }
}

// The "Data Locking" question is for a holder that does not let go: it
// comes once the queue has not moved for the retry time.
TEST_F(SyncTest, HolderThatDoesNotLetGoBringsTheQuestion) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  Peer waiter([](Peer& p) {
    ScriptedHost host;
    if (!Sync().Open()) return 2;
    p.Signal();
    p.Await();
    CSync::SetRetryPolicy(2, 1);
    host.ExpectRetry(true);
    host.ExpectRetry(false);
    WriteSection section(SectionId::kAccount);
    if (section.held()) return 3;
    return host.seen().size() == 2 ? 0 : 4;
  });
  ASSERT_TRUE(waiter.Started() && waiter.Ready());
  WriteSection section(SectionId::kAccount);
  ASSERT_TRUE(section.held());
  waiter.Go();
  EXPECT_EQ(waiter.Finish(), 0);
  section.End();
}

// Waiters that each count the other before them (tickets in "qlock" damaged,
// or read stale from a shared disk) would wait on each other for ever; a
// mark nobody takes is taken by whoever waits, and no question comes.
TEST_F(SyncTest, DamagedTicketsDoNotDeadlockTheWaiters) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  const std::string log = dir / "log";
  auto putU64 = [&](int64_t at, uint64_t v) {
    plat::File q = plat::OpenFile(dir / "qlock", plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    uint8_t b[8];
    plat::PutU64(b, 0, v);
    return q.WriteAt(b, sizeof b, at) == sizeof b;
  };
  ASSERT_TRUE(putU64(0, 10));  // the next ticket: a takes 10 (slot 10), b 11 (slot 11)
  Peer a(Writer(log, 'a')), b(Writer(log, 'b'));
  ASSERT_TRUE(a.Started() && a.Ready() && b.Started() && b.Ready());
  WriteSection section(SectionId::kAccount);
  ASSERT_TRUE(section.held());
  a.Go();
  ASSERT_TRUE(WaitForWaiters(dir / "qlock", 1));
  b.Go();
  ASSERT_TRUE(WaitForWaiters(dir / "qlock", 2));
  ASSERT_TRUE(putU64(64 + 11 * 8, 0));  // b's ticket now reads smaller than a's
  section.End();
  EXPECT_EQ(a.Finish(), 0);
  EXPECT_EQ(b.Finish(), 0);
  const std::string order = testing_support::ReadFileBytes(log);
  EXPECT_TRUE(order == "ab" || order == "ba") << order;
}

// A waiter that gives up at the "Data Locking" question and keeps running
// leaves the queue at once: the one behind it is served next, and its own
// section left no mark in "sync".
TEST_F(SyncTest, WaiterThatGaveUpLeavesTheQueue) {
  ScriptedHost host;
  ASSERT_EQ(Sync().Open(), 1);
  const std::string log = dir / "log";
  Peer quitter([](Peer& p) {
    ScriptedHost host;
    if (!Sync().Open()) return 2;
    p.Signal();
    p.Await();
    CSync::SetRetryPolicy(2, 1);
    host.ExpectRetry(false);
    {
      WriteSection refused(SectionId::kAccount);
      if (refused || Sync().WriteDepth() != 0) return 3;
    }
    p.Signal();
    p.Await();  // still running while the other waits
    Sync().CloseSync();
    return 0;
  });
  Peer writer(Writer(log, 'w'));
  ASSERT_TRUE(quitter.Started() && quitter.Ready() && writer.Started() && writer.Ready());
  WriteSection section(SectionId::kAccount);
  ASSERT_TRUE(section.held());
  quitter.Go();
  ASSERT_TRUE(quitter.Ready());  // it gave up
  ASSERT_TRUE(WaitForWaiters(dir / "qlock", 0));
  writer.Go();
  ASSERT_TRUE(WaitForWaiters(dir / "qlock", 1));
  section.End();
  EXPECT_EQ(writer.Finish(), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(log), "w");
  EXPECT_EQ(ReadSync().inSection, 0);
  quitter.Go();
  EXPECT_EQ(quitter.Finish(), 0);
}

// A waiter that gave up while first in line (its wait for the mark cut
// short by the question) has its program's later turns, of either kind,
// once the holder lets go, in order, with no further question.
TEST_F(SyncTest, WaiterThatGaveUpFirstInLineHasItsLaterTurns) {
  for (bool nextIsRead : {true, false}) {
    SCOPED_TRACE(nextIsRead ? "a read turn next" : "a write turn next");
    ScriptedHost host;
    ASSERT_EQ(Sync().Open(), 1);
    const std::string log = dir / "log";
    plat::RemoveFile(log);
    Peer again([log, nextIsRead](Peer& p) {
      ScriptedHost host;
      if (!Sync().Open()) return 2;
      p.Signal();
      p.Await();
      const int tries = CSync::RetryTries(), pause = CSync::RetryPauseMs();
      CSync::SetRetryPolicy(2, 1);
      host.ExpectRetry(false);
      {
        WriteSection refused(SectionId::kAccount);
        if (refused) return 3;
      }
      CSync::SetRetryPolicy(tries, pause);
      p.Signal();
      p.Await();
      SectionSlot write;
      if (nextIsRead ? !StartRead() : !write.emplace(SectionId::kAccount).held()) return 4;
      Append(log, nextIsRead ? 'r' : 'w');
      if (nextIsRead)
        EndRead();
      else
        write.reset();
      WriteSection again(SectionId::kAccount);
      if (!again) return 5;
      Append(log, 'W');
      again.End();
      Sync().CloseSync();
      return host.seen().size() == 1 ? 0 : 6;
    });
    Peer other(Writer(log, 'o'));
    ASSERT_TRUE(again.Started() && again.Ready() && other.Started() && other.Ready());
    WriteSection section(SectionId::kAccount);
    ASSERT_TRUE(section.held());
    again.Go();
    ASSERT_TRUE(again.Ready());  // it gave up
    ASSERT_TRUE(WaitForWaiters(dir / "qlock", 0));
    again.Go();
    ASSERT_TRUE(WaitForWaiters(dir / "qlock", 1));
    other.Go();
    ASSERT_TRUE(WaitForWaiters(dir / "qlock", 2));
    Append(log, '-');
    section.End();
    EXPECT_EQ(again.Finish(), 0);
    EXPECT_EQ(other.Finish(), 0);
    const std::string order = testing_support::ReadFileBytes(log);
    // Its second section came after the other writer's, who waited before it.
    EXPECT_EQ(order.substr(0, 3), nextIsRead ? "-ro" : "-wo") << order;
    EXPECT_EQ(order.size(), 4u) << order;
    Sync().CloseSync();
  }
}

// "qlock" as it may be found: a link, a folder, a pipe, empty, short,
// garbage, a counter at its end. The company still opens and its sections
// still work, nothing is written through a link, and a waiter is served.
TEST_F(SyncTest, OddQueueFileStillLetsSectionsRun) {
  const std::string q = dir / "qlock", outside = dir / "outside";
  const std::string garbage(3000, '\xff');
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"link", [&] { testing_support::WriteFileBytes(outside, "keep"); ASSERT_EQ(symlink(outside.c_str(), q.c_str()), 0); }},
      {"dangling link", [&] { ASSERT_EQ(symlink((dir / "nowhere").c_str(), q.c_str()), 0); }},
      {"folder", [&] { ASSERT_EQ(mkdir(q.c_str(), 0755), 0); }},
      {"pipe", [&] { ASSERT_EQ(mkfifo(q.c_str(), 0644), 0); }},
      {"empty", [&] { testing_support::WriteFileBytes(q, ""); }},
      {"short", [&] { testing_support::WriteFileBytes(q, "abc"); }},
      {"garbage", [&] { testing_support::WriteFileBytes(q, garbage); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::RemoveTree(q);
    plat::RemoveFile(q);
    plat::RemoveFile(outside);
    c.make();
    ScriptedHost host;
    ASSERT_EQ(Sync().Open(), 1);
    const std::string log = dir / "log";
    plat::RemoveFile(log);
    Peer w(Writer(log, 'w'));
    ASSERT_TRUE(w.Started() && w.Ready());
    WriteSection section(SectionId::kAccount);
    ASSERT_TRUE(section.held());
    w.Go();
    EXPECT_EQ(StartRead(), 1);
    EXPECT_EQ(EndRead(), 1);
    Append(log, '-');
    EXPECT_TRUE(section.End());
    EXPECT_EQ(w.Finish(), 0);
    EXPECT_EQ(testing_support::ReadFileBytes(log), "-w");
    ASSERT_EQ(StartRead(), 1);
    EXPECT_EQ(EndRead(), 1);
    if (plat::FileExists(outside)) {
      EXPECT_EQ(testing_support::ReadFileBytes(outside), "keep");
    }
    Sync().CloseSync();
  }
}
