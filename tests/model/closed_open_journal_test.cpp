// A read-only open of a company whose commit journal a crash left behind:
// the journal is only read there. A damaged one, or one whose commits the
// files lack (a power failure took them), is refused (65161) and left with
// every book file as found, for the next open that can write, which
// rebuilds or writes the commits back; one whose commits the files already
// hold (a writer killed after its commit) opens as it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"
#include "tests/support/peer.h"
#include "tests/support/stopped_writer.h"

namespace closed_open_journal_test {

using store_test::StoreTest;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kVouchers = 6;

// What the crash left, and what follows.
struct JournalCase {
  const char* name;
  // Done to the folder after the writer's commit: `voulist` and its counter
  // as they were before it are given.
  std::function<void(const std::string& folder, const std::string& voulist, const std::string& ctr)> leave;
  bool refused;     // the read-only open says 65161
  bool rebuilt;     // the open that can write rebuilds (else it writes the commit back, or finds it there)
};

void PrintTo(const JournalCase& c, std::ostream* os) { *os << c.name; }

const JournalCase kCases[] = {
    {"AWriterKilledAfterItsCommit", [](const std::string&, const std::string&, const std::string&) {}, false, false},
    {"ACommitAPowerFailureTookFromTheFiles",
     [](const std::string& folder, const std::string& voulist, const std::string& ctr) {
       WriteFileBytes(plat::JoinPath(folder, "voulist"), voulist);
       WriteFileBytes(plat::JoinPath(folder, "voulist.ctr"), ctr);
     },
     true, false},
    {"AStoppedWritersCommitTheFilesLack",
     [](const std::string& folder, const std::string& voulist, const std::string& ctr) {
       WriteFileBytes(plat::JoinPath(folder, "voulist"), voulist);
       WriteFileBytes(plat::JoinPath(folder, "voulist.ctr"), ctr);
       ASSERT_TRUE(testing_support::LeaveStoppedWriter(folder, int(core::SectionId::kAddVoucher)));
     },
     true, true},
    {"AJournalWhoseHeadIsDamaged",
     [](const std::string& folder, const std::string&, const std::string&) {
       const std::string path = plat::JoinPath(folder, "journal");
       std::string j = ReadFileBytes(path);
       ASSERT_GE(j.size(), 16u);
       j.replace(0, 16, std::string(16, 'X'));
       WriteFileBytes(path, j);
     },
     true, true},
};

class ClosedOpenJournalTest : public StoreTest, public ::testing::WithParamInterface<JournalCase> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    core::Global().serverComputer = 1;
    bank = b.banks[0];
    party = b.customers[0];
    AddReceipts(kVouchers, bank, party);
    if (HasFatalFailure()) return;
    core::Company().Close(0);
  }
  std::string P(const char* n) const { return plat::JoinPath(Folder(), n); }

  // Another computer adds a receipt of 50 in network mode and is killed
  // after its commit: no close, no checkpoint, the journal keeps the record.
  void WriterKilledAfterItsCommit() {
    const std::string folder = b.folder;
    testing_support::Peer other([&](testing_support::Peer& p) {
      core::Global().networkFlag = 1;
      if (core::Company().Open(folder) != 1) return 3;
      core::Sync().GoNetwork();
      store_test::CVoucher v = Pair(model::kVtReceipt, Day(1, 3), bank, party, 50);
      if (Add(v) < 0) return 4;
      p.Signal();
      p.Await();
      _exit(0);
    });
    ASSERT_TRUE(other.Ready()) << "the writer's open or its voucher";
    other.Go();
    other.Finish();
  }

  // Every file of the folder with its bytes, but those the read-only open's
  // own sections mark (the lock files; the journal is held to stay).
  std::string Books() const {
    static const std::regex kMayWrite("/(sync|access|commits|qlock|exUser|audInfo|compopen\\.[0-9]{3}) .*");
    std::istringstream all(testing_support::FolderListing(Folder()));
    std::string out, line;
    while (std::getline(all, line))
      if (!std::regex_match(line, kMayWrite)) out += line + "\n";
    return out;
  }

  double BankBalance() {
    if (core::StartRead() != 1) return -1;
    const double balance = model::AccList().GetBal(bank, -1);
    core::EndRead();
    return balance;
  }

  int bank = -1, party = -1;
};

TEST_P(ClosedOpenJournalTest, AReadOnlyOpenOnlyReadsTheJournal) {
  const JournalCase& c = GetParam();
  const std::string voulist = ReadFileBytes(P("voulist"));
  const std::string ctr = ReadFileBytes(P("voulist.ctr"));
  WriterKilledAfterItsCommit();
  if (HasFatalFailure()) return;
  c.leave(Folder(), voulist, ctr);
  if (HasFatalFailure()) return;
  const std::string before = Books();
  const std::string journal = ReadFileBytes(P("journal"));

  if (c.refused) {
    host.ExpectMessage(core::kMsgRepairNotReadOnly);
    EXPECT_EQ(core::Company().Open(b.folder, {.readOnly = true}), 0);
  } else {
    ASSERT_EQ(core::Company().Open(b.folder, {.readOnly = true}), 1);
    EXPECT_DOUBLE_EQ(BankBalance(), 100 * kVouchers + 50);
    core::Company().Close(0);
  }
  EXPECT_EQ(Books(), before) << "the read-only open changed a file";
  EXPECT_EQ(ReadFileBytes(P("journal")), journal) << "the read-only open wrote the journal";
  EXPECT_FALSE(plat::FileExists(P("rebuild.log")));

  // The open that can write repairs: the rebuild with its exclusive use, or
  // the commit written back from the journal.
  if (c.rebuilt) {
    host.ExpectMessage(1426);
    host.ExpectMessage(1443, core::kIdYes);
    host.ExpectMessage(1186, core::kIdYes);
  }
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_EQ(plat::FileExists(P("rebuild.log")), c.rebuilt) << "the repair the journal asked for was lost";
  EXPECT_EQ(ReadFileBytes(P("voulist")).size(), voulist.size() / kVouchers * (kVouchers + 1)) << "the receipt's record";
  EXPECT_DOUBLE_EQ(BankBalance(), 100 * kVouchers + 50) << "the committed receipt";
}

INSTANTIATE_TEST_SUITE_P(Crashes, ClosedOpenJournalTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<JournalCase>& info) { return info.param.name; });

}  // namespace closed_open_journal_test
