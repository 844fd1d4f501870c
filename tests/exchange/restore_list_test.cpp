// What "Select Company to Restore" and the restore's messages show of an
// archive comes from what it holds. The list took "Data Entered Up To" from
// the trailer (a hostile one said 2100 while the question said the date of
// the vouchers), dated an archive of the companion, which has no trailer,
// 01/01/1970 (its last four bytes read as a short trailer), and showed a
// name with line breaks as it stood.
#include <sys/stat.h>
#include <utime.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

#include "core/host/msgbox.h"
#include "exchange/restore_changes.h"
#include "exchange/restore_info.h"
#include "exchange/restore_list.h"
#include "exchange/restore_words.h"
#include "exchange/zipfile.h"
#include "model/vouchers/buffer/vourec.h"
#include "tests/exchange/bkup_fixture.h"

namespace bkup_test {
namespace {

constexpr int32_t kMonth = 27;  // the fixture header's base year 2005 + 27 months: April 2007

// A voucher list of headers dated `days` of the fixture's month (day bytes),
// the last `deleted` of them deleted.
std::string VoucherList(const std::vector<int>& days, size_t deleted = 0) {
  std::string bytes;
  for (size_t i = 0; i < days.size(); ++i) {
    model::VouHdr h;
    h.date = (kMonth << 8) | days[i];
    h.vNum = std::to_string(i + 1);
    if (i + deleted >= days.size()) h.flags = model::kVfDeleted;
    std::string rec(model::kVouHdrSize, '\0');
    h.Store(reinterpret_cast<uint8_t*>(rec.data()));
    bytes += rec;
  }
  return bytes;
}

// Bytes that deflate does not shrink: an archive of a company holding over
// 4 MiB of them has its central directory there (at 0x40....), so its last
// four bytes read as a trailer length of 64, which fits the trailer's
// fields: a trailer that claims a backup time.
std::string Ballast(size_t n) {
  std::mt19937 gen(7);
  std::string b(n, '\0');
  for (char& c : b) c = char(gen());
  return b;
}

// Noon of 27/03/2026, local time.
time_t MadeAt() {
  struct tm tm {};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 27;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return mktime(&tm);
}

class RestoreListTest : public BkupTest {
 protected:
  std::string Source() const { return exchange::CBkup::BackupDest(drive); }

