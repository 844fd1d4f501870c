// The Filters and Filter Condition dialogs: sets with conditions move to the
// front on OK, five conditions fill a set, the paired voucher boxes keep one
// checked, and the condition dialog's refusals and stored flags.
#include <gtest/gtest.h>

#include "browsers/ui/brfilterdlg.h"
#include "core/values/company_context.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace browsers;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// The members are built anew for each test: the columns offered, the host that stands in for the
// user's surroundings, and the script that plays the user's part.
class BrFilterDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    core::CompanyCtx().decimals = 2;
    // A condition stores its column as an index into this list: Narration is 2, Amount 3 and
    // Number 4. The dialog's own list is shorter, so its row numbers differ from these.
    const struct {
      int type;
      const char* title;
      uint32_t flags;
    } spec[] = {{7, "Id", kColInternal}, {4, "Date", 0}, {0, "Narration", 0}, {9, "Amount", 0}, {6, "Number", 0}};
    for (const auto& s : spec) {
      BrCol c;
      c.type = s.type;
      c.title = s.title;
      c.flags = s.flags;
      cols.push_back(c);
    }
  }
  // A script still pending means that a dialog the test expected never opened, which the checks
  // inside that script could not report.
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  // Builds a condition on Narration with operator 0, the first entry of the operator list.
  static FilterCond Text(const char* text) {
    FilterCond c;
    c.column = 2;
    c.op = 0;
    c.text = text;
    return c;
  }

  std::vector<BrCol> cols;
  testing_support::ScriptedHost host;
  ModalScript script;
};

TEST_F(BrFilterDlgTest, SetsOneAndThreeBecomeOneAndTwo) {
  FilterBlock block;
  block.sets[0].conds[0] = Text("Rent");
  block.sets[0].condCount = 1;
  // The second set stays empty, so the condition counts are 1, 0 and 2. OK must close the gap and
  // leave 1, 2 and 0.
  block.sets[2].conds[0] = Text("Salary");
  block.sets[2].conds[1] = Text("Bonus");
  block.sets[2].condCount = 2;
  block.sets[2].anyCond = 1;
  uint32_t vouSel = 0;
  script.Expect(204, [&](DialogDriver& d) {
    // The list shows only the chosen set, one condition here and two after the switch to set 3.
    EXPECT_EQ(d.dialog().GetCount(1004), 1);
    EXPECT_TRUE(d.dialog().IsVisible(1941)) << "set 3 has conditions";
    EXPECT_FALSE(d.dialog().IsVisible(1940));
    EXPECT_FALSE(d.dialog().IsEnabled(1404)) << "not a voucher browser";
    d.Click(1936);  // Set 3
    EXPECT_EQ(d.dialog().GetCount(1004), 2);
    EXPECT_EQ(d.dialog().GetCheckedRadio(1292, 1293), 1293);
    d.Click(ui::kIdOk);
  });
  CBrFilterDlg dlg(block, cols, vouSel, false);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(block.setCount, 2);
  EXPECT_EQ(block.sets[1].condCount, 2);
  EXPECT_EQ(block.sets[1].conds[1].text, "Bonus");
  // The any/all choice has to travel with the conditions, or the moved set would select other
  // rows.
  EXPECT_EQ(block.sets[1].anyCond, 1);
  EXPECT_EQ(block.sets[2].condCount, 0) << "the moved set's old place is emptied";
}

TEST_F(BrFilterDlgTest, AddStopsAtFiveAndTheVoucherBoxesStayPaired) {
  FilterBlock block;
  for (int i = 0; i < 4; ++i) block.sets[0].conds[size_t(i)] = Text("x");
  block.sets[0].condCount = 4;
  uint32_t vouSel = 0;
  // The click on 1013 opens the condition dialog inside this script and returns after that dialog
  // has ended, so the count can be checked on the next line. Its own script, queued below, must
  // also be in place before DoModal.
  script.Expect(204, [&](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(1013));
    d.Click(1013);  // the fifth condition
    EXPECT_EQ(d.dialog().GetCount(1004), 5);
    EXPECT_FALSE(d.dialog().IsEnabled(1013)) << "five fill a set";
    EXPECT_EQ(d.dialog().GetCheck(1404), 1);
    EXPECT_EQ(d.dialog().GetCheck(1405), 0);
    d.Click(1404);  // posted off: unposted comes on
    EXPECT_EQ(d.dialog().GetCheck(1405), 1);
    d.Click(1405);  // unposted off: posted comes back
    EXPECT_EQ(d.dialog().GetCheck(1404), 1);
    d.Click(1670);  // audited off
    d.Click(ui::kIdOk);
  });
  script.Expect(137, [&](DialogDriver& d) {
    // Date and internal columns are not offered.
    ASSERT_EQ(d.dialog().GetCount(1281), 3);
    EXPECT_EQ(d.dialog().GetItemText(1281, 0), "Narration");
    // This operator needs no text, so OK is accepted with the text box empty. The stored op is the
    // row number, 6.
    d.Select(1004, 6);  // Is Empty
    d.Click(ui::kIdOk);
  });
  CBrFilterDlg dlg(block, cols, vouSel, true);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(block.sets[0].condCount, 5);
  EXPECT_EQ(block.sets[0].conds[4].op, 6);
  EXPECT_EQ(block.sets[0].conds[4].text, "");
  EXPECT_EQ(block.setCount, 1);
  EXPECT_EQ(vouSel, 0x8u) << "posted shown again, unposted not, audited not";
}

TEST_F(BrFilterDlgTest, ConditionRefusalsAndAmountSides) {
  FilterCond c;
  // -1 is no index into cols, so the condition starts without a column.
  c.column = -1;
  script.Expect(137, [&](DialogDriver& d) {
    d.Select(1004, 0);  // Has, with no text: refused
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    // Id and Date are left out of the list, which makes row 1 the Amount column, stored as column
    // 3. Choosing it also replaces the text operators with the five for amounts.
    d.Select(1281, 1);  // Amount
    EXPECT_EQ(d.dialog().GetCount(1004), 5);
    EXPECT_TRUE(d.dialog().IsVisible(1031));
    d.Select(1004, 3);
    d.SetText(1029, "500");
    d.Click(1031);  // credit amounts not shown
    d.Click(ui::kIdOk);
  });
  CBrCondDlg dlg(c, cols);
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(c.column, 3);
  EXPECT_EQ(c.op, 3);
  // With the credit box cleared, only the bit of the other side is left.
  EXPECT_EQ(c.amtFlags, 1u);
  EXPECT_DOUBLE_EQ(c.amount, 500);
}

}  // namespace
