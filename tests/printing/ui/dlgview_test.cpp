// View Report: the zoom limits, scrolling by half pages and columns within
// the report, the scroll box in steps of 100 records for long reports, the
// pages drawn from the view file, and ShowTextFile on a missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dialogs/keyroute.h"
#include "ids/dialogs/printing.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/ui/dlgview.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using printing::CDlgView;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// A view file of `pages` pages of `lines` text lines each, `cpl` characters a line.
std::string WriteViewFile(const std::string& path, int cpl, int pages, int lines, int& records) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  records = 0;
  auto put = [&](std::string rec) {
    // Pads or cuts each record to cpl + 2 bytes: the text width plus one border character on
    // either side. Records follow one another with no line ending, so the size given to
    // ShowTextFile must match, such as 82 for a cpl of 80.
    rec.resize(size_t(cpl + 2), ' ');
    std::fwrite(rec.data(), 1, rec.size(), f);
    // Border rows count as records too, so a page takes lines + 2 of them: 2 pages of 60 lines
    // give 2 * 62 = 124.
    ++records;
  };
  for (int p = 0; p < pages; ++p) {
    put("\xDA" + std::string(size_t(cpl), '\xC4') + "\xBF");
    for (int l = 0; l < lines; ++l) {
      std::string rec = "\xB3Page " + std::to_string(p + 1) + " line " + std::to_string(l + 1);
      // Fills up to cpl + 1 bytes, the left border included, so that the right border appended
      // next lands in the record's last byte.
      rec.resize(size_t(cpl + 1), ' ');
      put(rec + "\xDB");
    }
    put("\xC0" + std::string(size_t(cpl), '\xC4') + "\xD9");
  }
  // Closing flushes the buffered records, which must be on disk before the dialog reads the file.
  std::fclose(f);
  return path;
}

// The script that drives the dialogs comes from the base fixture. It is filled before ShowTextFile
// is called, because that call returns only once the dialog has ended.
class DlgViewTest : public testing_support::ModalDialogTest {
 protected:
  testing_support::TempDir dir;
};

TEST_F(DlgViewTest, ZoomStopsAtThirtyAndTwo) {
  int records = 0;
  const std::string path = WriteViewFile(dir / "report.tmp", 80, 2, 60, records);
  script.Expect(250, [&](DialogDriver& d) {
    auto& v = static_cast<CDlgView&>(d.dialog());
    EXPECT_EQ(v.Zoom(), 18);
    const int fitAt18 = v.RecordsFit();
    // From 18 to 30 is 12 points, so 20 clicks reach the limit and go on pressing against it. The
    // 40 clicks back do the same for the 28 points from 30 down to 2.
    for (int i = 0; i < 20; ++i) d.Click(dlgid::dlg_view::ZoomIn);
    EXPECT_EQ(v.Zoom(), 30);
    EXPECT_LT(v.RecordsFit(), fitAt18) << "a larger font fits fewer lines";
    for (int i = 0; i < 40; ++i) d.Click(dlgid::dlg_view::ZoomOut);
    EXPECT_EQ(v.Zoom(), 2);
    EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeyPreview], &v) << "View Report is key target 1";
    d.Click(ui::kIdOk);
  });
  printing::ShowTextFile(path, 82, records);
  EXPECT_EQ(dialogs::Keys().targets[dialogs::kKeyPreview], nullptr) << "the key target is cleared on close";
}

