// A company opened with "Open in Read Only Mode" (its folder writable), or
// by a user with Read Only Access, whose books need a repair - a voucher
// counter behind its records, a stopped writer's mark, a rebuild asked for,
// a broken group tree, an error report, an older version, a header save cut
// short - is refused in words that say what the person can do (open it
// without Read Only Mode, or as a user who may write), and left as it was
// found: nothing is cut, rebuilt, logged, noted or asked. The next open
// that can write still repairs it, and another computer working in the
// company meanwhile goes on. An open that can write, while another computer
// works in the company, cuts no counter before it holds the company alone.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"
#include "tests/support/peer.h"
#include "tests/support/stopped_writer.h"

namespace closed_open_refused_test {

using store_test::StoreTest;
using testing_support::Peer;

// What the books were left needing.
enum class Need { kCountBehind, kStoppedWriter, kRebuildAsked, kBrokenTree, kErrorReport };

struct NeedCase {
  const char* name;
  Need need;
  // A user with Read Only Access is known only after the error report's
  // mail was asked about (it comes before the header is read).
  bool userRefused;
  // What the open that can write asks and says before it repairs (0:
  // nothing): the error report's mail, the rebuild's reason; whether its
  // log names problems.
  int question;
  int reason;
  bool logged;
};

void PrintTo(const NeedCase& c, std::ostream* os) { *os << c.name; }

const NeedCase kNeeds[] = {
    {"AVoucherCounterBehindItsRecords", Need::kCountBehind, true, 0, 1288, true},
    {"AStoppedWritersMark", Need::kStoppedWriter, false, 0, 1426, false},
    {"ARebuildAskedFor", Need::kRebuildAsked, true, 0, 1426, false},
    {"ABrokenGroupTree", Need::kBrokenTree, true, 0, 0, false},
    {"AnErrorReport", Need::kErrorReport, false, 1428, 1426, false},
};

constexpr int kVouchers = 6;
constexpr int kAuditor = 1;

class ClosedOpenRefusedTest : public StoreTest, public ::testing::WithParamInterface<NeedCase> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    core::Global().serverComputer = 1;
    bank = b.banks[0];
    party = b.customers[0];
    AddReceipts(kVouchers, bank, party);
    if (HasFatalFailure()) return;
    // The auditor: every right, and Read Only Access.
    core::UserRec& u = core::Company().hdr.users[kAuditor];
    u.inUse = 1;
    u.name = "Auditor";
    core::InitUserDefaults(u);
    core::ApplyPreset(u, core::kPresetAdmin);
    u.maskA |= core::kRightReadOnly;
    ASSERT_EQ(core::Company().SaveHdr(), 1);
    core::Company().Close(0);
  }

  void Leave(Need need) {
    const std::string dir = Folder();
    switch (need) {
      case Need::kCountBehind: {
        // The counter says two vouchers fewer than "voulist" holds.
        const std::string ctr = plat::JoinPath(dir, "voulist.ctr");
        std::string bytes = testing_support::ReadFileBytes(ctr);
        ASSERT_EQ(bytes.size(), core::CtrRec::kSize);
        const int32_t count = plat::GetI32(reinterpret_cast<const uint8_t*>(bytes.data()), 1);
        ASSERT_GE(count, kVouchers);
        plat::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), 1, count - 2);
        testing_support::WriteFileBytes(ctr, bytes);
        break;
      }
      case Need::kStoppedWriter:
        ASSERT_TRUE(testing_support::LeaveStoppedWriter(dir, int(core::SectionId::kAddVoucher)));
        break;
      case Need::kRebuildAsked:
        testing_support::WriteFileBytes(plat::JoinPath(dir, core::CCompany::kRebuildMarker), "3\nELSEWHERE\n");
        break;
      case Need::kBrokenTree: {
        // The root leads to no group below it.
        const std::string groups = plat::JoinPath(dir, "groups");
        std::string bytes = testing_support::ReadFileBytes(groups);
        ASSERT_GE(bytes.size(), model::kGrpRecSize);
        plat::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), 52, -1);
        testing_support::WriteFileBytes(groups, bytes);
        break;
      }
      case Need::kErrorReport:
        testing_support::WriteFileBytes(plat::JoinPath(dir, "postInfo"), "901133%0d%0A\nSource: x.cpp (1)%0d%0A\n");
        break;
    }
  }

  // The folder's files with their bytes, but those a company closed to
  // writing may write: the locking protocol and the usage audit.
  std::string Books() const {
    static const std::regex kMayWrite("/(sync|access|commits|qlock|journal|exUser|audInfo|compopen\\.[0-9]{3}) .*");
    std::istringstream all(testing_support::FolderListing(Folder()));
    std::string out, line;
    while (std::getline(all, line))
      if (!std::regex_match(line, kMayWrite)) out += line + "\n";
    return out;
  }

  // The read-only open (or the auditor's), refused with `words` and nothing
  // else said or asked (the host fails the test on any other message).
  void ReadOnlyOpenIsRefused(int words = core::kMsgRepairNotReadOnly) {
    host.ExpectMessage(words);
    EXPECT_EQ(core::Company().Open(b.folder, {.readOnly = true}), 0);
    EXPECT_FALSE(core::Company().isOpen);
    EXPECT_FALSE(core::Global().RebuildPending()) << "a request outlived the refused open";
  }
  void AuditorsOpenIsRefused(int words = core::kMsgRepairForWriter) {
    host.ExpectMessage(words);
    EXPECT_EQ(core::Company().Open(b.folder, {.user = kAuditor}), 0);
    EXPECT_FALSE(core::Company().isOpen);
    EXPECT_FALSE(core::Global().RebuildPending()) << "a request outlived the refused open";
  }

  // Another computer: opens the company shared, waits while this one's
  // open is refused, then adds a receipt of 50 and reads its bank's
  // balance: 0, or 3 not opened, 4 its voucher refused, 5 no read, 6 a
  // wrong balance.
  int WorksBeside(Peer& p) {
    core::Global().networkFlag = 1;
    if (core::Company().Open(b.folder) != 1) return 3;
    core::Sync().GoNetwork();
    p.Signal();
    p.Await();
    store_test::CVoucher v = Pair(model::kVtReceipt, Day(1, 3), bank, party, 50);
    if (Add(v) < 0) return 4;
    if (core::StartRead() != 1) return 5;
    const double balance = model::AccList().GetBal(bank, -1);
    core::EndRead();
    core::Company().Close(0);
    return balance == 100 * kVouchers + 50 ? 0 : 6;
  }

  int bank = -1, party = -1;
};

