// A company whose folder and files the person cannot write (root's, read by
// nobody; the person's own with modes 0555/0444; or a read-only disk) opens
// with "Open in Read Only Mode": its files are opened for reading and
// nothing is made or written there, while it reads under the readers' lock
// as any reader does, so the owner's write waits for it and its next read
// sees what the owner wrote. Opened otherwise, the company is refused in
// words that name what the person may not write, never a user who held it
// exclusively once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/kept_books.h"
#include "model/consol/recon.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/groups/grprec.h"
#include "testdata/books_gen.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"
#include "tests/support/peer.h"
#include "tests/support/reader_user.h"
#include "tests/support/stopped_writer.h"

namespace read_only_folder_test {

using store_test::StoreTest;
using testing_support::Peer;
using testing_support::ReaderUser;
using Way = ReaderUser::Way;

// How the folder is kept from the person.
struct Kept {
  const char* name;
  Way way;
};

void PrintTo(const Kept& k, std::ostream* os) { *os << k.name; }

const Kept kKept[] = {
    {"ByModes", Way::kModes},
    {"OnAReadOnlyDisk", Way::kReadOnlyDisk},
};

class ReadOnlyFolderTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    bank = b.banks[0];
    party = b.customers[0];
    store_test::CVoucher v = Pair(model::kVtReceipt, Day(0, 5), bank, party, 600.50);
    ASSERT_GE(Add(v), 0);
    ASSERT_EQ(core::StartRead(), 1);
    bankBalance = model::AccList().GetBal(bank, -1);
    core::EndRead();
    core::Company().Close(0);
  }

  int bank = -1, party = -1;
  double bankBalance = 0;
};

class ReadOnlyFolderOpenTest : public ReadOnlyFolderTest, public ::testing::WithParamInterface<Kept> {};

TEST_P(ReadOnlyFolderOpenTest, TheOwnersWriteWaitsWhileAReaderWhoCannotWriteReadsAndIsSeenAfter) {
  ReaderUser reader(program.path(), GetParam().way);
  const std::string folder = b.folder;
  reader.LockOut(Folder());
  const std::string before = testing_support::FolderListing(Folder());
  Peer child([&](Peer& p) {
    if (const int refused = reader.Become()) return refused;
    if (core::Company().Open(folder, {.readOnly = true}) != 1) return 3;
    if (!core::Global().FilesReadOnly()) return 4;
    // Work that only reads (an export) goes on without exclusive use, and
    // without a question about it.
    if (core::Sync().BeginExclusive(core::CSync::ExclusiveFor::kRead) != 1) return 9;
    core::Sync().EndExclusive();
    p.Signal();
    p.Await();  // the owner has the company open too
    if (core::StartRead() != 1) return 5;
    const double read = model::AccList().GetBal(bank, -1);
    p.Signal();
    p.Await();  // the owner tried to write meanwhile
    core::EndRead();
    p.Signal();
    p.Await();  // the owner wrote
    if (core::StartRead() != 1) return 6;
    const double after = model::AccList().GetBal(bank, -1);
    core::EndRead();
    core::Company().Close(0);
    if (read != bankBalance) return 7;
    return after == bankBalance + 250 ? 0 : 8;
  });
  ASSERT_TRUE(child.Started());
  if (!child.Ready()) {
    const int code = child.Finish();
    if (code == ReaderUser::kNoReadOnlyDisk) GTEST_SKIP() << "no read-only mount can be made here";
    FAIL() << "the reader's open; exit " << code;
  }
  EXPECT_EQ(testing_support::FolderListing(Folder()), before) << "the read-only open made or changed nothing";

  // The owner opens it as well, shared.
  reader.LetIn(Folder());
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  core::Sync().GoNetwork();
  child.Go();
  ASSERT_TRUE(child.Ready()) << "the reader is reading";
  const int tries = core::CSync::RetryTries(), pause = core::CSync::RetryPauseMs();
  core::CSync::SetRetryPolicy(1, 0);
  host.ExpectRetry(false);
  store_test::CVoucher first = Pair(model::kVtReceipt, Day(0, 9), bank, party, 250);
  EXPECT_EQ(Add(first), -1) << "written while the reader held the readers' lock";
  core::CSync::SetRetryPolicy(tries, pause);
  child.Go();
  ASSERT_TRUE(child.Ready()) << "the reader has stopped reading";
  store_test::CVoucher second = Pair(model::kVtReceipt, Day(0, 9), bank, party, 250);
  EXPECT_GE(Add(second), 0);
  child.Go();
  EXPECT_EQ(child.Finish(), 0) << "3 not opened, 4 not read-only, 5/6 no read, 7 a wrong balance, "
                                  "8 the owner's voucher unseen, 9 a read refused exclusive use";
}

