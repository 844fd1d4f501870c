// Consolidation: two member companies made here export their groups and
// accounts with their monthly postings, and a consolidated company whose
// books start a year later takes them in. Balances are checked against
// sums of the postings made by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "model/accounts/acc.h"
#include "model/consol/consolrec.h"
#include "model/groups/grp.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace model;

// One posting of a member, in calendar terms.
struct Posting {
  int year, month, day;  // month 1-12
  double amount;
};

struct MemberAcc {
  std::string name;
  int group;  // predefined group, or -1 for the member's own group
  double opening;
  std::vector<Posting> postings;
};

class ConsolTest : public ::testing::Test {
 protected:
  static constexpr int kConsBase = 2024;  // consolidated: books from January 2024
  void SetUp() override {
    savedHdr = core::Company().hdr;
    savedCtx = core::CompanyCtx();
    core::Global().ClearRebuild();
    ASSERT_TRUE(plat::MakePath(root / "CONS"));
  }
  void TearDown() override {
    Close();
    core::Company().hdr = savedHdr;
    core::CompanyCtx() = savedCtx;
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }
  void Close() {
    AccList().Close();
    GrpList().Close();
    GrpList().Clear();
    GrpList().ClearImportMap();
  }
  // A fresh company in folder `name` with books from January of `base`,
  // its year starting at month index `first`.
  void NewCompany(const std::string& name, int base, int first) {
    Close();
    std::string folder = root / name;
    ASSERT_TRUE(plat::MakePath(folder));
    core::Global().SetCompanyPath(folder);
    core::CCompany& co = core::Company();
    co.hdr.folder.clear();
    co.hdr.bookStart = base;
    co.hdr.firstMonth = first;
    co.hdr.booksCount = 0;
    co.hdr.digits = 2;
    co.curUser = 0;
    co.UpdateContext();
    ASSERT_EQ(GrpList().CreateDefault(), 1);
    ASSERT_EQ(AccList().Create(), 1);
    ASSERT_EQ(AccList().AddInternalAccs(), 1);
  }
  static int AddGroup(const std::string& name, int parent) {
    GrpDef d;
    CGrpList::InitGrpDef(d);
    d.name = name;
    d.parent = parent;
    return GrpList().AddGrp(d, 0);
  }
  // Month index of a calendar month in the open company.
  static int Month(int year, int month) { return (year - core::CompanyCtx().bookStart) * 12 + month - 1; }
  static int32_t Date(int year, int month, int day) { return core::MakeDate(Month(year, month), day); }
  // A member company with one user group "Branch Expenses" (and "Travel"
  // below it) under Expenses (Indirect), its accounts and postings, books
  // up to April 2025; exports into the consolidated folder under `tag`.
  void MakeMember(const std::string& folder, int base, const std::vector<MemberAcc>& accs, const std::string& tag) {
    NewCompany(folder, base, 3);
    int branch = AddGroup("Branch Expenses", kGrpExpIndirect);
    ASSERT_GE(branch, kFirstUserGrp);
    ASSERT_GE(AddGroup("Travel", branch), kFirstUserGrp);
    AccList().PostVoucher(Date(2025, 4, 1));
    for (const MemberAcc& m : accs) {
      AccRec r;
      CAccList::InitAccRec(r);
      r.name = m.name;
      r.parent = m.group < 0 ? branch : m.group;
      r.opBal = m.opening;
      int row = AccList().AddAcc(r);
      ASSERT_GE(row, 2) << m.name;
      for (const Posting& p : m.postings)
        ASSERT_EQ(AccList().PostAmount(Date(p.year, p.month, p.day), row, p.amount, -1, 0), 1);
    }
    ASSERT_EQ(GrpList().ExportTree(root / ("CONS/expgrp" + tag)), 1);
    ASSERT_EQ(AccList().ExportConsol(root / ("CONS/expacc" + tag), AbsRange()), 1);
  }
  // April 2024 to March 2025 in absolute dates (months from January of year 0).
  static core::DateRange AbsRange() {
    return {core::MakeDate(kConsBase * 12 + 3, 1), core::MakeDate(kConsBase * 12 + 14, 31)};
  }
  void OpenConsolidated() {
    NewCompany("CONS", kConsBase, 3);
    AccList().PostVoucher(core::MakeDate(14, 1));
  }
  // The member's balance at the end of calendar month (year, month): its
  // opening plus every posting up to then.
  static double Expected(const MemberAcc& m, int year, int month) {
    double sum = m.opening;
    for (const Posting& p : m.postings)
      if (p.year * 12 + p.month <= year * 12 + month) sum += p.amount;
    return sum;
  }
  // Every imported account's opening and month-end balances equal the member's.
  void CheckBalances(const std::vector<MemberAcc>& accs, const std::string& shortName) {
    for (const MemberAcc& m : accs) {
      std::string name = m.name.substr(0, 50 - 3 - shortName.size()) + " (" + shortName + ")";
      int row = AccList().FindByName(name, kKindAccount);
      ASSERT_GE(row, 0) << name;
      EXPECT_NEAR(AccList().GetBalAtStart(row, core::MakeDate(3, 1)), Expected(m, 2024, 3), 1e-9) << name;
      for (int k = 3; k <= 14; ++k) {
        int year = kConsBase + k / 12, month = k % 12 + 1;
        EXPECT_NEAR(AccList().GetBal(row, core::MakeDate(k, core::DaysInMonth(k))), Expected(m, year, month), 1e-9)
            << name << " month " << month << "/" << year;
      }
    }
  }

