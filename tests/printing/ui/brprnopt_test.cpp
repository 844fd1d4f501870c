// The browser's Print dialog: the band pages of the preview and their page
// variable, dragging margins and column borders, the font size limits, Count
// Pages against page arithmetic of the text page, printing from a page,
// notes, a missing printer, Esc, and the Column Widths dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ids/dialogs/printing.h"
#include "platform/print/printer.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "printing/rvars.h"
#include "printing/spool.h"
#include "printing/ui/brprnopt.h"
#include "printing/ui/colwidthdlg.h"
#include "tests/printing/brprint_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using brprint_testing::TableSource;
using brprint_testing::TCol;
using printing::CBrPrnOpt;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Records what a preview run draws: the band texts with their page
// variable expanded, and every cell text.
class RecordingTarget : public printing::BrPageTarget {
 public:
  bool Measure(printing::StatnFormat&, printing::PageMetrics&) override { return false; }
  bool StartDoc(const std::string&) override { return true; }
  void StartPage() override { ++pages; }
  void EndPage() override {}
  void EndDoc() override {}
  void Junction(int, int, int, int, int, int) override {}
  void Text(const std::string& text, int, int, int, int, int, uint32_t) override { texts.push_back(text); }
  void Fill(int, int, int, int, uint32_t) override {}
  void Band(printing::StatnFormat&, int, int, int, int, const printing::PrnCtx& ctx) override {
    char buf[64];
    printing::ExpandRVars(ctx, buf, "{pgno}", sizeof buf);
    pageVariable.push_back(buf);
  }
  int pages = 0;
  std::vector<std::string> texts, pageVariable;
};

class BrPrnOptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    format = printing::CStatn().GetFormat(0);
    format.windows = 1;
    format.printer = "Office Laser";
    printing::Statn().printerNames = [] { return std::vector<std::string>{"Office Laser"}; };
  }
  void TearDown() override {
    printing::Statn().printerNames = nullptr;
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
  }
  // Five text columns of 40 characters: two to a band of an A4 line at 10 points.
  void FiveWideColumns() {
    for (const char* t : {"First", "Second", "Third", "Fourth", "Fifth"}) src.cols.push_back(TCol{t, 0, false, 0, 40});
    for (int i = 0; i < 10; ++i) src.AddRow("Row " + std::to_string(i), 0);
  }
  // A name and a Dr/Cr amount of two sub-columns.
  void NameAndAmount(int rows) {
    src.cols = {TCol{"Name", 0, false, 0, 30},
                TCol{"Amount", printing::brflags::kColTotal | printing::brflags::kColDrCr, true, 1, 12}};
    for (int i = 0; i < rows; ++i) src.AddRow("Row " + std::to_string(i), i % 2 ? 10.0 * i : -5.0 * i);
  }
  // `lastJob`, when given, follows the newest page-image job the dialog made.
  int Run(std::function<void(CBrPrnOpt&, DialogDriver&)> action, int dpi = 600, bool letter = false,
          print::PrintJob** lastJob = nullptr) {
    cols = src.PrintColumns();
    CBrPrnOpt dlg(cols, format, 0, &header, &footer, src, letter);
    dlg.printMaker = [dpi, lastJob](const print::PageSetup& s) {
      auto job = print::PrintJob::ToImages(s, dpi);
      if (lastJob) *lastJob = job.get();
      return job;
    };
    dlg.programFolder = dir.path();
    script.Expect(dlgid::br_prn_opt::kDialog, [&](DialogDriver& d) { action(dlg, d); });
    return dlg.DoModal();
  }
  testing_support::ScriptedHost host;
  testing_support::TempDir dir;
  ModalScript script;
  printing::StatnFormat format;
  TableSource src;
  std::vector<printing::PrnCol> cols;
  std::string header, footer;
};

