// The master-data built-ins in an open company: creators place masters under
// their groups (and, while the data is locked, none with an opening),
// setters change only the kinds of account each one is for (bill-by-bill
// for debtors and creditors, not banks) and refuse on a read-only open,
// names (of groups too) are looked up as they are stored, and indexes that
// name nothing give empty answers.
#include <gtest/gtest.h>

#include <string>

#include "browsers/br_builtins.h"
#include "core/company/company.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "script/script.h"
#include "tests/browsers/browse_script.h"
#include "tests/model/store_fixture.h"
#include "tools/ksc/compiler.h"

namespace {

constexpr const char* kSource = R"(
var account a, item, party, bank, tax, none;
var group g;
var integer r, count;
var string s1, s2;
command create {
  item = CreateItem("Brass Hinge", "", "BH-1", "Brass hinge 4 inch", "Nos", 12.0);
  g = CreateGroup("Orphans", "");
  a = CreateAccount("Freight Inward", "   ", 0.0);
}
command setters {
  SetPartyAddr1(party, "12 Mill Road, a line longer than forty-nine characters in all");
  SetPartyBillbyBill(bank, 1);
  SetPartyBillbyBill(party, 1);
  r = AddItemTaxAccount(item, 1, bank, 5.0);
  count = GetItemTaxCount(item, 1);
  s1 = GetPartyAddr1(party);
}
command lockedAccount { a = CreateAccount("Locked Debtor", "Sundry Debtors", 5000.0); }
command lockedItem { item = CreateItem("Locked Bolt", "", "LB-1", "Locked bolt", "Nos", 10.0); }
command zeroAccount { a = CreateAccount("Zero Debtor", "Sundry Debtors", 0.0); }
command zeroItem { item = CreateItem("Zero Bolt", "", "ZB-1", "Zero bolt", "Nos", 0.0); }
var account rent, found;
var string typed;
command rent { rent = CreateAccount("Rent ", "Misc. Expenses", 0.0); }
command findAccount { found = GetFaAccountId(typed); }
command findItem { found = GetItemId(typed); }
var group over, overAgain, overFound, leadGrp;
var account hire, lease, fuel;
command overheads {
  over = CreateGroup("Overheads ", "Misc. Expenses");
  hire = CreateAccount("Hire", "Overheads ", 0.0);
}
command overheadsAgain {
  overAgain = CreateGroup("overheads", "Misc. Expenses");
  overFound = GetFaGroupId("overheads  ");
  lease = CreateAccount("Lease", "OVERHEADS", 0.0);
}
command leadingBlank {
  leadGrp = CreateGroup(" Overheads", "Misc. Expenses");
  fuel = CreateAccount("Fuel", " Overheads", 0.0);
}
command bad {
  s1 = GetPartyAddr1(none);
  s2 = GetAccName(none);
  r = GetPartyCreditLimit(none);
  SetPartyAddr1(none, "x");
}
)";

class MastersBuiltinsTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    browsers::InstallBrowserSeams();
    script::SetScriptHostSeam(&browsers::PlainBrowserHost());
    browse_test::LoadCompiled(s, kSource, "masters");
  }
  void TearDown() override {
    script::SetScriptHostSeam(nullptr);
    browsers::RemoveBrowserSeams();
    StoreTest::TearDown();
  }
  int32_t W(const char* v) { return s.VarWord(s.FindVar(v)); }
  void SetW(const char* v, int32_t x) { s.SetVarWord(s.FindVar(v), x); }
  std::string T(const char* v) { return s.VarText(s.FindVar(v)).value_or("<none>"); }
  // The script's other lookups of the group "Overheads" made: by its name
  // in other case and blanks at its end, none a second group of that name.
  void ExpectOverheadsFoundByTheKeptName(int32_t over) {
    host.AllowMessage(61207);
    s.RunCommand("overheadsAgain");
    EXPECT_LT(W("overAgain"), 0) << "a second group of the name";
    EXPECT_EQ(W("overFound"), over);
    ASSERT_GE(W("lease"), 0) << "an account under it by its name in capitals";
    EXPECT_EQ(model::AccList().GetGroup(W("lease")), over);
  }

  script::CScript s;
};

