// The books guard themselves: every public write of the model is refused by
// the store while the company is closed to writing (a read-only open, a
// user with Read Only Access), whatever called it, with the closure's
// message, and every file of the company stays byte for byte as it was;
// none of them reaches the guard of the file layer (the store refused it
// first). One test per write and closure, named by both.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "core/store/journal.h"
#include "model/bills/batch.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/groups/grp.h"
#include "model/consol/recon.h"
#include "model/notes/ltr.h"
#include "model/notes/notes_join.h"
#include "model/notes/remind.h"
#include "core/store/recfile.h"
#include "model/notes/stdrem.h"
#include "model/stock/valuation.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/cpvou.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"
#include "tests/model/stock_fixture.h"

namespace store_guards {

using namespace model;

// Custom fields of a voucher header are placed by adding the voucher type to kCusPlaceVou.
// MakeWorld puts its field at this place and the custom-field writes change the same one.
constexpr int kSalesHdr = kCusPlaceVou + kVtSales;
// Used both as the slot in the header's users and as the user the company is opened for, so the
// rights set in the slot are the ones in force.
constexpr int kAuditor = 1;

// What the writes below work on, made by the administrator before the
// company is closed to writing.
struct World {
  // Voucher ids as Add gives them. Add answers -1 when refused, and MakeWorld asserts that both
  // are 0 or more before a write can use them.
  int32_t journal = -1, receipt = -1;
  int spare = -1, group = -1, priceList = -1, stock = -1, item = -1, party = -1;
  // Two different days, so that SetStockBalance works on a day for which MakeWorld set no balance,
  // while ClearStockBalance has the one of forcedDay to remove.
  int32_t forcedDay = 0, day = 0;
  int32_t histId = 0;
};

// Declared ahead because the two structs below take GuardsTest& in their function pointers, while
// the class itself needs both structs complete for its parameter tuple.
class GuardsTest;

// A public write of the model.
struct BooksWrite {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores, as GoogleTest asks.
  const char* name;
  // A plain function pointer: the lambdas of the table can capture nothing and get all they need
  // through `t` and `w`. It returns nothing, as the test judges a write by the messages shown and
  // the files left behind.
  void (*write)(GuardsTest& t, const World& w);
};

// A way the books are closed to writing, and the message that says so.
struct Closure {
  const char* name;
  int message;
  // Runs on books still open for writing and may itself write to them, so the files are first
  // recorded after it returns.
  void (*close)(GuardsTest& t);
};

// GoogleTest builds a new fixture for each pair of write and closure, so no write sees what
// another did to the books. SetUp prepares them while they are writable, the test body closes them
// to writing and runs one write. The using lines make inherited members public, because the
// closures and the table's lambdas are not members of the class.
class GuardsTest : public stock_test::StockTest,
                   public ::testing::WithParamInterface<std::tuple<BooksWrite, Closure>> {
 public:
  using StockTest::b;
  using StockTest::Day;
  using StockTest::Pair;
  using StockTest::host;

  // The company opened again `ask`'s way.
  void Reopen(const core::OpenAsk& ask) {
    core::Company().Close(0);
    // A failed assertion leaves only this function, so the test checks HasFatalFailure after the
    // closure before going on.
    ASSERT_EQ(core::Company().Open(b.folder, ask), 1);
  }
  // Every file of the company folder and its subfolders with its bytes,
  // but the files of the locking protocol, which every section writes.
  std::map<std::string, std::vector<uint8_t>> Files() const {
    std::map<std::string, std::vector<uint8_t>> out;
    // Starts with an empty prefix, so the keys are paths relative to the company folder and can be
    // compared between two calls.
    Collect(Folder(), "", out);
    return out;
  }
  World w;

 protected:
  void SetUp() override {
    StockTest::SetUp();
    // An ASSERT that fails in a called function does not stop its caller. Without these checks
    // MakeWorld would run on books that were never made or never opened again.
    if (HasFatalFailure()) return;
    JoinNotesTables();
    if (HasFatalFailure()) return;
    MakeWorld();
  }
  void TearDown() override {
    // Needed even though the writes close these tables themselves, because a failed ASSERT leaves
    // a lambda early. The dialogs are cleared because both objects outlive the fixture, and a
    // later test would otherwise get this one's.
    Ltr().Close();
    Remind().Close();
    Ltr().editDialog = nullptr;
    Remind().editDialog = nullptr;
    StockTest::TearDown();
  }

 private:
  // The letters, reminders and standard remarks join the generated company.
  void JoinNotesTables() {
    // The modules join while the company is closed, so that the open at the end brings in their
    // tables together with the rest.
    core::Company().Close(0);
    JoinNotes(bookgen::GeneratedJoins());
    // With no company open, the path is set by hand for the three Create calls, and emptied again
    // before the real open.
    core::Global().SetCompanyPath(Folder());
    ASSERT_TRUE(Ltr().Create() && Remind().Create() && StdRem().Create());
    core::Global().SetCompanyPath("");
    ASSERT_EQ(core::Company().Open(b.folder), 1);
  }

  // Gives the writes real records to work on, so that the closure is what stands in their way and
  // not a missing voucher, account or list.
  void MakeWorld() {
    // Months count from the first month of the books: Day(1, 10) is the 10th of the second month,
    // and forcedDay the 20th of the same month.
    w.day = Day(1, 10);
    w.forcedDay = Day(1, 20);
    w.stock = stockAcc;
    w.item = b.items[0];
    w.party = b.customers[0];
    CVoucher j = Pair(kVtJournal, w.day, b.expenses[0], b.cash, 100);
    w.journal = Add(j);
    CVoucher r = Pair(kVtReceipt, w.day, b.banks[0], b.customers[1], 250);
    w.receipt = Add(r);
    ASSERT_GE(w.journal, 0);
    ASSERT_GE(w.receipt, 0);
    // No voucher made here uses this ledger, so postings from them cannot be what stops its
    // renaming or deletion.
    w.spare = store_test::AddAccount("Spare Ledger", kGrpExpIndirect);
    ASSERT_GE(w.spare, 0);
    GrpDef g;
    CGrpList::InitGrpDef(g);
    g.name = "Guarded Costs";
    g.parent = kGrpExpIndirect;
    w.group = GrpList().AddGrp(g, 0);
    ASSERT_GE(w.group, 0);
    PrListDef list;
    list.name = "Wholesale";
    ASSERT_EQ(PrList().Add(list), 1);
    w.priceList = PrList().Find("Wholesale");
    // Stricter than the checks above: 0 is not accepted as the new list's index either.
    ASSERT_GT(w.priceList, 0);
    AccList().SetForcedBal(w.stock, w.forcedDay, 700, 1);
    ASSERT_EQ(CusData().AddField(kSalesHdr, "Transport", kCftString), 1);
    int field = -1;
    ASSERT_EQ(CusData().FindField(kSalesHdr, "Transport", field), 1);
    // The history id comes from the stored field definition, not from the position FindField gave.
    // PutCustomHistory writes under this id.
    w.histId = CusData().GetField(kSalesHdr, field)->histId;
    ASSERT_GT(w.histId, 0);
    // The answer must be scripted before the call, as copying a voucher prompts for a name.
    host.ExpectPrompt("Kept journal");
    ASSERT_EQ(CpVou().CopyVoucher(w.journal), 1);
  }

  static void Collect(const std::string& dir, const std::string& prefix,
                      std::map<std::string, std::vector<uint8_t>>& out) {
    // Goes down into the folders first and lengthens the prefix on the way: a file `a` in folder
    // `sub` is kept under "sub/a".
    for (const std::string& name : plat::ListFolder(dir, "*", true)) Collect(plat::JoinPath(dir, name), prefix + name + "/", out);
    for (const std::string& name : plat::ListFolder(dir, "*")) {
      const std::string path = plat::JoinPath(dir, name);
      // The lock names count only at the top of the company folder. A file of the same name in a
      // subfolder is compared like the others.
      if (prefix.empty() && IsLockFile(name)) continue;
      // The entry is made before the file is read, so an empty file is in the map too, and its
      // making or removal is noticed.
      std::vector<uint8_t>& bytes = out[prefix + name];
      plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
      // A negative size is taken as 0. The second resize cuts the buffer to the bytes really read,
      // so a short read leaves no zeros at the end that would pass for content.
      bytes.resize(size_t(std::max<int64_t>(f.Size(), 0)));
      bytes.resize(f.ReadAt(bytes.data(), bytes.size(), 0));
    }
  }
  // Whole names are compared. A change to one of these files goes unseen by the test, so a name
  // belongs here only if a refused write may rightly touch it.
  static bool IsLockFile(const std::string& name) {
    return name == "sync" || name == "commits" || name == "access" || name == "qlock" || name == "exUser" ||
           name == core::CJournal::kFileName;
  }
};

// ---- The closures -------------------------------------------------------

void OpenReadOnly(GuardsTest& t) { t.Reopen({.readOnly = true}); }

// An auditor who holds every right and Read Only Access: only the latter
// can refuse.
void LogInAuditor(GuardsTest& t) {
  core::CCompany& co = core::Company();
  core::UserRec& u = co.hdr.users[kAuditor];
  u.inUse = 1;
  u.name = "Auditor";
  core::InitUserDefaults(u);
  core::ApplyPreset(u, core::kPresetAdmin);
  // Added with |= so that the rights from the preset stay. Assigning the bit alone would take them
  // away, and a refusal could then come from a missing right.
  u.maskA |= core::kRightReadOnly;
  // Saved while the books are still writable and before the company is closed, so that the open
  // that follows finds the auditor in the stored header.
  ASSERT_EQ(co.SaveHdr(), 1);
  t.Reopen({.user = kAuditor});
}

const Closure kClosures[] = {
    {"ReadOnlyOpen", 57726, OpenReadOnly},
    {"ReadOnlyAccessUser", 57727, LogInAuditor},
};

// ---- The writes -----------------------------------------------------------

CVoucher StoredVoucher(int32_t id) {
  CVoucher v(0);
  // EXPECT and not ASSERT, since GoogleTest's ASSERT can be used only in functions that return
  // void.
  EXPECT_EQ(VouList().Read(id, v, kVpAll), 1);
  return v;
}

AccRec StoredAcc(int index) {
  AccRec r;
  // The callers change one field of the full stored record, so a modify differs from what is
  // stored in that field alone.
  EXPECT_EQ(AccList().GetAcc(index, r), 1);
  return r;
}

// A new row is run under each closure without further code. The rows mostly ignore what the calls
// answer, as the test checks messages and files. An ASSERT in a row ends only that lambda, and the
// checks after it still run.
const BooksWrite kWrites[] = {
    // Vouchers and their marks.
    {"AddVoucher", [](GuardsTest& t, const World& w) {
       CVoucher v = t.Pair(kVtJournal, w.day, t.b.expenses[1], t.b.cash, 40);
       VouList().Add(v, {.skipAfterHook = true});
     }},
    {"AppendImportedVoucher", [](GuardsTest& t, const World& w) {
       CVoucher v = t.Pair(kVtJournal, w.day, t.b.expenses[1], t.b.cash, 40);
       VouList().Append(v, {.importing = true});
     }},
    {"ModifyVoucher", [](GuardsTest&, const World& w) {
       CVoucher v = StoredVoucher(w.journal);
       // Both lines change together, 120 against -120, so the voucher still sums to zero and
       // cannot be refused as unbalanced.
       v.lines[0].amt = 120;
       v.lines[1].amt = -120;
       VouList().Modify(w.journal, v);
       VouList().FreeParts(v);
     }},
    {"DeleteVoucher", [](GuardsTest&, const World& w) { VouList().Delete(w.journal, {.tell = true}); }},
    {"MarkAudited", [](GuardsTest&, const World& w) { VouList().SetAudited(w.journal, 1); }},
    {"SetReconciliationDate", [](GuardsTest&, const World& w) { VouList().SetReconDate(w.receipt, w.day + 2); }},
    {"AddPlaceholder", [](GuardsTest&, const World&) { VouList().AddPlaceholder(); }},
    {"RenumberVouchers", [](GuardsTest&, const World&) { VouList().Renumber(); }},
    {"CopyVoucher", [](GuardsTest&, const World& w) { CpVou().CopyVoucher(w.receipt); }},
    // Numbering.
    {"StoreNumberingSeries", [](GuardsTest&, const World&) {
       VNumSer s = VNum().Series(kVtJournal);
       // Changes a copy of the series; only StoreSeries hands it to the store.
       s.start = 500;
       VNum().StoreSeries(kVtJournal, s);
     }},
    {"SetNumberingCounter", [](GuardsTest&, const World& w) { VNum().SetCounter(kVtJournal, w.day, 77); }},
    // Masters and their openings.
    {"AddAccountWithOpening", [](GuardsTest&, const World&) {
       AccRec r;
       CAccList::InitAccRec(r);
       r.name = "New Debtor";
       r.parent = kGrpDebtors;
       r.opBal = 5000;
       AccList().AddAcc(r);
     }},
    {"AddItemWithOpening", [](GuardsTest&, const World&) {
       AccRec r;
       CAccList::InitAccRec(r);
       r.name = "New Item";
       r.parent = kGrpItems;
       r.opBal = 12;
       AccList().AddAcc(r);
     }},
    {"ChangeOpening", [](GuardsTest&, const World& w) {
       AccRec r = StoredAcc(w.party);
       r.opBal = 7000;
       AccList().ModifyAcc(w.party, r);
     }},
    {"RenameAccount", [](GuardsTest&, const World& w) {
       AccRec r = StoredAcc(w.spare);
       r.name = "Renamed Ledger";
       AccList().ModifyAcc(w.spare, r);
     }},
    {"DeleteAccount", [](GuardsTest&, const World& w) { AccList().DeleteAcc(w.spare); }},
    {"LockAccount", [](GuardsTest&, const World& w) { AccList().ToggleLock(w.party); }},
    {"SetStockBalance", [](GuardsTest&, const World& w) { AccList().SetForcedBal(w.stock, w.day, 900, 1); }},
    {"ClearStockBalance", [](GuardsTest&, const World& w) { AccList().ClearForcedBal(w.stock, w.forcedDay); }},
    {"ValueClosingStockByLots", [](GuardsTest& t, const World& w) {
       // The 1st to the 28th takes in the vouchers of the 10th and the balance set on the 20th.
       // The range is passed by address and so has to live until the call returns.
       const core::DateRange month{t.Day(1, 1), t.Day(1, 28)};
       AccList().ValueStock(kStockFifo, month.to, 0, w.stock, &month);
     }},
    {"ValueClosingStockByPrice", [](GuardsTest& t, const World& w) {
       const core::DateRange month{t.Day(1, 1), t.Day(1, 28)};
       AccList().ValueStock(kStockSalePrice, month.to, 0, w.stock, &month);
     }},
    {"NewBatch", [](GuardsTest&, const World& w) {
       BatchRec r;
       r.item = w.item;
       r.name = "B-77";
       BatchList().Append(r);
     }},
    // Groups.
    {"AddGroup", [](GuardsTest&, const World&) {
       GrpDef g;
       CGrpList::InitGrpDef(g);
       g.name = "Another Group";
       g.parent = kGrpExpIndirect;
       GrpList().AddGrp(g, 0);
     }},
    {"ModifyGroup", [](GuardsTest&, const World& w) {
       GrpDef g;
       // Reading must still work on books closed to writing, so a failure here is an error of its
       // own and not the refusal looked for.
       ASSERT_EQ(GrpList().GetGrpDef(w.group, g), 1);
       g.name = "Renamed Group";
       GrpList().ModifyGrp(w.group, g);
     }},
    {"DeleteGroup", [](GuardsTest&, const World& w) { GrpList().DeleteGrp(w.group); }},
    // Prices and price lists.
    {"SetPrice", [](GuardsTest&, const World& w) {
       PrList().SetPrice({.item = w.item, .side = kSalePrice}, 45);
     }},
    {"SetUnitPrices", [](GuardsTest&, const World& w) { PrList().SetUnitPrices(w.priceList, w.item, 0, 50, 40); }},
    {"AddPriceList", [](GuardsTest&, const World&) {
       PrListDef d;
       d.name = "Retail";
       PrList().Add(d);
     }},
    {"ModifyPriceList", [](GuardsTest&, const World& w) {
       PrListDef d;
       ASSERT_EQ(PrList().GetDef(w.priceList, d), 1);
       d.percent = 110;
       PrList().Modify(w.priceList, d);
     }},
    {"DeletePriceList", [](GuardsTest&, const World& w) { PrList().Delete(w.priceList); }},
    // Custom fields, their values and custom voucher types.
    {"AddCustomField", [](GuardsTest&, const World&) { CusData().AddField(kSalesHdr, "Vehicle", kCftString); }},
    {"PutCustomFields", [](GuardsTest&, const World&) {
       CusPlace p = *CusData().GetPlace(kSalesHdr);
       // Renames a field in a copy of the place, so nothing in the books' own definitions changes
       // before PutPlace.
       p.defs[0].name = "Carrier";
       CusData().PutPlace(kSalesHdr, p);
     }},
    {"PutCustomHistory", [](GuardsTest&, const World& w) {
       CusHist h;
       h.count = 1;
       h.values[0] = "Roadways";
       CusData().PutHist(h, w.histId);
     }},
    {"AddCustomHistory", [](GuardsTest&, const World&) { CusData().AddHistory(kSalesHdr, "Roadways"); }},
    {"SaveCustomVoucherType", [](GuardsTest&, const World&) {
       CusVouRec r;
       r.name = "Shop";
       r.inUse = 1;
       r.vouType = kVtSales;
       CCusVou::InitEntry(r.party);
       CCusVou::InitEntry(r.sale);
       // The row is allowed one message in all, so PutDef and Save together must tell the user
       // only once.
       CusVou().PutDef(CusVou().FirstFreeSlot(), r);
       CusVou().Save();
     }},
    // Definitions and lists.
    {"AddPackaging", [](GuardsTest& t, const World&) {
       PkgDef d = CPack::InitDef();
       d.name = "Six Pack";
       d.looseItem = t.b.items[1];
       Pack().Add(d, {{t.b.items[2], 6.0}});
     }},
    {"AddProduction", [](GuardsTest& t, const World&) {
       ProdDef p;
       CProd::InitDef(p);
       p.name = "Blend";
       p.items = {{t.b.items[3], 1}, {t.b.items[4], -2}};
       Prod().Add(p);
     }},
    {"AddStandardRemark", [](GuardsTest&, const World&) { StdRem().Add(kVtJournal, "Paid in cash"); }},
    {"SaveCashCounter", [](GuardsTest&, const World&) {
       CcConfigRec r;
       r.name = "Front Desk";
       CcConfig().Put(CcConfig().FirstFreeSlot(), r);
       CcConfig().Save();
     }},
    {"AddLetter", [](GuardsTest&, const World&) {
       ASSERT_EQ(Ltr().Open(), 1);
       // Takes the place of the user's dialog: it fills in a name and answers true for accepted,
       // so the letter is not dropped as cancelled.
       Ltr().editDialog = [](LtrRec& r, int) {
         r.name = "Dues";
         return true;
       };
       Ltr().AddLetter();
       Ltr().Close();
     }},
    {"AddReminder", [](GuardsTest&, const World&) {
       ASSERT_EQ(Remind().Open(), 1);
       Remind().editDialog = [](RemindRec& r, bool) {
         r.subject = "Call the bank";
         return true;
       };
       Remind().Add();
       Remind().Close();
     }},
    {"SaveMemberCompanies", [](GuardsTest&, const World&) {
       core::CCompany& co = core::Company();
       // These lines change the member list in memory only. What the test compares is whether
       // SaveMembers gets it into a file.
       co.members.count = 1;
       co.members.members[0] = {"OTHER", "Other.cmp"};
       co.SaveMembers();
     }},
    {"MoveToANewYear", [](GuardsTest& t, const World&) {
       // The next year's books are made when asked for (57741, answered yes).
       t.host.AllowMessage(57741, core::kIdYes);
       // The refusal has to come before the question: 57741 is allowed, but if it were shown it
       // would be a second message and fail the exact comparison in the test.
       core::Company().NextYear();
     }},
    {"RebuildBooks", [](GuardsTest&, const World&) { core::Company().RebuildBooks(); }},
    // A door that writes a record straight through its table, outside any
    // section the store would refuse.
    {"PutRecordOutsideAnySection", [](GuardsTest&, const World&) {
       core::CRecFile table("stdrem", int32_t(StdRemRec::kSize));
       ASSERT_EQ(table.Open(), 1);
       StdRemRec r;
       r.type = kVtJournal;
       r.text = "Written past the store";
       uint8_t rec[StdRemRec::kSize] = {};
       r.Store(rec);
       // Record numbers start at 0, so GetCount() is the place just after the last record: with 3
       // stored, the new one would be number 3. The answer 0 means that nothing was put.
       EXPECT_EQ(table.Put(rec, table.GetCount(), 0), 0);
       table.Close();
     }},
    {"Reconsolidate", [](GuardsTest& t, const World&) {
       // The run opens the company again for writing once it has read its
       // members: refused before it reads any.
       core::CCompany& co = core::Company();
       // The company is its own only member, so the run has a real folder to name without a second
       // company being made.
       co.members.count = 1;
       co.members.members[0] = {"SELF", t.b.folder};
       Reconsolidate(ReconRange(t.Day(1, 1)), {});
       EXPECT_TRUE(co.isOpen && co.BooksWriteRefusal() != 0) << "opened again for writing";
     }},
};

// ---- The test -----------------------------------------------------------

void PrintTo(const BooksWrite& write, std::ostream* os) { *os << write.name; }
// Found by GoogleTest through the namespace of the argument's type, so it must stay in this one.
// Failures then show the name instead of the raw bytes of the struct.
void PrintTo(const Closure& closure, std::ostream* os) { *os << closure.name; }

// Closes the books, records the files, runs the write, then checks three things: no call reached
// the file layer's guard, the one expected message was shown, and the files are the same.
TEST_P(GuardsTest, RefusedWithItsMessageAndEveryFileKept) {
  const auto& [write, closure] = GetParam();
  closure.close(*this);
  if (HasFatalFailure()) return;
  const auto before = Files();
  // Messages shown during preparation are left out: if 2 came before, the comparison starts at the
  // third.
  const size_t shown = host.MessageIds().size();
  host.AllowMessage(closure.message);
  // The store refuses first: nothing reaches the file layer's guard.
  std::vector<std::string> reached;
  // The observer is global and holds a reference to the local `reached`, so the previous one is
  // put back right after the write.
  plat::RefusalObserver previous = plat::SetRefusalObserver(
      [&reached](const std::string& path, const char* op) { reached.push_back(std::string(op) + " " + path); });
  write.write(*this, w);
  plat::SetRefusalObserver(std::move(previous));
  for (const std::string& r : reached) ADD_FAILURE() << write.name << " reached the file layer unguarded: " << r;
  const std::vector<int> all = host.MessageIds();
  const std::vector<int> told(all.begin() + std::ptrdiff_t(shown), all.end());
  // The whole list is compared, so silence, the same message twice or any other message beside it
  // fails.
  EXPECT_EQ(told, std::vector<int>{closure.message}) << write.name << " in a " << closure.name << " was not refused once";
  const auto after = Files();
  for (const auto& [name, bytes] : after) {
    const auto was = before.find(name);
    if (was == before.end())
      ADD_FAILURE() << write.name << " made " << name;
    else
      EXPECT_TRUE(was->second == bytes) << write.name << " changed " << name;
  }
  // The loop above finds new and changed files, but a deleted one is missing from `after` and
  // shows only when going through `before`.
  for (const auto& [name, bytes] : before)
    EXPECT_TRUE(after.count(name)) << write.name << " removed " << name;
}

// Combine pairs each write with each closure, so one new closure adds as many tests as there are
// writes.
INSTANTIATE_TEST_SUITE_P(Writes, GuardsTest, ::testing::Combine(::testing::ValuesIn(kWrites), ::testing::ValuesIn(kClosures)),
                         [](const auto& info) {
                           // Gives names such as AddVoucher_ReadOnlyOpen, by which a single pair
                           // can be picked with a test filter.
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace store_guards
