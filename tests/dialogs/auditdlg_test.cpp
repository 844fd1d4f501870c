// The Company Usage dialog, and the trail entries every dialog leaves.
#include <gtest/gtest.h>

#include "core/store/actlog.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/sys.h"
#include "dialogs/auditdlg.h"
#include "dialogs/msgdlg.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

core::AudSlot Period(const char* user, int32_t duration, int32_t added, int32_t deleted, int32_t edited) {
  core::AudSlot s;
  s.user = user;
  s.computer = "DESK";
  s.start = 1700000000;  // Wed Nov 15 03:43:20 2023 in Asia/Kolkata
  s.duration = duration;
  s.added = added;
  s.deleted = deleted;
  s.edited = edited;
  return s;
}

TEST(AuditDlgTest, CellsAndTotal) {
  EXPECT_EQ(dialogs::CShowAuditDlg::RowCells(Period("ADMIN", 3725, 4, 0, 12)),
            (std::vector<std::string>{"ADMIN", "DESK", "Wed Nov 15 03:43:20 2023", "1:02:05", "4", "", "12"}));
  EXPECT_EQ(dialogs::CShowAuditDlg::TotalText({Period("a", 3600, 0, 0, 0), Period("b", 59, 0, 0, 0)}),
            "2 Entries, 1:00:59");
  EXPECT_EQ(dialogs::CShowAuditDlg::TotalText({}), "0 Entries, 0:00:00");
}

TEST(AuditDlgTest, ListsTheNewestPeriodFirst) {
  ui::EnsureApplication();
  ModalScript script;
  dialogs::CShowAuditDlg dlg({Period("first", 10, 0, 0, 0), Period("second", 20, 0, 0, 0), Period("third", 30, 0, 0, 0)});
  script.Expect(189, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_EQ(g.GetWindowText(), "Company Usage");
    ASSERT_EQ(g.GetRowCount(1004), 3);
    EXPECT_EQ(g.GetCell(1004, 0, 0), "third");
    EXPECT_EQ(g.GetCell(1004, 2, 0), "first");
    EXPECT_EQ(d.Text(1044), "3 Entries, 0:01:00");
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_TRUE(script.Failures().empty());
}

// The widths are given in characters; they were taken as percentages of the
// list's width, so the columns did not follow the font.
TEST(AuditDlgTest, ColumnWidthsAreCharactersOfTheListFont) {
  ui::EnsureApplication();
  ModalScript script;
  dialogs::CShowAuditDlg dlg({Period("first", 10, 0, 0, 0)});
  script.Expect(189, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    // The dialog font, 8-point Liberation Sans, averages about 5 pixels a character.
    const int average = g.AverageCharWidth(1004);
    EXPECT_GE(average, 3);
    EXPECT_LE(average, 8);
    const int chars[] = {18, 17, 25, 10, 10, 10, 10};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(g.GetColumnWidth(1004, c), chars[c] * average) << "column " << c;
    // 100 characters in all fit the list beside its scroll bar.
    EXPECT_LE(100 * average + ui::ScrollBarWidth(), g.CtrlRect(1004).Width());
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_TRUE(script.Failures().empty());
}

class LongCaption : public dialogs::CRtfMsgDlg {
 public:
  LongCaption() : dialogs::CRtfMsgDlg("text", false, std::string(250, 'c')) {}
};

TEST(AuditDlgTest, EveryDialogLeavesAnOpeningAndAClosingTrailEntry) {
  ui::EnsureApplication();
  core::ActLog().Clear();
  ModalScript script;
  LongCaption dlg;
  script.Expect(255, [](DialogDriver& d) { d.Click(1); });
  dlg.DoModal();
  std::string trail = core::ActLog().Print();
  std::string caption(100, 'c');  // the trail keeps 100 characters of it
  EXPECT_NE(trail.find("EndDlg         255  " + caption + "%0d%0A\n"), std::string::npos) << trail;
  EXPECT_NE(trail.find("InitDlg        255  " + caption + "%0d%0A\n"), std::string::npos) << trail;
  EXPECT_LT(trail.find("EndDlg"), trail.find("InitDlg"));  // newest first
  EXPECT_EQ(core::ActLog().Depth(), 0);
}

}  // namespace
