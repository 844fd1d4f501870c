// The browser window's model and keys: display order, cell texts, marks,
// moves of the current cell, quick search and Enter.
#include "browsers/ui/browsedlg.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "browsers/rows.h"
#include "browsers/runner.h"
#include "browsers/running_total.h"
#include "browsers/sort.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "dialogs/keyroute.h"
#include "core/host/msgbox.h"
#include "ids/commands.h"
#include "ids/dialogs/browsers.h"
#include "ids/dialogs/vouentry.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"
#include "platform/ui/app.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys.h"

namespace browsers {

namespace browse = dlgid::browse;

namespace {

// The Mode button shows the mode's name as written (its '&', "Profit &
// Loss", is no access key); its first letter that no other key of the window
// takes ("H" hides a column) is the button's access key. No name: "Mode".
std::string ModeButtonText(const std::string& name) {
  if (name.empty()) return "&Mode";
  std::string text;
  bool keyed = false;
  for (char c : name) {
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
    if (!keyed && letter && std::tolower(static_cast<unsigned char>(c)) != 'h') {
      text += '&';
      keyed = true;
    }
    text += c == '&' ? std::string("&&") : std::string(1, c);
  }
  return text;
}

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The status value of a voucher row lies in declared column 1.
constexpr int kStatusCol = 1;

}  // namespace

CBrowseDlg::CBrowseDlg() : CBaseDlg(browse::kDialog, nullptr, "DLG_BROWSE.HTM"), clock_(SteadyMs) {}

CBrowseDlg& BrowseDlg() {
  static CBrowseDlg dlg;
  return dlg;
}

BrDef& CBrowseDlg::Def() const { return ctx_->run.def; }
bool CBrowseDlg::IsVou() const { return ctx_ && (Def().flags & kBrVou); }

void CBrowseDlg::Setup(script::BrowseContext& ctx) {
  ctx_ = &ctx;
  BrDef& def = ctx.run.def;
  const int n = ctx.run.ColCount();
  if (!def.shown) {
    def.curRow = def.curCol = def.topRow = def.leftX = 0;
    def.pctDecimals = 3;
  } else if (def.curCol < 0 || def.curCol >= n) {
    def.curCol = 0;
  }
  // Texts, totals, exports and prints all read the columns' decimals.
  SetColDecimals(ctx.run.cols);
  // Display order from the columns' places; anything but a permutation
  // falls back to the declared order.
  order_.assign(size_t(n), -1);
  bool ok = true;
  for (int c = 0; c < n && ok; ++c) {
    const int p = ctx.run.cols[size_t(c)].pos;
    if (p < 0 || p >= n || order_[size_t(p)] != -1) ok = false;
    else order_[size_t(p)] = c;
  }
  if (!ok)
    for (int c = 0; c < n; ++c) order_[size_t(c)] = c;
}

int CBrowseDlg::Show(script::BrowseContext& ctx) {
  if (ctx_ != &ctx) Setup(ctx);
  drill_ = 0;
  return DoModal();
}

int CBrowseDlg::RowCount() const { return ctx_ ? ctx_->run.table.RowCount() : 0; }
const BrCol& CBrowseDlg::Col(int display) const { return ctx_->run.cols[size_t(order_[size_t(display)])]; }

int CBrowseDlg::DisplayIndex(int declared) const {
  for (int i = 0; i < ColCount(); ++i)
    if (order_[size_t(i)] == declared) return i;
  return -1;
}

int CBrowseDlg::DeclaredIndex(int display) const {
  return display >= 0 && display < ColCount() ? order_[size_t(display)] : -1;
}

uint32_t CBrowseDlg::GetRowFlags(int32_t row) const { return browsers::GetRowFlags(ctx_->run, row); }

int CBrowseDlg::GetCellText(int32_t row, int display, CellTexts& out, uint32_t& cellFlags) const {
  std::vector<uint8_t> value;
  cellFlags = 0;
  if (!browsers::GetCell(ctx_->run, row, DeclaredIndex(display), cellFlags, value)) {
    for (auto& t : out.text) t.clear();
    return 1;
  }
  value.resize(std::max<size_t>(value.size(), 8));
  return CellText(Col(display), cellFlags, value.data(), PctOf(Def()), out);
}

void CBrowseDlg::FormatAmtCell(double dr, double cr, uint32_t colFlags, int decimals, int type, std::string out[3],
                               int secondLine) const {
  browsers::FormatAmtCell(dr, cr, colFlags, decimals, type, PctOf(Def()), out, secondLine);
}

int CBrowseDlg::GetVouStatus(int32_t row) const { return GetCellInt(ctx_->run, row, kStatusCol); }

int CBrowseDlg::GetMarkState(int32_t row) const {
  if (row == 0 && (Def().flags & kBrOp)) return 0;
  const uint32_t f = GetRowFlags(row);
  if (f & (kCellCont | kCellTotalRow)) return 0;
  return (f & kCellMarked) ? 2 : 1;
}

std::string CBrowseDlg::MarksText() const {
  if (!marked_) return "No vouchers marked";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d voucher%s marked", marked_, marked_ == 1 ? "" : "s");
  return buf;
}

namespace {
void WriteRowFlags(BrRun& run, int32_t row, uint32_t flags) {
  uint8_t b[4];
  plat::PutU32(b, 0, flags);
  run.table.RewriteBytes(row, 0, b, 4);
}
}  // namespace

void CBrowseDlg::ToggleMark(int32_t row) {
  if ((row == 0 && (Def().flags & kBrOp)) || (GetRowFlags(row) & kCellCont)) return;
  const uint32_t f = GetRowFlags(row);
  marked_ += (f & kCellMarked) ? -1 : 1;
  WriteRowFlags(ctx_->run, row, f ^ kCellMarked);
  if (HasWindow()) {
    SetText(browse::MarksText, MarksText());
    Invalidate();
  }
}

void CBrowseDlg::MarkAll() {
  const bool mark = marked_ == 0;
  marked_ = 0;
  for (int32_t r = 0; r < RowCount(); ++r) {
    if ((r == 0 && (Def().flags & kBrOp)) || (GetRowFlags(r) & kCellCont)) continue;
    const uint32_t f = GetRowFlags(r);
    WriteRowFlags(ctx_->run, r, mark ? (f | kCellMarked) : (f & ~uint32_t(kCellMarked)));
    if (mark) ++marked_;
  }
  if (HasWindow()) {
    SetText(browse::MarksText, MarksText());
    Invalidate();
  }
}

bool CBrowseDlg::IsVisibleCol(int display) const {
  return display >= 0 && display < ColCount() && !(Col(display).flags & (kColHidden | kColInternal));
}

// The visible column from `display` in steps of `dir`, -1 when none.
int CBrowseDlg::VisibleFrom(int display, int dir) const {
  for (int c = display; c >= 0 && c < ColCount(); c += dir)
    if (IsVisibleCol(c)) return c;
  return -1;
}

bool CBrowseDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // A definition shown for the first time fits a default layout's columns.
  if (!Def().shown) fitDone_ = false;
  laidOut_ = false;
  Def().shown = 1;
  SetColDecimals(ctx_->run.cols);
  // The current column moves off a hidden column: right first, then left.
  if (!IsVisibleCol(Def().curCol)) {
    const int right = VisibleFrom(Def().curCol, 1);
    Def().curCol = right >= 0 ? right : std::max(0, VisibleFrom(Def().curCol, -1));
  }
  // A browser whose balance follows its order (the cleared bank entries) is
  // sorted on its date and its balance made. Otherwise rows made again keep
  // the run's sort keys: they are sorted before they show; a key on a column
  // that is gone or hidden is dropped.
  SortKey& key = Def().sortKeys[0];
  if (Def().sortOnShow) SortOnShow(ctx_->run, order_);
  else if (key.column >= ColCount() || (key.column >= 0 && !IsVisibleCol(key.column))) key.column = -1;
  else if (key.column >= 0) SortTable(ctx_->run, order_);
  marked_ = 0;
  search_.clear();
  SetOwnerDraw(browse::Grid, [this](ui::DC& dc, const ui::Rect& r) { PaintGrid(dc, r); });
  SetOwnerMouse(browse::Grid, [this](const ui::MouseEvent& e) { OnGridMouse(e); });
  for (const int box : {browse::CloseBox, browse::MinimiseBox}) {
    SetOwnerDraw(box, [this, box](ui::DC& dc, const ui::Rect& r) { PaintCaptionBox(dc, r, box == browse::CloseBox); });
    SetOwnerMouse(box, [this, box](const ui::MouseEvent& e) {
      if (e.kind == ui::MouseEvent::kLeftDown) EndDialog(box == browse::CloseBox ? int(ui::kIdCancel) : kEndMinimise);
    });
  }
  for (int bar : {browse::VScroll, browse::HScroll})
    for (int code : {ui::kSbLineUp, ui::kSbLineDown, ui::kSbPageUp, ui::kSbPageDown, ui::kSbThumbTrack})
      On(bar, code, [this, bar, code] { OnScroll(bar, code); });
  dragging_ = false;
  // The toolbar under the company band.
  auto buttons = ui::LoadToolbar(kToolbar);
  if (!buttons || !CreateToolbar(*buttons, DialogUnitsToPixels({0, 0, 0, 9}).bottom)) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  // The window covers the main frame and can be sized; the grid takes the room.
  SetResizable(true);
  if (const ui::FrameWindow* frame = ui::MainFrame()) MoveWindow(frame->WindowRect());
  LayoutWindow();
  laidOut_ = true;
  Measure();
  if (Def().layoutIsDefault && !fitDone_) {
    fitDone_ = true;
    FitColumns(true);
  }
  SyncScrollBars();
  SetText(browse::TitleText, TitleLine());
  SetText(browse::MarksText, IsVou() ? MarksText() : std::string());
  Show(browse::Mode, Def().hasModes != 0);
  SetText(browse::Mode, ModeButtonText(Def().modeName));
  LayoutWindow();  // the Mode button fits the mode's name
  SetTimer(kSearchTimer, 1000);
  dialogs::Keys().Activate(dialogs::kKeyBrowser, this, Handle());
  UpdateToolbar();
  return true;
}

