// Backup and restore in korvo as its main builds it, by keys as a person
// does: a backup that worked and a restore that worked said nothing, and on
// a machine with one disk the drive list offered only "/", where a user who
// is not root cannot write. The home folder is offered (first on this
// machine, chosen with Enter), and each success says what it did.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "exchange/bkup.h"
#include "exchange/bkuinfo.h"
#include "exchange/restore_info.h"
#include "exchange/restore_list.h"
#include "ids/commands.h"
#include "model/vouchers/store/voulist.h"
#include "testdata/books_gen.h"
#include "browsers/ui/browsedlg.h"
#include "companion/backup_service.h"
#include "core/company/comphdr.h"
#include "platform/sys/drives.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/run_tool.h"

namespace backup_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr int kSelDrive = 198, kRestoreDlg = 352, kMessage = 188;

class BackupByKeysTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    const char* home = getenv("HOME");
    savedHome_ = home ? home : "";
    hadHome_ = home != nullptr;
    setenv("HOME", home_.path().c_str(), 1);
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
    if (hadHome_) setenv("HOME", savedHome_.c_str(), 1);
    else unsetenv("HOME");
  }
  // Select Drive: the home folder is offered and chosen already, as the
  // first place a user can write on a machine without removable media;
  // Enter takes it.
  void ExpectHomeChosenWithEnter(const std::string& prompt) {
    script.Expect(kSelDrive, [this, prompt](DialogDriver& d) {
      EXPECT_EQ(d.Text(1008), prompt);
      ui::Dialog& g = d.dialog();
      int home = -1;
      for (int i = 0; i < g.GetCount(1004); ++i)
        if (g.GetItemText(1004, i) == home_.path()) home = i;
      ASSERT_GE(home, 0) << "the home folder is not offered";
      // Removable media come first where there are any; else the home folder.
      bool removable = false;
      for (const plat::Drive& drive : plat::ListDrives()) removable |= drive.type == plat::DriveType::kRemovable;
      if (!removable) {
        EXPECT_EQ(g.GetCurSel(1004), home);
      }
      EXPECT_EQ(d.FocusId(), 1004);
      for (int at = g.GetCurSel(1004); at < home; ++at) d.Key(ui::kVkDown);
      for (int at = g.GetCurSel(1004); at > home; --at) d.Key(ui::kVkUp);
      d.Key(ui::kVkReturn);
      EXPECT_TRUE(d.Ended()) << "Enter on the drive list did nothing";
    });
  }
  // A new company, open: its folder, archive stem, folder path and the
  // archive a backup to the home folder writes.
  struct NewCompany {
    std::string folder, stem, dir, archive;
  };
  void OpenNew(const std::string& name, NewCompany& out) {
    ASSERT_EQ(OpenNewCompany(name), 1);
    out.folder = core::Company().hdr.folder;
    out.stem = exchange::CBkup::Stem(out.folder);
    out.dir = plat::JoinPath(core::Global().DataPath(), out.folder);
    out.archive = home_ / ("KORVO901.BKU/" + out.stem + ".bku");
  }
  // The program's message box shows `text`; Enter presses its OK.
  void ExpectSaid(const std::string& text) {
    script.Expect(kMessage, [text](DialogDriver& d) {
      EXPECT_EQ(d.Text(1008), text);
      d.Key(ui::kVkReturn);
      EXPECT_TRUE(d.Ended());
    });
  }

  testing_support::TempDir home_;
  std::string savedHome_;
  bool hadHome_ = false;
  ModalScript script;
};

