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
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/store/recfile.h"
#include "exchange/restore_words.h"
#include "model/custom/cusrec.h"
#include "model/stock/stockrecs.h"
#include "model/vouchers/posting/oslist.h"
#include "model/vouchers/numbering/vnumrec.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/vourec.h"
#include "model/vouchers/buffer/voutype.h"
#include "printing/statn.h"
#include "platform/sys/codec.h"
#include "testdata/books_gen.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/join/staged_restore.h"
#include "tests/shell/program_fixture.h"

namespace {

using bkup_test::Snapshot;
using staged_restore::Garbage;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kMissing = 61312, kDamaged = 61313, kPending = 61316, kCounter = 61317, kOpened = 61318, kChanged = 61319,
              kRestored = 61321, kWorkAfter = 61700, kUnsound = 61701;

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

class RestoreTablesTest : public staged_restore::StagedRestoreTest {
 protected:
  std::string CompanyName() const override { return "Table Traders"; }
  void AddBooks() override { AddVouchers(); }

  // A few accounts and vouchers of every kind the generator makes.
  void AddVouchers() {
    bookgen::Books b;
    b.folder = folder;
    b.firstMonth = core::Company().hdr.firstMonth;
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    b.sales = bookgen::AddLedgerAccount("Sales Account", model::kGrpSales);
    b.purchase = bookgen::AddLedgerAccount("Purchase Account", model::kGrpPurchase);
    b.tax = bookgen::AddLedgerAccount("Output Tax", model::kGrpTaxes);
    b.capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
    b.banks.push_back(bookgen::AddLedgerAccount("Bank", model::kGrpBank));
    b.expenses.push_back(bookgen::AddLedgerAccount("Rent", model::kGrpExpIndirect));
    b.customers.push_back(bookgen::AddLedgerAccount("Customer", model::kGrpDebtors));
    b.suppliers.push_back(bookgen::AddLedgerAccount("Supplier", model::kGrpCreditors));
    b.items.push_back(bookgen::AddLedgerAccount("Item", model::kGrpItems));
    item = b.items.back();
    const int repairs = bookgen::AddLedgerAccount("Repairs", model::kGrpService);
    section.End();
    {
      // A service voucher: its head on line 0, its party on line 1.
      model::CVoucher v(0);
      model::CVouList::InitVoucher(v);
      v.hdr.type = model::kVtService;
      v.hdr.date = core::MakeDate(b.firstMonth, 4);
      v.hdr.next = -1;
      bookgen::VouGen::Line(v, repairs, 40);
      bookgen::VouGen::Line(v, b.customers[0], 0);
      ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
      service = model::VouList().VouCount() - 1;
    }
    {
      // A contra from the bank to cash: its party is its first line's account.
      model::CVoucher v(0);
      model::CVouList::InitVoucher(v);
      v.hdr.type = model::kVtContra;
      v.hdr.date = core::MakeDate(b.firstMonth, 5);
      v.hdr.next = -1;
      bookgen::VouGen::Line(v, 0, 25);
      bookgen::VouGen::Line(v, b.banks[0], -25);
      v.hdr.party = 0;
      ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
      contra = model::VouList().VouCount() - 1;
    }
    bookgen::VouGen gen(b, 5);
    model::CVoucher v(0);
    for (int i = 0; i < 40 && model::VouList().VouCount() < 12; ++i) {
      gen.Next(v);
      if (model::VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, model::VouList().VouCount() - 1);
    }
    vouchers = model::VouList().VouCount();
    ASSERT_GE(vouchers, 12);
  }

  // Every record table of the company: the files with a counter beside
  // them, and the voucher formats (a raw table, which has none).
  std::vector<std::string> Tables() const {
    std::vector<std::string> tables;
    for (const std::string& name : plat::ListFolder(comp, "*"))
      if (plat::FileExists(plat::JoinPath(comp, name + ".ctr")) || name == "vprn") tables.push_back(name);
    return tables;
  }

