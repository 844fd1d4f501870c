// Dialog data exchange over a running dialog's controls.
#include <gtest/gtest.h>

#include "core/values/dlgdata.h"
#include "core/values/listbox.h"
#include "platform/ui/app.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "dialogs/dlgcontrols.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Field 103 holds the Dr/Cr side of the amount in 102. Combo 104 gets its strings from the test
// body, while 108 is left for the exchange to fill from the account list.
const char* kLayout = R"(dialog 9941 "Fields" 220 140
edit      101  10  10 100  12 ""
edit      102  10  26  60  12 "" right
edit      103  75  26  20  12 ""
combo     104  10  42 100  60 "" droplist
check     105  10  60 100  10 "Bit 4"
check     106  10  72 100  10 "Flag"
edit      107  10  86  40  12 "" number
combo     108 120  10  90  60 "" droplist
button      1 160 120  50  14 "OK"
)";

TEST(DialogControlsTest, FieldsGoInAndComeBackThroughTheControls) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kLayout));
  core::ListboxServer accounts;
  accounts.Alloc(4);
  // The second argument is the id that the account field stores, so 7 stands for "Bank" whatever
  // row it is shown in.
  accounts.Add("Cash", 0);
  accounts.Add("Bank", 7);
  accounts.Add("Sales", 12);
  accounts.ShowAll();

  std::string name = "Office Rent";
  double amount = -1234.5;
  int32_t index = 1, flag = 1, number = 42, account = 7;
  uint32_t mask = 0x13;
  ModalScript script;
  ui::Dialog dlg(9941);
  // The script has to be queued before DoModal, which runs the lambda while the controls exist.
  script.Expect(9941, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    // The strings go in before the exchange because field 104 carries only an index, and index 1
    // needs a row to select.
    for (const char* s : {"Debit", "Credit", "Both"}) g.AddString(104, s);
    dialogs::DialogControls controls(g);
    core::SetDlgFields(controls, {core::DlgText(101, name, 8), core::DlgAmountDrCr(102, amount, 103, 2),
                                  core::DlgComboIndex(104, index), core::DlgBit(105, mask, 0x10),
                                  core::DlgCheck(106, flag), core::DlgNumber(107, number),
                                  core::DlgListId(108, account, &accounts)});
    EXPECT_EQ(d.Text(101), "Office ");  // limited to 7 characters
    // The sign moves to the companion field: -1234.5 shows as 1234.50 beside "Cr".
    EXPECT_EQ(d.Text(102), "1234.50");
    EXPECT_EQ(d.Text(103), "Cr");
    EXPECT_EQ(g.GetCurSel(104), 1);
    EXPECT_EQ(g.GetCheck(105), 1);
    EXPECT_EQ(d.Text(107), "42");
    EXPECT_EQ(g.GetCount(108), 3);
    EXPECT_EQ(d.Text(108), "Bank");

    d.SetText(101, "Rent");
    d.SetText(102, "99.999");
    d.SetText(103, "Dr");
    d.Select(104, 2);
    d.Click(105);  // clears bit 0x10 only
    d.Click(106);
    d.SetText(107, "17");
    d.Select(108, 2);
    // The same ids are bound to the same variables as above, and are read before button 1 ends the
    // dialog.
    core::GetDlgFields(controls, {core::DlgText(101, name, 8), core::DlgAmountDrCr(102, amount, 103, 2),
                                  core::DlgComboIndex(104, index), core::DlgBit(105, mask, 0x10),
                                  core::DlgCheck(106, flag), core::DlgNumber(107, number),
                                  core::DlgListId(108, account, &accounts)});
    d.Click(1);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(name, "Rent");
  // Rounding would have given 100.00 here.
  EXPECT_DOUBLE_EQ(amount, 99.99);  // cut to 2 decimals as typed amounts are, debit positive
  EXPECT_EQ(index, 2);
  // 0x13 without 0x10 leaves 0x03, so the bits that 105 does not own survive.
  EXPECT_EQ(mask, 0x03u);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(number, 17);
  // Row 2 is "Sales", which comes back as its id 12 and not as the row number.
  EXPECT_EQ(account, 12);
}

}  // namespace