TEST_F(BackupByKeysTest, SuccessfulBackupAndRestoreSaidNothing) {
  NewCompany company;
  ASSERT_NO_FATAL_FAILURE(OpenNew("Keyed Traders", company));
  const auto& [folder, stem, dir, archive] = company;

  // Company > Backup Company Data ...
  const int backup = MenuCommand({"Company", "Backup Company Data ..."});
  ASSERT_NE(backup, 0);
  ExpectHomeChosenWithEnter("Select Drive to Backup Data To\n(The backup will be created in KORVO901.BKU directory)");
  ExpectSaid(core::FormatMsgId(61320, "Keyed Traders", archive));
  ASSERT_TRUE(App().Commands().Run(backup));
  ASSERT_TRUE(core::Company().isOpen) << "the company was not opened again";
  std::string out;
  EXPECT_EQ(testing_support::RunTool({"unzip", "-tq", archive}, out), 0) << out;
  exchange::BkuInfo info;
  ASSERT_EQ(exchange::ReadArchiveInfo(archive, info), 1);
  EXPECT_EQ(info.name, "Keyed Traders");

  // A file made after the backup; the restore brings back the folder as
  // the backup holds it. Another company is open meanwhile.
  testing_support::WriteFileBytes(plat::JoinPath(dir, "after.txt"), "made after the backup");
  ASSERT_EQ(OpenNewCompany("Other Stores"), 1);

  // Company > Restore Company Data ...: the drive, then the archive's row.
  const int restore = MenuCommand({"Company", "Restore Company Data ..."});
  ASSERT_NE(restore, 0);
  ExpectHomeChosenWithEnter("Select Drive to Restore Data From\n(The data will be restored from KORVO901.BKU directory)");
  script.Expect(kRestoreDlg, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Keyed Traders");
    d.Focus(1004);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended());
  });
  const std::array<std::string, 5> row = exchange::RestoreRowTexts(stem + ".bku", info);
  ExpectSaid(core::FormatMsgId(61321, "Keyed Traders", archive, row[4], row[2], dir));
  ASSERT_TRUE(App().Commands().Run(restore));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(dir, "after.txt")));
  const std::string unzipped = home_ / "unzipped";
  ASSERT_EQ(testing_support::RunTool({"unzip", "-q", archive, "company", "-d", unzipped}, out), 0) << out;
  EXPECT_EQ(testing_support::ReadFileBytes(plat::JoinPath(dir, "company")),
            testing_support::ReadFileBytes(unzipped + "/company"));
  EXPECT_EQ(core::Company().hdr.name, "Other Stores");  // the open company stays open

  // The restored company opens.
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_EQ(core::Company().hdr.name, "Keyed Traders");
}

