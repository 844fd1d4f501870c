// Printing a browser: the window read as the print engine's source, the
// print columns of the visible columns, and the Print command's choice of
// the browser itself or its vouchers in their printing formats. The Print
// dialog is not here yet: printing goes to the stored stationery's printer.
#include <memory>

#include "browsers/rows.h"
#include "browsers/ui/browsedlg.h"
#include "core/global.h"
#include "dialogs/pickdlg.h"
#include "model/vouchers/voulist.h"
#include "printing/brprint.h"
#include "printing/page/brpage_job.h"
#include "vouprint/vouprn.h"

namespace browsers {

// The window's grid as the print engine reads it; columns are display indexes.
class BrWindowPrintSource : public printing::BrPrintSource {
 public:
  explicit BrWindowPrintSource(const CBrowseDlg& dlg) : dlg_(dlg) {
    const BrDef& d = dlg.Def();
    if (d.dateRange) period_ = core::DateRange{d.dateRange[0], d.dateRange[1]};
  }
  int RowCount() const override { return dlg_.RowCount(); }
  int SectionCode(int row) const override {
    const uint32_t f = dlg_.GetRowFlags(row);
    return MultiSect() && (f & printing::kRowSection) ? int(f & 0xff) : -1;
  }
  bool Continues(int row) const override { return dlg_.GetRowFlags(row) & printing::kRowContinues; }
  void Cell(int row, int column, double& value, uint32_t& flags) const override {
    value = GetCellAmt(dlg_.ctx_->run, row, dlg_.DeclaredIndex(column), &flags);
  }
  void CellText(int row, int column, std::string texts[3], uint32_t& flags) const override {
    CellTexts t;
    dlg_.GetCellText(row, column, t, flags);
    for (int i = 0; i < 3; ++i) texts[i] = t.text[i];
  }
  void FormatAmtCell(int column, double debit, double credit, std::string texts[3], int line) const override {
    const BrCol& c = dlg_.Col(column);
    dlg_.FormatAmtCell(debit, credit, c.flags, c.decimals, c.type, texts, line);
  }
  int32_t RowParty(int row) const override {
    return dlg_.ColCount() ? GetCellInt(dlg_.ctx_->run, row, dlg_.DeclaredIndex(0)) : -1;
  }
  std::string ColumnTitle(int column) const override { return dlg_.Col(column).title; }
  uint32_t ColumnFlags(int column) const override { return dlg_.Col(column).flags; }
  bool ColumnRight(int column) const override { return dlg_.Col(column).rightAlign != 0; }
  std::string Title() const override { return dlg_.Def().title; }
  std::string ModeName() const override { return dlg_.Def().modeName; }
  const core::DateRange* Period() const override { return dlg_.Def().dateRange ? &period_ : nullptr; }
  bool NoTotal() const override { return dlg_.Def().flags & kBrNoTotal; }
  bool MultiSect() const override { return dlg_.Def().flags & kBrMultSect; }

 private:
  const CBrowseDlg& dlg_;
  core::DateRange period_;
};

std::vector<printing::PrnCol> CBrowseDlg::PrintColumns() const {
  std::vector<printing::PrnCol> cols;
  for (int i = 0; i < ColCount(); ++i) {
    const BrCol& c = Col(i);
    if (c.flags & kColHidden) continue;
    printing::PrnCol p;
    p.column = i;
    p.subCols = printing::PrnSubColumns(c.type, c.flags);
    p.width = c.printWidth ? c.printWidth : c.width;
    p.repeat = (c.flags & kColPrintBold) ? 1 : 0;
    p.type = c.type;
    cols.push_back(p);
  }
  return cols;
}

int CBrowseDlg::PrintBrowser() {
  // Letters print through the letters list and the Print dialog, which
  // are not part of the program yet.
  if (Def().flags & kBrLtr) return 0;
  std::vector<printing::PrnCol> cols = PrintColumns();
  printing::StatnFormat& f = printing::Statn().GetFormat((Def().flags & kBrLtrHead) ? 1 : 0);
  if (!printing::Statn().CheckPrinter(f)) return 0;
  BrWindowPrintSource src(*this);
  printing::BrJobTarget target(f.landscape != 0, printMaker);
  printing::BrLayout layout(f, cols);
  layout.measurePage = [&target](printing::StatnFormat& fmt, printing::PageMetrics& m) {
    return target.Measure(fmt, m);
  };
  layout.Relayout();
  printing::BrPrintOptions opt;
  opt.target = &target;
  opt.headerNote = Def().headerText;
  opt.footerNote = Def().footerText;
  opt.programFolder = core::Global().ProgramPath();
  printing::BrPrintRun run(f, layout, cols, src, opt);
  const int done = run.RunPrint();
  lastPrintPages_ = run.PagesOutput();
  return done;
}

void CBrowseDlg::OnPrint() {
  const int rows = RowCount();
  if (!rows) return;
  const bool op = Def().flags & kBrOp;
  if (!IsVou() || (rows == 1 && op)) {
    PrintBrowser();
    return;
  }
  const int key = VoucherKey();
  shell::CRadioListDlg choice("What to Print", true);
  choice.AddChoice(Def().title, 1);
  const bool selected = key >= 0 && (Def().curRow != 0 || !op);
  if (selected) choice.AddChoice("Selected Voucher", 2);
  if (marked_) choice.AddChoice("All Marked Vouchers", 4);
  choice.AddChoice("All Vouchers", 3);
  const int picked = choice.DoModal();
  if (picked == 1) {
    PrintBrowser();
    return;
  }
  if (picked < 2 || picked > 4 || key < 0) return;
  // The chosen vouchers in table order, rows without an id skipped.
  std::vector<int32_t> ids;
  for (int32_t r = 0; r < rows; ++r) {
    if (picked == 2 && r != Def().curRow) continue;
    if (picked == 3 && !GetMarkState(r)) continue;
    if (picked == 4 && GetMarkState(r) != 2) continue;
    uint32_t f = 0;
    const int32_t id = GetCellInt(ctx_->run, r, key, &f);
    if (!(f & kCellBlank) && id != -1) ids.push_back(id);
  }
  vouprint::CVouPrn& prn = vouprint::VouPrn();
  prn.ResetPrnMarks();
  for (int32_t id : ids) {
    model::VouHdr h;
    if (model::VouList().GetHdr(id, h)) prn.MarkFormats(h.type, h.flags, h.cusVouId);
  }
  if (prn.SelectFormats() != 1) return;
  for (int32_t id : ids) vouprint::PrintById(id, 0);
}

}  // namespace browsers
