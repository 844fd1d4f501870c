// Reconsolidation of two member companies made here with real vouchers: one
// member's books start a year before the other's, both have groups of the
// same names, and 50-character group and account names are cut to fit their
// short names. Every imported account's opening and month-end balances and
// the consolidated trial balance, per account and in total, are checked
// against figures computed here from the members' vouchers. Members that
// cannot be taken in whole (a shared short name, a shared code) are refused
// before the consolidated company is emptied; one whose import fails after
// that leaves no member kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/accounts/books_join.h"
#include "model/consol/recon.h"
#include "model/groups/grp.h"
#include "model/join/store_join.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"
#include "tests/model/consol_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace model;

// Calendar month as one number: year * 12 + month - 1.
constexpr int Cal(int year, int month) { return year * 12 + month - 1; }
constexpr int kRangeFirst = Cal(2005, 4);  // April 2005 to March 2006
constexpr int kRangeLast = Cal(2006, 3);

// Where an account of a generated member lives.
enum Place { kUserGroup = -1, kLongGroupA = -2, kLongGroupB = -3 };

struct GenAcc {
  std::string name;
  int group;  // a predefined group or a Place
  double opening;
  std::string code;
  bool revenue;  // under Revenue Accounts: the trial balance shows its movement
  bool profitLoss;  // under Profit & Loss: earlier results plus its movement
};

struct Entry {
  int cal, day;
  int dr, cr;  // indexes into the member's accounts
  double amount;
};

struct GenMember {
  std::string company, shortName;
  int firstYear;  // the member's books start in April of this year
  std::vector<GenAcc> accs;
  std::vector<Entry> entries;
  std::string folder;
};

// 50 characters that differ where `head` differs.
std::string LongName(const std::string& head) {
  std::string s = head + " of the regional operating accounts of the zone";
  s.resize(50, '.');
  return s;
}

// Two group names of 50 characters that differ only in their last: cut to
// fit a short name of five, they are the same.
std::string LongGroupName(char tag) {
  std::string s = "Regional operating expenses of the northern zone";
  s.resize(49, '-');
  return s + tag;
}
const std::string kLongGroupNameA = LongGroupName('A');
const std::string kLongGroupNameB = LongGroupName('B');

class ConsolBooksTest : public consol_test::ConsolJoined {
 protected:
  static int Open(const std::string& folder) { return core::Company().Open(folder); }

  static std::string NewCompany(const std::string& name, int year, bool consol) {
    core::CompHdr h;
    core::InitCompHdr(h, year, 8);  // the year from April
    h.name = name;
    h.isConsol = consol ? 1 : 0;
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    core::Company().Close(0);
    EXPECT_EQ(core::Company().Create(h), 1);
    EXPECT_EQ(Open(h.folder), 1);
    return h.folder;
  }
  static int AddGroup(const std::string& name, int parent) {
    GrpDef g;
    CGrpList::InitGrpDef(g);
    g.name = name;
    g.parent = parent;
    return GrpList().AddGrp(g, 0);
  }
  static int32_t DateOf(int cal, int day) {
    return core::MakeDate(cal - core::Company().hdr.bookStart * 12, day);
  }

  // Creates the member's company, groups, accounts and vouchers.
  void MakeMember(GenMember& m) {
    m.folder = NewCompany(m.company, m.firstYear, false);
    core::WriteSection section(core::SectionId::kBulkVouchers);
    ASSERT_TRUE(section.held());
    const int branch = AddGroup("Branch Expenses", kGrpExpIndirect);
    ASSERT_GE(branch, kFirstUserGrp);
    ASSERT_GE(AddGroup("Travel", branch), kFirstUserGrp);
    int longA = -1, longB = -1;
    if (m.firstYear < 2005) {
      longA = AddGroup(kLongGroupNameA, kGrpExpIndirect);
      longB = AddGroup(kLongGroupNameB, kGrpExpIndirect);
      ASSERT_GE(longA, kFirstUserGrp);
      ASSERT_GE(longB, kFirstUserGrp);
    }
    std::vector<int> rows;
    for (const GenAcc& a : m.accs) {
      int row = AccList().FindByName(a.name, kKindAccount);  // the internal accounts are there
      if (row < 0) {
        AccRec r;
        CAccList::InitAccRec(r);
        r.name = a.name;
        r.code = a.code;
        r.parent = a.group == kUserGroup ? branch : a.group == kLongGroupA ? longA : a.group == kLongGroupB ? longB
                                                                                                              : a.group;
        r.opBal = a.opening;
        row = AccList().AddAcc(r);
      }
      ASSERT_GE(row, 0) << a.name;
      rows.push_back(row);
    }
    // The books run to June 2006, as the year's "create books" gives them.
    AccList().PostVoucher(DateOf(Cal(2006, 6), 1));
    for (const Entry& e : m.entries) {
      CVoucher v(DateOf(e.cal, e.day));
      v.hdr.type = kVtJournal;
      bookgen::VouGen::Line(v, rows[size_t(e.dr)], e.amount);
      bookgen::VouGen::Line(v, rows[size_t(e.cr)], -e.amount);
      ASSERT_EQ(VouList().Add(v, {.skipAfterHook = true}), 1);
    }
    section.End();
  }

