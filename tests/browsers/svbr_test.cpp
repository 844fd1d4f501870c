// Saving, listing, editing and deleting saved browsers: another user's
// private browser is not listed and its name is refused (1281) without
// touching its file, the user's own is overwritten only after 57751, and
// editing or deleting another user's browser is refused.
#include <gtest/gtest.h>

#include <deque>

#include "browsers/svbr.h"
#include "core/company/company.h"
#include "tests/model/store_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace browsers;

class SvBrTest : public ::testing::Test {
 protected:
  // A record of a browser titled `title` saved by `user`.
  SvBrFile Record(const std::string& title, int32_t user) {
    BrDef def;
    def.title = title;
    def.sortKeys[0] = SortKey{1, 0};
    std::vector<BrCol> cols(2);
    cols[1].flags = kColDrCr | kColHidden | kColTotal;
    SvBrSource src;
    src.scriptName = "browse";
    src.browserId = 12;
    src.user = user;
    return SvBrFromBrowser(src, def, cols);
  }
  // A dialog that gives the names in `names` one after the other (an empty
  // entry cancels), with the for-all flag.
  SvBrDialog Names(std::deque<std::string> names, int forAll = 0) {
    return [this, names, forAll](SvBrFile& rec) mutable {
      ++shown;
      if (names.empty() || names.front().empty()) return 0;
      rec.SetText(kSvName, kSvNameSize, names.front());
      rec.SetInt(kSvForAll, forAll);
      names.pop_front();
      return 1;
    };
  }

  testing_support::TempDir dir;
  testing_support::ScriptedHost host;
  int shown = 0;
};

TEST_F(SvBrTest, RecordOfTheRunningBrowser) {
  SvBrFile f = Record("Trial Balance for the auditors of the year with a very long title", 3);
  EXPECT_EQ(f.Name().size(), 50u);
  EXPECT_EQ(f.Int(kSvBrowserId), 12);
  EXPECT_EQ(f.Int(kSvUser), 3);
  EXPECT_EQ(f.Int(kSvSortKeys), 1);
  EXPECT_EQ(f.Int(kSvSortKeys + 4), 0);
  ASSERT_EQ(f.cols.size(), 2u);
  EXPECT_EQ(f.cols[1].flags, int32_t(kColDrCr | kColHidden)) << "only the kept bits";
}

TEST_F(SvBrTest, AnotherUsersNameIsRefusedAndTheirFileKept) {
  CSvBr svbr(dir.path());
  const int theirs = svbr.Save(Record("Ledger", 1), 1, Names({"Debtors"}));
  ASSERT_GE(theirs, 0);
  // User 2 asks for the same name: 1281, the dialog again, then cancels.
  host.ExpectMessage(kMsgNotYours);
  shown = 0;
  EXPECT_EQ(svbr.Save(Record("Ledger", 2), 2, Names({"DEBTORS", ""})), -1);
  EXPECT_EQ(shown, 2);
  SvBrFile kept;
  ASSERT_EQ(SvBrRead(SvBrPath(dir.path(), theirs), kept), 1);
  EXPECT_EQ(kept.Int(kSvUser), 1);
  // Another user's private browser is not listed, its own are.
  const int mine = svbr.Save(Record("Ledger", 2), 2, Names({"Creditors"}));
  ASSERT_GE(mine, 0);
  const auto list = svbr.BuildList(2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].second, "Creditors");
  EXPECT_EQ(svbr.BuildList(1).size(), 1u);
  // Shared with all users, it is listed for everyone, sorted by name.
  ASSERT_GE(svbr.Save(Record("Cash", 1), 1, Names({"Bank Book"}, 1)), 0);
  const auto shared = svbr.BuildList(2);
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[0].second, "Bank Book");
}

TEST_F(SvBrTest, OwnNameAsksBeforeOverwriting) {
  CSvBr svbr(dir.path());
  const int n = svbr.Save(Record("Ledger", 1), 1, Names({"Debtors"}));
  ASSERT_GE(n, 0);
  host.ExpectMessage(kMsgOverwrite, core::kIdNo);
  host.ExpectMessage(kMsgOverwrite, core::kIdYes);
  shown = 0;
  SvBrFile next = Record("Ledger", 1);
  next.SetInt(kSvCurAcc, 77);
  EXPECT_EQ(svbr.Save(next, 1, Names({"Debtors", "debtors"})), n);
  EXPECT_EQ(shown, 2) << "No brings the dialog back";
  SvBrFile back;
  ASSERT_EQ(SvBrRead(SvBrPath(dir.path(), n), back), 1);
  EXPECT_EQ(back.Int(kSvCurAcc), 77);
  EXPECT_EQ(svbr.BuildList(1).size(), 1u);
}

