// What a restore says when it cannot check or replace a company for a cause
// on this computer, not in the backup: each cause in its own words (they
// were all "does not open as it was backed up", or "in use" for a folder
// nobody may write in), the old company byte for byte. A restore over a
// company with work done after the backup asks first, and a company
// a cut-short swap left aside is put back at the next start or restore.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/host/child_task.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "exchange/restore_list.h"
#include "exchange/zipfile.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/groups/grp.h"
#include "model/notes/ltr.h"
#include "model/notes/remind.h"
#include "model/notes/stdrem.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "printing/report.h"
#include "printing/statn.h"
#include "shell/hotkeys.h"
#include "shell/open_check.h"
#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/peer.h"
#include "tests/support/run_tool.h"
#include "vouprint/barcode/stickerstore.h"
#include "vouprint/vouprn.h"

namespace restore_causes_test {

using bkup_test::Snapshot;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kUnchecked = 61620, kReadOnly = 61621, kNoRoomCheck = 61622, kLeftover = 61623, kReplaced = 61624,
              kWorkAfter = 61700, kPutBack = 61627, kRestored = 61321,
              kKeptAside = 61860, kAsideStays = 61861;

class RestoreCausesTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    data = core::Global().DataPath();
    drive = dir.path() + "/drive";
    plat::MakePath(exchange::CBkup::BackupDest(drive));
    ui.drive = drive;
    bkup.ui = &ui;
    ASSERT_EQ(OpenNewCompany("Cause Traders"), 1);
    folder = core::Company().hdr.folder;
    comp = plat::JoinPath(data, folder);
    stem = exchange::CBkup::Stem(folder);
    ui.archive = stem + ".bku";
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    rent = bookgen::AddLedgerAccount("Rent", model::kGrpExpIndirect);
    capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
    section.End();
    for (int day = 1; day <= 3; ++day) Journal(day, 100.0 * day);
    core::Company().Close(0);
    ASSERT_EQ(bkup.BackupComp(exchange::CBkup::BackupDest(drive), comp, stem, folder, 1), 1);
  }
  void TearDown() override {
    if (immutable) {
      std::string out;
      testing_support::RunTool({"chattr", "-i", data}, out);
    }
    ProgramFixture::TearDown();
  }

  // A journal of `amt` from rent to capital on `day` of the first month.
  // Rent debited against Capital; `capitalFirst` puts Capital's line first.
  void Journal(int day, double amt, bool capitalFirst = false) {
    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtJournal;
    v.hdr.date = core::MakeDate(core::Company().hdr.firstMonth, day);
    v.hdr.next = -1;
    if (capitalFirst) bookgen::VouGen::Line(v, capital, -amt);
    bookgen::VouGen::Line(v, rent, amt);
    if (!capitalFirst) bookgen::VouGen::Line(v, capital, -amt);
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  }

  // Restores the archive, expecting only the message `id`, and leaves the
  // company byte for byte; the text shown.
  std::string Refused(int id) {
    const auto before = Snapshot(comp);
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(id);
    EXPECT_EQ(bkup.Restore(), 0);
    EXPECT_EQ(answers.MessageIds(), std::vector<int>{id});
    EXPECT_EQ(Snapshot(comp), before);
    return answers.seen().empty() ? std::string() : answers.seen().back().text;
  }

  testing_support::TempDir dir;
  std::string data, drive, folder, comp, stem;
  int rent = -1, capital = -1;
  bool immutable = false;
  bkup_test::ScriptedUi ui;
  exchange::CBkup bkup;
};

// With no check of what it unpacks the restore replaced the company unseen.
TEST_F(RestoreCausesTest, RestoreWithNoCheckOfTheCompanyIsRefused) {
  auto saved = exchange::OpensAsItIs();
  exchange::OpensAsItIs() = nullptr;
  EXPECT_EQ(Refused(kUnchecked), core::FormatMsgId(kUnchecked));
  exchange::OpensAsItIs() = saved;
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{folder});
}

// Room for the unpacked company but not for the check's copy of it: the
// restore named a company that "does not open"; it says the two sizes.
TEST_F(RestoreCausesTest, NoRoomForTheCheckCopySaysItsSizeAndTheRoom) {
  // What the archive unpacks to, from its own entries.
  exchange::ZipReader zip;
  ASSERT_TRUE(zip.Open(plat::JoinPath(exchange::CBkup::BackupDest(drive), ui.archive)));
  std::vector<exchange::ZipReader::Entry> entries;
  ASSERT_TRUE(zip.List(entries));
  uint64_t unpacked = 0;
  for (const auto& e : entries) unpacked += e.size;
  // Room for the unpack, then what is left after it: less than a copy.
  const int64_t left = int64_t(unpacked / 2);
  int asked = 0;
  bkup.freeSpace = [&](const std::string&) { return ++asked == 1 ? int64_t(unpacked) * 4 : left; };
  EXPECT_EQ(Refused(kNoRoomCheck), core::FormatMsgId(kNoRoomCheck, std::to_string(unpacked), std::to_string(left)));
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{folder});
}

// A file where the check puts its copy, which the restore may not remove:
// every later restore failed the same way, saying the company does not open.
TEST_F(RestoreCausesTest, LeftoverWhereTheCheckCopiesThatCannotBeRemovedIsNamed) {
  const std::string leftover = plat::JoinPath(data, ui.archive + ".chk");
  WriteFileBytes(leftover, "not ours to remove");
  EXPECT_EQ(Refused(kLeftover), core::FormatMsgId(kLeftover, leftover));
  EXPECT_EQ(ReadFileBytes(leftover), "not ours to remove");
}

// A data folder nobody may write in was "in use ... close the company from
// all computers".
TEST_F(RestoreCausesTest, ReadOnlyDataFolderSaysSo) {
  // A voucher newer than the backup: the folder is said before any question
  // about what the restore would replace (it would replace nothing).
  ASSERT_EQ(core::Company().Open(folder), 1);
  Journal(9, 500);
  core::Company().Close(0);
  std::string out;
  if (testing_support::RunTool({"chattr", "+i", data}, out) != 0)
    GTEST_SKIP() << "this file system cannot make a folder unwritable for this user: " << out;
  immutable = true;
  if (core::IsFolderWritable(data)) GTEST_SKIP() << "the folder stays writable for this user";
  EXPECT_EQ(Refused(kReadOnly), core::FormatMsgId(kReadOnly, data));
}

// Work done here after the backup is lost by the restore whatever the
// vouchers' dates. Only vouchers dated after the backup's last voucher date
// (taken from the archive's trailer) were asked about: a voucher dated
// before it, one changed and one deleted after the backup went without a
// word. Each is named and counted; Enter (No) keeps the company byte for
// byte, Yes brings back the backup's books.
struct WorkCase {
  const char* name;
  const char* done;  // what the question says of it
  // What is done, when it is not `done` itself: "custom value", the first
  // journal's custom value (set before the backup) typed over with one of
  // the same length, which is written where the old one was.
  const char* work = nullptr;
  // What the line says after that of the backup's own voucher (its amount,
  // where it was another).
  const char* backup = "";
};

// The journals' header custom field "Payee" and voucher `id`'s value of it,
// stored as the voucher dialog's OK stores it: the values joined, their
// history kept, the voucher modified with every part.
void JournalsPayee(int32_t id, const std::string& payee, bool defineField) {
  model::CCusData& cus = model::CusData();
  const int place = model::kCusPlaceVou + model::kVtJournal;
  if (defineField) { ASSERT_EQ(cus.AddField(place, "Payee", model::kCftString), 1); }
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
  const int32_t was = v.hdr.lfaCusData;
  v.cusData = payee;
  cus.AddHistory(place, v.cusData);
  EXPECT_EQ(model::VouList().Modify(id, v), 1);
  model::CVoucher back(0);
  ASSERT_EQ(model::VouList().Read(id, back, model::kVpAll), 1);
  EXPECT_EQ(back.cusData, payee);
  // An equal length is written where the old value was: the voucher's
  // records are as they were.
  if (!defineField) { EXPECT_EQ(back.hdr.lfaCusData, was); }
}

