// The command table: enable rules by rights, read-only opens and company
// options, the specific update handlers, script commands, and the one
// runner that refuses a disabled command however it is reached.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "shell/command_table.h"

namespace {

// Every command of the main menu with a handler that counts its runs, so
// that only the rules decide.
struct CountingTable {
  shell::CommandTable table;
  std::map<int, int> runs;
  CountingTable() {
    for (int id : kMenuIds) table.Register(id, [this, id] { ++runs[id]; });
  }
  static constexpr int kMenuIds[] = {
      32773, 32772, 32798, 32791, 32792, 32793, 32816, 32864, 32865, 32839, 32840, 32841, 32928, 32889, 32929,
      32785, 32820, 32938, 32876, 32847, 32930, 32931, 32932, 32933, 32934, 32950, 32951, 32924, 32771, 32775,
      32774, 32836, 32776, 32898, 32912, 32863, 32882, 32884, 32831, 32885, 32806, 32800, 32807, 32786, 32866,
      32880, 32892, 32919, 32868, 32935, 32808, 32815, 32867, 32881, 32814, 32817, 32911, 32838, 32818, 32819,
      32906, 32907, 32908, 32862, 32883, 32891, 32894, 32895, 32821, 32917, 32918, 57667, 32909, 32830, 57664};
};

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::CCompany& c = core::Company();
    saved_ = c.hdr;
    c.hdr = core::CompHdr{};
    c.hdr.users[0].name = "CLERK";
    c.hdr.users[0].inUse = 1;
    c.curUser = 0;
    c.isOpen = true;
    c.readOnly = false;
  }
  void TearDown() override {
    core::CCompany& c = core::Company();
    c.isOpen = false;
    c.readOnly = false;
    c.hdr = saved_;
  }
  std::set<int> Enabled(CountingTable& t) {
    std::set<int> on;
    for (int id : CountingTable::kMenuIds)
      if (t.table.State(id).enabled) on.insert(id);
    return on;
  }
  core::CompHdr saved_;
};

TEST_F(CommandsTest, AUserWithoutRightsKeepsTheEverydayCommands) {
  CountingTable t;
  std::set<int> on = Enabled(t);
  for (int id : {32774, 32775, 32776, 32889, 32868, 57667, 32830, 57664, 32909, 32771, 32898, 32912, 32884, 32883})
    EXPECT_TRUE(on.count(id)) << id;
  for (int id : {32798, 32791, 32792, 32839, 32840, 32924, 32876, 32847, 32950, 32785, 32820, 32938, 32836, 32863,
                 32911, 32891, 32917, 32918, 32894, 32895, 32864, 32865})
    EXPECT_FALSE(on.count(id)) << id;
  // Inventory and cost centres are off: their masters are off too.
  for (int id : {32786, 32807, 32880, 32866, 32814, 32817, 32831, 32806, 32800}) EXPECT_FALSE(on.count(id)) << id;
}

TEST_F(CommandsTest, OptionsAndConsolidationSwapCommands) {
  core::CCompany& c = core::Company();
  c.hdr.users[0].maskA = core::kRightAdmin;
  CountingTable t;
  struct Case {
    int32_t isInv, isCost, isConsol;
    std::set<int> on, off;
  } cases[] = {
      {0, 0, 0, {32793}, {32786, 32807, 32880, 32866, 32814, 32817, 32831, 32806, 32800, 32864, 32865}},
      {1, 0, 0, {32786, 32807, 32880, 32866, 32814, 32817, 32831, 32793}, {32806, 32800}},
      {0, 1, 0, {32806, 32800}, {32786}},
      {0, 0, 1, {32864, 32865}, {32793}},
  };
  for (const Case& k : cases) {
    c.hdr.isInv = k.isInv, c.hdr.isCost = k.isCost, c.hdr.isConsol = k.isConsol;
    std::set<int> on = Enabled(t);
    for (int id : k.on) EXPECT_TRUE(on.count(id)) << id << " inv " << k.isInv << " consol " << k.isConsol;
    for (int id : k.off) EXPECT_FALSE(on.count(id)) << id << " inv " << k.isInv << " consol " << k.isConsol;
  }
}