  int32_t vouchers = 0;
  int item = -1;
  int32_t service = -1;  // a service voucher
  int32_t contra = -1;   // a contra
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
  const std::string sound = Sound(), staged = dir.path() + "/staged";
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
  const std::string sound = Sound(), staged = dir.path() + "/staged";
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
  ASSERT_EQ(core::Company().Open(folder), 1);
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
  ASSERT_EQ(core::Company().Open(folder), 1);
  EXPECT_EQ(model::VouList().VouCount(), vouchers);
  core::Company().Close(0);
}

}  // namespace

namespace {

// Tables whose records no check of the unpacked files reads: garbage of their
// size passes those checks, and only the open of the copy with the rebuild's
// checks over it can refuse them or show what they change. Each is refused
// or declined, and the company it would have replaced stays byte for byte.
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
    // Refused, or shown with what its open and rebuild change and declined
    // (No is the answer Enter gives).
    const std::set<int> refusals = {kDamaged, kCounter, kOpened, kChanged, 61625};
    EXPECT_EQ(refusals.count(answers.seen().back().id), 1u) << answers.seen().back().text;
    if (Snapshot(comp) != before) {
      // Restored: the company it replaced comes back for the next table.
      ADD_FAILURE() << "the company was replaced";
      RestoreSound();
    }
  }
}

}  // namespace

namespace {

constexpr int kAskChanges = 61625;
constexpr int kRepairTook = 61862;
constexpr int kRebuildSaid = 1413;

// What a restore of an archive with one change does: asks, showing what its
// first open and a rebuild would change, or refuses with the message `id`.
struct Outcome {
  int id;
};
constexpr Outcome kAsks{kAskChanges};
// Asks first about what runs by itself at its open (files waiting to be
// imported), then about what that open changes.
constexpr int kAskRuns = 61716;
constexpr Outcome kAsksWhatRuns{kAskRuns};
// What the program itself stored: restored, asked about only when its
// rebuild would change it.
constexpr Outcome kRestores{kRestored};

// The day walk of the company folder `comp` as the records hold it, each
// chain bounded by the number of vouchers: "" when every day's chain ends,
// holds only vouchers of its day and every live voucher is on one; else
// what is wrong.
std::string DayWalkFault(const std::string& comp) {
  const std::string vl = ReadFileBytes(plat::JoinPath(comp, "voulist"));
  const std::string days = ReadFileBytes(plat::JoinPath(comp, "prboes"));
  const int32_t n = int32_t(vl.size() / model::kVouHdrSize);
  auto hdr = [&](int32_t id) {
    model::VouHdr h;
    h.Load(reinterpret_cast<const uint8_t*>(vl.data()) + size_t(id) * model::kVouHdrSize);
    return h;
  };
  std::vector<bool> seen(size_t(n), false);
  for (size_t d = 0; d < days.size() / model::kDayRecSize; ++d) {
    model::DayRec day;
    day.Load(reinterpret_cast<const uint8_t*>(days.data()) + d * model::kDayRecSize);
    int32_t steps = 0;
    for (int32_t id = day.first; id != -1; id = hdr(id).next) {
      if (id < 0 || id >= n) return "day " + std::to_string(d) + " leads past the store";
      if (seen[size_t(id)]) return "voucher " + std::to_string(id) + " is walked twice";
      if (++steps > n) return "day " + std::to_string(d) + " does not end";
      if (model::DayNumber(hdr(id).date) != int32_t(d))
        return "day " + std::to_string(d) + " holds another day's voucher";
      seen[size_t(id)] = true;
    }
  }
  for (int32_t id = 0; id < n; ++id)
    if (!(hdr(id).flags & model::kVfDeleted) && !seen[size_t(id)]) return "voucher " + std::to_string(id) + " is on no day";
  return std::string();
}

// The files of the company's books, without those an open writes for its
// session.
std::vector<std::pair<std::string, std::string>> Books(const std::string& comp) {
  static const std::set<std::string> session = {"sync", "commits", "access", "exUser", "qlock", "audInfo",
                                                "accver", "rebuild.log", "company", "company.$$$"};
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& entry : bkup_test::ByMonthCounts(comp, Snapshot(comp)))
    if (!session.count(entry.first) && entry.first.rfind("U0", 0) != 0) out.push_back(entry);
  return out;
}