class RestoreWorkAfterTest : public RestoreCausesTest {
 protected:
  void SetUp() override {
    RestoreCausesTest::SetUp();
    ASSERT_EQ(core::Company().Open(folder), 1);
    firstMonth = core::Company().hdr.firstMonth;
    core::Company().Close(0);
  }
  // Does the case's work on the closed company; returns the voucher's words.
  std::string DoWork(const std::string& what) {
    EXPECT_EQ(core::Company().Open(folder), 1);
    int32_t id = 0;
    if (what == "entered") {
      // Before the backup's last voucher date, the 3rd; its lines in another
      // order than the journals before it, so the first accounts the save
      // remembers for the next journal change too.
      Journal(2, 50, true);
      id = model::VouList().VouCount() - 1;
    } else {
      id = what == "changed" || what == "custom value" ? 0 : 1;
    }
    model::CVoucher v(0);
    EXPECT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
    const double amount = what == "changed" ? 175.0 : v.hdr.cASplit ? std::abs(v.lines[0].amt) : 0;
    if (what == "changed") {
      for (int n = 0; n < v.hdr.cASplit; ++n) v.lines[n].amt = v.lines[n].amt > 0 ? 175.0 : -175.0;
      EXPECT_EQ(model::VouList().Modify(id, v), 1);
    } else if (what == "deleted") {
      EXPECT_EQ(model::VouList().Delete(id), 1);
    } else if (what == "custom value") {
      core::WriteSection section(core::SectionId::kModifyVoucher);
      EXPECT_TRUE(section.held());
      JournalsPayee(id, "Mr Das", false);
      section.End();
    }
    const int32_t month = core::Company().hdr.firstMonth;
    const int day = (v.hdr.date & 0xFF) + 1;
    const exchange::BkuInfo& i = Trailer();
    char amt[32];
    std::snprintf(amt, sizeof amt, "%.2f", amount);
    core::Company().Close(0);
    return "Journal No. " + v.hdr.vNum + " of " +
           exchange::FormatDmy(day, month % 12 + 1, i.baseYear + month / 12, i.dateFormat) + ", " + amt;
  }
  const exchange::BkuInfo& Trailer() {
    EXPECT_EQ(exchange::ReadBkuInfo(Archive(), trailer), 1);
    return trailer;
  }
  std::string Archive() const { return plat::JoinPath(exchange::CBkup::BackupDest(drive), ui.archive); }
  // The backup's last voucher date, the 3rd of the first month.
  std::string BackupUpTo() {
    return exchange::FormatDmy(3, firstMonth % 12 + 1, Trailer().baseYear + firstMonth / 12, trailer.dateFormat);
  }
  // Restores, answering the question about the work with `answer`; the text.
  std::string AskedAbout(int answer) {
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(kWorkAfter, answer);
    if (answer == core::kIdYes) answers.ExpectMessage(kRestored);
    EXPECT_EQ(bkup.Restore(), answer == core::kIdYes ? 1 : 0);
    const std::vector<int> said =
        answer == core::kIdYes ? std::vector<int>{kWorkAfter, kRestored} : std::vector<int>{kWorkAfter};
    EXPECT_EQ(answers.MessageIds(), said);
    if (answers.seen().empty()) return std::string();
    EXPECT_EQ(answers.seen()[0].style & core::kMbDefButton2, core::kMbDefButton2) << "Enter answers Yes";
    if (answer == core::kIdYes && answers.seen().size() == 2) restored = answers.seen()[1].text;
    return answers.seen()[0].text;
  }
  // The backup's books: the three journals of 100, 200 and 300.
  void ExpectBackupBooks() {
    ASSERT_EQ(core::Company().Open(folder), 1);
    EXPECT_EQ(model::VouList().VouCount(), 3);
    for (int32_t id = 0; id < 3; ++id) {
      model::CVoucher v(0);
      ASSERT_EQ(model::VouList().Read(id, v, model::kVpAll), 1) << "voucher " << id;
      EXPECT_EQ(std::abs(v.lines[0].amt), 100.0 * (id + 1)) << "voucher " << id;
    }
    core::Company().Close(0);
  }

  exchange::BkuInfo trailer;
  std::string restored;
  int32_t firstMonth = 0;
};

class RestoreWorkAfterEach : public RestoreWorkAfterTest, public testing::WithParamInterface<WorkCase> {};

TEST_P(RestoreWorkAfterEach, IsNamedAndNoKeepsTheCompany) {
  const std::string work = GetParam().work ? GetParam().work : GetParam().done;
  if (work == "custom value") {
    ASSERT_EQ(core::Company().Open(folder), 1);
    core::WriteSection section(core::SectionId::kModifyVoucher);
    ASSERT_TRUE(section.held());
    JournalsPayee(0, "Mr Rao", true);
    section.End();
    core::Company().Close(0);
    ASSERT_EQ(bkup.BackupComp(exchange::CBkup::BackupDest(drive), comp, stem, folder, 1), 1);
  }
  const std::string words = DoWork(work);
  const auto before = Snapshot(comp);
  const std::string asked = AskedAbout(core::kIdNo);
  EXPECT_NE(asked.find("1 voucher entered, changed or deleted after the backup:\n  " + words + ": " +
                       GetParam().done + " after the backup" + GetParam().backup + "\n"),
            std::string::npos)
      << asked;
  EXPECT_NE(asked.find("vouchers end on " + BackupUpTo()), std::string::npos) << asked;
  // What a voucher's save remembers for the next of its type is no setting
  // a person made: the voucher alone is named.
  EXPECT_EQ(asked.find("settings"), std::string::npos) << asked;
  EXPECT_EQ(Snapshot(comp), before);
  AskedAbout(core::kIdYes);
  ExpectBackupBooks();
}

INSTANTIATE_TEST_SUITE_P(Work, RestoreWorkAfterEach,
                         testing::Values(WorkCase{"EnteredDatedBeforeTheBackup", "entered"},
                                         WorkCase{"Changed", "changed", nullptr, " (100.00 in the backup)"},
                                         WorkCase{"Deleted", "deleted"},
                                         WorkCase{"CustomValueEditedInPlace", "changed", "custom value"}),
                         [](const testing::TestParamInfo<WorkCase>& i) { return std::string(i.param.name); });

// Masters, openings and settings set up after the backup were not compared:
// a restore dropped them without a word. Each is named by kind and name,
// No (the default) leaves every file, Yes restores the backup's. The
// account, the item and the company's address are made in the running
// program by keys, as a person makes them; the group stays a call.
struct MasterWork {
  ui::testing::ModalScript& script;
  std::function<bool(int command)> run;  // a command, as its menu runs it
  int rent, capital;
};

// `change` inside a write section of its own, as the program's save makes.
void InSection(const std::function<void()>& change) {
  core::WriteSection section(core::SectionId::kMasterTables);
  ASSERT_TRUE(section.held());
  change();
  section.End();
}

