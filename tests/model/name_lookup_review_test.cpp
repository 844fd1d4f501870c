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

class NameLookupReviewTest : public store_test::StoreTest {};

TEST_F(NameLookupReviewTest, NameStoredWithBlanksAtItsEndIsStillFoundByName) {
  const int32_t rent = store_test::AddAccount("Rent", model::kGrpExpIndirect);
  ASSERT_GE(rent, 0);
  core::Company().Close(0);
  {
    // The name field leads the row: "Rent " as an earlier build kept it.
    plat::File f = plat::OpenFile(plat::JoinPath(Folder(), "accounts"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    ASSERT_TRUE(f.IsOpen());
    const char name[] = "Rent \0";
    ASSERT_EQ(f.WriteAt(name, sizeof name - 1, uint64_t(rent) * model::kAccRecSize), sizeof name - 1);
  }
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  ASSERT_EQ(model::AccList().GetAccName(rent), "Rent ");
  for (const char* typed : {"Rent ", "Rent", "rent  "}) {
    SCOPED_TRACE(std::string("'") + typed + "'");
    EXPECT_EQ(model::AccList().FindByName(typed, -1), rent);
  }
}

}  // namespace name_lookup_review_test
