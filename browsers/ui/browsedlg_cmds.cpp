// The browser window's command table: the state of each command (toolbar
// 175 and the popups of menu 131 share it), the commands that end the window
// with an end code for the runner, and the ones that change the view.
#include <algorithm>

#include "browsers/report_rights.h"
#include "browsers/rows.h"
#include "browsers/runner.h"
#include "browsers/running_total.h"
#include "browsers/sort.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/ui/brfilterdlg.h"
#include "browsers/ui/brfontdlg.h"
#include "browsers/ui/brjumpdlg.h"
#include "browsers/ui/colmastdlg.h"
#include "browsers/ui/percentdlg.h"
#include "browsers/ui/sortdatadlg.h"
#include "core/company/company.h"
#include "core/values/amount.h"
#include "model/groups/grprec.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "ids/commands.h"
#include "ids/dialogs/browsers.h"
#include "platform/ui/frame.h"

namespace browsers {

namespace cmd = cmdid::browser;
namespace browse = dlgid::browse;

namespace {

// The commands of toolbar 175, in its order.
constexpr int kToolIds[] = {cmd::X1,          cmd::EditAccount, cmd::X3,
                            cmd::X4,          cmd::X5,          cmd::Back,
                            cmd::Save,        cmd::DateRange,   cmd::Filter,
                            cmd::ZeroAsBlank, cmd::FitColumns,  cmd::Kolumns,
                            cmd::Font,        cmd::ExportExcel, cmd::ExportVouchers,
                            cmd::Print,       cmd::Stationery,  cmd::ExportHtml,
                            cmd::Sort,        cmd::Percentage,  cmd::DeleteVoucher,
                            cmd::AddVoucher,  cmd::CopyVoucher, cmd::Calculator,
                            cmd::Jump,        cmd::Close,       cmd::AddColumns,
                            cmd::Audit,       cmd::Refresh,     cmd::EvaluateStock,
                            cmd::Help};

}  // namespace

// The value of the command cell, -1 for an empty table or no cell.
int CBrowseDlg::CmdCellValue(uint32_t* flags) const {
  // The flags start as blank, so a caller that takes the early return with -1 also reads
  // kCellBlank and can test either one.
  if (flags) *flags = kCellBlank;
  // The command cell is kept apart from the current cell in BrDef and may lie outside the present
  // table, so both indexes are checked before the cell is read.
  if (RowCount() == 0 || cmdRow_ < 0 || cmdRow_ >= RowCount() || cmdCol_ < 0 || cmdCol_ >= ColCount()) return -1;
  return GetCellInt(ctx_->run, cmdRow_, DeclaredIndex(cmdCol_), flags);
}

// The detail state of the command cell's label: the expansion byte of its
// group (or byte 11 for "Other Revenue"); -1 when there is none.
int CBrowseDlg::DetailState() const {
  // The tests run in this order because each later step relies on them: the map must exist before
  // it is indexed, and the column must be valid before Col() is asked for its type.
  if (!(Def().flags & kBrDetail) || !Def().expandMap || cmdCol_ < 0 || cmdCol_ >= ColCount()) return -1;
  if (Col(cmdCol_).type != kColTypeLabel) return -1;
  uint32_t f = 0;
  const int32_t v = CmdCellValue(&f);
  if (v == -1 || (f & kCellBlank)) return -1;
  const int kind = LabelKind(v);
  // A label value carries both a kind and an index. The index is compared with kExpandMapSize
  // before the map is read, so a group beyond the map yields -1. SetDetail relies on this bound
  // when it writes.
  if (GroupLabel(kind) && LabelIndex(v) < kExpandMapSize) return Def().expandMap[LabelIndex(v)];
  if (kind == kLabelOtherRevenue) return Def().expandMap[model::kGrpRevenue];
  return -1;
}

// Returns the CmdState bits for one command. Percentage, two-column and sub-amount states look at
// BrDef's current column, while the drill and detail states look at the command cell.
// UpdateToolbar copies the first into the second, so call it before reading states for the current
// cell.
int CBrowseDlg::CommandState(int id) const {
  if (!ctx_) return kCmdDisabled;
  const BrDef& d = Def();
  // A current column outside the grid gives type -1 and, on the next line, no flags, so Col() is
  // not called with a bad index.
  const int type = d.curCol >= 0 && d.curCol < ColCount() ? Col(d.curCol).type : -1;
  const uint32_t colFlags = type >= 0 ? Col(d.curCol).flags : 0;
  int visible = 0;
  for (int i = 0; i < ColCount(); ++i) visible += IsVisibleCol(i) ? 1 : 0;
  const bool vou = IsVou(), op = d.flags & kBrOp;
  switch (id) {
    case cmd::X4: case cmd::X1: case cmd::EditAccount: case cmd::X3: case cmd::X5: return kCmdHidden;
    // While percentages are shown the button stays enabled and checked on every column type, so
    // the mode can be turned off from a column that could not have turned it on.
    case cmd::Percentage: return d.pctMode ? kCmdOn : IsAmountType(type) ? kCmdEnabled : kCmdDisabled;
    case cmd::TwoColumns:
      return IsSidedAmountType(type) ? ((colFlags & kColDrCr) ? kCmdOn : kCmdEnabled) : kCmdDisabled;
    case cmd::CellLedger:
    case cmd::CellBalances:
    case cmd::AccLedger:
    case cmd::AccBalances:
    case cmd::GrpLedger:
    case cmd::GrpBalances:
    case cmd::AccDailyBalances:
    case cmd::GrpDailyBalances: {
      uint32_t f = 0;
      const int32_t v = CmdCellValue(&f);
      // A drill needs a real account or group behind the cell. Blank, total, opening balance and
      // fixed text cells are refused before the column type is looked at.
      if (v == -1 || (f & (kCellBlank | kCellTotalRow | kCellOpBal | kCellFixedText)) || cmdCol_ < 0) return kCmdDisabled;
      const int t = Col(cmdCol_).type;
      // A label column mixes kinds of rows, so there the value itself must be a group or account
      // label. Account and group columns qualify by their type alone.
      const bool names = t == kColTypeAccount || t == kColTypeGroup ||
                         (t == kColTypeLabel && (GroupLabel(LabelKind(v)) || AccLabel(LabelKind(v))));
      return names ? kCmdEnabled : kCmdDisabled;
    }
    case cmd::AddColumns: return (d.flags & kBrCusAny) ? kCmdEnabled : kCmdHidden;
    case browse::Options: return d.optCount ? kCmdEnabled : kCmdDisabled;
    case cmd::SubAmountColumn:
      if (!(d.flags & kBrDetail)) return kCmdHidden;
      return TakesSubAmount(type) ? ((colFlags & kColSubAmt) ? kCmdOn : kCmdEnabled) : kCmdDisabled;
    case cmd::ShowDetails: case cmd::HideDetails: case cmd::ShowAccounts: {
      if (!(d.flags & kBrDetail)) return kCmdHidden;
      const int s = DetailState();
      if (s < 0) return kCmdDisabled;
      // The command that would set the state already in force is disabled. With state 1,
      // ShowAccounts is disabled while ShowDetails and HideDetails are enabled. The numbers 3, 0
      // and 1 must match what the handlers pass to SetDetail.
      return (id == cmd::ShowDetails ? s != 3 : id == cmd::HideDetails ? s != 0 : s != 1) ? kCmdEnabled : kCmdDisabled;
    }
    case cmd::ZeroAsBlank: return core::Company().GetHideZeros() ? kCmdOn : kCmdEnabled;
    // One column must stay visible: with two showing the command is enabled, with one it is
    // disabled.
    case cmd::HideColumn: return visible >= 2 ? kCmdEnabled : kCmdDisabled;
    case cmd::Audit: return vou ? kCmdEnabled : kCmdHidden;
    // With kBrOp set, row 0 is not a row that can be deleted; the copy command below follows the
    // same rule.
    case cmd::DeleteVoucher: return !vou ? kCmdHidden : (op && d.curRow == 0) ? kCmdDisabled : kCmdEnabled;
    case cmd::CopyVoucher: return !vou ? kCmdHidden : (op && d.curRow == 0) ? kCmdDisabled : kCmdEnabled;
    // The kBrOp row does not count as something to export: such a browser needs two rows, any
    // other voucher browser one.
    case cmd::ExportVouchers: return !vou ? kCmdHidden : RowCount() > (op ? 1 : 0) ? kCmdEnabled : kCmdDisabled;
    case cmd::AddVoucher: case cmd::Calculator: return kCmdEnabled;
    case cmdid::internal::BrowserModes: case browse::Mode: return Def().hasModes ? kCmdEnabled : kCmdDisabled;
    case cmd::Filter: case browse::Filtered: return (d.flags & kBrSel) ? kCmdEnabled : kCmdDisabled;
    case cmd::Save: return (d.flags & kBrNoSave) ? kCmdDisabled : kCmdEnabled;
    case cmd::DateRange: return (d.flags & (kBrDateRange | kBrAsOn)) ? kCmdEnabled : kCmdDisabled;
    case cmd::Sort:
    case cmd::SortAscending:
    // Without kBrSort the Sort button disappears, but the two direction entries remain visible and
    // disabled.
    case cmd::SortDescending: return (d.flags & kBrSort) ? kCmdEnabled : (id == cmd::Sort ? kCmdHidden : kCmdDisabled);
    case cmd::Print: return RowCount() ? kCmdEnabled : kCmdDisabled;
    // An id without a case counts as enabled, even one that is not in the command table, so an
    // enabled state does not prove that RunCommand knows the id.
    default: return kCmdEnabled;
  }
}

// Makes the current cell the command cell, then applies the states. The copy comes first because
// CommandState reads cmdRow_ and cmdCol_, and it happens even when there is no window to update.
void CBrowseDlg::UpdateToolbar() {
  if (!ctx_) return;
  cmdRow_ = Def().curRow;
  cmdCol_ = Def().curCol;
  if (!HasWindow()) return;
  for (int id : kToolIds) SetToolState(id, CommandState(id));
  // These three are not in kToolIds, so the loop above does not reach them and they are enabled as
  // separate controls.
  Enable(cmd::HideColumn, CommandEnabled(cmd::HideColumn));
  Enable(browse::Options, CommandEnabled(browse::Options));
  Enable(browse::Mode, CommandEnabled(browse::Mode));
  const bool filtered = Def().filter.setCount != 0;
  // The filter button shows while a filter is set; in voucher browsers the
  // button that shows every voucher again sits beside it.
  Show(browse::Filtered, filtered);
  // The value 6 is the one the AllVouchers command stores, so the button goes away once every
  // voucher is shown.
  Show(browse::AllVouchers, IsVou() && Def().vouSel != 6);
}

// Builds the text to look for from the key, so 'F' gives "(Alt+F)", and presses the first tool in
// kToolIds order whose tip contains it. Two tips with the same letter would leave the later button
// out of reach.
bool CBrowseDlg::OnAltKey(int key) {
  if (!ctx_ || !HasWindow()) return false;
  // The tool tips are the one statement of these keys: "Filter (Alt+F)".
  const std::string shown = std::string("(Alt+") + char(key) + ")";
  for (int id : kToolIds) {
    if (GetToolTip(id).find(shown) == std::string::npos) continue;
    UpdateToolbar();   // the button's state for the current cell
    PressTool(id);     // a disabled or hidden button does nothing
    // The key counts as handled once a tip matches, even if the button was disabled and nothing
    // ran.
    return true;
  }
  return false;
}

bool CBrowseDlg::OnCommand(int id, int code) {
  // OK, Cancel and the next-field id go to the base dialog although the table has an entry for OK,
  // which serves direct calls of RunCommand. Ids the table lacks return false and reach the base
  // class too.
  if (code == ui::kBnClicked && id != ui::kIdOk && id != ui::kIdCancel && id != dialogs::kNextFieldId && RunCommand(id)) return true;
  return CBaseDlg::OnCommand(id, code);
}

void CBrowseDlg::HideColumn(int display) {
  if (display < 0 || display >= ColCount() || !CommandEnabled(cmd::HideColumn)) return;
  // The flag is set before the neighbour search below, which starts at this same column.
  ctx_->run.cols[size_t(order_[size_t(display)])].flags |= kColHidden;
  if (Def().curCol == display) {
    // The current cell moves to the nearest visible column on the right, else on the left, else to
    // column 0.
    const int right = VisibleFrom(display, 1);
    Def().curCol = right >= 0 ? right : std::max(0, VisibleFrom(display, -1));
  }
  Relayout();
}

void CBrowseDlg::ToggleColFlag(int display, uint32_t flag) {
  if (display < 0 || display >= ColCount()) return;
  BrCol& c = ctx_->run.cols[size_t(order_[size_t(display)])];
  // The part count must be taken before the flag flips, because the new width is the old width per
  // part times the new count. From one part to two, 120 pixels become 240, and flipping back gives
  // 120. The division drops a remainder: 121 pixels in two parts become 60 in one.
  const int before = SubColumnCount(c.flags);
  c.flags ^= flag;
  // The width of each text part stays.
  c.pixelWidth = c.pixelWidth / before * SubColumnCount(c.flags);
  Relayout();
}

void CBrowseDlg::MoveColumn(int dir) {
  BrDef& d = Def();
  // Hidden columns are skipped and the two visible ones trade places; those between stay put. With
  // current column 2, column 3 hidden and dir 1, places 2 and 4 are swapped.
  const int other = VisibleFrom(d.curCol + dir, dir);
  if (other >= 0) {
    std::swap(order_[size_t(other)], order_[size_t(d.curCol)]);
    for (SortKey& k : d.sortKeys) {
      // Sort keys hold display indexes, so a key on either swapped place must follow its column or
      // the sort would point at the other one. The else keeps a key that was just changed from
      // being changed back.
      if (k.column == other) k.column = d.curCol;
      else if (k.column == d.curCol) k.column = other;
    }
    d.curCol = other;
  }
  Relayout();
}

void CBrowseDlg::ChangeFont(int step) {
  core::ProgCnf& cnf = core::Global().cnf;
  const int h = cnf.FontHeight() ? cnf.FontHeight() : -12;
  // Heights are negative, so a step of -2 enlarges the font: -12 becomes -14. The result stays
  // between -36 and -4, and at a limit nothing changes and nothing is saved or measured again.
  const int next = std::clamp(h + step, -36, -4);
  if (next == h) return;
  cnf.SetFontHeight(next);
  // Widths follow the new character width.
  for (BrCol& c : ctx_->run.cols) c.pixelWidth = 0;
  Measure();
  Relayout();
}

void CBrowseDlg::SetDetail(int value) {
  uint32_t f = 0;
  const int32_t v = CmdCellValue(&f);
  // This check also protects the writes below: a state of 0 or more means that the map exists and
  // the label's index lies within it.
  if (DetailState() < 0) return;
  const int kind = LabelKind(v);
  if (kind == kLabelOtherRevenue) Def().expandMap[model::kGrpRevenue] = uint8_t(value);
  else Def().expandMap[LabelIndex(v)] = uint8_t(value);
  // The detail state decides which rows the table holds, so the window ends and asks for a new
  // pass instead of repainting.
  EndDialog(kEndRegenerate);
}

void CBrowseDlg::OnPercentage() {
  BrDef& d = Def();
  // The command is a toggle: a second run only clears the mode and opens no dialog.
  if (d.pctMode) {
    d.pctMode = 0;
    Invalidate();
    UpdateToolbar();
    return;
  }
  if (RowCount() == 0 || !IsAmountType(Col(d.curCol).type)) return;
  const BrCol& c = Col(d.curCol);
  uint32_t f = 0;
  // A blank cell counts as zero, whatever number the call returned for it.
  const double value = (GetCellAmt(ctx_->run, d.curRow, DeclaredIndex(d.curCol), &f) * ((f & kCellBlank) ? 0 : 1));
  // The column total is signed, debit less credit: 500 against 200 gives 300, and the reverse
  // gives -300.
  const double total = c.totalDr - c.totalCr;
  // The message appears only when both figures are zero at the chosen decimals. A zero cell in a
  // column totalling 300 still opens the dialog, since the total can serve as a base.
  if (core::AmtEq(value, 0, d.pctDecimals) && core::AmtEq(total, 0, d.pctDecimals)) {
    core::MsgBoxId(57720);
    return;
  }
  CPercentDlg dlg(value, total, d.pctBase, d.pctDecimals);
  if (dlg.DoModal() == ui::kIdOk) d.pctMode = 1;
  Invalidate();
  UpdateToolbar();
}

void CBrowseDlg::OnColumns() {
  std::vector<BrCol*> cols;
  // The dialog works on pointers into run.cols in display order, so that vector must not grow or
  // shrink until the new order has been read back.
  for (int i = 0; i < ColCount(); ++i) cols.push_back(&ctx_->run.cols[size_t(order_[size_t(i)])]);
  // The first sort key's column passes through a local and is written back only after OK, together
  // with the new order it refers to.
  int tracked = Def().sortKeys[0].column;
  CColMastDlg dlg(cols, tracked, charWidth_);
  if (dlg.DoModal() != ui::kIdOk) return;
  // The new display order, by the columns' places in the array.
  for (int i = 0; i < ColCount(); ++i) order_[size_t(i)] = int(cols[size_t(i)] - ctx_->run.cols.data());
  // The distance from the start of the array is the declared index: a pointer to the sixth column
  // gives 5.
  Def().sortKeys[0].column = tracked;
  Relayout();
}

// One command of the window: the ids that run it and what it does. The
// handlers check the command's state themselves where a disabled command
// must do nothing.
struct CBrowseDlg::Command {
  std::vector<int> ids;
  // A plain function pointer, so the handlers capture nothing; they get the window as w, and the
  // id so that one handler can serve several commands.
  void (*run)(CBrowseDlg& w, int id);
};

namespace {
using W = CBrowseDlg;
}  // namespace

// FindCommand takes the first entry that lists an id, so an id repeated further down would never
// run there.
const std::vector<CBrowseDlg::Command> CBrowseDlg::kCommands = {
    {{ui::kIdOk}, [](W& w, int) { w.OnOK(); }},
    {{cmd::Back}, [](W& w, int) { w.EndDialog(ui::kIdCancel); }},
    {{browse::FontLarger}, [](W& w, int) { w.ChangeFont(-2); }},
    {{browse::FontSmaller}, [](W& w, int) { w.ChangeFont(2); }},
    {{cmd::ShowAllColumns},
     [](W& w, int) {
       // Internal columns keep their hidden flag; they are not meant to be brought up by this
       // command.
       for (BrCol& c : w.ctx_->run.cols)
         if (!(c.flags & kColInternal)) c.flags &= ~uint32_t(kColHidden);
       w.Relayout();
     }},
    {{cmd::FitColumns}, [](W& w, int) { w.FitColumns(false); }},
    {{cmd::ZeroAsBlank},
     [](W& w, int) {
       // The setting lives in the company's data, not in BrDef, which is why the header is saved
       // straight after the change.
       core::Company().ToggleHideZeros();
       core::Company().SaveHdr();
       w.Invalidate();
       w.UpdateToolbar();
     }},
    {{cmd::HideColumn}, [](W& w, int) { w.HideColumn(w.cmdCol_); }},
    {{cmd::TwoColumns},
     [](W& w, int) {
       if (w.cmdCol_ >= 0 && IsSidedAmountType(w.Col(w.cmdCol_).type)) w.ToggleColFlag(w.cmdCol_, kColDrCr);
     }},
    {{cmd::SubAmountColumn},
     [](W& w, int) {
       if (w.cmdCol_ >= 0 && TakesSubAmount(w.Col(w.cmdCol_).type)) w.ToggleColFlag(w.cmdCol_, kColSubAmt);
     }},
    {{cmd::SortAscending, cmd::SortDescending},
     [](W& w, int id) {
       BrDef& d = w.Def();
       if (!(d.flags & kBrSort) || w.cmdCol_ < 0) return;
       // The key must be stored before SortRows runs. It is a display index, so order_ goes along
       // to lead back to the declared column.
       SetSortKey(d, w.cmdCol_, {.ascending = id == cmd::SortAscending, .explicitKey = true});
       SortRows(w.ctx_->run, w.order_);
       w.Invalidate();
     }},
    {{cmd::Sort},
     [](W& w, int) {
       BrDef& d = w.Def();
       if (!(d.flags & kBrSort)) return;
       std::vector<const BrCol*> cols;
       for (int i = 0; i < w.ColCount(); ++i) cols.push_back(&w.Col(i));
       CSortDataDlg dlg(d, cols);
       if (dlg.DoModal() == ui::kIdOk) {
         SortRows(w.ctx_->run, w.order_);
         w.Invalidate();
       }
     }},
    {{cmd::AccLedger, cmd::AccBalances, cmd::GrpLedger, cmd::GrpBalances, cmd::CellLedger, cmd::CellBalances},
     [](W& w, int id) {
       // Besides obeying the state, this guards the lines below: an enabled drill command means a
       // valid command column and a usable value.
       if (!w.CommandEnabled(id)) return;
       uint32_t f = 0;
       const int32_t v = w.CmdCellValue(&f);
       const int type = w.Col(w.cmdCol_).type;
       const bool acc = type == kColTypeAccount || (type == kColTypeLabel && AccLabel(LabelKind(v)));
       // DrillValue() hands this to the runner, so it is stored before the window ends.
       w.drill_ = v;
       int code = id;
       // The cell commands turn into the account or group command by what the cell holds:
       // CellLedger on an account ends with AccLedger, on a group with GrpLedger. The other ids
       // are passed on unchanged.
       if (id == cmd::CellLedger) code = acc ? cmd::AccLedger : cmd::GrpLedger;
       if (id == cmd::CellBalances) code = acc ? cmd::AccBalances : cmd::GrpBalances;
       // Refused here, the window stays as it is (the runner asks again
       // on the way).
       const char* group = code == cmd::AccLedger ? "accLed" : code == cmd::GrpLedger ? "grpLed"
                         : code == cmd::AccBalances ? "AccBal" : "GrpBal";
       if (!MayOpen(NeedOfGroup(group), 1)) return;
       w.EndDialog(code);
     }},
    {{cmd::ShowDetails},
     [](W& w, int id) {
       if (w.CommandEnabled(id)) w.SetDetail(3);
     }},
    {{cmd::HideDetails},
     [](W& w, int id) {
       if (w.CommandEnabled(id)) w.SetDetail(0);
     }},
    {{cmd::ShowAccounts},
     [](W& w, int id) {
       if (w.CommandEnabled(id)) w.SetDetail(1);
     }},
    {{cmd::Percentage}, [](W& w, int) { w.OnPercentage(); }},
    {{cmd::Kolumns}, [](W& w, int) { w.OnColumns(); }},
    {{cmd::Filter, browse::Filtered},
     [](W& w, int) {
       BrDef& d = w.Def();
       if (!(d.flags & kBrSel)) return;
       CBrFilterDlg dlg(d.filter, w.ctx_->run.cols, d.vouSel, w.IsVou());
       if (dlg.DoModal() == ui::kIdOk) w.EndDialog(kEndRegenerate);
     }},
    {{cmd::Jump},
     [](W& w, int) {
       if (!w.browseMenu) return;
       const ui::MenuItem menu = w.browseMenu();
       CBrJumpDlg dlg(menu);
       if (dlg.DoModal() == ui::kIdOk) {
         // Here the drill value is the chosen browser rather than a cell's value; the end code
         // tells the two apart.
         w.drill_ = dlg.Chosen();
         w.EndDialog(cmd::Jump);
       }
     }},
    {{cmd::Font},
     [](W& w, int) {
       if (CBrFontDlg().DoModal() != ui::kIdOk) return;
       for (BrCol& c : w.ctx_->run.cols) c.pixelWidth = 0;
       w.Measure();
       // The current cell is placed again after measuring, because a new row height can change how
       // many rows fit.
       w.MoveTo(w.Def().curRow, w.Def().curCol);
       w.Relayout();
     }},
    {{cmd::MoveLeft}, [](W& w, int) { w.MoveColumn(-1); }},
    {{cmd::MoveRight}, [](W& w, int) { w.MoveColumn(1); }},
    {{cmd::DateRange},
     [](W& w, int) {
       if (w.Def().flags & (kBrDateRange | kBrAsOn)) w.EndDialog(cmd::DateRange);
     }},
    {{cmd::Close}, [](W& w, int) { w.EndDialog(cmd::Close); }},
    {{cmd::Save},
     [](W& w, int) {
       if (!(w.Def().flags & kBrNoSave)) w.EndDialog(cmd::Save);
     }},
    {{cmd::Refresh}, [](W& w, int) { w.EndDialog(kEndRegenerate); }},
    {{browse::AllVouchers},
     [](W& w, int) {
       w.Def().vouSel = 6;
       w.EndDialog(kEndRegenerate);
     }},
    {{cmdid::internal::BrowserContextMenu},
     [](W& w, int) {
       const BrDef& d = w.Def();
       // An empty table has no cell to open on. The popup starts at the lower left corner of the
       // current cell: a row top of 48 and a height of 16 put it at y 64.
       if (w.RowCount() > 0)
         w.OpenContextMenu(
             d.curRow, d.curCol,
             w.ClientToScreen(browse::Grid, ui::Point{w.ColumnLeft(d.curCol), w.RowTop(d.curRow) + w.rowHeight_}));
     }},
    {{cmd::Help}, [](W& w, int) { w.ShowHelp(); }},
    {{cmd::ExportExcel}, [](W& w, int) { w.OnExportExcel(); }},
    {{cmd::ExportHtml}, [](W& w, int) { w.OnExportHtml(); }},
    {{cmd::Print}, [](W& w, int) { w.OnPrint(); }},
    {{cmd::Stationery}, [](W& w, int) { w.OnStationery(); }},
    {{cmd::ExportVouchers},
     [](W& w, int id) {
       if (w.CommandEnabled(id)) w.OnExportVouchers();
     }},
    {{browse::Options},
     [](W& w, int id) {
       if (w.CommandEnabled(id)) w.OnBrOptions();
     }},
    {{cmd::AddColumns},
     [](W& w, int id) {
       if (w.CommandEnabled(id)) w.OnAddCusFields();
     }},
    {{cmd::EvaluateStock}, [](W& w, int) { w.OnEvalStock(); }},
    {{cmd::AccDailyBalances, cmd::GrpDailyBalances},
     [](W& w, int id) {
       if (w.CommandEnabled(id)) w.OnDailyBalances();
     }},
    {{cmd::AddVoucher}, [](W& w, int) { w.OnAddVoucher(); }},
    {{cmd::CopyVoucher},
     [](W& w, int id) {
       if (w.CommandEnabled(id)) w.OnCopyVoucher();
     }},
    {{cmd::Calculator}, [](W& w, int) { w.OnCalculator(); }},
    {{cmdid::internal::BrowserModes, browse::Mode},
     [](W& w, int id) {
       if (w.CommandEnabled(id)) w.OnModes();
     }},
    {{cmd::DeleteVoucher},
     [](W& w, int id) {
       if (w.IsVou() && w.CommandEnabled(id)) w.OnDelete();
     }},
    {{cmd::Audit},
     [](W& w, int) {
       if (w.IsVou()) w.OnAudit();
     }},
};

const CBrowseDlg::Command* CBrowseDlg::FindCommand(int id) {
  for (const Command& c : kCommands)
    for (int commandId : c.ids)
      if (commandId == id) return &c;
  return nullptr;
}

// True means that the id was found, not that anything happened: a handler that declines still
// returns true, so OnCommand does not pass the click on.
bool CBrowseDlg::RunCommand(int id) {
  if (!ctx_) return false;
  // A dialog a command opens (the calculator, Sort Data, Font...) takes the
  // keys and leaves none routed when it closes: they come back here.
  struct KeysBack {
    CBrowseDlg* dlg;
    ~KeysBack() {
      // This runs on leaving RunCommand, after the handler. The window may be gone by then, and
      // another window may already hold the keys; in both cases the routing is left alone.
      if (dlg->HasWindow() && !dialogs::Keys().keyWnd) dialogs::Keys().Activate(dialogs::kKeyBrowser, dlg, dlg->Handle());
    }
  } keysBack{this};
  const Command* command = FindCommand(id);
  if (!command) return false;
  command->run(*this, id);
  return true;
}

}  // namespace browsers
