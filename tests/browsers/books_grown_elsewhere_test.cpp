// Books another computer grew while this program had the company open: this
// program's postings, edits and deletions in this year carry into the next
// year's months, and its vouchers dated in the next year are taken (by the
// model's Add and by a script's VouAdd), with no rebuild between.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "core/company/company.h"
#include "core/store/sync.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "script/format/builtin_rows.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"
#include "tests/model/store_fixture.h"
#include "tools/ksc/compiler.h"

namespace store_test {
namespace grown_elsewhere {

using namespace model;

struct Growth {
  const char* name;
  bool (*grow)(testing_support::ScriptedHost& host, int32_t lastMonth);
};

const Growth kGrowths[] = {
    {"Next Year",
     [](testing_support::ScriptedHost& host, int32_t) {
       host.ExpectMessage(57741, core::kIdYes);
       core::Company().NextYear();
       return true;
     }},
    {"a voucher's year", [](testing_support::ScriptedHost&, int32_t last) {
       return core::Company().CreateBooksTo(last) == 1;
     }},
};

// How this program adds its voucher dated in the next year: true when stored.
struct AddDoor {
  const char* name;
  bool (*add)(CVoucher& v);
};

const AddDoor kAddDoors[] = {
    {"the model's Add", [](CVoucher& v) { return VouList().Add(v, {.skipAfterHook = true}) != 0; }},
    {"a script's VouAdd",
     [](CVoucher& v) {
       script::KsbFile f;
       std::string error;
       if (!ksc::Compile("var integer unused;\n", "v", &f, &error)) return false;
       const std::vector<uint8_t> bytes = f.Serialize();
       script::CScript s;
       if (s.LoadBytes("v", "v.ksb", bytes.data(), bytes.size()) != 1) return false;
       script::VoucherObject obj(v);
       script::CallArgs a;
       a.row = int(script::Builtin::VouAdd);
       a.a[0].object = &obj;
       a.count = 1;
       script::CallResult r;
       return script::VoucherStoreProvider().Run(s, a.row, a, r) && r.word == 1;
     }},
};

// Each account's movement per month, summed from the stored vouchers.
using Movements = std::map<int, std::map<int32_t, double>>;

Movements WalkStoredVouchers() {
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

double Through(const std::map<int32_t, double>& months, int32_t last) {
  double sum = 0;
  for (const auto& [m, amt] : months)
    if (m <= last) sum += amt;
  return sum;
}

class BooksGrownElsewhere : public StoreTest,
                            public ::testing::WithParamInterface<std::tuple<Growth, AddDoor>> {
 protected:
  // Next year's closing balances (each account and their sum, the trial
  // balance) and each month's movement (each ledger) against the walk.
  void ExpectNextYearFromStoredVouchers(const char* when) {
    SCOPED_TRACE(when);
    const Movements walk = WalkStoredVouchers();
    const int32_t first = b.firstMonth + 12;
    ASSERT_EQ(core::StartRead(), 1);
    for (int32_t m = first; m < first + 12; ++m) {
      const int32_t end = core::MakeDate(m, core::DaysInMonth(m));
      double total = 0;
      for (const auto& [acc, months] : walk) {
        const double bal = AccList().GetBal(acc, end);
        total += bal;
        EXPECT_NEAR(bal, Through(months, m), 0.001) << AccList().GetAccName(acc) << " at the end of month " << m;
        auto it = months.find(m);
        EXPECT_NEAR(AccList().GetMovement(acc, core::MakeDate(m, 1), end), it == months.end() ? 0.0 : it->second,
                    0.001)
            << "ledger of " << AccList().GetAccName(acc) << " in month " << m;
      }
      EXPECT_NEAR(total, 0.0, 0.001) << "trial balance at the end of month " << m;
    }
    core::EndRead();
  }
};

// B (this process) is open with this year's books; A grows the books to the
// next year and posts there. B then posts, edits and deletes in this year
// and adds a voucher dated in the next year through the model's Add (as a
// script's VouAdd does).
TEST_P(BooksGrownElsewhere, ThisComputersPostingsReachThem) {
  const Growth& g = std::get<0>(GetParam());
  const AddDoor& door = std::get<1>(GetParam());
  SCOPED_TRACE(std::string(g.name) + ", " + door.name);
  core::CCompany& co = core::Company();
  const int32_t first = b.firstMonth;
  ASSERT_EQ(co.hdr.booksCount, first + 12) << "this year's books only";
  core::Sync().GoNetwork();
  const int bank = b.banks[0], c1 = b.customers[0], c2 = b.customers[1];
  CVoucher v1 = Pair(kVtJournal, Day(1, 5), bank, c1, 100);
  CVoucher v2 = Pair(kVtJournal, Day(2, 5), bank, c1, 40);
  CVoucher v3 = Pair(kVtJournal, Day(3, 5), bank, c2, 60);
  const int32_t id1 = Add(v1), id2 = Add(v2);
  ASSERT_GE(id1, 0);
  ASSERT_GE(id2, 0);
  ASSERT_GE(Add(v3), 0);

  ASSERT_EQ(InAnotherProcess(b.folder, [&] {
              if (!g.grow(host, first + 23)) return false;
              CVoucher v = Pair(kVtJournal, core::MakeDate(first + 14, 9), bank, c1, 27);
              return VouList().Add(v, {.skipAfterHook = true}) != 0;
            }),
            0);

  // Into this year: a new voucher, an edit, a deletion.
  CVoucher v4 = Pair(kVtJournal, Day(4, 5), bank, c1, 250);
  ASSERT_GE(Add(v4), 0);
  CVoucher e(0);
  ASSERT_EQ(VouList().Read(id1, e, kVpAll), 1);
  e.lines[0].amt = 130;
  e.lines[1].amt = -130;
  ASSERT_EQ(VouList().Modify(id1, e), 1);
  VouList().FreeParts(e);
  ASSERT_EQ(VouList().Delete(id2, {.tell = true}), 1);
  // Into the next year, with nothing before it that reads the books count.
  CVoucher v5 = Pair(kVtJournal, core::MakeDate(first + 13, 3), bank, c2, 70);
  ASSERT_TRUE(door.add(v5)) << "a voucher in the books another computer grew";
  EXPECT_EQ(co.hdr.booksCount, first + 24);
  EXPECT_EQ(core::CompanyCtx().booksCount, first + 24);

  ExpectNextYearFromStoredVouchers("before any rebuild");
  ASSERT_EQ(core::StartRead(), 1);
  EXPECT_NEAR(AccList().GetBal(c1, core::MakeDate(first + 23, 28)), -(130 + 27 + 250), 0.001);
  core::EndRead();

  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);
  ASSERT_EQ(co.RebuildBooks(), 1);
  EXPECT_EQ(co.RebuildProblems(), 0) << "the rebuild found nothing to mend";
  ExpectNextYearFromStoredVouchers("after the rebuild");
}

INSTANTIATE_TEST_SUITE_P(Ways, BooksGrownElsewhere,
                         ::testing::Combine(::testing::ValuesIn(kGrowths), ::testing::ValuesIn(kAddDoors)),
                         [](const ::testing::TestParamInfo<std::tuple<Growth, AddDoor>>& info) {
                           return std::to_string(info.index);
                         });

}  // namespace grown_elsewhere
}  // namespace store_test
