// Custom values a script stores for an account or puts into a voucher are
// held to the custom data dialog's rules: what the dialog would refuse is
// refused with its message and nothing is stored.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "model/custom/cusdata.h"
#include "script/custom_builtins.h"
#include "script/voucher_object.h"
#include "tests/model/store_fixture.h"
#include "tests/script/script_fixture.h"

namespace {

using namespace script;
using script_test::ScriptFixture;

// Runs one table of tab-separated values texts through four script commands, which store them in
// an account's record, a voucher, an item line and an account line. SetUp gives all four places
// the same fields, so each case has one expected result whichever command ran. Every round first
// puts a known text in the four targets, then runs the commands, compares the messages each one
// raised, and reads the targets back. A refused text must leave the known one in place, and an
// accepted text must come back byte for byte.
class CustomStoreTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    SetBuiltinProvider(BuiltinFamily::kCustom, &CustomProvider());
    // The same three fields for the customer's place, the Sales voucher and
    // its outward item lines and debit account lines.
    accPlace = model::CusData().PlaceOfAccount(b.customers[0]);
    // A negative place would make the AddField calls below meaningless, so the set-up stops here.
    ASSERT_GE(accPlace, 0);
    for (int place : {accPlace, model::kCusPlaceVou + model::kVtSales, model::kCusPlaceICr + model::kVtSales,
                      model::kCusPlaceADr + model::kVtSales}) {
      // The order of these calls fixes each field's position in a values text: in "1\t2.00\tok"
      // Boxes is 1, Rate is 2.00 and Note is ok.
      ASSERT_EQ(model::CusData().AddField(place, "Boxes", model::kCftNumber), 1);
      ASSERT_EQ(model::CusData().AddField(place, "Rate", model::kCftAmount), 1);
      ASSERT_EQ(model::CusData().AddField(place, "Note", model::kCftString), 1);
      ASSERT_EQ(model::CusData().AddField(place, "Due", model::kCftDate), 1);
      ASSERT_EQ(model::CusData().AddField(place, "Paid", model::kCftFlag), 1);
    }
  }
  void TearDown() override {
    SetBuiltinProvider(BuiltinFamily::kCustom, nullptr);
    StoreTest::TearDown();
  }

  ScriptFixture fx;
  int accPlace = -1;
};

TEST_F(CustomStoreTest, ValuesTheDialogWouldRefuseAreRefusedWithItsMessageAndNotStored) {
  auto s = fx.Load(R"(
var cusdata c;
var voucher v;
var account acct;
command acc { SetAccCusFld(acct, c); }
command vou { SetVouCusFld(v, c); }
command item { SetVouItemEntryCusFld(v, 0, c); }
command line { SetVouAccEntryCusFld(v, 0, c); }
)");
  const int account = b.customers[0];
  s->SetVarWord(s->FindVar("acct"), account);
  // The script's object works on this very voucher, which is why the checks at the end can read
  // the results straight from it.
  model::CVoucher vou(core::Company().hdr.firstMonth);
  vou.hdr.type = model::kVtSales;
  vou.hdr.cISplit = 1;
  // The signs choose the place whose fields the line is checked against. SetUp defined fields for
  // the outward item and debit account places, so a changed sign here would test another place.
  vou.items[0].qty = -1;  // outward
  vou.hdr.cASplit = 1;
  vou.lines[0].amt = 5;  // debit
  s->SetVarObject(s->FindVar("v"), std::make_shared<VoucherObject>(vou));

  struct Case {
    const char* what;
    // In the first case the literal is split after \x80 because a hex escape takes every hex digit
    // that follows, and the 5 would otherwise become part of it.
    std::string values;  // Windows-1252, fields Boxes, Rate, Note, Due, Paid
    int message;         // 0: kept as given
  } const cases[] = {
      {"values of every type", "12\t1234.50\tCaf\xe9 \x80" "5", 0},
      {"blank numbers", "\t\tplain", 0},
      {"a number past 32 bits", "99999999999999", 61452},
      {"a number one past the largest", "2147483648\t1.00", 61452},
      {"a number with letters", "12abc", 61451},
      {"an amount with letters", "1\t12abc", 61451},
      {"an amount in exponent form", "1\t1e308", 61451},
      {"an amount past the record limit", "1\t1000000000000", 61452},
      {"a text with a byte the code page leaves undefined", "1\t2.00\tab\x81", 61421},
      // A sixth value has no field: the tab before it is refused first.
      {"such a byte past the defined fields", "1\t2.00\tok\t\t\tx\x9d", 61455},
      {"a value past the defined fields", "1\t2.00\tok\t\t\tx", 61455},
      {"a date and a flag as the dialog stores them", "1\t2.00\tok\t15/05/2025\tNo", 0},
      {"a blank date and flag", "1\t2.00\tok\t\t", 0},
      {"a date before the books start (a date of birth)", "1\t2.00\tok\t07/11/1975", 0},
      {"a date that is no date", "1\t2.00\tok\tsoon", 61453},
      {"the 30th of February", "1\t2.00\tok\t30/02/2025", 61453},
      {"a flag neither Yes nor No", "1\t2.00\tok\t\tmaybe", 61454},
      {"a flag in lower case, which reads as No", "1\t2.00\tok\t\tyes", 61454},
  };
  // The counter makes each round's earlier text different, "before 1", then "before 2", so a value
  // left over from a previous round can't pass for one that was kept.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Something stored before, which a refusal leaves as it was.
    const std::string before = "7\t\tbefore " + std::to_string(++n);
    model::AccRec rec;
    ASSERT_EQ(model::AccList().GetAcc(account, rec), 1);
    // The record doesn't hold the text itself: PutValues returns what belongs in cusData, so the
    // record has to be written back afterwards. The voucher's fields below take the text directly.
    rec.cusData = model::CusData().PutValues(rec.cusData, before);
    ASSERT_EQ(model::AccList().PutAcc(account, rec), 1);
    vou.cusData = vou.itemCusData[0] = vou.lineCusData[0] = before;

    s->SetVarText(s->FindVar("c"), c.values);
    const std::string kept = c.message ? before : c.values;
    for (const char* command : {"acc", "vou", "item", "line"}) {
      SCOPED_TRACE(command);
      const std::vector<int> earlier = host.MessageIds();
      // Queued anew for each command, since all four must raise the message themselves.
      if (c.message) host.ExpectMessage(c.message);
      s->RunCommand(command);
      std::vector<int> shown = host.MessageIds();
      // MessageIds grows over the whole test, so the ids seen before this command are dropped.
      // With four earlier ids and one new 61452, just {61452} remains, which also shows that one
      // refusal gives one message.
      shown.erase(shown.begin(), shown.begin() + std::ptrdiff_t(earlier.size()));
      EXPECT_EQ(shown, c.message ? std::vector<int>{c.message} : std::vector<int>{});
    }
    std::string stored;
    // The script changed the stored record, not this copy, so it is fetched again before
    // comparing.
    ASSERT_EQ(model::AccList().GetAcc(account, rec), 1);
    model::CusData().GetValues(rec.cusData, stored);
    EXPECT_EQ(stored, kept);
    EXPECT_EQ(vou.cusData, kept);
    EXPECT_EQ(vou.itemCusData[0], kept);
    EXPECT_EQ(vou.lineCusData[0], kept);
  }
}

}  // namespace