// Data > Accounts (`command`) or Data > Items: Alt+A, the new one's name
// typed, `rest` on the same dialog (then OK), `more` for what follows; Esc
// ends the list.
void CreateByKeys(MasterWork& w, int command, const std::string& caption, const std::string& name,
                  const std::function<void(ui::testing::DialogDriver&)>& rest, const std::function<void()>& more) {
  using testing_support::AltKey;
  w.script.Expect(133, [](ui::testing::DialogDriver& d) {
    AltKey(d, 'A');  // one after the other until Esc
    testing_support::Esc(d);
  });
  w.script.Expect(138, [caption, name, rest](ui::testing::DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), caption);
    d.Type(name);
    rest(d);
    testing_support::Ok(d);
  });
  more();
  w.script.Expect(138, [](ui::testing::DialogDriver& d) { testing_support::Esc(d); });
  EXPECT_TRUE(w.run(command));
}

struct MasterCase {
  const char* name;
  void (*work)(MasterWork& w);
  const char* said;
  // What the company held at the backup, where the work changes it.
  void (*before)(int rent, int capital) = nullptr;
};

// Data > Accounts: `name` typed to find it, Alt+E, `change` on its dialog,
// OK; Esc ends the list.
void EditByKeys(MasterWork& w, const std::string& name, const std::function<void(ui::testing::DialogDriver&)>& change) {
  w.script.Expect(133, [name](ui::testing::DialogDriver& d) {
    d.Type(name);
    testing_support::AltKey(d, 'E');
    testing_support::Esc(d);
  });
  w.script.Expect(138, [name, change](ui::testing::DialogDriver& d) {
    EXPECT_EQ(d.Text(1000), name);
    change(d);
    testing_support::Ok(d);
  });
  EXPECT_TRUE(w.run(32774));
}

// A 1 x 1 bitmap of one white pixel, as a person picks for a logo.
std::string WhiteBitmap() {
  std::string b(58, '\0');
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B', b[1] = 'M';
  put(2, 58, 4), put(10, 54, 4), put(14, 40, 4), put(18, 1, 4), put(22, 1, 4), put(26, 1, 2), put(28, 24, 2);
  put(34, 4, 4), put(54, 0xFFFFFF, 3);
  return b;
}

// Logo n of the open company replaced as its menu command does: the file
// picked copied over the company's own, the logos loaded again.
void ReplaceLogo(int n) {
  const std::string picked = plat::JoinPath(core::Global().DataPath(), "white.bmp");
  WriteFileBytes(picked, WhiteBitmap());
  ASSERT_TRUE(plat::CopyWholeFile(
      picked, plat::JoinPath(core::Company().FolderPath(), "LOGO" + std::to_string(n) + ".BMP"), true));
  plat::RemoveFile(picked);
  core::Company().LoadLogos();
}

// The custom field "Landlord" of the ledger accounts and Rent's value of it,
// stored as the account dialog's OK stores it.
void RentsLandlord(int rent, const std::string& landlord, bool defineField) {
  model::CCusData& cus = model::CusData();
  const int place = cus.PlaceOfAccount(rent);
  if (defineField) { ASSERT_EQ(cus.AddField(place, "Landlord", model::kCftString), 1); }
  model::AccRec r;
  ASSERT_EQ(model::AccList().GetAcc(rent, r), 1);
  const int32_t was = r.cusData;
  r.cusData = cus.PutValues(r.cusData, landlord);
  ASSERT_GE(r.cusData, 0);
  // An equal length is written where the old value was: the row is as it was.
  if (!defineField) { EXPECT_EQ(r.cusData, was); }
  EXPECT_EQ(model::AccList().ModifyAcc(rent, r), 1);
}

// A custom voucher type of sales, "Counter Sale", its party and sale
// entries as the definition dialog starts them, saved as its OK saves.
// Made once: the company of every kind runs it for two cases.
void CounterSaleType() {
  model::CCusVou& types = model::CusVou();
  if (types.Find("Counter Sale", model::kVtSales) >= 0) return;
  const int slot = types.FirstFreeSlot();
  ASSERT_GE(slot, 0);
  model::CusVouRec r;
  r.name = "Counter Sale";
  r.inUse = 1;
  r.vouType = model::kVtSales;
  r.vNumSer = model::kVtSales;  // the series the definition dialog gives a new type
  model::CCusVou::InitEntry(r.party);
  model::CCusVou::InitEntry(r.sale);
  ASSERT_EQ(types.PutDef(slot, r), 1);
  EXPECT_EQ(types.Save(), 1);
}