// A backup whose company its first open changes (a file waiting in
// "autoimp" that the open imports unseen): the restore shows what would
// change and asks; Enter answers No and leaves the company there as it
// was; Alt+Y restores the company as its first open makes it.
TEST_F(BackupByKeysTest, RestoreThatItsFirstOpenWouldChangeAsksAndEnterKeepsTheCompany) {
  NewCompany company;
  ASSERT_NO_FATAL_FAILURE(OpenNew("Waiting Traders", company));
  const auto& [folder, stem, dir, archive] = company;
  core::Company().Close(0);
  const std::string waiting = plat::JoinPath(dir, "autoimp/waiting.imp");
  testing_support::WriteFileBytes(
      waiting, "AccBeg Cmd\n  Name Str Imported Later\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n");
  exchange::CBkup bkup;
  plat::MakePath(home_ / "KORVO901.BKU");
  ASSERT_EQ(bkup.BackupComp(home_ / "KORVO901.BKU", dir, stem, folder, 1), 1);
  exchange::BkuInfo info;
  ASSERT_EQ(exchange::ReadArchiveInfo(archive, info), 1);
  plat::RemoveFile(waiting);
  const auto before = bkup_test::Snapshot(dir);
  ASSERT_EQ(OpenNewCompany("Other Stores"), 1);

  const int restore = MenuCommand({"Company", "Restore Company Data ..."});
  ASSERT_NE(restore, 0);
  auto chooseArchive = [this] {
    ExpectHomeChosenWithEnter(
        "Select Drive to Restore Data From\n(The data will be restored from KORVO901.BKU directory)");
    script.Expect(kRestoreDlg, [](DialogDriver& d) {
      d.Focus(1004);
      d.Key(ui::kVkReturn);
    });
  };
  // First what would run by itself at the open: the waiting import, named.
  auto askedRuns = [](DialogDriver& d) {
    const std::string text = d.Text(1008);
    EXPECT_NE(text.find("Waiting Traders"), std::string::npos) << text;
    EXPECT_NE(text.find("waiting.imp"), std::string::npos) << text;
  };
  chooseArchive();
  script.Expect(kMessage, [&](DialogDriver& d) {
    askedRuns(d);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(App().Commands().Run(restore));
  EXPECT_EQ(bkup_test::Snapshot(dir), before);

  // Yes to that, then what the open changes, in a person's words.
  chooseArchive();
  script.Expect(kMessage, [&](DialogDriver& d) {
    askedRuns(d);
    testing_support::AltKey(d, 'Y');
    EXPECT_TRUE(d.Ended());
  });
  script.Expect(kMessage, [&](DialogDriver& d) {
    const std::string text = d.Text(1008);
    EXPECT_NE(text.find("party 'Imported Later' added"), std::string::npos) << text;
    EXPECT_NE(text.find("the import file 'autoimp/waiting.imp' removed"), std::string::npos) << text;
    testing_support::AltKey(d, 'Y');
    EXPECT_TRUE(d.Ended());
  });
  const std::array<std::string, 5> row = exchange::RestoreRowTexts(stem + ".bku", info);
  ExpectSaid(core::FormatMsgId(61321, "Waiting Traders", archive, row[4], row[2], dir));
  ASSERT_TRUE(App().Commands().Run(restore));
  EXPECT_FALSE(plat::FileExists(waiting));
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_GE(model::AccList().FindByName("Imported Later", 0), 0);
}

// A contra of 777.00 waiting in "autoimp" of a company whose user 0 may
// only read and whose user 1 is its administrator: the restore said the
// backup does not open as it was backed up (the check imported as user 0,
// whose rights refused the voucher). Restored into an empty folder by keys:
// the question names the waiting file; Enter restores nothing; Alt+Y to
// each question restores it, and opened as user 1 it holds the voucher.
TEST_F(BackupByKeysTest, WaitingImportBehindUserZerosRightsRestoresByKeys) {
  NewCompany company;
  ASSERT_NO_FATAL_FAILURE(OpenNew("Guarded Traders", company));
  const auto& [folder, stem, dir, archive] = company;
  core::CompHdr& h = core::Company().hdr;
  h.users[1] = h.users[0];
  h.users[1].name = "Boss";
  core::ApplyPreset(h.users[0], core::kPresetReadOnly);
  core::Company().Close(0);
  testing_support::WriteFileBytes(
      plat::JoinPath(dir, "autoimp/contra.imp"),
      "AccBeg Cmd\n  Name Str Imported Bank\n  ParentGrp Grp Bank Accounts\nAccEnd Cmd\n"
      "VouBeg Cmd\n  Date Date 05/04/2025\n  Voutype vtype Contra\n"
      "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 777.0000\n  AccSplEnd Cmd\n"
      "  AccSplBeg Cmd\n    Acc Acc Imported Bank\n    Amt Amt -777.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n");
  exchange::CBkup bkup;
  plat::MakePath(home_ / "KORVO901.BKU");
  ASSERT_EQ(bkup.BackupComp(home_ / "KORVO901.BKU", dir, stem, folder, 1), 1);
  ASSERT_EQ(bkup.RemoveDir(dir), 1);
  ASSERT_EQ(OpenNewCompany("Other Stores"), 1);
  const std::string data = core::Global().DataPath();
  const auto before = bkup_test::Snapshot(data);

  const int restore = MenuCommand({"Company", "Restore Company Data ..."});
  ASSERT_NE(restore, 0);
  auto chooseArchive = [this] {
    ExpectHomeChosenWithEnter(
        "Select Drive to Restore Data From\n(The data will be restored from KORVO901.BKU directory)");
    script.Expect(kRestoreDlg, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Guarded Traders");
      d.Focus(1004);
      d.Key(ui::kVkReturn);
    });
  };
  auto askedRuns = [](DialogDriver& d) {
    const std::string text = d.Text(1008);
    EXPECT_NE(text.find("The company 'Guarded Traders' in the backup carries what runs by itself"), std::string::npos)
        << text;
    EXPECT_NE(text.find("1 file waiting to be imported into its books at its first open: 'contra.imp'."),
              std::string::npos)
        << text;
  };
  chooseArchive();
  script.Expect(kMessage, [&](DialogDriver& d) {
    askedRuns(d);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(App().Commands().Run(restore));
  EXPECT_EQ(bkup_test::Snapshot(data), before);
  EXPECT_FALSE(plat::FileExists(dir));

  chooseArchive();
  script.Expect(kMessage, [&](DialogDriver& d) {
    askedRuns(d);
    testing_support::AltKey(d, 'Y');
    EXPECT_TRUE(d.Ended());
  });
  script.Expect(kMessage, [](DialogDriver& d) {
    const std::string text = d.Text(1008);
    EXPECT_NE(text.find("Imported Bank"), std::string::npos) << text;
    EXPECT_NE(text.find("777.00"), std::string::npos) << text;
    testing_support::AltKey(d, 'Y');
    EXPECT_TRUE(d.Ended());
  });
  script.Expect(kMessage, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1008).rfind("The company 'Guarded Traders' was restored", 0), 0u) << d.Text(1008);
    d.Key(ui::kVkReturn);
  });
  ASSERT_TRUE(App().Commands().Run(restore));
  EXPECT_EQ(plat::ListFolder(plat::JoinPath(dir, "autoimp"), "*"), std::vector<std::string>{});
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder, {.user = 1}), 1);
  ASSERT_EQ(model::VouList().VouCount(), 1);
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(0, v, model::kVpAll), 1);
  EXPECT_EQ(v.hdr.type, model::kVtContra);
  ASSERT_EQ(v.hdr.cASplit, 2);
  EXPECT_EQ(v.lines[0].amt, 777.0);
  EXPECT_EQ(v.lines[1].acc, model::AccList().FindByName("Imported Bank", 0));
}

