// The one view check of vouchers that leave the program: only those the
// user may view (their type, their age) leave, by id, by a walk by date and
// from memory; the others are counted and told once. Audited vouchers are
// not hidden; a deleted one is no refusal.
#include <set>

#include "model/counter/ccconfig.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/vouleave.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using model::VouLeaving;

class VouLeavingTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CVoucher r = Pair(model::kVtReceipt, Day(1, 25), b.cash, b.customers[0], 600.5);
    receipt = Add(r);
    CVoucher s = Trade(model::kVtSales, Day(1, 25), b.customers[0], b.items[0], -2, 13.75);
    sale = Add(s);
    CVoucher o = Trade(model::kVtSales, Day(1, 5), b.customers[1], b.items[0], -1, 31.25);
    oldSale = Add(o);
    CVoucher a = Pair(model::kVtReceipt, Day(1, 20), b.cash, b.customers[1], 44.4);
    audited = Add(a);
    CVoucher d = Pair(model::kVtJournal, Day(1, 22), b.cash, b.expenses[0], 9);
    deleted = Add(d);
    ASSERT_GE(std::min({receipt, sale, oldSale, audited, deleted}), 0);
    VouList().SetAudited(audited, 1);
    ASSERT_EQ(VouList().Delete(deleted), 1);
    // Today, after the adds (each may move the current date to its own).
    core::CCompany& c = core::Company();
    c.hdr.curDate = Day(1, 25);
    c.UpdateContext();
  }

  // The current user: the administrator, or a clerk (user 1) who may view
  // every type but `noView` (-1 none), within `viewDays` when above 0,
  // with "Can Change Current Date" when `changeDate`.
  void LogIn(bool admin, int noView, int viewDays, bool changeDate) {
    core::CCompany& c = core::Company();
    core::UserRec& u = c.hdr.users[1];
    core::ApplyPreset(u, core::kPresetOperator);
    u.name = "Clerk";
    u.inUse = 1;
    if (changeDate) u.maskA |= core::kRightChangeDate;
    for (int t = 0; t < model::kVouTypeCount; ++t) {
      core::TypeRights& r = u.types[size_t(t)];
      if (t == noView) r.flags &= ~uint16_t(core::kVouView);
      if (viewDays > 0) {
        r.flags |= core::kVouViewRecent;
        r.viewDays = int16_t(viewDays);
      }
    }
    c.curUser = admin ? 0 : 1;
    c.UpdateContext();
  }

  int32_t receipt = -1, sale = -1, oldSale = -1, audited = -1, deleted = -1;
};

TEST_F(VouLeavingTest, OnlyTheVouchersTheUserMayViewLeaveByEveryRead) {
  struct Case {
    const char* user;
    bool admin;
    int noView;
    int viewDays;
    bool changeDate;
    std::set<std::string> leave;  // of "receipt", "sale", "old sale", "audited"
  };
  const Case cases[] = {
      {"the administrator", true, -1, 0, false, {"receipt", "sale", "old sale", "audited"}},
      {"a clerk who may view every voucher", false, -1, 0, false, {"receipt", "sale", "old sale", "audited"}},
      {"a clerk who may view no sale", false, model::kVtSales, 0, false, {"receipt", "audited"}},
      {"a clerk who views 10 days back", false, -1, 10, false, {"receipt", "sale", "audited"}},
      {"a clerk who views 4 days back", false, -1, 4, false, {"receipt", "sale"}},
      {"a clerk who views 4 days back but may change the date", false, -1, 4, true,
       {"receipt", "sale", "old sale", "audited"}},
  };
  const std::pair<const char*, int32_t> vouchers[] = {
      {"receipt", receipt}, {"sale", sale}, {"old sale", oldSale}, {"audited", audited}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    LogIn(c.admin, c.noView, c.viewDays, c.changeDate);
    const int leftOut = int(std::size(vouchers) - c.leave.size());
    // By id, over every id of the store: the deleted one reads as nothing
    // and is not counted.
    VouLeaving byId;
    std::set<std::string> read;
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id) {
      const auto out = byId.Read(id, v, model::kVpAll);
      if (!out) continue;
      for (const auto& [name, vid] : vouchers)
        if (vid == id) read.insert(name);
      EXPECT_EQ(&**out, &v) << "the voucher that leaves is the one read";
    }
    EXPECT_EQ(read, c.leave);
    EXPECT_EQ(byId.LeftOut(), leftOut);
    // A walk by date over the year.
    VouLeaving walk;
    model::VouIter it;
    core::DateRange year;
    core::CurYearRange(year);
    VouList().IterStart(it, year, -1, -1, model::kVpAll, 0);
    std::set<std::string> walked;
    while (const auto out = walk.IterNext(it, v))
      for (const auto& [name, vid] : vouchers)
        if (vid == it.lastId) walked.insert(name);
    EXPECT_EQ(walked, c.leave);
    EXPECT_EQ(walk.LeftOut(), leftOut);
    // A voucher in memory is judged by its header.
    VouLeaving memory;
    const CVoucher sold = Trade(model::kVtSales, Day(1, 5), b.customers[1], b.items[0], -1, 31.25);
    EXPECT_EQ(memory.Check(sold).has_value(), c.leave.count("old sale") == 1);
    EXPECT_EQ(memory.LeftOut(), c.leave.count("old sale") ? 0 : 1);
  }
}