TEST_F(BrPrnOptTest, ThreeBandsShowThreePagesNumberedByBand) {
  FiveWideColumns();
  const std::string png = (std::filesystem::path(dir.path()) / "print.png").string();
  std::vector<std::string> variables;
  std::vector<std::vector<std::string>> texts;
  ui::Rect area{};
  double zoom = 0;
  int lefts[3] = {}, pageW = 0, top = 0;
  Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
    ASSERT_EQ(dlg.Layout().Bands().count, 3);
    const printing::PageMetrics& m = dlg.Layout().Metrics();
    zoom = double(dlg.CtrlRect(dlgid::br_prn_opt::Area).Width()) / (m.resX / 2 + (m.resX / 2 + m.pageW) * 3);
    dlg.SetZoom(zoom, zoom);
    for (int b = 0; b < 3; ++b) {
      RecordingTarget t;
      dlg.PreviewRun(t, b);
      EXPECT_EQ(t.pages, 1) << "the preview stops at the band's first page";
      variables.insert(variables.end(), t.pageVariable.begin(), t.pageVariable.end());
      texts.push_back(t.texts);
      lefts[b] = dlg.PageLeft(b);
    }
    pageW = m.pageW;
    top = m.resX / 2;
    area = dlg.CtrlRect(dlgid::br_prn_opt::Area);
    ASSERT_TRUE(d.Render(png));
    d.Click(ui::kIdOk);
  });
  // Header and footer of each band's first page, as the printed first pages.
  EXPECT_EQ(variables, (std::vector<std::string>{"1 (1)", "1 (1)", "1 (2)", "1 (2)", "1 (3)", "1 (3)"}));
  auto has = [](const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_TRUE(has(texts[0], "First") && has(texts[0], "Second") && !has(texts[0], "Third"));
  EXPECT_TRUE(has(texts[1], "Third") && has(texts[1], "Fourth") && !has(texts[1], "First"));
  EXPECT_TRUE(has(texts[2], "Fifth") && !has(texts[2], "Fourth"));
  // The picture: three white pages on the green ground, half an inch apart.
  ui::Bitmap shot = ui::Bitmap::FromFile(png);
  ASSERT_FALSE(shot.IsNull());
  auto at = [&](double x, double y) {
    return shot.Pixel(area.left + int(x * zoom), area.top + int(y * zoom));
  };
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(at(lefts[b] + pageW * 0.05, top + 40 / zoom), 0xFFFFFFu) << "page " << b;
    EXPECT_EQ(at(lefts[b] - 150, top + 200 / zoom), CBrPrnOpt::kBackColor) << "gap before page " << b;
  }
}

struct DragCase {
  const char* what;
  int target;  // handle target, or 10 top margin, 11 bottom margin
  double zoom;
  int pixels;
  int32_t printing::StatnFormat::*field;
  int32_t expected;
};

TEST_F(BrPrnOptTest, DraggingMarginLinesMovesTheMargins) {
  NameAndAmount(5);
  const DragCase cases[] = {
      {"left +50 px at 0.1", CBrPrnOpt::kLeftMargin, 0.1, 50, &printing::StatnFormat::left, 90 + 83},
      {"right +50 px at 0.1", CBrPrnOpt::kRightMargin, 0.1, 50, &printing::StatnFormat::right, 0},
      {"right -30 px at 0.1", CBrPrnOpt::kRightMargin, 0.1, -30, &printing::StatnFormat::right, 40 + 50},
      {"top +30 px at 0.1", 10, 0.1, 30, &printing::StatnFormat::top, 60 + 50},
      {"bottom -30 px at 0.05", 11, 0.05, -30, &printing::StatnFormat::bottom, 60 + 100},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.what);
    format = printing::CStatn().GetFormat(0);
    format.windows = 1;
    format.printer = "Office Laser";
    ui::CursorKind during = ui::CursorKind::kArrow;
    printing::StatnFormat printed;
    Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
      dlg.SetZoom(c.zoom, c.zoom);
      int x = 0, y = 0;
      const auto& handles = dlg.Handles();
      if (c.target >= 10) {
        y = c.target == 10 ? dlg.TopMarginY() : dlg.BottomMarginY();
        x = handles[0].first + 20;
      } else {
        for (const auto& [hx, target] : handles)
          if (target == c.target) {
            x = hx;
            break;
          }
        y = (dlg.TopMarginY() + dlg.BottomMarginY()) / 2;
      }
      ASSERT_GT(x, 0);
      ASSERT_LT(y, dlg.CtrlRect(dlgid::br_prn_opt::Area).Height());
      d.Mouse(dlgid::br_prn_opt::Area, ui::MouseEvent::kLeftDown, x, y);
      const bool vertical = c.target < 10;
      const int tx = vertical ? x + c.pixels : x, ty = vertical ? y : y + c.pixels;
      d.Mouse(dlgid::br_prn_opt::Area, ui::MouseEvent::kMove, tx, ty);
      during = dlg.OwnerCursor(dlgid::br_prn_opt::Area);
      EXPECT_NE(dlg.DragModeNow(), CBrPrnOpt::kNoDrag);
      d.Mouse(dlgid::br_prn_opt::Area, ui::MouseEvent::kLeftUp, tx, ty);
      EXPECT_EQ(dlg.DragModeNow(), CBrPrnOpt::kNoDrag);
      printed = dlg.PrintFormat();
      d.Key(ui::kVkEscape);
    });
    EXPECT_EQ(format.*c.field, c.expected) << "the format in memory";
    EXPECT_EQ(printed.*c.field, c.expected) << "the format the dialog prints";
    EXPECT_EQ(during, c.target >= 10 ? ui::CursorKind::kSizeNS : ui::CursorKind::kSizeWE);
  }
}

