// Printing a browser: the window read as the print engine's source, the
// print columns of the visible columns, the Print dialog (or the letters of
// a letters browser), the stationery, and the Print command's choice of the
// browser itself, its vouchers in their printing formats or their stickers.
#include <memory>

#include "browsers/rows.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/vou_export.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/browsers.h"
#include "masters/notes/notesdlgs.h"
#include "model/notes/ltr.h"
#include "model/vouchers/store/voulist.h"
#include "printing/brprint.h"
#include "printing/page/brpage_job.h"
#include "printing/ui/brprnopt.h"
#include "printing/ui/prnoptdlg.h"
#include "vouprint/ui/lstbarcode.h"
#include "vouprint/vouprn.h"

namespace browsers {

namespace browse = dlgid::browse;

// The window's grid as the print engine reads it, over the table rows that
// leave (`rows`, in table order: RowsLeaving); columns are display indexes.
class BrWindowPrintSource : public printing::BrPrintSource {
 public:
  BrWindowPrintSource(const CBrowseDlg& dlg, const std::vector<int32_t>& rows) : dlg_(dlg), rows_(rows) {
    const BrDef& d = dlg.Def();
    if (d.dateRange) period_ = core::DateRange{d.dateRange[0], d.dateRange[1]};
  }
  int RowCount() const override { return int(rows_.size()); }
  int SectionCode(int row) const override {
    const uint32_t f = dlg_.GetRowFlags(At(row));
    return MultiSect() && (f & kCellTotalRow) ? int(f & kCellLevel) : -1;
  }
  bool Continues(int row) const override { return dlg_.GetRowFlags(At(row)) & kCellContFollows; }
  void Cell(int row, int column, double& value, uint32_t& flags) const override {
    value = GetCellAmt(dlg_.ctx_->run, At(row), dlg_.DeclaredIndex(column), &flags);
  }
  void CellText(int row, int column, std::string texts[3], uint32_t& flags) const override {
    CellTexts t;
    dlg_.GetCellText(At(row), column, t, flags);
    for (int i = 0; i < 3; ++i) texts[i] = t.text[i];
  }
  void FormatAmtCell(int column, double debit, double credit, std::string texts[3], int line) const override {
    const BrCol& c = dlg_.Col(column);
    if (!TotalShown(c)) {
      for (int i = 0; i < 3; ++i) texts[i].clear();
      return;
    }
    dlg_.FormatAmtCell(debit, credit, c.flags, TotalDecimals(c), c.type, texts, line);
  }
  int32_t RowParty(int row) const override {
    // The row's first declared cell, wherever the user moved its column.
    return dlg_.ColCount() ? GetCellInt(dlg_.ctx_->run, At(row), 0) : -1;
  }
  std::string ColumnTitle(int column) const override { return dlg_.Col(column).title; }
  uint32_t ColumnFlags(int column) const override { return dlg_.Col(column).flags; }
  bool ColumnRight(int column) const override { return dlg_.Col(column).rightAlign != 0; }
  std::string Title() const override { return dlg_.Def().title; }
  std::string ModeName() const override { return dlg_.Def().modeName; }
  const core::DateRange* Period() const override { return dlg_.Def().dateRange ? &period_ : nullptr; }
  bool AsOn() const override { return dlg_.Def().flags & kBrAsOn; }
  bool NoTotal() const override { return dlg_.Def().flags & kBrNoTotal; }
  bool MultiSect() const override { return dlg_.Def().flags & kBrMultSect; }

 private:
  int32_t At(int row) const { return rows_[size_t(row)]; }

