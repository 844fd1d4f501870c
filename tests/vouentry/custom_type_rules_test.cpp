// Voucher entry through a custom voucher type whose definition breaks a
// rule of its fields, as a company of older data or a backup restored all
// the same holds it: the type enters no voucher and says which field is
// wrong, from the chooser and from a hot key alike; mended, it enters
// again; a voucher stored through it still opens.
#include "tests/vouentry/vou_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

#include "model/custom/cusvou.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voutype.h"

namespace custom_type_rules_test {

using vouentry_test::DialogDriver;

constexpr int kMsgTypeOutsideRules = 61706;
constexpr int kSlot = 3;
constexpr int kJournalDialog = 141, kSalesDialog = 151;

class CustomTypeEntryTest : public vouentry_test::VouEntryTest {
 protected:
  // A sound definition of base type `type`: a Sales one with a tax sundry,
  // a Payment one with two fixed entries.
  model::CusVouRec Sound(int type) const {
    model::CusVouRec r;
    r.name = type == model::kVtSales ? "Shop Sale" : "Petty Cash";
    r.inUse = 1;
    r.vouType = type;
    r.vNumSer = type;
    if (type == model::kVtSales) {
      model::CCusVou::InitEntry(r.party);
      model::CCusVou::InitEntry(r.sale);
      r.sundCount = 1;
      model::CusVouEntry& tax = r.sundries[0];
      model::CCusVou::InitEntry(tax);
      tax.prompt = "Tax";
      tax.acc = b.tax;
      tax.amtType = 2;
      tax.mulFactor = 0.1;
      tax.signType = 1;
    } else {
      r.isFixed = 1;
      r.entryCount = 2;
      for (int n = 0; n < 2; ++n) {
        model::CCusVou::InitEntry(r.entries[size_t(n)]);
        r.entries[size_t(n)].signType = n;
        r.entries[size_t(n)].acc = n == 0 ? b.expenses[0] : 0;
      }
    }
    return r;
  }
};

TEST_F(CustomTypeEntryTest, TypeWithAFieldOutsideItsRulesEntersNoVoucherAndSaysWhy) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* label;
    int type;
    std::function<void(model::CusVouRec&)> spoil;
    const char* said;
  } cases[] = {
      {"sundry amount type 77", model::kVtSales, [](model::CusVouRec& r) { r.sundries[0].amtType = 77; },
       "sundry entry 1 'Tax': its amount type is 77"},
      {"sundry based on 9999", model::kVtSales, [](model::CusVouRec& r) { r.sundries[0].amtBasedOn = 9999; },
       "its base is 9999"},
      {"formula of brackets", model::kVtSales,
       [](model::CusVouRec& r) {
         r.sundries[0].amtBasedOn = 22;
         r.sundries[0].formula = "((((a99999/0)*1e308";
       },
       "its formula cannot be worked out: '(' is not"},
      {"formula of 0xff bytes as read", model::kVtSales,
       [](model::CusVouRec& r) {
         r.sundries[0].amtBasedOn = 22;
         r.sundries[0].formula = std::string(50, '\xff');
       },
       "its formula cannot be worked out"},
      {"factor not a number", model::kVtSales, [&](model::CusVouRec& r) { r.sundries[0].mulFactor = nan; },
       "its factor is not a number"},
      {"rounding step not a number", model::kVtSales, [&](model::CusVouRec& r) { r.sundries[0].roundTo = nan; },
       "its rounding step is not a number"},
      {"rounding step 0", model::kVtSales,
       [](model::CusVouRec& r) {
         r.sundries[0].amtType = 3;
         r.sundries[0].roundTo = 0;
       },
       "its rounding step is 0"},
      {"journal entry sign 9", model::kVtPayment, [](model::CusVouRec& r) { r.entries[1].signType = 9; },
       "entry 2: its sign is 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    model::CusVouRec& slot = model::CusVou().Slot(kSlot);
    slot = Sound(c.type);
    c.spoil(slot);
    // Named by a hot key (the type's slot), and picked in the chooser.
    const size_t before = host.seen().size();
    host.ExpectMessage(kMsgTypeOutsideRules);
    EXPECT_EQ(vouentry::EnterNewVou(c.type, {.postItems = 1, .customId = kSlot}), 0);
    host.ExpectPick({kSlot});
    host.ExpectMessage(kMsgTypeOutsideRules);
    EXPECT_EQ(vouentry::EnterNewVou(c.type, {.postItems = 1, .askCustom = true}), 0);
    int told = 0;
    for (size_t n = before; n < host.seen().size(); ++n) {
      const auto& seen = host.seen()[n];
      if (seen.kind != "message") continue;
      ++told;
      EXPECT_EQ(seen.id, kMsgTypeOutsideRules);
      EXPECT_NE(seen.text.find("The custom voucher type '" + slot.name + "' does not keep to its rules"),
                std::string::npos)
          << seen.text;
      EXPECT_NE(seen.text.find(c.said), std::string::npos) << seen.text;
    }
    EXPECT_EQ(told, 2);
  }
  // Mended, the type enters vouchers again: its dialog opens.
  const size_t seen = host.seen().size();
  model::CusVou().Slot(kSlot) = Sound(model::kVtPayment);
  script.Expect(kJournalDialog, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Petty Cash (Payment)");
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .customId = kSlot}), 0);
  EXPECT_EQ(host.seen().size(), seen);
}