TEST_F(BrPrnOptTest, DraggingATwoSubColumnBorderThirtyCharactersAddsFifteen) {
  NameAndAmount(5);
  int before = 0, after = 0;
  Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
    dlg.SetZoom(0.1, 0.1);
    const int charW = dlg.Layout().Metrics().charW;
    int x = -1;
    for (const auto& [hx, target] : dlg.Handles())
      if (target == 1) x = hx;
    ASSERT_GE(x, 0);
    before = cols[1].width;
    const int pixels = 3 * charW;  // 30 characters at a zoom of 0.1
    d.Mouse(dlgid::br_prn_opt::Area, ui::MouseEvent::kLeftDown, x, 100);
    d.Mouse(dlgid::br_prn_opt::Area, ui::MouseEvent::kLeftUp, x + pixels, 100);
    after = cols[1].width;
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(before, 12);
  EXPECT_EQ(after, 27);
}

TEST_F(BrPrnOptTest, FontSizeStaysBetweenMinus72AndMinus4) {
  NameAndAmount(3);
  const struct {
    int start, button, expected;
  } cases[] = {
      {-72, dlgid::br_prn_opt::FontUp, -72}, {-71, dlgid::br_prn_opt::FontUp, -72}, {-10, dlgid::br_prn_opt::FontUp, -11},
      {-4, dlgid::br_prn_opt::FontDown, -4}, {-5, dlgid::br_prn_opt::FontDown, -4}, {-10, dlgid::br_prn_opt::FontDown, -9},
  };
  for (const auto& c : cases) {
    format.body.size = c.start;
    int printed = 0;
    Run(
        [&](CBrPrnOpt& dlg, DialogDriver& d) {
          d.Click(c.button);
          printed = dlg.PrintFormat().body.size;
          d.Click(ui::kIdOk);
        },
        100);
    EXPECT_EQ(format.body.size, c.expected) << c.start << " button " << c.button;
    EXPECT_EQ(printed, c.expected);
  }
  // A text printer has no font size.
  format.windows = 0;
  Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
    EXPECT_FALSE(dlg.IsEnabled(dlgid::br_prn_opt::FontUp));
    EXPECT_FALSE(dlg.IsEnabled(dlgid::br_prn_opt::FontDown));
    d.Click(ui::kIdOk);
  });
}

TEST_F(BrPrnOptTest, CountPagesReportsThePagesOfTheTextPage) {
  // The default 80 x 72 text page: 56 lines on the first page and 58 on the
  // others; four title lines and four kept for the totals leave 48 rows on
  // the first page and 50 on each other.
  const struct {
    int rows, pages;
  } cases[] = {{1, 1}, {48, 1}, {49, 2}, {98, 2}, {99, 3}, {148, 3}, {149, 4}};
  format.windows = 0;
  for (const auto& c : cases) {
    src.rows.clear();
    NameAndAmount(c.rows);
    host.ExpectMessage(CBrPrnOpt::kMsgPagesNeeded);
    Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
      EXPECT_EQ(dlg.Layout().Metrics().linesFirst, 56);
      EXPECT_EQ(dlg.Layout().Metrics().linesOther, 58);
      d.Click(dlgid::br_prn_opt::Count);
      EXPECT_EQ(dlg.PagesOutput(), c.pages) << c.rows << " rows";
      d.Click(ui::kIdOk);
    });
    const std::string want = "To print this report with current settings, you will need " +
                             std::to_string(c.pages) + (c.pages == 1 ? " page." : " pages.");
    EXPECT_EQ(host.seen().back().text, want);
  }
}