void PutI32At(std::string& bytes, size_t at, int32_t v) {
  plat::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), at, v);
}

constexpr size_t kChangedArchiveRows = 17;

// One field or file changed in the archive: the restore refuses it or asks;
// No keeps the old company byte for byte; Yes restores a company whose day
// walk ends and whose rebuild changes nothing, with the vouchers its books
// hold.
// Each row is a case of its own: a row restores twice through the check's
// own process, so a table of them outgrows a test's time on a busy machine.
class ChangedArchiveTest : public RestoreTablesTest, public ::testing::WithParamInterface<int> {
 protected:
  struct Row {
    const char* label;
    std::function<bool(const std::string& staged)> change;
    Outcome outcome;
  };

  model::VouHdr HdrAt(int32_t id) const {
    model::VouHdr h;
    h.Load(reinterpret_cast<const uint8_t*>(vl.data()) + size_t(id) * model::kVouHdrSize);
    return h;
  }

  // Two vouchers of one day, and one of another day, from the sound copy.
  void PickVouchers() {
    sound = Sound();
    vl = ReadFileBytes(plat::JoinPath(sound, "voulist"));
    n = int32_t(vl.size() / model::kVouHdrSize);
    ASSERT_EQ(n, vouchers);
    for (int32_t i = 0; i < n && b < 0; ++i)
      for (int32_t j = i + 1; j < n && b < 0; ++j)
        if (HdrAt(i).date == HdrAt(j).date) a = i, b = j;
    ASSERT_GE(b, 0) << "the books hold no two vouchers of one day";
    for (int32_t i = 0; i < n && other < 0; ++i)
      if (HdrAt(i).date != HdrAt(a).date) other = i;
    ASSERT_GE(other, 0);
    dayA = model::DayNumber(HdrAt(a).date);
    dayOther = model::DayNumber(HdrAt(other).date);
  }

  static std::function<bool(const std::string&)> SetNext(int32_t id, int32_t next) {
    return [id, next](const std::string& staged) {
      std::string bytes = ReadFileBytes(plat::JoinPath(staged, "voulist"));
      PutI32At(bytes, size_t(id) * model::kVouHdrSize + model::VouHdr::kNextOff, next);
      WriteFileBytes(plat::JoinPath(staged, "voulist"), bytes);
      return true;
    };
  }

  // Three copies of voucher `a` appended to the voucher list of the staged
  // copy `s`, past the books.
  void AppendCopiesOfA(const std::string& s) {
    std::string list = ReadFileBytes(plat::JoinPath(s, "voulist"));
    const std::string copy = list.substr(size_t(a) * model::kVouHdrSize, model::kVouHdrSize);
    for (int i = 0; i < 3; ++i) list += copy;
    WriteFileBytes(plat::JoinPath(s, "voulist"), list);
    SetCount(plat::JoinPath(s, "voulist"), n + 3);
  }

  // Each change with what the restore makes of it: the vouchers' chains,
  // days, postings and lines; vouchers behind a marker asking for the
  // company's own rebuild; the rest.
  std::vector<Row> Rows() {
    std::vector<Row> rows = VoucherRows();
    for (const std::vector<Row>& more : {MarkerRows(), OtherRows()}) rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  }

