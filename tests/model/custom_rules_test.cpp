// The rules of custom voucher type fields: the formula's form (the same
// tokens the evaluation reads), each entry field's range, the numbering
// series of the type, the texts of a stored record, and the store that
// refuses a definition breaking them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "model/custom/cusformula.h"
#include "model/custom/cusvou_rules.h"
#include "platform/sys/codec.h"
#include "tests/model/custom_fixture.h"

namespace custom_rules_test {

using model::CusEntryField;
using model::CusVouEntry;
using model::CusVouRec;

TEST(CustomFormulaRuleTest, FormulasThatWorkOutPassAndOthersAreToldWhy) {
  for (const char* good : {"spTotal * 12.5 / 100", "12.5 / 100 * spTotal", "SPTOTAL - qty", "- a1", "+a2*3",
                           "nItems * 7", "rTotal/2", "a20", "icus3 * 2", "icus50", "7", ".5+1."})
    EXPECT_EQ(model::FormulaFault(good), "") << good;
  struct Case {
    std::string formula;
    const char* why;
  } bad[] = {
      {"", "it is empty"},
      {"   ", "it is empty"},
      {"((((a99999/0)*1e308", "'(' is not a number, a name or one of + - * /"},
      {"(spTotal)", "'(' is not a number"},
      {"spTotal % 2", "'%' is not a number"},
      {"a99999/0", "'a99999' names no entry (a1 to a20)"},
      {"a0 + 1", "'a0' names no entry"},
      {"a21", "'a21' names no entry"},
      {"icus51", "'icus51' names no item field (icus1 to icus50)"},
      {"spTotal*1e308", "'1e308' is neither a number nor a name"},
      {"unknown + 5", "'unknown' is neither a number nor a name"},
      {"1.2.3", "'1.2.3' is neither a number nor a name"},
      {"a1 +", "it ends in '+'"},
      {"-", "it ends in '-'"},
      {"a1 * -2", "'-' follows '*' without an operand between"},
      {"* a1", "it begins with '*'"},
      {"a1 a2", "'a2' follows 'a1' without + - * / between"},
      {std::string(50, '\xff'), "is not a number, a name or one of + - * /"},
  };
  for (const Case& c : bad) {
    const std::string why = model::FormulaFault(c.formula);
    EXPECT_NE(why.find(c.why), std::string::npos) << "'" << c.formula << "' gave: " << why;
  }
}

// A fresh entry of each amount type that the dialogs write, spoiled in one
// field at a time: the rule names that field.
TEST(CustomEntryRuleTest, EachFieldOutsideItsRuleIsNamed) {
  auto fresh = [](int32_t amtType) {
    CusVouEntry e;
    model::CCusVou::InitEntry(e);
    e.amtType = amtType;
    if (amtType == 3) e.roundTo = 1;
    return e;
  };
  for (int32_t t = 0; t <= 4; ++t) EXPECT_FALSE(model::EntryFault(fresh(t))) << "amount type " << t;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* label;
    int32_t amtType;
    std::function<void(CusVouEntry&)> spoil;
    CusEntryField field;
    const char* said;
  } cases[] = {
      {"amount type 77", 1, [](CusVouEntry& e) { e.amtType = 77; }, CusEntryField::kAmtType,
       "its amount type is 77, none of 0 to 4"},
      {"amount type -1", 1, [](CusVouEntry& e) { e.amtType = -1; }, CusEntryField::kAmtType, "is -1"},
      {"based on 9999", 2, [](CusVouEntry& e) { e.amtBasedOn = 9999; }, CusEntryField::kBasedOn,
       "its base is 9999, none of 0 to 22"},
      {"formula of brackets", 2,
       [](CusVouEntry& e) {
         e.amtBasedOn = 22;
         e.formula = "((((a99999/0)*1e308";
       },
       CusEntryField::kFormula, "its formula cannot be worked out: '(' is not"},
      {"factor not a number", 2, [&](CusVouEntry& e) { e.mulFactor = nan; }, CusEntryField::kFactor,
       "its factor is not a number"},
      {"rounding 7", 3, [](CusVouEntry& e) { e.roundType = 7; }, CusEntryField::kRoundType,
       "its rounding is 7, none of 0 to 2"},
      {"rounding step not a number", 3, [&](CusVouEntry& e) { e.roundTo = nan; }, CusEntryField::kRoundTo,
       "its rounding step is not a number"},
      {"rounding step infinite on a fixed entry", 1,
       [](CusVouEntry& e) { e.roundTo = std::numeric_limits<double>::infinity(); }, CusEntryField::kRoundTo,
       "not a number"},
      {"rounding step 0", 3, [](CusVouEntry& e) { e.roundTo = 0; }, CusEntryField::kRoundTo,
       "its rounding step is 0"},
      {"rounding step below 0", 2, [](CusVouEntry& e) { e.roundTo = -5; }, CusEntryField::kRoundTo, "below 0"},
      {"sign 5", 0, [](CusVouEntry& e) { e.signType = 5; }, CusEntryField::kSign, "its sign is 5, none of 0 to 2"},
  };
  for (const Case& c : cases) {
    CusVouEntry e = fresh(c.amtType);
    c.spoil(e);
    const model::CusEntryFault f = model::EntryFault(e);
    EXPECT_EQ(int(f.field), int(c.field)) << c.label;
    EXPECT_NE(f.text.find(c.said), std::string::npos) << c.label << ": " << f.text;
  }
  // What an entry does not use is not held against it: a formula's text on
  // an entry of a factor, a factor on a formula entry, a base on a fixed one.
  CusVouEntry e = fresh(2);
  e.formula = "((";
  EXPECT_FALSE(model::EntryFault(e));
  e.amtBasedOn = 22;
  e.formula = "spTotal/10";
  e.mulFactor = nan;
  EXPECT_FALSE(model::EntryFault(e));
  e = fresh(1);
  e.amtBasedOn = 9999;
  EXPECT_FALSE(model::EntryFault(e));
}