// An archive the companion made (a plain zip with no trailer) where the
// restore finds backups: listed and said to be "made on 01/01/1970". It is
// dated by what it holds, and the list and the restored message give the
// same dates.
TEST_F(BackupByKeysTest, CompanionsArchiveIsDatedByWhatItHolds) {
  NewCompany company;
  ASSERT_NO_FATAL_FAILURE(OpenNew("Companion Traders", company));
  const auto& [folder, stem, dir, archive] = company;
  {
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    const int rent = bookgen::AddLedgerAccount("Rent", model::kGrpExpIndirect);
    const int capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
    section.End();
    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtJournal;
    v.hdr.date = core::MakeDate(core::Company().hdr.firstMonth, 6);
    v.hdr.next = -1;
    bookgen::VouGen::Line(v, rent, 250);
    bookgen::VouGen::Line(v, capital, -250);
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  }
  const int32_t month = core::Company().hdr.firstMonth;
  const std::string upTo = exchange::FormatDmy(6, month % 12 + 1, core::Company().hdr.bookStart + month / 12, 0);
  core::Company().Close(0);
  const std::string data = core::Global().DataPath();
  const std::time_t now = std::time(nullptr);
  companion::BackupService service(home_ / "tamsel", std::vector<std::string>{data}, home_ / "KORVO901.KBK");
  ASSERT_EQ(service.BackupCompany(data, folder, now), companion::BackupService::kDone);
  std::tm day{};
  localtime_r(&now, &day);
  const std::string made = plat::JoinPath(service.ArchiveFolder(data, stem), companion::DayArchiveName(stem, day));
  plat::MakePath(home_ / "KORVO901.BKU");
  ASSERT_TRUE(plat::CopyWholeFile(made, archive, false));
  ASSERT_EQ(exchange::CBkup().RemoveDir(dir), 1);
  ASSERT_EQ(OpenNewCompany("Other Stores"), 1);
  const std::string today = exchange::FormatDmy(day.tm_mday, day.tm_mon + 1, day.tm_year + 1900, 0);

  const int restore = MenuCommand({"Company", "Restore Company Data ..."});
  ASSERT_NE(restore, 0);
  ExpectHomeChosenWithEnter("Select Drive to Restore Data From\n(The data will be restored from KORVO901.BKU directory)");
  script.Expect(kRestoreDlg, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Companion Traders");
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 2), upTo);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 4), today);
    d.Focus(1004);
    d.Key(ui::kVkReturn);
  });
  ExpectSaid(core::FormatMsgId(61321, "Companion Traders", archive, today, upTo, dir));
  ASSERT_TRUE(App().Commands().Run(restore));
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_EQ(model::VouList().VouCount(), 1);
}