// The line over the grid: the period (or as-on date) and the entry count.
std::string CBrowseDlg::TitleLine() const {
  const BrDef& d = Def();
  const int n = RowCount();
  char count[48];
  if (n) std::snprintf(count, sizeof count, "%d %s", n, n == 1 ? "Entry" : "Entries");
  else std::snprintf(count, sizeof count, "No Entries");
  if (!d.dateRange || !(d.flags & (kBrDateRange | kBrAsOn))) return count;
  std::string period;
  if (d.flags & kBrAsOn) {
    period = std::string("Ason : ") + core::DateText(d.dateRange[1]);
  } else {
    char text[64];
    core::DateRangeText(core::DateRange{d.dateRange[0], d.dateRange[1]}, text, sizeof text);
    period = text;
  }
  return period + ", " + count;
}

void CBrowseDlg::OnActivate(bool active) {
  if (active) dialogs::Keys().Activate(dialogs::kKeyBrowser, this, Handle());
  else dialogs::Keys().Deactivate(dialogs::kKeyBrowser, this);
}

void CBrowseDlg::OnDestroy() {
  laidOut_ = false;
  KillTimer(kSearchTimer);
  dialogs::Keys().Deactivate(dialogs::kKeyBrowser, this);
  if (dialogs::Keys().targets[dialogs::kKeyBrowser] == this) dialogs::Keys().targets[dialogs::kKeyBrowser] = nullptr;
  // The runner stores the user's column order.
  for (int i = 0; i < ColCount(); ++i) ctx_->run.cols[size_t(order_[size_t(i)])].pos = i;
  CBaseDlg::OnDestroy();
}

