// Companies korvo itself makes, with the figures and settings a user may
// give them at their limits, backed up by the program's own backup and
// restored over themselves with no company open: each restores. A check of
// the restore stricter than what the program writes would leave such a
// company without a way back from its own backup.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "companion/backup_service.h"
#include "core/store/section.h"
#include "core/values/amount.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/consol/recon.h"
#include "model/custom/cusvou.h"
#include "model/stock/prlist.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/posting/oslist.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "printing/statn.h"
#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_host.h"
#include "core/store/sync.h"

namespace own_backup_test {

using bkup_test::Snapshot;

constexpr int kRestored = 61321;

using ui::testing::DialogDriver;

// The home folder, where Select Drive offers to keep backups, for one test.
class HomeFolder {
 public:
  explicit HomeFolder(const std::string& path) {
    const char* was = getenv("HOME");
    had_ = was != nullptr;
    if (had_) was_ = was;
    plat::MakePath(path);
    setenv("HOME", path.c_str(), 1);
  }
  ~HomeFolder() {
    if (had_) setenv("HOME", was_.c_str(), 1);
    else unsetenv("HOME");
  }

 private:
  bool had_ = false;
  std::string was_;
};

class RestoreOwnBackupTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    drive = dir.path() + "/drive";
    plat::MakePath(drive);
    ui.drive = drive;
    bkup.ui = &ui;
    ASSERT_EQ(OpenNewCompany("Limit Traders"), 1);
    folder = core::Company().hdr.folder;
    comp = plat::JoinPath(core::Global().DataPath(), folder);
    ui.archive = exchange::CBkup::Stem(folder) + ".bku";
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    for (int i = 0; i < 4; ++i)
      expenses.push_back(bookgen::AddLedgerAccount("Expense " + std::to_string(i), model::kGrpExpIndirect));
    capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
    item = bookgen::AddLedgerAccount("Item", model::kGrpItems);
    section.End();
  }
  void TearDown() override {
    if (keys) {
      for (const std::string& f : keys->Failures()) ADD_FAILURE() << f;
      EXPECT_EQ(keys->Pending(), 0u);
    }
    ProgramFixture::TearDown();
  }

  // The open company as the user left it, closed, backed up by the backup
  // and restored over itself with no company open: 1 when restored and the
  // company restored is the company backed up, file for file.
  void BackUpAndRestore() {
    const int32_t vouchers = model::VouList().VouCount();
    core::Company().Close(0);
    const auto before = Snapshot(comp);
    const std::string dest = exchange::CBkup::BackupDest(drive);
    plat::MakePath(dest);
    ASSERT_EQ(bkup.BackupComp(dest, comp, exchange::CBkup::Stem(folder), folder, 1), 1);
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(kRestored);
    EXPECT_EQ(bkup.Restore(), 1);
    ASSERT_FALSE(answers.seen().empty());
    EXPECT_EQ(answers.seen().back().id, kRestored) << answers.seen().back().text;
    EXPECT_EQ(Snapshot(comp), before);
    ASSERT_EQ(core::Company().Open(folder), 1);
    EXPECT_EQ(model::VouList().VouCount(), vouchers);
    core::Company().Close(0);
  }

  // A journal of `amt` from expense `e` to capital on the first day.
  void Journal(int e, double amt) { JournalOn(e, amt, core::MakeDate(core::Company().hdr.firstMonth, 1)); }
  void JournalOn(int e, double amt, int32_t date) {
    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtJournal;
    v.hdr.date = date;
    v.hdr.next = -1;
    bookgen::VouGen::Line(v, expenses[size_t(e)], amt);
    bookgen::VouGen::Line(v, capital, -amt);
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  }

  // The program used by keys from here on: no company open, its own message
  // boxes answered through `keys`, backups kept in a home folder of its own.
  void UseKeys() {
    core::Company().Close(0);
    host.reset();
    keys.emplace();
    homeFolder.emplace(home);
  }
  // Select Drive: the row of the home folder, then Enter.
  void ExpectHomeWithEnter() {
    keys->Expect(kSelectDrive, [this](DialogDriver& d) {
      ui::Dialog& g = d.dialog();
      int row = -1;
      for (int i = 0; i < g.GetCount(kList); ++i)
        if (g.GetItemText(kList, i) == home) row = i;
      ASSERT_GE(row, 0) << "the home folder is not offered";
      for (int at = g.GetCurSel(kList); at < row; ++at) d.Key(ui::kVkDown);
      for (int at = g.GetCurSel(kList); at > row; --at) d.Key(ui::kVkUp);
      testing_support::Enter(d);
      EXPECT_TRUE(d.Ended()) << "Enter on the drive list did nothing";
    });
  }
  // A message box whose text begins with `start`; Enter answers it.
  void ExpectToldWithEnter(const std::string& start, std::string* said = nullptr) {
    keys->Expect(kMessageBox, [start, said](DialogDriver& d) {
      const std::string text = d.Text(kMessageText);
      EXPECT_EQ(text.rfind(start, 0), 0u) << text;
      if (said) *said = text;
      testing_support::Enter(d);
      EXPECT_TRUE(d.Ended());
    });
  }
  // Company > Restore Company Data by keys: the home folder, the one row of
  // the list (Enter), and the word that it was restored (Enter); nothing
  // else may be asked. The row's Directory column.
  std::string RestoreByEnter(const std::string& company) {
    std::string directory;
    ExpectHomeWithEnter();
    keys->Expect(kRestoreList, [&](DialogDriver& d) {
      ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
      EXPECT_EQ(d.dialog().GetCell(kList, 0, 0), company);
      directory = d.dialog().GetCell(kList, 0, 3);
      EXPECT_EQ(d.FocusId(), kList) << "Enter would not choose the row";
      testing_support::Enter(d);
      EXPECT_TRUE(d.Ended());
    });
    ExpectToldWithEnter("The company '" + company + "' was restored");
    MenuByKeys('C', "&Company", 'R');
    return directory;
  }

  // The company folder `restored` holds what the archive `from` holds, file for
  // file, but for its lock file (made by the restore) and the folder name
  // in its header, which is its own.
  void ExpectHoldsTheArchive(const std::string& from, const std::string& restored) {
    const std::string unpacked = dir.path() + "/unpacked";
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"rm", "-rf", unpacked}, out), 0) << out;
    ASSERT_EQ(testing_support::RunTool({"unzip", "-q", from, "-d", unpacked}, out), 0) << out;
    auto files = [](const std::string& folder) {
      std::vector<std::pair<std::string, std::string>> kept;
      for (const auto& f : Snapshot(folder))
        if (f.first != "sync" && f.first != "company") kept.push_back(f);
      return kept;
    };
    EXPECT_EQ(files(restored), files(unpacked));
    std::string was = testing_support::ReadFileBytes(unpacked + "/company");
    std::string is = testing_support::ReadFileBytes(restored + "/company");
    ASSERT_EQ(is.size(), core::CompHdr::kSize);
    ASSERT_EQ(was.size(), core::CompHdr::kSize);
    const std::string folder = plat::BaseName(restored).substr(0, core::CompHdr::kFolderWidth - 1);
    EXPECT_EQ(plat::GetStr(reinterpret_cast<const uint8_t*>(is.data()), core::CompHdr::kFolderOffset,
                           core::CompHdr::kFolderWidth),
              folder);
    was.replace(core::CompHdr::kFolderOffset, core::CompHdr::kFolderWidth, core::CompHdr::kFolderWidth, '\0');
    is.replace(core::CompHdr::kFolderOffset, core::CompHdr::kFolderWidth, core::CompHdr::kFolderWidth, '\0');
    EXPECT_TRUE(was == is) << "the header differs from the one backed up";
  }
  // Opened where it was restored: the supplier with its opening of 0.00.
  void ExpectSupplierAtZero(const std::string& folderName) {
    ASSERT_EQ(core::Company().Open(folderName), 1);
    EXPECT_EQ(core::Company().hdr.name, "Zero Test");
    model::AccRec r;
    const int row = model::AccList().FindByName("Krishna Mills", 0);
    ASSERT_GE(row, 0);
    ASSERT_EQ(model::AccList().GetAcc(row, r), 1);
    EXPECT_EQ(r.opBal, 0);
    EXPECT_FALSE(std::signbit(r.opBal));
    core::Company().Close(0);
  }

  void MakeAndBackUpZeroTest();

  testing_support::TempDir dir;
  std::string drive, folder, comp;
  std::vector<int> expenses;
  int capital = -1, item = -1;
  bkup_test::ScriptedUi ui;
  exchange::CBkup bkup;

  static constexpr int kCreate = 130, kAccounts = 133, kEditAccount = 138, kPartyInfo = 202, kSelectDrive = 198,
                       kRestoreList = 352, kSelectCompany = 131, kMessageBox = 188, kMessageText = 1008, kList = 1004, kGroup = 1029,
                       kOpening = 1003, kSide = 1032;
  std::optional<ui::testing::ModalScript> keys;
  const std::string home = dir.path() + "/home", bkuFolder = home + "/KORVO901.BKU";
  std::optional<HomeFolder> homeFolder;
  std::string zero, zeroDir, archive;  // the company's folder and its path; its backup
};

