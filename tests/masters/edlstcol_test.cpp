// Edit Columns: hiding, moving and naming a custom-field column.
#include "masters/edlstcol.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

// Drives the column editor through a scripted modal run that hides Balance, moves the custom field
// above it and retitles it, then checks that OK leaves the result in the caller's layout. Both
// scripts are queued before DoModal, because the click on 2006 opens dialog 338 while the script
// of 337 is still running.
TEST_F(MastersTest, EditColumnsHidesMovesAndNamesColumns) {
  std::vector<dialogs::ListColDef> defs = {{"Name", 40, false, false, false},
                                         {"Balance", 20, true, false, false},
                                         {"Custom Field 1", 20, false, false, true}};
  std::vector<dialogs::ListColLayout> layout = {{40, 0, 0, ""}, {20, 0, 1, ""}, {20, 0, 2, "Colour"}};
  masters::CEdLstCol dlg(defs, layout, 0x100000);
  script.Expect(337, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCell(1004, 2, 2), "Colour");
    EXPECT_FALSE(d.dialog().IsVisible(1451));  // "Name" takes no field
    d.Select(1004, 1);
    d.Click(1259);
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 0), "Hidden");
    EXPECT_EQ(d.Text(1259), "&Unhide");
    d.Select(1004, 2);
    EXPECT_TRUE(d.dialog().IsVisible(1451));
    EXPECT_EQ(d.Text(1451), "Colour");
    d.Click(1369);  // the custom field moves above Balance
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 1), "Custom Field 1");
    EXPECT_EQ(d.dialog().GetSelRow(1004), 1);
    d.Click(2006);
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 2), "Shade");
    d.Click(1);
  });
  script.Expect(338, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1451), "Colour");
    d.SetText(1451, "Shade");
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(layout[1].hidden, 1u);
  EXPECT_EQ(layout[2].title, "Shade");
  // The layout keeps the index order of the definitions, so layout[2] is still the custom field;
  // the move shows only in the order values, which started as 2 against 1.
  EXPECT_LT(layout[2].order, layout[1].order);
}

}  // namespace
}  // namespace masters_test