// A type whose series is not its own (an older import stored none as 0,
// Contra's; a slot of another type, a free one, none at all) enters
// vouchers without a word, numbered by the type's standard series, never
// from another type's counter.
TEST_F(CustomTypeEntryTest, TypeWhoseSeriesIsNotItsOwnEntersNumberedByItsStandardSeries) {
  for (const int32_t series : {int32_t(model::kVtContra), int32_t(model::kVtPurchase), 103, 2147483647}) {
    SCOPED_TRACE(series);
    model::CusVouRec& slot = model::CusVou().Slot(kSlot);
    slot = Sound(model::kVtSales);
    slot.vNumSer = series;
    model::CVoucher v(Date(3));
    v.hdr.type = model::kVtSales;
    v.hdr.flags |= model::kVfCusVou;
    v.hdr.cusVouId = kSlot;
    EXPECT_EQ(model::VNum().SeriesOf(v), model::kVtSales);
    std::string shown;
    model::VNum().PeekNumberFor(model::kVtSales, kSlot, -1, Date(3), shown);
    std::string standard;
    model::VNum().PeekNumberFor(model::kVtSales, -1, -1, Date(3), standard);
    EXPECT_EQ(shown, standard);
    const size_t seen = host.seen().size();
    script.Expect(kSalesDialog, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Shop Sale (Sales)");
      d.Key(ui::kVkEscape);
    });
    EXPECT_EQ(vouentry::EnterNewVou(model::kVtSales, {.postItems = 1, .customId = kSlot}), 0);
    EXPECT_EQ(host.seen().size(), seen) << "no word of the series";
  }
}

// A voucher stored through a type that broke a rule later (a restored
// backup's) opens for an edit, Esc leaves it, and nothing is written.
TEST_F(CustomTypeEntryTest, VoucherOfATypeOutsideItsRulesStillOpens) {
  for (int type : {model::kVtSales, model::kVtPayment}) {
    SCOPED_TRACE(type);
    model::CusVou().Slot(kSlot) = Sound(type);
    model::CVoucher v(Date(3));
    v.hdr.type = type;
    v.hdr.flags |= model::kVfCusVou;
    v.hdr.cusVouId = kSlot;
    v.hdr.cASplit = 2;
    v.lines[0].acc = type == model::kVtSales ? b.customers[0] : b.expenses[0];
    v.lines[0].amt = 50;
    v.lines[1].acc = type == model::kVtSales ? b.sales : 0;
    v.lines[1].amt = -50;
    v.hdr.party = v.lines[0].acc;
    v.hdr.amtParty = 50;
    ASSERT_EQ(model::VouList().Add(v), 1);
    const int32_t id = model::VouList().VouCount() - 1;
    model::CusVouRec& slot = model::CusVou().Slot(kSlot);
    if (type == model::kVtSales) {
      slot.sundries[0].amtType = 77;
      slot.sundries[0].roundTo = std::numeric_limits<double>::quiet_NaN();
    } else {
      slot.entries[0].amtType = 77;
    }
    const auto files = Files();
    script.Expect(type == model::kVtSales ? kSalesDialog : kJournalDialog,
                  [](DialogDriver& d) { d.Key(ui::kVkEscape); });
    int more = 0, gone = 0;
    EXPECT_EQ(model::VouList().Edit(id, {}, more, gone), 0);
    EXPECT_EQ(Files(), files);
  }
}

}  // namespace custom_type_rules_test