const MasterCase kMasterCases[] = {
    {"AccountAdded",
     [](MasterWork& w) {
       CreateByKeys(w, 32774, "Create Account", "Telephone", [](ui::testing::DialogDriver& d) {
         testing_support::AltKey(d, 'G');
         d.Type("Expenses (Ind");
         testing_support::Enter(d);  // closes the list the typing opened
         EXPECT_EQ(testing_support::ComboText(d, 1029), "Expenses (Indirect)");
       }, [] {});
       EXPECT_GE(model::AccList().FindByName("Telephone", 0), 0) << "not made by keys";
     },
     "account 'Telephone': added after the backup"},
    {"ItemAdded",
     [](MasterWork& w) {
       CreateByKeys(w, 32786, "Create Item", "Copper Wire", [](ui::testing::DialogDriver&) {}, [&w] {
         w.script.Expect(200, [](ui::testing::DialogDriver& d) {
           testing_support::AltKey(d, 'U');
           d.Type("m");
           testing_support::Ok(d);
         });
       });
       EXPECT_GE(model::AccList().FindByName("Copper Wire", 1), 0) << "not made by keys";
     },
     "item 'Copper Wire': added after the backup"},
    {"AccountRenamed",
     [](MasterWork& w) {
       EditByKeys(w, "Rent", [](ui::testing::DialogDriver& d) {
         testing_support::AltKey(d, 'N');
         d.Key(ui::kVkEnd);
         d.Type(" and Rates");
       });
       EXPECT_EQ(model::AccList().GetAccName(w.rent), "Rent and Rates") << "not renamed by keys";
     },
     "account 'Rent and Rates': changed after the backup (named 'Rent' in the backup)"},
    {"OpeningBalanceChanged",
     [](MasterWork& w) {
       EditByKeys(w, "Capital", [](ui::testing::DialogDriver& d) {
         testing_support::AltKey(d, 'B');
         d.Key(ui::kVkHome);
         d.Key(ui::kVkEnd, {false, true, false});
         d.Type("2500");
         d.Key(ui::kVkTab);
         EXPECT_EQ(d.FocusId(), 1032);
         d.Key(ui::kVkHome);
         d.Key(ui::kVkEnd, {false, true, false});
         d.Type("Cr");
       });
       model::AccRec r;
       ASSERT_EQ(model::AccList().GetAcc(w.capital, r), 1);
       EXPECT_EQ(r.opBal, -2500.0) << "not changed by keys";
     },
     "account 'Capital': changed after the backup (opening balance -2,500.00 here, 0.00 in the backup)"},
    {"GroupAdded",
     [](MasterWork&) {
       InSection([] {
         model::GrpDef d;
         model::CGrpList::InitGrpDef(d);
         d.name = "North Debtors";
         d.parent = model::kGrpDebtors;
         EXPECT_GE(model::GrpList().AddGrp(d, 0), 0);
       });
     },
     "group 'North Debtors': added after the backup"},
    {"CompanyAddressChanged",
     [](MasterWork& w) {
       // Company > Modify ...: Alt+A to the address, Tab to its second
       // line, the street typed, OK.
       w.script.Expect(130, [](ui::testing::DialogDriver& d) {
         testing_support::AltKey(d, 'A');
         d.Key(ui::kVkTab);
         EXPECT_EQ(d.FocusId(), 1007);
         d.Type("14 Mill Road");
         testing_support::Ok(d);
       });
       EXPECT_TRUE(w.run(32798));
       EXPECT_EQ(core::Company().hdr.addr2, "14 Mill Road") << "not changed by keys";
     },
     "the company's address: changed after the backup"},
    {"StandardRemarkAdded",
     [](MasterWork&) { InSection([&] { EXPECT_EQ(model::StdRem().Add(model::kVtJournal, "Rent for the month paid by cheque"), 1); }); },
     "the standard remarks: changed after the backup"},
    // The lists' own dialogs add these as the program does: with no write
    // section held, since a dialog waits on the person.
    {"ReminderAdded",
     [](MasterWork& w) {
       // The Reminder dialog as a person fills it: the subject typed, OK.
       ui::testing::ModalScript& script = w.script;
       script.Expect(318, [](ui::testing::DialogDriver& d) {
         d.Type("Renew the lease");
         d.Click(ui::kIdOk);
       });
       ASSERT_EQ(model::Remind().Open(), 1);
       EXPECT_EQ(model::Remind().Add(), 1);
       model::Remind().Close();
     },
     "reminder 'Renew the lease': added after the backup"},
    {"LetterAdded",
     [](MasterWork& w) {
       // The Letter dialog: its name typed over the offered text, OK.
       ui::testing::ModalScript& script = w.script;
       script.Expect(320, [](ui::testing::DialogDriver& d) {
         d.Type("Payment Reminder");
         d.Click(ui::kIdOk);
       });
       ASSERT_EQ(model::Ltr().Open(), 1);
       EXPECT_EQ(model::Ltr().AddLetter(), 1);
       model::Ltr().Close();
     },
     "letter 'Payment Reminder': added after the backup"},
    {"CustomValueOfAnAccountChanged", [](MasterWork& w) { InSection([&] { RentsLandlord(w.rent, "Mr Das", false); }); },
     "account 'Rent': changed after the backup (other custom values in the backup)",
     [](int rent, int) { RentsLandlord(rent, "Mr Rao", true); }},
    {"VoucherPrintFormatAdded",
     [](MasterWork&) { InSection([&] {
       EXPECT_EQ(vouprint::CommitChange(vouprint::VouPrn(),
                                         [](vouprint::CVouPrn& s) {
                                           const int free = s.FreeSlot();
                                           if (free < 0 || s.BuiltInCount() == 0) return 0;
                                           vouprint::CVouPrn::CopyFormat(s.Slot(free), s.BuiltIn(0), 0);
                                           s.Slot(free).name = "Our Journal";
                                           s.Slot(free).inUse = 1;
                                           return 1;
                                         }),
                 1);
     }); },
     "the voucher printing formats: changed after the backup"},
    {"LogoReplaced", [](MasterWork&) { InSection([&] { ReplaceLogo(2); }); },
     "the logo bitmaps of the printing formats: changed after the backup"},
    {"BarcodeStickerFormatChanged",
     [](MasterWork&) { InSection([&] {
       // As the format's dialog: the defaults until a format is saved.
       vouprint::StickerFmt f;
       if (!vouprint::LoadStickerFmt(f)) vouprint::SetStickerDefaults(f);
       f.pageLeft += 25;
       EXPECT_EQ(vouprint::SaveStickerFmt(f), 1);
     }); },
     "the barcode sticker format: changed after the backup"},
    {"ReportFormatChanged",
     [](MasterWork&) { InSection([&] {
       printing::Report().GetFormat(0).orientation = 2;
       EXPECT_EQ(printing::Report().Save(), 1);
     }); },
     "the page setup of printed reports: changed after the backup"},
    {"LetterheadFormatChanged",
     [](MasterWork&) { InSection([&] {
       printing::Statn().GetFormat(1).left += 50;
       EXPECT_EQ(printing::Statn().Save(), 1);
     }); },
     "the report and letterhead formats: changed after the backup"},
    {"CustomFieldAdded",
     [](MasterWork&) { InSection([&] {
       EXPECT_EQ(model::CusData().AddField(model::kCusPlaceVou + model::kVtSales, "Vehicle No", model::kCftString), 1);
     }); },
     "the custom fields: changed after the backup"},
    {"CustomVoucherTypeAdded", [](MasterWork&) { InSection([&] { CounterSaleType(); }); },
     "custom voucher type 'Counter Sale': added after the backup"},
    {"CustomVoucherTypeRenamed",
     [](MasterWork&) { InSection([&] {
       const int slot = model::CusVou().Find("Counter Sale", model::kVtSales);
       ASSERT_GE(slot, 0);
       model::CusVouRec r = *model::CusVou().GetDef(slot);
       r.name = "Cash Sale";
       ASSERT_EQ(model::CusVou().PutDef(slot, r), 1);
       EXPECT_EQ(model::CusVou().Save(), 1);
     }); },
     "custom voucher type 'Cash Sale': changed after the backup (named 'Counter Sale' in the backup)",
     [](int, int) { CounterSaleType(); }},
    {"KeyboardShortcutSet",
     [](MasterWork&) { InSection([&] {
       shell::HotKeys().slots[1] = shell::HotKeySlot{shell::kHkVoucher, model::kVtJournal, ""};
       EXPECT_EQ(shell::HotKeys().Save(), 1);
     }); },
     "the keyboard shortcuts: changed after the backup"},

};

class RestoreMastersAfterEach : public RestoreWorkAfterTest, public testing::WithParamInterface<MasterCase> {
 protected:
  ui::testing::ModalScript script;
};

TEST_P(RestoreMastersAfterEach, IsNamedAndNoKeepsTheCompany) {
  if (GetParam().before) {
    ASSERT_EQ(core::Company().Open(folder), 1);
    core::WriteSection section(core::SectionId::kMasterTables);
    ASSERT_TRUE(section.held());
    GetParam().before(rent, capital);
    section.End();
    core::Company().Close(0);
    ASSERT_EQ(bkup.BackupComp(exchange::CBkup::BackupDest(drive), comp, stem, folder, 1), 1);
  }
  const auto atBackup = Snapshot(comp);
  ASSERT_EQ(core::Company().Open(folder), 1);
  MasterWork work{script, [this](int command) { return App().Commands().Run(command); }, rent, capital};
  GetParam().work(work);
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  EXPECT_EQ(script.Pending(), 0u);
  core::Company().Close(0);
  const auto before = Snapshot(comp);
  const std::string asked = AskedAbout(core::kIdNo);
  EXPECT_NE(asked.find("Masters and settings:\n  " + std::string(GetParam().said) + "\n"), std::string::npos)
      << asked;
  EXPECT_EQ(asked.find("entered, changed or deleted after the backup"), std::string::npos)
      << "no voucher is named: " << asked;
  EXPECT_EQ(Snapshot(comp), before);
  AskedAbout(core::kIdYes);
  // Yes: the company as it was backed up, file for file; only the login
  // audit and the commit counter, which the fixture's open after the backup
  // moved, and the archive's copy in the folder are not the backup's.
  const auto restoredFiles = Snapshot(comp);
  for (const auto& f : atBackup) {
    if (f.first == "audInfo" || f.first == "commits" || f.first == stem + ".bku") continue;
    auto at =
        std::find_if(restoredFiles.begin(), restoredFiles.end(), [&](const auto& g) { return g.first == f.first; });
    EXPECT_TRUE(at != restoredFiles.end() && at->second == f.second) << f.first;
  }
  ExpectBackupBooks();
  ASSERT_EQ(core::Company().Open(folder), 1);
  model::AccRec r;
  ASSERT_EQ(model::AccList().GetAcc(rent, r), 1);
  EXPECT_EQ(r.name, "Rent");
  ASSERT_EQ(model::AccList().GetAcc(capital, r), 1);
  EXPECT_EQ(r.opBal, 0.0);
  EXPECT_EQ(core::Company().hdr.addr2, "");
  EXPECT_LT(model::AccList().FindByName("Telephone", 0), 0);
  EXPECT_LT(model::AccList().FindByName("Copper Wire", 1), 0);
  core::Company().Close(0);
}

