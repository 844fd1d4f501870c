// Letters from a browser with the "ltr" option: the user picks a letter of
// the letters list, and it is printed on the letterhead once per row, its
// fields filled for the row's party (the row's first cell).
#include <vector>

#include "browsers/rows.h"
#include "browsers/ui/browsedlg.h"
#include "core/global.h"
#include "model/notes/ltr.h"
#include "printing/brprint.h"
#include "printing/page/brpage_job.h"

namespace browsers {
namespace {

// A letter reads no cells: only the rows' parties and the browser's names.
class LetterSource : public printing::BrPrintSource {
 public:
  // `partyColumn`: the declared column whose cell names the row's party.
  LetterSource(const BrRun& run, int partyColumn) : run_(run), first_(partyColumn) {
    if (run.def.dateRange) period_ = core::DateRange{run.def.dateRange[0], run.def.dateRange[1]};
  }
  int RowCount() const override { return int(run_.table.RowCount()); }
  int SectionCode(int) const override { return -1; }
  bool Continues(int) const override { return false; }
  void Cell(int, int, double& value, uint32_t& flags) const override { value = 0, flags = kCellBlank; }
  void CellText(int, int, std::string texts[3], uint32_t& flags) const override {
    for (int i = 0; i < 3; ++i) texts[i].clear();
    flags = kCellBlank;
  }
  void FormatAmtCell(int, double, double, std::string texts[3], int) const override {
    for (int i = 0; i < 3; ++i) texts[i].clear();
  }
  int32_t RowParty(int row) const override { return first_ >= 0 ? GetCellInt(run_, row, first_) : -1; }
  std::string ColumnTitle(int) const override { return std::string(); }
  uint32_t ColumnFlags(int) const override { return 0; }
  bool ColumnRight(int) const override { return false; }
  std::string Title() const override { return run_.def.title; }
  std::string ModeName() const override { return run_.def.modeName; }
  const core::DateRange* Period() const override { return run_.def.dateRange ? &period_ : nullptr; }
  bool NoTotal() const override { return true; }
  bool MultiSect() const override { return false; }

 private:
  const BrRun& run_;
  int first_;
  core::DateRange period_;
};

}  // namespace

int CBrowseDlg::PrintLetter() {
  if (!ctx_ || !RowCount() || !chooseLetter) return 0;
  const int id = chooseLetter();
  if (id < 0) return 0;
  model::CLtr& letters = model::Ltr();
  if (!letters.Open()) return 0;
  model::LtrRec letter;
  const int got = letters.Get(id, letter);
  letters.Close();
  if (!got) return 0;
  printing::StatnFormat& f = printing::Statn().GetFormat(1);
  if (!printing::Statn().CheckPrinter(f)) return 0;
  LetterSource src(ctx_->run, ColCount() ? 0 : -1);
  std::vector<printing::PrnCol> cols;
  printing::BrJobTarget target(f.landscape != 0, printMaker);
  printing::BrLayout layout(f, cols);
  layout.measurePage = [&target](printing::StatnFormat& fmt, printing::PageMetrics& m) {
    return target.Measure(fmt, m);
  };
  layout.Relayout();
  printing::BrPrintOptions opt;
  opt.letter = true;
  opt.target = &target;
  opt.headerNote = letter.text;
  opt.programFolder = core::Global().ProgramPath();
  printing::BrPrintRun run(f, layout, cols, src, opt);
  const int done = run.RunPrint();
  lastPrintPages_ = run.PagesOutput();
  return done;
}

}  // namespace browsers