// A copy of the books alone (no lock file, no usage audit, no marker: the
// reader could make none of them) opens read-only and reads them.
TEST_F(ReadOnlyFolderTest, ACopyOfTheBooksWithoutItsLockFilesOpensReadOnly) {
  for (const std::string& name : plat::ListFolder(Folder(), "*")) {
    static const std::regex kNotBooks("sync|access|commits|qlock|journal|exUser|audInfo|compopen\\..*");
    if (std::regex_match(name, kNotBooks)) {
      ASSERT_TRUE(plat::RemoveFile(plat::JoinPath(Folder(), name))) << name;
    }
  }
  ReaderUser reader(program.path());
  reader.LockOut(Folder());
  const std::string before = testing_support::FolderListing(Folder());
  const std::string folder = b.folder;
  Peer child([&](Peer&) {
    if (const int refused = reader.Become()) return refused;
    if (core::Company().Open(folder, {.readOnly = true}) != 1) return 3;
    if (core::StartRead() != 1) return 5;
    const double read = model::AccList().GetBal(bank, -1);
    core::EndRead();
    core::Company().Close(0);
    return read == bankBalance ? 0 : 7;
  });
  EXPECT_EQ(child.Finish(), 0) << "3 not opened, 5 no read, 7 a wrong balance";
  EXPECT_EQ(testing_support::FolderListing(Folder()), before);
}

INSTANTIATE_TEST_SUITE_P(Kept, ReadOnlyFolderOpenTest, ::testing::ValuesIn(kKept),
                         [](const ::testing::TestParamInfo<Kept>& info) { return info.param.name; });

// Without the read-only tick: a folder the person cannot write, a lock
// file or a table of it only (the folder writable by anyone), and a
// read-only disk,
// each with a stale "exUser" naming "Admin" left by an exclusive use long
// over.
struct Unwritable {
  const char* name;
  Way way;
  const char* file;  // "" the folder, else the one file locked out
  int message;
};

void PrintTo(const Unwritable& u, std::ostream* os) { *os << u.name; }

const Unwritable kUnwritable[] = {
    {"TheFolder", Way::kModes, "", core::kMsgNoWritePermission},
    {"ItsLockFile", Way::kModes, "sync", core::kMsgNoWritePermission},
    {"ATable", Way::kModes, "accounts", core::kMsgNoWritePermission},
    {"AReadOnlyDisk", Way::kReadOnlyDisk, "", core::kMsgReadOnlyDisk},
};

class ReadOnlyFolderRefusalTest : public ReadOnlyFolderTest, public ::testing::WithParamInterface<Unwritable> {
 protected:
  // The folder's listing but the files of the locking protocol, which an
  // open that got as far as a table took and marked.
  std::string BooksListing() const {
    static const std::regex kLockFile("/(sync|access|commits|qlock|journal|exUser) .*");
    std::istringstream all(testing_support::FolderListing(Folder()));
    std::string out, line;
    while (std::getline(all, line))
      if (!std::regex_match(line, kLockFile)) out += line + "\n";
    return out;
  }
};