// Work done after a backup, whatever its date, is lost by the restore: in
// the program, a voucher dated before the backup's last voucher date
// entered after it, one changed and one deleted, and an archive whose
// trailer claims data up to 2100, were restored without a word. The
// question names the voucher; Enter answers No and every file of the
// company stays as it was; Alt+Y brings back the backup's books.
struct KeyedWork {
  const char* name;
  const char* done;
  bool laterTrailer;
};

class RestoreWorkByKeysTest : public BackupByKeysTest, public testing::WithParamInterface<KeyedWork> {
 protected:
  void Journal(int day, double amt) {
    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtJournal;
    v.hdr.date = core::MakeDate(core::Company().hdr.firstMonth, day);
    v.hdr.next = -1;
    bookgen::VouGen::Line(v, rent, amt);
    bookgen::VouGen::Line(v, capital, -amt);
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  }
  // Browsers > Registers > Day Book, Ctrl+PgUp to the first row and `down`
  // rows on, `onRow` there; `then` expects what that opens; the Day Book,
  // shown again after the change, is left with Esc.
  void OnDayBookRow(int down, const std::function<void(DialogDriver&)>& onRow, const std::function<void()>& then) {
    const int dayBook = MenuCommand({"Browsers", "Registers", "Day Book"});
    ASSERT_NE(dayBook, 0);
    script.Expect(kDayBook, [down, onRow](DialogDriver& d) {
      ASSERT_EQ(browsers::BrowseDlg().RowCount(), 3);
      d.Key(ui::kVkPrior, testing_support::kCtrl);
      for (int i = 0; i < down; ++i) d.Key(ui::kVkDown);
      onRow(d);
    });
    then();
    script.Expect(kDayBook, [](DialogDriver& d) { testing_support::Esc(d); });
    ASSERT_TRUE(App().Commands().Run(dayBook));
  }
  // The Journal of the 1st opened from the Day Book with Enter; its first
  // line chosen in the list and changed with Modify to 175, Yes to the
  // question whether the second follows.
  void ChangeFirstJournalTo175ByKeys() {
    OnDayBookRow(0, [](DialogDriver& d) { testing_support::Enter(d); }, [this] {
      script.Expect(kVoucher, [](DialogDriver& d) {
        ASSERT_EQ(d.dialog().GetRowCount(1004), 2);
        d.Focus(1004);
        d.Key(ui::kVkHome);
        testing_support::AltKey(d, 'M');  // Modify
        d.Pump(100);
        EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "175.00");
        EXPECT_EQ(d.dialog().GetCell(1004, 1, 2), "175.00");
        testing_support::Ok(d);
      });
      script.Expect(kLine, [](DialogDriver& l) {
        EXPECT_EQ(l.Text(1044), "Rent");
        testing_support::AltKey(l, 'M');
        l.Type("175");
        testing_support::Ok(l);
      });
      script.Expect(kMessage, [](DialogDriver& m) {
        EXPECT_EQ(m.Text(1008), "Do you want to change the amount of the second entry ?");
        testing_support::AltKey(m, 'Y');
      });
      script.Expect(kMessage, [](DialogDriver& m) { testing_support::AltKey(m, 'Y'); });  // Accept the information?
    });
  }
  // The Journal of the 2nd chosen in the Day Book, deleted with the
  // toolbar's Delete, Yes to its question.
  void DeleteSecondJournalByKeys() {
    OnDayBookRow(1, [](DialogDriver& d) { d.PressTool(cmdid::browser::DeleteVoucher); }, [this] {
      script.Expect(kMessage, [](DialogDriver& m) {
        EXPECT_NE(m.Text(1008).find("the selected voucher"), std::string::npos) << m.Text(1008);
        testing_support::AltKey(m, 'Y');
      });
    });
  }

  static constexpr int kDayBook = 134, kVoucher = 141, kLine = 143;
  int rent = -1, capital = -1;
  // Company > Backup Company Data ... by keys to `archive`; its trailer's
  // last voucher date pushed far on where the case asks.
  void BackUpByKeys(const std::string& archive) {
    // Company > Backup Company Data ...
    const int backup = MenuCommand({"Company", "Backup Company Data ..."});
    ASSERT_NE(backup, 0);
    ExpectHomeChosenWithEnter("Select Drive to Backup Data To\n(The backup will be created in KORVO901.BKU directory)");
    ExpectSaid(core::FormatMsgId(61320, "Later Traders", archive));
    ASSERT_TRUE(App().Commands().Run(backup));
    ASSERT_EQ(exchange::ReadBkuInfo(archive, info), 1);
    if (GetParam().laterTrailer) {
      std::string bytes = testing_support::ReadFileBytes(archive);
      exchange::BkuInfo late = info;
      late.lastVouDate = ((2100 - late.baseYear) * 12) << 8;
      late.Encode(reinterpret_cast<uint8_t*>(bytes.data()) + bytes.size() - 4 - exchange::BkuInfo::kSize);
      testing_support::WriteFileBytes(archive, bytes);
  }
  }

  // A day of the company's first month as the backup writes dates.
  std::string DateOf(int day) const {
    return exchange::FormatDmy(day, month % 12 + 1, info.baseYear + month / 12, info.dateFormat);
  }

  // A Journal entered by keys as a person does (Vouchers, Journal, its date
  // typed, a line of Rent for 50 and one of Capital), dated the 2nd.
  void EnterJournalByKeys() {
    auto date = [this](int day) { return DateOf(day); };
    constexpr int kVouchers = 183, kVoucher = 141, kLine = 143;
    script.Expect(kVouchers, [](DialogDriver& d) {
      testing_support::AltKey(d, 'J');  // Journal
      d.Key(ui::kVkEscape);
    });
    script.Expect(kVoucher, [&](DialogDriver& d) {
      testing_support::AltKey(d, 'E');
      d.Type(date(2));
      script.Expect(kLine, [](DialogDriver& l) {
        l.Type("Rent");
        l.Key(ui::kVkReturn);
        testing_support::AltKey(l, 'M');
        l.Type("50");
        testing_support::Ok(l);
      });
      testing_support::AltKey(d, 'A');
      script.Expect(kLine, [](DialogDriver& l) {
        l.Type("Capital");
        l.Key(ui::kVkReturn);
        testing_support::Ok(l);
      });
      testing_support::AltKey(d, 'A');
      EXPECT_EQ(d.dialog().GetRowCount(1004), 2);
      script.Expect(kMessage, [](DialogDriver& m) { testing_support::AltKey(m, 'Y'); });  // Accept the information?
      testing_support::Ok(d);
    });
    ASSERT_TRUE(App().Commands().Run(32776));  // Vouchers
    ASSERT_EQ(model::VouList().VouCount(), 4) << "the Journal was not entered";
  }

  // The work done after the backup, as stored: voucher `id` read as `v`.
  void WorkStored(const std::string& done, int32_t id, const model::CVoucher& v) {
    if (done == "entered") {
      EXPECT_EQ(v.hdr.date, core::MakeDate(month, 2)) << "the typed date was not taken";
      ASSERT_EQ(v.hdr.cASplit, 2);
      EXPECT_EQ(v.lines[0].acc, rent);
      EXPECT_EQ(v.lines[0].amt, 50.0);
    }
    if (done == "changed") ChangeFirstJournalTo175ByKeys();
    if (done == "deleted") DeleteSecondJournalByKeys();
    if (done == "changed") {
      model::CVoucher now(0);
      ASSERT_EQ(model::VouList().Read(id, now, model::kVpAll), 1);
      ASSERT_EQ(now.hdr.cASplit, 2);
      EXPECT_EQ(now.lines[0].amt, 175.0) << "the change was not stored";
      EXPECT_EQ(now.lines[1].amt, -175.0);
    } else if (done == "deleted") {
      model::VouHdr h;
      EXPECT_TRUE(model::VouList().GetHdr(id, h) && (h.flags & model::kVfDeleted)) << "the Journal was not deleted";
    }
  }

  int32_t month = 0;
  exchange::BkuInfo info;
};

