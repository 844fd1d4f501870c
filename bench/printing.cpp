// Browser printing figures: a fixture browser of N rows x 10 columns (totals,
// sections, wrapped texts, two column bands) printed to a text spool file,
// counted on a page printer, and previewed. Usage: printing [N] (100000).
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printing/brprint.h"
#include "printing/page/brpage_job.h"
#include "printing/spool.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times three ways of running the same browser print: to text, counting pages, and previewing. A
// made-up source computes each row from its number, so it stores no table and any row can be asked
// for in any order. Each block in main builds a format, columns and a layout, calls Relayout, and
// then hands them to a run; the clock covers RunPrint alone. The blocks share only the browser and
// the temporary folder.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Rows: a section of 50 data rows under a heading, every tenth name long
// enough to wrap; ten columns, two of them Debit/Credit pairs.
class FixtureBrowser : public printing::BrPrintSource {
 public:
  // The amounts' texts are made once: the figures measure the engine, not number formatting.
  explicit FixtureBrowser(int n) : n_(n) {
    // One text for each remainder of 13, without its sign: index 0 gives 63.00, 6 gives 0.00 and
    // 12 gives 63.00 again. CellText must use the same formula as Cell to pick the matching one.
    for (int k = 0; k < 13; ++k) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", std::abs(k - 6) * 10.5);
      amounts_[size_t(k)] = buf;
    }
  }
  // Adds three rows for each section's start, heading and end: 100000 gives 100000 + 2001 * 3 =
  // 106003. The printed rates divide n, not this larger count, by the time.
  int RowCount() const override { return n_ + (n_ / 50 + 1) * 3; }
  // A section takes 53 rows: 0 is the start, 1 the heading, 2 to 51 the data and 52 the end, so
  // row 53 starts the next one. Data rows give -1.
  int SectionCode(int row) const override {
    int k = row % 53;
    if (k == 0) return printing::kSectionStart;
    if (k == 1) return printing::kSectionHeading;
    return k == 52 ? int(printing::kSectionEnd) : -1;
  }
  // True for one data row in each section: rows 20, 73, 126 and so on.
  bool Continues(int row) const override { return row % 53 == 20; }
  void Cell(int row, int column, double& value, uint32_t& flags) const override {
    // Amounts run from -63 to 63 in steps of 10.5. Row 2, column 3 gives 17 % 13 = 4, so (4 - 6) *
    // 10.5 = -21.
    value = column == 0 ? 0 : ((row * 7 + column) % 13 - 6) * 10.5;
    flags = 0;
  }
  void CellText(int row, int column, std::string texts[3], uint32_t& flags) const override {
    flags = 0;
    texts[1].clear();
    texts[2].clear();
    if (column == 0) {
      texts[0] = row % 10 == 0 ? "Account with a long name " + std::to_string(row) : "Account " + std::to_string(row);
      return;
    }
    int k = (row * 7 + column) % 13;
    texts[0] = amounts_[size_t(k)];
    // The stored texts have no sign, so in columns 3 and 6 a negative amount is shown by its
    // place: row 2, column 3 has k = 4, and "21.00" moves to texts[1]. The swap leaves texts[0]
    // empty because texts[1] was cleared above.
    if ((column == 3 || column == 6) && k < 6) std::swap(texts[0], texts[1]);
  }
  void FormatAmtCell(int column, double dr, double cr, std::string texts[3], int line) const override {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", line == 0 ? dr - cr : dr > cr ? dr - cr : cr - dr);
    texts[0] = buf;
    texts[1] = texts[2] = "";
    (void)column;
  }
  int32_t RowParty(int) const override { return -1; }
  std::string ColumnTitle(int c) const override { return c == 0 ? "Account" : "Amount " + std::to_string(c); }
  uint32_t ColumnFlags(int c) const override {
    if (c == 0) return 0;
    // Columns 1 to 9 are totalled; 3 and 6 are also Debit/Credit pairs, the same two that CellText
    // splits.
    return uint32_t(printing::brflags::kColTotal) | (c == 3 || c == 6 ? uint32_t(printing::brflags::kColDrCr) : 0u);
  }
  bool ColumnRight(int c) const override { return c != 0; }
  std::string Title() const override { return "Trial Balance"; }
  std::string ModeName() const override { return ""; }
  const core::DateRange* Period() const override { return nullptr; }
  bool NoTotal() const override { return false; }
  bool MultiSect() const override { return true; }

  std::vector<printing::PrnCol> Columns() const {
    std::vector<printing::PrnCol> cols;
    for (int c = 0; c < 10; ++c) {
      printing::PrnCol p;
      p.column = c;
      p.type = c == 0 ? 0 : 1;
      p.width = 12;
      // Derived from ColumnFlags, so a change to the pairs there carries over to the columns.
      p.subCols = printing::PrnSubColumns(p.type, ColumnFlags(c));
      cols.push_back(p);
    }
    return cols;
  }

 private:
  int n_;
  std::array<std::string, 13> amounts_;
};

