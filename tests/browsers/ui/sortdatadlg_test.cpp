// Sort Data: the column lists, the "<None>" chain and a column chosen twice.
#include <gtest/gtest.h>

#include "browsers/ui/sortdatadlg.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/scripted_host.h"

namespace {

using browsers::BrCol;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Runs the sort dialog under a scripted modal loop and checks the keys it leaves in def.sortKeys.
// A test seeds def, queues a lambda for dialog 358 and then calls DoModal, which plays the lambda
// while the dialog is open. The script must therefore be queued first, and the stored keys are
// read after DoModal returns. Order() gives out pointers into the fixture's cols, which outlive
// the dialog.
class SortDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    const char* titles[] = {"Id", "Account", "Account Group", "Balance"};
    for (int i = 0; i < 4; ++i) {
      cols[i].title = titles[i];
      // Column 0 is internal and stays unlisted. "<None>" takes entry 0 in its place, so list
      // entry 3 is column 3, "Balance".
      cols[i].flags = i == 0 ? uint32_t(browsers::kColInternal) : 0u;
    }
  }
  std::vector<const BrCol*> Order() { return {&cols[0], &cols[1], &cols[2], &cols[3]}; }

  BrCol cols[4];
  browsers::BrDef def;
  testing_support::ScriptedHost host;
  ModalScript script;
};

TEST_F(SortDataTest, ListsVisibleColumnsAndStoresTheKeys) {
  // Column 3 with ascending 0, which the dialog shows as a checked box 2062.
  def.sortKeys[0] = {3, 0};
  script.Expect(358, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetCount(2061), 4);  // "<None>" and three columns
    EXPECT_EQ(d.dialog().GetItemText(2061, 0), "<None>");
    EXPECT_EQ(d.dialog().GetItemText(2061, 3), "Balance");
    EXPECT_EQ(d.dialog().GetCurSel(2061), 3);
    EXPECT_EQ(d.dialog().GetCheck(2062), 1);
    EXPECT_TRUE(d.dialog().IsEnabled(2063));
    EXPECT_FALSE(d.dialog().IsEnabled(2065));  // the second key is "<None>"
    d.Select(2063, 1);
    EXPECT_TRUE(d.dialog().IsEnabled(2065));
    d.Click(1);
  });
  browsers::CSortDataDlg dlg(def, Order());
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(def.sortKeys[0].column, 3);
  EXPECT_EQ(def.sortKeys[0].ascending, 0);
  EXPECT_EQ(def.sortKeys[1].column, 1);
  // Box 2064 was never touched, so the new second key comes out ascending.
  EXPECT_EQ(def.sortKeys[1].ascending, 1);
  EXPECT_EQ(def.sortKeys[2].column, -1);
}

TEST_F(SortDataTest, AColumnChosenTwiceIsRefusedAndNoneFirstCannotBeConfirmed) {
  host.ExpectMessage(1421);
  script.Expect(358, [](DialogDriver& d) {
    d.Select(2061, 2);
    d.Select(2063, 2);
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    d.Select(2061, 0);  // "<None>" first: the rest goes off with OK
    EXPECT_EQ(d.dialog().GetCurSel(2063), 0);
    EXPECT_FALSE(d.dialog().IsEnabled(2063));
    EXPECT_FALSE(d.dialog().IsEnabled(ui::kIdOk));
    d.Click(2);
  });
  browsers::CSortDataDlg dlg(def, Order());
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(def.sortKeys[0].column, -1);
}

TEST_F(SortDataTest, AKeyOnAShorterTitleShowsAtTheFirstEntryItBegins) {
  def.sortKeys[0] = {2, 1};  // "Account Group" is listed after "Account"
  // Entry 1 now begins with the key's title "Account Group", so it is selected ahead of the exact
  // match at entry 2.
  cols[1].title = "Account Group Name";
  script.Expect(358, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCurSel(2061), 1);
    d.Click(2);
  });
  browsers::CSortDataDlg dlg(def, Order());
  dlg.DoModal();
}

}  // namespace
