// "Select Company to Restore" in korvo as its main builds it, driven by keys
// from the opening screen (Alt+R, Enter on the drive): an archive whose
// header says years no date can show, a backup folder of many archives, and
// a data folder chosen in Select Company before the restore.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "exchange/bkuinfo.h"
#include "exchange/bkup.h"
#include "exchange/restore_list.h"
#include "exchange/zipfile.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace restore_list_keys_test {

using testing_support::kAlt;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kOpenScreen = 110, kSelComp = 131, kDataPath = 311, kSelDrive = 198, kRestoreDlg = 352,
              kMessage = 188;
constexpr int kList = 1004, kCount = 2041;
constexpr int kMsgReading = 65118, kMsgRestored = 61321;

class RestoreListKeysTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    const char* home = getenv("HOME");
    savedHome_ = home ? home : "";
    hadHome_ = home != nullptr;
    setenv("HOME", home_.path().c_str(), 1);
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
    backups_ = plat::JoinPath(home_.path(), exchange::CBkup::kBackupFolder);
    plat::MakePath(backups_);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
    if (hadHome_) setenv("HOME", savedHome_.c_str(), 1);
    else unsetenv("HOME");
  }

  // A new company named `name`, closed, its folder's header changed by
  // `change`, backed up into the home folder's backup folder; its folder.
  std::string BackedUp(const std::string& name, const std::function<void(uint8_t* hdr)>& change = nullptr) {
    EXPECT_EQ(OpenNewCompany(name), 1);
    const std::string folder = core::Company().hdr.folder;
    core::Company().Close(0);
    const std::string dir = plat::JoinPath(core::Global().DataPath(), folder);
    if (change) {
      std::string hdr = ReadFileBytes(plat::JoinPath(dir, "company"));
      change(reinterpret_cast<uint8_t*>(hdr.data()));
      WriteFileBytes(plat::JoinPath(dir, "company"), hdr);
    }
    exchange::CBkup bkup;
    EXPECT_EQ(bkup.BackupComp(backups_, dir, exchange::CBkup::Stem(folder), folder, 1), 1);
    return folder;
  }

  // Select Drive: the home folder, where the backups are, taken with Enter
  // (removable media come first where there are any).
  void ExpectHomeChosenWithEnter() {
    script.Expect(kSelDrive, [this](DialogDriver& d) {
      ui::Dialog& g = d.dialog();
      int home = -1;
      for (int i = 0; i < g.GetCount(kList); ++i)
        if (g.GetItemText(kList, i) == home_.path()) home = i;
      ASSERT_GE(home, 0) << "the home folder is not offered";
      for (int at = g.GetCurSel(kList); at < home; ++at) d.Key(ui::kVkDown);
      for (int at = g.GetCurSel(kList); at > home; --at) d.Key(ui::kVkUp);
      d.Key(ui::kVkReturn);
      EXPECT_TRUE(d.Ended()) << "Enter on the drive list did nothing";
    });
  }

  // The opening screen: Alt+R restores (the screen stays), then Alt+Q
  // quits it.
  void RestoreThenQuit() {
    script.Expect(kOpenScreen, [](DialogDriver& d) {
      d.Key('R', kAlt);
      ASSERT_FALSE(d.Ended()) << "the opening screen ended with the restore";
      d.Key('Q', kAlt);
      EXPECT_TRUE(d.Ended());
    });
  }
  // The opening screen: Alt+S, which leaves it for Select Company.
  void SelectCompanyFromTheScreen() {
    script.Expect(kOpenScreen, [](DialogDriver& d) {
      d.Key('S', kAlt);
      EXPECT_TRUE(d.Ended());
    });
  }

  // The row of the restore list whose company is `name`; -1 when none.
  static int RowOf(DialogDriver& d, const std::string& name) {
    for (int r = 0; r < d.dialog().GetRowCount(kList); ++r)
      if (d.dialog().GetCell(kList, r, 0) == name) return r;
    return -1;
  }

  testing_support::TempDir home_;
  std::string backups_, savedHome_;
  bool hadHome_ = false;
  ModalScript script;
};