TEST_F(MastersBuiltinsTest, CreatorsPlaceMastersUnderTheirGroups) {
  s.RunCommand("create");
  const int item = W("item");
  ASSERT_GE(item, 0);
  EXPECT_EQ(model::AccList().GetAccName(item), "Brass Hinge");
  model::AccRec rec;
  ASSERT_TRUE(model::AccList().GetAcc(item, rec));
  EXPECT_EQ(rec.parent, 2) << "an empty group name means Item Groups";
  EXPECT_EQ(rec.code, "BH-1");
  EXPECT_EQ(rec.Item().unit[0].name, "Nos");
  EXPECT_DOUBLE_EQ(rec.opBal, 12.0);
  EXPECT_EQ(W("g"), -1) << "a group needs its parent's name";
  EXPECT_EQ(W("a"), -1) << "a blank group name is empty";
}

TEST_F(MastersBuiltinsTest, SettersKeepToTheirAccountsAndTheirWidths) {
  s.RunCommand("create");
  SetW("party", b.customers[0]);
  SetW("bank", b.banks[0]);
  s.RunCommand("setters");
  model::AccRec rec;
  ASSERT_TRUE(model::AccList().GetAcc(b.customers[0], rec));
  EXPECT_EQ(rec.Party().Addr1, std::string("12 Mill Road, a line longer than forty-nine characters in all").substr(0, 49));
  EXPECT_EQ(T("s1"), rec.Party().Addr1);
  EXPECT_EQ(rec.Party().billByBill, 1);
  ASSERT_TRUE(model::AccList().GetAcc(b.banks[0], rec));
  EXPECT_EQ(rec.Party().billByBill, 0) << "a bank account is neither debtor nor creditor";
  EXPECT_EQ(W("r"), -1);
  EXPECT_EQ(W("count"), 0) << "a bank is no tax account";
}

// A read-only open writes nothing, and says why (57726) once a run, not
// once a refused call: it had refused without a word.
TEST_F(MastersBuiltinsTest, AReadOnlyOpenWritesNothing) {
  core::Company().readOnly = true;
  SetW("party", b.customers[0]);
  SetW("bank", b.banks[0]);
  const int before = model::AccList().GetRecCount();
  host.ExpectMessage(57726);
  s.RunCommand("create");
  EXPECT_EQ(W("item"), -1);
  EXPECT_EQ(model::AccList().GetRecCount(), before);
  host.ExpectMessage(57726);
  s.RunCommand("setters");
  model::AccRec rec;
  ASSERT_TRUE(model::AccList().GetAcc(b.customers[0], rec));
  EXPECT_EQ(rec.Party().billByBill, 0);
  EXPECT_NE(rec.Party().Addr1.substr(0, 12), "12 Mill Road");
  EXPECT_EQ(host.MessageIds(), (std::vector<int>{57726, 57726}));
}

TEST_F(MastersBuiltinsTest, AUserWithoutTheRightWritesNothing) {
  core::UserRec& u = core::Company().CurUser();
  const core::UserRec saved = u;
  u.maskA = core::kRightAccEdit;  // may edit accounts, not create items
  SetW("party", b.customers[0]);
  SetW("bank", b.banks[0]);
  const int before = model::AccList().GetRecCount();
  s.RunCommand("create");
  EXPECT_EQ(W("item"), -1);
  EXPECT_EQ(model::AccList().GetRecCount(), before);
  s.RunCommand("setters");
  model::AccRec rec;
  ASSERT_TRUE(model::AccList().GetAcc(b.customers[0], rec));
  EXPECT_EQ(rec.Party().billByBill, 1) << "editing accounts is allowed";
  EXPECT_TRUE(host.MessageIds().empty()) << "a missing right refuses without a word";
  u.maskA = core::kRightReadOnly | core::kRightAccEdit;
  SetW("party", b.customers[1]);
  host.ExpectMessage(57727);
  s.RunCommand("setters");
  ASSERT_TRUE(model::AccList().GetAcc(b.customers[1], rec));
  EXPECT_EQ(rec.Party().billByBill, 0) << "a read-only user writes nothing";
  EXPECT_EQ(host.MessageIds(), std::vector<int>{57727}) << "said once, not once a setter";
  u = saved;
}

