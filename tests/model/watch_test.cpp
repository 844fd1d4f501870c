// Watches: dates moved into the current year, values against sums made
// here, rights, scrolling and the click, deleted accounts, and the per-user
// file when it is missing, held, short or holds counts out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "model/accounts/acc.h"
#include "model/watch/watch.h"
#include "model/watch/watch_join.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/model/books_fixture.h"

namespace books_test {
namespace {

using model::CWatch;
using model::Watch;
using model::WatchItem;
using model::WatchPage;

// Books from January 2020; month index 60 is January 2025.
class WatchTest : public BooksTest {
 protected:
  // The temporary directory is split at its last slash into data path and company folder, so that
  // the per-user file name is built from the test's own directory. The old data path and hooks are
  // copied before anything replaces them, and the company's year, rights and user are set before
  // the joins and the first Load. User 0 has no watch file yet, and Load then writes an empty one
  // and returns 1.
  void SetUp() override {
    BooksTest::SetUp();
    savedData = core::Global().DataPath();
    size_t slash = dir.path().find_last_of('/');
    core::Global().SetDataPath(dir.path().substr(0, slash));
    savedHooks = core::Company().hooks;
    core::CCompany& co = core::Company();
    co.hdr.folder = dir.path().substr(slash + 1);
    co.hdr.bookStart = 2020;
    co.hdr.firstMonth = 60;
    co.hdr.curDate = D(60, 15);
    co.hdr.digits = 2;
    co.hdr.isInv = 1;
    co.hdr.users[0].maskA = core::kRightAdmin;
    co.curUser = 0;
    co.UpdateContext();
    acc().PostVoucher(D(71, 1));
    model::JoinWatches(joins);
    ASSERT_EQ(Watch().Load(0), 1);
  }
  // Watch() keeps its state between tests, so what a test put there is taken out again. The
  // callbacks matter most: tests set lambdas that hold references to their own local variables,
  // which are gone by now. The base class is torn down last, the reverse of SetUp.
  void TearDown() override {
    Watch().Clear();
    Watch().setCurAcc = nullptr;
    Watch().openBrowser = nullptr;
    Watch().editSetsDialog = nullptr;
    Watch().editSetDialog = nullptr;
    Watch().SetRowsShown(0);
    core::Company().hooks = savedHooks;
    core::Global().SetDataPath(savedData);
    BooksTest::TearDown();
  }
  // Puts pages of items through the Watch Sets dialog seam.
  void SetPages(const std::vector<std::vector<WatchItem>>& pages) {
    // The lambda holds a reference to the caller's pages, so it is removed again once EditSets
    // returns. It replaces whole pages, leaving no items from an earlier call, and count++ gives
    // both the slot and the new total. Nothing here checks the limits: callers must stay within 10
    // pages of 20 items.
    Watch().editSetsDialog = [&](CWatch::Pages& p, int& count) {
      count = int(pages.size());
      for (size_t i = 0; i < pages.size(); ++i) {
        p[i] = WatchPage{};
        p[i].name = "Page " + std::to_string(i + 1);
        for (const WatchItem& w : pages[i]) p[i].items[size_t(p[i].count++)] = w;
      }
      return true;
    };
    ASSERT_EQ(Watch().EditSets(0), 1);
    Watch().editSetsDialog = nullptr;
  }
  // Leaves the caption alone; the tests read the one the watch code fills in. The acc field holds
  // an account row or, for the group kinds, a group number.
  static WatchItem Item(int kind, int row, int32_t from, int32_t to) {
    WatchItem w;
    w.kind = kind;
    w.acc = row;
    w.from = from;
    w.to = to;
    return w;
  }
  // Indexes the stored pages directly, whatever page is current and however far the panel is
  // scrolled, and without a range check.
  const WatchItem& At(int page, int i) { return Watch().PagesData()[size_t(page)].items[size_t(i)]; }
  std::string Value(int i) {
    std::string caption, value;
    EXPECT_EQ(Watch().GetItemText(i, caption, value), 1);
    return value;
  }
  // Moves the company into the financial year starting at month `first`.
  void ChangeYear(int first) {
    core::Company().hdr.firstMonth = first;
    core::Company().hdr.curDate = D(first, 1);
    core::Company().ClampCurrentDate();  // moves the watches' dates
  }