TEST_P(ClosedOpenRefusedTest, AReadOnlyOpenRefusesBooksThatNeedARepairAndLeavesThemAsFound) {
  const NeedCase& c = GetParam();
  Leave(c.need);
  if (HasFatalFailure()) return;
  const std::string before = Books();
  ReadOnlyOpenIsRefused();
  EXPECT_EQ(Books(), before) << "the read-only open changed the books";
  if (c.userRefused) {
    AuditorsOpenIsRefused();
    EXPECT_EQ(Books(), before) << "the auditor's open changed the books";
  }
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(Folder(), "rebuild.log")));

  // The need is still there for the open that can write, which repairs.
  if (c.question) host.ExpectMessage(c.question, core::kIdNo);
  if (c.reason) {
    host.ExpectMessage(c.reason);
    // Its exclusive use, taken and given back.
    host.ExpectMessage(1443, core::kIdYes);
    if (c.logged) host.ExpectNotes(true);
    host.ExpectMessage(1186, core::kIdYes);
  }
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  if (c.reason) {
    EXPECT_TRUE(plat::FileExists(plat::JoinPath(Folder(), "rebuild.log"))) << "no rebuild";
  }
  EXPECT_EQ(model::GrpList().CheckTree(), 1);
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(Folder(), core::CCompany::kRebuildMarker)));
  ASSERT_EQ(core::StartRead(), 1);
  const double balance = model::AccList().GetBal(bank, -1);
  core::EndRead();
  // The two records past the counter were never committed: cut.
  EXPECT_DOUBLE_EQ(balance, c.need == Need::kCountBehind ? 400 : 600);
}

INSTANTIATE_TEST_SUITE_P(Needs, ClosedOpenRefusedTest, ::testing::ValuesIn(kNeeds),
                         [](const ::testing::TestParamInfo<NeedCase>& info) { return info.param.name; });

// The same while another computer works in the company: the read-only open
// cut "voulist" under it, whose next voucher then died (1411). Now it adds
// its voucher and its bank's balance holds it. (A stopped writer's mark stops that
// computer's next change whatever this open does: not a case here.)
class ClosedOpenRefusedBesideTest : public ClosedOpenRefusedTest {};

TEST_P(ClosedOpenRefusedBesideTest, AnotherComputerWorkingInItGoesOn) {
  const NeedCase& c = GetParam();
  Peer other([this](Peer& p) { return WorksBeside(p); });
  ASSERT_TRUE(other.Ready()) << "the other computer's open";
  Leave(c.need);
  if (HasFatalFailure()) return;
  const std::string before = Books();
  ReadOnlyOpenIsRefused();
  EXPECT_EQ(Books(), before) << "the read-only open changed the books";
  other.Go();
  EXPECT_EQ(other.Finish(), 0) << "3 not opened, 4 its voucher refused, 5 no read, 6 a wrong balance";
}

