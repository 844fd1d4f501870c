// The browser window's command table: the state of each command (toolbar
// 175 and the popups of menu 131 share it), the commands that end the window
// with an end code for the runner, and the ones that change the view.
#include <algorithm>

#include "browsers/rows.h"
#include "browsers/sort.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/ui/brfilterdlg.h"
#include "browsers/ui/brfontdlg.h"
#include "browsers/ui/brjumpdlg.h"
#include "browsers/ui/colmastdlg.h"
#include "browsers/ui/percentdlg.h"
#include "browsers/ui/sortdatadlg.h"
#include "core/company.h"
#include "core/amount.h"
#include "core/global.h"
#include "core/msgbox.h"
#include "platform/ui/frame.h"

namespace browsers {
namespace {

bool IsAmt(int type) { return IsAmountType(type); }
bool DrCrType(int type) { return type == 1 || type == 9 || type == 15 || type == 16; }
bool SubType(int type) { return type == 9 || type == 10 || type == 16; }

// The end code that makes the runner generate the rows again.
constexpr int kEndRegenerate = 33004;

// The commands of toolbar 175, in its order.
constexpr int kToolIds[] = {32999, 33000, 33001, 32998, 33002, 2,    1669, 1072, 32789, 42775, 32801,
                            1281,  1408,  1064,  1066,  1100,  1261, 1448, 1365, 1442,  1015,  1059,
                            1183,  1354,  1455,  1151,  1529,  1670, 2057, 2063, 33031};

}  // namespace

// The value of the command cell, -1 for an empty table or no cell.
int CBrowseDlg::CmdCellValue(uint32_t* flags) const {
  if (flags) *flags = kCellBlank;
  if (RowCount() == 0 || cmdRow_ < 0 || cmdRow_ >= RowCount() || cmdCol_ < 0 || cmdCol_ >= ColCount()) return -1;
  return GetCellInt(ctx_->run, cmdRow_, DeclaredIndex(cmdCol_), flags);
}

// The detail state of the command cell's label: the expansion byte of its
// group (or byte 11 for "Other Revenue"); -1 when there is none.
int CBrowseDlg::DetailState() const {
  if (!(Def().flags & kBrDetail) || !Def().expandMap || cmdCol_ < 0 || cmdCol_ >= ColCount()) return -1;
  if (Col(cmdCol_).type != 8) return -1;
  uint32_t f = 0;
  const int32_t v = CmdCellValue(&f);
  if (v == -1 || (f & kCellBlank)) return -1;
  const int kind = LabelKind(v);
  if (GroupLabel(kind) && (v & 0xffff) < kExpandMapSize) return Def().expandMap[v & 0xffff];
  if (kind == 0x0d) return Def().expandMap[11];
  return -1;
}

int CBrowseDlg::CommandState(int id) const {
  if (!ctx_) return 0;
  const BrDef& d = Def();
  const int type = d.curCol >= 0 && d.curCol < ColCount() ? Col(d.curCol).type : -1;
  const uint32_t colFlags = type >= 0 ? Col(d.curCol).flags : 0;
  int visible = 0;
  for (int i = 0; i < ColCount(); ++i) visible += IsVisibleCol(i) ? 1 : 0;
  const bool vou = IsVou(), op = d.flags & kBrOp;
  switch (id) {
    case 32998: case 32999: case 33000: case 33001: case 33002: return 8;
    case 1442: return d.pctMode ? 5 : IsAmt(type) ? 4 : 0;
    case 42774: return DrCrType(type) ? ((colFlags & kColDrCr) ? 5 : 4) : 0;
    case 42895: case 42896: case 32787: case 32788: case 32793: case 32794: case 32995: case 32996: {
      uint32_t f = 0;
      const int32_t v = CmdCellValue(&f);
      if (v == -1 || (f & (kCellBlank | kCellTotalRow | kCellOpBal | kCellFixedText)) || cmdCol_ < 0) return 0;
      const int t = Col(cmdCol_).type;
      return t == 2 || t == 3 || (t == 8 && (GroupLabel(LabelKind(v)) || AccLabel(LabelKind(v)))) ? 4 : 0;
    }
    case 1529: return (d.flags & kBrCusAny) ? 4 : 8;
    case 1282: return d.optCount ? 4 : 0;
    case 32823:
      if (!(d.flags & kBrDetail)) return 8;
      return SubType(type) ? ((colFlags & kColSubAmt) ? 5 : 4) : 0;
    case 32820: case 32821: case 32822: {
      if (!(d.flags & kBrDetail)) return 8;
      const int s = DetailState();
      if (s < 0) return 0;
      return (id == 32820 ? s != 3 : id == 32821 ? s != 0 : s != 1) ? 4 : 0;
    }
    case 42775: return core::Company().GetHideZeros() ? 5 : 4;
    case 42773: return visible >= 2 ? 4 : 0;
    case 1670: return vou ? 4 : 8;
    case 1015: return !vou ? 8 : (op && d.curRow == 0) ? 0 : 4;
    case 1183: return !vou ? 8 : (op && d.curRow == 0) ? 0 : 4;
    case 1066: return !vou ? 8 : RowCount() > (op ? 1 : 0) ? 4 : 0;
    case 1059: case 1354: return 4;
    case 1639: case 1065: return Def().hasModes ? 4 : 0;
    case 32789: case 1302: return (d.flags & kBrSel) ? 4 : 0;
    case 1669: return (d.flags & kBrNoSave) ? 0 : 4;
    case 1072: return (d.flags & (kBrDateRange | kBrAsOn)) ? 4 : 0;
    case 1365: case 32795: case 32796: return (d.flags & kBrSort) ? 4 : (id == 1365 ? 8 : 0);
    case 1100: return RowCount() ? 4 : 0;
    default: return 4;
  }
}

void CBrowseDlg::UpdateToolbar() {
  if (!ctx_) return;
  cmdRow_ = Def().curRow;
  cmdCol_ = Def().curCol;
  if (!HasWindow()) return;
  for (int id : kToolIds) SetToolState(id, CommandState(id));
  Enable(42773, CommandState(42773) & 4);
  Enable(1282, CommandState(1282) & 4);
  Enable(1065, CommandState(1065) & 4);
  const bool filtered = Def().filter.setCount != 0;
  // The filter button shows while a filter is set; in voucher browsers the
  // button that shows every voucher again sits beside it.
  Show(1302, filtered);
  Show(1301, IsVou() && Def().vouSel != 6);
}

bool CBrowseDlg::OnAltKey(int key) {
  if (!ctx_ || !HasWindow()) return false;
  // The tool tips are the one statement of these keys: "Filter (Alt+F)".
  const std::string shown = std::string("(Alt+") + char(key) + ")";
  for (int id : kToolIds) {
    if (GetToolTip(id).find(shown) == std::string::npos) continue;
    UpdateToolbar();   // the button's state for the current cell
    PressTool(id);     // a disabled or hidden button does nothing
    return true;
  }
  return false;
}

bool CBrowseDlg::OnCommand(int id, int code) {
  if (code == ui::kBnClicked && id != ui::kIdOk && id != ui::kIdCancel && id != 1023 && RunCommand(id)) return true;
  return CBaseDlg::OnCommand(id, code);
}

void CBrowseDlg::HideColumn(int display) {
  if (display < 0 || display >= ColCount() || !(CommandState(42773) & 4)) return;
  ctx_->run.cols[size_t(order_[size_t(display)])].flags |= kColHidden;
  if (Def().curCol == display) {
    const int right = VisibleFrom(display, 1);
    Def().curCol = right >= 0 ? right : std::max(0, VisibleFrom(display, -1));
  }
  Relayout();
}

void CBrowseDlg::ToggleColFlag(int display, uint32_t flag) {
  if (display < 0 || display >= ColCount()) return;
  BrCol& c = ctx_->run.cols[size_t(order_[size_t(display)])];
  const int before = SubColumnCount(c.flags);
  c.flags ^= flag;
  // The width of each text part stays.
  c.pixelWidth = c.pixelWidth / before * SubColumnCount(c.flags);
  Relayout();
}

void CBrowseDlg::MoveColumn(int dir) {
  BrDef& d = Def();
  const int other = VisibleFrom(d.curCol + dir, dir);
  if (other >= 0) {
    std::swap(order_[size_t(other)], order_[size_t(d.curCol)]);
    for (SortKey& k : d.sortKeys) {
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
  if (DetailState() < 0) return;
  const int kind = LabelKind(v);
  if (kind == 0x0d) Def().expandMap[11] = uint8_t(value);
  else Def().expandMap[v & 0xffff] = uint8_t(value);
  EndDialog(kEndRegenerate);
}

void CBrowseDlg::OnPercentage() {
  BrDef& d = Def();
  if (d.pctMode) {
    d.pctMode = 0;
    Invalidate();
    UpdateToolbar();
    return;
  }
  if (RowCount() == 0 || !IsAmountType(Col(d.curCol).type)) return;
  const BrCol& c = Col(d.curCol);
  uint32_t f = 0;
  const double value = (GetCellAmt(ctx_->run, d.curRow, DeclaredIndex(d.curCol), &f) * ((f & kCellBlank) ? 0 : 1));
  const double total = c.totalDr - c.totalCr;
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
  for (int i = 0; i < ColCount(); ++i) cols.push_back(&ctx_->run.cols[size_t(order_[size_t(i)])]);
  int tracked = Def().sortKeys[0].column;
  CColMastDlg dlg(cols, tracked, charWidth_);
  if (dlg.DoModal() != ui::kIdOk) return;
  // The new display order, by the columns' places in the array.
  for (int i = 0; i < ColCount(); ++i) order_[size_t(i)] = int(cols[size_t(i)] - ctx_->run.cols.data());
  Def().sortKeys[0].column = tracked;
  Relayout();
}

bool CBrowseDlg::RunCommand(int id) {
  if (!ctx_) return false;
  // A dialog a command opens (the calculator, Sort Data, Font...) takes the
  // keys and leaves none routed when it closes: they come back here.
  struct KeysBack {
    CBrowseDlg* dlg;
    ~KeysBack() {
      if (dlg->HasWindow() && !shell::Keys().keyWnd) shell::Keys().Activate(shell::kKeyBrowser, dlg, dlg->Handle());
    }
  } keysBack{this};
  BrDef& d = Def();
  const bool rows = RowCount() > 0;
  switch (id) {
    case 1: OnOK(); return true;
    case 2: EndDialog(ui::kIdCancel); return true;
    case 1012: ChangeFont(-2); return true;
    case 1013: ChangeFont(2); return true;
    case 32790:
      for (BrCol& c : ctx_->run.cols)
        if (!(c.flags & kColInternal)) c.flags &= ~uint32_t(kColHidden);
      Relayout();
      return true;
    case 32801: FitColumns(false); return true;
    case 42775:
      core::Company().ToggleHideZeros();
      core::Company().SaveHdr();
      Invalidate();
      UpdateToolbar();
      return true;
    case 42773: HideColumn(cmdCol_); return true;
    case 42774:
      if (cmdCol_ >= 0 && DrCrType(Col(cmdCol_).type)) ToggleColFlag(cmdCol_, kColDrCr);
      return true;
    case 32823:
      if (cmdCol_ >= 0 && SubType(Col(cmdCol_).type)) ToggleColFlag(cmdCol_, kColSubAmt);
      return true;
    case 32795: case 32796:
      if (!(d.flags & kBrSort) || cmdCol_ < 0) return true;
      SetSortKey(d, cmdCol_, id == 32795 ? 1 : 0, 1);
      SortTable(ctx_->run, order_);
      Invalidate();
      return true;
    case 1365: {
      if (!(d.flags & kBrSort)) return true;
      std::vector<const BrCol*> cols;
      for (int i = 0; i < ColCount(); ++i) cols.push_back(&Col(i));
      CSortDataDlg dlg(d, cols);
      if (dlg.DoModal() == ui::kIdOk) {
        SortTable(ctx_->run, order_);
        Invalidate();
      }
      return true;
    }
    case 32787: case 32788: case 32793: case 32794: case 42895: case 42896: {
      if (!(CommandState(id) & 4)) return true;
      uint32_t f = 0;
      const int32_t v = CmdCellValue(&f);
      const int type = Col(cmdCol_).type;
      const bool acc = type == 2 || (type == 8 && AccLabel(LabelKind(v)));
      drill_ = v;
      int code = id;
      if (id == 42895) code = acc ? 32787 : 32793;
      if (id == 42896) code = acc ? 32788 : 32794;
      EndDialog(code);
      return true;
    }
    case 32820: if (CommandState(id) & 4) SetDetail(3); return true;
    case 32821: if (CommandState(id) & 4) SetDetail(0); return true;
    case 32822: if (CommandState(id) & 4) SetDetail(1); return true;
    case 1442: OnPercentage(); return true;
    case 1281: OnColumns(); return true;
    case 32789: case 1302: {
      if (!(d.flags & kBrSel)) return true;
      CBrFilterDlg dlg(d.filter, ctx_->run.cols, d.vouSel, IsVou());
      if (dlg.DoModal() == ui::kIdOk) EndDialog(kEndRegenerate);
      return true;
    }
    case 1455: {
      if (!browseMenu) return true;
      const ui::MenuItem menu = browseMenu();
      CBrJumpDlg dlg(menu);
      if (dlg.DoModal() == ui::kIdOk) {
        drill_ = dlg.Chosen();
        EndDialog(1455);
      }
      return true;
    }
    case 1408:
      if (CBrFontDlg().DoModal() == ui::kIdOk) {
        for (BrCol& c : ctx_->run.cols) c.pixelWidth = 0;
        Measure();
        MoveTo(d.curRow, d.curCol);
        Relayout();
      }
      return true;
    case 1222: MoveColumn(-1); return true;
    case 1223: MoveColumn(1); return true;
    case 1072: if (d.flags & (kBrDateRange | kBrAsOn)) EndDialog(1072); return true;
    case 1151: EndDialog(1151); return true;
    case 1669: if (!(d.flags & kBrNoSave)) EndDialog(1669); return true;
    case 2057: EndDialog(kEndRegenerate); return true;
    case 1301:
      d.vouSel = 6;
      EndDialog(kEndRegenerate);
      return true;
    case 1152:
      if (rows) OpenContextMenu(d.curRow, d.curCol, ClientToScreen(kGrid, ui::Point{ColumnLeft(d.curCol), RowTop(d.curRow) + rowHeight_}));
      return true;
    case 33031: ShowHelp(); return true;
    case 1064: OnExportExcel(); return true;
    case 1448: OnExportHtml(); return true;
    case 1100: OnPrint(); return true;
    case 1261: OnStationery(); return true;
    case 1066: if (CommandState(id) & 4) OnExportVouchers(); return true;
    case 1282: if (CommandState(id) & 4) OnBrOptions(); return true;
    case 1529: if (CommandState(id) & 4) OnAddCusFields(); return true;
    case 2063: OnEvalStock(); return true;
    case 32995: case 32996: if (CommandState(id) & 4) OnDailyBalances(); return true;
    case 1059: OnAddVoucher(); return true;
    case 1183: if (CommandState(id) & 4) OnCopyVoucher(); return true;
    case 1354: OnCalculator(); return true;
    case 1639: case 1065: if (CommandState(id) & 4) OnModes(); return true;
    case 1015: if (IsVou() && (CommandState(id) & 4)) OnDelete(); return true;
    case 1670: if (IsVou()) OnAudit(); return true;
    default: return false;
  }
}

}  // namespace browsers