TEST_F(SvBrTest, EditAndDeleteBelongToTheSavingUser) {
  CSvBr svbr(dir.path());
  const int a = svbr.Save(Record("Ledger", 1), 1, Names({"Debtors"}, 1));
  const int b = svbr.Save(Record("Ledger", 1), 1, Names({"Creditors"}));
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  host.ExpectMessage(kMsgNotYours);
  EXPECT_EQ(svbr.Edit(a, 2, Names({"Mine now"})), 0);
  host.ExpectMessage(kMsgNotYours);
  EXPECT_EQ(svbr.Delete(a, 2), 0);
  // The owner renames: a name of another saved browser is refused (61207).
  host.ExpectMessage(kMsgNamePresent);
  EXPECT_EQ(svbr.Edit(a, 1, Names({"Creditors", "Sundry Debtors"})), 1);
  std::string name;
  ASSERT_TRUE(svbr.GetName(a, name));
  EXPECT_EQ(name, "Sundry Debtors");
  EXPECT_EQ(svbr.Delete(a, 1), 1);
  EXPECT_FALSE(svbr.GetName(a, name));
}

TEST_F(SvBrTest, PickerNamesTheHotKeyThatOpensEachBrowser) {
  const std::string longName = "Outstanding receivables of the northern region";  // 47 characters
  CSvBr plain(dir.path());
  const int a = plain.Save(Record("Ledger", 1), 1, Names({"Debtors"}));
  const int b = plain.Save(Record("Ledger", 1), 1, Names({longName}));
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  CSvBr svbr(dir.path(), [b](int n) { return n == b ? std::string("Ctrl+Shift+F12") : std::string(); });
  std::string key;
  EXPECT_EQ(svbr.HotKeyText(a, key), 0);
  EXPECT_EQ(key, "");
  EXPECT_EQ(svbr.HotKeyText(b, key), 1);
  EXPECT_EQ(key, "Ctrl+Shift+F12");
  host.ExpectPick({b});
  EXPECT_EQ(svbr.Select(1), b);
  ASSERT_EQ(host.picks.size(), 1u);
  EXPECT_EQ(host.picks[0].caption, "Select the browser");
  ASSERT_EQ(host.picks[0].rows.size(), 2u);
  EXPECT_EQ(host.picks[0].rows[0], std::make_pair(std::string("Debtors"), int32_t(a)));
  EXPECT_EQ(host.picks[0].rows[1].first, longName.substr(0, 40) + "  [Ctrl+Shift+F12]");
  // Cancelled, or nothing the user may see: -1.
  host.ExpectPick({}, false);
  EXPECT_EQ(svbr.Select(1), -1);
  EXPECT_EQ(svbr.Select(2), -1) << "user 2 sees neither";
  EXPECT_EQ(host.picks.size(), 2u) << "an empty list asks nothing";
}

}  // namespace

namespace {

using StoreTestForSvBr = store_test::StoreTest;

// Saving, renaming and deleting a saved browser took no change section:
// with another computer holding the write lock the name was checked and
// the file written anyway, so two computers saving one name at once could
// double it or write over a browser of another user unasked.
TEST_F(StoreTestForSvBr, SavedBrowserFilesWereWrittenWithoutTheWriteLock) {
  const std::string folder = core::Company().FolderPath();
  CSvBr svbr(folder);
  auto name = [](const char* n) {
    return [n](SvBrFile& rec) {
      rec.SetText(kSvName, kSvNameSize, n);
      return 1;
    };
  };
  SvBrFile rec;
  rec.SetInt(kSvUser, 0);
  const int kept = svbr.Save(rec, 0, name("Debtors"));
  ASSERT_GE(kept, 0);
  WhileAnotherHoldsTheWriteLock([&] {
    host.ExpectRetry(false);
    EXPECT_EQ(svbr.Save(rec, 0, name("Creditors")), -1);
    host.ExpectRetry(false);
    EXPECT_EQ(svbr.Edit(kept, 0, name("Sundry Debtors")), 0);
    host.ExpectRetry(false);
    EXPECT_EQ(svbr.Delete(kept, 0), 0);
  });
  EXPECT_EQ(SvBrFindByName(folder, "Creditors"), -1) << "nothing saved without the lock";
  EXPECT_EQ(SvBrFindByName(folder, "Debtors"), kept) << "neither renamed nor deleted";
  EXPECT_EQ(svbr.Save(rec, 0, name("Creditors")), kept + 1);
  EXPECT_EQ(svbr.Delete(kept, 0), 1);
}

}  // namespace
