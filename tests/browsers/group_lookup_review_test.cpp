// A script's group is found by the name it was created with: CreateGroup
// keeps "Overheads " as typed, and CreateAccount under "Overheads " looked
// for "Overheads" and refused the account.
#include <gtest/gtest.h>

#include <string>

#include "core/company/company.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

#include "browsers/br_builtins.h"
#include "model/accounts/acc.h"
#include "script/script.h"
#include "tests/browsers/browse_script.h"
#include "tests/model/store_fixture.h"

namespace group_lookup_review_test {

constexpr const char* kGroupSource = R"(
var group g;
var group again;
var group found;
var account a;
var account b;
var group lead;
var account c;
command make {
  g = CreateGroup("Overheads ", "Misc. Expenses");
  a = CreateAccount("Hire", "Overheads ", 0.0);
}
command more {
  again = CreateGroup("overheads", "Misc. Expenses");
  found = GetFaGroupId("overheads  ");
  b = CreateAccount("Lease", "OVERHEADS", 0.0);
}
command lead {
  lead = CreateGroup(" Overheads", "Misc. Expenses");
  c = CreateAccount("Fuel", " Overheads", 0.0);
}
)";

class GroupLookupReviewTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    browsers::InstallBrowserSeams();
    script::SetScriptHostSeam(&browsers::PlainBrowserHost());
    browse_test::LoadCompiled(s, kGroupSource, "groups");
  }
  void TearDown() override {
    script::SetScriptHostSeam(nullptr);
    browsers::RemoveBrowserSeams();
    StoreTest::TearDown();
  }
  script::CScript s;
  int32_t Var(const char* name) { return s.VarWord(s.FindVar(name)); }
  // The rest of the script's lookups of the group made: by its name in
  // other case and blanks at its end, none a second group of that name.
  void ExpectFoundByTheKeptName(int32_t g) {
    host.AllowMessage(61207);
    s.RunCommand("more");
    EXPECT_LT(Var("again"), 0) << "a second group of the name";
    EXPECT_EQ(Var("found"), g);
    const int32_t b = Var("b");
    ASSERT_GE(b, 0) << "an account under it by its name in capitals";
    EXPECT_EQ(model::AccList().GetGroup(b), g);
  }
};

TEST_F(GroupLookupReviewTest, AnAccountIsCreatedUnderTheGroupByTheNameTheGroupWasCreatedWith) {
  s.RunCommand("make");
  ASSERT_GE(s.VarWord(s.FindVar("g")), 0) << "the group was made";
  const int32_t a = s.VarWord(s.FindVar("a"));
  ASSERT_GE(a, 0) << "the account under it was refused";
  EXPECT_EQ(model::AccList().GetGroup(a), s.VarWord(s.FindVar("g")));
}

TEST_F(GroupLookupReviewTest, AGroupIsKeptFoundAndUniqueByAMastersNameRule) {
  s.RunCommand("make");
  const int32_t g = Var("g");
  ASSERT_GE(g, 0);
  EXPECT_EQ(model::GrpList().GetName(g), "Overheads") << "kept without the blank at its end";
  const struct {
    const char* typed;
    bool found;
  } cases[] = {{"Overheads", true}, {"overheads \t ", true}, {" Overheads", false}, {"Overhead", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.typed + "'");
    EXPECT_EQ(model::GrpList().FindByName(c.typed, model::kKindAccount), c.found ? g : -1);
  }
  ExpectFoundByTheKeptName(g);
  // Blanks at a name's start are part of it, for a parent named as well.
  s.RunCommand("lead");
  ASSERT_GE(Var("lead"), 0);
  EXPECT_NE(Var("lead"), g);
  ASSERT_GE(Var("c"), 0);
  EXPECT_EQ(model::AccList().GetGroup(Var("c")), Var("lead"));
}

// A group stored as "Overheads " by an earlier build is found by the name
// kept, and no second group is made beside it.
TEST_F(GroupLookupReviewTest, AGroupStoredWithBlanksAtItsEndIsFoundByItsName) {
  s.RunCommand("make");
  const int32_t g = Var("g");
  ASSERT_GE(g, 0);
  core::Company().Close(0);
  {
    // The name field leads the group's row.
    plat::File f = plat::OpenFile(plat::JoinPath(Folder(), "groups"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    ASSERT_TRUE(f.IsOpen());
    const char name[] = "Overheads \0";
    ASSERT_EQ(f.WriteAt(name, sizeof name - 1, uint64_t(g) * model::kGrpRecSize), sizeof name - 1);
  }
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  ASSERT_EQ(model::GrpList().GetName(g), "Overheads ");
  EXPECT_EQ(model::GrpList().FindByName("Overheads", model::kKindAccount), g);
  ExpectFoundByTheKeptName(g);
}

}  // namespace group_lookup_review_test