class CustomTypeRuleTest : public store_test::CustomTest {};

// The lines of a definition name the entry by its place and prompt, and
// the series must be one of the type's own (or -1, its standard series).
TEST_F(CustomTypeRuleTest, DefinitionLinesNameTheEntryAndTheSeries) {
  CusVouRec r = SalesRec(3);
  r.sundries[1].prompt = "VAT";
  r.sundries[1].amtType = 77;
  r.sundries[2].amtType = 3;  // a rounding entry of step 0
  r.party.amtType = 99;       // the party's entry computes no amount
  const auto lines = model::CusVouFaults(r);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "sundry entry 2 'VAT': its amount type is 77, none of 0 to 4");
  EXPECT_EQ(lines[1], "sundry entry 3: its rounding step is 0");

  CusVouRec journal;
  journal.name = "Fixed";
  journal.inUse = 1;
  journal.vouType = model::kVtJournal;
  journal.entryCount = 1;
  model::CCusVou::InitEntry(journal.entries[0]);
  journal.entries[0].signType = 9;
  EXPECT_EQ(model::CusVouFaultText(journal), "  entry 1: its sign is 9, none of 0 to 2\n");

  const model::SeriesTypeOf series = [](int32_t slot) -> int32_t { return slot == 30 ? model::kVtSales : slot == 31 ? model::kVtPurchase : -1; };
  CusVouRec sales = SalesRec(0);
  for (int32_t ok : {30, -1}) {
    sales.vNumSer = ok;
    EXPECT_TRUE(model::CusVouFaults(sales, series).empty()) << ok;
  }
  for (int32_t bad : {31, 32, 2147483647}) {
    sales.vNumSer = bad;
    const auto said = model::CusVouFaults(sales, series);
    ASSERT_EQ(said.size(), 1u) << bad;
    EXPECT_EQ(said[0], "its numbering series (" + std::to_string(bad) + ") is no series of Sales vouchers");
  }
  // The open company's series: the Sales standard series is its own.
  sales.vNumSer = model::kVtSales;
  EXPECT_TRUE(model::CusVouFaults(sales, model::OpenCompanySeries()).empty());
  sales.vNumSer = model::kVtPurchase;
  EXPECT_EQ(model::CusVouFaults(sales, model::OpenCompanySeries()).size(), 1u);
}

// The import and the dialogs store through PutDef: a definition whose
// entry breaks a rule is not stored, and the slot keeps what it held.
TEST_F(CustomTypeRuleTest, StoreRefusesAnEntryOutsideItsRules) {
  DefineSales(4, "Kept", model::kVtSales, {b.tax});
  CusVouRec r = SalesRec(1);
  r.sundries[0].amtType = 2;
  r.sundries[0].amtBasedOn = 22;
  r.sundries[0].formula = "(spTotal)";
  EXPECT_EQ(cv().PutDef(4, r), 0);
  EXPECT_EQ(cv().GetDef(4)->name, "Kept");
  r.sundries[0].formula = "spTotal * 0.05";
  EXPECT_EQ(cv().PutDef(4, r), 1);
  EXPECT_EQ(cv().GetDef(4)->name, "Shop");
}

// A stored record's prompts and formulas end within their fields; the
// lines name which entry's does not.
TEST(CustomTextsRuleTest, TextsWithoutTheirEndAreNamed) {
  CusVouRec r;
  r.name = "Shop";
  r.inUse = 1;
  r.vouType = model::kVtSales;
  r.sundCount = 2;
  std::vector<uint8_t> raw(CusVouRec::kSize);
  r.Store(raw.data());
  EXPECT_TRUE(model::CusVouUnendedTexts(raw.data()).empty());
  uint8_t* second = raw.data() + CusVouRec::kSundriesOff + CusVouEntry::kSize;
  std::memset(second + CusVouEntry::kFormulaOff, 0xff, CusVouEntry::kFormulaWidth);
  std::memset(raw.data() + CusVouRec::kPartyOff + CusVouEntry::kPromptOff, 'x', CusVouEntry::kPromptWidth);
  const auto lines = model::CusVouUnendedTexts(raw.data());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "the party entry has a prompt without its end");
  EXPECT_EQ(lines[1], "sundry entry 2 has a formula without its end");
}

}  // namespace custom_rules_test