void CBrowseDlg::MoveTo(int row, int col) {
  BrDef& d = Def();
  d.curRow = std::clamp(row, 0, std::max(0, RowCount() - 1));
  d.curCol = std::clamp(col, 0, std::max(0, ColCount() - 1));
  if (d.curRow < d.topRow) d.topRow = d.curRow;
  else if (d.curRow >= d.topRow + visibleRows_) d.topRow = d.curRow - visibleRows_ + 1;
  // The current column kept in view horizontally.
  if (HasWindow() && IsVisibleCol(d.curCol)) {
    const int left = ColumnLeft(d.curCol) + d.leftX - markWidth_;
    const int right = left + Col(d.curCol).pixelWidth;
    if (right - d.leftX > VisibleWidth()) d.leftX = right - VisibleWidth();
    if (left < d.leftX || VisibleFrom(0, 1) == d.curCol) d.leftX = VisibleFrom(0, 1) == d.curCol ? 0 : left;
  }
  ShowStatusFor(d.curRow, d.curCol);
  SyncScrollBars();
  UpdateToolbar();
  Invalidate();
}

int CBrowseDlg::OnKey(int key) {
  if (!ctx_) return 0;
  BrDef& d = Def();
  const bool ctrl = ui::CurrentKeyMods().ctrl;
  if (key == ui::kVkReturn) {
    OnOK();
    return 1;
  }
  if (RowCount() == 0) return 1;
  if (key == ui::kVkF5) return RunCommand(cmdid::browser::Refresh), 1;
  if (key == ui::kVkF2) return RunCommand(cmdid::browser::Calculator), 1;
  if (key == ui::kVkApps) return RunCommand(cmdid::internal::BrowserContextMenu), 1;
  if (ctrl && (key == ui::kVkLeft || key == ui::kVkRight))
    return RunCommand(key == ui::kVkLeft ? cmdid::browser::MoveLeft : cmdid::browser::MoveRight), 1;
  const bool searchKey = !ctrl && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'));
  if (searchKey) {
    QuickSearch(key);
    return 1;
  }
  EndSearch();
  if (ctrl && key == 'A') {
    MarkAll();
    return 1;
  }
  if (ctrl && key == 'S') {
    if (!(d.flags & kBrNoSave)) EndDialog(cmdid::browser::Save);
    return 1;
  }
  // Ctrl+V adds a voucher, Ctrl+C copies the current one (as their buttons).
  if (ctrl && (key == 'V' || key == 'C'))
    return RunCommand(key == 'V' ? cmdid::browser::AddVoucher : cmdid::browser::CopyVoucher), 1;
  const int page = std::max(1, visibleRows_ - 1);
  switch (key) {
    case ui::kVkSpace:
      // Outside voucher browsers Space is the calculator, as F2.
      if (IsVou()) ToggleMark(d.curRow);
      else RunCommand(cmdid::browser::Calculator);
      return 1;
    case ui::kVkUp: MoveTo(d.curRow - 1, d.curCol); break;
    case ui::kVkDown: MoveTo(d.curRow + 1, d.curCol); break;
    case ui::kVkPrior:
      if (ctrl) {
        MoveTo(0, d.curCol);
      } else {
        d.topRow = std::max(0, d.topRow - page);
        MoveTo(d.curRow - page, d.curCol);
      }
      break;
    case ui::kVkNext:
      if (ctrl) {
        MoveTo(RowCount() - 1, d.curCol);
      } else {
        d.topRow = std::clamp(d.topRow + page, 0, std::max(0, RowCount() - visibleRows_));
        MoveTo(d.curRow + page, d.curCol);
      }
      break;
    case ui::kVkHome: MoveTo(d.curRow, std::max(0, VisibleFrom(0, 1))); break;
    case ui::kVkEnd: MoveTo(d.curRow, std::max(0, VisibleFrom(ColCount() - 1, -1))); break;
    case ui::kVkLeft: {
      const int c = VisibleFrom(d.curCol - 1, -1);
      if (c < 0) d.leftX = 0;
      MoveTo(d.curRow, c < 0 ? d.curCol : c);
      break;
    }
    case ui::kVkRight: {
      const int c = VisibleFrom(d.curCol + 1, 1);
      MoveTo(d.curRow, c < 0 ? d.curCol : c);
      break;
    }
    default:
      return CBaseDlg::OnKey(key);
  }
  return 1;
}