// Each voucher within the limit of one amount; the day's total of their
// type is not, and need not be.
TEST_F(RestoreOwnBackupTest, DayTotalOfVouchersBeyondOneAmountRestores) {
  const double amt = 600000000000.0;
  for (int e = 0; e < 4; ++e) Journal(e, amt);
  ASSERT_GT(4 * amt, core::kAmtRecordLimit);
  BackUpAndRestore();
}

// Prices, a percentage and a rounding at the largest amount the program
// takes (the text import and the amount check take the limit itself).
TEST_F(RestoreOwnBackupTest, PricesAndListFiguresAtTheAmountLimitRestore) {
  const double top = core::kAmtRecordLimit;
  ASSERT_EQ(core::CheckAmt(top, "price"), 1);
  model::CPrList& pl = model::PrList();
  pl.SetPrice({.item = item, .side = model::kSalePrice}, top);
  pl.SetPrice({.item = item, .side = model::kPurchasePrice}, -top);
  model::PrListDef def;
  def.name = "Wholesale";
  def.percent = top;
  def.roundTo = top;
  ASSERT_EQ(pl.Add(def), 1);
  ASSERT_EQ(pl.SetUnitPrices(1, item, 3, top, top), 1);
  EXPECT_EQ(pl.GetPrice({.item = item, .side = model::kSalePrice}), top);
  BackUpAndRestore();
}

// A list given no name where it is changed (the text import changes a list
// by its number) opens and is used as it is.
TEST_F(RestoreOwnBackupTest, PriceListChangedToNoNameRestores) {
  model::CPrList& pl = model::PrList();
  model::PrListDef def;
  def.name = "Retail";
  ASSERT_EQ(pl.Add(def), 1);
  def.name.clear();
  def.inUse = 1;
  ASSERT_EQ(pl.Modify(1, def), 1);
  BackUpAndRestore();
}

