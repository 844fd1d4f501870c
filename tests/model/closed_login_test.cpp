// The login of a company closed to writing grew its books: a company whose
// books end months before today and a user whose "today at open" is on,
// opened read-only or logged in as a user with Read Only Access, was asked
// 57732 and on Yes got posting files, statistics and numbering made and its
// header rewritten (books count and current year moved). Now nothing is
// offered or made: the date stays within the books, 65124 says why once,
// and every file of the folder stays as it was but the lock files, the
// usage audit and the user's own files. A member opened read-only by the
// reconsolidation is read past its books without their being made.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/company/password.h"
#include "model/consol/consol_scan.h"
#include "model/consol/consolrec.h"
#include "platform/sys/write_gate.h"
#include "tests/model/store_fixture.h"

namespace closed_login_test {

using testing_support::ReadFileBytes;

constexpr int kAuditor = 1;
constexpr int kToldWhy = 65124;

// How the company is closed to writing.
struct Closure {
  const char* name;
  core::OpenAsk ask;
};

void PrintTo(const Closure& c, std::ostream* os) { *os << c.name; }

const Closure kClosures[] = {
    {"ReadOnlyOpen", {.readOnly = true, .user = 0}},
    {"ReadOnlyAccessUser", {.user = kAuditor}},
};

class ClosedCompanyBase : public store_test::StoreTest {
 protected:
  // The administrator and an auditor (every right and Read Only Access),
  // both setting the date to today at open; a receipt into the first bank.
  // Left closed.
  void Prepare() {
    core::CCompany& co = core::Company();
    model::CVoucher r = Pair(model::kVtReceipt, Day(1, 10), b.banks[0], b.customers[0], 250);
    ASSERT_NE(model::VouList().Add(r, {.skipAfterHook = true}), 0);
    co.hdr.users[0].dateToday = 1;
    core::UserRec& u = co.hdr.users[kAuditor];
    u.inUse = 1;
    u.name = "Auditor";
    core::InitUserDefaults(u);
    core::ApplyPreset(u, core::kPresetAdmin);
    u.maskA |= core::kRightReadOnly;
    u.dateToday = 1;
    ASSERT_EQ(co.SaveHdr(), 1);
    books = co.hdr.booksCount;
    firstMonth = co.hdr.firstMonth;
    curDate = co.hdr.curDate;
    folder = co.FolderPath();
    co.Close(0);
    ASSERT_GE(core::MonthOf(core::TodayDate()), books) << "the books must end before today";
  }

  // Every file of the folder but those a closed company may write: the
  // locking protocol, the usage audit, the user's own files.
  std::map<std::string, std::string> Files() const {
    static const std::regex kMayWrite(
        "sync|access|commits|qlock|exUser|journal|compopen\\.[0-9]{3}|audInfo|U[0-9]{2}.*");
    std::map<std::string, std::string> out;
    for (const std::string& name : plat::ListFolder(folder, "*"))
      if (!std::regex_match(name, kMayWrite)) out[name] = ReadFileBytes(plat::JoinPath(folder, name));
    return out;
  }

