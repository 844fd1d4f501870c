// CSearchView: rows, selection, type-ahead, counter and column layouts.
#include "dialogs/searchview.h"

#include <algorithm>
#include <cstdio>

#include "core/company/company.h"
#include "dialogs/dlgpaint.h"
#include "dialogs/listctl.h"
#include "dialogs/skin.h"
#include "platform/ui/dc.h"
#include "platform/ui/sys.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace dialogs {

// Keeps a list control in step with a ListboxServer, or with a bare row count from its owner, and
// stores column layouts as fixed-size records. Attach comes before Init, which hooks the timer,
// cell source and painters to the control. Reload copies the visible entry indexes into rows_,
// through which cell requests, selected ids and type-ahead get from row to entry. Around a data
// change, SaveSel, Reload and RestoreSel in that order bring back the selection and refresh
// buttons and counter. LoadLayout and SaveLayout both use OrderColumns to turn definitions and
// records into shown columns.
void EncodeListColLayout(const ListColLayout& rec, uint8_t out[kListColLayoutSize]) {
  std::fill(out, out + kListColLayoutSize, uint8_t(0));
  plat::PutU32(out, 0, rec.width);
  plat::PutU32(out, 4, rec.hidden);
  plat::PutI32(out, 8, rec.order);
  plat::PutStr(out, 12, 52, rec.title.substr(0, 51));
}

// The title starts at byte 12, after three 4-byte numbers, and fills the remaining 52. Reading
// stops after 51, so a title without a terminator cannot run past the record.
ListColLayout DecodeListColLayout(const uint8_t in[kListColLayoutSize]) {
  ListColLayout rec;
  rec.width = plat::GetU32(in, 0);
  rec.hidden = plat::GetU32(in, 4);
  rec.order = plat::GetI32(in, 8);
  const char* title = reinterpret_cast<const char*>(in + 12);
  rec.title.assign(title, strnlen(title, 51));
  return rec;
}

