// korvo as its main builds it: a user with Company Modifications and without
// the right to unlock vouchers ran Renumber Vouchers and two audited
// journals swapped their numbers, nothing said. Reached by keys (Alt+C, V),
// the audited vouchers keep their numbers, those not audited are numbered
// by date, and the person is told how many kept theirs.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/values/date.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/add_account.h"

namespace renumber_audited_keys_test {

using ui::testing::DialogDriver;
using namespace testing_support;

constexpr int kMessageBox = 188, kMessageText = 1008, kClerk = 1;

class RenumberAuditedKeysTest : public KeysFixture {
 protected:
  void SetUp() override {
    KeysFixture::SetUp();
    ASSERT_EQ(OpenNewCompany("Audit Traders"), 1);
    rent_ = AddAccount("Shop Rent", model::kGrpExpIndirect);
    cash_ = AddAccount("Till", model::kGrpCash);
    ASSERT_GE(rent_, 0);
    ASSERT_GE(cash_, 0);
  }
  void TearDown() override {
    core::Company().curUser = 0;
    KeysFixture::TearDown();
  }
  // A journal of 10.00 dated day `day` of the year's second month; its id.
  int32_t Journal(int day) {
    model::CVoucher v(core::MakeDate(core::Company().hdr.firstMonth + 1, day));
    v.hdr.type = model::kVtJournal;
    v.hdr.cASplit = 2;
    v.lines[0].acc = rent_;
    v.lines[0].amt = 10;
    v.lines[1].acc = cash_;
    v.lines[1].amt = -10;
    EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    return model::VouList().VouCount() - 1;
  }
  // The clerk (Company Modifications and the right to lock vouchers, not to
  // unlock them) runs Company > Renumber Vouchers by its keys (Alt+C, V);
  // what the program then says, answered with Enter.
  std::string RenumberByKeysAsClerk() {
    core::CCompany& co = core::Company();
    core::UserRec& clerk = co.hdr.users[kClerk];
    clerk.inUse = 1;
    clerk.name = "Clerk";
    core::InitUserDefaults(clerk);
    clerk.maskA = core::kRightCompanyModify | core::kRightLockVouchers;
    for (core::TypeRights& t : clerk.types) t.flags = core::kVouAdd | core::kVouEdit | core::kVouView;
    EXPECT_EQ(co.SaveHdr(), 1);
    co.curUser = kClerk;
    std::string told;
    script.Expect(kMessageBox, [&](DialogDriver& m) {
      told = m.Text(kMessageText);
      Enter(m);
    });
    MenuByKeys('C', "&Company", 'V');
    return told;
  }
  std::string Number(int32_t id) {
    model::VouHdr h;
    EXPECT_EQ(model::VouList().GetHdr(id, h), 1);
    return h.vNum;
  }
  int rent_ = -1, cash_ = -1;
};

TEST_F(RenumberAuditedKeysTest, AuditedVouchersKeepTheirNumbersForAUserWhoMayNotUnlockThem) {
  // Entered out of date order: numbered 1 to 4 as entered.
  const int32_t day6 = Journal(6), day5 = Journal(5), day8 = Journal(8), day7 = Journal(7);
  const std::map<int32_t, std::string> entered = {{day6, Number(day6)}, {day5, Number(day5)},
                                                   {day8, Number(day8)}, {day7, Number(day7)}};
  ASSERT_EQ(model::VouList().SetAudited(day6, 1), 1);
  ASSERT_EQ(model::VouList().SetAudited(day5, 1), 1);

  const std::string told = RenumberByKeysAsClerk();
  EXPECT_EQ(told, core::FormatMsgId(61963, 2, 2));
  EXPECT_EQ(told,
            "Vouchers renumbered: 2.\n2 audited vouchers keep their numbers: you do not have the right to unlock "
            "vouchers.");
  EXPECT_EQ(Number(day6), entered.at(day6));
  EXPECT_EQ(Number(day5), entered.at(day5));
  EXPECT_EQ(Number(day7), entered.at(day8)) << "the vouchers not audited are numbered by date";
  EXPECT_EQ(Number(day8), entered.at(day7));
}

// One audited voucher is told of in the words for one ("1 audited
// voucher(s) keep their numbers" was said).
TEST_F(RenumberAuditedKeysTest, OneAuditedVoucherIsToldOfInTheWordsForOne) {
  const int32_t day6 = Journal(6);
  Journal(5);
  Journal(8);
  const std::string kept = Number(day6);
  ASSERT_EQ(model::VouList().SetAudited(day6, 1), 1);

  const std::string told = RenumberByKeysAsClerk();
  ASSERT_EQ(told.rfind("Vouchers renumbered: ", 0), 0u) << told;
  EXPECT_EQ(told.substr(told.find('\n') + 1),
            "1 audited voucher keeps its number: you do not have the right to unlock vouchers.");
  EXPECT_EQ(Number(day6), kept);
}

}  // namespace renumber_audited_keys_test
