// A new account whose writes the disk refuses (a full disk, the file size
// limit): the add was refused without a word, and the Create Account dialog,
// which offered a refused entry again on the ground that the books had said
// why, came back for ever. The add now leaves every company file as it was,
// says so once (65129), and tells its door that editing the entry cannot
// mend it; a refusal about the entry itself still says it may.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/store/undo.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/first_button_host.h"
#include "tests/support/peer.h"

namespace acc_writefail_test {
namespace {

using model::AccList;
using model::AccRec;
using model::CAccList;
using testing_support::FileSizeLimit;
using Refusal = model::CAccList::Refusal;

constexpr int kUndone = 65129, kNotUndone = 65241;

class AccWriteFailTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    KeepPristine();
  }
  // The company as it was made, opened.
  void Reopen() {
    PutPristineBack();
    ASSERT_EQ(core::Company().Open(b.folder), 1);
  }
  static AccRec Party(const std::string& name) {
    AccRec r;
    CAccList::InitAccRec(r);
    r.name = name;
    r.parent = model::kGrpDebtors;
    r.opBal = 75;
    return r;
  }
  std::vector<int> ToldSince(size_t before) const {
    const std::vector<int> ids = host.MessageIds();
    return {ids.begin() + std::ptrdiff_t(before), ids.end()};
  }
};

// The limit swept over the company's file sizes stops the add at each of
// its writes that makes a file longer (the row, the posting rows of each
// month): each time nothing of it stays, on disk or in the list, and the
// person is told once that the change was undone.
TEST_F(AccWriteFailTest, AnAccountTheDiskRefusedWasToldNowhere) {
  host.AllowMessage(kUndone);
  int refusedAt = 0;
  for (size_t limit : keptSizes_) {
    if (limit < 64) continue;  // the section flag and the counters, which even a full disk rewrites
    SCOPED_TRACE("limit " + std::to_string(limit));
    Reopen();
    const int rows = AccList().GetRecCount();
    const auto filesBefore = FilesButLocks();
    const uint64_t refusedBefore = core::RefusedWriteCount();
    const size_t toldBefore = host.MessageIds().size();
    Refusal refused = Refusal::kNone;
    int added;
    {
      FileSizeLimit full(limit);
      added = AccList().AddAcc(Party("Full Disk Co"), nullptr, &refused);
    }
    if (core::RefusedWriteCount() == refusedBefore) {
      EXPECT_GE(added, 0);
      EXPECT_EQ(refused, Refusal::kNone);
      break;  // a higher limit refuses nothing either
    }
    ++refusedAt;
    EXPECT_EQ(added, -1);
    EXPECT_EQ(refused, Refusal::kElse) << "editing the entry cannot mend the disk";
    EXPECT_EQ(ToldSince(toldBefore), std::vector<int>{kUndone});
    EXPECT_FALSE(core::Global().RebuildPending());
    ExpectFilesAsBefore(filesBefore);
    EXPECT_EQ(AccList().GetRecCount(), rows) << "the list still holds the refused row";
    EXPECT_EQ(AccList().FindByName("Full Disk Co", model::kKindAccount), -1);
    // Room again: the same entry is added, whole, and the next open finds it.
    const int again = AccList().AddAcc(Party("Full Disk Co"));
    ASSERT_GE(again, 0);
    core::Company().Close(0);
    ASSERT_EQ(core::Company().Open(b.folder), 1);
    EXPECT_FALSE(core::Global().RebuildPending());
    ASSERT_EQ(AccList().FindByName("Full Disk Co", model::kKindAccount), again);
    EXPECT_EQ(AccList().GetGroup(again), model::kGrpDebtors);
    AccRec stored;
    ASSERT_EQ(AccList().GetAcc(again, stored), 1);
    EXPECT_DOUBLE_EQ(stored.opBal, 75);
  }
  EXPECT_GE(refusedAt, 2) << "the limits stopped the add at several of its writes";
}

