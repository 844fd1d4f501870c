// Restoring archives of a company korvo made, with one table file broken at a
// time: every record table of the archive (each file with a counter beside
// it, and the raw voucher formats) is damaged as a disk, a crash or a hand
// can damage it. The open would have cut, settled, remade or refused it,
// so each restore is refused naming the table, and the old company stays
// byte for byte and opens with all its vouchers. A table added to the
// company without a check of the restore fails here by its file name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "model/vouchers/voulist.h"
#include "platform/sys/codec.h"
#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"

namespace {

using bkup_test::Snapshot;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kMissing = 61312, kDamaged = 61313, kPending = 61316, kCounter = 61317;

// Bytes of the file's own size that no table takes: every byte has its top
// bit set, so no count, index, date or name in them is in range.
std::string Garbage(size_t n) {
  std::string bytes(n, '\0');
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x | 0x80);
  }
  return bytes;
}

void SetCount(const std::string& table, int32_t count) {
  std::string ctr = ReadFileBytes(table + ".ctr");
  ASSERT_EQ(ctr.size(), core::CtrRec::kSize) << table;
  plat::PutI32(reinterpret_cast<uint8_t*>(ctr.data()), core::CtrRec::kOffCount, count);
  WriteFileBytes(table + ".ctr", ctr);
}

int32_t Count(const std::string& table) {
  const std::string ctr = ReadFileBytes(table + ".ctr");
  return ctr.size() == core::CtrRec::kSize
             ? plat::GetI32(reinterpret_cast<const uint8_t*>(ctr.data()), core::CtrRec::kOffCount)
             : -1;
}

struct Damage {
  const char* label;
  int msg;
  // Breaks the table file `path`; false when it does not apply (an empty
  // file has no bytes to garble).
  std::function<bool(const std::string& path)> apply;
};

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> all = {
      {"garbage of its size", kDamaged,
       [](const std::string& p) {
         const size_t n = ReadFileBytes(p).size();
         if (n == 0) return false;
         WriteFileBytes(p, Garbage(n));
         return true;
       }},
      {"counter one smaller", kCounter,
       [](const std::string& p) {
         if (!plat::FileExists(p + ".ctr")) return false;
         SetCount(p, Count(p) - 1);
         return true;
       }},
      {"counter one larger", kCounter,
       [](const std::string& p) {
         if (!plat::FileExists(p + ".ctr")) return false;
         SetCount(p, Count(p) + 1);
         return true;
       }},
      {"finished rewrite waiting to be copied", kPending,
       [](const std::string& p) {
         WriteFileBytes(p + ".$$_", std::string(1, '\xff'));
         WriteFileBytes(p + ".$$$", Garbage(ReadFileBytes(p).size()));
         return true;
       }},
      {"rewrite begun", kPending,
       [](const std::string& p) {
         WriteFileBytes(p + ".$$_", std::string(1, '\0'));
         return true;
       }},
      {"file missing", kMissing, [](const std::string& p) { return unlink(p.c_str()) == 0; }},
  };
  return all;
}

class RestoreTablesTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    data = core::Global().DataPath();
    drive = dir.path() + "/drive";
    plat::MakePath(drive);
    ui.drive = drive;
    bkup.ui = &ui;
    ASSERT_EQ(OpenNewCompany("Table Traders"), 1);
    folder = core::Company().hdr.folder;
    comp = plat::JoinPath(data, folder);
    stem = exchange::CBkup::Stem(folder);
    ui.archive = stem + ".bku";
    AddVouchers();
    core::Company().Close(0);
  }

  // A few accounts and vouchers of every kind the generator makes.
  void AddVouchers() {
    bookgen::Books b;
    b.folder = folder;
    b.firstMonth = core::Company().hdr.firstMonth;
    ASSERT_TRUE(core::StartCritical(1));
    b.sales = bookgen::AddLedgerAccount("Sales Account", model::kGrpSales);
    b.purchase = bookgen::AddLedgerAccount("Purchase Account", model::kGrpPurchase);
    b.tax = bookgen::AddLedgerAccount("Output Tax", model::kGrpTaxes);
    b.banks.push_back(bookgen::AddLedgerAccount("Bank", model::kGrpBank));
    b.expenses.push_back(bookgen::AddLedgerAccount("Rent", model::kGrpExpIndirect));
    b.customers.push_back(bookgen::AddLedgerAccount("Customer", model::kGrpDebtors));
    b.suppliers.push_back(bookgen::AddLedgerAccount("Supplier", model::kGrpCreditors));
    b.items.push_back(bookgen::AddLedgerAccount("Item", model::kGrpItems));
    core::EndCritical();
    bookgen::VouGen gen(b, 5);
    model::CVoucher v(0);
    for (int i = 0; i < 40 && model::VouList().VouCount() < 12; ++i) {
      gen.Next(v);
      if (model::VouList().Add(v, 1, 0)) gen.Added(v, model::VouList().VouCount() - 1);
    }
    vouchers = model::VouList().VouCount();
    ASSERT_GE(vouchers, 12);
  }

  // The company copied aside, broken there by `change`, and backed up from
  // there by the program's own backup; false when the change does not apply.
  bool BackUpChanged(const std::function<bool(const std::string& staged)>& change) {
    const std::string staged = plat::JoinPath(dir.path() + "/staged", folder);
    std::string out;
    EXPECT_EQ(testing_support::RunTool({"rm", "-rf", dir.path() + "/staged"}, out), 0) << out;
    plat::MakePath(dir.path() + "/staged");
    EXPECT_EQ(testing_support::RunTool({"cp", "-a", comp, staged}, out), 0) << out;
    if (!change(staged)) return false;
    const std::string dest = exchange::CBkup::BackupDest(drive);
    plat::MakePath(dest);
    EXPECT_EQ(bkup.BackupComp(dest, staged, stem, folder, 1), 1);
    return true;
  }

  // Every record table of the company: the files with a counter beside
  // them, and the voucher formats (a raw table, which has none).
  std::vector<std::string> Tables() const {
    std::vector<std::string> tables;
    for (const std::string& name : plat::ListFolder(comp, "*"))
      if (plat::FileExists(plat::JoinPath(comp, name + ".ctr")) || name == "vprn") tables.push_back(name);
    return tables;
  }

  testing_support::TempDir dir;
  std::string data, drive, folder, comp, stem;
  int32_t vouchers = 0;
  bkup_test::ScriptedUi ui;
  exchange::CBkup bkup;
};

TEST_F(RestoreTablesTest, EveryTableBrokenInTheArchiveIsRefusedAndTheOldCompanyStays) {
  const std::vector<std::string> tables = Tables();
  // The company holds the tables of every part of the program.
  for (const char* name : {"groups", "accounts", "voulist", "asplit", "isplit", "vnumsch", "cusvou", "hotkey",
                           "statnopt", "ctrcnf", "remind", "ltrlist", "stdrem", "prlist", "pkggrp", "prodHdr", "vprn"})
    EXPECT_NE(std::find(tables.begin(), tables.end(), name), tables.end()) << name;
  const auto before = Snapshot(comp);
  int refused = 0;
  for (const std::string& table : tables)
    for (const Damage& d : Damages()) {
      SCOPED_TRACE(table + ": " + d.label);
      if (!BackUpChanged([&](const std::string& staged) { return d.apply(plat::JoinPath(staged, table)); })) continue;
      host->ExpectMessage(d.msg);
      EXPECT_EQ(bkup.Restore(), 0) << "the table " << table << " with its " << d.label << " was restored";
      ASSERT_FALSE(host->seen().empty());
      EXPECT_EQ(host->seen().back().text, core::FormatMsgId(d.msg, table));
      ASSERT_EQ(Snapshot(comp), before);
      ++refused;
    }
  EXPECT_GE(refused, int(tables.size()) * 4);
  // The old company opens with every voucher it had.
  ASSERT_EQ(core::Company().Open(folder, "", 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(model::VouList().VouCount(), vouchers);
  core::Company().Close(0);
}

// The sound archive restores, and the company restored is the company it
// came from, file for file, and opens with all its vouchers.
TEST_F(RestoreTablesTest, SoundArchiveRestoresEqualToItsCompany) {
  const auto before = Snapshot(comp);
  ASSERT_TRUE(BackUpChanged([](const std::string&) { return true; }));
  WriteFileBytes(comp + "/junk", "made after the backup");
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_TRUE(host->MessageIds().empty());
  EXPECT_EQ(Snapshot(comp), before);
  ASSERT_EQ(core::Company().Open(folder, "", 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(model::VouList().VouCount(), vouchers);
  core::Company().Close(0);
}

}  // namespace