  testing_support::TempDir root;
  testing_support::ScriptedHost host;
  core::CompHdr savedHdr;
  core::CompanyContext savedCtx;
};

const std::vector<MemberAcc> kMemberA = {
    {"Branch Rent", -1, 0, {{2023, 6, 10, 100}, {2024, 4, 15, 50}, {2024, 12, 20, -30}, {2025, 3, 31, 7},
                            {2025, 4, 1, 999}}},
    {"Local Bank", kGrpBank, 1000, {{2023, 5, 2, -200}, {2024, 5, 5, 300}, {2024, 9, 28, -45.5}, {2025, 1, 1, 12.25}}},
    {std::string(50, 'L'), kGrpBank, 5, {{2024, 7, 7, 1}}},
};
const std::vector<MemberAcc> kMemberB = {
    {"Rent Two", -1, 0, {{2024, 4, 1, 11}, {2025, 2, 28, 22}}},
    {"Branch Rent", kGrpExpIndirect, 0, {{2024, 4, 1, 1}}},  // clashes with A's
};

TEST_F(ConsolTest, TwoMembersWithTheSameShortNameLandUnderTheirOwnGroupsWithTheirBalances) {
  // Member A's books start a year before the consolidated company's.
  MakeMember("BRA", 2023, kMemberA, "A");
  MakeMember("BRB", 2024, kMemberB, "B");
  OpenConsolidated();
  ASSERT_EQ(GrpList().ImportTree(root / "CONS/expgrpA", "BR1", 0), 1);
  ASSERT_EQ(AccList().ImportConsol(root / "CONS/expaccA", AbsRange(), "BR1", 0), 1);
  ASSERT_EQ(GrpList().ImportTree(root / "CONS/expgrpB", "BR1", 1), 1);
  // B's internal accounts and its "Branch Rent" clash with A's: skipped.
  for (int i = 0; i < 3; ++i) host.ExpectMessage(61207);
  ASSERT_EQ(AccList().ImportConsol(root / "CONS/expaccB", AbsRange(), "BR1", 1), 1);
  ASSERT_EQ(host.seen().size(), 3u);
  EXPECT_EQ(host.seen()[0].text, "Account 'Cash (BR1)' already present.");
  EXPECT_EQ(host.seen()[2].text, "Account 'Branch Rent (BR1)' already present.");

  int branchA = GrpList().FindByName("Branch Expenses (BR1)", kKindAccount);
  int branchB = GrpList().FindByName("Branch Expen000 (BR1)", kKindAccount);
  int travelA = GrpList().FindByName("Travel (BR1)", kKindAccount);
  int travelB = GrpList().FindByName("Tra000 (BR1)", kKindAccount);
  ASSERT_GE(branchA, kFirstUserGrp);
  ASSERT_GE(branchB, kFirstUserGrp);
  EXPECT_EQ(GrpList().GetParent(branchA), kGrpExpIndirect);
  EXPECT_EQ(GrpList().GetParent(branchB), kGrpExpIndirect);
  EXPECT_EQ(GrpList().GetParent(travelA), branchA);
  EXPECT_EQ(GrpList().GetParent(travelB), branchB) << "the parent found through the rename map";

  int rentA = AccList().FindByName("Branch Rent (BR1)", kKindAccount);
  int rentB = AccList().FindByName("Rent Two (BR1)", kKindAccount);
  ASSERT_GE(rentA, 0);
  ASSERT_GE(rentB, 0);
  EXPECT_EQ(AccList().GetGroup(rentA), branchA);
  EXPECT_EQ(AccList().GetGroup(rentB), branchB) << "the accounts follow the renamed group";
  EXPECT_EQ(AccList().GetGroup(AccList().FindByName("Local Bank (BR1)", kKindAccount)), kGrpBank);
  int longRow = AccList().FindByName(std::string(44, 'L') + " (BR1)", kKindAccount);
  ASSERT_GE(longRow, 0) << "a 50-character name is cut to 44";
  AccRec rec;
  ASSERT_EQ(AccList().GetAcc(rentB, rec), 1);
  EXPECT_EQ(rec.member, 1);

  CheckBalances(kMemberA, "BR1");
  CheckBalances({kMemberB[0]}, "BR1");
  // After the range: the last month's closing is carried on, and nothing of
  // April 2025 came across.
  AccList().PostVoucher(core::MakeDate(16, 1));
  EXPECT_NEAR(AccList().GetBal(rentA, core::MakeDate(16, 30)), Expected(kMemberA[0], 2025, 3), 1e-9);
}