  std::string folder;
  int32_t books = 0, firstMonth = 0, curDate = 0;
};

class ClosedLoginTest : public ClosedCompanyBase, public ::testing::WithParamInterface<Closure> {};
class OwnOptionsTest : public ClosedCompanyBase {};

TEST_P(ClosedLoginTest, BooksEndingBeforeTodayAreNotGrownAndTheUserIsToldWhyOnce) {
  Prepare();
  if (HasFatalFailure()) return;
  const auto before = Files();
  std::vector<std::string> reached;
  plat::RefusalObserver previous = plat::SetRefusalObserver(
      [&reached](const std::string& path, const char* op) { reached.push_back(std::string(op) + " " + path); });
  {
    testing_support::ScriptedHost host;  // 57732 unannounced: asking it fails the test
    host.AllowMessage(kToldWhy);
    ASSERT_EQ(core::Company().Open(b.folder, GetParam().ask), 1);
    EXPECT_EQ(host.MessageIds(), std::vector<int>{kToldWhy});
    const core::CompHdr& h = core::Company().hdr;
    EXPECT_EQ(h.booksCount, books);
    EXPECT_EQ(h.firstMonth, firstMonth);
    EXPECT_EQ(h.curDate, curDate);
    // The books as they were read: the receipt is in the bank's balance.
    EXPECT_DOUBLE_EQ(model::AccList().GetBal(b.banks[0], -1), 250.0);
    core::Company().Close(0);
  }
  plat::SetRefusalObserver(std::move(previous));
  for (const std::string& r : reached) ADD_FAILURE() << "a write reached the file layer unguarded: " << r;
  const auto after = Files();
  for (const auto& [name, bytes] : after) {
    const auto was = before.find(name);
    if (was == before.end())
      ADD_FAILURE() << name << " was made";
    else
      EXPECT_TRUE(was->second == bytes) << name << " changed";
  }
  for (const auto& [name, bytes] : before) EXPECT_TRUE(after.count(name)) << name << " was removed";
}

INSTANTIATE_TEST_SUITE_P(Closures, ClosedLoginTest, ::testing::ValuesIn(kClosures),
                         [](const ::testing::TestParamInfo<Closure>& info) { return std::string(info.param.name); });

// Books that end inside a year (a voucher grew them to its month) are
// grown to the year's end by the open for the year of the current date: a
// read-only open grows none, reads the months past them as empty, and a
// posting file asked for past them (the posting's own growth) is made by
// nobody either, without stopping the program.
TEST_F(OwnOptionsTest, ReadOnlyOpenGrowsNoBooksEndingInsideTheYear) {
  core::CCompany& co = core::Company();
  const int32_t end = co.hdr.booksCount + 3;
  model::AccList().PostVoucher(core::MakeDate(end - 1, 1));
  ASSERT_EQ(co.hdr.booksCount, end);
  // The current year is the one holding the books' last month.
  const int32_t yearStart = b.firstMonth + (end - 1 - b.firstMonth) / 12 * 12;
  co.hdr.firstMonth = yearStart;
  co.hdr.curDate = core::MakeDate(end - 1, 5);
  ASSERT_EQ(co.SaveHdr(), 1);
  ASSERT_EQ(co.hdr.curDate, core::MakeDate(end - 1, 5));
  folder = co.FolderPath();
  co.Close(0);
  const auto before = Files();
  std::vector<std::string> reached;
  plat::RefusalObserver previous = plat::SetRefusalObserver(
      [&reached](const std::string& path, const char* op) { reached.push_back(std::string(op) + " " + path); });
  ASSERT_EQ(co.Open(b.folder, {.readOnly = true}), 1);
  EXPECT_EQ(co.hdr.booksCount, end);
  EXPECT_EQ(co.hdr.firstMonth, yearStart);
  model::AccList().PostVoucher(core::MakeDate(end + 4, 1));
  EXPECT_EQ(co.hdr.booksCount, end);
  co.Close(0);
  plat::SetRefusalObserver(std::move(previous));
  for (const std::string& r : reached) ADD_FAILURE() << "a write reached the file layer unguarded: " << r;
  EXPECT_TRUE(Files() == before) << "the folder changed";
}

// A user with Read Only Access keeps his own options: the header save
// writes them, his and nothing else (a company option or the date changed
// in memory stays there); with nothing of his changed nothing is written.
TEST_F(OwnOptionsTest, ReadOnlyAccessUserSavesHisOwnOptionsAndNothingElse) {
  Prepare();
  if (HasFatalFailure()) return;
  const std::string header = plat::JoinPath(folder, "company");
  {
    testing_support::ScriptedHost host;
    host.AllowMessage(kToldWhy);
    ASSERT_EQ(core::Company().Open(b.folder, {.user = kAuditor}), 1);
  }
  core::CCompany& co = core::Company();
  const std::string before = ReadFileBytes(header);
  co.hdr.name = "Renamed Here";
  co.hdr.curDate = core::MakeDate(co.hdr.firstMonth + 1, 3);
  EXPECT_EQ(co.SaveHdr(), 1);
  EXPECT_EQ(ReadFileBytes(header), before) << "written with nothing of his own changed";
  co.ToggleHideZeros();
  co.CurUser().skin = 2;
  EXPECT_EQ(co.SaveHdr(), 1);
  co.Close(0);
  core::CompHdr saved;
  const std::string after = ReadFileBytes(header);
  ASSERT_EQ(after.size(), core::CompHdr::kSize);
  saved.Decode(reinterpret_cast<const uint8_t*>(after.data()));
  EXPECT_EQ(saved.users[kAuditor].hideZeros, 1);
  EXPECT_EQ(saved.users[kAuditor].skin, 2);
  EXPECT_EQ(saved.name, "Generated Books");
  EXPECT_EQ(saved.curDate, curDate);
  EXPECT_EQ(saved.users[0].hideZeros, 0);
  // Byte for byte, the rest of the header as it was.
  std::string a = before, c = after;
  const size_t rec = core::CompHdr::kUsersOffset + core::UserRec::kSize * kAuditor;
  for (size_t at = rec + 324; at < rec + 1536; ++at) a[at] = c[at] = 0;
  EXPECT_TRUE(a == c) << "more than his own options was written";
}

// Reconsolidate opens each member read-only and exports a range that may
// run past its books: they are read, not made. A month past them has
// nothing posted and brings forward the balance at their end.
class ReadOnlyMemberTest : public store_test::StoreTest {};

TEST_F(ReadOnlyMemberTest, ExportedPastItsBooksWithoutGrowingThem) {
  model::CVoucher r = Pair(model::kVtReceipt, Day(2, 5), b.banks[1], b.customers[1], 400);
  ASSERT_NE(model::VouList().Add(r, {.skipAfterHook = true}), 0);
  core::CCompany& co = core::Company();
  const int32_t books = co.hdr.booksCount;
  const std::string folder = co.FolderPath();
  const std::string out = data.path() + "/expacc0";
  co.Close(0);
  const std::vector<std::string> files = plat::ListFolder(folder, "t????");
  ASSERT_EQ(co.Open(b.folder, {.readOnly = true}), 1);
  // The last six months of the books and six past them.
  core::DateRange range{core::MakeDate(books - 6, 1), core::MakeDate(books + 5, 28)};
  core::RangeToAbs(range);
  ASSERT_EQ(model::AccList().ExportConsol(out, range), 1);
  EXPECT_EQ(co.hdr.booksCount, books);
  co.Close(0);
  EXPECT_EQ(plat::ListFolder(folder, "t????"), files) << "posting files were made";
  int seen = 0;
  const model::ConsolScan scan = model::ScanExpAcc(out, 12, [&](const model::ExpAccRow& row) {
    if (row.name != "Bank 2") return true;
    ++seen;
    for (int m = 6; m < 12; ++m) {
      const model::PostRow& month = row.rows[size_t(m)];
      EXPECT_DOUBLE_EQ(month.opening, 400.0) << "month " << m;
      for (int d = 0; d < model::kDaySlots; ++d) EXPECT_EQ(month.dr[size_t(d)] + month.cr[size_t(d)], 0.0);
    }
    return true;
  });
  EXPECT_EQ(scan, model::kScanOk);
  EXPECT_EQ(seen, 1);
}

}  // namespace closed_login_test