  // The company folder zipped as the companion zips it: every entry but
  // "sync", no trailer; its files last written at MadeAt().
  void CompanionArchive(const std::string& folder, const std::string& archive) {
    const std::string comp = plat::JoinPath(data, folder);
    const struct utimbuf when{MadeAt(), MadeAt()};
    for (const std::string& f : plat::ListFolder(comp, "*")) ASSERT_EQ(utime(plat::JoinPath(comp, f).c_str(), &when), 0);
    plat::MakePath(Source());
    exchange::ZipWriter zip;
    ASSERT_TRUE(zip.Create(plat::JoinPath(Source(), archive)));
    std::string failed;
    ASSERT_TRUE(exchange::ZipAddTree(zip, comp, "", [](const std::string& n) { return n == "sync"; }, [] {}, failed));
    ASSERT_TRUE(zip.Close(true));
  }
  // The trailer of an archive of the drive rewritten by `change`.
  void ChangeTrailer(const std::string& archive, const std::function<void(exchange::BkuInfo&)>& change) {
    const std::string path = plat::JoinPath(Source(), archive);
    std::string bytes = testing_support::ReadFileBytes(path);
    exchange::BkuInfo info;
    ASSERT_EQ(exchange::ReadBkuInfo(path, info), 1);
    change(info);
    info.Encode(reinterpret_cast<uint8_t*>(bytes.data()) + bytes.size() - 4 - exchange::BkuInfo::kSize);
    testing_support::WriteFileBytes(path, bytes);
  }
  // The row of `archive` in the list of the drive; empty when not listed.
  std::array<std::string, 5> Row(const std::string& archive) {
    exchange::RestoreList list;
    list.Fill(Source());
    for (int i = 0; i < list.List().VisibleCount(); ++i)
      if (list.ArchiveOf(list.List().IdAt(i)) == archive) {
        EXPECT_EQ(list.List().NameAt(i), list.InfoOf(list.List().IdAt(i)).name) << "sorted by another name";
        return exchange::RestoreRowTexts(archive, list.InfoOf(list.List().IdAt(i)));
      }
    return {};
  }
};

TEST_F(RestoreListTest, RowsAreWhatEachArchiveHolds) {
  const std::string vouchers = VoucherList({2, 9, 20}, 1);  // live the 3rd and 10th; the 21st deleted
  struct Case {
    const char* what;
    const char* folder;
    const char* header;  // the company name its header holds
    bool companion;      // zipped as the companion does, else backed up here
    std::string voulist, ballast;
    const char* trailerName;  // a trailer's name put in place of its own
    bool trailer2100;         // the trailer says data up to 2100
    const char* name;         // shown
    const char* upTo;
    int32_t firstMonth = 0;   // the month its books begin in, from the base year's January
  } cases[] = {
      {"own backup, a trailer claiming 2100", "LATE.cmp", "Late Traders", false, vouchers, "", nullptr, true,
       "Late Traders", "10/04/2007"},
      {"own backup, no vouchers: the header's date", "NOVOU.cmp", "Empty Traders", false, "", "", nullptr, true,
       "Empty Traders", "04/04/2007"},
      {"own backup, a trailer's name of lines", "LINES.cmp", "Lined Traders", false, "", "", "Evil\r\nName\x07", false,
       "Lined Traders", "04/04/2007"},
      {"a header's name with a tab and line breaks", "TABS.cmp", "\tTab\tand\n\nline\r\n", false, "", "", nullptr,
       false, "Tab and line", "04/04/2007"},
      // No vouchers, the header's date (a new company's January 1) before
      // its books begin: their first day.
      {"own backup, no vouchers, books beginning after the header's date", "LATER.cmp", "Later Traders", false, "",
       "", nullptr, false, "Later Traders", "01/07/2007", 30},
      // A voucher list past the bound is not inflated for the list: the
      // header's date stands, here and in the questions.
      {"own backup, a voucher list past the bound", "HUGE.cmp", "Huge Traders", false,
       VoucherList({2}) + std::string(exchange::restore::kMaxDatedVoucherBytes, '\0'), "", nullptr, false,
       "Huge Traders", "04/04/2007"},
      {"the companion's, small", "SMALL.cmp", "Small Stores", true, vouchers, "", nullptr, false, "Small Stores",
       "10/04/2007"},
      {"the companion's, its end read as a trailer", "BIG.cmp", "Big Stores", true, vouchers, Ballast(4200000), nullptr,
       false, "Big Stores", "10/04/2007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, std::string>> files;
    if (!c.voulist.empty()) files.push_back({"voulist", c.voulist});
    if (!c.ballast.empty()) files.push_back({"ballast", c.ballast});
    const std::string comp = MakeCompany(c.folder, c.header, files);
    if (c.firstMonth) {
      std::string hdr = testing_support::ReadFileBytes(plat::JoinPath(comp, "company"));
      plat::PutI32(reinterpret_cast<uint8_t*>(hdr.data()), 308, c.firstMonth);
      testing_support::WriteFileBytes(plat::JoinPath(comp, "company"), hdr);
    }
    const std::string archive = exchange::CBkup::Stem(c.folder) + ".bku";
    if (c.companion) {
      ASSERT_NO_FATAL_FAILURE(CompanionArchive(c.folder, archive));
    } else {
      ASSERT_EQ(BackUp(c.folder), 1);
      ASSERT_NO_FATAL_FAILURE(ChangeTrailer(archive, [&c](exchange::BkuInfo& i) {
        if (c.trailerName) i.name = c.trailerName;
        if (c.trailer2100) i.lastVouDate = ((2100 - i.baseYear) * 12) << 8;
      }));
    }
    if (!c.ballast.empty()) {
      exchange::BkuInfo read;
      ASSERT_EQ(exchange::ReadBkuInfo(plat::JoinPath(Source(), archive), read), 1) << "no short trailer to mislead";
      ASSERT_NE(read.backupTime, 0u) << "no backup time to mislead";
    }
    const std::array<std::string, 5> row = Row(archive);
    EXPECT_EQ(row[0], c.name);
    EXPECT_EQ(row[1], "2005-2007");
    EXPECT_EQ(row[2], c.upTo);
    // The date the restore's questions give, from the same company.
    EXPECT_EQ(row[2], exchange::DataUpTo(comp));
    EXPECT_EQ(row[3], exchange::CBkup::Stem(c.folder) + ".cmp");
    // The companion's when its files were last written; ours when the
    // trailer says.
    exchange::BkuInfo trailer;
    if (!c.companion) {
      ASSERT_EQ(exchange::ReadBkuInfo(plat::JoinPath(Source(), archive), trailer), 1);
    }
    EXPECT_EQ(row[4], c.companion ? "27/03/2026" : exchange::RestoreRowTexts(archive, trailer)[4]);
  }
}

TEST_F(RestoreListTest, OnlyArchivesOfACompanyAreListed) {
  MakeCompany("KEEP.cmp", "Kept Traders");
  ASSERT_EQ(BackUp("KEEP.cmp"), 1);
  // A zip of no company, with no trailer; a text; a zip whose header is cut.
  MakeCompany("NOHDR.cmp", "Gone", {{"acc", "accounts"}});
  plat::RemoveFile(plat::JoinPath(data, "NOHDR.cmp/company"));
  ASSERT_NO_FATAL_FAILURE(CompanionArchive("NOHDR.cmp", "NOHDR.bku"));
  MakeCompany("CUT.cmp", "Cut");
  testing_support::WriteFileBytes(plat::JoinPath(data, "CUT.cmp/company"), std::string(1000, 'c'));
  ASSERT_NO_FATAL_FAILURE(CompanionArchive("CUT.cmp", "CUT.bku"));
  testing_support::WriteFileBytes(plat::JoinPath(Source(), "TEXT.bku"), "some other kind of file");
  exchange::RestoreList list;
  ASSERT_EQ(list.Fill(Source()), 1);
  EXPECT_EQ(list.ArchiveOf(list.List().IdAt(0)), "KEEP.bku");
  EXPECT_EQ(list.List().NameAt(0), "Kept Traders");
}

// A zip ends with its end record and the comment it declares; one of ours
// ends with the trailer behind it.
TEST_F(RestoreListTest, WhetherAFileEndsAtItsZipsEnd) {
  MakeCompany("OWN.cmp", "Own");
  ASSERT_EQ(BackUp("OWN.cmp"), 1);
  ASSERT_NO_FATAL_FAILURE(CompanionArchive("OWN.cmp", "PLAIN.bku"));
  const std::string commented = plat::JoinPath(Source(), "COMMENT.bku");
  zipFile zf = zipOpen64(commented.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zf, nullptr);
  ASSERT_EQ(zipClose(zf, "a comment PK\x05\x06 inside"), ZIP_OK);
  testing_support::WriteFileBytes(plat::JoinPath(Source(), "TEXT.bku"), "PK\x05\x06 not really a zip");
  const struct {
    const char* file;
    bool ends;
  } cases[] = {{"OWN.bku", false}, {"PLAIN.bku", true}, {"COMMENT.bku", true}, {"TEXT.bku", false}, {"NONE.bku", false}};
  for (const auto& c : cases)
    EXPECT_EQ(exchange::EndsAtZipEnd(plat::JoinPath(Source(), c.file)), c.ends) << c.file;
}

TEST(ShownName, ControlCharactersGoRunsBecomeOneSpace) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"Plain Traders", "Plain Traders"},
               {"Two\r\nLines", "Two Lines"},
               {"\n\tLeading and trailing\x7F\x01", "Leading and trailing"},
               {"Keeps  two spaces", "Keeps  two spaces"},
               {"Caf\xE9 \x96 8-bit", "Caf\xE9 \x96 8-bit"}};
  for (const auto& c : cases) EXPECT_EQ(exchange::ShownName(c.name), c.shown) << c.name;
}

}  // namespace
}  // namespace bkup_test