// The cash counter's history lists the day's counter sales to the person
// who may use the counter, Sales view or not, and its reprint needed the
// view (57727). The counter's door lets a counter sale leave by the right
// to use its counter; every other door keeps to the view, and a sale not
// made at a counter keeps to it at the counter too.
TEST_F(VouLeavingTest, ACounterSaleLeavesByItsCountersRightOnlyAtTheCounter) {
  constexpr int kConfig = 2;
  model::CcConfigRec counter = model::CcConfigRec::Fresh();
  counter.name = "Front";
  counter.accSale = b.sales;
  counter.drAcc = b.cash;
  counter.vNum = model::kVtSales;
  ASSERT_EQ(model::CcConfig().Put(kConfig, counter), 1);
  CVoucher c = Trade(model::kVtSales, Day(1, 25), b.customers[0], b.items[0], -1, 12);
  c.hdr.flags |= model::kVfCcVou;
  c.hdr.cusVouId = kConfig;
  const int32_t counterSale = Add(c);
  ASSERT_GE(counterSale, 0);
  struct Case {
    const char* what;
    int32_t ccAccess;  // 1 every counter, 2 none, 4 by the mask
    uint32_t ccMask;
    VouLeaving::Door door;
    bool plainSale;  // a sale not made at a counter, in place of the counter sale
    bool leaves;
  };
  using D = VouLeaving::Door;
  const Case cases[] = {
      {"every counter, at the counter", 1, 0, D::kCounter, false, true},
      {"its counter by the mask, at the counter", 4, 1u << kConfig, D::kCounter, false, true},
      {"another counter by the mask, at the counter", 4, 1u << (kConfig + 1), D::kCounter, false, false},
      {"no counter, at the counter", 2, 0, D::kCounter, false, false},
      {"every counter, by another door", 1, 0, D::kView, false, false},
      {"every counter, a sale not made at a counter", 1, 0, D::kCounter, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    LogIn(false, model::kVtSales, 0, false);  // a clerk who may view no sale
    core::UserRec& u = core::Company().hdr.users[1];
    u.ccAccess = k.ccAccess;
    u.ccMask = k.ccMask;
    const int32_t id = k.plainSale ? sale : counterSale;
    VouLeaving leaving(k.door);
    CVoucher v(0);
    EXPECT_EQ(leaving.Read(id, v, model::kVpAll).has_value(), k.leaves);
    EXPECT_EQ(leaving.LeftOut(), k.leaves ? 0 : 1);
  }
}

TEST_F(VouLeavingTest, HowManyWereLeftOutIsToldOnceInWordsThatFitTheCount) {
  using model::LeftOutOf;
  struct Case {
    int count;
    LeftOutOf of;  // the person chose the vouchers, or every voucher was to leave
    int message;   // 0: nothing is told
    const char* text;
  };
  const Case cases[] = {
      {0, LeftOutOf::kChosen, 0, ""},
      {1, LeftOutOf::kChosen, model::kMsgVoucherLeftOut,
       "1 of the chosen vouchers was left out: you do not have access to view it."},
      {3, LeftOutOf::kChosen, model::kMsgVouchersLeftOut,
       "3 of the chosen vouchers were left out: you do not have access to view them."},
      // A complete export: nobody chose the vouchers.
      {0, LeftOutOf::kAll, 0, ""},
      {1, LeftOutOf::kAll, model::kMsgAllVoucherLeftOut, "1 voucher was left out: you do not have access to view it."},
      {3, LeftOutOf::kAll, model::kMsgAllVouchersLeftOut,
       "3 vouchers were left out: you do not have access to view them."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.of == LeftOutOf::kAll ? " of all" : " chosen"));
    testing_support::ScriptedHost told;
    if (c.message) told.ExpectMessage(c.message);
    model::TellVouchersLeftOut(c.count, c.of);
    ASSERT_EQ(told.seen().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(told.seen()[0].text, c.text);
    }
  }
}

}  // namespace
}  // namespace store_test