void CBrowseDlg::QuickSearch(int key) {
  const int32_t cur = Def().curRow;
  const int start = search_.empty() ? (cur + 1) % RowCount() : cur;
  lastSearchMs_ = clock_();
  if (search_.size() < size_t(kMaxSearch) && SearchFrom(start, search_ + char(key))) {
    search_ += char(key);
  } else if (SearchFrom((cur + 1) % RowCount(), std::string(1, char(key)))) {
    search_ = std::string(1, char(key));
  } else {
    return;
  }
  if (HasWindow()) {
    Show(browse::SearchIcon, true);
    SetText(browse::MarksText, search_);
  }
}

bool CBrowseDlg::SearchFrom(int start, const std::string& text) {
  const int n = RowCount();
  for (int i = 0; i < n; ++i) {
    const int r = (start + i) % n;
    if (i > 0 && r == Def().curRow) break;
    CellTexts t;
    uint32_t f = 0;
    GetCellText(r, Def().curCol, t, f);
    size_t k = 0;
    for (char ch : t.text[0]) {
      if (k == text.size()) break;
      if (!std::isalnum(static_cast<unsigned char>(ch))) continue;
      if (std::toupper(static_cast<unsigned char>(ch)) != std::toupper(static_cast<unsigned char>(text[k]))) break;
      ++k;
    }
    if (k == text.size()) {
      MoveTo(r, Def().curCol);
      return true;
    }
  }
  return false;
}