// A reconsolidation makes the consolidated books again whole, every month
// of them: a lock in the consolidated company, which refuses a new account
// with an opening of its own, does not hold the members' openings back.
TEST_F(ConsolTest, ALockedConsolidatedCompanyStillTakesItsMembersOpenings) {
  MakeMember("BRA", 2023, kMemberA, "A");
  OpenConsolidated();
  core::Company().hdr.lockDate = core::MakeDate(5, 1);
  AccRec own;
  CAccList::InitAccRec(own);
  own.name = "Own Bank";
  own.parent = kGrpBank;
  own.opBal = 10;
  host.ExpectMessage(61960);
  EXPECT_EQ(AccList().AddAcc(own), -1);
  ASSERT_EQ(GrpList().ImportTree(root / "CONS/expgrpA", "BR1", 0), 1);
  ASSERT_EQ(AccList().ImportConsol(root / "CONS/expaccA", AbsRange(), "BR1", 0), 1);
  CheckBalances(kMemberA, "BR1");
}

TEST_F(ConsolTest, TheExportRowsHoldTheMembersNamesKindsAndMonthsAtTheirOffsets) {
  MakeMember("BRA", 2023, kMemberA, "A");
  std::string grp = testing_support::ReadFileBytes(root / "CONS/expgrpA");
  ASSERT_EQ(grp.size(), 2 * ExpGrpRow::kSize) << "Branch Expenses, then Travel";
  const auto* g = reinterpret_cast<const uint8_t*>(grp.data());
  EXPECT_EQ(plat::GetStr(g, 0, 51), "Branch Expenses");
  EXPECT_EQ(plat::GetStr(g, 51, 53), "Expenses (Indirect)");
  EXPECT_EQ(plat::GetI32(g, 104), 1);
  EXPECT_EQ(plat::GetI32(g, 108), kKindAccount);
  EXPECT_EQ(plat::GetStr(g + 112, 0, 51), "Travel");
  EXPECT_EQ(plat::GetStr(g + 112, 51, 53), "Branch Expenses");
  EXPECT_EQ(plat::GetI32(g + 112, 104), 0);

  std::string acc = testing_support::ReadFileBytes(root / "CONS/expaccA");
  ASSERT_EQ(acc.size() % ExpAccRow::kSize, 0u);
  ASSERT_EQ(acc.size() / ExpAccRow::kSize, 5u) << "the two internal accounts and the three made here";
  const auto* a = reinterpret_cast<const uint8_t*>(acc.data()) + 2 * ExpAccRow::kSize;  // Branch Rent
  EXPECT_EQ(plat::GetStr(a, 0, 51), "Branch Rent");
  EXPECT_EQ(plat::GetStr(a, 222, 54), "Branch Expenses");
  EXPECT_EQ(plat::GetI32(a, 276), 0);
  EXPECT_DOUBLE_EQ(plat::GetF64(a, 288), 100.0) << "the balance before April 2024";
  // The first month slot is April 2024: 50 debited on the 15th (slot 14).
  EXPECT_DOUBLE_EQ(plat::GetF64(a, 296 + kPostDrOffset + 14 * 8), 50.0);
  EXPECT_DOUBLE_EQ(plat::GetF64(a, 296 + kPostOpeningOffset), 100.0);
  // December 2024 is slot 8: 30 credited on the 20th.
  EXPECT_DOUBLE_EQ(plat::GetF64(a, 296 + 8 * kPostRowSize + kPostCrOffset + 19 * 8), 30.0);
}

