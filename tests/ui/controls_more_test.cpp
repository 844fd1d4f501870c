// Spin boxes, sliders, owner-drawn controls and list cells, per-control
// fonts and property-sheet pages, driven by id.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// The tab control runs from y 7 to 127 and the other controls start at 132 or below, so the pages
// put into it cover none of them.
const char* kSheet = R"(dialog 9961 "Sheet" 260 170
tab       101   7   7 246 120 ""
spin      102   7 132  40  12 ""
slider    103  52 132  80  12 ""
owner     104 140 132  40  20 ""
listview  105 190 132  60  30 ""
button      1 150 150  50  14 "OK"
)";
const char* kPage = R"(dialog 9962 "Page" 230 90
edit      201  10  10 100  12 ""
)";

// Both layouts must be registered before the Dialog objects are built from their ids. The lambdas
// capture the counters by reference: they change during the modal run and are checked after
// DoModal has returned.
TEST(ControlsMoreTest, SpinSliderOwnerCellsAndPages) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kSheet));
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kPage));
  ModalScript script;
  ui::Dialog sheet(9961);
  ui::Dialog page1(9962), page2(9962);
  testing_support::TempDir dir;
  int painted = 0, cells = 0, clicks = 0, changes = 0;
  sheet.OnClick(104, [&] { ++clicks; });
  sheet.On(102, ui::kEnChange, [&] { ++changes; });
  // Queued before DoModal, which does not return until this answer clicks OK.
  script.Expect(9961, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    g.SetRange(102, 1, 12);
    g.SetPos(102, 20);
    EXPECT_EQ(g.GetPos(102), 12);  // kept inside the range
    EXPECT_EQ(changes, 0);          // the program's own change raises nothing
    g.SetRange(103, 0, 50);
    g.SetPos(103, 25);
    EXPECT_EQ(g.GetPos(103), 25);
    g.SetOwnerDraw(104, [&](ui::DC& dc, const ui::Rect& r) {
      ++painted;
      dc.FillSolid(r, ui::Rgb(0, 128, 0));
    });
    g.AddColumn(105, "Name", 100);
    g.AddRow(105, {"Cash"});
    g.SetCellPainter(105, [&](ui::DC& dc, const ui::Dialog::CellDraw& cell) {
      ++cells;
      EXPECT_EQ(cell.text, "Cash");
      dc.FillSolid(cell.cell, ui::Rgb(255, 255, 255));
    });
    g.SetCtrlFont(105, ui::Font("Liberation Sans", -16, 700));
    g.AddPage(101, "&General", page1);
    g.AddPage(101, "&Printing", page2);
    EXPECT_EQ(g.GetPageCount(101), 2);
    // Pages count from 0, so 1 picks page2, the second one added.
    g.SetCurPage(101, 1);
    EXPECT_EQ(g.GetCurPage(101), 1);
    page2.SetText(201, "on page two");
    EXPECT_EQ(page2.GetText(201), "on page two");
    EXPECT_TRUE(d.Render(dir / "sheet.png"));  // draws every control once
    d.Click(1);
  });
  sheet.DoModal();
  page1.DestroyPanel();
  page2.DestroyPanel();
  // Only a lower bound, since a control may be repainted more than once; the Render call in the
  // answer is the draw this relies on.
  EXPECT_GT(painted, 0);
  EXPECT_GT(cells, 0);
  EXPECT_EQ(clicks, 0);
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
}

}  // namespace