  std::vector<Row> VoucherRows() {
    return {
      {"a voucher's next is itself", SetNext(a, a), kAsks},
      // A consolidated company's balances are Reconsolidate's, but its
      // vouchers are checked as any company's: the word alone hid them.
      {"a consolidated company's voucher whose next is itself",
       [this](const std::string& s) {
         std::string company = ReadFileBytes(plat::JoinPath(s, "company"));
         PutI32At(company, 80340, 1);
         WriteFileBytes(plat::JoinPath(s, "company"), company);
         return SetNext(a, a)(s);
       },
       kAsks},
      {"two vouchers point at each other",
       [this](const std::string& s) { return SetNext(a, b)(s) && SetNext(b, a)(s); }, kAsks},
      {"a voucher's next is another day's", SetNext(a, other), kAsks},
      {"a voucher's next is past the store", SetNext(a, n + 3), kAsks},
      {"a day given another day's chain",
       [this](const std::string& s) {
         std::string days = ReadFileBytes(plat::JoinPath(s, "prboes"));
         const std::string from = days.substr(size_t(dayOther) * model::kDayRecSize, model::kDayRecSize);
         days.replace(size_t(dayA) * model::kDayRecSize, model::kDayRecSize, from);
         WriteFileBytes(plat::JoinPath(s, "prboes"), days);
         return true;
       },
       kAsks},
      {"a month's postings of garbage",
       [](const std::string& s) {
         const std::string path = plat::JoinPath(s, "t0003");
         WriteFileBytes(path, Garbage(ReadFileBytes(path).size()));
         return true;
       },
       kAsks},
      {"a month's postings missing", [](const std::string& s) { return unlink(plat::JoinPath(s, "t0003").c_str()) == 0; },
       kAsks},
      {"a journal's line amount garbled",
       [this](const std::string& s) {
         const model::VouHdr h = HdrAt(a);
         std::string lines = ReadFileBytes(plat::JoinPath(s, "asplit"));
         const size_t at = size_t(h.firstASplit) * model::kASplitSize + model::ASplit::kAmtOff;
         plat::PutF64(reinterpret_cast<uint8_t*>(lines.data()), at, 12345.5);
         WriteFileBytes(plat::JoinPath(s, "asplit"), lines);
         return true;
       },
       kAsks},
      {"vouchers appended past the books",
       [this](const std::string& s) {
         AppendCopiesOfA(s);
         return true;
       },
       kAsks},
    };
  }

  std::vector<Row> MarkerRows() {
    return {
      // A marker asking for the company's own rebuild made the check
      // compare with what that rebuild left: the vouchers it takes in were
      // never named.
      {"vouchers appended past the books behind a rebuild marker",
       [this](const std::string& s) {
         AppendCopiesOfA(s);
         WriteFileBytes(plat::JoinPath(s, core::CCompany::kRebuildMarker), "1\n");
         return true;
       },
       kAsks},
      // The day index emptied as a rebuild's voucher scan empties it, but
      // the register totals still the books': no rebuild left it so.
      {"vouchers appended behind a rebuild marker, the day index emptied",
       [this](const std::string& s) {
         AppendCopiesOfA(s);
         WriteFileBytes(plat::JoinPath(s, "prboes"), "");
         SetCount(plat::JoinPath(s, "prboes"), 0);
         WriteFileBytes(plat::JoinPath(s, core::CCompany::kRebuildMarker), "1\n");
         return true;
       },
       kAsks},
      // Emptied both, as a rebuild cut short in its voucher scan leaves
      // them: no file tells it from a real one, so it restores without a
      // question, and the restored message says what the repair took in.
      {"vouchers appended behind a rebuild marker, the day index and register totals emptied",
       [this](const std::string& s) {
         AppendCopiesOfA(s);
         for (const char* table : {"prboes", "regTot"}) {
           WriteFileBytes(plat::JoinPath(s, table), "");
           if (plat::FileExists(plat::JoinPath(s, std::string(table) + ".ctr"))) SetCount(plat::JoinPath(s, table), 0);
         }
         WriteFileBytes(plat::JoinPath(s, core::CCompany::kRebuildMarker), "1\n");
         return true;
       },
       kRestores},
    };
  }