// Custom voucher types naming accounts of their company: the restore runs
// with no company open, or another, smaller one.
TEST_F(RestoreOwnBackupTest, CustomTypesNamingTheirAccountsRestore) {
  model::CusVouRec r;
  r.name = "Shop Sale";
  r.inUse = 1;
  r.vouType = model::kVtSales;
  r.vNumSer = model::kVtSales;
  model::CCusVou::InitEntry(r.party);
  model::CCusVou::InitEntry(r.sale);
  model::CCusVou::InitEntry(r.sundries[0]);
  r.sale.acc = item;
  r.sundries[0].acc = capital;
  r.sundCount = 1;
  ASSERT_EQ(model::CusVou().PutDef(0, r), 1);
  ASSERT_EQ(model::CusVou().Save(), 1);
  BackUpAndRestore();

  // With a company of fewer accounts open.
  const std::string big = folder;
  ASSERT_EQ(OpenNewCompany("Small Traders"), 1);
  ASSERT_LT(model::AccList().GetRecCount(), capital);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  ASSERT_FALSE(answers.seen().empty());
  EXPECT_EQ(answers.seen().back().id, kRestored) << answers.seen().back().text;
  core::Company().Close(0);
}

// Companies as they are after the user's own work of years, settings and
// editing: each restored from its own backup.
class OwnCompanyCase : public RestoreOwnBackupTest {
 public:
  // Next Year with the new year's books, vouchers booked in both years.
  void AfterNextYear() {
    const int32_t first = core::Company().hdr.firstMonth;
    Journal(0, 125.5);
    {
      testing_support::ScriptedHost answers;
      answers.ExpectMessage(57741, core::kIdYes);
      core::Company().NextYear();
    }
    ASSERT_EQ(core::Company().hdr.firstMonth, first + 12);
    ASSERT_EQ(core::Company().hdr.booksCount, first + 24);
    JournalOn(1, 75.25, core::MakeDate(first + 12, 3));
    JournalOn(2, 10, core::MakeDate(first + 23, 28));
  }

  // The books grown for a voucher dated in the next year, the year not changed.
  void BooksGrownForAVoucher() {
    const int32_t first = core::Company().hdr.firstMonth;
    ASSERT_TRUE(core::CompanyCtx().CreateBooks(first + 23));
    ASSERT_EQ(core::Company().hdr.booksCount, first + 24);
    Journal(0, 40);
    JournalOn(3, 60, core::MakeDate(first + 18, 15));
  }

  // Vouchers posted, then the books rebuilt from them.
  void AfterARebuild() {
    const int32_t first = core::Company().hdr.firstMonth;
    for (int m = 0; m < 12; ++m) JournalOn(m % 4, 10.0 * (m + 1), core::MakeDate(first + m, 1 + m));
    testing_support::ScriptedHost answers;
    answers.AllowMessage(0);
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
  }

  // A custom field whose history took more values than it keeps: the ring
  // wrapped, the oldest written over.
  void CustomHistoryWrapped() {
    model::CCusData& cd = model::CusData();
    ASSERT_EQ(cd.AddField(0, "Reference", model::kCftString), 1);
    const int extra = 5;
    for (int k = 0; k < model::kCusHistValues + extra; ++k) {
      std::string value = "Value " + std::to_string(k) + " ";
      value.resize(model::kCusValueMax, char('a' + k % 26));
      cd.AddHistory(0, value);
    }
    const model::CusFldDef* d = cd.GetField(0, 0);
    ASSERT_NE(d, nullptr);
    model::CusHist h;
    ASSERT_EQ(cd.ReadHist(d->histId, h), 1);
    EXPECT_EQ(h.count, model::kCusHistValues);
    EXPECT_EQ(h.next, extra);
  }

  // Every reset period, in a series of its own and in the journals'
  // numbering, each with a name and number format of the longest length.
  void NumberingEveryResetAndFullTexts() {
    model::CVNum& vnum = model::VNum();
    const std::string name(51, 'N');
    for (int32_t r = model::kResetNever; r <= model::kResetDaily; ++r) {
      model::VNumSer s;
      s.type = model::kVtJournal;
      s.inUse = 1;
      s.name = name.substr(0, 50) + char('0' + r);
      s.reset = r;
      s.start = 1;
      s.format = "PREFIX-$Y$M$D-#8-SUFFIXES";
      ASSERT_EQ(s.format.size(), 25u);
      ASSERT_EQ(vnum.StoreSeries(model::kVouTypeCount + r, s), 1);
      ASSERT_EQ(vnum.SetCounter(model::kVouTypeCount + r, core::MakeDate(core::Company().hdr.firstMonth, 2), 7), 1);
    }
    model::VNumSer journals = model::StandardSeries(model::kVtJournal);
    journals.reset = model::kResetDaily;
    journals.format = "JOURNAL/$D$M$Y/#8/ENDTEXT";
    ASSERT_EQ(journals.format.size(), 25u);
    ASSERT_EQ(vnum.StoreSeries(model::kVtJournal, journals), 1);
    for (int e = 0; e < 4; ++e) Journal(e, 5.0 + e);
  }

  // Both stationery formats with every band at its most lines, every cell's
  // texts at their longest.
  void StationeryAtMostLines() {
    printing::CStatn& st = printing::Statn();
    ASSERT_EQ(st.Load(), 1);
    for (int n = 0; n < 2; ++n) {
      printing::StatnFormat& f = st.GetFormat(n);
      f.printer = std::string(printing::StatnFormat::kPrinterWidth - 1, 'P');
      for (printing::Band& b : f.bands) {
        b.count = printing::Band::kMaxLines;
        for (printing::BandLine& l : b.lines)
          for (printing::BandCell& c : l.cells) {
            c.face = std::string(printing::BandCell::kFaceWidth - 1, 'F');
            c.text = std::string(printing::BandCell::kTextWidth - 1, 'T');
          }
      }
    }
    ASSERT_EQ(st.Save(), 1);
  }