// An archive whose header gives base year and last month 2^31-1: the list
// showed "2147483647--1968526679" from an overflowing sum, and korvo built
// with the sanitizers stopped there. Its row says the years are out of
// range, and the program goes on.
TEST_F(RestoreListKeysTest, YearsOfMaxIntAreSaidOutOfRangeAndTheProgramGoesOn) {
  BackedUp("Damaged Years", [](uint8_t* hdr) {
    plat::PutI32(hdr, 300, 2147483647);  // base year
    plat::PutI32(hdr, 304, 2147483647);  // last month with books
  });
  BackedUp("Sound Years");
  RestoreThenQuit();
  ExpectHomeChosenWithEnter();
  script.Expect(kRestoreDlg, [](DialogDriver& d) {
    const int damaged = RowOf(d, "Damaged Years"), sound = RowOf(d, "Sound Years");
    ASSERT_GE(damaged, 0);
    ASSERT_GE(sound, 0);
    EXPECT_EQ(d.dialog().GetCell(kList, damaged, 1), "(years out of range)");
    EXPECT_EQ(d.dialog().GetCell(kList, damaged, 2), "(a date out of range)");
    EXPECT_TRUE(std::regex_match(d.dialog().GetCell(kList, sound, 1), std::regex("20[0-9][0-9]-20[0-9][0-9]")))
        << d.dialog().GetCell(kList, sound, 1);
    d.Key(ui::kVkEscape);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_FALSE(App().hooks.openingScreen());
}

// A company's backup with thousands of folders added (300,000 held korvo
// for minutes and planted them all in the company): chosen by keys, it is
// refused with words before anything is written, and the company of its
// folder stays byte for byte as it was.
TEST_F(RestoreListKeysTest, BackupOfMoreFoldersThanACompanyHoldsIsRefusedByKeysWithNothingWritten) {
  const std::string folder = BackedUp("Folder Traders");
  const std::string dir = plat::JoinPath(core::Global().DataPath(), folder);
  const std::string archive = plat::JoinPath(backups_, exchange::CBkup::Stem(folder) + ".bku");
  // The backup made again: the company's files, then the folders.
  exchange::ZipWriter zip;
  ASSERT_TRUE(zip.Create(archive, true));
  std::string failed;
  ASSERT_TRUE(exchange::ZipAddTree(
      zip, dir, "", [](const std::string& name) { return name == "sync"; }, [] {}, failed))
      << failed;
  const int folders = 3 * exchange::kMaxCompanyFolders;
  for (int i = 0; i < folders; ++i) ASSERT_TRUE(zip.AddFolder("d" + std::to_string(i)));
  ASSERT_TRUE(zip.Close());
  const auto before = bkup_test::Snapshot(core::Global().DataPath());

  std::string said;
  RestoreThenQuit();
  ExpectHomeChosenWithEnter();
  script.Expect(kRestoreDlg, [&](DialogDriver& d) {
    const int row = RowOf(d, "Folder Traders");
    ASSERT_GE(row, 0);
    for (int r = 0; r < row; ++r) d.Key(ui::kVkDown);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended());
  });
  script.Expect(kMessage, [&](DialogDriver& d) {
    said = d.Text(1008);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_FALSE(App().hooks.openingScreen());
  // A new company holds one folder, "autoimp": "d999/" is the 1,001st.
  EXPECT_EQ(said, core::FormatMsgId(65200, archive, std::to_string(exchange::kMaxCompanyFolders), "d999/"));
  EXPECT_EQ(bkup_test::Snapshot(core::Global().DataPath()), before);
}

// 500 archives in a backup folder: the dialog stayed blank until every one
// was read (500 of 125 KB: 91.7 s). The first rows show with the dialog,
// the rest come in as its timer reads them, the count says how far it is,
// and Esc ends it there: what was not read is never read.
TEST_F(RestoreListKeysTest, ManyArchivesShowTheirFirstRowsAndEscLeavesTheRestUnread) {
  constexpr int kArchives = 500;
  const std::string folder = BackedUp("Many Traders");
  // About 125 KB an archive: what deflate cannot shrink.
  const std::string dir = plat::JoinPath(core::Global().DataPath(), folder);
  std::string ballast(120 * 1024, '\0');
  uint32_t x = 2463534242u;
  for (char& c : ballast) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x);
  }
  WriteFileBytes(plat::JoinPath(dir, "ballast"), ballast);
  exchange::CBkup bkup;
  ASSERT_EQ(bkup.BackupComp(backups_, dir, exchange::CBkup::Stem(folder), folder, 1), 1);
  const std::string archive = plat::JoinPath(backups_, exchange::CBkup::Stem(folder) + ".bku");
  const std::string bytes = ReadFileBytes(archive);
  ASSERT_GT(bytes.size(), 120u * 1024);
  ASSERT_TRUE(plat::RemoveFile(archive));
  for (int i = 0; i < kArchives; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "M%03d.bku", i);
    WriteFileBytes(plat::JoinPath(backups_, name), bytes);
  }

  const int64_t before = exchange::RestoreList::ArchivesRead();
  int64_t readAtEsc = -1;
  RestoreThenQuit();
  ExpectHomeChosenWithEnter();
  script.Expect(kRestoreDlg, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    // As it first shows: rows already, not all read, and the count says so.
    const int shown = g.GetRowCount(kList);
    const int64_t read = exchange::RestoreList::ArchivesRead() - before;
    EXPECT_GT(shown, 0);
    EXPECT_LT(read, kArchives);
    EXPECT_EQ(shown, read) << "every archive read is a row";
    EXPECT_EQ(d.Text(kCount), core::FormatMsgId(kMsgReading, shown, int(read), kArchives));
    EXPECT_EQ(g.GetSelRow(kList), 0);
    // Its timer reads on while the person looks.
    for (int i = 0; i < 500 && exchange::RestoreList::ArchivesRead() - before == read; ++i) d.Pump(0);
    const int64_t later = exchange::RestoreList::ArchivesRead() - before;
    EXPECT_GT(later, read);
    EXPECT_EQ(g.GetRowCount(kList), later);
    ASSERT_LT(later, kArchives) << "the test needs archives still to read";
    EXPECT_EQ(g.GetSelRow(kList), 0) << "the row chosen stays chosen";
    d.Key(ui::kVkEscape);
    EXPECT_TRUE(d.Ended());
    readAtEsc = exchange::RestoreList::ArchivesRead() - before;
  });
  EXPECT_FALSE(App().hooks.openingScreen());
  ASSERT_GT(readAtEsc, 0);
  EXPECT_LT(readAtEsc, kArchives);
  EXPECT_EQ(exchange::RestoreList::ArchivesRead() - before, readAtEsc) << "read after Esc";
}