TEST_F(BrPrnOptTest, PrintingFromAPageAndBandOutputsTheRest) {
  format.windows = 0;
  NameAndAmount(149);  // four pages
  const std::string device = dir / "printer.out";
  testing_support::WriteFileBytes(dir / printing::kTextPrinterFile, "device=" + device + "\n");
  host.ExpectMessage(CBrPrnOpt::kMsgPagesNeeded);
  int all = 0, fromThird = 0, otherBand = 0;
  Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
    d.Click(dlgid::br_prn_opt::Count);
    all = dlg.PagesOutput();
    d.SetText(dlgid::br_prn_opt::StartPage, "3");
    d.Click(dlgid::br_prn_opt::Print);
    fromThird = dlg.PagesOutput();
    // There is one band: nothing prints, and an empty print is no failure.
    d.SetText(dlgid::br_prn_opt::StartBand, "2");
    d.Click(dlgid::br_prn_opt::Print);
    otherBand = dlg.PagesOutput();
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(all, 4);
  EXPECT_EQ(fromThird, 2);
  EXPECT_EQ(otherBand, 0);
  // Pages 3 and 4 reached the printer; the spool files were removed.
  const std::string out = testing_support::ReadFileBytes(device);
  for (const char* page : {"Page : 3", "Page : 4"}) EXPECT_NE(out.find(page), std::string::npos) << page;
  for (const char* page : {"Page : 1", "Page : 2"}) EXPECT_EQ(out.find(page), std::string::npos) << page;
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(dir.path()) / "report"));
}

TEST_F(BrPrnOptTest, MissingPrinterPrintsAsTextAndTheStationeryKeepsItsPrinter) {
  NameAndAmount(3);
  format.printer = "Removed Printer";
  host.ExpectMessage(CBrPrnOpt::kMsgSwitchToText);
  const std::string device = dir / "printer.out";
  testing_support::WriteFileBytes(dir / printing::kTextPrinterFile, "device=" + device + "\n");
  bool text = false;
  Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
    text = dlg.PrintFormat().windows == 0;
    EXPECT_FALSE(dlg.IsEnabled(dlgid::br_prn_opt::FontUp));
    d.Click(dlgid::br_prn_opt::Print);
    EXPECT_EQ(dlg.PagesOutput(), 1);
    d.Click(ui::kIdOk);
  });
  EXPECT_TRUE(text);
  // The rows reached the text printer.
  const std::string out = testing_support::ReadFileBytes(device);
  for (const char* row : {"Row 0", "Row 2"}) EXPECT_NE(out.find(row), std::string::npos) << row;
  EXPECT_EQ(format.windows, 1) << "the switch holds for this print only";
  EXPECT_EQ(format.printer, "Removed Printer");
  EXPECT_EQ(host.seen().front().text,
            "The graphic printer 'Removed Printer' does not exist.\n\nSwitching printer to text mode.");
}