namespace bkup_test {
namespace {

// Restored from the companion's archive: "made on 01/01/1970", and a name
// of two lines said on two lines. The message says when it was made and
// when its data ends as its row did, its name on one line.
TEST_F(RestoreListTest, RestoredMessageSaysWhatTheRowShowed) {
  const std::string comp = MakeCompany("ZIPD.cmp", "Zipped\r\nStores", {{"voulist", VoucherList({2, 9})}});
  ASSERT_NO_FATAL_FAILURE(CompanionArchive("ZIPD.cmp", "ZIPD.bku"));
  const std::array<std::string, 5> row = Row("ZIPD.bku");
  ASSERT_EQ(row[0], "Zipped Stores");
  ASSERT_EQ(row[2], "10/04/2007");
  ASSERT_EQ(row[4], "27/03/2026");
  ASSERT_EQ(bkup.RemoveDir(comp), 1);
  ui.archive = "ZIPD.bku";
  EXPECT_EQ(bkup.Restore(), 1);
  ASSERT_EQ(host.MessageIds(), std::vector<int>{kMsgRestored});
  EXPECT_EQ(host.seen().back().text, core::FormatMsgId(kMsgRestored, row[0], plat::JoinPath(Source(), "ZIPD.bku"),
                                                       row[4], row[2], comp));
}

// An archive of 200,000 entries kept the list inside one read until the
// whole of it was read (a million entries: 7 s before the dialog showed,
// Esc waiting). No archive is read past the slice's time: the first of a
// slice, which had all of it, is listed by its trailer's name without its
// details, the next waits for the next slice, and a chosen row is read whole
// by the restore. Its row showed empty Years and Backup Date though its
// trailer holds both: it shows what the trailer says.
TEST_F(RestoreListTest, ArchiveTooLargeToReadInASliceIsListedWithoutItsDetails) {
  const std::string huge = MakeCompany("HUGE.cmp", "Huge Traders");
  MakeCompany("SMALL.cmp", "Small Traders", {{"voulist", VoucherList({2, 9})}});
  ASSERT_EQ(BackUp("SMALL.cmp"), 1);
  exchange::BkuInfo trailer;
  trailer.name = "Huge Traders";
  trailer.baseYear = 2005;
  trailer.lastMonth = 27;
  trailer.backupTime = 1797595200;  // 18 December 2026, 12:00 UTC (17:30 in the tests' zone)
  testing_support::WriteFileBytes(
      plat::JoinPath(Source(), "HUGE.bku"),
      ManyEntriesArchive(200000, {{"company", testing_support::ReadFileBytes(huge + "/company")}}, trailer));
  using Clock = std::chrono::steady_clock;
  constexpr auto kSlice = std::chrono::milliseconds(40);
  const int64_t before = exchange::RestoreList::ArchivesRead();

  exchange::RestoreList list;
  list.Begin(Source());
  ASSERT_EQ(list.Total(), 2);
  const auto started = Clock::now();
  EXPECT_EQ(list.ReadFor(kSlice), 1);
  const auto slice = Clock::now() - started;
  ASSERT_EQ(list.List().VisibleCount(), 1);
  const int32_t slot = list.List().IdAt(0);
  EXPECT_TRUE(list.Unread(slot));
  EXPECT_EQ(list.ArchiveOf(slot), "HUGE.bku");
  EXPECT_EQ(list.RowTexts(slot), (std::array<std::string, 5>{"Huge Traders", "2005-2007", exchange::kReadWhenChosen,
                                                              "HUGE.cmp", "18/12/2026"}));
  EXPECT_EQ(list.ReadCount(), 1);
  // The next slice: the small archive, whole.
  EXPECT_EQ(list.ReadFor(kSlice), 1);
  EXPECT_TRUE(list.Done());
  ASSERT_EQ(list.List().VisibleCount(), 2);
  EXPECT_EQ(list.List().NameAt(1), "Small Traders");
  EXPECT_FALSE(list.Unread(list.List().IdAt(1)));
  EXPECT_EQ(list.RowTexts(list.List().IdAt(1))[2], "10/04/2007");
  EXPECT_EQ(exchange::RestoreList::ArchivesRead() - before, 2);

  // The huge archive read whole: what the slice gave up on.
  exchange::BkuInfo whole;
  const auto wholeStarted = Clock::now();
  ASSERT_EQ(exchange::ReadArchiveInfo(plat::JoinPath(Source(), "HUGE.bku"), whole), 1);
  const auto wholeRead = Clock::now() - wholeStarted;
  EXPECT_EQ(exchange::RestoreRowTexts("HUGE.bku", whole)[1], "2005-2007");
  EXPECT_LT(slice * 4, wholeRead) << "the slice read the archive whole";

  // A row listed so and chosen is read by the restore: its message says
  // what the archive holds, as a whole read of it lists it.
  ASSERT_TRUE(plat::RemoveFile(plat::JoinPath(Source(), "HUGE.bku")));
  exchange::RestoreList unread;
  unread.Begin(Source());
  EXPECT_EQ(unread.ReadFor(std::chrono::nanoseconds(0)), 1);
  ASSERT_EQ(unread.List().VisibleCount(), 1);
  EXPECT_TRUE(unread.Unread(unread.List().IdAt(0)));
  const std::array<std::string, 5> row = Row("SMALL.bku");
  ui.archive = "SMALL.bku";
  EXPECT_EQ(bkup.Restore(), 1);
  ASSERT_EQ(host.MessageIds(), std::vector<int>{kMsgRestored});
  EXPECT_EQ(host.seen().back().text, core::FormatMsgId(kMsgRestored, "Small Traders",
                                                       plat::JoinPath(Source(), "SMALL.bku"), row[4], row[2],
                                                       plat::JoinPath(data, "SMALL.cmp")));
}

}  // namespace
}  // namespace bkup_test
