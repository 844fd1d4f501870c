// Insert Variable: the field text built from the choices, entry numbers out
// of range, the categories each caller's flags offer and the options shown
// only for the variables they apply to.
#include <gtest/gtest.h>

#include "ids/dialogs/printing.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/lstrvar.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using printing::CLstRVar;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Each test queues a script before it opens the dialog; the script then runs inside DoModal or
// InsertVariable, drives the controls and ends the dialog with OK or Cancel. The scripts capture
// the test's locals by reference, so those locals must outlive the modal call.
class LstRVarTest : public testing_support::ModalDialogTest {
 protected:
  // Selects the category and variable by their shown texts.
  static void Choose(DialogDriver& d, const std::string& category, const std::string& variable) {
    ui::Dialog& dlg = d.dialog();
    // The category is found by prefix, searching from the top of the list (-1), while the variable
    // below must match in full, so a longer text with the same start cannot be taken for it.
    int cat = dlg.FindStringPrefix(dlgid::lst_r_var::Categories, -1, category);
    // A fatal failure here leaves only Choose; the calling script runs on, so later mismatches may
    // just follow from this one.
    ASSERT_GE(cat, 0) << category;
    // This has to come before the loop, which reads the variables listed for the selected
    // category.
    d.Select(dlgid::lst_r_var::Categories, cat);
    for (int i = 0; i < dlg.GetCount(dlgid::lst_r_var::Variables); ++i) {
      if (dlg.GetItemText(dlgid::lst_r_var::Variables, i) == variable) {
        d.Select(dlgid::lst_r_var::Variables, i);
        return;
      }
    }
    FAIL() << variable;
  }
  static std::vector<std::string> Categories(DialogDriver& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.dialog().GetCount(dlgid::lst_r_var::Categories); ++i)
      out.push_back(d.dialog().GetItemText(dlgid::lst_r_var::Categories, i));
    return out;
  }
};

TEST_F(LstRVarTest, QuantityWithEntryUnformattedAndTwoDigits) {
  script.Expect(324, [&](DialogDriver& d) {
    // Both choices being on at once shows that they belong to separate groups, one for the amount
    // format and one for the digits. They are the defaults, which write no tag.
    EXPECT_EQ(d.dialog().GetCheck(dlgid::lst_r_var::WithCrDr), 1);
    EXPECT_EQ(d.dialog().GetCheck(dlgid::lst_r_var::Currency), 1);
    Choose(d, "Item Entry", "Quantity");
    EXPECT_TRUE(d.dialog().IsVisible(dlgid::lst_r_var::Entry));
    EXPECT_EQ(d.Text(dlgid::lst_r_var::EntryLabel), "Item Entry Number : ");
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::lst_r_var::UnitDigits)) << "quantity takes the unit's digits";
    d.SetText(dlgid::lst_r_var::Entry, "2");
    d.Click(dlgid::lst_r_var::WithoutCrDr);
    d.Click(1993);  // 2 digits
    EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{iei=2|fmt=u|dig=2|qty}");
    d.Click(dlgid::lst_r_var::UnitDigits);
    d.Click(dlgid::lst_r_var::Words);
    // UnitDigits was clicked before Words, yet fmt still comes before dig: the order of the tags
    // does not follow the order of the clicks.
    EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{iei=2|fmt=w|dig=u|qty}");
    Choose(d, "Item Entry", "Rate");
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::lst_r_var::UnitDigits));
    d.Click(dlgid::lst_r_var::WithCrDr);
    d.Click(dlgid::lst_r_var::Currency);
    // Clicking Currency replaces the UnitDigits choice and WithCrDr replaces Words, so both tags
    // drop out. Entry 2 was typed for Quantity and is kept for Rate.
    EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{iei=2|rate}") << "the default choices add nothing";
    d.Click(ui::kIdOk);
  });
  std::string text;
  // The script above runs during this call. OK makes it return true and hands back the field as
  // last shown.
  ASSERT_TRUE(printing::InsertVariable(3, text));
  EXPECT_EQ(text, "{iei=2|rate}");
}