// The write depth at each message shown: a refusal found in a section is
// told once it has ended.
class DepthHost : public testing_support::ScriptedHost {
 public:
  std::vector<int> depths;
  int Message(int id, const std::string& text, unsigned style) override {
    depths.push_back(core::Sync().WriteDepth());
    return ScriptedHost::Message(id, text, style);
  }
};

// While the data was locked a script's CreateAccount stored the account
// with its opening of 5,000.00 and CreateItem its opening stock, nothing
// said: refused with the lock's words (what the Create Account dialog
// says), told once the script's section has ended, nothing stored. With a
// zero opening they are stored.
TEST_F(MastersBuiltinsTest, WhileLockedCreatorsWithAnOpeningAreRefusedWithTheLocksWords) {
  core::Company().hdr.lockDate = Day(1, 10) + 1;
  struct Case {
    const char* command;
    const char* var;
    const char* name;
    int kind;
    bool stored;
    int words;  // of a refusal: an account's opening is a balance, an item's its stock
  } const cases[] = {{"lockedAccount", "a", "Locked Debtor", model::kKindAccount, false, 61960},
                     {"lockedItem", "item", "Locked Bolt", model::kKindItem, false, 65116},
                     {"zeroAccount", "a", "Zero Debtor", model::kKindAccount, true, 0},
                     {"zeroItem", "item", "Zero Bolt", model::kKindItem, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    DepthHost told;
    const int rows = model::AccList().GetRecCount();
    if (!c.stored) told.ExpectMessage(c.words);
    s.RunCommand(c.command);
    const int found = model::AccList().FindByName(c.name, c.kind);
    if (c.stored) {
      EXPECT_GE(W(c.var), 0);
      EXPECT_EQ(found, W(c.var));
      continue;
    }
    EXPECT_EQ(W(c.var), -1);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(model::AccList().GetRecCount(), rows) << "nothing stored";
    ASSERT_EQ(told.seen().size(), 1u);
    EXPECT_EQ(told.seen()[0].text,
              c.kind == model::kKindItem
                  ? "As the data is locked, you cannot create an item with non-zero opening quantity or value."
                  : "As the data is locked, you cannot create an account with non-zero opening balance.");
    EXPECT_EQ(told.depths, std::vector<int>{0}) << "told inside a write section";
  }
}

// A script found nothing by the name it had just created a master with
// ("Rent " is stored as "Rent"): a name is looked up by the rule it is
// stored by, blanks at its end dropped, case ignored; a blank at its start
// is part of the name, as stored.
TEST_F(MastersBuiltinsTest, ANameIsLookedUpAsItIsStored) {
  s.RunCommand("rent");
  s.RunCommand("create");
  const int32_t rent = W("rent"), hinge = W("item");
  ASSERT_GE(rent, 0);
  ASSERT_GE(hinge, 0);
  ASSERT_EQ(model::AccList().GetAccName(rent), "Rent");
  const struct {
    const char* typed;
    const char* command;
    int32_t found;
  } cases[] = {
      {"Rent ", "findAccount", rent},
      {"Rent", "findAccount", rent},
      {"rENT  ", "findAccount", rent},
      {"Rent\t", "findAccount", rent},
      {" Rent", "findAccount", -1},
      {"Ren", "findAccount", -1},
      {"brass hinge ", "findItem", hinge},
      {"Rent ", "findItem", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.typed + "' by " + c.command);
    s.SetVarText(s.FindVar("typed"), std::string(c.typed));
    SetW("found", -2);
    s.RunCommand(c.command);
    EXPECT_EQ(W("found"), c.found);
  }
}

// A script's group is found by the name it was created with: CreateGroup
// kept "Overheads " as typed, and CreateAccount under "Overheads " looked
// for "Overheads" and refused the account.
TEST_F(MastersBuiltinsTest, AnAccountIsCreatedUnderTheGroupByTheNameTheGroupWasCreatedWith) {
  s.RunCommand("overheads");
  ASSERT_GE(W("over"), 0) << "the group was made";
  ASSERT_GE(W("hire"), 0) << "the account under it was refused";
  EXPECT_EQ(model::AccList().GetGroup(W("hire")), W("over"));
}

TEST_F(MastersBuiltinsTest, AGroupIsKeptFoundAndUniqueByAMastersNameRule) {
  s.RunCommand("overheads");
  const int32_t over = W("over");
  ASSERT_GE(over, 0);
  EXPECT_EQ(model::GrpList().GetName(over), "Overheads") << "kept without the blank at its end";
  const struct {
    const char* typed;
    bool found;
  } cases[] = {{"Overheads", true}, {"overheads \t ", true}, {" Overheads", false}, {"Overhead", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.typed + "'");
    EXPECT_EQ(model::GrpList().FindByName(c.typed, model::kKindAccount), c.found ? over : -1);
  }
  ExpectOverheadsFoundByTheKeptName(over);
  // Blanks at a name's start are part of it, for a parent named as well.
  s.RunCommand("leadingBlank");
  ASSERT_GE(W("leadGrp"), 0);
  EXPECT_NE(W("leadGrp"), over);
  ASSERT_GE(W("fuel"), 0);
  EXPECT_EQ(model::AccList().GetGroup(W("fuel")), W("leadGrp"));
}

// A group stored as "Overheads " by an earlier build is found by the name
// kept, and no second group is made beside it.
TEST_F(MastersBuiltinsTest, AGroupStoredWithBlanksAtItsEndIsFoundByItsName) {
  s.RunCommand("overheads");
  const int32_t over = W("over");
  ASSERT_GE(over, 0);
  core::Company().Close(0);
  {
    // The name field leads the group's row.
    plat::File f = plat::OpenFile(plat::JoinPath(Folder(), "groups"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    ASSERT_TRUE(f.IsOpen());
    const char name[] = "Overheads \0";
    ASSERT_EQ(f.WriteAt(name, sizeof name - 1, uint64_t(over) * model::kGrpRecSize), sizeof name - 1);
  }
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  ASSERT_EQ(model::GrpList().GetName(over), "Overheads ");
  EXPECT_EQ(model::GrpList().FindByName("Overheads", model::kKindAccount), over);
  ExpectOverheadsFoundByTheKeptName(over);
}

TEST_F(MastersBuiltinsTest, AnIndexOfMinusOneGivesEmptyAnswers) {
  SetW("none", -1);
  s.RunCommand("bad");
  EXPECT_EQ(T("s1"), "");
  EXPECT_EQ(T("s2"), "");
  EXPECT_EQ(W("r"), 0);
}

// A script whose entry point returns with StartExclusive still open has the
// section ended for it; one that ends its own section is not ended twice.
TEST_F(MastersBuiltinsTest, AnExclusiveSectionLeftOpenIsEndedForTheScript) {
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile("var boolean ok, ended; command left { ok = StartExclusive(); }\n"
                           "command paired { ok = StartExclusive(); ended = EndExclusive(); }",
                           "excl", &f, &error)) << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  script::CScript x;
  ASSERT_EQ(x.LoadBytes("excl", "excl.ksb", bytes.data(), bytes.size()), 1);
  const int depth = core::Sync().WriteDepth();
  x.RunCommand("left");
  EXPECT_EQ(x.VarWord(x.FindVar("ok")), 1);
  EXPECT_EQ(core::Sync().WriteDepth(), depth);
  EXPECT_TRUE(x.exclusiveOpen.empty());
  x.RunCommand("paired");
  EXPECT_EQ(x.VarWord(x.FindVar("ended")), 1);
  EXPECT_EQ(core::Sync().WriteDepth(), depth);
}

// An EndExclusive without the script's own StartExclusive ends nothing: the
// section its caller holds (the company open around the open handler) stays.
TEST_F(MastersBuiltinsTest, UnpairedEndExclusiveEndedTheCallersSection) {
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile("var boolean ended; command stray { ended = EndExclusive(); }", "excl", &f, &error))
      << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  script::CScript x;
  ASSERT_EQ(x.LoadBytes("excl", "excl.ksb", bytes.data(), bytes.size()), 1);
  core::WriteSection section(core::SectionId::kOpen);
  ASSERT_TRUE(section.held());
  const int depth = core::Sync().WriteDepth();
  x.RunCommand("stray");
  EXPECT_EQ(x.VarWord(x.FindVar("ended")), 0);
  EXPECT_EQ(core::Sync().WriteDepth(), depth);
  section.End();
}

}  // namespace
