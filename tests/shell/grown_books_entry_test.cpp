// korvo as its main builds it, on a company another process shares: the
// other process grows the books to the next year (Next Year, or the books
// of a voucher's year) and posts there while this program has the company
// open. This program posts into this year by the model, then a receipt dated
// in the next year typed into the Vouchers dialog: it is stored without an
// offer to create books that exist, and the next year's balances, trial
// balance and ledgers equal a sum over the stored vouchers, before and after
// a rebuild, which finds nothing to mend.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace grown_books_entry_test {

using model::CVoucher;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kMsgOutsideYear = 57742, kMsgCreateBooks = 57741;

// Each account's movement per month, summed from the stored vouchers.
using Movements = std::map<int, std::map<int32_t, double>>;

Movements WalkStoredVouchers() {
  using namespace model;
  Movements out;
  for (int32_t id = 0; id < VouList().VouCount(); ++id) {
    CVoucher v(0);
    if (!VouList().Read(id, v, kVpAll)) continue;
    const VouHdr& h = v.hdr;
    if (!(h.flags & (kVfDeleted | kVfCanceled | kVfNoPost)) && (kVouType[h.type].classBits & kVcPostAcc))
      for (int n = 0; n < h.cASplit; ++n) out[v.lines[n].acc][core::MonthOf(h.date)] += v.lines[n].amt;
    VouList().FreeParts(v);
  }
  return out;
}

class GrownBooksEntryTest : public ProgramFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_EQ(OpenNewCompany("Two Desks"), 1);
    core::Company().CurUser().confirmAccept = 0;
    core::Company().CurUser().confirmDiscard = 0;
    core::Sync().GoNetwork();  // shared use, as on a network
    bank = Account("Union Bank", model::kGrpBank);
    party = Account("Kept Stores", model::kGrpDebtors);
    ASSERT_GE(bank, 0);
    ASSERT_GE(party, 0);
    first = core::Company().hdr.firstMonth;
    ASSERT_EQ(core::Company().hdr.booksCount, first + 12) << "this year's books only";
  }
  void TearDown() override {
    for (const std::string& f : modal.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(modal.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  int Account(const std::string& name, int group) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = group;
    return model::AccList().AddAcc(r);
  }
  CVoucher Receipt(int32_t date, double amt) {
    CVoucher v(date);
    v.hdr.type = model::kVtReceipt;
    model::ASplit& dr = v.lines[0];
    model::CVouList::InitASplit(dr);
    dr.acc = bank;
    dr.amt = amt;
    model::ASplit& cr = v.lines[1];
    model::CVouList::InitASplit(cr);
    cr.acc = party;
    cr.amt = -amt;
    v.hdr.cASplit = 2;
    return v;
  }
  // The other computer: opens the company itself, grows the books to the
  // end of the next year and posts 27 there; its exit status (0 done).
  int GrowInAnotherProcess(bool byNextYear) {
    return InAnotherComputer([&] {
      if (byNextYear) {
        host->ExpectMessage(kMsgCreateBooks, core::kIdYes);
        core::Company().NextYear();
      } else if (core::Company().CreateBooksTo(first + 23) != 1) {
        return 12;
      }
      CVoucher v = Receipt(core::MakeDate(first + 14, 9), 27);
      if (model::VouList().Add(v, {.skipAfterHook = true}) != 1) return 13;
      return 0;
    });
  }
  void ExpectNextYearFromStoredVouchers(const char* when) {
    SCOPED_TRACE(when);
    const Movements walk = WalkStoredVouchers();
    ASSERT_EQ(core::StartRead(), 1);
    for (int32_t m = first + 12; m < first + 24; ++m) {
      const int32_t end = core::MakeDate(m, core::DaysInMonth(m));
      double total = 0;
      for (const auto& [acc, months] : walk) {
        double through = 0, in = 0;
        for (const auto& [month, amt] : months) {
          if (month <= m) through += amt;
          if (month == m) in += amt;
        }
        const double bal = model::AccList().GetBal(acc, end);
        total += bal;
        EXPECT_NEAR(bal, through, 0.001) << model::AccList().GetAccName(acc) << " at the end of month " << m;
        EXPECT_NEAR(model::AccList().GetMovement(acc, core::MakeDate(m, 1), end), in, 0.001)
            << "ledger of " << model::AccList().GetAccName(acc) << " in month " << m;
      }
      EXPECT_NEAR(total, 0.0, 0.001) << "trial balance at the end of month " << m;
    }
    core::EndRead();
  }

  int bank = -1, party = -1;
  int32_t first = 0;
  ModalScript modal;
};

TEST_P(GrownBooksEntryTest, AReceiptTypedIntoTheNextYearIsPostedIntoTheirMonths) {
  CVoucher early = Receipt(core::MakeDate(first + 1, 5), 100);
  ASSERT_EQ(model::VouList().Add(early, {.skipAfterHook = true}), 1);
  ASSERT_EQ(GrowInAnotherProcess(GetParam()), 0);

  CVoucher here = Receipt(core::MakeDate(first + 3, 5), 250);  // into this year, after the growth
  ASSERT_EQ(model::VouList().Add(here, {.skipAfterHook = true}), 1);

  const int32_t day = core::MakeDate(first + 13, 3);
  const std::string dayText = core::DateText(day);
  const int32_t count = model::VouList().VouCount();
  modal.Expect(183, [](DialogDriver& d) {
    AltKey(d, 'R');  // Receipt
    Esc(d);
  });
  modal.Expect(141, [&](DialogDriver& d) {
    AltKey(d, 'E');  // the date
    d.Type(dayText);
    for (int i = 0; i < 4 && d.FocusId() != 1095; ++i) Enter(d);
    ASSERT_EQ(d.FocusId(), 1095);
    Enter(d);
    d.Pump(50);  // line entry starts from the event loop
    Ok(d);
  });
  modal.Expect(143, [](DialogDriver& d) {
    d.Type("Union");
    Enter(d);
    EXPECT_EQ(d.Text(1044), "Union Bank");
    AltKey(d, 'M');
    d.Type("70");
    Ok(d);
  });
  modal.Expect(143, [](DialogDriver& d) {
    d.Type("Kept");
    Enter(d);
    EXPECT_EQ(d.Text(1044), "Kept Stores");
    Ok(d);
  });
  // Outside the current year unless the other computer's Next Year moved it;
  // never an offer to create the books.
  if (!GetParam()) host->ExpectMessage(kMsgOutsideYear, core::kIdYes);
  ASSERT_TRUE(App().Commands().Run(32776));
  for (int id : host->MessageIds()) EXPECT_NE(id, kMsgCreateBooks);
  ASSERT_EQ(model::VouList().VouCount(), count + 1) << "the receipt typed into the next year";
  EXPECT_EQ(core::Company().hdr.booksCount, first + 24);

  ExpectNextYearFromStoredVouchers("before any rebuild");
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_NEAR(model::AccList().GetBal(party, core::MakeDate(first + 23, 28)), -(100 + 27 + 250 + 70), 0.001);
  core::EndRead();
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdNo);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
  ExpectNextYearFromStoredVouchers("after the rebuild");
}

INSTANTIATE_TEST_SUITE_P(Growth, GrownBooksEntryTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "NextYear" : "AVouchersYear");
                         });

}  // namespace grown_books_entry_test