namespace closed_login_test {

// A company made and never opened (a member a consolidation reads first)
// lacks the tables its first open makes (the cash counter configurations,
// the custom voucher types): opened read-only it opened no more, as the
// file layer refused to make them. Now they read as none, and nothing is
// made.
class NeverOpenedTest : public store_test::StoreTest {};

TEST_F(NeverOpenedTest, OpensReadOnlyWithNothingMade) {
  core::CompHdr h;
  core::InitCompHdr(h, 2025, 3);
  h.name = "Branch";
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Create(h), 1);
  const std::string folder = plat::JoinPath(core::Global().DataPath(), h.folder);
  const std::vector<std::string> before = plat::ListFolder(folder, "*");
  std::vector<std::string> reached;
  plat::RefusalObserver previous = plat::SetRefusalObserver(
      [&reached](const std::string& path, const char* op) { reached.push_back(std::string(op) + " " + path); });
  {
    testing_support::ScriptedHost host;
    EXPECT_EQ(core::Company().Open(h.folder, {.readOnly = true}), 1);
    core::Company().Close(0);
  }
  plat::SetRefusalObserver(std::move(previous));
  for (const std::string& r : reached) ADD_FAILURE() << "a write reached the file layer unguarded: " << r;
  std::vector<std::string> after = plat::ListFolder(folder, "*");
  // The open's locks and the usage audit are the closed company's own.
  const std::regex kMayWrite("sync|access|commits|qlock|exUser|journal|audInfo");
  std::erase_if(after, [&](const std::string& n) { return std::regex_match(n, kMayWrite); });
  std::vector<std::string> was = before;
  std::erase_if(was, [&](const std::string& n) { return std::regex_match(n, kMayWrite); });
  EXPECT_EQ(after, was) << "files were made";
}

}  // namespace closed_login_test