// An archive of very many entries (a million: 90 MB) kept the list inside
// one read for seconds before the dialog showed, Esc waiting. The dialog
// shows after one slice, that archive listed by its name with what its
// trailer says (its years and backup date, which it showed empty) and
// "read when chosen" for its data, and the archives after it are read by
// the timer as usual.
TEST_F(RestoreListKeysTest, ArchiveOfVeryManyEntriesIsListedWithoutItsDetailsAtOnce) {
  BackedUp("Sound Traders");
  const std::string huge = BackedUp("Huge Traders");
  const std::string hugeBku = plat::JoinPath(backups_, exchange::CBkup::Stem(huge) + ".bku");
  exchange::BkuInfo trailer;
  ASSERT_EQ(exchange::ReadBkuInfo(hugeBku, trailer), 1);
  ASSERT_TRUE(plat::RemoveFile(hugeBku));
  // Read first: its file name comes first.
  WriteFileBytes(plat::JoinPath(backups_, "AAHUGE.bku"),
                 bkup_test::ManyEntriesArchive(
                     200000,
                     {{"company", ReadFileBytes(plat::JoinPath(plat::JoinPath(core::Global().DataPath(), huge), "company"))}},
                     trailer));
  RestoreThenQuit();
  ExpectHomeChosenWithEnter();
  script.Expect(kRestoreDlg, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    const int row = RowOf(d, "Huge Traders");
    ASSERT_GE(row, 0);
    // What its trailer says: the years and the backup date.
    EXPECT_EQ(g.GetCell(kList, row, 1), exchange::YearsWords(trailer.baseYear, trailer.lastMonth));
    EXPECT_EQ(g.GetCell(kList, row, 2), exchange::kReadWhenChosen);
    EXPECT_EQ(g.GetCell(kList, row, 3), "AAHUGE.cmp");
    EXPECT_TRUE(std::regex_match(g.GetCell(kList, row, 4), std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4}")))
        << g.GetCell(kList, row, 4);
    for (int i = 0; i < 500 && g.GetRowCount(kList) < 2; ++i) d.Pump(0);
    ASSERT_EQ(g.GetRowCount(kList), 2);
    const int sound = RowOf(d, "Sound Traders");
    ASSERT_GE(sound, 0);
    EXPECT_TRUE(std::regex_match(g.GetCell(kList, sound, 2), std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4}")))
        << g.GetCell(kList, sound, 2);
    d.Key(ui::kVkEscape);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_FALSE(App().hooks.openingScreen());
}

// A row chosen (Down) while the timer still reads: archives read later
// whose companies sort before it moved the choice to another archive, as
// the row chosen was looked up in the list already sorted again, so Enter
// restored an archive the person never chose.
TEST_F(RestoreListKeysTest, RowChosenBeforeTheRestArriveStaysThatArchive) {
  constexpr int kFirst = 200, kArchives = 500;
  const std::string middle = BackedUp("Middle Traders"), early = BackedUp("Early Traders");
  // About 125 KB an archive, as in a folder of real backups.
  auto take = [this](const std::string& folder) {
    const std::string dir = plat::JoinPath(core::Global().DataPath(), folder);
    std::string ballast(120 * 1024, '\0');
    uint32_t x = 2463534242u;
    for (char& c : ballast) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      c = char(x);
    }
    WriteFileBytes(plat::JoinPath(dir, "ballast"), ballast);
    exchange::CBkup bkup;
    EXPECT_EQ(bkup.BackupComp(backups_, dir, exchange::CBkup::Stem(folder), folder, 1), 1);
    const std::string path = plat::JoinPath(backups_, exchange::CBkup::Stem(folder) + ".bku");
    std::string bytes = ReadFileBytes(path);
    EXPECT_TRUE(plat::RemoveFile(path));
    return bytes;
  };
  const std::string middleBytes = take(middle), earlyBytes = take(early);
  // Listed by file name: Middle's copies are read first, Early's, which
  // sort before them, after.
  for (int i = 0; i < kArchives; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%03d.bku", i < kFirst ? 'A' : 'B', i);
    WriteFileBytes(plat::JoinPath(backups_, name), i < kFirst ? middleBytes : earlyBytes);
  }
  RestoreThenQuit();
  ExpectHomeChosenWithEnter();
  script.Expect(kRestoreDlg, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    ASSERT_GE(g.GetRowCount(kList), 2);
    ASSERT_LT(g.GetRowCount(kList), kFirst) << "the test needs archives still to read";
    ASSERT_EQ(g.GetSelRow(kList), 0);
    // The second row as shown, one of Middle's copies, chosen with Down.
    const std::string chosen = g.GetCell(kList, 1, 3);
    ASSERT_EQ(g.GetCell(kList, 1, 0), "Middle Traders");
    d.Key(ui::kVkDown);
    for (int i = 0; i < 5000 && g.GetRowCount(kList) < kArchives; ++i) d.Pump(0);
    ASSERT_EQ(g.GetRowCount(kList), kArchives);
    const int now = g.GetSelRow(kList);
    ASSERT_GE(now, 0);
    EXPECT_EQ(g.GetCell(kList, now, 0), "Middle Traders");
    EXPECT_EQ(g.GetCell(kList, now, 3), chosen) << "the choice moved to another archive";
    d.Key(ui::kVkEscape);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_FALSE(App().hooks.openingScreen());
}

// A data folder chosen in Select Company (Change, added, set as default)
// and Select Company left with Esc: the restore from the opening screen
// went to the data folder of the start, and Select Company showed its list
// without its column headers once the folder changed. A company without
// vouchers was dated 01/04 in the restore list and not at all in Select
// Company; both give one date.
TEST_F(RestoreListKeysTest, RestoreGoesToTheDataFolderChosenInSelectCompany) {
  const std::string folder = BackedUp("Empty Traders");
  const std::string started = core::Global().DataPath();
  testing_support::TempDir other;
  std::string listedUpTo = "(not listed)", restoreUpTo = "(not listed)";
  // Select Company on `path`: the company's date there into `upTo`; with
  // `change`, Alt+C first changes the folder.
  auto selectCompany = [&](const std::string& path, std::string* upTo, bool change) {
    script.Expect(kSelComp, [&, path, upTo, change](DialogDriver& d) {
      ui::Dialog& g = d.dialog();
      if (change) {
        d.Key('C', kAlt);
        EXPECT_TRUE(g.IsHeaderShown(kList)) << "the column headers after the folder changed";
      }
      EXPECT_EQ(d.Text(1169), path);
      EXPECT_TRUE(g.IsHeaderShown(kList));
      for (int r = 0; r < g.GetRowCount(kList); ++r)
        if (g.GetCell(kList, r, 1) == "Empty Traders") *upTo = g.GetCell(kList, r, 3);
      d.Key(ui::kVkEscape);
      EXPECT_TRUE(d.Ended());
    });
  };
  // Select Company on the folder of the start: the company's date.
  SelectCompanyFromTheScreen();
  selectCompany(started, &listedUpTo, false);
  EXPECT_TRUE(App().hooks.openingScreen());
  // Again, Change: the other folder added, set as default, taken with OK;
  // Select Company then left with Esc.
  std::string inOther = "(not listed)";
  SelectCompanyFromTheScreen();
  selectCompany(other.path(), &inOther, true);
  script.Expect(kDataPath, [&](DialogDriver& d) {
    d.Key('P', kAlt);
    d.Type(other.path());
    d.Key('A', kAlt);
    d.Key('S', kAlt);
    EXPECT_EQ(d.Text(1449), other.path());
    testing_support::Ok(d);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_TRUE(App().hooks.openingScreen());
  // Restore: the archive's row, Enter, and what is said of it.
  RestoreThenQuit();
  ExpectHomeChosenWithEnter();
  script.Expect(kRestoreDlg, [&](DialogDriver& d) {
    const int row = RowOf(d, "Empty Traders");
    ASSERT_GE(row, 0);
    restoreUpTo = d.dialog().GetCell(kList, row, 2);
    for (int r = 0; r < row; ++r) d.Key(ui::kVkDown);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended());
  });
  script.Expect(kMessage, [&](DialogDriver& d) {
    EXPECT_NE(d.Text(1008).find(plat::JoinPath(other.path(), folder)), std::string::npos) << d.Text(1008);
    d.Key(ui::kVkReturn);
  });
  EXPECT_FALSE(App().hooks.openingScreen());
  // Select Company on the folder chosen: the company restored there.
  std::string inOtherAfter = "(not listed)";
  SelectCompanyFromTheScreen();
  selectCompany(other.path(), &inOtherAfter, false);
  EXPECT_TRUE(App().hooks.openingScreen());
  EXPECT_EQ(inOther, "(not listed)");
  EXPECT_NE(listedUpTo, "");
  EXPECT_EQ(restoreUpTo, listedUpTo);
  EXPECT_EQ(inOtherAfter, listedUpTo);
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(plat::JoinPath(other.path(), folder), "company")));
  EXPECT_EQ(core::Global().DataPath(), other.path());
}

}  // namespace restore_list_keys_test