TEST_F(ConsolTest, MapImportNameCutsNumbersAndRemembers) {
  OpenConsolidated();
  ASSERT_GE(AddGroup("AB (X1)", kGrpExpIndirect), 0);
  ASSERT_GE(AddGroup("Branch Expenses (BR1)", kGrpExpIndirect), 0);
  ASSERT_GE(AddGroup("Branch Expen000 (BR1)", kGrpExpIndirect), 0);
  struct Case {
    const char* what;
    std::string name, shortName, out;
    int result;
  } const cases[] = {
      {"no clash", "Stores", "BR1", "Stores (BR1)", 1},
      {"the next free number", "Branch Expenses", "BR1", "Branch Expen001 (BR1)", 1},
      {"a short name gets the number appended", "AB", "X1", "AB000 (X1)", 1},
      {"a long name is cut to leave room", std::string(60, 'g'), "BR1", std::string(44, 'g') + " (BR1)", 1},
      {"a long short name is cut to 5", "Z", "LONGSHORT", "Z (LONGS)", 1},
      {"non-ASCII bytes pass unchanged", "\xc9quipement", "BR1", "\xc9quipement (BR1)", 1},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(GrpList().MapImportName(c.name, out, c.shortName, kKindAccount, 0), c.result) << c.what;
    EXPECT_EQ(out, c.out) << c.what;
  }
  std::string out;
  EXPECT_EQ(GrpList().MapImportName("branch expenses", out, "BR1", kKindAccount, 1),
            GrpList().FindByName("Branch Expen001 (BR1)", kKindAccount))
      << "a parent is looked up through the map without case";
  EXPECT_EQ(out, "Branch Expen001 (BR1)");
  EXPECT_EQ(GrpList().MapImportName("Nowhere", out, "BR1", kKindAccount, 1), -1);
}

TEST_F(ConsolTest, TornShortAndBadFilesEndTheImportWithZero) {
  MakeMember("BRA", 2023, kMemberA, "A");
  std::string grp = testing_support::ReadFileBytes(root / "CONS/expgrpA");
  std::string acc = testing_support::ReadFileBytes(root / "CONS/expaccA");
  OpenConsolidated();
  // A torn second group row: the first group is in, then 0.
  testing_support::WriteFileBytes(root / "CONS/torn", grp.substr(0, ExpGrpRow::kSize + 50));
  EXPECT_EQ(GrpList().ImportTree(root / "CONS/torn", "BR1", 0), 0);
  EXPECT_GE(GrpList().FindByName("Branch Expenses (BR1)", kKindAccount), 0);
  EXPECT_LT(GrpList().FindByName("Travel (BR1)", kKindAccount), 0);
  // A torn account row: nothing of the file is taken in, not even the
  // whole rows before it.
  testing_support::WriteFileBytes(root / "CONS/torn", acc.substr(0, 3 * ExpAccRow::kSize + 9000));
  EXPECT_EQ(AccList().ImportConsol(root / "CONS/torn", AbsRange(), "BR1", 0), 0);
  EXPECT_LT(AccList().FindByName("Branch Rent (BR1)", kKindAccount), 0);
  EXPECT_LT(AccList().FindByName("Local Bank (BR1)", kKindAccount), 0);
  // A group whose parent was never imported.
  std::string orphan(ExpGrpRow::kSize, '\0');
  ExpGrpRow row;
  row.name = "Orphan";
  row.parent = "Missing Parent";
  row.Store(reinterpret_cast<uint8_t*>(orphan.data()));
  testing_support::WriteFileBytes(root / "CONS/orphan", orphan);
  EXPECT_EQ(GrpList().ImportTree(root / "CONS/orphan", "BR1", 0), 0);
  // Names without terminators are read as their first 50 characters.
  std::string full(ExpGrpRow::kSize, 'n');
  plat::PutI32(reinterpret_cast<uint8_t*>(full.data()), 104, 1);
  plat::PutI32(reinterpret_cast<uint8_t*>(full.data()), 108, 0);
  testing_support::WriteFileBytes(root / "CONS/full", full);
  EXPECT_EQ(GrpList().ImportTree(root / "CONS/full", "BR1", 0), 0) << "its parent name names no group";
  // A range before the consolidated company's books, an empty one, a missing file.
  core::DateRange early{core::MakeDate(2023 * 12, 1), core::MakeDate(2023 * 12 + 11, 31)};
  core::DateRange backwards{AbsRange().to, AbsRange().from};
  EXPECT_EQ(AccList().ImportConsol(root / "CONS/expaccA", early, "BR1", 0), 0);
  EXPECT_EQ(AccList().ImportConsol(root / "CONS/expaccA", backwards, "BR1", 0), 0);
  EXPECT_EQ(AccList().ExportConsol(root / "CONS/x", early), 0);
  EXPECT_EQ(AccList().ImportConsol(root / "CONS/none", AbsRange(), "BR1", 0), 0);
  EXPECT_EQ(GrpList().ImportTree(root / "CONS/none", "BR1", 0), 0);
}