INSTANTIATE_TEST_SUITE_P(Masters, RestoreMastersAfterEach, testing::ValuesIn(kMasterCases),
                         [](const testing::TestParamInfo<MasterCase>& i) { return std::string(i.param.name); });

// A company holding every kind of master, note and print design, backed up,
// then opened, its reminders and letters looked at, and closed: what an
// open, a close and a look write as a matter of course is nothing a person
// did; its own backup restores with no question.
TEST_F(RestoreWorkAfterTest, EveryKindSetUpThenOpenedAndClosedSinceAsksNothing) {
  ASSERT_EQ(core::Company().Open(folder), 1);
  {
    ui::testing::ModalScript keys;
    MasterWork work{keys, [this](int command) { return App().Commands().Run(command); }, rent, capital};
    for (const MasterCase& c : kMasterCases) {
      if (c.before) InSection([&] { c.before(rent, capital); });
      else c.work(work);
    }
    for (const std::string& f : keys.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(keys.Pending(), 0u);
  }
  core::Company().Close(0);
  ASSERT_EQ(bkup.BackupComp(exchange::CBkup::BackupDest(drive), comp, stem, folder, 1), 1);
  {
    // The open shows the reminder due today; the person reads it and goes on.
    ui::testing::ModalScript script;
    bool shown = false;
    script.Expect(317, [&](ui::testing::DialogDriver& d) {
      shown = true;
      d.Key(ui::kVkEscape);
    });
    ASSERT_EQ(core::Company().Open(folder), 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(script.Failures(), std::vector<std::string>{});
  }
  ASSERT_EQ(model::Remind().Open(), 1);
  EXPECT_EQ(model::Remind().GetDue(1).size(), 1u);
  model::Remind().Close();
  ASSERT_EQ(model::Ltr().Open(), 1);
  EXPECT_EQ(model::Ltr().GetNameList()->Count(), 1);
  model::Ltr().Close();
  {
    // A counter sale entered leaves its chosen account, amounts and running
    // total in the type's entries; the next save of the types writes them.
    const int slot = model::CusVou().Find("Counter Sale", model::kVtSales);
    ASSERT_GE(slot, 0);
    model::CusVouRec* type = model::CusVou().GetDef(slot);
    ASSERT_NE(type, nullptr);
    type->party.selAcc = rent;
    type->party.selAmt = 250;
    type->sale.selAmt = -250;
    type->sale.selPerc = 12.5;
    type->sale.runTotal = 250;
    core::WriteSection section(core::SectionId::kCustomValues);
    ASSERT_TRUE(section.held());
    EXPECT_EQ(model::CusVou().Save(), 1);
    section.End();
  }
  core::Company().Close(0);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(answers.MessageIds(), std::vector<int>{kRestored});
}

// Several pieces of work: counted, the latest dated named, each listed.
TEST_F(RestoreWorkAfterTest, SeveralAreCountedAndTheLatestNamed) {
  ASSERT_EQ(core::Company().Open(folder), 1);
  Journal(9, 500);
  Journal(1, 70);
  core::Company().Close(0);
  const std::string changed = DoWork("changed");
  const std::string asked = AskedAbout(core::kIdNo);
  EXPECT_NE(asked.find("3 vouchers entered, changed or deleted after the backup, whatever their dates; the latest "
                       "dated:\n  Journal No. "),
            std::string::npos)
      << asked;
  EXPECT_NE(asked.find(", 500.00: entered after the backup\nAll of them:\n  " + changed +
                       ": changed after the backup (100.00 in the backup)\n"),
            std::string::npos)
      << asked;
  EXPECT_NE(asked.find(", 70.00: entered after the backup"), std::string::npos) << asked;
}

// A trailer claiming a later last voucher date (2100) hid all work done
// after the backup, and the restore then said the data was entered up to
// 2100. The backup's own vouchers say when it ends.
TEST_F(RestoreWorkAfterTest, TrailerClaimingALaterDateHidesNothing) {
  std::string bytes = ReadFileBytes(Archive());
  exchange::BkuInfo late = Trailer();
  late.lastVouDate = ((2100 - late.baseYear) * 12) << 8;
  ASSERT_GE(bytes.size(), exchange::BkuInfo::kSize + 4);
  late.Encode(reinterpret_cast<uint8_t*>(bytes.data()) + bytes.size() - 4 - exchange::BkuInfo::kSize);
  WriteFileBytes(Archive(), bytes);
  ASSERT_EQ(exchange::RestoreRowTexts(ui.archive, Trailer())[2].substr(6), "2100");
  const std::string words = DoWork("entered");
  const auto before = Snapshot(comp);
  const std::string asked = AskedAbout(core::kIdNo);
  EXPECT_NE(asked.find(words + ": entered after the backup"), std::string::npos) << asked;
  EXPECT_NE(asked.find("vouchers end on " + BackupUpTo() + "."), std::string::npos) << asked;
  EXPECT_EQ(asked.find("2100"), std::string::npos) << asked;
  EXPECT_EQ(Snapshot(comp), before);
  AskedAbout(core::kIdYes);
  EXPECT_NE(restored.find("data entered up to " + BackupUpTo() + ")"), std::string::npos) << restored;
  ExpectBackupBooks();
}

// The restore over the company just backed up, with nothing done since,
// asks nothing.
TEST_F(RestoreWorkAfterTest, NothingDoneSinceAsksNothing) {
  ASSERT_EQ(core::Company().Open(folder), 1);
  core::Company().Close(0);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(answers.MessageIds(), std::vector<int>{kRestored});
}

// Customize Keyboard left with Esc wrote the keys as they were, and the
// sticker format's OK with nothing changed wrote its defaults: the next
// restore asked about keyboard shortcuts and a sticker nobody changed.
TEST_F(RestoreWorkAfterTest, KeyboardAndStickerDialogsLeftUnchangedAskNothing) {
  ASSERT_EQ(core::Company().Open(folder), 1);
  ASSERT_FALSE(plat::FileExists(plat::JoinPath(comp, "hotkey")));
  ASSERT_FALSE(plat::FileExists(plat::JoinPath(comp, "barcode")));
  {
    ui::testing::ModalScript script;
    script.Expect(276, [](ui::testing::DialogDriver& d) { d.Key(ui::kVkEscape); });
    script.Expect(191, [](ui::testing::DialogDriver& d) { d.Click(ui::kIdOk); });
    EXPECT_TRUE(App().Commands().Run(MenuCommand({"Customize", "Customize Keyboard ..."})));
    EXPECT_TRUE(App().Commands().Run(MenuCommand({"Customize", "Barcode Sticker Format"})));
    EXPECT_EQ(script.Failures(), std::vector<std::string>{});
    EXPECT_EQ(script.Pending(), 0u);
  }
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(comp, "hotkey")));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(comp, "barcode")));
  core::Company().Close(0);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(answers.MessageIds(), std::vector<int>{kRestored});
}