  // A supplier and an item whose zero openings an earlier build stored as
  // -0.0 ("0.00 Cr" read with its side), beside journals of the month: a
  // rebuild posts 0.00, which is the same figure.
  void OpeningsStoredAsMinusZero() {
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Krishna Mills";
    r.parent = model::kGrpCreditors;
    r.opBal = -0.0;
    ASSERT_GE(model::AccList().AddAcc(r), 0);
    model::CAccList::InitAccRec(r);
    r.name = "Bolt";
    r.parent = model::kGrpItems;
    r.opBal = -0.0;
    model::ItemInfo it = r.Item();
    it.opVal = -0.0;
    r.SetItem(it);
    ASSERT_GE(model::AccList().AddAcc(r), 0);
    section.End();
    Journal(0, 80);
    const std::string accounts = testing_support::ReadFileBytes(plat::JoinPath(comp, "accounts"));
    ASSERT_NE(accounts.find(std::string("\0\0\0\0\0\0\0\x80", 8)), std::string::npos) << "no -0.0 stored";
  }

  // Bills settled in part and in full, the settlement and a bill deleted,
  // and new bills and settlements taking the rows set free.
  void BillsSettledAndDeleted() {
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    const int customer = bookgen::AddLedgerAccount("Customer", model::kGrpDebtors);
    const int bank = bookgen::AddLedgerAccount("Bank", model::kGrpBank);
    const int sales = bookgen::AddLedgerAccount("Sales", model::kGrpSales);
    section.End();
    const int32_t day = core::MakeDate(core::Company().hdr.firstMonth, 5);
    auto bill = [&](double amt) {
      model::CVoucher v(0);
      model::CVouList::InitVoucher(v);
      v.hdr.type = model::kVtSales;
      v.hdr.date = day;
      v.hdr.next = -1;
      v.hdr.flags = model::kVfCreateOsb;
      v.hdr.party = customer;
      v.hdr.amtParty = amt;
      bookgen::VouGen::Line(v, customer, amt);
      bookgen::VouGen::Line(v, sales, -amt);
      EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
      return model::VouList().VouCount() - 1;
    };
    auto settle = [&](std::vector<std::pair<int32_t, double>> bills) {
      model::CVoucher v(0);
      model::CVouList::InitVoucher(v);
      v.hdr.type = model::kVtReceipt;
      v.hdr.date = day + 1;
      v.hdr.next = -1;
      v.hdr.party = customer;
      double total = 0;
      for (const auto& [id, amt] : bills) total += amt;
      bookgen::VouGen::Line(v, customer, -total);
      bookgen::VouGen::Line(v, bank, total);
      for (const auto& [id, amt] : bills) {
        model::OsbSplit a;
        a.amt = -amt;
        a.bill = id;
        v.osbSplits[0].push_back(a);
      }
      v.lines[0].nOsbSplit = int32_t(bills.size());
      EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
      return model::VouList().VouCount() - 1;
    };
    const int32_t b0 = bill(100), b1 = bill(250), b2 = bill(75);
    const int32_t r0 = settle({{b0, 100}, {b1, 50}});
    settle({{b2, 75}});
    ASSERT_EQ(model::VouList().Delete(r0), 1);
    const int32_t billRows = model::BillRows().Count();
    ASSERT_EQ(model::VouList().Delete(b0), 1);
    const int32_t b3 = bill(300);
    EXPECT_EQ(model::BillRows().Count(), billRows) << "the new bill takes the deleted one's row";
    settle({{b1, 200}, {b3, 120}});
    bill(90);

    // Orders: one deleted, its row taken by the next.
    auto order = [&](double qty) {
      model::CVoucher v(0);
      model::CVouList::InitVoucher(v);
      v.hdr.type = model::kVtPOIn;
      v.hdr.date = day;
      v.hdr.next = -1;
      v.hdr.party = customer;
      v.hdr.flags = model::kVfPostItems;
      model::ISplit& l = v.items[0];
      model::CVouList::InitISplit(l);
      l.item = item;
      l.qty = -qty;
      l.rate = 4;
      l.amt = l.qty * l.rate;
      l.acc = sales;
      v.hdr.cISplit = 1;
      bookgen::VouGen::Line(v, customer, qty * 4);
      bookgen::VouGen::Line(v, sales, -qty * 4);
      v.hdr.amtParty = qty * 4;
      EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
      return model::VouList().VouCount() - 1;
    };
    const int32_t o0 = order(10);
    order(20);
    const int32_t docRows = model::DocRows().Count();
    ASSERT_GT(docRows, 2);
    ASSERT_EQ(model::VouList().Delete(o0), 1);
    order(30);
    EXPECT_EQ(model::DocRows().Count(), docRows) << "the new order takes the deleted one's row";
  }
};

struct OwnCompany {
  const char* name;
  void (OwnCompanyCase::*make)();
};

class OwnCompanyRestores : public OwnCompanyCase, public testing::WithParamInterface<OwnCompany> {};

TEST_P(OwnCompanyRestores, FromItsOwnBackup) {
  (this->*GetParam().make)();
  if (HasFatalFailure()) return;
  BackUpAndRestore();
}