const NeedCase kBeside[] = {kNeeds[0], kNeeds[2], kNeeds[3], kNeeds[4]};

INSTANTIATE_TEST_SUITE_P(Needs, ClosedOpenRefusedBesideTest, ::testing::ValuesIn(kBeside),
                         [](const ::testing::TestParamInfo<NeedCase>& info) { return info.param.name; });

// An older version's books are not "left unfinished": the words say what
// they are, and what the person can do in each closure.
TEST_F(ClosedOpenRefusedTest, BooksOfAnOlderVersionAreRefusedInWordsThatSaySo) {
  const std::string path = plat::JoinPath(Folder(), "company");
  std::string header = testing_support::ReadFileBytes(path);
  plat::PutI32(reinterpret_cast<uint8_t*>(header.data()), 0, core::kDataVersion - 1);
  testing_support::WriteFileBytes(path, header);
  const std::string before = Books();
  ReadOnlyOpenIsRefused(core::kMsgOlderNotReadOnly);
  AuditorsOpenIsRefused(core::kMsgOlderForWriter);
  EXPECT_EQ(Books(), before) << "a refused open changed the books";
  for (int words : {core::kMsgOlderNotReadOnly, core::kMsgOlderForWriter}) {
    const std::string text = core::FormatMsgId(words);
    EXPECT_NE(text.find("older version"), std::string::npos) << text;
    EXPECT_EQ(text.find("unfinished"), std::string::npos) << text;
  }
}

// A header save cut short ("company" torn, its whole copy beside it): the
// read-only open copied the copy over the header. Now it is refused and
// both stay; the open that can write restores the header.
TEST_F(ClosedOpenRefusedTest, AHeaderSaveCutShortIsRefusedInReadOnlyModeAndLeftAsFound) {
  const std::string path = plat::JoinPath(Folder(), "company");
  const std::string header = testing_support::ReadFileBytes(path);
  testing_support::WriteFileBytes(path + ".$$$", header);
  testing_support::WriteFileBytes(path, header.substr(0, 1000));
  const std::string before = Books();
  ReadOnlyOpenIsRefused();
  EXPECT_EQ(Books(), before) << "the read-only open changed the header or its copy";
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_EQ(testing_support::ReadFileBytes(path).size(), header.size());
  EXPECT_FALSE(plat::FileExists(path + ".$$$"));
}

// The words of each closure name what the person can do, and only that.
TEST(ClosedOpenRefusalWords, EachNamesWhatThePersonCanDo) {
  struct Words {
    int id;
    const char* says;
    const char* never;
  };
  const Words kWords[] = {
      {core::kMsgRepairNotReadOnly, "without 'Open in Read Only Mode'", "cannot be written"},
      {core::kMsgRepairForWriter, "a user who may write", "cannot be written"},
      {core::kMsgOlderNotReadOnly, "without 'Open in Read Only Mode'", "unfinished"},
      {core::kMsgOlderForWriter, "a user who may write", "unfinished"},
      {core::kMsgOlderBeforeReading, "where its folder can be written", "unfinished"},
  };
  for (const Words& w : kWords) {
    const std::string text = core::FormatMsgId(w.id);
    EXPECT_NE(text.find(w.says), std::string::npos) << w.id << ": " << text;
    EXPECT_EQ(text.find(w.never), std::string::npos) << w.id << ": " << text;
  }
}

// A writable open of books whose voucher counter is behind its records,
// while another computer works in them: "voulist" was cut under that
// computer before the rebuild could have the company alone (it cannot:
// 57659), and that computer's next voucher died. Now the open is refused
// with the counter only recorded, and that computer goes on.
TEST_F(ClosedOpenRefusedTest, AWritableOpenCutsNoCounterWhileAnotherComputerWorks) {
  Peer other([this](Peer& p) { return WorksBeside(p); });
  ASSERT_TRUE(other.Ready()) << "the other computer's open";
  Leave(Need::kCountBehind);
  if (HasFatalFailure()) return;
  const std::string voulist = testing_support::ReadFileBytes(plat::JoinPath(Folder(), "voulist"));
  const std::string ctr = testing_support::ReadFileBytes(plat::JoinPath(Folder(), "voulist.ctr"));
  host.ExpectMessage(1288);
  host.ExpectMessage(1443, core::kIdYes);
  host.ExpectMessage(57659);
  EXPECT_EQ(core::Company().Open(b.folder), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(plat::JoinPath(Folder(), "voulist")), voulist) << "cut before the rebuild";
  EXPECT_EQ(testing_support::ReadFileBytes(plat::JoinPath(Folder(), "voulist.ctr")), ctr);
  other.Go();
  EXPECT_EQ(other.Finish(), 0) << "3 not opened, 4 its voucher refused, 5 no read, 6 a wrong balance";
}

}  // namespace closed_open_refused_test
