// A voucher whose header names a party that is no party (an item, a cost
// centre, a service head where only an account may stand, a row without a
// live master) is refused by the store with a message that says what is
// wrong, on an add and on an edit, and nothing is stored.
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "tests/model/store_fixture.h"

namespace store_test {
namespace {

using namespace model;

TEST_F(StoreTest, AHeaderPartyOfTheWrongKindIsRefusedSayingWhatIsWrong) {
  const int item = AddAccount("Brass Screws", kGrpItems);
  const int centre = AddAccount("North Depot", kGrpCostCenter);
  const int head = AddAccount("Repairs", kGrpService);
  ASSERT_GE(item, 0);
  ASSERT_GE(centre, 0);
  ASSERT_GE(head, 0);
  const struct {
    const char* what;
    int party;
    int msg;
    std::string said;
  } cases[] = {
      {"an item", item, 61540, "The voucher's party 'Brass Screws' is an item; the party of this voucher needs an account."},
      {"a cost centre", centre, 61540,
       "The voucher's party 'North Depot' is a cost center; the party of this voucher needs an account."},
      {"a service head on a journal", head, 61540,
       "The voucher's party 'Repairs' is a service head; the party of this voucher needs an account."},
      {"no live master", AccList().GetRecCount() + 5, 61543, "The voucher's party names an account that does not exist."},
  };
  CVoucher first(Day(1, 9));
  first.hdr.type = kVtJournal;
  bookgen::VouGen::Line(first, b.customers[0], 100);
  bookgen::VouGen::Line(first, b.capital, -100);
  first.hdr.party = b.customers[0];
  const int32_t id = Add(first);
  ASSERT_GE(id, 0);
  for (const auto& c : cases)
    for (const bool edit : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (edit ? ", edit" : ", add"));
      CVoucher v(Day(1, 10));
      v.hdr.type = kVtJournal;
      bookgen::VouGen::Line(v, b.customers[1], 50);
      bookgen::VouGen::Line(v, b.capital, -50);
      v.hdr.party = c.party;
      const int32_t count = VouList().VouCount();
      host.ExpectMessage(c.msg);
      EXPECT_EQ(edit ? VouList().Modify(id, v) : VouList().Add(v, {.skipAfterHook = true}), 0);
      std::string text;
      for (const auto& s : host.seen())
        if (s.id == c.msg) text = s.text;
      EXPECT_NE(text.find(c.said), std::string::npos) << text;
      EXPECT_EQ(VouList().VouCount(), count) << "nothing stored";
      CVoucher back(0);
      ASSERT_EQ(VouList().Read(id, back, kVpLines), 1);
      EXPECT_EQ(back.lines[0].acc, b.customers[0]) << "the stored voucher is as it was";
    }
}

}  // namespace
}  // namespace store_test
