// Insert Variable: the field text built from the choices, entry numbers out
// of range, the categories each caller's flags offer and the options shown
// only for the variables they apply to.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/lstrvar.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using printing::CLstRVar;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class LstRVarTest : public testing_support::ModalDialogTest {
 protected:
  // Selects the category and variable by their shown texts.
  static void Choose(DialogDriver& d, const std::string& category, const std::string& variable) {
    ui::Dialog& dlg = d.dialog();
    int cat = dlg.FindStringPrefix(CLstRVar::kCategories, -1, category);
    ASSERT_GE(cat, 0) << category;
    d.Select(CLstRVar::kCategories, cat);
    for (int i = 0; i < dlg.GetCount(CLstRVar::kVariables); ++i) {
      if (dlg.GetItemText(CLstRVar::kVariables, i) == variable) {
        d.Select(CLstRVar::kVariables, i);
        return;
      }
    }
    FAIL() << variable;
  }
  static std::vector<std::string> Categories(DialogDriver& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.dialog().GetCount(CLstRVar::kCategories); ++i)
      out.push_back(d.dialog().GetItemText(CLstRVar::kCategories, i));
    return out;
  }
};

TEST_F(LstRVarTest, QuantityWithEntryUnformattedAndTwoDigits) {
  script.Expect(324, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCheck(CLstRVar::kWithCrDr), 1);
    EXPECT_EQ(d.dialog().GetCheck(CLstRVar::kCurrency), 1);
    Choose(d, "Item Entry", "Quantity");
    EXPECT_TRUE(d.dialog().IsVisible(CLstRVar::kEntry));
    EXPECT_EQ(d.Text(CLstRVar::kEntryLabel), "Item Entry Number : ");
    EXPECT_TRUE(d.dialog().IsEnabled(CLstRVar::kUnitDigits)) << "quantity takes the unit's digits";
    d.SetText(CLstRVar::kEntry, "2");
    d.Click(CLstRVar::kWithoutCrDr);
    d.Click(1993);  // 2 digits
    EXPECT_EQ(d.Text(CLstRVar::kField), "{iei=2|fmt=u|dig=2|qty}");
    d.Click(CLstRVar::kUnitDigits);
    d.Click(CLstRVar::kWords);
    EXPECT_EQ(d.Text(CLstRVar::kField), "{iei=2|fmt=w|dig=u|qty}");
    Choose(d, "Item Entry", "Rate");
    EXPECT_FALSE(d.dialog().IsEnabled(CLstRVar::kUnitDigits));
    d.Click(CLstRVar::kWithCrDr);
    d.Click(CLstRVar::kCurrency);
    EXPECT_EQ(d.Text(CLstRVar::kField), "{iei=2|rate}") << "the default choices add nothing";
    d.Click(ui::kIdOk);
  });
  std::string text;
  ASSERT_TRUE(printing::InsertVariable(3, text));
  EXPECT_EQ(text, "{iei=2|rate}");
}

TEST_F(LstRVarTest, EntryNumbersOutOfRangeWriteQuestionMarks) {
  struct Case {
    const char* typed;
    const char* field;
  } cases[] = {{"0", "{iei=??|iName}"}, {"501", "{iei=??|iName}"}, {"ab", "{iei=??|iName}"},
               {"", "{iei=??|iName}"},  {"500", "{iei=500|iName}"}, {"1", "{iei=1|iName}"}};
  script.Expect(324, [&](DialogDriver& d) {
    Choose(d, "Item Entry", "Item Name");
    for (const Case& c : cases) {
      d.SetText(CLstRVar::kEntry, c.typed);
      EXPECT_EQ(d.Text(CLstRVar::kField), c.field) << "typed '" << c.typed << "'";
    }
    Choose(d, "Account Entry", "Entry Amount");
    EXPECT_EQ(d.Text(CLstRVar::kEntryLabel), "Account Entry Number : ");
    d.SetText(CLstRVar::kEntry, "7");
    d.Click(CLstRVar::kOnlyCr);
    EXPECT_EQ(d.Text(CLstRVar::kField), "{aei=7|fmt=cr|amt}");
    d.Click(ui::kIdCancel);
  });
  std::string text = "unchanged";
  EXPECT_FALSE(printing::InsertVariable(3, text));
  EXPECT_EQ(text, "unchanged");
}