std::string CountText(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A null noun and an empty one differ: null gives bare numbers. The noun "user" yields "No users"
// for 0, "1 user (max. 5)" for 1 with maximum 5, and "3 users" for 3 with a negative maximum.
std::string ListCounterText(int count, int maximum, const char* noun) {
  char text[160];
  if (noun) {
    const char* s = count >= 2 ? "s" : "";
    if (count == 0) std::snprintf(text, sizeof text, "No %ss", noun);
    else if (maximum < 0) std::snprintf(text, sizeof text, "%d %s%s", count, noun, s);
    else std::snprintf(text, sizeof text, "%d %s%s (max. %d)", count, noun, s, maximum);
  } else {
    if (count == 0) text[0] = 0;
    else if (maximum < 0) std::snprintf(text, sizeof text, "%d", count);
    else std::snprintf(text, sizeof text, "%d (max. %d)", count, maximum);
  }
  return text;
}

void CSearchView::Attach(ui::Dialog& dialog, int controlId) {
  dialog_ = &dialog;
  id_ = controlId;
  dialog.OnChar(controlId, [this](int ch) { return OnChar(ch); });
}

// Needs Attach first, since id_ picks the control. The callbacks set here capture this, so the
// view must outlive their use by the dialog. Without a window only the fields are set, and no
// timer, painter or column reaches the control.
void CSearchView::Init(core::ListboxServer* list, int32_t curId, const std::vector<ListCol>& columns, int addId,
                       int editId, int deleteId, int maximum, int counterId, const char* noun) {
  list_ = list;
  curId_ = curId;
  columns_ = columns;
  for (ListCol& c : columns_) c.width = std::max(c.width, 2);
  addId_ = addId;
  editId_ = editId;
  deleteId_ = deleteId;
  maximum_ = maximum;
  counterId_ = counterId;
  hasNoun_ = noun != nullptr;
  noun_ = noun ? noun : "";
  typeAhead_.Touch();
  if (!dialog_ || !dialog_->HasWindow()) return;
  dialog_->SetTimer(ControlTimerId(id_), 1000, [this] { Tick(); });
  dialog_->SetCellSource(id_, [this](int row, int col) {
    if (!cells_) return std::string();
    return cells_(row, RowToItem(row), col);
  });
  dialog_->SetCellPainter(id_, [](ui::DC& dc, const ui::Dialog::CellDraw& cell) { DrawCell(dc, cell); });
  dialog_->SetHeaderPainter(id_, [](ui::DC& dc, const ui::Dialog::HeaderDraw& header) { DrawHeader(dc, header); });
  InsertColumns();
}

void CSearchView::DrawCell(ui::DC& dc, const ui::Dialog::CellDraw& cell) {
  // Paint styles of the skin: 42 selected in the focused list, 43 selected
  // otherwise, 44 odd rows, 45 even rows.
  int style = cell.selected ? (cell.listFocused ? 42 : 43) : (cell.row % 2 ? 44 : 45);
  Skin().FillStyle(style, dc, cell.cell);
  dc.SetBkTransparent(true);
  dc.SetTextColor(ui::GetSysColor(cell.selected ? ui::SysColor::kHighlightText : ui::SysColor::kWindowText));
  int inset = dc.GetTextExtent("0").cx;
  ui::Rect r{cell.cell.left + inset, cell.cell.top, cell.cell.right - inset, cell.cell.bottom};
  dc.DrawText(cell.text, r, (cell.rightAligned ? ui::kDtRight : ui::kDtLeft) | ui::kDtVCenter | ui::kDtSingleLine |
                                ui::kDtNoPrefix | ui::kDtEndEllipsis);
}

void CSearchView::DrawHeader(ui::DC& dc, const ui::Dialog::HeaderDraw& header) {
  Skin().FillStyle(header.listFocused ? 41 : 40, dc, header.area);
  dc.SelectPen(ui::Rgb(128, 128, 128));
  dc.MoveTo(header.area.left, header.area.bottom - 1);
  dc.LineTo(header.area.right, header.area.bottom - 1);
  dc.SetBkTransparent(true);
  dc.SetTextColor(Skin().GetTextColor(header.listFocused ? 41 : 40));
  int inset = dc.GetTextExtent("0").cx;
  for (size_t i = 0; i < header.columns.size(); ++i) {
    ui::Rect c = header.columns[i];
    DrawBevel(ui::Rect{c.left, c.top, c.right - 1, c.bottom - 2}, dc, {});
    ui::Rect text{c.left + inset, c.top, c.right - inset, c.bottom - 2};
    dc.DrawText(header.titles[i], text, (header.rightAligned[i] ? ui::kDtRight : ui::kDtLeft) | ui::kDtVCenter |
                                          ui::kDtSingleLine | ui::kDtNoPrefix | ui::kDtEndEllipsis);
  }
}

void CSearchView::InsertColumns() {
  dialog_->DeleteColumns(id_);
  for (const ListCol& c : columns_) dialog_->AddColumn(id_, c.title, c.width, c.right);
}

void CSearchView::Reload() {
  if (!list_) return;
  int n = list_->VisibleCount();
  rows_.assign(size_t(n), 0);
  for (int vis = 0; vis < n; ++vis) rows_[size_t(vis)] = list_->VisibleEntry(vis);
  rowCount_ = n;
  if (!dialog_ || !dialog_->HasWindow()) return;
  // rows_ is complete before the control learns the new count, so a cell asked for at once already
  // finds its entry. The loop then selects the first row whose id is curId_, and selects nothing
  // when no row has it.
  dialog_->SetRowCount(id_, n);
  for (int row = 0; row < n; ++row) {
    if (list_->IdOfEntry(rows_[size_t(row)]) == curId_) {
      dialog_->SelectRow(id_, row);
      break;
    }
  }
}

// Meant for a view without a list: emptying rows_ makes RowToItem give -1, and type-ahead, which
// indexes rows_, is off while list_ is null.
void CSearchView::SetRowCount(int rows) {
  rowCount_ = std::max(0, rows);
  rows_.clear();
  if (dialog_ && dialog_->HasWindow()) dialog_->SetRowCount(id_, rowCount_);
}

void CSearchView::SaveSel() { saved_ = GetSelRow(); }

// With a list, Reload must come first: the count here is the list's own, while SelectRow limits
// the row to rowCount_.
void CSearchView::RestoreSel() {
  int count = list_ ? list_->VisibleCount() : rowCount_;
  if (count > 0) {
    // Deleting the last of 5 rows with row 4 saved selects row 3; a saved -1 selects row 0.
    saved_ = std::clamp(saved_, 0, count - 1);
    SelectRow(saved_);
  } else {
    saved_ = -1;
  }
  if (!dialog_ || !dialog_->HasWindow()) return;
  // Five entries with a maximum of 5 disable Add; without a maximum its state is left alone.
  if (addId_ != -1 && maximum_ != -1) dialog_->Enable(addId_, count < maximum_);
  if (editId_ != -1) dialog_->Enable(editId_, count != 0);
  if (deleteId_ != -1) dialog_->Enable(deleteId_, count != 0);
  if (counterId_ != -1) dialog_->SetText(counterId_, ListCounterText(count, maximum_, hasNoun_ ? noun_.c_str() : nullptr));
  dialog_->SetFocus(id_);
}

void CSearchView::SelectRow(int row) {
  if (!dialog_ || !dialog_->HasWindow()) return;
  if (row >= rowCount_) row = rowCount_ - 1;
  dialog_->SelectRow(id_, row);
}

void CSearchView::SelectId(int32_t id) {
  for (int row = 0; row < rowCount_; ++row)
    if (IdOfRow(row) == id) SelectRow(row);
}

int CSearchView::GetSelRow() const {
  if (!dialog_ || !dialog_->HasWindow()) return -1;
  return dialog_->GetSelRow(id_);
}

// Without a list the row number is its own id, so GetSelId works for owner-filled views too.
int32_t CSearchView::IdOfRow(int row) const {
  if (!list_) return row;
  int entry = RowToItem(row);
  return entry < 0 ? -1 : list_->IdOfEntry(entry);
}

int CSearchView::GetSelId() const {
  int row = GetSelRow();
  return row < 0 ? -1 : IdOfRow(row);
}

// Runs from the timer set in Init; the status text is cleared only when a pending prefix has
// expired.
void CSearchView::Tick() {
  if (typeAhead_.Prefix().empty()) return;
  if (typeAhead_.Expire()) ShowTypeAheadStatus(*dialog_, "");
}

// True means the character was dealt with. Keys that do not search and prefixes that match no row
// also return true, which keeps them from the control's default handling, and a failed match
// leaves the selection where it was.
bool CSearchView::OnChar(int ch) {
  if (!list_) return false;  // an owner-filled list keeps the default handling
  typeAhead_.Touch();
  if (!IsTypeAheadKey(ch)) return true;
  int item = typeAhead_.Key(ch, GetSelRow(), rowCount_,
                            [this](int row, const std::string& p) { return list_->MatchPrefix(rows_[size_t(row)], p); });
  if (item < 0) return true;
  SelectRow(item);
  ShowTypeAheadStatus(*dialog_, typeAhead_.Prefix());
  return true;
}

// ---- column layouts

std::string CSearchView::LayoutPath() const {
  char name[16];
  std::snprintf(name, sizeof name, "lb%04d", layoutId_);
  return userFile ? userFile(name) : core::Company().UserFileName(name);
}

void CSearchView::LoadLayout(const std::vector<ListColDef>& defs, std::vector<ListColLayout>& layout,
                             std::vector<ListCol>& columns) const {
  size_t count = defs.size();
  layout.assign(count, ListColLayout{});
  bool loaded = false;
  if (layoutId_ != -1) {
    // Read as every settings file is: a plain file only, never through a
    // link, never waiting on a pipe.
    plat::File in = plat::OpenFile(LayoutPath(), plat::Access::Read, plat::Share::DenyNone,
                                   plat::Disposition::OpenExisting);
    std::vector<uint8_t> bytes(count * kListColLayoutSize);
    // The size must match the column count exactly: 5 definitions need 320 bytes, so a file saved
    // for 6 (384 bytes) is ignored and the defaults apply. Records are decoded only after the
    // whole read succeeded, so a short read also ends in the defaults.
    if (in.IsOpen() && in.Size() == int64_t(bytes.size()) && in.ReadAt(bytes.data(), bytes.size(), 0) == bytes.size()) {
      for (size_t i = 0; i < count; ++i) layout[i] = DecodeListColLayout(bytes.data() + i * kListColLayoutSize);
      loaded = true;
    }
  }
  if (!loaded) {
    for (size_t i = 0; i < count; ++i) {
      layout[i].width = uint32_t(std::max(defs[i].width, 2));
      layout[i].hidden = defs[i].hiddenByDefault ? 1 : 0;
      layout[i].order = int32_t(i);
      layout[i].title.clear();
    }
  }
  OrderColumns(defs, layout, columns);
}

void CSearchView::OrderColumns(const std::vector<ListColDef>& defs, const std::vector<ListColLayout>& layout,
                               std::vector<ListCol>& columns) {
  std::vector<size_t> shown;
  for (size_t i = 0; i < defs.size() && i < layout.size(); ++i)
    if (!layout[i].hidden) shown.push_back(i);
  // Orders are compared, never used as indexes, so gaps and duplicates are accepted; the stable
  // sort leaves equal orders in definition order. Orders 2, 0, 1 show definitions 1, 2, 0.
  std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) { return layout[a].order < layout[b].order; });
  columns.clear();
  for (size_t i : shown) {
    ListCol c;
    c.title = defs[i].titleFromLayout ? layout[i].title : defs[i].title;
    c.width = std::max(int(layout[i].width), 2);
    c.right = defs[i].right;
    columns.push_back(c);
  }
}