TEST_F(CommandsTest, ClosedRightsGaps) {
  core::CCompany& c = core::Company();
  c.hdr.isConsol = 1;
  c.hdr.isInv = 1;
  // An operator: company modifications, backup, import and stock check.
  c.hdr.users[0].maskA = core::kRightCompanyModify | core::kRightBackup | core::kRightImport | core::kRightStockCheck;
  CountingTable t;
  std::set<int> on = Enabled(t);
  EXPECT_TRUE(on.count(32864));   // Member Companies: Company Modifications
  EXPECT_FALSE(on.count(32865));  // Reconsolidate: the administrator
  EXPECT_TRUE(on.count(32785));   // Backup
  EXPECT_FALSE(on.count(32820));  // Restore: the administrator
  EXPECT_TRUE(on.count(32950));   // the Excel import of vouchers needs Import Data
  EXPECT_TRUE(on.count(32831));   // Stock in Hand with Stock Check
  EXPECT_FALSE(on.count(32924));  // Network Mode: the administrator
  c.hdr.users[0].maskA = 0;
  on = Enabled(t);
  EXPECT_FALSE(on.count(32950));
  EXPECT_FALSE(on.count(32831));
  EXPECT_FALSE(on.count(32864));
  // Rebuild Books writes: not from a read-only open.
  c.hdr.isConsol = 0;
  c.hdr.users[0].maskA = core::kRightAdmin;
  EXPECT_TRUE(t.table.State(32793).enabled);
  c.readOnly = true;
  EXPECT_FALSE(t.table.State(32793).enabled);
  EXPECT_FALSE(t.table.State(32776).enabled);  // vouchers are writes
  EXPECT_TRUE(t.table.State(32774).enabled);
  c.readOnly = false;
  c.hdr.users[0].maskA = core::kRightReadOnly | core::kRightCompanyModify;
  EXPECT_FALSE(t.table.State(32793).enabled);
  EXPECT_FALSE(t.table.State(32798).enabled);
}

TEST_F(CommandsTest, TheRunnerRefusesWhatTheRuleRefuses) {
  CountingTable t;
  EXPECT_FALSE(t.table.Run(32839));  // Users: administrator only
  EXPECT_EQ(t.runs[32839], 0);
  EXPECT_TRUE(t.table.Run(32774));
  EXPECT_EQ(t.runs[32774], 1);
  // A command nobody registered is disabled and runs nothing.
  EXPECT_FALSE(t.table.State(32899).enabled);
  EXPECT_FALSE(t.table.Run(32899));
  // Without a company only the company-free commands work.
  core::Company().isOpen = false;
  EXPECT_FALSE(t.table.Run(32774));
  EXPECT_TRUE(t.table.Run(32830));
  EXPECT_TRUE(t.table.State(32772).enabled);
}

TEST_F(CommandsTest, UpdateHandlersWinAndScriptCommandsAskTheEngine) {
  CountingTable t;
  t.table.RegisterUpdate(32924, [] { return shell::CmdState{true, true}; });
  EXPECT_TRUE(t.table.State(32924).enabled);
  EXPECT_TRUE(t.table.State(32924).checked);

  std::vector<int> ran, told;
  EXPECT_FALSE(t.table.State(34000).enabled);  // no script engine: disabled
  t.table.SetScriptCommands([](int id) { return id != 34001; }, [&](int id) { ran.push_back(id); },
                            [&](int id) { told.push_back(id); });
  EXPECT_TRUE(t.table.Run(34000));
  EXPECT_FALSE(t.table.Run(34001));
  EXPECT_TRUE(t.table.Run(34200));
  EXPECT_FALSE(t.table.Run(34201));  // beyond the handled range
  EXPECT_EQ(ran, (std::vector<int>{34000, 34200}));
  // The disabled one is told why, never run; without a company nothing is.
  EXPECT_EQ(told, (std::vector<int>{34001}));
  core::Company().isOpen = false;
  EXPECT_FALSE(t.table.Run(34001));
  EXPECT_EQ(told, (std::vector<int>{34001}));
}

TEST(CommandRulesTest, TheTableHasItsRowsOnce) {
  const auto& rules = shell::CommandRules();
  std::set<int> ids;
  for (const shell::CmdRule& r : rules) EXPECT_TRUE(ids.insert(r.id).second) << r.id;
  EXPECT_EQ(shell::FindCmdRow(32798), 0);
  EXPECT_EQ(shell::FindCmdRow(32772), -1);
  const shell::CmdRule& lock = rules[size_t(shell::FindCmdRow(32917))];
  EXPECT_EQ(lock.maskA, core::kRightLockDate);
  EXPECT_EQ(lock.write, 1);
}

}  // namespace