TEST_P(ReadOnlyFolderRefusalTest, WithoutReadOnlyTheOpenNamesWhatThePersonMayNotWrite) {
  const Unwritable& u = GetParam();
  // A person's own files get their write permission back at any open but a
  // read-only one: only someone else's (root's, read by nobody) stay out.
  if (u.way == Way::kModes && !ReaderUser::Dropped()) GTEST_SKIP() << "needs files of another user: runs as root";
  ReaderUser reader(program.path(), u.way);
  uint8_t stale[core::ExUserRec::kSize] = {};
  core::ExUserRec ex;
  ex.computer = "ELSEWHERE";
  ex.user = "Admin";
  ex.Encode(stale);
  testing_support::WriteFileBytes(plat::JoinPath(Folder(), "exUser"),
                                  std::string(reinterpret_cast<const char*>(stale), sizeof stale));
  reader.LockOut(Folder());
  std::string denied = Folder();
  if (*u.file) {
    reader.LetIn(Folder());
    ASSERT_EQ(::chmod(Folder().c_str(), 0777), 0);
    denied = plat::JoinPath(Folder(), u.file);
    for (const std::string& name : plat::ListFolder(Folder(), "*"))
      ::chmod(plat::JoinPath(Folder(), name).c_str(), name == u.file ? 0444 : 0666);
  }
  const std::string before = BooksListing();
  const std::string folder = b.folder, said = reader.Home() + "/said";
  Peer child([&](Peer&) {
    if (const int refused = reader.Become()) return refused;
    testing_support::ScriptedHost answers;
    for (int id : {core::kMsgNoWritePermission, core::kMsgReadOnlyDisk, 1361, 1422, core::kMsgFileWontOpen,
                   core::kMsgFileMissing})
      answers.AllowMessage(id);
    const int opened = core::Company().Open(folder);
    std::string texts;
    for (const auto& s : answers.seen()) texts += s.text + "\n";
    testing_support::WriteFileBytes(said, texts);
    return opened == 0 ? 0 : 3;
  });
  const int code = child.Finish();
  if (code == ReaderUser::kNoReadOnlyDisk) GTEST_SKIP() << "no read-only mount can be made here";
  EXPECT_EQ(code, 0) << "the open was refused";
  EXPECT_EQ(testing_support::ReadFileBytes(said), core::FormatMsgId(u.message, denied) + "\n");
  EXPECT_EQ(BooksListing(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyFolderRefusalTest, ::testing::ValuesIn(kUnwritable),
                         [](const ::testing::TestParamInfo<Unwritable>& info) { return info.param.name; });

}  // namespace read_only_folder_test

// Review: a company whose folder the person cannot write, left by a writer that
// stopped inside a change (its "sync" flag still set), opened with "Open in
// Read Only Mode" as that person: the open asked for the rebuild it cannot
// make there, and went on to make it (or stopped the program) instead of
// reading the books or refusing in words that say an open that can write
// must rebuild them first.
namespace read_only_folder_crash_test {

using testing_support::Peer;
using testing_support::ReaderUser;

class ReadOnlyFolderCrashTest : public store_test::StoreTest {};

// What a writer left unfinished in the folder.
enum class Left { kStoppedFlag, kKeptBooks, kCountsDisagree };

struct LeftCase {
  const char* name;
  Left left;
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

const LeftCase kLeftCases[] = {
    {"AStoppedWriter", Left::kStoppedFlag},
    {"AStoppedReconsolidationsKeptBooks", Left::kKeptBooks},
    {"CountsThatDisagree", Left::kCountsDisagree},
};

class ReadOnlyFolderCrashStopTest : public ReadOnlyFolderCrashTest, public ::testing::WithParamInterface<LeftCase> {
 protected:
  // The writer stopped inside section `id`: its flag is left in "sync".
  void LeaveFlag(int id) { ASSERT_TRUE(testing_support::LeaveStoppedWriter(Folder(), id)); }

  // A reconsolidation kept the books, emptied the accounts and stopped:
  // the keep and its flag are left for the next open that can write.
  void LeaveKeptBooks() {
    const std::string dir = Folder();
    const pid_t pid = fork();
    if (pid == 0) {
      core::KeptBooks kept;
      if (!kept.Keep(dir, int(core::SectionId::kReconsolidate), core::IsConsolBooks)) _exit(1);
      testing_support::WriteFileBytes(plat::JoinPath(dir, "accounts"), "");
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(plat::FileExists(plat::JoinPath(dir, core::KeptBooks::kFolder)));
    LeaveFlag(int(core::SectionId::kReconsolidate));
  }
};

// Where nothing can be written the open offered the rebuild it cannot make
// (1426, 1443), then blamed another computer (57659) or stopped the
// program. Sound: no rebuild offered or begun, nor the unfinished books
// shown as if whole: one refusal that says an open that can write must
// repair them first.
TEST_P(ReadOnlyFolderCrashStopTest, AStoppedWritersFlagMadeTheReadOnlyOpenRebuildAFolderItCannotWrite) {
  const int bank = b.banks[0], party = b.customers[0];
  store_test::CVoucher v = Pair(model::kVtReceipt, Day(0, 5), bank, party, 600.50);
  ASSERT_GE(Add(v), 0);
  core::Company().Close(0);
  switch (GetParam().left) {
    case Left::kStoppedFlag:
      LeaveFlag(7);
      break;
    case Left::kKeptBooks:
      LeaveKeptBooks();
      break;
    case Left::kCountsDisagree: {
      // The accounts' data ends a whole record before its counter says.
      const std::string accounts = plat::JoinPath(Folder(), "accounts");
      const std::string data = testing_support::ReadFileBytes(accounts);
      ASSERT_GT(data.size(), model::kAccRecSize);
      testing_support::WriteFileBytes(accounts, data.substr(0, data.size() - model::kAccRecSize));
      break;
    }
  }
  if (HasFatalFailure()) return;

  ReaderUser reader(program.path());
  reader.LockOut(Folder());
  const std::string before = testing_support::FolderListing(Folder());
  const std::string folder = b.folder, said = reader.Home() + "/said";
  Peer child([&](Peer&) {
    if (const int refused = reader.Become()) return refused;
    testing_support::ScriptedHost answers;
    // What the open says is kept, to be judged below.
    for (int id : {1426, 61254, 1361, 57659, 57726, core::kMsgRepairBeforeReading}) answers.AllowMessage(id);
    answers.AllowMessage(1443, core::kIdYes);
    int opened = -9;
    double balance = 0;
    std::string stop;
    try {
      opened = core::Company().Open(folder, {.readOnly = true});
      if (opened == 1 && core::StartRead() == 1) {
        balance = model::AccList().GetBal(bank, -1);
        core::EndRead();
      }
    } catch (const std::exception& e) {
      opened = -2;
      stop = e.what();
    } catch (...) {
      opened = -2;
    }
    std::string texts = "open " + std::to_string(opened) + " balance " + std::to_string(balance) + " " + stop + "\n";
    for (const auto& s : answers.seen()) texts += std::to_string(s.id) + ": " + s.text + "\n";
    testing_support::WriteFileBytes(said, texts);
    return 0;
  });
  EXPECT_EQ(child.Finish(), 0) << "the reader stopped";
  const std::string told = testing_support::ReadFileBytes(said);
  EXPECT_EQ(told.find("open -2"), std::string::npos) << told;
  for (const char* id : {"1426:", "1443:", "57659:", "61254:"})
    EXPECT_EQ(told.find(id), std::string::npos) << "a rebuild offered where nothing can be written, or "
                                                   "another computer blamed:\n" << told;
  EXPECT_TRUE(told.rfind("open 0", 0) == 0) << "unfinished books shown as if whole:\n" << told;
  const std::string repair = std::to_string(core::kMsgRepairBeforeReading) + ":";
  EXPECT_NE(told.find(repair), std::string::npos) << told;
  EXPECT_EQ(told.find(repair), told.rfind(repair)) << "told more than once:\n" << told;
  EXPECT_EQ(testing_support::FolderListing(Folder()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyFolderCrashStopTest, ::testing::ValuesIn(kLeftCases),
                         [](const ::testing::TestParamInfo<LeftCase>& info) { return info.param.name; });

// A rewrite of "accounts" left committed (its new files and flag there):
// the reader who cannot write reads the new files. The owner then opens the
// company (finishing the rewrite: the new files copied over and removed)
// and adds an account: the reader's next read never saw it, reading on
// from the new files that are gone.
TEST_F(ReadOnlyFolderCrashTest, AReaderOfALeftRewriteNeverSawTheOwnersLaterAccount) {
  core::Company().Close(0);
  const std::string accounts = plat::JoinPath(Folder(), "accounts");
  testing_support::WriteFileBytes(accounts + ".$$$", testing_support::ReadFileBytes(accounts));
  testing_support::WriteFileBytes(accounts + ".$tr", testing_support::ReadFileBytes(accounts + ".ctr"));
  testing_support::WriteFileBytes(accounts + ".$$_", std::string(1, char(0xFF)));
  ReaderUser reader(program.path());
  reader.LockOut(Folder());
  const std::string folder = b.folder;
  Peer child([&](Peer& p) {
    if (const int refused = reader.Become()) return refused;
    if (core::Company().Open(folder, {.readOnly = true}) != 1) return 3;
    if (core::StartRead() != 1) return 5;
    const int count = model::AccList().GetRecCount();
    core::EndRead();
    p.Signal();
    p.Await();  // the owner finished the rewrite and added an account
    if (core::StartRead() != 1) return 6;
    const int after = model::AccList().GetRecCount();
    const bool found = model::AccList().IsLive(after - 1);
    core::EndRead();
    core::Company().Close(0);
    return after == count + 1 && found ? 0 : 8;
  });
  ASSERT_TRUE(child.Ready()) << "the reader's open";
  reader.LetIn(Folder());
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  core::Sync().GoNetwork();
  EXPECT_FALSE(plat::FileExists(accounts + ".$$$")) << "the owner's open finished the rewrite";
  EXPECT_GE(bookgen::AddLedgerAccount("Late Traders", model::kGrpDebtors), 0);
  child.Go();
  EXPECT_EQ(child.Finish(), 0) << "3 not opened, 5/6 no read, 8 the owner's account unseen";
}

}  // namespace read_only_folder_crash_test