  // Random journal entries between the member's accounts from April of its
  // first year to June 2006 (after the range: nothing of it may come across).
  static void Generate(GenMember& m, uint32_t seed, int count) {
    std::mt19937 rng(seed);
    const int first = Cal(m.firstYear, 4), last = Cal(2006, 6);
    const int n = int(m.accs.size());
    for (int i = 0; i < count; ++i) {
      Entry e;
      e.cal = first + int(rng() % uint32_t(last - first + 1));
      e.day = 1 + int(rng() % 28);
      e.dr = int(rng() % uint32_t(n));
      e.cr = (e.dr + 1 + int(rng() % uint32_t(n - 1))) % n;
      e.amount = double(1 + rng() % 400000) * 0.25;  // quarters: every sum exact
      m.entries.push_back(e);
    }
  }

  // The member account's balance at the end of calendar month `cal`.
  static double BalanceAt(const GenMember& m, int acc, int cal) {
    double s = m.accs[size_t(acc)].opening;
    for (const Entry& e : m.entries) {
      if (e.cal > cal) continue;
      if (e.dr == acc) s += e.amount;
      if (e.cr == acc) s -= e.amount;
    }
    return s;
  }
  // The member's result carried into the range: its revenue and Profit &
  // Loss accounts before the range's first day.
  static double CarriedResult(const GenMember& m) {
    double s = 0;
    for (size_t a = 0; a < m.accs.size(); ++a)
      if (m.accs[a].revenue || m.accs[a].profitLoss) s += BalanceAt(m, int(a), kRangeFirst - 1);
    return s;
  }
  // The account's line of the member's trial balance for the range.
  static double TrialLine(const GenMember& m, int acc) {
    const double end = BalanceAt(m, acc, kRangeLast), before = BalanceAt(m, acc, kRangeFirst - 1);
    if (m.accs[size_t(acc)].revenue) return end - before;
    if (m.accs[size_t(acc)].profitLoss) return CarriedResult(m) + end - before;
    return end;
  }

  // Opens the consolidated company with its members and runs the
  // reconsolidation over the range; the log lines in `log`.
  int Reconsolidate(const std::string& cons, const std::vector<core::MemberCoList::Member>& members,
                    std::vector<std::string>& log, std::function<void(const std::string&)> status = {}) {
    EXPECT_EQ(Open(cons), 1);
    core::CCompany& c = core::Company();
    c.members = core::MemberCoList{};
    for (const auto& m : members) c.members.members[size_t(c.members.count++)] = m;
    EXPECT_EQ(c.SaveMembers(), 1);
    ReconReport report;
    report.log = [&log](const std::string& line) { log.push_back(line); };
    report.status = std::move(status);
    return model::Reconsolidate(ReconRange(DateOf(kRangeFirst, 15)), report);
  }

};

std::vector<GenAcc> MemberAccounts(bool early) {
  std::vector<GenAcc> accs = {
      {"Cash", kGrpCash, 0, "", false, false},
      {"Profit and Loss Account", kGrpProfitLoss, 0, "", false, true},
      {"Capital", kGrpCapital, -50000, "", false, false},
      {"Bank", kGrpBank, 20000, "", false, false},
      {"Debtor", kGrpDebtors, 1500.5, "", false, false},
      {"Sales", kGrpSales, 0, "", true, false},
      {"Purchase", kGrpPurchase, 0, "", true, false},
      {"Rent", kUserGroup, 0, "", true, false},
      {"Interest Received", kGrpIncIndirect, -12.25, "", true, false},
      {LongName("Creditor for machinery spares"), kGrpCreditors, -700, "", false, false},
      {LongName("Creditor for office furniture"), kGrpCreditors, 0, "", false, false},
  };
  if (early) {
    accs.push_back({LongName("Zone A upkeep"), kLongGroupA, 0, "", true, false});
    accs.push_back({LongName("Zone B upkeep"), kLongGroupB, 0, "", true, false});
  }
  return accs;
}