const OwnCompany kOwnCompanies[] = {
    {"AfterNextYear", &OwnCompanyCase::AfterNextYear},
    {"BooksGrownForAVoucher", &OwnCompanyCase::BooksGrownForAVoucher},
    {"AfterARebuild", &OwnCompanyCase::AfterARebuild},
    {"CustomHistoryWrapped", &OwnCompanyCase::CustomHistoryWrapped},
    {"NumberingEveryResetAndFullTexts", &OwnCompanyCase::NumberingEveryResetAndFullTexts},
    {"StationeryAtMostLines", &OwnCompanyCase::StationeryAtMostLines},
    {"BillsSettledAndDeleted", &OwnCompanyCase::BillsSettledAndDeleted},
    {"OpeningsStoredAsMinusZero", &OwnCompanyCase::OpeningsStoredAsMinusZero},
};

INSTANTIATE_TEST_SUITE_P(Cases, OwnCompanyRestores, testing::ValuesIn(kOwnCompanies),
                         [](const testing::TestParamInfo<OwnCompany>& i) { return std::string(i.param.name); });

}  // namespace own_backup_test

namespace own_backup_test {

// A write the disk refused (here a file-size limit) inside a section that
// cannot be put back alone (the voucher's is nested in an outer one) leaves
// the company asking for its own rebuild at the next open, with a counter behind its
// records; the person frees room and backs it up. That backup was refused
// (the counter), then asked about (the marker removed): the rebuild it asks
// for is its own repair, which its every open serves. It restores without a
// question, equal file for file, and after that open a rebuild changes
// none of its books.
TEST_F(RestoreOwnBackupTest, OwnBackupOfACompanyLeftByARefusedWriteRestores) {
  for (int i = 0; i < 3; ++i) Journal(i, 10.0 * (i + 1));
  testing_support::ScriptedHost refusal;
  refusal.AllowMessage(61253);
  {
    testing_support::FileSizeLimit full(size_t(plat::FileSize(plat::JoinPath(comp, "asplit"))));
    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtJournal;
    v.hdr.date = core::MakeDate(core::Company().hdr.firstMonth, 2);
    v.hdr.next = -1;
    bookgen::VouGen::Line(v, expenses[0], 5);
    bookgen::VouGen::Line(v, capital, -5);
    core::WriteSection section(core::SectionId::kAddVoucher);
    ASSERT_TRUE(section.held());
    EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    section.End();
  }
  ASSERT_EQ(refusal.MessageIds(), std::vector<int>{61253}) << "no write was refused";
  core::Company().Close(0);
  ASSERT_TRUE(plat::FileExists(plat::JoinPath(comp, core::CCompany::kRebuildMarker)));
  const auto backedUp = Snapshot(comp);
  const std::string dest = exchange::CBkup::BackupDest(drive);
  plat::MakePath(dest);
  ASSERT_EQ(bkup.BackupComp(dest, comp, exchange::CBkup::Stem(folder), folder, 1), 1);
  {
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(kRestored);
    EXPECT_EQ(bkup.Restore(), 1);
    EXPECT_EQ(answers.MessageIds(), std::vector<int>{kRestored});
  }
  EXPECT_EQ(Snapshot(comp), backedUp);
  // Opened (its own rebuild served, saying so as for the company backed
  // up), then rebuilt: the books stay as that open left them.
  {
    testing_support::ScriptedHost opening;
    opening.AllowMessage(1288);
    opening.AllowMessage(1443, core::kIdYes);  // the rebuild takes the company alone
    opening.AllowMessage(1186, core::kIdNo);
    ASSERT_EQ(core::Company().Open(folder), 1);
  }
  EXPECT_GE(model::VouList().VouCount(), 3);
  core::Company().Close(0);
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(comp, core::CCompany::kRebuildMarker)));
  const auto books = Snapshot(comp);
  ASSERT_EQ(core::Company().Open(folder), 1);
  core::Sync().GoExclusive();
  EXPECT_EQ(core::Company().RebuildBooks(), 1);
  core::Company().Close(0);
  const auto rebuilt = Snapshot(comp);
  // Without the files an open writes for its session.
  static const std::set<std::string> kSession = {"sync", "rebuild.log", "company", "commits", "access", "audInfo",
                                                 "exUser", "qlock", "accver"};
  auto tables = [](const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& f : files)
      if (!kSession.count(f.first)) out.push_back(f);
    return out;
  };
  EXPECT_EQ(tables(rebuilt), tables(books));
}

}  // namespace own_backup_test