TEST_F(BrPrnOptTest, NotesEditTheBrowsersTextsAndEscEndsWithOk) {
  NameAndAmount(3);
  header = "Old header";
  host.ExpectNotes(true, "Accounts as on {today}");
  host.ExpectNotes(false, "never kept");
  const int code = Run([&](CBrPrnOpt&, DialogDriver& d) {
    d.Click(dlgid::br_prn_opt::HeaderNote);
    d.Click(dlgid::br_prn_opt::FooterNote);
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(code, ui::kIdOk);
  EXPECT_EQ(header, "Accounts as on {today}");
  EXPECT_EQ(footer, "");
}

TEST_F(BrPrnOptTest, LetterPrintHasNoNoteButtonsAndPreviewsOneLetter) {
  src.rows.clear();
  for (int i = 0; i < 3; ++i) src.rows.push_back(brprint_testing::TRow{});
  header = "Dear Sir,";
  Run(
      [&](CBrPrnOpt& dlg, DialogDriver& d) {
        EXPECT_FALSE(dlg.IsVisible(dlgid::br_prn_opt::HeaderNote));
        EXPECT_FALSE(dlg.IsVisible(dlgid::br_prn_opt::FooterNote));
        RecordingTarget t;
        dlg.PreviewRun(t, 0);
        EXPECT_EQ(t.pages, 1);
        EXPECT_EQ(std::count(t.texts.begin(), t.texts.end(), "Dear Sir,"), 1);
        d.Click(ui::kIdOk);
      },
      100, true);
}

TEST_F(BrPrnOptTest, LandscapeAndOptionsLayThePageOutAgain) {
  NameAndAmount(3);
  int portraitW = 0, landscapeW = 0, optionsCalls = 0;
  Run(
      [&](CBrPrnOpt& dlg, DialogDriver& d) {
        dlg.editFormat = [&](printing::StatnFormat& f, int n) {
          ++optionsCalls;
          EXPECT_EQ(n, 0);
          f.left = 200;
          return 1;
        };
        portraitW = dlg.Layout().Metrics().pageW;
        d.Click(dlgid::br_prn_opt::Landscape);
        landscapeW = dlg.Layout().Metrics().pageW;
        EXPECT_TRUE(dlg.Landscape());
        d.Click(dlgid::br_prn_opt::Options);
        EXPECT_EQ(dlg.PrintFormat().left, 200);
        EXPECT_FALSE(dlg.Landscape()) << "Options takes the orientation from the format again";
        d.Click(ui::kIdOk);
      },
      100);
  EXPECT_EQ(optionsCalls, 1);
  EXPECT_GT(landscapeW, portraitW);
  EXPECT_EQ(format.landscape, 0) << "the box changes this print only";
}

TEST_F(BrPrnOptTest, ScrollRangesFollowTheStripAndTheZoom) {
  NameAndAmount(3);
  Run(
      [&](CBrPrnOpt& dlg, DialogDriver& d) {
        const printing::PageMetrics& m = dlg.Layout().Metrics();
        ASSERT_EQ(m.resX, 100);
        const ui::Rect area = dlg.CtrlRect(dlgid::br_prn_opt::Area);
        // One band at a zoom of 1: the strip is 50 + (50 + page) units wide
        // and 100 + page high, the area shows its size in pixels.
        dlg.SetZoom(1, 1);
        EXPECT_EQ(dlg.ScrollMaxX(), 100 + m.pageW - area.Width());
        EXPECT_EQ(dlg.ScrollMaxY(), 100 + m.pageH - area.Height());
        EXPECT_TRUE(dlg.IsEnabled(dlgid::br_prn_opt::HScroll));
        d.Scroll(dlgid::br_prn_opt::HScroll, ui::kSbLineDown);
        EXPECT_EQ(dlg.ScrollX(), 5) << "a line is 5 pixels";
        d.Scroll(dlgid::br_prn_opt::HScroll, ui::kSbPageDown);
        EXPECT_EQ(dlg.ScrollX(), 55);
        for (int i = 0; i < 20; ++i) d.Scroll(dlgid::br_prn_opt::HScroll, ui::kSbPageDown);
        EXPECT_EQ(dlg.ScrollX(), dlg.ScrollMaxX());
        d.Scroll(dlgid::br_prn_opt::VScroll, ui::kSbPageDown);
        EXPECT_EQ(dlg.ScrollY(), 50);
        // Small enough to show the whole strip: no scrolling.
        dlg.SetZoom(0.2, 0.2);
        EXPECT_EQ(dlg.ScrollMaxX(), 0);
        EXPECT_EQ(dlg.ScrollX(), 0);
        EXPECT_FALSE(dlg.IsEnabled(dlgid::br_prn_opt::HScroll));
        const double before = dlg.ZoomX();
        d.Click(dlgid::br_prn_opt::ZoomIn);
        EXPECT_DOUBLE_EQ(dlg.ZoomX(), before * 1.1);
        d.Click(ui::kIdOk);
      },
      100);
}

TEST_F(BrPrnOptTest, ColumnWidthsEditsAndCancelKeepsThem) {
  src.cols = {TCol{"Name", 0, false, 0, 30}, TCol{"Hidden", 0, false, 0, 9}, TCol{"City", 0, false, 0, 12},
              TCol{"Balance", 0, true, 1, 14}};
  // The second browser column is hidden: no print column.
  std::vector<printing::PrnCol> all = src.PrintColumns();
  cols = {all[0], all[2], all[3]};
  const struct {
    const char* typed;
    int width;
  } cases[] = {{"2", 5}, {"200", 200}, {"17", 17}};
  for (const auto& c : cases) {
    std::vector<printing::PrnCol> work = cols;
    printing::CColWidthDlg dlg(work, src);
    script.Expect(dlgid::col_width::kDialog, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCell(1004, 1, 0), "City");
      EXPECT_EQ(d.dialog().GetCell(1004, 1, 1), "12");
      EXPECT_EQ(d.dialog().GetCell(1004, 2, 0), "Balance");
      d.Select(1004, 1);
      d.Click(dlgid::col_width::Edit);
      EXPECT_EQ(d.dialog().GetCell(1004, 1, 1), std::to_string(c.width));
      d.Click(ui::kIdOk);
    });
    script.Expect(132, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Column Width");
      d.SetText(1375, c.typed);
      d.Click(ui::kIdOk);
    });
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(work[1].width, c.width) << c.typed;
    EXPECT_EQ(work[0].width, 30);
  }
  // Cancel after edits: nothing changes.
  std::vector<printing::PrnCol> work = cols;
  printing::CColWidthDlg dlg(work, src);
  script.Expect(dlgid::col_width::kDialog, [&](DialogDriver& d) {
    d.Select(1004, 0);
    d.Click(dlgid::col_width::Edit);
    d.Select(1004, 2);
    d.Click(dlgid::col_width::Edit);
    d.Click(ui::kIdCancel);
  });
  for (const char* typed : {"44", "55"})
    script.Expect(132, [typed](DialogDriver& d) {
      d.SetText(1375, typed);
      d.Click(ui::kIdOk);
    });
  dlg.DoModal();
  EXPECT_EQ(work[0].width, 30);
  EXPECT_EQ(work[2].width, 14);
}