void CSearchView::SaveLayout(const std::vector<ListColDef>& defs, const std::vector<ListColLayout>& layout,
                             std::vector<ListCol>& columns) {
  if (layoutId_ != -1) {
    std::vector<uint8_t> bytes(layout.size() * kListColLayoutSize);
    for (size_t i = 0; i < layout.size(); ++i) EncodeListColLayout(layout[i], bytes.data() + i * kListColLayoutSize);
    // Whole or not at all; a link or pipe in its place is replaced, never
    // written through or waited on.
    plat::ReplaceFileContents(LayoutPath(), bytes.data(), bytes.size());
  }
  OrderColumns(defs, layout, columns);
  // columns_ must change before InsertColumns, which rebuilds the control's columns from it;
  // PlaceOverCell measures by it too.
  columns_ = columns;
  if (dialog_ && dialog_->HasWindow()) InsertColumns();
}

// Changes only the horizontal extent; top and bottom stay the control's own. A list 416 wide has
// 400 usable: with widths 30 and 20, column 1 starts at 120 and is 80 wide, so the control spans
// 126 to 194 from the list's left edge.
void CSearchView::PlaceOverCell(int column, int controlId) {
  if (!dialog_ || !dialog_->HasWindow() || column < 0 || column >= int(columns_.size())) return;
  ui::Rect list = dialog_->CtrlRect(id_);
  ui::Rect ctrl = dialog_->CtrlRect(controlId);
  int usable = list.Width() - 16;  // less a scroll bar
  int left = list.left;
  for (int c = 0; c < column; ++c) left += usable * columns_[size_t(c)].width / 100;
  int width = usable * columns_[size_t(column)].width / 100;
  const int inset = 6;  // the width of "0" at the dialog font
  ui::Rect r{left + inset, ctrl.top, left + width - inset, ctrl.bottom};
  dialog_->MoveCtrl(controlId, r);
}

}  // namespace dialogs