void CBrowseDlg::EndSearch() {
  search_.clear();
  if (!HasWindow()) return;
  Show(browse::SearchIcon, false);
  SetText(browse::MarksText, IsVou() ? MarksText() : std::string());
}

void CBrowseDlg::OnTimer(int timerId) {
  if (timerId == kSearchTimer && !search_.empty() && clock_() - lastSearchMs_ > 5000) EndSearch();
}

void CBrowseDlg::OnOK() {
  if (RowCount() == 0) return;
  const BrDef& d = Def();
  if (d.reco) {
    OnReconcile();
    return;
  }
  // The key column: the nearest at or left of the current one with the key flag.
  int key = -1;
  for (int c = DeclaredIndex(d.curCol); c >= 0; --c)
    if (ctx_->run.cols[size_t(c)].flags & kColId) {
      key = c;
      break;
    }
  if (key < 0) return;
  uint32_t f = 0;
  drill_ = GetCellInt(ctx_->run, d.curRow, key, &f);
  if (!(f & kCellTotalRow) && (f & kCellOpBal)) {
    EndDialog(kEndEditAcc);
    return;
  }
  if ((f & (kCellTotalRow | kCellBlank)) || drill_ == -1) return;
  if (f & kCellStockAdj) {
    drill_ = GetCellInt(ctx_->run, d.curRow, key + 1);
    return;
  }
  const int type = ctx_->run.cols[size_t(key)].type;
  if (type == kColTypeVoucher) {
    EditVouchers(key);
    return;
  }
  // A row that stands for an account, party or item opens its ledger, as
  // "View Ledger" does, unless the browser's script takes Enter itself.
  if ((type == kColTypeAccount || (type == kColTypeLabel && AccLabel(LabelKind(drill_)))) &&
      !(f & kCellFixedText) && !HasCommandHandler(d)) {
    EndDialog(kEndAccount);
    return;
  }
  EndDialog(ui::kIdOk);
}

// Opens the current row's voucher for editing and steps on with the entry
// dialog's Next (1335) and Previous (1336) over rows that carry a voucher.
void CBrowseDlg::EditVouchers(int keyDeclared) {
  BrDef& d = Def();
  const int first = (d.flags & kBrOp) ? 1 : 0;
  bool changed = false;
  for (;;) {
    const int32_t id = GetCellInt(ctx_->run, d.curRow, keyDeclared);
    int more = 0, gone = 0;
    const model::VouEditAsk ask{.hasNext = d.curRow + 1 < RowCount(), .hasPrev = d.curRow > first};
    if (model::VouList().Edit(id, ask, more, gone)) changed = true;
    if (gone) {
      core::MsgBoxId(1419);
      EndDialog(kEndRegenerate);
      return;
    }
    const int step = more == dlgid::vou::Next ? 1 : more == dlgid::vou::Prev ? -1 : 0;
    if (!step) break;
    int r = d.curRow + step;
    while (r >= 0 && r < RowCount() && GetMarkState(r) == 0) r += step;
    if (r < 0 || r >= RowCount()) break;
    MoveTo(r, d.curCol);
  }
  if (changed) EndDialog(kEndRegenerate);
  else Invalidate();
}

}  // namespace browsers