  std::vector<Row> OtherRows() {
    return {
      {"a journal's line naming an item",
       [this](const std::string& s) {
         std::string lines = ReadFileBytes(plat::JoinPath(s, "asplit"));
         PutI32At(lines, size_t(HdrAt(a).firstASplit) * model::kASplitSize + model::ASplit::kAccOff, item);
         WriteFileBytes(plat::JoinPath(s, "asplit"), lines);
         return true;
       },
       Outcome{kUnsound}},  // an item where an account belongs: refused, naming it
      {"a bill adjustment's next is itself",
       [](const std::string& s) {
         std::string osb = ReadFileBytes(plat::JoinPath(s, "osb"));
         if (osb.size() < model::kOsbSplitSize) return false;
         PutI32At(osb, model::OsbSplit::kNextOff, 0);
         WriteFileBytes(plat::JoinPath(s, "osb"), osb);
         return true;
       },
       kAsks},
      {"a service voucher stored with its party on line 0",
       [this](const std::string& s) {
         std::string lines = ReadFileBytes(plat::JoinPath(s, "asplit"));
         const size_t first = size_t(HdrAt(service).firstASplit) * model::kASplitSize;
         // The two lines' accounts and amounts change places.
         const std::string line0 = lines.substr(first, 16), line1 = lines.substr(first + model::kASplitSize, 16);
         lines.replace(first, 16, line1);
         lines.replace(first + model::kASplitSize, 16, line0);
         WriteFileBytes(plat::JoinPath(s, "asplit"), lines);
         return true;
       },
       kRestores},
      {"a waiting import",
       [](const std::string& s) {
         WriteFileBytes(plat::JoinPath(s, "autoimp/waiting.imp"),
                        "AccBeg Cmd\n  Name Str Imported Later\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n");
         return true;
       },
       kAsksWhatRuns},
    };
  }