// What kind of refusal the door is told, by its cause: one about the entry
// (which the dialog offers again as typed) or one no edit can mend.
TEST_F(AccWriteFailTest, EachRefusalSaysWhetherEditingTheEntryMayMendIt) {
  Reopen();
  ASSERT_GE(AccList().AddAcc(Party("Ramesh Traders")), 0);
  const int64_t accountsBytes = plat::FileSize(plat::JoinPath(Folder(), "accounts"));
  const struct {
    const char* why;
    AccRec rec;
    int told;
    Refusal refused;
    bool fullDisk;
  } cases[] = {
      {"its name taken", Party("ramesh traders"), 61207, Refusal::kEntry, false},
      {"no group", [] { AccRec r = Party("No Group"); r.parent = -1; return r; }(), 57684, Refusal::kEntry, false},
      {"the disk", Party("Suresh Stores"), kUndone, Refusal::kElse, true},
      {"added", Party("Suresh Stores"), 0, Refusal::kNone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const size_t toldBefore = host.MessageIds().size();
    if (c.told) host.ExpectMessage(c.told);
    Refusal refused = Refusal::kNone;
    int added;
    {
      std::optional<FileSizeLimit> full;
      if (c.fullDisk) full.emplace(plat::FileSize(plat::JoinPath(Folder(), "accounts")));
      added = AccList().AddAcc(c.rec, nullptr, &refused);
    }
    EXPECT_EQ(added >= 0, c.told == 0);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(ToldSince(toldBefore).size(), c.told ? 1u : 0u);
  }
  EXPECT_GT(plat::FileSize(plat::JoinPath(Folder(), "accounts")), accountsBytes) << "only the last one added";
}

// Another computer holds the books and the person stops waiting for it:
// the entry is offered again as typed (it may be saved once the other lets
// go), nothing is written, and the person is asked only whether to wait.
TEST_F(AccWriteFailTest, AnAddWhoseBooksAnotherComputerHeldOffersTheEntryAgain) {
  Reopen();
  core::Company().hdr.multiUser = 1;
  ASSERT_EQ(core::Company().SaveHdr(), 1);
  core::Sync().GoNetwork();
  const std::string folder = b.folder;
  testing_support::Peer other([folder](testing_support::Peer& p) {
    static testing_support::FirstButtonHost nobody;
    core::SetHost(&nobody);
    core::Company().Close(0);
    core::Global().networkFlag = 1;
    if (core::Company().Open(folder) != 1) return 11;
    core::WriteSection section(core::SectionId::kAccount);
    if (!section) return 12;
    p.Signal();
    p.Await();
    return 0;
  });
  ASSERT_TRUE(other.Ready());
  const std::string before = testing_support::ReadFileBytes(plat::JoinPath(Folder(), "accounts"));
  const size_t toldBefore = host.MessageIds().size();
  host.ExpectRetry(false);
  Refusal refused = Refusal::kNone;
  EXPECT_LT(AccList().AddAcc(Party("Suresh Stores"), nullptr, &refused), 0);
  EXPECT_EQ(refused, Refusal::kEntry) << "what was typed is lost";
  EXPECT_EQ(ToldSince(toldBefore), std::vector<int>{});
  other.Go();
  EXPECT_EQ(other.Finish(), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(plat::JoinPath(Folder(), "accounts")), before);
  // Once it lets go, the same entry is saved.
  EXPECT_GE(AccList().AddAcc(Party("Suresh Stores"), nullptr, &refused), 0);
  EXPECT_EQ(refused, Refusal::kNone);
}

// The new-account door offers a refused entry again as typed: where the
// disk refused it, it asked again for ever, since nothing typed could mend
// it. Asked once, it now ends; a name taken is still offered again.
TEST_F(AccWriteFailTest, TheNewAccountDoorAskedAgainForEverWhenTheDiskRefused) {
  Reopen();
  ASSERT_GE(AccList().AddAcc(Party("Ramesh Traders")), 0);
  core::Company().CurUser().maskA |= core::kRightAccEdit;
  std::vector<std::string> names = {"Full Disk Co"};
  std::vector<std::string> shown;
  AccList().dialogs.editAccount = [&](AccRec& rec, int, double&, double&) {
    shown.push_back(rec.name);
    if (shown.size() > names.size()) return false;  // the person gives up
    rec = Party(names[shown.size() - 1]);
    return true;
  };
  {
    SCOPED_TRACE("the disk");
    host.ExpectMessage(kUndone);
    FileSizeLimit full(plat::FileSize(plat::JoinPath(Folder(), "accounts")));
    EXPECT_EQ(AccList().NewAccDlg(model::kKindAccount), -1);
    EXPECT_EQ(shown, std::vector<std::string>{""}) << "asked once";
  }
  {
    SCOPED_TRACE("a name taken");
    shown.clear();
    names = {"Ramesh Traders", "Suresh Stores"};
    host.ExpectMessage(61207);
    const int added = AccList().NewAccDlg(model::kKindAccount);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "Ramesh Traders"}));
    EXPECT_EQ(AccList().GetAccName(added), "Suresh Stores");
  }
  AccList().dialogs.editAccount = nullptr;
}