// A page printer's count against page arithmetic: four title lines and
// four lines kept for the totals leave lines - 8 rows on a page; the print
// itself starts as many pages as the count reports.
TEST_F(BrPrnOptTest, CountPagesOnAPagePrinterMatchesItsLinesAndThePrint) {
  int first = 0, other = 0;
  NameAndAmount(1);
  Run(
      [&](CBrPrnOpt& dlg, DialogDriver& d) {
        first = dlg.Layout().Metrics().linesFirst;
        other = dlg.Layout().Metrics().linesOther;
        d.Click(ui::kIdOk);
      },
      100);
  ASSERT_GT(first, 8);
  ASSERT_GT(other, 8);
  const struct {
    int rows, pages;
  } cases[] = {{1, 1}, {first - 8, 1}, {first - 7, 2}, {first - 8 + other - 8, 2}, {first - 8 + other - 7, 3}};
  for (const auto& c : cases) {
    src.rows.clear();
    NameAndAmount(c.rows);
    host.ExpectMessage(CBrPrnOpt::kMsgPagesNeeded);
    int counted = 0, printed = -1;
    print::PrintJob* last = nullptr;
    Run(
        [&](CBrPrnOpt& dlg, DialogDriver& d) {
          d.Click(dlgid::br_prn_opt::Count);
          counted = dlg.PagesOutput();
          d.Click(dlgid::br_prn_opt::Print);
          if (last) printed = last->PageCount();
          d.Click(ui::kIdOk);
        },
        100, false, &last);
    EXPECT_EQ(counted, c.pages) << c.rows << " rows";
    EXPECT_EQ(printed, c.pages) << c.rows << " rows";
  }
}

