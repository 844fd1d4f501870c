// A master whose stored name ends in blanks (a company an earlier build
// wrote, or one restored after its question) is still found by its name:
// the lookup keeps the name by the storing rule on both sides, so neither
// "Rent " nor "Rent" loses the account.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/groups/grprec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/model/store_fixture.h"

namespace name_lookup_review_test {

class NameLookupReviewTest : public store_test::StoreTest {
 protected:
  // An account "Rent" whose stored name is then "Rent ", as an earlier build
  // kept it; the company reopened. Answers its row.
  int32_t RentStoredWithABlankAtItsEnd() {
    const int32_t rent = store_test::AddAccount("Rent", model::kGrpExpIndirect);
    EXPECT_GE(rent, 0);
    core::Company().Close(0);
    {
      // The name field leads the row.
      plat::File f = plat::OpenFile(plat::JoinPath(Folder(), "accounts"), plat::Access::ReadWrite,
                                    plat::Share::DenyNone, plat::Disposition::OpenExisting);
      EXPECT_TRUE(f.IsOpen());
      const char name[] = "Rent \0";
      EXPECT_EQ(f.WriteAt(name, sizeof name - 1, uint64_t(rent) * model::kAccRecSize), sizeof name - 1);
    }
    EXPECT_EQ(core::Company().Open(b.folder), 1);
    EXPECT_EQ(model::AccList().GetAccName(rent), "Rent ");
    return rent;
  }
};

TEST_F(NameLookupReviewTest, NameStoredWithBlanksAtItsEndIsStillFoundByName) {
  const int32_t rent = RentStoredWithABlankAtItsEnd();
  ASSERT_FALSE(HasFailure());
  for (const char* typed : {"Rent ", "Rent", "rent  "}) {
    SCOPED_TRACE(std::string("'") + typed + "'");
    EXPECT_EQ(model::AccList().FindByName(typed, -1), rent);
  }
}

// The uniqueness check keys the stored name by the same rule: no second
// "Rent" is made beside the "Rent " (the masters import made one).
TEST_F(NameLookupReviewTest, NoSecondMasterOfANameStoredWithBlanksAtItsEnd) {
  const int32_t rent = RentStoredWithABlankAtItsEnd();
  ASSERT_FALSE(HasFailure());
  for (const char* typed : {"Rent", "rent ", "RENT"}) {
    SCOPED_TRACE(std::string("'") + typed + "'");
    const size_t before = host.seen().size();
    host.AllowMessage(61207);
    EXPECT_LT(store_test::AddAccount(typed, model::kGrpExpDirect), 0);
    ASSERT_EQ(host.seen().size(), before + 1) << "refused with a word";
    EXPECT_EQ(host.seen().back().id, 61207);
  }
  EXPECT_EQ(model::AccList().FindByName("Rent", -1), rent);
  // The stored name is its own: renaming it to the name kept is no clash.
  model::AccRec r;
  ASSERT_EQ(model::AccList().GetAcc(rent, r), 1);
  r.name = "Rent";
  EXPECT_EQ(model::AccList().ModifyAcc(rent, r), 1);
  EXPECT_EQ(model::AccList().GetAccName(rent), "Rent");
  EXPECT_EQ(model::AccList().FindByName("rent ", -1), rent);
}

}  // namespace name_lookup_review_test