  // A change the restore repairs by itself: restored without a question
  // about it, the restored message saying what the repair took in.
  void RestoresItsOwnRepair(const Row& row) {
    testing_support::ScriptedHost answers;
    answers.AllowMessage(kAskChanges, core::kIdYes);
    answers.AllowMessage(kWorkAfter, core::kIdYes);
    answers.ExpectMessage(kRestored);
    EXPECT_EQ(bkup.Restore(), 1);
    ASSERT_FALSE(answers.seen().empty());
    EXPECT_EQ(answers.seen().back().id, kRestored) << answers.seen().back().text;
    if (std::string(row.label).find("register totals emptied") == std::string::npos) return;
    // Every live voucher, the three appended among them, taken in; the
    // latest by its date.
    int taken = 0;
    int32_t latest = HdrAt(a).date;
    for (int32_t i = 0; i < n + 3; ++i) {
      const model::VouHdr h = HdrAt(i < n ? i : a);
      if (h.flags & model::kVfDeleted) continue;
      ++taken;
      if (model::DayNumber(h.date) > model::DayNumber(latest)) latest = h.date;
    }
    const std::string took =
        core::FormatMsgId(kRepairTook, taken, exchange::restore::DateWords(latest, exchange::restore::ReadHdrForm(sound)));
    EXPECT_NE(answers.seen().back().text.find(took), std::string::npos) << answers.seen().back().text;
    const std::vector<int> ids = answers.MessageIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kAskChanges), 0) << "asked about its own repair";
  }

  // A change asked about or refused: No keeps the company byte for byte;
  // where it was a question, Yes restores, asking in the person's words.
  // `restored` false when the refusal ends the case.
  void AsksOrRefuses(const Row& row, const decltype(Snapshot(std::string()))& before, bool& restored) {
    testing_support::ScriptedHost answers;
    answers.ExpectMessage(row.outcome.id, core::kIdNo);
    EXPECT_EQ(bkup.Restore(), 0);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen().back().id, row.outcome.id) << answers.seen().back().text;
    ASSERT_EQ(Snapshot(comp), before);
    EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{folder}) << "a scratch folder stays";
    if (row.outcome.id != kAskChanges && row.outcome.id != kAskRuns) return;
    answers.ExpectMessage(row.outcome.id, core::kIdYes);
    if (row.outcome.id == kAskRuns) answers.ExpectMessage(kAskChanges, core::kIdYes);
    answers.AllowMessage(kWorkAfter, core::kIdYes);
    answers.ExpectMessage(kRestored);
    EXPECT_EQ(bkup.Restore(), 1);
    const std::vector<int> ids = answers.MessageIds();
    EXPECT_EQ(ids.size() - size_t(std::count(ids.begin(), ids.end(), kWorkAfter)),
              row.outcome.id == kAskRuns ? 4u : 3u);
    // The question says what changes for the person, never a bare file
    // name or the check's own markers.
    std::string asked;
    for (const auto& seen : answers.seen())
      if (seen.id == kAskChanges) asked = seen.text;
    ASSERT_FALSE(asked.empty());
    for (const char* bare : {"'t00", "'regTot'", "'voulist'", "'prboes'", "'asplit'", "'accounts'", "'stat'",
                             "compopen", "rebuild.pending", "Files:"})
      EXPECT_EQ(asked.find(bare), std::string::npos) << bare << " in\n" << asked;
    const std::map<std::string, std::string> words = {
        {"a month's postings of garbage", "Balances the rebuild posts again from the vouchers:\n  account '"},
        {"a month's postings missing", "Balances the rebuild posts again from the vouchers:\n  account '"},
        {"vouchers appended past the books", " taken into the books (the backup does not list it under its day)"},
        {"vouchers appended past the books behind a rebuild marker",
         " taken into the books (the backup does not list it under its day)"},
        {"a waiting import", "party 'Imported Later' added"},
    };
    if (const auto it = words.find(row.label); it != words.end()) {
      EXPECT_NE(asked.find(it->second), std::string::npos) << asked;
    }
    restored = true;
  }

  // Restored as it was backed up, its rebuild marker with it: its first
  // open finishes the rebuild, as it says; the day walk then ends and a
  // rebuild changes nothing.
  void OpensAndRebuildsUnchanged(const Row& row) {
    const bool repairsAtOpen = std::string(row.label).find("register totals emptied") != std::string::npos;
    if (!repairsAtOpen) { EXPECT_EQ(DayWalkFault(comp), ""); }
    {
      testing_support::ScriptedHost opening;
      if (repairsAtOpen) {
        opening.ExpectMessage(kRebuildSaid);
        opening.AllowMessage(1443, core::kIdYes);  // the rebuild takes the company alone
        opening.ExpectNotes(true);                  // what the rebuild found, shown
        opening.AllowMessage(1186, core::kIdYes);   // shared again as it was
      }
      ASSERT_EQ(core::Company().Open(folder), 1);
    }
    const int32_t restored = model::VouList().VouCount();
    core::Company().Close(0);
    EXPECT_EQ(DayWalkFault(comp), "");
    const auto books = Books(comp);
    ASSERT_EQ(core::Company().Open(folder), 1);
    core::Sync().GoExclusive();
    EXPECT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(model::VouList().VouCount(), restored);
    core::Company().Close(0);
    EXPECT_EQ(Books(comp), books) << "a rebuild of the restored company changed it";
  }

  std::string sound, vl;
  int32_t n = 0, a = -1, b = -1, other = -1, dayA = -1, dayOther = -1;
};

TEST_P(ChangedArchiveTest, BooksNotWhatTheirVouchersMakeAreAskedAboutOrRefused) {
  ASSERT_NO_FATAL_FAILURE(PickVouchers());
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), kChangedArchiveRows);
  const auto before = Snapshot(comp);
  const Row& row = rows[size_t(GetParam())];
  SCOPED_TRACE(row.label);
  ASSERT_TRUE(BackUpChanged(row.change)) << "the books hold nothing to change";
  // The vouchers the archive holds otherwise than the company here are
  // work the restore replaces: asked about after what the check found.
  if (row.outcome.id == kRestored) {
    ASSERT_NO_FATAL_FAILURE(RestoresItsOwnRepair(row));
  } else {
    bool restored = false;
    ASSERT_NO_FATAL_FAILURE(AsksOrRefuses(row, before, restored));
    if (!restored) return;
  }
  OpensAndRebuildsUnchanged(row);
}

INSTANTIATE_TEST_SUITE_P(Rows, ChangedArchiveTest, ::testing::Range(0, int(kChangedArchiveRows)));

}  // namespace
