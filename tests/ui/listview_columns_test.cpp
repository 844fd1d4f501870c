// List view columns given in percent share the width the rows are drawn in:
// a vertical scroll bar takes its room from them, not from the last column.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

const char* kList = R"(dialog 9971 "Columns" 200 120
listview  101  10  10 180  80 ""
button      1  75  98  50  14 "OK"
)";

class Filled : public ui::Dialog {
 public:
  explicit Filled(int rows) : ui::Dialog(9971), rows_(rows) {}

 protected:
  bool OnInitDialog() override {
    AddColumn(101, "Name", 60);
    AddColumn(101, "Opening", 40, true);
    for (int r = 0; r < rows_; ++r) AddRow(101, {"Account " + std::to_string(r), "0.00"});
    return true;
  }

 private:
  int rows_;
};

// Sum of the column widths once the dialog shows with `rows` rows.
int ShownColumnsWidth(int rows, int* listWidth) {
  ModalScript script;
  Filled dlg(rows);
  int sum = -1;
  script.Expect(9971, [&](DialogDriver& d) {
    d.Pump();
    sum = d.dialog().GetColumnWidth(101, 0) + d.dialog().GetColumnWidth(101, 1);
    *listWidth = d.dialog().CtrlRect(101).right - d.dialog().CtrlRect(101).left;
    d.Click(1);
  });
  dlg.DoModal();
  return sum;
}

TEST(ListViewColumnsTest, LastColumnHiddenUnderVerticalScrollBar) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kList));
  int width = 0;
  int few = ShownColumnsWidth(2, &width);
  int many = ShownColumnsWidth(200, &width);
  ASSERT_GT(few, 0);
  // Without a scroll bar the columns fill the list (less its frame).
  EXPECT_GE(few, width - 8);
  EXPECT_LE(few, width);
  // With one they fit beside it: a scroll bar is at least 8 pixels wide.
  EXPECT_LE(many, few - 8);
}

// Percent widths that add up past 100 (the Outstanding Bills list asks for
// 135) ran the last columns off the list, with no scroll bar to reach them:
// they are fitted to the list, each keeping its share.
class Overfull : public ui::Dialog {
 public:
  Overfull() : ui::Dialog(9971) {}

 protected:
  bool OnInitDialog() override {
    for (int percent : {15, 15, 15, 15, 15, 20, 40}) AddColumn(101, "C" + std::to_string(percent), percent);
    AddRow(101, {"1", "2", "3", "4", "5", "6", "7"});
    return true;
  }
};

TEST(ListViewColumnsTest, PercentsAddingUpPast100FitTheList) {
  ui::EnsureApplication();
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(kList));
  ModalScript script;
  Overfull dlg;
  script.Expect(9971, [&](DialogDriver& d) {
    d.Pump();
    const int listWidth = d.dialog().CtrlRect(101).right - d.dialog().CtrlRect(101).left;
    int sum = 0;
    for (int c = 0; c < 7; ++c) sum += d.dialog().GetColumnWidth(101, c);
    EXPECT_LE(sum, listWidth);
    EXPECT_GE(sum, listWidth - 16);  // the frame and rounding
    EXPECT_GT(d.dialog().GetColumnWidth(101, 0), 0);
    EXPECT_NEAR(d.dialog().GetColumnWidth(101, 6), 40 * d.dialog().GetColumnWidth(101, 0) / 15, 3);
    d.Click(1);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Failures().empty());
}

}  // namespace
