// Custom voucher type definitions that break what voucher entry can work
// out or number, against the rules and the store that are to refuse them:
// a formula naming its own entry or one after it (the evaluation reads the
// entries before it alone, so such an operand is 0), and a numbering series
// of another type stored by PutDef, the text import's door, which voucher
// entry then refuses.
#include <gtest/gtest.h>

#include <string>

#include "model/custom/cusvou_rules.h"
#include "tests/model/custom_fixture.h"

namespace custom_rules_review_test {

using model::CusVouRec;

class CustomRulesGapTest : public store_test::CustomTest {};

TEST_F(CustomRulesGapTest, FormulaNamingItsOwnOrALaterEntryIsNamedAsAFault) {
  const struct {
    int entry;            // the sundry whose formula it is
    const char* formula;  // names no entry before it
  } cases[] = {{0, "a1 * 2"}, {0, "spTotal + a2"}, {1, "a2 / 2"}, {1, "a3 + a1"}, {2, "a20"}};
  for (const auto& c : cases) {
    CusVouRec r = SalesRec(3);
    r.sundries[size_t(c.entry)].amtType = 2;
    r.sundries[size_t(c.entry)].amtBasedOn = 22;
    r.sundries[size_t(c.entry)].formula = c.formula;
    EXPECT_FALSE(model::CusVouFaults(r).empty()) << "sundry " << c.entry + 1 << ": " << c.formula;
  }
}

TEST_F(CustomRulesGapTest, StoreRefusesASeriesOfAnotherType) {
  for (const int32_t series : {int32_t(model::kVtContra), int32_t(model::kVtPurchase)}) {
    CusVouRec r = SalesRec(1);
    r.vNumSer = series;
    ASSERT_FALSE(model::CusVouFaults(r, model::OpenCompanySeries()).empty()) << series;
    EXPECT_EQ(cv().PutDef(5, r), 0) << "series " << series << " stored, which voucher entry refuses (61706)";
  }
}

}  // namespace custom_rules_review_test