std::string Imported(const std::string& name, const std::string& shortName) {
  return name.substr(0, 47 - shortName.size()) + " (" + shortName + ")";
}

TEST_F(ConsolBooksTest, ConsolidatedBooksEqualTheSumOfTheMembers) {
  GenMember north{"North Branch", "NORTH", 2004, MemberAccounts(true), {}, ""};
  GenMember south{"South Branch", "SOUTH", 2005, MemberAccounts(false), {}, ""};
  Generate(north, 4501, 300);
  Generate(south, 4502, 200);
  MakeMember(north);
  MakeMember(south);
  // The members' own trial balances, as their books give them, agree with
  // the figures computed here: the check below compares like with like.
  for (GenMember* m : {&north, &south}) {
    ASSERT_EQ(Open(m->folder), 1);
    const int32_t from = DateOf(kRangeFirst, 1), to = DateOf(kRangeLast, 31);
    for (size_t a = 0; a < m->accs.size(); ++a) {
      const int row = AccList().FindByName(m->accs[a].name, kKindAccount);
      EXPECT_NEAR(AccList().GetPeriodBal(row, to, from), TrialLine(*m, int(a)), 1e-6)
          << m->company << ": " << m->accs[a].name;
    }
  }
  ASSERT_NE(CarriedResult(north), 0.0) << "the earlier year leaves a result";

  const std::string cons = NewCompany("Group Holdings", 2005, true);
  std::vector<std::string> log;
  ASSERT_EQ(Reconsolidate(cons, {{"NORTH", north.folder}, {"SOUTH", south.folder}}, log), 1)
      << (log.empty() ? "" : log.front());
  ASSERT_EQ(core::Company().hdr.folder, cons);

  // Both members' "Branch Expenses" under their own names; the second long
  // group of North clashes with the first once cut, and takes a number.
  EXPECT_GE(GrpList().FindByName("Branch Expenses (NORTH)", kKindAccount), kFirstUserGrp);
  EXPECT_GE(GrpList().FindByName("Branch Expenses (SOUTH)", kKindAccount), kFirstUserGrp);
  const int longA = GrpList().FindByName(Imported(kLongGroupNameA, "NORTH"), kKindAccount);
  const std::string numbered = kLongGroupNameA.substr(0, 39) + "000 (NORTH)";
  const int longB = GrpList().FindByName(numbered, kKindAccount);
  ASSERT_GE(longA, kFirstUserGrp);
  ASSERT_GE(longB, kFirstUserGrp) << numbered;

  const int32_t from = DateOf(kRangeFirst, 1), to = DateOf(kRangeLast, 31);
  double expectedTotal = 0;
  int checked = 0;
  for (const GenMember* m : {&north, &south}) {
    for (size_t a = 0; a < m->accs.size(); ++a) {
      const GenAcc& acc = m->accs[a];
      const std::string name = Imported(acc.name, m->shortName);
      SCOPED_TRACE(name);
      const int row = AccList().FindByName(name, kKindAccount);
      ASSERT_GE(row, 0);
      if (acc.group == kLongGroupB) {
        EXPECT_EQ(AccList().GetGroup(row), longB) << "found through the rename map";
      } else if (acc.group == kLongGroupA) {
        EXPECT_EQ(AccList().GetGroup(row), longA);
      }
      EXPECT_NEAR(AccList().GetBalAtStart(row, from), BalanceAt(*m, int(a), kRangeFirst - 1), 1e-6) << "opening";
      for (int cal = kRangeFirst; cal <= kRangeLast; ++cal) {
        const int32_t end = DateOf(cal, core::DaysInMonth(core::MonthOf(DateOf(cal, 1))));
        EXPECT_NEAR(AccList().GetBal(row, end), BalanceAt(*m, int(a), cal), 1e-6)
            << "end of " << cal % 12 + 1 << "/" << cal / 12;
      }
      EXPECT_NEAR(AccList().GetPeriodBal(row, to, from), TrialLine(*m, int(a)), 1e-6) << "trial balance line";
      expectedTotal += TrialLine(*m, int(a));
      ++checked;
    }
  }
  // The consolidated trial balance in total: every live row of the books,
  // the consolidated company's own internal accounts included.
  double total = 0;
  int live = 0;
  for (int r = 0; r < AccList().GetRecCount(); ++r) {
    if (!AccList().IsLive(r)) continue;
    total += AccList().GetPeriodBal(r, to, from);
    ++live;
  }
  EXPECT_EQ(live, checked + 2) << "the members' accounts and the two internal ones";
  EXPECT_NEAR(total, expectedTotal, 1e-6);
  EXPECT_NEAR(GrpList().GetResultBefore(from), CarriedResult(north) + CarriedResult(south), 1e-6)
      << "the carried result of the consolidated books, counted once";
}