// Esc keeps what the keyboard dialog changed, as OK does: a key cleared and
// the dialog left with Esc is saved, and the restore names it.
TEST_F(RestoreWorkAfterTest, KeyClearedThenEscIsSavedAndNamed) {
  ASSERT_EQ(core::Company().Open(folder), 1);
  {
    ui::testing::ModalScript script;
    script.Expect(276, [](ui::testing::DialogDriver& d) {
      d.Select(1004, 26);  // Ctrl+A, Accounts
      d.Click(1672);       // Clear Action
      d.Key(ui::kVkEscape);
    });
    EXPECT_TRUE(App().Commands().Run(MenuCommand({"Customize", "Customize Keyboard ..."})));
    EXPECT_EQ(script.Failures(), std::vector<std::string>{});
  }
  core::Company().Close(0);
  shell::CHotKeys saved;
  ASSERT_EQ(core::Company().Open(folder), 1);
  saved.Load();
  EXPECT_EQ(saved.slots[27].type, shell::kHkNone);
  EXPECT_EQ(saved.slots[28].type, shell::kHkMenu) << "only the key cleared";
  core::Company().Close(0);
  const std::string asked = AskedAbout(core::kIdNo);
  EXPECT_NE(asked.find("the keyboard shortcuts: changed after the backup"), std::string::npos) << asked;
}

// A line's custom value typed over with one of the same length is written
// where the old one was: the line's record is as it was, and only the text
// tells the work. A value moved elsewhere that says the same is no work.
struct LineValueCase {
  const char* name;
  bool itemLine;  // the item line's value, else the party's account line's
  bool moved;     // made longer (moved), then set back to the backup's text
};

class RestoreLineValueEach : public RestoreWorkAfterTest, public testing::WithParamInterface<LineValueCase> {
 protected:
  // The order's line values "CHQ-1111" on both lines, as the dialog's OK
  // stores them; the handle of the one the case edits.
  static int32_t Handle(int32_t id, bool itemLine) {
    model::CVoucher v(0);
    EXPECT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
    return itemLine ? v.items[0].cusData : v.lines[0].cusData;
  }
  static void SetValue(int32_t id, bool itemLine, const std::string& value) {
    model::CVoucher v(0);
    ASSERT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
    (itemLine ? v.itemCusData[0] : v.lineCusData[0]) = value;
    core::WriteSection section(core::SectionId::kModifyVoucher);
    ASSERT_TRUE(section.held());
    EXPECT_EQ(model::VouList().Modify(id, v), 1);
    section.End();
    ASSERT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
    EXPECT_EQ(itemLine ? v.itemCusData[0] : v.lineCusData[0], value);
  }
};

TEST_P(RestoreLineValueEach, TextDecides) {
  const LineValueCase& c = GetParam();
  ASSERT_EQ(core::Company().Open(folder), 1);
  core::WriteSection section(core::SectionId::kAddVoucher);
  ASSERT_TRUE(section.held());
  const int customer = bookgen::AddLedgerAccount("Customer", model::kGrpDebtors);
  const int sales = bookgen::AddLedgerAccount("Sales", model::kGrpSales);
  const int item = bookgen::AddLedgerAccount("Item", model::kGrpItems);
  const int type = model::kVtPOIn;
  EXPECT_EQ(model::CusData().AddField(model::kCusPlaceADr + type, "Cheque", model::kCftString), 1);
  EXPECT_EQ(model::CusData().AddField(model::kCusPlaceICr + type, "Lot", model::kCftString), 1);
  model::CVoucher v(0);
  model::CVouList::InitVoucher(v);
  v.hdr.type = type;
  v.hdr.date = core::MakeDate(core::Company().hdr.firstMonth, 3);
  v.hdr.next = -1;
  v.hdr.party = customer;
  v.hdr.flags = model::kVfPostItems;
  model::ISplit& l = v.items[0];
  model::CVouList::InitISplit(l);
  l.item = item;
  l.qty = -10;
  l.rate = 4;
  l.amt = -40;
  l.acc = sales;
  v.hdr.cISplit = 1;
  bookgen::VouGen::Line(v, customer, 40);
  bookgen::VouGen::Line(v, sales, -40);
  v.hdr.amtParty = 40;
  v.itemCusData[0] = v.lineCusData[0] = "CHQ-1111";
  ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  section.End();
  const int32_t id = model::VouList().VouCount() - 1;
  const int32_t was = Handle(id, c.itemLine);
  ASSERT_GE(was, 0);
  core::Company().Close(0);
  ASSERT_EQ(bkup.BackupComp(exchange::CBkup::BackupDest(drive), comp, stem, folder, 1), 1);

  ASSERT_EQ(core::Company().Open(folder), 1);
  if (c.moved) {
    SetValue(id, c.itemLine, "CHQ-1111 and a longer note");
    SetValue(id, c.itemLine, "CHQ-1111");
    EXPECT_NE(Handle(id, c.itemLine), was) << "the value is elsewhere";
  } else {
    SetValue(id, c.itemLine, "CHQ-2222");
    EXPECT_EQ(Handle(id, c.itemLine), was) << "the value is where it was";
  }
  core::Company().Close(0);
  if (c.moved) {
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(kRestored);
    EXPECT_EQ(bkup.Restore(), 1);
    EXPECT_EQ(answers.MessageIds(), std::vector<int>{kRestored});
  } else {
    const std::string asked = AskedAbout(core::kIdNo);
    EXPECT_NE(asked.find("1 voucher entered, changed or deleted after the backup:\n  "), std::string::npos) << asked;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, RestoreLineValueEach,
                         testing::Values(LineValueCase{"ItemLineTypedOverSameLength", true, false},
                                         LineValueCase{"AccountLineTypedOverSameLength", false, false},
                                         LineValueCase{"ItemLineMovedSameText", true, true},
                                         LineValueCase{"AccountLineMovedSameText", false, true}),
                         [](const testing::TestParamInfo<LineValueCase>& i) { return std::string(i.param.name); });

// Where the file system cannot swap two folders, the restore renames the
// old company aside and the new one in; killed between the two, only
// "<company>.old" and the unpacked folder were left, and the company list
// was empty. The next start puts it back and says so, as does a restore.
TEST_F(RestoreCausesTest, CompanyLeftAsideByACutShortSwapIsPutBackAtTheNextStartAndRestore) {
  const auto before = Snapshot(comp);
  const std::string unpacked = plat::JoinPath(data, ui.archive);
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "start" : "restore");
    WriteFileBytes(exchange::CBkup::MarkOf(comp), "");
    ASSERT_TRUE(plat::RenameFile(comp, exchange::CBkup::AsideOf(comp)));
    ASSERT_TRUE(plat::MakePath(unpacked));
    WriteFileBytes(plat::JoinPath(unpacked, "company"), "half unpacked");
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(kPutBack);
    if (atStart) {
      // The program as its main starts it, up to the opening screen.
      auto opening = App().hooks.openingScreen;
      App().hooks.openingScreen = nullptr;
      EXPECT_TRUE(App().RunOpeningScreen());
      App().hooks.openingScreen = opening;
    } else {
      answers.ExpectMessage(kRestored);
      EXPECT_EQ(bkup.Restore(), 1);
    }
    ASSERT_FALSE(answers.seen().empty());
    EXPECT_EQ(answers.seen()[0].text, core::FormatMsgId(kPutBack, folder, exchange::CBkup::AsideOf(folder)));
    EXPECT_FALSE(plat::FileExists(exchange::CBkup::AsideOf(comp)));
    EXPECT_FALSE(plat::FileExists(exchange::CBkup::MarkOf(comp)));
    if (atStart) {
      EXPECT_EQ(Snapshot(comp), before);
    }
    ASSERT_EQ(core::Company().Open(folder), 1);
    EXPECT_EQ(model::VouList().VouCount(), 3);
    core::Company().Close(0);
  }
  // The restore took the unpacked folder's name again, and left none.
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{folder});
}

