// The store's own rules for what every door writes (a dialog, a script, the
// text import): a new voucher names a way of entry the company holds, a
// master's name is kept without the blanks at its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/accounts/acc.h"
#include "model/vouchers/buffer/vourec.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/model/custom_fixture.h"

namespace store_entry_rules_test {

using model::CVoucher;

class StoreEntryRulesTest : public store_test::CustomTest {};

// A voucher naming a custom type the company lacks, one of another base
// type, a cash-counter configuration it lacks, or both kinds at once is
// refused with the store's "Invalid voucher" and nothing is written; one
// naming a held type of its own base is added.
TEST_F(StoreEntryRulesTest, NewVoucherNamingAWayOfEntryTheCompanyLacksIsRefused) {
  DefineSales(2, "Shop Sale", model::kVtSales, {});
  DefineJournal(4, "Fixed", 1, {b.cash, b.sales});
  const struct {
    const char* label;
    uint32_t flags;
    int32_t id;
    bool added;
  } cases[] = {
      {"custom type 9999", model::kVfCusVou, 9999, false},
      {"custom type -1", model::kVfCusVou, -1, false},
      {"a free custom slot", model::kVfCusVou, 7, false},
      {"a custom type of journals", model::kVfCusVou, 4, false},
      {"counter configuration 5, none held", model::kVfCcVou, 5, false},
      {"both kinds", model::kVfCusVou | model::kVfCcVou, 2, false},
      {"the held sales type", model::kVfCusVou, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CVoucher v = Trade(model::kVtSales, Day(0, 3), b.customers[0], b.items[0], -1, 10);
    v.hdr.flags |= c.flags;
    v.hdr.cusVouId = c.id;
    const int32_t count = model::VouList().VouCount();
    if (!c.added) host.ExpectMessage(1382);
    EXPECT_EQ(Add(v) >= 0, c.added);
    EXPECT_EQ(model::VouList().VouCount(), count + (c.added ? 1 : 0));
  }
}

// "Rent " is the master "Rent" whatever door names it: refused as a name
// another has, a new name is stored without its blanks, and a change of
// the cash account's name is judged on the name as stored.
TEST_F(StoreEntryRulesTest, NameEndingInBlanksIsKeptAsTheDialogKeepsIt) {
  model::AccRec r;
  ASSERT_TRUE(model::AccList().GetAcc(b.sales, r));  // its group: a name of its kind
  model::AccRec again;
  model::CAccList::InitAccRec(again);
  again.parent = r.parent;
  again.name = r.name + "  ";
  r = again;
  host.ExpectMessage(61207);
  EXPECT_LT(model::AccList().AddAcc(r), 0) << "a second '" << r.name << "'";
  model::AccRec fresh;
  model::CAccList::InitAccRec(fresh);
  fresh.parent = model::kGrpExpIndirect;
  fresh.name = "Telephone \t ";
  const int row = model::AccList().AddAcc(fresh);
  ASSERT_GE(row, 0);
  EXPECT_EQ(model::AccList().GetAccName(row), "Telephone");
  // The cash account saved again as "Cash " was refused as a change of its
  // name: the name is compared as it would be stored.
  model::AccRec cash;
  ASSERT_TRUE(model::AccList().GetAcc(0, cash));
  cash.name += " ";
  EXPECT_EQ(model::AccList().ModifyAcc(0, cash), 1);
  EXPECT_EQ(model::AccList().GetAccName(0), "Cash");
}

}  // namespace store_entry_rules_test