TEST_F(DlgViewTest, ScrollsByHalfPagesAndColumnsWithinTheReport) {
  int records = 0;
  const std::string path = WriteViewFile(dir / "report.tmp", 200, 3, 60, records);
  script.Expect(250, [&](DialogDriver& d) {
    auto& v = static_cast<CDlgView&>(d.dialog());
    const int fit = v.RecordsFit(), cols = v.ColumnsFit();
    // With more than 2 records fitting, fit / 2 and fit - 1 are different non-zero steps, so the
    // checks below can tell a line step from a page step.
    ASSERT_GT(fit, 2);
    ASSERT_LT(cols, 202) << "the sample is wider than the window";
    // A line step moves half a window and a page step a window less one record, which keeps one
    // record in sight. If 40 records fit, the view goes to 20 and then to 20 + 39 = 59.
    d.Scroll(dlgid::dlg_view::VScroll, ui::kSbLineDown);
    EXPECT_EQ(v.FirstRecord(), fit / 2);
    d.Scroll(dlgid::dlg_view::VScroll, ui::kSbPageDown);
    EXPECT_EQ(v.FirstRecord(), fit / 2 + fit - 1);
    EXPECT_EQ(d.dialog().GetPos(dlgid::dlg_view::VScroll), fit / 2 + fit - 1);
    d.Scroll(dlgid::dlg_view::VScroll, ui::kSbThumbTrack, 3);
    EXPECT_EQ(v.FirstRecord(), fit / 2 + fit - 1) << "dragging the thumb does not move the view";
    for (int i = 0; i < 50; ++i) d.Scroll(dlgid::dlg_view::VScroll, ui::kSbPageDown);
    // The last position still fills the window. Here there are 3 * 62 = 186 records, so with 40
    // fitting the view stops at 146.
    EXPECT_EQ(v.FirstRecord(), records - fit);
    for (int i = 0; i < 50; ++i) d.Scroll(dlgid::dlg_view::VScroll, ui::kSbLineUp);
    EXPECT_EQ(v.FirstRecord(), 0);
    // Sideways a page step is 10 columns and a line step is 1, whatever the window's width. Fifty
    // page steps would be 500 columns, well past the 202 of the record, so the stop at 202 - cols
    // is reached.
    d.Scroll(dlgid::dlg_view::HScroll, ui::kSbPageDown);
    EXPECT_EQ(v.FirstColumn(), 10);
    d.Scroll(dlgid::dlg_view::HScroll, ui::kSbLineUp);
    EXPECT_EQ(v.FirstColumn(), 9);
    for (int i = 0; i < 50; ++i) d.Scroll(dlgid::dlg_view::HScroll, ui::kSbPageDown);
    EXPECT_EQ(v.FirstColumn(), 202 - cols);
    EXPECT_EQ(v.OnKey(ui::kVkLeft), 1);
    EXPECT_EQ(v.FirstColumn(), 201 - cols);
    // The key takes the same step as a page on the scroll bar: from record 0 to fit - 1.
    EXPECT_EQ(v.OnKey(ui::kVkNext), 1);
    EXPECT_EQ(v.FirstRecord(), fit - 1);
    EXPECT_EQ(v.OnKey('A'), 1) << "every routed key is reported handled";
    d.Click(ui::kIdOk);
  });
  printing::ShowTextFile(path, 202, records);
}

TEST_F(DlgViewTest, ThreeRecordsFitAndNothingScrolls) {
  int records = 0;
  const std::string path = WriteViewFile(dir / "report.tmp", 20, 1, 1, records);
  ASSERT_EQ(records, 3);
  script.Expect(250, [&](DialogDriver& d) {
    auto& v = static_cast<CDlgView&>(d.dialog());
    d.Scroll(dlgid::dlg_view::VScroll, ui::kSbPageDown);
    d.Scroll(dlgid::dlg_view::HScroll, ui::kSbPageDown);
    EXPECT_EQ(v.FirstRecord(), 0);
    EXPECT_EQ(v.FirstColumn(), 0);
    d.Key(ui::kVkEscape);
    EXPECT_TRUE(d.Ended());
    // Ends the dialog by another way if Escape did not, so that a failed check does not leave the
    // modal call waiting.
    if (!d.Ended()) d.Click(ui::kIdOk);
  });
  printing::ShowTextFile(path, 22, records);
}

TEST_F(DlgViewTest, OverThirtyThousandRecordsTheBoxMovesInHundreds) {
  int records = 0;
  const std::string path = WriteViewFile(dir / "report.tmp", 40, 500, 64, records);
  ASSERT_GT(records, 30000);
  script.Expect(250, [&](DialogDriver& d) {
    auto& v = static_cast<CDlgView&>(d.dialog());
    const int fit = v.RecordsFit();
    for (int i = 0; i < 9; ++i) d.Scroll(dlgid::dlg_view::VScroll, ui::kSbPageDown);
    EXPECT_EQ(v.FirstRecord(), 9 * (fit - 1));
    // The view itself still moves by single records; only the box is coarse, and the division
    // drops the remainder. If 40 records fit, nine pages lead to record 351 and the box stands at
    // 3.
    EXPECT_EQ(d.dialog().GetPos(dlgid::dlg_view::VScroll), 9 * (fit - 1) / 100);
    d.Click(ui::kIdOk);
  });
  printing::ShowTextFile(path, 42, records);
}

// The record size and count are plausible values, so the absent file is the one reason for nothing
// to open.
TEST_F(DlgViewTest, MissingFileShowsNothing) {
  printing::ShowTextFile(dir / "absent.tmp", 82, 10);  // no dialog expected
}

}  // namespace