// Where the file system cannot swap two folders, the swap wrote its mark
// into the live company before setting it aside: killed there, the company
// kept a file of the restore's. Killed at each rename of the swap, the next
// start finds the old company whole at its name or the new one, nothing of
// the swap's in it, and nothing left beside it. Killed once the new company
// was in, the old one set aside and its mark stayed for ever: the start
// ends the swap, keeping the old company (said) only where the mark does not
// say the new one was confirmed in its place.
TEST_F(RestoreCausesTest, SwapKilledAtEachRenameLeavesTheOldCompanyOrTheNewWhole) {
  const auto old = Snapshot(comp);
  const std::string oldCopy = dir.path() + "/old";
  std::string copied;
  ASSERT_EQ(testing_support::RunTool({"cp", "-a", comp, oldCopy}, copied), 0) << copied;
  struct Kill {
    const char* where;
    int beforeRename;   // killed before this rename (0 or 1), -1: none
    bool afterRenames;  // killed once both renames are made
    int removing;       // killed as the old company is removed: 0 no, 1 at once, 2 part-way
  };
  const Kill kills[] = {
      {"before the company is set aside", 0, false, 0},
      {"before the new company goes in", 1, false, 0},
      {"with the new company in, unconfirmed", -1, true, 0},
      {"as the old company's removal begins", -1, false, 1},
      {"part-way through the old company's removal", -1, false, 2},
  };
  const std::string aside = exchange::CBkup::AsideOf(comp), kept = exchange::CBkup::KeptOf(comp);
  for (const Kill& kill : kills) {
    SCOPED_TRACE(kill.where);
    const std::string fresh = plat::JoinPath(data, "fresh.cmp");
    ASSERT_TRUE(plat::MakePath(fresh));
    WriteFileBytes(plat::JoinPath(fresh, "company"), "the restored company");
    const auto restored = Snapshot(fresh);
    testing_support::Peer swap([&](testing_support::Peer&) {
      exchange::CBkup b;
      b.exchangePaths = [](const std::string&, const std::string&, plat::SysError* err) {
        err->code = EINVAL;
        return false;
      };
      int renames = 0;
      b.renameFolder = [&](const std::string& from, const std::string& to) {
        const int n = renames++;
        if (n == kill.beforeRename) _exit(9);
        const bool done = plat::RenameFile(from, to);
        if (n == 1 && kill.afterRenames) _exit(9);
        return done;
      };
      b.removeAside = [&](const std::string& folder) {
        if (kill.removing == 2) plat::RemoveFile(plat::JoinPath(folder, "company"));
        if (kill.removing) _exit(9);
        return b.RemoveDir(folder) == 1;
      };
      return b.SwapIn(fresh, comp) == 1 ? 0 : 1;
    });
    ASSERT_TRUE(swap.Started());
    EXPECT_EQ(swap.Finish(), 9) << "the swap ran to its end";
    const bool newIn = kill.beforeRename < 0;
    testing_support::ScriptedHost answers;
    if (kill.beforeRename == 1) answers.ExpectMessage(kPutBack);
    if (kill.afterRenames) answers.ExpectMessage(kKeptAside);
    {
      // The next start of the program as its main starts it, up to the
      // opening screen.
      auto opening = App().hooks.openingScreen;
      App().hooks.openingScreen = nullptr;
      EXPECT_TRUE(App().RunOpeningScreen());
      App().hooks.openingScreen = opening;
    }
    const auto now = Snapshot(comp);
    EXPECT_TRUE(newIn ? now == restored : now == old) << "neither the old company nor the new";
    EXPECT_EQ(plat::ListFolder(data, "*"), std::vector<std::string>{}) << "a mark stays";
    EXPECT_FALSE(plat::FileExists(aside)) << "the folder set aside stays";
    // Kept only where the new company's place was never confirmed, whole,
    // and no longer the program's: a later start or restore leaves it.
    if (kill.afterRenames) {
      EXPECT_EQ(Snapshot(kept), old);
      EXPECT_EQ(answers.MessageIds(), std::vector<int>{kKeptAside});
      if (!answers.seen().empty()) {
        EXPECT_EQ(answers.seen().front().text, core::FormatMsgId(kKeptAside, folder, plat::BaseName(kept), data));
      }
      EXPECT_EQ(exchange::CBkup::RecoverSwapsCutShort(data), std::vector<std::string>{});
      EXPECT_EQ(Snapshot(kept), old);
    } else {
      EXPECT_FALSE(plat::FileExists(kept)) << "the old company kept although the new one was confirmed";
    }
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"rm", "-rf", comp, fresh, aside, kept}, out), 0);
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", oldCopy, comp}, out), 0);
  }
}

// A restore that cannot swap atomically let go of the old company, set
// aside, before its mark said the new one was in: another computer's start
// in that gap took the swap for one cut short, kept the old company under
// a name of its own and said so while the restore went on to its end. Here
// a real process swaps while this one starts as other computers would.
TEST_F(RestoreCausesTest, StartElsewhereDuringASwapKeepsNoCompanyAside) {
  const std::string kept = exchange::CBkup::KeptOf(comp);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string fresh = plat::JoinPath(data, "fresh.cmp");
    ASSERT_TRUE(plat::MakePath(fresh));
    WriteFileBytes(plat::JoinPath(fresh, "company"), "the restored company");
    ASSERT_TRUE(core::CSync::CreateAt(plat::JoinPath(fresh, "sync")));
    testing_support::Peer swap([&](testing_support::Peer&) {
      plat::File sync;
      if (!core::CSync::ShareOpen(sync, plat::JoinPath(comp, "sync"), core::CSync::kExclusiveUpdate, true)) return 3;
      exchange::CBkup b;
      b.exchangePaths = [](const std::string&, const std::string&, plat::SysError* err) {
        err->code = EINVAL;
        return false;
      };
      return b.SwapIn(fresh, comp, &sync) == 1 ? 0 : 1;
    });
    ASSERT_TRUE(swap.Started());
    testing_support::ScriptedHost answers;
    answers.AllowMessage(kKeptAside);
    answers.AllowMessage(kPutBack);
    while (!swap.Ended()) exchange::CBkup::RecoverSwapsCutShort(data);
    EXPECT_EQ(swap.Finish(), 0) << "the swap failed";
    exchange::CBkup::RecoverSwapsCutShort(data);
    EXPECT_EQ(answers.MessageIds(), std::vector<int>{});
    EXPECT_EQ(ReadFileBytes(plat::JoinPath(comp, "company")), "the restored company");
    EXPECT_FALSE(plat::FileExists(kept)) << "the old company kept aside while its restore went on";
    EXPECT_EQ(plat::ListFolder(data, "*"), std::vector<std::string>{}) << "a mark stays";
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"rm", "-rf", fresh, kept, exchange::CBkup::AsideOf(comp)}, out), 0);
    if (HasFailure()) break;
  }
}