TEST_F(LstRVarTest, CustomFieldNameOrQuestionMarks) {
  script.Expect(324, [&](DialogDriver& d) {
    Choose(d, "Voucher", "Voucher Custom Field");
    EXPECT_TRUE(d.dialog().IsVisible(CLstRVar::kCusName));
    EXPECT_TRUE(d.dialog().IsVisible(CLstRVar::kCusSelect));
    EXPECT_FALSE(d.dialog().IsVisible(CLstRVar::kEntry)) << "vouchers have no entry number";
    EXPECT_EQ(d.Text(CLstRVar::kField), "{cusfld=???|vCus}");
    d.SetText(CLstRVar::kCusName, "Weight");
    EXPECT_EQ(d.Text(CLstRVar::kField), "{cusfld=Weight|vCus}");
    Choose(d, "Voucher", "Remark");
    EXPECT_FALSE(d.dialog().IsVisible(CLstRVar::kCusName));
    Choose(d, "Voucher", "Voucher Custom Field");
    d.Click(ui::kIdOk);
  });
  std::string text;
  ASSERT_TRUE(printing::InsertVariable(2, text));
  EXPECT_EQ(text, "{cusfld=Weight|vCus}");
}

TEST_F(LstRVarTest, FlagsChooseTheCategoriesAndEntryNumbers) {
  struct Case {
    int flags;
    std::vector<std::string> categories;
  } cases[] = {
      {0x11, {"Company", "Other Variables"}},
      {0x21, {"Company", "Other Variables", "Party Information"}},
      {3,
       {"Company", "Account Entry", "Item Entry", "Voucher", "Other Variables", "Party Information",
        "Computed Variables"}},
  };
  for (const Case& c : cases) {
    script.Expect(324, [&](DialogDriver& d) {
      EXPECT_EQ(Categories(d), c.categories) << "flags " << c.flags;
      EXPECT_EQ(d.Text(CLstRVar::kField), "{cname}");
      d.Click(ui::kIdCancel);
    });
    CLstRVar dlg(c.flags);
    EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  }
  script.Expect(324, [&](DialogDriver& d) {
    Choose(d, "Item Entry", "Quantity");
    EXPECT_FALSE(d.dialog().IsVisible(CLstRVar::kEntry));
    EXPECT_EQ(d.Text(CLstRVar::kField), "{qty}");
    Choose(d, "Account Entry", "Entry Amount");
    EXPECT_TRUE(d.dialog().IsVisible(CLstRVar::kEntry)) << "bit 8 leaves account entries";
    d.Click(ui::kIdCancel);
  });
  CLstRVar dlg(2 | CLstRVar::kNoItemEntry);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

TEST_F(LstRVarTest, AmountGroupsShownOnlyForAmounts) {
  script.Expect(324, [&](DialogDriver& d) {
    Choose(d, "Item Entry", "Item Name");
    for (int id : {CLstRVar::kAmountGroup, CLstRVar::kDigitsGroup, CLstRVar::kWithCrDr, CLstRVar::kDigits4})
      EXPECT_FALSE(d.dialog().IsVisible(id)) << id;
    EXPECT_EQ(d.Text(CLstRVar::kField), "{iei=??|iName}");
    Choose(d, "Computed Variables", "Computed Variable 'Z'");
    for (int id : {CLstRVar::kAmountGroup, CLstRVar::kDigitsGroup, CLstRVar::kWithCrDr, CLstRVar::kDigits4})
      EXPECT_TRUE(d.dialog().IsVisible(id)) << id;
    d.Click(CLstRVar::kOnlyDr);
    EXPECT_EQ(d.Text(CLstRVar::kField), "{fmt=dr|z}");
    d.Click(ui::kIdCancel);
  });
  CLstRVar dlg(3);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

}  // namespace
