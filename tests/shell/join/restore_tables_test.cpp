// Restoring archives of a company korvo made, with one table file broken at a
// time: every record table of the archive (each file with a counter beside
// it, and the raw voucher formats) is damaged as a disk, a crash or a hand
// can damage it. The open would have cut, settled, remade or refused it,
// so each restore is refused naming the table, and the old company stays
// byte for byte and opens with all its vouchers. A table added to the
// company without a check of the restore fails here by its file name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "model/custom/cusrec.h"
#include "model/stock/stockrecs.h"
#include "model/vouchers/oslist.h"
#include "model/vouchers/vnumrec.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/vourec.h"
#include "model/vouchers/voutype.h"
#include "printing/statn.h"
#include "platform/sys/codec.h"
#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"

namespace {

using bkup_test::Snapshot;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kMissing = 61312, kDamaged = 61313, kPending = 61316, kCounter = 61317, kOpened = 61318, kChanged = 61319,
              kRestored = 61321;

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
    // The company as it is, from which each archive is made.
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", comp, dir.path() + "/sound"}, out), 0) << out;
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
    b.capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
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
    EXPECT_EQ(testing_support::RunTool({"cp", "-a", dir.path() + "/sound", staged}, out), 0) << out;
    if (!change(staged)) return false;
    const std::string dest = exchange::CBkup::BackupDest(drive);
    plat::MakePath(dest);
    EXPECT_EQ(bkup.BackupComp(dest, staged, stem, folder, 1), 1);
    return true;
  }

  // The company put back as it was made.
  void RestoreSound() {
    std::string out;
    EXPECT_EQ(testing_support::RunTool({"rm", "-rf", comp}, out), 0) << out;
    EXPECT_EQ(testing_support::RunTool({"cp", "-a", dir.path() + "/sound", comp}, out), 0) << out;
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

// The record file `name` as the company's tables name it for the restore's
// check; null when no table does.
const core::CCompany::RecordFile* Named(const std::string& name) {
  for (int t = 0; t < core::CCompany::kTableCount; ++t)
    for (const core::CCompany::RecordFile& r : core::Company().RecordFiles(core::CCompany::Table(t)))
      if (r.name == name) return &r;
  return nullptr;
}

// Tables whose records no check of the restore reads yet: garbage of their
// size passes it (their counters, rewrites and presence are checked). Each
// needs a check of its records; take it off this list when it has one.
const std::set<std::string> kRecordsNotRead = {"osb", "vprn"};

core::FileFault::Kind KindOf(int msg) {
  switch (msg) {
    case kMissing: return core::FileFault::kMissing;
    case kPending: return core::FileFault::kPending;
    case kCounter: return core::FileFault::kCounter;
    default: return core::FileFault::kDamaged;
  }
}

// Every table of the archive, every damage, through the check the restore
// makes of what it unpacked before the swap (CCompany::CheckFolder): each is
// refused naming the table, as the message of the restore names it.
TEST_F(RestoreTablesTest, EveryTableBrokenIsRefusedByTheRestoreCheckNamingIt) {
  const std::vector<std::string> tables = Tables();
  // The company holds the tables of every part of the program.
  for (const char* name : {"groups", "accounts", "voulist", "asplit", "isplit", "vnumsch", "cusvou", "statnopt",
                           "ctrcnf", "remind", "ltrlist", "stdrem", "prlist", "pkggrp", "prodHdr", "batchOs", "vprn"})
    EXPECT_NE(std::find(tables.begin(), tables.end(), name), tables.end()) << name;
  const std::string sound = dir.path() + "/sound", staged = dir.path() + "/staged";
  std::string out;
  ASSERT_EQ(testing_support::RunTool({"cp", "-a", sound, staged}, out), 0) << out;
  ASSERT_FALSE(core::Company().CheckFolder(staged));
  int refused = 0;
  for (const std::string& table : tables) {
    const core::CCompany::RecordFile* named = Named(table);
    EXPECT_NE(named, nullptr) << "the table " << table << " is not named for the restore's check";
    if (!named) continue;
    for (const Damage& d : Damages()) {
      SCOPED_TRACE(table + ": " + d.label);
      // The open of a raw table reads no counter; a file it makes when
      // missing may be missing.
      if ((d.msg == kCounter && named->recSize == 0) || (d.msg == kMissing && named->optional)) continue;
      const std::string path = plat::JoinPath(staged, table);
      if (!d.apply(path)) continue;
      const core::FileFault fault = core::Company().CheckFolder(staged);
      // The table as it was, for the next damage.
      for (const char* ext : {"", ".ctr"})
        if (plat::FileExists(plat::JoinPath(sound, table + ext)))
          WriteFileBytes(path + ext, ReadFileBytes(plat::JoinPath(sound, table + ext)));
      plat::RemoveFile(path + ".$$_");
      plat::RemoveFile(path + ".$$$");
      if (d.msg == kDamaged && kRecordsNotRead.count(table)) {
        EXPECT_FALSE(fault) << table << " now has a check of its records: take it off kRecordsNotRead";
        continue;
      }
      EXPECT_EQ(fault.kind, KindOf(d.msg)) << "the table " << table << " with its " << d.label << " passes";
      EXPECT_EQ(fault.file, table);
      ++refused;
    }
  }
  EXPECT_GE(refused, int(tables.size()) * 4);
}

// One field of one record set to a value its reader cannot take (an id past
// its table, a count past its array, a kind the program does not know):
// each alone makes the restore's check refuse the table, where garbage of
// the whole file would hide which field is read.
TEST_F(RestoreTablesTest, OneFieldOutOfRangeIsRefusedNamingItsTable) {
  const std::string sound = dir.path() + "/sound", staged = dir.path() + "/staged";
  auto records = [&](const std::string& table, size_t size) {
    return int32_t(ReadFileBytes(plat::JoinPath(sound, table)).size() / size);
  };
  const int32_t vouchersHeld = records("voulist", model::kVouHdrSize);
  ASSERT_EQ(vouchersHeld, vouchers);
  struct Case {
    const char* table;
    size_t recSize;
    int32_t record;  // -1: the last
    size_t offset;
    int32_t value;
  };
  constexpr int32_t kPastTheFile = INT32_MIN;  // the table's own record count
  const Case cases[] = {
      {"prboes", model::kDayRecSize, -1, 0, vouchers},            // a day's first voucher past the store
      {"regTot", model::kRegTotRecSize, -1, 8, vouchers + 1},    // more vouchers of a type than the store holds
      {"stat", model::kStatRecSize, 0, 0, vouchers + 1},         // more in a month than the store holds
      {"stat", model::kStatRecSize, 0, 0, -1},
      {"vnumsch", model::kVNumSerSize, 3, model::VNumSer::kResetOff, model::kResetDaily + 1},
      {"vnumsch", model::kVNumSerSize, 40, model::VNumSer::kTypeOff, model::kVouTypeCount},
      {"osblist", model::kOsbListRecSize, 0, 12, kPastTheFile},  // the first free row past the file
      {"osDoclst", model::kOsbListRecSize, 0, 12, kPastTheFile},
      {"osblist", model::kOsbListRecSize, 0, 4, 0},              // the header naming an account
      {"cushist", model::CusHist::kSize, 0, 0, model::kCusHistValues + 1},
      {"cushist", model::CusHist::kSize, 0, 4, model::kCusHistValues},
      {"prNames", model::kPrListDefSize, 0, model::PrListDef::kFlagsOff, 0x80},  // a flag no list knows
      {"prNames", model::kPrListDefSize, 0, model::PrListDef::kInUseOff, 0},     // no default list
      {"prNames", model::kPrListDefSize, 4, model::PrListDef::kInUseOff, 7},
      {"statnopt", printing::kStatnRecord, 0, printing::StatnFormat::kBorderOff, printing::kBorderNone + 1},
      {"statnopt", printing::kStatnRecord, 0, printing::StatnFormat::kSize + printing::StatnFormat::kBandsOff,
       printing::Band::kMaxLines + 1},
  };
  std::string out;
  ASSERT_EQ(testing_support::RunTool({"cp", "-a", sound, staged}, out), 0) << out;
  ASSERT_FALSE(core::Company().CheckFolder(staged));
  for (const Case& c : cases) {
    const std::string path = plat::JoinPath(staged, c.table);
    std::string bytes = ReadFileBytes(path);
    const int32_t count = int32_t(bytes.size() / c.recSize);
    SCOPED_TRACE(std::string(c.table) + " record " + std::to_string(c.record) + " offset " + std::to_string(c.offset));
    ASSERT_GT(count, 0);
    const int32_t record = c.record < 0 ? count - 1 : c.record;
    ASSERT_LT(record, count);
    const int32_t value = c.value == kPastTheFile ? count : c.value;
    plat::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), c.recSize * size_t(record) + c.offset, value);
    WriteFileBytes(path, bytes);
    const core::FileFault fault = core::Company().CheckFolder(staged);
    WriteFileBytes(path, ReadFileBytes(plat::JoinPath(sound, c.table)));
    EXPECT_EQ(fault.kind, core::FileFault::kDamaged);
    EXPECT_EQ(fault.file, c.table);
  }
  // Each put back: the company reads as sound again.
  EXPECT_FALSE(core::Company().CheckFolder(staged));
}