// At a zoom of 1 on a 100-unit page the preview of a band is the printed
// first page of that band: header band, note, titles, rows and totals drawn
// by the same run, pixel for pixel.
TEST_F(BrPrnOptTest, PreviewAtZoomOneIsThePrintedFirstPage) {
  FiveWideColumns();
  header = "Accounts note";
  std::vector<ui::Bitmap> printed;
  ui::Rect area{};
  std::vector<std::string> pngs;
  print::PrintJob* last = nullptr;
  Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
    dlg.SetZoom(1, 1);
    const printing::PageMetrics& m = dlg.Layout().Metrics();
    ASSERT_EQ(m.resX, 100);
    ASSERT_EQ(dlg.Layout().Bands().count, 3);
    area = dlg.CtrlRect(dlgid::br_prn_opt::Area);
    for (int b : {0, 1}) {
      // The band page's top-left corner at the area's top-left corner.
      d.Scroll(dlgid::br_prn_opt::HScroll, ui::kSbThumbTrack, dlg.PageLeft(b));
      d.Scroll(dlgid::br_prn_opt::VScroll, ui::kSbThumbTrack, m.resX / 2);
      ASSERT_EQ(dlg.ScrollX(), dlg.PageLeft(b));
      pngs.push_back((std::filesystem::path(dir.path()) / ("band" + std::to_string(b) + ".png")).string());
      ASSERT_TRUE(d.Render(pngs.back()));
    }
    d.Click(dlgid::br_prn_opt::Print);
    if (last) printed = last->Images();
    d.Click(ui::kIdOk);
  }, 100, false, &last);
  ASSERT_EQ(printed.size(), 3u) << "one page per band";
  for (size_t b = 0; b < pngs.size(); ++b) {
    SCOPED_TRACE("band " + std::to_string(b));
    const ui::Bitmap shot = ui::Bitmap::FromFile(pngs[b]);
    ASSERT_FALSE(shot.IsNull());
    const ui::Bitmap& page = printed[b];
    int total = 0, ink = 0, differ = 0;
    // The area's edges carry the margin lines; the inside is the page.
    for (int y = 2; y < std::min(area.Height() - 2, page.Height()); ++y)
      for (int x = 2; x < std::min(area.Width() - 2, page.Width()); ++x) {
        const ui::ColorRef want = page.Pixel(x, y);
        ++total;
        if (want != 0xFFFFFF) ++ink;
        if (shot.Pixel(area.left + x, area.top + y) != want) ++differ;
      }
    EXPECT_GT(ink, total / 100) << "the printed page has content in the compared part";
    EXPECT_LE(differ, total / 1000) << differ << " of " << total << " pixels differ";
  }
}

// A source that repaints the dialog from inside a print, as a message box
// shown during the run would: the paint must not start a preview run of its
// own inside the print (the busy flag), and must again once it ended.
class RepaintingSource : public TableSource {
 public:
  void CellText(int row, int column, std::string texts[3], uint32_t& flags) const override {
    ++depth;
    if (depth == 1 && driver && !painted) {
      painted = true;
      busyDuringRun = dialog->Busy();
      const int before = calls;
      driver->Render(png);
      nestedCalls = calls - before;
    }
    ++calls;
    TableSource::CellText(row, column, texts, flags);
    --depth;
  }
  mutable int depth = 0, calls = 0, nestedCalls = -1;
  mutable bool painted = false, busyDuringRun = false;
  DialogDriver* driver = nullptr;
  CBrPrnOpt* dialog = nullptr;
  std::string png;
};

TEST_F(BrPrnOptTest, ARepaintDuringAPrintRunsNoPreview) {
  RepaintingSource source;
  source.cols = {TCol{"Name", 0, false, 0, 30}};
  for (int i = 0; i < 5; ++i) {
    brprint_testing::TRow row;
    row.cells.resize(1);
    row.cells[0].texts[0] = "Row " + std::to_string(i);
    source.rows.push_back(row);
  }
  source.png = (std::filesystem::path(dir.path()) / "busy.png").string();
  cols = source.PrintColumns();
  format.windows = 0;
  host.ExpectMessage(CBrPrnOpt::kMsgPagesNeeded);
  CBrPrnOpt dlg(cols, format, 0, &header, &footer, source, false);
  dlg.programFolder = dir.path();
  int afterRun = 0;
  script.Expect(dlgid::br_prn_opt::kDialog, [&](DialogDriver& d) {
    source.driver = &d;
    source.dialog = &dlg;
    d.Click(dlgid::br_prn_opt::Count);
    source.driver = nullptr;
    EXPECT_FALSE(dlg.Busy());
    const int before = source.calls;
    d.Render(source.png);
    afterRun = source.calls - before;
    d.Click(ui::kIdOk);
  });
  dlg.DoModal();
  ASSERT_TRUE(source.painted);
  EXPECT_TRUE(source.busyDuringRun);
  EXPECT_EQ(source.nestedCalls, 0) << "a repaint inside the print ran a preview";
  EXPECT_GT(afterRun, 0) << "the repaint after the print draws the preview";
}