// A damaged "expacc" row ended the import only at the next bad row, after
// its figures (an opening of 1e308) had entered the books.
TEST_F(ConsolTest, DamagedFiguresEndTheImportBeforeItChangesAnything) {
  MakeMember("BRA", 2023, kMemberA, "A");
  const std::string sound = testing_support::ReadFileBytes(root / "CONS/expaccA");
  OpenConsolidated();
  ASSERT_EQ(GrpList().ImportTree(root / "CONS/expgrpA", "BR1", 0), 1);
  const size_t row = 3 * ExpAccRow::kSize;  // "Local Bank", after "Branch Rent"
  const size_t month3 = row + ExpAccRow::kOffRows + 3 * kPostRowSize;
  struct Case {
    const char* what;
    size_t offset;
    double value;
  } const cases[] = {
      {"an opening of 1e308", row + ExpAccRow::kOffOpening, 1e308},
      {"a month's opening that is not a number", month3 + kPostOpeningOffset, std::nan("")},
      {"a day's debit past the amount range", month3 + kPostDrOffset + 4 * 8, 1e12},
      {"a day's credit of minus infinity", month3 + kPostCrOffset + 30 * 8, -HUGE_VAL},
      {"a forced balance of infinity", month3 + kPostForcedOffset, HUGE_VAL},
  };
  for (const Case& c : cases) {
    std::string bad = sound;
    plat::PutF64(reinterpret_cast<uint8_t*>(bad.data()), c.offset, c.value);
    testing_support::WriteFileBytes(root / "CONS/bad", bad);
    EXPECT_EQ(AccList().ImportConsol(root / "CONS/bad", AbsRange(), "BR1", 0), 0) << c.what;
    EXPECT_LT(AccList().FindByName("Branch Rent (BR1)", kKindAccount), 0) << c.what;
    EXPECT_LT(AccList().FindByName("Local Bank (BR1)", kKindAccount), 0) << c.what;
  }
  std::string badFlag = sound;
  badFlag[month3 + kPostFlagOffset + 2] = 7;
  testing_support::WriteFileBytes(root / "CONS/bad", badFlag);
  EXPECT_EQ(AccList().ImportConsol(root / "CONS/bad", AbsRange(), "BR1", 0), 0) << "a forced flag of 7";
  EXPECT_LT(AccList().FindByName("Branch Rent (BR1)", kKindAccount), 0);
  // The largest amount the records take still comes across.
  std::string edge = sound;
  plat::PutF64(reinterpret_cast<uint8_t*>(edge.data()), month3 + kPostDrOffset + 4 * 8, 999999999998.0);
  testing_support::WriteFileBytes(root / "CONS/edge", edge);
  EXPECT_EQ(AccList().ImportConsol(root / "CONS/edge", AbsRange(), "BR1", 0), 1);
  EXPECT_GE(AccList().FindByName("Local Bank (BR1)", kKindAccount), 0);
}

}  // namespace