TEST_F(ConsolBooksTest, MembersThatCannotBeTakenInWholeAreRefusedBeforeAnythingIsEmptied) {
  struct Case {
    const char* what;
    std::string shortA, shortB, codeA, codeB;
    std::string logLine;
  } const cases[] = {
      {"the same short name", "BR1", "br1", "", "",
       "Companies 'North Branch' and 'South Branch' have the same short name 'br1'"},
      {"the same code", "NORTH", "SOUTH", "C-1", "c-1",
       "Code 'c-1' of company 'South Branch' is taken by company 'North Branch'"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = plat::JoinPath(data.path(), "case" + std::to_string(++n));
    ASSERT_TRUE(plat::MakePath(root));
    core::Global().SetDataPath(root);
    GenMember north{"North Branch", c.shortA, 2004, MemberAccounts(false), {}, ""};
    GenMember south{"South Branch", c.shortB, 2005, MemberAccounts(false), {}, ""};
    north.accs[3].code = c.codeA;
    south.accs[3].code = c.codeB;
    Generate(north, 7, 20);
    Generate(south, 8, 20);
    MakeMember(north);
    MakeMember(south);
    const std::string cons = NewCompany("Group Holdings", 2005, true);
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    AccRec keep;
    CAccList::InitAccRec(keep);
    keep.name = "Keep Me";
    keep.parent = kGrpBank;
    ASSERT_GE(AccList().AddAcc(keep), 0);
    section.End();
    std::vector<std::string> log;
    // No 61207 for each account: the host fails the test on any message.
    EXPECT_EQ(Reconsolidate(cons, {{c.shortA, north.folder}, {c.shortB, south.folder}}, log), 0);
    EXPECT_EQ(log, std::vector<std::string>{c.logLine});
    EXPECT_EQ(core::Company().hdr.folder, cons);
    EXPECT_GE(AccList().FindByName("Keep Me", kKindAccount), 0) << "nothing was emptied";
    EXPECT_LT(AccList().FindByName(Imported("Bank", c.shortA), kKindAccount), 0);
    core::Company().Close(0);
  }
}

// A member's rows torn between the check and the import (a disk fault),
// found once the books were emptied: the run's section puts the books back
// as the last sound reconsolidation left them (members' groups and
// accounts with their figures), and the failure is told once no write
// section is held (the host fails the test on a box inside one).
TEST_F(ConsolBooksTest, AnImportFailingAfterTheBooksWereEmptiedPutsTheLastSoundOneBack) {
  GenMember north{"North Branch", "NORTH", 2004, MemberAccounts(false), {}, ""};
  GenMember south{"South Branch", "SOUTH", 2005, MemberAccounts(false), {}, ""};
  Generate(north, 11, 40);
  Generate(south, 12, 40);
  MakeMember(north);
  MakeMember(south);
  const std::string cons = NewCompany("Group Holdings", 2005, true);
  const std::vector<core::MemberCoList::Member> members = {{"NORTH", north.folder}, {"SOUTH", south.folder}};
  std::vector<std::string> log;
  ASSERT_EQ(Reconsolidate(cons, members, log), 1) << (log.empty() ? "" : log.front());
  ASSERT_GE(AccList().FindByName(Imported("Bank", "NORTH"), kKindAccount), 0);
  const int northGroup = GrpList().FindByName("Branch Expenses (NORTH)", kKindAccount);
  ASSERT_GE(northGroup, kFirstUserGrp);

  log.clear();
  int torn = 0;
  const auto tearSouth = [&](const std::string& name) {
    if (name != "South Branch" || core::Sync().WriteDepth() == 0) return;
    const std::string rows = plat::JoinPath(core::Company().FolderPath(), "expacc1");
    ASSERT_EQ(::truncate(rows.c_str(), 7), 0);
    ++torn;
  };
  host.ExpectMessage(0);
  EXPECT_EQ(Reconsolidate(cons, members, log, tearSouth), 0);
  EXPECT_EQ(torn, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Import of company 'South Branch' failed",
                                           "The last reconsolidation's figures stay: reconsolidate once the fault is "
                                           "mended"}));
  ASSERT_FALSE(host.seen().empty());
  EXPECT_EQ(host.seen().back().text,
            "Import of company 'South Branch' failed.\n\nThe consolidated company holds the last reconsolidation's "
            "figures, as before this run. Reconsolidate once the fault is mended.");
  EXPECT_EQ(core::Company().hdr.folder, cons);
  EXPECT_EQ(GrpList().FindByName("Branch Expenses (NORTH)", kKindAccount), northGroup);
  // Both members whole, as the last sound run left them (South's groups
  // were imported again before its accounts failed).
  for (const GenMember* m : {&north, &south}) {
    for (const GenAcc& acc : m->accs) {
      EXPECT_GE(AccList().FindByName(Imported(acc.name, m->shortName), kKindAccount), 0)
          << Imported(acc.name, m->shortName);
    }
  }
}