  std::string savedData;
  core::CCompany::Hooks savedHooks;
  core::Joins joins;
};

// The opening 20 and the 50 of March 2024 give 70.00 Dr in the first year. After the move to 2025
// the end date is 31 March 2025, so the 100 of that month is added to make 170, while the 7 of 1
// April stays out.
TEST_F(WatchTest, ABalanceWatchOn31MarchOfLastYearShows31MarchOfThisYear) {
  int bank = Add("Bank Current", model::kGrpBank, 20.0);
  acc().PostAmount(D(50, 10), bank, 50.0, -1, 0);   // March 2024
  acc().PostAmount(D(62, 15), bank, 100.0, -1, 0);  // March 2025
  acc().PostAmount(D(63, 1), bank, 7.0, -1, 0);     // April 2025, after the date
  ChangeYear(48);                                   // 2024
  SetPages({{Item(model::kWatchAccBal, bank, D(48, 1), D(50, 31))}});
  EXPECT_EQ(Value(0), "70.00 Dr");
  EXPECT_EQ(At(0, 0).caption, "Bank Current balance (31/03/2024)");
  ChangeYear(60);  // 2025
  EXPECT_EQ(At(0, 0).to, D(62, 31));
  EXPECT_EQ(At(0, 0).from, D(60, 1));
  EXPECT_EQ(Value(0), "170.00 Dr") << "20 + 50 + 100";
  EXPECT_EQ(At(0, 0).caption, "Bank Current balance (31/03/2025)");
}

// Moving keeps the calendar month and takes the year from the current financial year. In the
// fourth case the two dates move by different amounts: month 40 (May 2023) ends at 76 (May 2026),
// 36 months on, while 70 goes to 82, only 12 on. The first case stays put because January to
// December 2025 lies partly in the April 2024 year (51 to 62) and partly in the next (63 to 74).
TEST_F(WatchTest, DatesMoveIntoTheCurrentYearUnlessATransactionsWatchSpansTwoYears) {
  int x = Add("Stores", model::kGrpExpDirect);
  struct Case {
    const char* what;
    int kind;
    int first;           // the financial year the watch was made in
    int32_t from, to;
    int now;             // the new year
    int32_t newFrom, newTo;
  } const cases[] = {
      {"Jan-Dec in an April year spans two years", model::kWatchAccTrans, 51, D(60, 1), D(71, 31), 63, D(60, 1),
       D(71, 31)},
      {"a transactions watch inside one April year moves", model::kWatchAccTrans, 51, D(52, 1), D(53, 30), 63,
       D(64, 1), D(65, 30)},
      {"29 February 2024 becomes the 28th in 2025", model::kWatchAccBal, 48, D(48, 1), D(49, 29), 60, D(60, 1),
       D(61, 28)},
      {"a balance watch moves whatever its from date", model::kWatchAccBal, 60, D(40, 5), D(70, 30), 72,
       D(76, 5), D(82, 30)},
      {"a net profit watch back two years", model::kWatchNetProfit, 60, D(60, 1), D(60, 31), 36, D(36, 1),
       D(36, 31)},
  };
  for (const Case& c : cases) {
    // The watch has to be made while its own year is current, so the year is set first. This also
    // moves the dates of the previous case's watch, which SetPages then replaces.
    ChangeYear(c.first);
    SetPages({{Item(c.kind, x, c.from, c.to)}});
    ChangeYear(c.now);
    EXPECT_EQ(At(0, 0).from, c.newFrom) << c.what;
    EXPECT_EQ(At(0, 0).to, c.newTo) << c.what;
  }
}

// Each right opens its own kinds: Financial Results the net profit, Trial Balance the account and
// group watches, and neither stands in for the other. Amounts are signed, debit positive, so 100 -
// 250 = -150 is shown as 150.00 Cr. The 1000 posted in month 64 falls after the range and would
// make it 1150.00.
TEST_F(WatchTest, FinancialResultsWithoutTrialBalanceShowsOnlyTheNetProfit) {
  int exp = Add("Rent", model::kGrpExpIndirect);
  int inc = Add("Commission", model::kGrpIncIndirect);
  acc().PostAmount(D(61, 3), exp, 100.0, -1, 0);
  acc().PostAmount(D(61, 4), inc, -250.0, -1, 0);
  acc().PostAmount(D(64, 4), inc, -1000.0, -1, 0);  // outside the range
  SetPages({{Item(model::kWatchNetProfit, 0, D(60, 1), D(62, 31)), Item(model::kWatchAccTrans, exp, D(60, 1), D(62, 31)),
             Item(model::kWatchGrpTrans, model::kGrpIncIndirect, D(60, 1), D(62, 31))}});
  core::Company().hdr.users[0].maskA = core::kRightFinancialResults;
  struct Case {
    int item;
    const char* value;
  } const cases[] = {{0, "150.00 Cr"}, {1, "No Permission"}, {2, "No Permission"}};
  for (const Case& c : cases) EXPECT_EQ(Value(c.item), c.value) << c.item;
  EXPECT_EQ(At(0, 0).caption, "Net Profit (01/01/2025 to 31/03/2025)");
  core::Company().hdr.users[0].maskA = core::kRightTrialBalance;
  EXPECT_EQ(Value(0), "No Permission");
  EXPECT_EQ(Value(1), "100.00 Dr");
  EXPECT_EQ(Value(2), "250.00 Cr");
}

// With 5 items and 3 rows shown the top can go no further than 5 - 3 = 2, so the third ScrollDown
// returns 0. OpenItem takes a visible row and adds the top: row 0 is item 2, and row 3 would be
// item 5, one past the last.
TEST_F(WatchTest, AClickOnTheFirstVisibleRowOfAPanelScrolledByTwoOpensTheThirdItem) {
  std::vector<WatchItem> items;
  std::vector<int> rows;
  for (int i = 0; i < 5; ++i) {
    rows.push_back(Add("Acc " + std::to_string(i), model::kGrpBank));
    items.push_back(Item(model::kWatchAccBal, rows.back(), D(60, 1), D(60, 31)));
  }
  SetPages({items});
  Watch().SetRowsShown(3);
  EXPECT_EQ(Watch().ScrollDown(), 1);
  EXPECT_EQ(Watch().ScrollDown(), 1);
  EXPECT_EQ(Watch().ScrollDown(), 0) << "rows 2-4 shown: the end";
  EXPECT_EQ(Watch().GetTop(), 2);
  std::vector<std::string> opened;
  int current = -1;
  Watch().setCurAcc = [&](int a) { current = a; };
  Watch().openBrowser = [&](const std::string& b) { opened.push_back(b); };
  ASSERT_EQ(Watch().OpenItem(0), 1);
  EXPECT_EQ(current, rows[2]);
  EXPECT_EQ(opened, std::vector<std::string>{"AccBal"});
  EXPECT_EQ(Watch().OpenItem(3), 0) << "past the last item";
  EXPECT_EQ(Watch().ScrollUp(), 1);
  EXPECT_EQ(Watch().GetTop(), 1);
}

// The kind picks the browser, and the item watch shares "AccBal" with the account balance watch.
// Two refusals differ: an item watch in a company without inventory gives message 57725, while a
// missing right returns 0 silently. The count of 3 at the end shows that neither refused click
// reached openBrowser.
TEST_F(WatchTest, TheClickOpensTheBrowserOfTheKindAndRefusesWhatItMust) {
  int a = Add("Widget", model::kGrpBank);
  SetPages({{Item(model::kWatchNetProfit, 0, D(60, 1), D(60, 31)), Item(model::kWatchGrpBal, model::kGrpBank, D(60, 1), D(60, 31)),
             Item(model::kWatchItemTrans, a, D(60, 1), D(60, 31))}});
  std::vector<std::string> opened;
  Watch().openBrowser = [&](const std::string& b) { opened.push_back(b); };
  Watch().setCurAcc = [](int) {};
  EXPECT_EQ(Watch().OpenItem(0), 1);
  EXPECT_EQ(Watch().OpenItem(1), 1);
  EXPECT_EQ(Watch().OpenItem(2), 1);
  EXPECT_EQ(opened, (std::vector<std::string>{"pl", "GrpBal", "AccBal"}));
  core::Company().hdr.isInv = 0;
  host.ExpectMessage(57725);
  EXPECT_EQ(Watch().OpenItem(2), 0);
  core::Company().hdr.users[0].maskA = core::kRightTrialBalance;
  EXPECT_EQ(Watch().OpenItem(0), 0) << "no Financial Results: nothing, no message";
  EXPECT_EQ(opened.size(), 3u);
}

TEST_F(WatchTest, ADeletedAccountGives57724AndIsDroppedAtTheNextRefresh) {
  int a = Add("Gone", model::kGrpBank);
  int b = Add("Stays", model::kGrpBank);
  SetPages({{Item(model::kWatchAccBal, a, D(60, 1), D(60, 31)), Item(model::kWatchAccBal, b, D(60, 1), D(60, 31))}});
  Watch().openBrowser = [](const std::string&) {};
  // The delete's own section would refresh the watches at once, as it does
  // when another computer deletes the account, but later: kept away here.
  core::Global().importing = 1;  // keeps the section's refresh away
  // With the refresh held off, the watch still points at a deleted account. OpenItem has to find
  // that out for itself and give the message, without counting on an earlier refresh.
  ASSERT_EQ(acc().DeleteAcc(a), 1);
  host.ExpectMessage(57724);
  EXPECT_EQ(Watch().OpenItem(0), 0);
  Watch().RefreshValues();
  EXPECT_EQ(Watch().GetItemCount(), 2) << "no refresh while importing";
  core::Global().importing = 0;
  core::Global().rebuildRunning = true;
  Watch().RefreshValues();
  core::Global().rebuildRunning = false;
  EXPECT_EQ(Watch().GetItemCount(), 2) << "no refresh while the books are rebuilt";
  // Both flags are off again, so this is the first refresh that does its work. It drops the watch
  // on the deleted account and the other one moves up to index 0.
  Watch().RefreshValues();
  ASSERT_EQ(Watch().GetItemCount(), 1);
  EXPECT_EQ(At(0, 0).acc, b);
}

// Account rows are reused, so a watch left on a deleted row would silently show the new account's
// figures. The old watch sits on the second page while the first is current, which proves that the
// clean-up covers more than the page in view.
TEST_F(WatchTest, ANewAccountInADeletedRowDropsTheOldWatchesOnEveryPage) {
  int a = Add("Old", model::kGrpBank);
  int b = Add("Other", model::kGrpBank);
  SetPages({{Item(model::kWatchAccBal, b, D(60, 1), D(60, 31))},
            {Item(model::kWatchAccTrans, a, D(60, 1), D(60, 31)), Item(model::kWatchAccBal, b, D(60, 1), D(60, 31))}});
  ASSERT_EQ(acc().DeleteAcc(a), 1);
  int c = Add("New", model::kGrpBank);
  // The test means nothing unless the new account lands in the freed row, so it stops here if it
  // doesn't.
  ASSERT_EQ(c, a) << "the deleted row is taken";
  ASSERT_EQ(Watch().NextPage(), 1);
  ASSERT_EQ(Watch().GetItemCount(), 1);
  EXPECT_EQ(At(1, 0).acc, b);
}

// The name's 50 characters and the 40 that follow make 90, so the cut at 87 loses "25)" and the
// caption ends in "31/12/20". The field in the file is 88 bytes, which leaves the last one for the
// terminating zero.
TEST_F(WatchTest, ALongNameIsCutTo87CharactersInTheCaption) {
  int a = Add(std::string(50, 'N'), model::kGrpBank);
  SetPages({{Item(model::kWatchAccTrans, a, D(60, 1), D(71, 31))}});
  std::string expected = std::string(50, 'N') + " transactions (01/01/2025 to 31/12/2025)";
  EXPECT_EQ(At(0, 0).caption, expected.substr(0, 87));
  std::string bytes = testing_support::ReadFileBytes(core::Company().UserFileName("watchif", 0));
  ASSERT_EQ(bytes.size(), model::kWatchFileSize);
  // Offsets in the file: the page count takes the first 4 bytes and the first page follows, with a
  // 56-byte name and then its items. Inside an item the kind is at 0, the account at 4 and the
  // caption at 24. The page's item count comes after the items, at 56 + 20 * 112 = 2296.
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  EXPECT_EQ(plat::GetI32(p, 0), 1);
  EXPECT_EQ(plat::GetStr(p, 4, 56), "Page 1");
  EXPECT_EQ(plat::GetI32(p, 4 + 56), model::kWatchAccTrans);
  EXPECT_EQ(plat::GetI32(p, 4 + 56 + 4), a);
  EXPECT_EQ(plat::GetStr(p, 4 + 56 + 24, 88), expected.substr(0, 87));
  EXPECT_EQ(p[4 + 56 + 24 + 87], 0);
  EXPECT_EQ(plat::GetI32(p, 4 + 2296), 1);
}

// A move that isn't possible returns 0 and leaves the page as it was, at both ends of the list. An
// empty page can be current and has nothing to scroll. When the list shrinks from three pages to
// one, the current page falls back from 2 to 0.
TEST_F(WatchTest, PagingMovesBetweenPagesAndSaysWhenNothingChanged) {
  int a = Add("A", model::kGrpBank);
  SetPages({{Item(model::kWatchAccBal, a, D(60, 1), D(60, 31))}, {}, {}});
  std::string name;
  EXPECT_EQ(Watch().PrevPage(), 0);
  EXPECT_EQ(Watch().NextPage(), 1);
  EXPECT_EQ(Watch().NextPage(), 1);
  EXPECT_EQ(Watch().NextPage(), 0);
  Watch().GetPageName(name);
  EXPECT_EQ(name, "Page 3");
  EXPECT_EQ(Watch().GetItemCount(), 0);
  EXPECT_EQ(Watch().ScrollDown(), 0);
  // The page list shrinks under the current page: the last page is current.
  SetPages({{Item(model::kWatchAccBal, a, D(60, 1), D(60, 31))}});
  EXPECT_EQ(Watch().GetCurPage(), 0);
}

// The file as a test writes it: a page count and pages with item counts
// and kinds as given.
std::string WatchFile(int32_t pages, int32_t items, int32_t kind) {
  std::string bytes(model::kWatchFileSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  plat::PutI32(p, 0, pages);
  // The counts are written as asked, but the file always has its full size and every page is
  // filled. A count that is too high therefore finds real data behind it, and only the reader's
  // own limit can stop it.
  for (int g = 0; g < model::kMaxWatchPages; ++g) {
    uint8_t* page = p + 4 + size_t(g) * WatchPage::kSize;
    plat::PutStr(page, 0, 56, "P");
    for (int i = 0; i < WatchPage::kMaxItems; ++i) {
      uint8_t* item = page + 56 + size_t(i) * WatchItem::kSize;
      // Only the second item gets the kind under test, so a refused kind costs exactly one item: 4
      // written, 3 loaded.
      plat::PutI32(item, 0, i == 1 ? kind : model::kWatchNetProfit);
      // Dates are stored with the month index above the low eight bits: 60 << 8 is 15360, and with
      // 30 in the low byte 15390.
      plat::PutI32(item, 8, (60 << 8));
      plat::PutI32(item, 12, (60 << 8) | 30);
      std::memset(item + 24, 'c', 88);  // no terminator
    }
    plat::PutI32(page, 2296, items);
  }
  return bytes;
}

// Counts out of range are brought back to the nearest limit and don't make Load fail: 99 pages
// become 10, 1000 items become 20, and negative counts become 0. A bad kind drops that item alone.
// Captions filled to all 88 bytes must come back with 87 characters at most.
TEST_F(WatchTest, CountsKindsAndCaptionsFromTheFileAreBounded) {
  const std::string path = core::Company().UserFileName("watchif", 0);
  struct Case {
    const char* what;
    int32_t pages, items, kind;
    int wantPages, wantItems;
  } const cases[] = {
      {"counts as written", 2, 5, model::kWatchNetProfit, 2, 5},
      {"page count too high", 99, 3, model::kWatchNetProfit, 10, 3},
      {"negative page count", -4, 3, model::kWatchNetProfit, 0, 0},
      {"item count too high", 1, 1000, model::kWatchNetProfit, 1, 20},
      {"negative item count", 1, -1, model::kWatchNetProfit, 1, 0},
      {"a kind past 6 is left out", 1, 4, 7, 1, 3},
      {"a negative kind is left out", 1, 4, -1, 1, 3},
  };
  for (const Case& c : cases) {
    testing_support::WriteFileBytes(path, WatchFile(c.pages, c.items, c.kind));
    ASSERT_EQ(Watch().Load(0), 1) << c.what;
    EXPECT_EQ(Watch().GetPageCount(), c.wantPages) << c.what;
    EXPECT_EQ(Watch().GetItemCount(), c.wantItems) << c.what;
    for (int i = 0; i < Watch().GetItemCount(); ++i) EXPECT_LE(At(0, i).caption.size(), 87u) << c.what;
  }
}

// The file claims 3 pages but is cut 100 bytes into the second. Load returns 0 and still keeps the
// one page that is whole. Saving is then blocked, because writing the partial list back would wipe
// out what remains of the file. With "ab" not even the 4-byte page count is there, so no page is
// kept.
TEST_F(WatchTest, AShortFileKeepsItsWholePagesAndIsNeverOverwritten) {
  const std::string path = core::Company().UserFileName("watchif", 0);
  std::string bytes = WatchFile(3, 2, model::kWatchNetProfit).substr(0, 4 + WatchPage::kSize + 100);
  testing_support::WriteFileBytes(path, bytes);
  EXPECT_EQ(Watch().Load(0), 0);
  EXPECT_EQ(Watch().GetPageCount(), 1);
  EXPECT_EQ(Watch().GetItemCount(), 2);
  EXPECT_FALSE(Watch().IsSavable());
  EXPECT_EQ(Watch().Save(), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(path), bytes);
  testing_support::WriteFileBytes(path, "ab");
  EXPECT_EQ(Watch().Load(0), 0);
  EXPECT_EQ(Watch().GetPageCount(), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(path), "ab");
}

TEST_F(WatchTest, AFileHeldElsewhereLeavesTheWatchesUnsaved) {
  int a = Add("A", model::kGrpBank);
  SetPages({{Item(model::kWatchAccBal, a, D(60, 1), D(60, 31))}});
  const std::string path = core::Company().UserFileName("watchif", 0);
  const std::string bytes = testing_support::ReadFileBytes(path);
  plat::File held = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyAll,
                                   plat::Disposition::OpenExisting);
  ASSERT_TRUE(held.IsOpen());
  // The failed Load empties the list instead of keeping the old pages. Save must refuse from then
  // on, or that empty list would replace the user's real watches. Once the file is released, a new
  // Load brings the page back.
  EXPECT_EQ(Watch().Load(0), 0);
  EXPECT_EQ(Watch().GetPageCount(), 0);
  EXPECT_EQ(Watch().Save(), 0);
  held.Close();
  EXPECT_EQ(testing_support::ReadFileBytes(path), bytes);
  EXPECT_EQ(Watch().Load(0), 1);
  EXPECT_EQ(Watch().GetPageCount(), 1);
}

TEST_F(WatchTest, PagesOfAnotherCompanyAreNeitherSavedNorValuedHere) {
  int a = Add("A", model::kGrpBank);
  SetPages({{Item(model::kWatchAccBal, a, D(60, 1), D(60, 31))}});
  // The path is taken before the folder changes, since UserFileName goes by the current company.
  // The same call further down gives the other company's path.
  const std::string path = core::Company().UserFileName("watchif", 0);
  const std::string bytes = testing_support::ReadFileBytes(path);
  // Another company is being opened and has not loaded its watches yet.
  core::Company().hdr.folder = "OTHER";
  // Deleting the account sets the trap: if the refresh treated these pages as belonging to the
  // open company, it would find the account gone and drop the item.
  ASSERT_EQ(acc().DeleteAcc(a), 1);
  Watch().RefreshValues();
  EXPECT_EQ(Watch().GetItemCount(), 1) << "not valued against the other company's accounts";
  EXPECT_EQ(Watch().Save(), 0);
  EXPECT_FALSE(plat::FileExists(core::Company().UserFileName("watchif", 0)));
  EXPECT_EQ(testing_support::ReadFileBytes(path), bytes);
}

// User 0 was loaded in SetUp, so user 1 starts without a file. The one Load creates has the full
// size and holds only zeros, which reads as no pages. The user number is part of the file name,
// with two digits.
TEST_F(WatchTest, AMissingFileIsWrittenEmptyAndEachUserHasHisOwn) {
  const std::string path1 = core::Company().UserFileName("watchif", 1);
  ASSERT_FALSE(plat::FileExists(path1));
  EXPECT_EQ(Watch().Load(1), 1);
  EXPECT_EQ(Watch().GetPageCount(), 0);
  EXPECT_EQ(testing_support::ReadFileBytes(path1), std::string(model::kWatchFileSize, '\0'));
  EXPECT_NE(path1.find("U01watchif"), std::string::npos);
}

}  // namespace
}  // namespace books_test
