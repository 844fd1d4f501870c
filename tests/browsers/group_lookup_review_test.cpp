// A script's group is found by the name it was created with: CreateGroup
// keeps "Overheads " as typed, and CreateAccount under "Overheads " looked
// for "Overheads" and refused the account.
#include <gtest/gtest.h>

#include <string>

#include "browsers/br_builtins.h"
#include "model/accounts/acc.h"
#include "script/script.h"
#include "tests/browsers/browse_script.h"
#include "tests/model/store_fixture.h"

namespace group_lookup_review_test {

constexpr const char* kGroupSource = R"(
var group g;
var account a;
command make {
  g = CreateGroup("Overheads ", "Misc. Expenses");
  a = CreateAccount("Hire", "Overheads ", 0.0);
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
};

TEST_F(GroupLookupReviewTest, AnAccountIsCreatedUnderTheGroupByTheNameTheGroupWasCreatedWith) {
  s.RunCommand("make");
  ASSERT_GE(s.VarWord(s.FindVar("g")), 0) << "the group was made";
  const int32_t a = s.VarWord(s.FindVar("a"));
  ASSERT_GE(a, 0) << "the account under it was refused";
  EXPECT_EQ(model::AccList().GetGroup(a), s.VarWord(s.FindVar("g")));
}

}  // namespace group_lookup_review_test
