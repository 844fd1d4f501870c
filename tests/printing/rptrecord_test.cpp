// The report record and the start sequence of a script's report.
#include <gtest/gtest.h>

#include "platform/sys/fs.h"
#include "printing/rptrecord.h"
#include "tests/printing/report_fixture.h"

namespace {

using namespace report_testing;
using printing::RptRecord;

// A record holds at most nineteen columns and ten options. An addition past the limit is refused,
// with false for a column and -1 for an option, while an accepted option returns its index.
TEST(RptRecordTest, LimitsOfColumnsAndOptions) {
  RptRecord r;
  for (int i = 0; i < 19; ++i) EXPECT_TRUE(r.AddColumn("c" + std::to_string(i), 5, false, i));
  EXPECT_FALSE(r.AddColumn("twentieth", 5, false, 19));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.AddOption("o", i % 2 == 1), i);
  EXPECT_EQ(r.AddOption("eleventh", true), -1);
  EXPECT_TRUE(r.GetOption(1));
  EXPECT_FALSE(r.GetOption(0));
  EXPECT_FALSE(r.GetOption(10));  // n equal to the count
  EXPECT_FALSE(r.GetOption(-1));
  // The list is already full, so this addition is refused too; the length limit is therefore tried
  // on fresh records.
  r.AddOption("x", true);
  EXPECT_EQ(RptRecord().AddOption(std::string(60, 'n'), false), 0);
  RptRecord o;
  o.AddOption(std::string(60, 'n'), false);
  // Text of 60 characters is accepted but cut to 50.
  EXPECT_EQ(o.options[0].text.size(), 50u);
  // The reset empties the definitions as well as the count, so a full record takes columns again.
  r.ResetColumns();
  EXPECT_EQ(r.defCount, 0);
  EXPECT_TRUE(r.defined[0].title.empty());
  EXPECT_TRUE(r.AddColumn("again", 5, false, 0));
}

TEST(RptRecordTest, ChosenColumnsAndTheirIndexes) {
  RptRecord r;
  r.AddColumn("A", 10, false, 0);
  r.AddColumn("B", 8, true, 1);
  r.AddColumn("C", 6, false, 2);
  r.ChooseColumns({true, false, true});
  EXPECT_EQ(r.printedCount, 2);
  EXPECT_EQ(r.defined[0].printed, 0);
  EXPECT_EQ(r.defined[1].printed, -1);
  EXPECT_EQ(r.defined[2].printed, 1);
  EXPECT_EQ(r.printed[1].title, "C");
  // One character for the left rule, then each chosen column's width plus one for the rule after
  // it: 10 + 1 and 6 + 1. B is not counted.
  EXPECT_EQ(r.NeededWidth(), 1 + 11 + 7);
  r.PrintAllColumns();
  EXPECT_EQ(r.printedCount, 3);
  // Texts are padded or cut to the column width, on the left for a right-aligned column, and
  // joined without separators.
  EXPECT_EQ(r.LineText({"abc", "12", "toolongtext"}), "abc       " "      12" "toolon");
}

class StartReportTest : public ReportFixture {
 protected:
  // Needs 1 + 31 + 21 + 21 = 74 characters.
  RptRecord Wide() {
    RptRecord r;
    r.AddColumn("Account", 30, false, 0);
    r.AddColumn("Debit", 20, true, 1);
    r.AddColumn("Credit", 20, true, 2);
    r.PrintAllColumns();
    return r;
  }
};

TEST_F(StartReportTest, ColumnsTooWideForNormalPrintStartCompressed) {
  RptRecord r = Wide();  // needs 74, 71 fit uncompressed
  host.ExpectNotes(false);
  ASSERT_EQ(printing::StartReport(rep, r, false), 1);
  EXPECT_TRUE(rep.Started());
  EXPECT_TRUE(rep.Compressed());
  EXPECT_EQ(rep.GetColumnsPerLine(), 120);
  // The columns take 73 with their rules, leaving 46 to share among three; the total still reaches
  // 120 - 1, so the remainder is handed out too.
  EXPECT_EQ(rep.TotalWidth(), 119);  // widened to the compressed page
  rep.End();
}

TEST_F(StartReportTest, ColumnsThatNeverFitGive1358AndNoReport) {
  // StartReport is given no format, so the change goes into the printer's own format 0, not the
  // fixture's fmt.
  rep.GetFormat(0).colMode = 0;
  RptRecord r = Wide();
  host.ExpectMessage(printing::kMsgReportTooWide);
  EXPECT_EQ(printing::StartReport(rep, r, false), 0);
  EXPECT_FALSE(rep.Started());
}

// The script fills the line data in the columns' data widths, so that
// widened columns still print their own texts.
TEST_F(StartReportTest, WidenedColumnsPrintTheirOwnTexts) {
  printing::RptFormat& f = rep.GetFormat(0);
  f.bands[0].count = f.bands[1].count = f.bands[2].count = 0;
  f.top = f.bottom = 0;
  f.pageLen = -1;
  RptRecord r;
  r.AddColumn("Name", 10, false, 0);
  r.AddColumn("Amount", 10, true, 1);
  r.PrintAllColumns();
  host.ExpectNotes(true);
  ASSERT_EQ(printing::StartReport(rep, r, false), 1);
  // Each column grows by (70 - 22) / 2 = 24.
  ASSERT_EQ(r.printed[0].width, 34);  // total 71 - 1 = 70 = 2 x (34 + 1)
  // LineText still gives 10 + 10 characters here; the printer slices them by data width before
  // padding to 34.
  rep.WriteLine(r.LineText({"Cash", "100.00"}), printing::kLineData, nullptr, 0);
  rep.End();
  EXPECT_EQ(Printed(), Row(' ' + Left("Cash", 34) + ' ' + Right("100.00", 34) + ' '));
}

TEST_F(StartReportTest, NoColumnsPrintOnlyTheRuleCharacter) {
  printing::RptFormat& f = rep.GetFormat(0);
  f.bands[0].count = f.bands[1].count = f.bands[2].count = 0;
  f.top = f.bottom = 0;
  f.pageLen = -1;
  RptRecord r = Wide();
  // Defined columns with none chosen are still a valid report, so the start succeeds.
  r.ChooseColumns({false, false, false});
  host.ExpectNotes(true);
  ASSERT_EQ(printing::StartReport(rep, r, false), 1);
  EXPECT_EQ(rep.TotalWidth(), 0);
  rep.WriteLine("", printing::kLineData, nullptr, 0);
  rep.End();
  EXPECT_EQ(Printed(), Row(" "));  // style 2: no vertical rules, a blank
}

}  // namespace