  const CBrowseDlg& dlg_;
  const std::vector<int32_t>& rows_;
  core::DateRange period_;
};

std::vector<printing::PrnCol> CBrowseDlg::PrintColumns() const {
  std::vector<printing::PrnCol> cols;
  // Internal columns (voucher id, status) are left out as the grid and the
  // exports leave them out: their width 0 would wrap one character a line.
  for (int i = 0; i < ColCount(); ++i) {
    if (!IsVisibleCol(i)) continue;
    const BrCol& c = Col(i);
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

int CBrowseDlg::RunPrintDialog(std::vector<printing::PrnCol>& cols, int formatNo, std::string* header,
                               std::string* footer, bool letter, const std::vector<int32_t>& rows) {
  BrWindowPrintSource src(*this, rows);
  printing::CBrPrnOpt dlg(cols, printing::Statn().GetFormat(formatNo), formatNo, header, footer, src, letter,
                          Handle());
  dlg.printMaker = printMaker;
  if (editStationery) dlg.editFormat = editStationery;
  const int ok = dlg.DoModal() == ui::kIdOk ? 1 : 0;
  lastPrintPages_ = dlg.PagesOutput();
  return ok;
}

int CBrowseDlg::PrintLetters() {
  int id = -1;
  if (chooseLetter) {
    id = chooseLetter();
  } else {
    masters::CLstLtr pick(Handle());
    if (pick.DoModal() != ui::kIdOk) return 0;
    id = pick.ChosenId();
  }
  model::LtrRec letter;
  if (id < 0 || !model::Ltr().Open()) return 0;
  const int got = model::Ltr().Get(id, letter);
  model::Ltr().Close();
  if (!got) return 0;
  std::vector<printing::PrnCol> none;
  return RunPrintDialog(none, 1, &letter.text, nullptr, true, RowsLeaving(ctx_->run).rows);
}

int CBrowseDlg::PrintBrowser() {
  if (Def().flags & kBrLtr) return PrintLetters();
  // The rows of vouchers the user may not view are left out, as the Excel
  // and HTML exports leave them (the totals are those of the rows printed);
  // none left: refused before the dialog.
  const LeavingRows leaving = RowsLeaving(ctx_->run);
  if (leaving.leftOut && !leaving.vouchers) {
    core::MsgBoxId(57727);
    return 0;
  }
  std::vector<printing::PrnCol> cols = PrintColumns();
  BrDef& d = Def();
  const int formatNo = (d.flags & kBrLtrHead) ? 1 : 0;
  // Close and Esc both end the dialog with OK: the widths and the repeat
  // flags go back to the columns.
  if (!RunPrintDialog(cols, formatNo, &d.headerText, &d.footerText, false, leaving.rows)) return 0;
  for (const printing::PrnCol& p : cols) {
    BrCol& c = ctx_->run.cols[size_t(DeclaredIndex(p.column))];
    c.printWidth = p.width;
    c.flags = p.repeat ? (c.flags | kColPrintBold) : (c.flags & ~uint32_t(kColPrintBold));
  }
  model::TellVouchersLeftOut(leaving.leftOut);
  return 1;
}

void CBrowseDlg::OnStationery() {
  const int n = (Def().flags & kBrLtrHead) ? 1 : 0;
  printing::StatnFormat& f = printing::Statn().GetFormat(n);
  if (editStationery)
    editStationery(f, n);
  else
    printing::EditStationery(n, Handle());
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
  dialogs::CRadioListDlg choice("What to Print", true);
  choice.AddChoice(Def().title, 1);
  const bool selected = key >= 0 && (Def().curRow != 0 || !op);
  if (selected) choice.AddChoice("Selected Voucher", 2);
  if (marked_) choice.AddChoice("All Marked Vouchers", 4);
  choice.AddChoice("All Vouchers", 3);
  if (selected) choice.AddChoice("Barcode Stickers for selected voucher", 5);
  if (marked_) choice.AddChoice("Barcode Stickers for all marked vouchers", 7);
  choice.AddChoice("Barcode Stickers for all vouchers", 6);
  const int picked = choice.DoModal();
  if (picked == 1) {
    PrintBrowser();
    return;
  }
  if (picked < 2 || picked > 7 || key < 0) return;
  // Stickers choose their vouchers as the voucher choices do (5, 6, 7 as 2, 3, 4).
  const bool stickers = picked >= 5;
  const int which = stickers ? picked - 3 : picked;
  // The chosen vouchers in table order, rows without an id skipped.
  std::vector<int32_t> ids;
  for (int32_t r = 0; r < rows; ++r) {
    if (which == 2 && r != Def().curRow) continue;
    if (which == 3 && !GetMarkState(r)) continue;
    if (which == 4 && GetMarkState(r) != 2) continue;
    uint32_t f = 0;
    const int32_t id = GetCellInt(ctx_->run, r, key, &f);
    if (!(f & kCellBlank) && id != -1) ids.push_back(id);
  }
  // Only the vouchers the user may view are printed (their stickers too);
  // none: refused before anything more is asked.
  int leftOut = 0;
  ids = ViewableVouchers(ids, leftOut);
  if (!MayViewAny(ids, leftOut)) return;
  if (stickers) {
    if (printStickers)
      printStickers(ids);
    else
      vouprint::PrintVoucherStickers(ids);
    model::TellVouchersLeftOut(leftOut);
    return;
  }
  vouprint::CVouPrn& prn = vouprint::VouPrn();
  prn.ResetPrnMarks();
  for (int32_t id : ids) {
    model::VouHdr h;
    if (model::VouList().GetHdr(id, h)) prn.MarkFormats(h.type, h.flags, h.cusVouId);
  }
  if (prn.SelectFormats() != 1) return;
  model::VouLeaving leaving;
  for (int32_t id : ids) vouprint::PrintById(id, leaving);
  model::TellVouchersLeftOut(leftOut + leaving.LeftOut());
}

}  // namespace browsers