namespace own_backup_test {

// A service voucher stored with its party on line 0 and its head on line 1,
// as the store accepted it before it took only the head first: the
// company's own backup was refused (its rebuild reported the voucher). It
// restores, and opens with every voucher the restore says it keeps.
TEST_F(RestoreOwnBackupTest, OwnBackupOfACompanyWithAPartyFirstServiceVoucherRestores) {
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  const int repairs = bookgen::AddLedgerAccount("Repairs", model::kGrpService);
  const int party = bookgen::AddLedgerAccount("Party", model::kGrpDebtors);
  section.End();
  Journal(0, 25);
  model::CVoucher v(0);
  model::CVouList::InitVoucher(v);
  v.hdr.type = model::kVtService;
  v.hdr.date = core::MakeDate(core::Company().hdr.firstMonth, 3);
  v.hdr.next = -1;
  bookgen::VouGen::Line(v, repairs, 40);
  bookgen::VouGen::Line(v, party, 0);
  ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  const int32_t service = model::VouList().VouCount() - 1;
  ASSERT_EQ(model::VouList().Read(service, v, model::kVpAll), 1);
  const int32_t first = v.hdr.firstASplit;
  core::Company().Close(0);
  // The two lines' accounts and amounts change places in the store.
  const std::string asplit = plat::JoinPath(comp, "asplit");
  std::string lines = testing_support::ReadFileBytes(asplit);
  const size_t at = size_t(first) * model::kASplitSize;
  const std::string line0 = lines.substr(at, 16), line1 = lines.substr(at + model::kASplitSize, 16);
  lines.replace(at, 16, line1);
  lines.replace(at + model::kASplitSize, 16, line0);
  testing_support::WriteFileBytes(asplit, lines);

  const std::string dest = exchange::CBkup::BackupDest(drive);
  plat::MakePath(dest);
  ASSERT_EQ(bkup.BackupComp(dest, comp, exchange::CBkup::Stem(folder), folder, 1), 1);
  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  ASSERT_FALSE(answers.seen().empty());
  EXPECT_EQ(answers.seen().back().id, kRestored) << answers.seen().back().text;
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_EQ(model::VouList().VouCount(), 2);
  core::Company().Close(0);

  // A later rebuild keeps the voucher as stored, reports nothing and leaves
  // the books as the restore left them.
  static const std::set<std::string> kSession = {"sync", "rebuild.log", "company", "commits", "access", "audInfo",
                                                 "exUser", "qlock", "accver", "company.$$$"};
  auto books = [&] {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& f : bkup_test::ByMonthCounts(comp, Snapshot(comp)))
      if (!kSession.count(f.first) && f.first.rfind("U0", 0) != 0) out.push_back(f);
    return out;
  };
  const auto restored = books();
  ASSERT_EQ(core::Company().Open(folder), 1);
  core::Sync().GoExclusive();
  EXPECT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
  ASSERT_EQ(model::VouList().Read(service, v, model::kVpAll), 1);
  ASSERT_EQ(v.hdr.cASplit, 2);
  EXPECT_EQ(v.lines[0].acc, party);
  EXPECT_EQ(v.lines[1].acc, repairs);
  model::VouList().FreeParts(v);
  core::Company().Close(0);
  EXPECT_EQ(books(), restored) << "a rebuild changed the restored company";
}

}  // namespace own_backup_test

