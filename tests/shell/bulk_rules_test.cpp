// korvo as its main builds it: bulk entry (Multiple Vouchers, the Cash/Bank
// page) runs each row's before-add handler on the books with the batch's
// earlier rows stored, so a company script's rule about the books holds
// within one batch too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "testdata/two_desks.h"
#include "tests/shell/program_fixture.h"
#include "tools/ksc/compiler.h"
#include "vouentry/bulk/bulksave.h"

namespace bulk_rules_test {
namespace {

// Refuses a voucher whose reference (the bill number) a voucher of its
// type in the books already carries.
constexpr const char* kBillOnce = R"(
var voucher v, w;
var integer id;
var date d;
var boolean day, taken;
eventvoucher v;
on beforevouadd {
  taken = false;
  forvouchers w, id, d, day type VouGetType(v) mode 0 {
    if (VouGetReferecne(w) == VouGetReferecne(v)) { taken = true; }
  }
  if (taken) { result 0; } else { result 1; }
}
)";

class BulkRulesTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_EQ(OpenNewCompany("Bill Rules Traders"), 1);
    expenses = bookgen::AddLedgerAccount("Office Expenses", model::kGrpExpIndirect);
    ASSERT_GE(expenses, 0);
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(kBillOnce, "company", &f, &error)) << error;
    ASSERT_EQ(bookgen::LoadCompanyScript(f.Serialize()), "");
  }
  int expenses = -1;
};

TEST_F(BulkRulesTest, ACompanyRuleSeesTheBatchsEarlierRows) {
  const struct {
    const char* what;
    core::SectionId operation;
  } doors[] = {{"Multiple Vouchers", core::SectionId::kBulkVouchers},
               {"the Cash/Bank page", core::SectionId::kCashBankPage}};
  for (const auto& door : doors) {
    SCOPED_TRACE(door.what);
    // Bill numbers unique to this door's batch; its second row carries the
    // first row's.
    const std::string first = std::string("B-") + std::to_string(int(door.operation));
    const std::vector<std::string> bills = {first, first, first + "-2"};
    const int32_t before = model::VouList().VouCount();
    vouentry::BulkSaver saver(int(bills.size()), [&](int row, model::CVoucher& v) {
      bookgen::Payment(v, expenses, core::Company().hdr.curDate);
      v.hdr.ref = bills[size_t(row)];
    });
    ASSERT_EQ(saver.Trial(), 0);
    std::vector<char> saved;
    EXPECT_EQ(saver.Save(door.operation, saved), 2);
    EXPECT_EQ(saved, (std::vector<char>{1, 0, 1})) << "the second row's bill number was in the books already";
    EXPECT_EQ(model::VouList().VouCount(), before + 2);
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
  }
}

}  // namespace
}  // namespace bulk_rules_test