TEST_P(RestoreWorkByKeysTest, QuestionNamesItAndEnterKeepsTheCompany) {
  NewCompany company;
  ASSERT_NO_FATAL_FAILURE(OpenNew("Later Traders", company));
  const auto& [folder, stem, dir, archive] = company;
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  rent = bookgen::AddLedgerAccount("Rent", model::kGrpExpIndirect);
  capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
  section.End();
  for (int day = 1; day <= 3; ++day) Journal(day, 100.0 * day);
  month = core::Company().hdr.firstMonth;
  auto date = [this](int day) { return DateOf(day); };
  ASSERT_NO_FATAL_FAILURE(BackUpByKeys(archive));

  // The work, after the backup. A Journal entered by keys as a person
  // does (Vouchers, Journal, its date typed, a line of Rent for 50 and one
  // of Capital), dated the 2nd: before the backup's last voucher date.
  const std::string done = GetParam().done;
  int32_t id = done == "changed" ? 0 : 1;
  if (done == "entered") {
    ASSERT_NO_FATAL_FAILURE(EnterJournalByKeys());
    id = 3;
  }
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
  const std::string amount = done == "entered" ? "50.00" : done == "changed" ? "175.00" : "200.00";
  ASSERT_NO_FATAL_FAILURE(WorkStored(done, id, v));
  // A changed voucher with the backup's amount too: what the restore brings back.
  const std::string named = "Journal No. " + v.hdr.vNum + " of " + date((v.hdr.date & 0xFF) + 1) + ", " + amount +
                            ": " + done + " after the backup" + (done == "changed" ? " (100.00 in the backup)" : "") +
                            "\n";
  ASSERT_EQ(OpenNewCompany("Other Stores"), 1);
  const auto before = bkup_test::Snapshot(dir);

  // Company > Restore Company Data ...: Enter on the question.
  const int restore = MenuCommand({"Company", "Restore Company Data ..."});
  ASSERT_NE(restore, 0);
  // The list says what the question says: the backup's vouchers end on
  // the 3rd, whatever its trailer claims.
  auto chooseArchive = [this] {
    ExpectHomeChosenWithEnter(
        "Select Drive to Restore Data From\n(The data will be restored from KORVO901.BKU directory)");
    script.Expect(kRestoreDlg, [this](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCell(1004, 0, 2), DateOf(3));
      d.Focus(1004);
      d.Key(ui::kVkReturn);
    });
  };
  auto asked = [&](DialogDriver& d) {
    const std::string text = d.Text(1008);
    EXPECT_NE(text.find("'Later Traders' here holds what this backup does not"), std::string::npos) << text;
    EXPECT_NE(text.find(named), std::string::npos) << text;
    EXPECT_NE(text.find("vouchers end on " + date(3) + "."), std::string::npos) << text;
    EXPECT_EQ(text.find("2100"), std::string::npos) << text;
  };
  chooseArchive();
  script.Expect(kMessage, [&](DialogDriver& d) {
    asked(d);
    d.Key(ui::kVkReturn);
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(App().Commands().Run(restore));
  EXPECT_EQ(bkup_test::Snapshot(dir), before);

  // Alt+Y: the backup's books, said as ending on its own last voucher date.
  chooseArchive();
  script.Expect(kMessage, [&](DialogDriver& d) {
    asked(d);
    testing_support::AltKey(d, 'Y');
    EXPECT_TRUE(d.Ended());
  });
  ExpectSaid(core::FormatMsgId(61321, "Later Traders", archive, exchange::RestoreRowTexts(stem + ".bku", info)[4],
                               date(3), dir));
  ASSERT_TRUE(App().Commands().Run(restore));
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_EQ(model::VouList().VouCount(), 3);
  for (int32_t n = 0; n < 3; ++n) {
    model::CVoucher b(0);
    ASSERT_EQ(model::VouList().Read(n, b, model::kVpAll), 1) << "voucher " << n;
    EXPECT_EQ(b.lines[0].amt, 100.0 * (n + 1)) << "voucher " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Work, RestoreWorkByKeysTest,
                         testing::Values(KeyedWork{"EnteredDatedBeforeTheBackup", "entered", false},
                                         KeyedWork{"Changed", "changed", false}, KeyedWork{"Deleted", "deleted", false},
                                         KeyedWork{"UnderATrailerClaiming2100", "entered", true}),
                         [](const testing::TestParamInfo<KeyedWork>& i) { return std::string(i.param.name); });

}  // namespace backup_keys_test