namespace own_backup_test {

// A consolidated company holds what Reconsolidate posted from its members,
// which no voucher of its own makes: its own backup was asked about (the
// check's rebuild dropped those postings). It restores without a question,
// file for file.
TEST_F(RestoreOwnBackupTest, OwnBackupOfAConsolidatedCompanyRestoresWithoutAQuestion) {
  for (int i = 0; i < 3; ++i) Journal(i, 10.0 * (i + 1));
  const std::string member = folder;
  core::Company().Close(0);
  core::CompHdr h;
  core::InitCompHdr(h, 2025, 3);
  h.name = "Group Books";
  h.isConsol = 1;
  core::ApplyPreset(h.users[0], core::kPresetAdmin);
  ASSERT_EQ(core::Company().Create(h), 1);
  ASSERT_EQ(core::Company().Open(h.folder), 1);
  core::CCompany& c = core::Company();
  c.members = core::MemberCoList{};
  c.members.members[0] = {"LIMIT", member};
  c.members.count = 1;
  ASSERT_EQ(c.SaveMembers(), 1);
  std::vector<std::string> log;
  model::ReconReport report;
  report.log = [&log](const std::string& line) { log.push_back(line); };
  ASSERT_EQ(model::Reconsolidate(model::ReconRange(core::MakeDate(c.hdr.firstMonth, 15)), report), 1)
      << (log.empty() ? "" : log.front());
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(h.folder), 1);
  folder = h.folder;
  comp = plat::JoinPath(core::Global().DataPath(), folder);
  ui.archive = exchange::CBkup::Stem(folder) + ".bku";
  BackUpAndRestore();
}

}  // namespace own_backup_test

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace own_backup_test {

// The host of a child rebuilding the books, killed at the `step`-th step of
// the progress `stage` (0: as the stage begins, -1: at its last step).
class KilledInTheRebuild final : public core::Host {
 public:
  KilledInTheRebuild(const char* stage, int step) : stage_(stage), step_(step) {}
  int Message(int, const std::string&, unsigned) override { return core::kIdNo; }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  bool ShowNotes(const std::string&, std::string&, bool) override { return false; }
  void ProgressPush(const std::string& text) override {
    stack_.push_back(text);
    if (text == stage_ && step_ == 0) raise(SIGKILL);
  }
  void ProgressPop() override {
    if (!stack_.empty()) stack_.pop_back();
  }
  void ProgressStep(int pos, int range) override {
    if (!stack_.empty() && stack_.back() == stage_ && pos == (step_ < 0 ? range : step_)) raise(SIGKILL);
  }
  [[noreturn]] void Fatal(const std::string&) override { _exit(20); }

 private:
  std::string stage_;
  int step_;
  std::vector<std::string> stack_;
};

// The open that serves the rebuild shows what it did: confirmed.
class RepairHost final : public testing_support::ScriptedHost {
 public:
  bool ShowNotes(const std::string&, std::string&, bool) override { return true; }
};

// The files of a snapshot that hold the books: not the audit trail and
// commit count each open adds to, nor an archive the backup left.
std::map<std::string, std::string> Books(const std::vector<std::pair<std::string, std::string>>& files) {
  std::map<std::string, std::string> books;
  for (const auto& [name, digest] : files)
    if (name != "audInfo" && name != "commits" && !name.ends_with(".bku")) books[name] = digest;
  return books;
}

struct RebuildKill {
  const char* name;
  const char* stage;
  int step;
};

class CompanyKilledInARebuild : public OwnCompanyCase, public testing::WithParamInterface<RebuildKill> {};

// A company whose rebuild was killed, backed up by the program as it lies:
// its open rebuilds again and keeps every voucher. The check of the backup
// serves that same repair, so the backup restores with no question and its
// first open leaves it file for file as the first open of the killed
// company does.
TEST_P(CompanyKilledInARebuild, RestoresFromItsOwnBackupWithoutAQuestion) {
  BillsSettledAndDeleted();
  if (HasFatalFailure()) return;
  const int32_t vouchers = model::VouList().VouCount();
  core::Company().Close(0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    LeaveTheWindows();
    KilledInTheRebuild killer(GetParam().stage, GetParam().step);
    core::SetHost(&killer);
    try {
      if (core::Company().Open(folder) != 1) _exit(11);
      core::Sync().GoExclusive();
      core::Company().RebuildBooks();
    } catch (...) {
      _exit(13);
    }
    _exit(12);  // the rebuild ended without the kill
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child was not killed in the rebuild: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

  const std::string dest = exchange::CBkup::BackupDest(drive);
  plat::MakePath(dest);
  ASSERT_EQ(bkup.BackupComp(dest, comp, exchange::CBkup::Stem(folder), folder, 1), 1);
  // What the first open of the killed company leaves, on a copy of it.
  std::string out;
  const std::string aside = comp + ".aside";
  ASSERT_EQ(testing_support::RunTool({"cp", "-a", comp, aside}, out), 0) << out;
  {
    RepairHost repair;
    repair.AllowMessage(1426);
    repair.AllowMessage(1443, core::kIdYes);
    repair.AllowMessage(1186, core::kIdNo);
    ASSERT_EQ(core::Company().Open(folder), 1);
    EXPECT_EQ(model::VouList().VouCount(), vouchers);
    core::Company().Close(0);
  }
  const auto opened = Snapshot(comp);
  ASSERT_EQ(testing_support::RunTool({"rm", "-rf", comp}, out), 0) << out;
  ASSERT_EQ(testing_support::RunTool({"mv", aside, comp}, out), 0) << out;

  testing_support::ScriptedHost answers;
  answers.ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  ASSERT_FALSE(answers.seen().empty());
  EXPECT_EQ(answers.seen().front().id, kRestored) << answers.seen().front().text;
  EXPECT_EQ(answers.seen().size(), 1u);
  {
    RepairHost repair;
    repair.AllowMessage(1426);
    repair.AllowMessage(1443, core::kIdYes);
    repair.AllowMessage(1186, core::kIdNo);
    ASSERT_EQ(core::Company().Open(folder), 1);
    EXPECT_EQ(model::VouList().VouCount(), vouchers);
    core::Company().Close(0);
  }
  const auto books = Books(Snapshot(comp)), expected = Books(opened);
  for (const auto& [name, digest] : expected) EXPECT_EQ(books.count(name) ? books.at(name) : "none", digest) << name;
  for (const auto& [name, digest] : books) EXPECT_TRUE(expected.count(name)) << name << " is not left by the open";
}

const RebuildKill kRebuildKills[] = {
    {"AsItBegins", "Rebuild books", 0},
    {"InTheAccountList", "Rebuilding Account List", 2},
    {"RebuildingAccounts", "Rebuilding Accounts", 1},
    // The voucher scan and the posting pass begin by making the day index
    // and the register totals anew: a company killed there lists no voucher
    // under its day until its next open rebuilds.
    {"ScanningVouchers", "Scanning Vouchers", 3},
    {"PostingVouchers", "Posting Vouchers", 3},
    {"PostingTheLastVoucher", "Posting Vouchers", -1},
};

INSTANTIATE_TEST_SUITE_P(Points, CompanyKilledInARebuild, testing::ValuesIn(kRebuildKills),
                         [](const testing::TestParamInfo<RebuildKill>& i) { return std::string(i.param.name); });

}  // namespace own_backup_test

namespace own_backup_test {

// Company > Create New, Data > Accounts (Add: the supplier, its opening as
// the dialog shows it), Company > Backup Company Data to the home folder;
// then another company is opened. The folder of "Zero Test" and its archive.
void RestoreOwnBackupTest::MakeAndBackUpZeroTest() {
  using testing_support::AltKey;
  UseKeys();
  keys->Expect(kCreate, [](DialogDriver& d) {
    d.Type("Zero Test");
    testing_support::Ok(d);
    EXPECT_TRUE(d.Ended());
  });
  MenuByKeys('C', "&Company", 'C');
  ASSERT_TRUE(core::Company().isOpen);
  ASSERT_EQ(core::Company().hdr.name, "Zero Test");
  zero = core::Company().hdr.folder;
  zeroDir = plat::JoinPath(core::Global().DataPath(), zero);

  keys->Expect(kAccounts, [](DialogDriver& d) {
    AltKey(d, 'A');
    testing_support::Esc(d);
  });
  keys->Expect(kEditAccount, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Create Account");
    d.Type("Krishna Mills");
    AltKey(d, 'G');
    d.Type("SundryC");
    testing_support::Enter(d);
    EXPECT_EQ(testing_support::ComboText(d, kGroup), "Sundry Creditors");
    EXPECT_EQ(d.Text(kOpening), "0.00");
    EXPECT_EQ(d.Text(kSide), "Cr");
    testing_support::Ok(d);
  });
  keys->Expect(kPartyInfo, [](DialogDriver& d) { testing_support::Ok(d); });
  keys->Expect(kEditAccount, [](DialogDriver& d) { testing_support::Esc(d); });
  MenuByKeys('D', "&Data", 'A');
  ASSERT_GE(model::AccList().FindByName("Krishna Mills", 0), 0);

  archive = plat::JoinPath(bkuFolder, exchange::CBkup::Stem(zero) + ".bku");
  ExpectHomeWithEnter();
  ExpectToldWithEnter("The company 'Zero Test' was backed up");
  MenuByKeys('C', "&Company", 'Y');
  ASSERT_TRUE(plat::FileExists(archive));
  ASSERT_EQ(OpenNewCompany("Other Stores"), 1);
}

// korvo as its main builds it, used by keys as a new user tries it: Company
// > Create New, one supplier added with its opening left at the dialog's
// default "0.00 Cr", Backup Company Data, then Restore Company Data and
// Enter at each step. The amount edit stored that opening as -0.0, a
// rebuild writes 0.00, and the restore's check compared the files byte for
// byte: the company's own backup was asked about, No the default, and
// Enter restored nothing. The same archive renamed "Monday.bku", and the
// companion's dated archive of the company, were asked about for the
// folder name the header keeps. Each restores with nothing asked, holding
// what was backed up.
TEST_F(RestoreOwnBackupTest, OwnBackupWithASupplierAtTheDefaultZeroCrRestoresWithNothingAsked) {
  ASSERT_NO_FATAL_FAILURE(MakeAndBackUpZeroTest());
  EXPECT_EQ(RestoreByEnter("Zero Test"), exchange::CBkup::Stem(zero) + ".cmp");
  ExpectHoldsTheArchive(archive, zeroDir);
  core::Company().Close(0);
  ExpectSupplierAtZero(zero);
}

// A name of up to 8 characters before ".bku" is the folder's stem whole; a
// longer one gives its first 8, as the Directory column says.
TEST_F(RestoreOwnBackupTest, OwnBackupRenamedMondayRestoresWithNothingAsked) {
  ASSERT_NO_FATAL_FAILURE(MakeAndBackUpZeroTest());
  std::string was = archive;
  for (const auto& [name, restoredInto] : {std::pair<std::string, std::string>{"Monday.bku", "Monday.cmp"},
                                           {"MondayBackup.bku", "MondayBa.cmp"}}) {
    SCOPED_TRACE(name);
    const std::string renamed = plat::JoinPath(bkuFolder, name);
    ASSERT_TRUE(plat::RenameFile(was, renamed));
    was = renamed;
    EXPECT_EQ(RestoreByEnter("Zero Test"), restoredInto);
    ExpectHoldsTheArchive(renamed, plat::JoinPath(core::Global().DataPath(), restoredInto));
    core::Company().Close(0);
    ExpectSupplierAtZero(restoredInto);
    ASSERT_EQ(core::Company().Open(restoredInto), 1);  // the menu of the next round
  }
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(core::Global().DataPath(), "MondayBackup.cmp")));
}