// Takes format 0 and sets its windows field to 1 for the two page runs or 0 for the text spool.
printing::StatnFormat Format(bool page) {
  printing::CStatn statn;
  printing::StatnFormat f = statn.GetFormat(0);
  f.windows = page ? 1 : 0;
  f.printer = "Bench";
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  // atoi gives 0 for text that is not a number, so such an argument ends up as 1 row.
  if (n < 1) n = 1;
  FixtureBrowser browser(n);
  // The process id keeps two runs at the same time out of each other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvo-bench-printing-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // text run is given the folder.
  std::ofstream(dir / printing::kTextPrinterFile) << "device=/dev/null\n";

  // Text spool.
  {
    printing::StatnFormat f = Format(false);
    std::vector<printing::PrnCol> cols = browser.Columns();
    printing::BrLayout layout(f, cols);
    layout.Relayout();
    printing::BrPrintOptions opt;
    opt.programFolder = dir.string();
    printing::BrPrintRun run(f, layout, cols, browser, opt);
    auto t0 = Clock::now();
    run.RunPrint();
    double s = Seconds(t0);
    std::printf("text spool: %d rows, %d bands, %d pages in %.3f s: %.0f rows/s (target 100000)\n", n,
                layout.Bands().count, run.PagesOutput(), s, n / s);
  }
  // Page printer: counting pages.
  {
    printing::StatnFormat f = Format(true);
    std::vector<printing::PrnCol> cols = browser.Columns();
    printing::BrJobTarget target(false, [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 300); });
    printing::BrLayout layout(f, cols);
    // Must be set before Relayout if the layout is to measure with it. The lambda holds target by
    // reference, so target is declared first and outlives the layout.
    layout.measurePage = [&](printing::StatnFormat& fmt, printing::PageMetrics& m) { return target.Measure(fmt, m); };
    layout.Relayout();
    printing::BrPrintOptions opt;
    opt.counting = true;
    opt.target = &target;
    printing::BrPrintRun run(f, layout, cols, browser, opt);
    auto t0 = Clock::now();
    run.RunPrint();
    double s = Seconds(t0);
    std::printf("page printer count: %d pages in %.3f s: %.0f rows/s (target 20000)\n", run.PagesOutput(), s, n / s);
  }
  // Preview of page 0 of each band.
  {
    printing::StatnFormat f = Format(true);
    std::vector<printing::PrnCol> cols = browser.Columns();
    printing::BrJobTarget target(false, [](const print::PageSetup& s) { return print::PrintJob::ToImages(s, 100); });
    printing::BrLayout layout(f, cols);
    layout.measurePage = [&](printing::StatnFormat& fmt, printing::PageMetrics& m) { return target.Measure(fmt, m); };
    layout.Relayout();
    printing::BrPrintOptions opt;
    opt.preview = true;
    opt.target = &target;
    printing::BrPrintRun run(f, layout, cols, browser, opt);
    auto t0 = Clock::now();
    run.RunPrint();
    double ms = Seconds(t0) * 1000;
    std::printf("preview: page 0 of %d bands in %.1f ms (target 100 ms)\n", layout.Bands().count, ms);
  }
  // Runs after the three blocks have ended, when their runs and layouts are already destroyed.
  std::filesystem::remove_all(dir);
  return 0;
}