// The status under the preview names compressed print of a text printer
// and, when the columns run in several bands, how many there are (the
// preview's first page showed one band with nothing saying more follow).
TEST_F(BrPrnOptTest, StatusShowsCompressedModeWhenTheTextPrintIsCompressed) {
  FiveWideColumns();
  format.windows = 0;
  const struct {
    int compressWider, alwaysCompressed;
    const char* status;
  } cases[] = {{1, 0, "Compressed Mode"}, {0, 0, ""}, {0, 1, "Compressed Mode"}};
  for (const auto& c : cases) {
    format.compressWider = c.compressWider;
    format.alwaysCompressed = c.alwaysCompressed;
    std::string status;
    bool compressed = false;
    int bands = 0;
    Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
      status = d.Text(dlgid::br_prn_opt::Status);
      compressed = dlg.Layout().Compressed();
      bands = dlg.Layout().Bands().count;
      d.Click(ui::kIdOk);
    });
    // Five wide columns never fit one band.
    ASSERT_GT(bands, 1);
    const std::string note = "Columns in " + std::to_string(bands) + " bands: scroll right";
    EXPECT_EQ(status, *c.status ? std::string(c.status) + ". " + note : note + " for the rest")
        << c.compressWider << c.alwaysCompressed;
    EXPECT_EQ(compressed, std::string(c.status) != "");
  }
}

// The opening zoom shows a page and a half inch beside it: on an A4 sheet
// (210 mm) at 600 units per inch the page is about 4961 units wide, and the
// zoom is the area's width over page width + 600 + a tenth of the page.
TEST_F(BrPrnOptTest, OpeningZoomOnA4At600UnitsPerInch) {
  NameAndAmount(3);
  format.paper = 9;  // A4
  double zoom = 0;
  int areaWidth = 0, pageWidth = 0;
  Run([&](CBrPrnOpt& dlg, DialogDriver& d) {
    zoom = dlg.ZoomX();
    areaWidth = dlg.CtrlRect(dlgid::br_prn_opt::Area).Width();
    pageWidth = dlg.Layout().Metrics().pageW;
    EXPECT_DOUBLE_EQ(dlg.ZoomY(), zoom);
    d.Click(ui::kIdOk);
  });
  // The print layer may round the sheet by a unit or two.
  EXPECT_NEAR(pageWidth, 4961, 2);
  EXPECT_DOUBLE_EQ(zoom, double(areaWidth) / (pageWidth + 600 + pageWidth / 10));
}

// A letterhead browser prints every section on a page of its own: the box
// is checked and cannot be cleared; on the report stationery it follows the
// user's click.
TEST_F(BrPrnOptTest, EverySectionOnANewPageIsForcedOnTheLetterhead) {
  NameAndAmount(3);
  for (int formatNo : {0, 1}) {
    cols = src.PrintColumns();
    CBrPrnOpt dlg(cols, format, formatNo, &header, &footer, src, false);
    dlg.printMaker = [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 100); };
    script.Expect(dlgid::br_prn_opt::kDialog, [&](DialogDriver& d) {
      if (formatNo == 1) {
        EXPECT_EQ(dlg.GetCheck(dlgid::br_prn_opt::SectionPage), 1);
        EXPECT_FALSE(dlg.IsEnabled(dlgid::br_prn_opt::SectionPage));
        EXPECT_TRUE(dlg.SectionPerPage());
      } else {
        EXPECT_EQ(dlg.GetCheck(dlgid::br_prn_opt::SectionPage), 0);
        EXPECT_FALSE(dlg.SectionPerPage());
        d.Click(dlgid::br_prn_opt::SectionPage);
        EXPECT_TRUE(dlg.SectionPerPage());
      }
      d.Click(ui::kIdOk);
    });
    dlg.DoModal();
  }
}

}  // namespace