// The companion's dated archive under its own name ("ZeroT_yymmdd", 12
// characters) was restored into a folder of its whole name (16 characters
// with ".cmp") while its row said the first 8: the header's folder field
// holds 12 and Select Company lists no longer name, so the company restored
// could not be reached. It restores into the folder its row names, and
// Company > Select lists it there and opens it by keys.
TEST_F(RestoreOwnBackupTest, CompanionsDatedArchiveRestoresWhereItsRowSaysAndSelectCompanyOpensIt) {
  ASSERT_NO_FATAL_FAILURE(MakeAndBackUpZeroTest());
  ASSERT_TRUE(plat::RemoveFile(archive));
  const std::string data = core::Global().DataPath(), stem = exchange::CBkup::Stem(zero);
  const std::time_t now = std::time(nullptr);
  companion::BackupService service(home + "/tamsel", std::vector<std::string>{data}, home + "/KORVO901.KBK");
  ASSERT_EQ(service.BackupCompany(data, zero, now), companion::BackupService::kDone);
  std::tm day{};
  localtime_r(&now, &day);
  const std::string dated = companion::DayArchiveName(stem, day);  // "ZeroT_yymmdd.zip"
  const std::string named = dated.substr(0, dated.rfind('.'));
  ASSERT_GT(named.size(), 8u);
  const std::string copied = plat::JoinPath(bkuFolder, named + ".bku");
  ASSERT_TRUE(plat::CopyWholeFile(plat::JoinPath(service.ArchiveFolder(data, stem), dated), copied, false));
  // "ZeroT_26" and ".cmp": the first 8 characters of the name.
  const std::string into = named.substr(0, 8) + ".cmp";
  EXPECT_EQ(RestoreByEnter("Zero Test"), into);
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(data, named + ".cmp")));
  ExpectHoldsTheArchive(copied, plat::JoinPath(data, into));

  // Company > Select: the row whose Directory is the folder restored, chosen
  // with the arrows, opened with Enter.
  keys->Expect(kSelectCompany, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    int row = -1;
    for (int r = 0; r < g.GetRowCount(kList); ++r)
      if (g.GetCell(kList, r, 4) == into) row = r;
    ASSERT_GE(row, 0) << "Select Company does not list " << into;
    EXPECT_EQ(g.GetCell(kList, row, 1), "Zero Test");
    d.Key(ui::kVkHome);
    for (int at = 0; at < row; ++at) d.Key(ui::kVkDown);
    testing_support::Enter(d);
    EXPECT_TRUE(d.Ended()) << "Enter on the row did nothing";
  });
  MenuByKeys('C', "&Company", 'S');
  ASSERT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.folder, into);
  EXPECT_EQ(core::Company().hdr.name, "Zero Test");
  core::Company().Close(0);
  ExpectSupplierAtZero(into);
}

}  // namespace own_backup_test