// Where the add cannot be undone by itself: inside a script's own section,
// whose end rolls all of it back and tells that once, the add tells nothing
// of its own; alone, with an undo that could not keep what it replaced, the
// books are rebuilt at the next open and the person is told so (65241),
// never that nothing was saved.
TEST_F(AccWriteFailTest, AnAddThatCannotBeUndoneByItselfIsToldOnceByWhatCan) {
  Reopen();
  const int rows = AccList().GetRecCount();
  {
    SCOPED_TRACE("a script's own section");
    const size_t toldBefore = host.MessageIds().size();
    host.ExpectMessage(kUndone);
    {
      core::WriteSection script(core::SectionId::kScript);
      ASSERT_TRUE(script.held());
      FileSizeLimit full(plat::FileSize(plat::JoinPath(Folder(), "accounts")));
      model::MasterRefusal kept;
      EXPECT_EQ(AccList().AddAcc(Party("Batch Co"), &kept), -1);
      EXPECT_EQ(kept.msg, 0) << "the section's end tells it";
      EXPECT_TRUE(ToldSince(toldBefore).empty());
    }
    EXPECT_EQ(ToldSince(toldBefore), std::vector<int>{kUndone});
    EXPECT_EQ(AccList().GetRecCount(), rows);
    EXPECT_EQ(AccList().FindByName("Batch Co", model::kKindAccount), -1);
    EXPECT_FALSE(core::Global().RebuildPending());
  }
  {
    SCOPED_TRACE("an undo that kept nothing");
    const size_t toldBefore = host.MessageIds().size();
    host.ExpectMessage(kNotUndone);
    core::SectionUndo().memoryBytes = 0;
    Refusal refused = Refusal::kNone;
    {
      FileSizeLimit full(plat::FileSize(plat::JoinPath(Folder(), "accounts")));
      EXPECT_EQ(AccList().AddAcc(Party("Half Co"), nullptr, &refused), -1);
    }
    core::SectionUndo().memoryBytes = core::CSectionUndo::kMaxBytes;
    EXPECT_EQ(refused, Refusal::kElse);
    EXPECT_EQ(ToldSince(toldBefore), std::vector<int>{kNotUndone});
    EXPECT_TRUE(core::Global().RebuildPending());
    EXPECT_TRUE(plat::FileExists(plat::JoinPath(Folder(), core::CCompany::kRebuildMarker)));
  }
  // The next open rebuilds and opens the company.
  host.AllowMessage(1426);
  host.AllowMessage(1288);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_FALSE(core::Global().RebuildPending());
  EXPECT_GE(AccList().AddAcc(Party("After Co")), 0);
}

}  // namespace
}  // namespace acc_writefail_test