// A swap whose new company was confirmed in its place ends at the next
// start with the removal of the old one. Where that removal failed (no
// rights) nothing was said and every start tried again: it is said once,
// naming the folder, which then is no longer the program's.
TEST_F(RestoreCausesTest, OldCompanyThatCannotBeRemovedAfterASwapIsSaidOnce) {
  const std::string aside = exchange::CBkup::AsideOf(comp), locked = plat::JoinPath(aside, "locked");
  ASSERT_TRUE(plat::MakePath(locked));
  WriteFileBytes(plat::JoinPath(aside, "company"), "the replaced company");
  WriteFileBytes(plat::JoinPath(locked, "held"), "kept by its rights");
  WriteFileBytes(exchange::CBkup::MarkOf(comp), "in\n");
  std::string out;
  if (testing_support::RunTool({"chattr", "+i", locked}, out) != 0)
    GTEST_SKIP() << "this file system cannot keep a folder from being removed: " << out;
  struct Unlock {
    std::string folder;
    ~Unlock() {
      std::string said;
      testing_support::RunTool({"chattr", "-i", folder}, said);
    }
  } unlock{locked};
  {
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(kAsideStays);
    EXPECT_EQ(exchange::CBkup::RecoverSwapsCutShort(data), std::vector<std::string>{});
    ASSERT_EQ(answers.MessageIds(), std::vector<int>{kAsideStays});
    EXPECT_EQ(answers.seen().front().text, core::FormatMsgId(kAsideStays, folder, plat::BaseName(aside), data));
  }
  EXPECT_FALSE(plat::FileExists(exchange::CBkup::MarkOf(comp)));
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(locked, "held")), "kept by its rights");
  EXPECT_NE(ReadFileBytes(plat::JoinPath(comp, "company")), "the replaced company");
  // The next start says nothing of it and leaves it.
  testing_support::ScriptedHost answers;
  EXPECT_EQ(exchange::CBkup::RecoverSwapsCutShort(data), std::vector<std::string>{});
  EXPECT_EQ(answers.MessageIds(), std::vector<int>{});
  EXPECT_TRUE(plat::FileExists(locked));
}

// Only a company folder set aside by a swap is put back: any other folder
// ending in ".old" that held a file named "company" was renamed (a person's
// own copy "Keep.old" became "Keep", "Person.cmp.old" became "Person.cmp").
// One whose company is there, with the swap's mark, is what a swap cut short
// with its new company in leaves: kept whole under a name of its own, said.
// A folder under the aside name without the swap's mark is a person's.
TEST_F(RestoreCausesTest, OnlyACompanyFolderSetAsideWithoutItsCompanyIsPutBack) {
  const std::string decoy = plat::JoinPath(data, "Keep.old");
  const std::string twin = exchange::CBkup::AsideOf(comp);  // beside its own company
  const std::string person = plat::JoinPath(data, "Person.cmp.old");
  const std::string unmarked = exchange::CBkup::AsideOf(plat::JoinPath(data, "Plain.cmp"));
  for (const std::string& d : {decoy, twin, person, unmarked}) {
    ASSERT_TRUE(plat::MakePath(d));
    WriteFileBytes(plat::JoinPath(d, "company"), "a person's own copy");
  }
  WriteFileBytes(exchange::CBkup::MarkOf(comp), "");
  const std::string other = plat::JoinPath(data, "Other.cmp");
  const std::string otherAside = exchange::CBkup::AsideOf(other);
  ASSERT_TRUE(plat::MakePath(otherAside));
  WriteFileBytes(plat::JoinPath(otherAside, "company"), "set aside");
  WriteFileBytes(exchange::CBkup::MarkOf(other), "");
  const std::string kept = exchange::CBkup::KeptOf(comp);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kPutBack);
  answers.ExpectMessage(kKeptAside);
  EXPECT_EQ(exchange::CBkup::RecoverSwapsCutShort(data), std::vector<std::string>{"Other.cmp"});
  EXPECT_EQ(answers.MessageIds(), (std::vector<int>{kPutBack, kKeptAside}));
  EXPECT_FALSE(plat::FileExists(twin));
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(kept, "company")), "a person's own copy");
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(other, "company")), "set aside");
  EXPECT_FALSE(plat::FileExists(exchange::CBkup::MarkOf(other)));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(data, "Keep")));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(data, "Person.cmp")));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(data, "Plain.cmp")));
  for (const std::string& d : {decoy, person, unmarked})
    EXPECT_EQ(ReadFileBytes(plat::JoinPath(d, "company")), "a person's own copy") << d;
}

// A restore on another computer that cannot swap atomically sets the old
// company aside, holding its "sync", then renames the new one in. A start or
// restore here between the two renames put the old company back under it:
// the other restore then found its name taken and left the new company
// unplaced. A folder set aside whose "sync" someone holds is left alone.
TEST_F(RestoreCausesTest, ACompanySetAsideByARestoreRunningElsewhereWasPutBackUnderIt) {
  const std::string aside = exchange::CBkup::AsideOf(plat::JoinPath(data, "Busy.cmp"));
  ASSERT_TRUE(plat::MakePath(aside));
  WriteFileBytes(exchange::CBkup::MarkOf(plat::JoinPath(data, "Busy.cmp")), "");
  WriteFileBytes(plat::JoinPath(aside, "company"), "set aside by a restore still running");
  WriteFileBytes(plat::JoinPath(aside, "sync"), std::string(16, '\0'));
  testing_support::Peer restoring([&](testing_support::Peer& p) {
    plat::File held = plat::OpenFile(plat::JoinPath(aside, "sync"), plat::Access::ReadWrite, plat::Share::DenyAll,
                                     plat::Disposition::OpenExisting);
    if (!held.IsOpen()) return 2;
    p.Signal();
    p.Await();
    return 0;
  });
  ASSERT_TRUE(restoring.Started() && restoring.Ready()) << "the other program holds the folder set aside";
  {
    testing_support::ScriptedHost answers;
    EXPECT_EQ(exchange::CBkup::RecoverSwapsCutShort(data), std::vector<std::string>{});
    EXPECT_EQ(answers.MessageIds(), std::vector<int>{});
    EXPECT_TRUE(plat::FileExists(plat::JoinPath(aside, "company")));
    EXPECT_FALSE(plat::FileExists(plat::JoinPath(data, "Busy.cmp")));
  }
  restoring.Go();
  EXPECT_EQ(restoring.Finish(), 0);
  // Killed there, nobody holds it: the next start or restore puts it back.
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kPutBack);
  EXPECT_EQ(exchange::CBkup::RecoverSwapsCutShort(data), std::vector<std::string>{"Busy.cmp"});
  EXPECT_EQ(ReadFileBytes(plat::JoinPath(data, "Busy.cmp/company")), "set aside by a restore still running");
}

// The check runs this program's own binary again: replaced on disk while it
// runs (an update), the check's child failed and the restore said the
// company "does not open". A copy of this binary, removed once started,
// asks for the check of a company.
int ReplacedProgramTask(const std::vector<std::string>& args) {
  if (args.size() != 2) return 2;
  if (unlink(args[0].c_str()) != 0) return 3;
  const exchange::OpenCheck check = shell::OpenCopyInChild(args[1], "");
  std::printf("%d\n%s", check.causeId, check.said.c_str());
  std::fflush(stdout);
  return 0;
}
[[maybe_unused]] const bool kReplacedTask = core::RegisterChildTask("replaced-program-check", ReplacedProgramTask);

TEST_F(RestoreCausesTest, ProgramReplacedWhileItRunsSaysRestart) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  const std::string copy = dir.path() + "/korvo-copy";
  // A second name of this binary where the file system allows, else a copy.
  if (link(self, copy.c_str()) != 0) {
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"cp", self, copy}, out), 0) << out;
  }
  std::string out;
  ASSERT_EQ(testing_support::RunTool({copy, "--korvo-child-task", "replaced-program-check", copy, comp}, out), 0)
      << out;
  EXPECT_FALSE(plat::FileExists(copy));
  EXPECT_EQ(out, std::to_string(kReplaced) + "\n" + core::FormatMsgId(kReplaced));
  // The company checked was not touched, and no copy of it stays.
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{folder});
}

}  // namespace restore_causes_test