TEST_F(LstRVarTest, EntryNumbersOutOfRangeWriteQuestionMarks) {
  struct Case {
    const char* typed;
    // The accepted range is 1 to 500, both ends included. 0, 501, letters and an empty entry each
    // give two question marks instead of a number.
    const char* field;
  } cases[] = {{"0", "{iei=??|iName}"}, {"501", "{iei=??|iName}"}, {"ab", "{iei=??|iName}"},
               {"", "{iei=??|iName}"},  {"500", "{iei=500|iName}"}, {"1", "{iei=1|iName}"}};
  script.Expect(324, [&](DialogDriver& d) {
    Choose(d, "Item Entry", "Item Name");
    // The cases share one open dialog, so the valid numbers at the end also show that the field
    // recovers after bad input.
    for (const Case& c : cases) {
      d.SetText(dlgid::lst_r_var::Entry, c.typed);
      EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), c.field) << "typed '" << c.typed << "'";
    }
    Choose(d, "Account Entry", "Entry Amount");
    EXPECT_EQ(d.Text(dlgid::lst_r_var::EntryLabel), "Account Entry Number : ");
    d.SetText(dlgid::lst_r_var::Entry, "7");
    d.Click(dlgid::lst_r_var::OnlyCr);
    // Account entries are tagged aei where item entries use iei, and the default digits again add
    // nothing.
    EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{aei=7|fmt=cr|amt}");
    d.Click(ui::kIdCancel);
  });
  // A text that is not empty to begin with makes any write on Cancel visible.
  std::string text = "unchanged";
  EXPECT_FALSE(printing::InsertVariable(3, text));
  EXPECT_EQ(text, "unchanged");
}

TEST_F(LstRVarTest, CustomFieldNameOrQuestionMarks) {
  script.Expect(324, [&](DialogDriver& d) {
    Choose(d, "Voucher", "Voucher Custom Field");
    EXPECT_TRUE(d.dialog().IsVisible(dlgid::lst_r_var::CusName));
    EXPECT_TRUE(d.dialog().IsVisible(dlgid::lst_r_var::CusSelect));
    EXPECT_FALSE(d.dialog().IsVisible(dlgid::lst_r_var::Entry)) << "vouchers have no entry number";
    // A missing custom field name is written as three question marks, unlike the two for an entry
    // number.
    EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{cusfld=???|vCus}");
    d.SetText(dlgid::lst_r_var::CusName, "Weight");
    EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{cusfld=Weight|vCus}");
    Choose(d, "Voucher", "Remark");
    EXPECT_FALSE(d.dialog().IsVisible(dlgid::lst_r_var::CusName));
    // The name is not typed again: OK returns Weight, so the text survives while its control is
    // hidden.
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
  // Each round queues one script and opens one dialog, so the script always meets the flags of its
  // own case.
  for (const Case& c : cases) {
    script.Expect(324, [&](DialogDriver& d) {
      // A failure prints the flags in decimal: 0x11 appears as 17 and 0x21 as 33.
      EXPECT_EQ(Categories(d), c.categories) << "flags " << c.flags;
      // Nothing has been selected by the script yet, so the dialog must open with a variable
      // already chosen.
      EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{cname}");
      d.Click(ui::kIdCancel);
    });
    CLstRVar dlg(c.flags);
    EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  }
  script.Expect(324, [&](DialogDriver& d) {
    Choose(d, "Item Entry", "Quantity");
    EXPECT_FALSE(d.dialog().IsVisible(dlgid::lst_r_var::Entry));
    // With the entry number hidden the field has no iei tag at all, not even the question marks.
    EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{qty}");
    Choose(d, "Account Entry", "Entry Amount");
    EXPECT_TRUE(d.dialog().IsVisible(dlgid::lst_r_var::Entry)) << "bit 8 leaves account entries";
    d.Click(ui::kIdCancel);
  });
  // The flag is combined with 2 and takes the entry number from item variables only; the
  // categories themselves can still be chosen.
  CLstRVar dlg(2 | CLstRVar::kNoItemEntry);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

TEST_F(LstRVarTest, AmountGroupsShownOnlyForAmounts) {
  script.Expect(324, [&](DialogDriver& d) {
    Choose(d, "Item Entry", "Item Name");
    for (int id : {dlgid::lst_r_var::AmountGroup, dlgid::lst_r_var::DigitsGroup, dlgid::lst_r_var::WithCrDr, dlgid::lst_r_var::Digits4})
      EXPECT_FALSE(d.dialog().IsVisible(id)) << id;
    EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{iei=??|iName}");
    Choose(d, "Computed Variables", "Computed Variable 'Z'");
    for (int id : {dlgid::lst_r_var::AmountGroup, dlgid::lst_r_var::DigitsGroup, dlgid::lst_r_var::WithCrDr, dlgid::lst_r_var::Digits4})
      EXPECT_TRUE(d.dialog().IsVisible(id)) << id;
    d.Click(dlgid::lst_r_var::OnlyDr);
    // A computed variable takes the amount options but has no entry number, so only fmt precedes
    // its name.
    EXPECT_EQ(d.Text(dlgid::lst_r_var::Field), "{fmt=dr|z}");
    d.Click(ui::kIdCancel);
  });
  CLstRVar dlg(3);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

}  // namespace