// A reconsolidation whose member import fails once the books were emptied
// rolls its section back: the consolidated company holds what the last
// sound reconsolidation left (its members' accounts and groups, the same
// trial balance), not an empty chart. The run emptied the books again
// instead, and the last sound consolidation's figures were lost.
TEST_F(ConsolBooksTest, AFailedReconsolidationLeavesTheLastSoundOneAsItWas) {
  GenMember north{"North Branch", "NORTH", 2004, MemberAccounts(false), {}, ""};
  GenMember south{"South Branch", "SOUTH", 2005, MemberAccounts(false), {}, ""};
  Generate(north, 11, 40);
  Generate(south, 12, 40);
  MakeMember(north);
  MakeMember(south);
  const std::string cons = NewCompany("Group Holdings", 2005, true);
  const std::vector<core::MemberCoList::Member> members = {{"NORTH", north.folder}, {"SOUTH", south.folder}};
  std::vector<std::string> log;
  ASSERT_EQ(Reconsolidate(cons, members, log), 1) << (log.empty() ? "" : log.front());
  const auto liveNames = [] {
    std::vector<std::string> live;
    for (int r = 0; r < AccList().GetRecCount(); ++r)
      if (AccList().IsLive(r)) live.push_back(AccList().GetAccName(r));
    return live;
  };
  const std::vector<std::string> before = liveNames();
  ASSERT_GT(before.size(), 2u);
  // Every live account's balance at the end of the range: the trial balance.
  const int32_t end = DateOf(kRangeLast, 31);
  const auto balances = [end] {
    std::vector<double> bal;
    for (int r = 0; r < AccList().GetRecCount(); ++r)
      if (AccList().IsLive(r)) bal.push_back(AccList().GetBal(r, end));
    return bal;
  };
  const std::vector<double> figures = balances();

  log.clear();
  const auto tearSouth = [&](const std::string& name) {
    if (name != "South Branch" || core::Sync().WriteDepth() == 0) return;
    ASSERT_EQ(::truncate(plat::JoinPath(core::Company().FolderPath(), "expacc1").c_str(), 7), 0);
  };
  host.AllowMessage(0);
  EXPECT_EQ(Reconsolidate(cons, members, log, tearSouth), 0);
  EXPECT_EQ(liveNames(), before) << "the failed run did not leave the last sound consolidation as it was";
  EXPECT_EQ(balances(), figures) << "the last sound consolidation's figures changed";
  EXPECT_GE(AccList().FindByName(Imported("Bank", "NORTH"), kKindAccount), 0);
  EXPECT_GE(AccList().FindByName(Imported("Bank", "SOUTH"), kKindAccount), 0);
}

// The books could not be copied before the run would empty them (here a
// file where the copies' folder goes; a full disk does the same): the run
// changes nothing and tells the person why, not only its log.
TEST_F(ConsolBooksTest, AKeepThatCannotBeMadeIsToldAndChangesNothing) {
  GenMember north{"North Branch", "NORTH", 2004, MemberAccounts(false), {}, ""};
  Generate(north, 11, 10);
  MakeMember(north);
  const std::string cons = NewCompany("Group Holdings", 2005, true);
  const std::vector<core::MemberCoList::Member> members = {{"NORTH", north.folder}};
  std::vector<std::string> log;
  ASSERT_EQ(Reconsolidate(cons, members, log), 1) << (log.empty() ? "" : log.front());
  const std::string keep = plat::JoinPath(core::Company().FolderPath(), core::KeptBooks::kFolder);
  ASSERT_TRUE(plat::RemoveTree(keep));
  testing_support::WriteFileBytes(keep, "x");

  log.clear();
  host.ExpectMessage(model::kMsgReconNotKept);
  EXPECT_EQ(Reconsolidate(cons, members, log), 0);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_EQ(host.seen().back().text, core::FormatMsgId(model::kMsgReconNotKept, std::string("Group Holdings"),
                                                       core::Company().FolderPath()));
  EXPECT_GE(AccList().FindByName(Imported("Bank", "NORTH"), kKindAccount), 0) << "the run changed the books";
}

}  // namespace