// Each damage through the program's own archive and the restore itself: the
// restore is refused with its message, the old company stays byte for byte,
// and it opens with every voucher it had.
TEST_F(RestoreTablesTest, EachDamageInTheArchiveIsRefusedAndTheOldCompanyStays) {
  const auto before = Snapshot(comp);
  for (const Damage& d : Damages()) {
    SCOPED_TRACE(d.label);
    ASSERT_TRUE(BackUpChanged([&](const std::string& staged) { return d.apply(plat::JoinPath(staged, "asplit")); }));
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(d.msg);
    EXPECT_EQ(bkup.Restore(), 0);
    ASSERT_FALSE(answers.seen().empty());
    EXPECT_EQ(answers.seen().back().text, core::FormatMsgId(d.msg, "asplit"));
    ASSERT_EQ(Snapshot(comp), before);
  }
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
  host->ExpectMessage(kRestored);
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(host->MessageIds(), std::vector<int>{kRestored});
  EXPECT_EQ(Snapshot(comp), before);
  ASSERT_EQ(core::Company().Open(folder, "", 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(model::VouList().VouCount(), vouchers);
  core::Company().Close(0);
}

}  // namespace

namespace {

// Tables whose records no check of the unpacked files reads: garbage of their
// size passes those checks, and only the open of the copy with the rebuild's
// checks over it can refuse them. Each is refused, and the company it would
// have replaced stays byte for byte.
TEST_F(RestoreTablesTest, GarbageOnlyTheOpenAndTheRebuildSeeIsRefused) {
  const auto before = Snapshot(comp);
  for (const std::string& table : kRecordsNotRead) {
    SCOPED_TRACE(table);
    const bool applied = BackUpChanged([&](const std::string& staged) {
      const std::string path = plat::JoinPath(staged, table);
      const size_t n = ReadFileBytes(path).size();
      if (n == 0) return false;
      WriteFileBytes(path, Garbage(n));
      return true;
    });
    if (!applied) continue;
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(0);
    EXPECT_EQ(bkup.Restore(), 0) << "garbage in " << table << " restored";
    ASSERT_EQ(answers.seen().size(), 1u);
    const std::set<int> refusals = {kDamaged, kCounter, kOpened, kChanged};
    EXPECT_EQ(refusals.count(answers.seen().back().id), 1u) << answers.seen().back().text;
    if (Snapshot(comp) != before) {
      // Restored: the company it replaced comes back for the next table.
      ADD_FAILURE() << "the company was replaced";
      RestoreSound();
    }
  }
}

}  // namespace
