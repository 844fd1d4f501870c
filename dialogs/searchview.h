// CSearchView: the list view of master data over a ListboxServer. Virtual
// rows (a count and one entry index per row; cells are asked for when shown),
// type-ahead search, the Add/Edit/Delete enabling and counter text after a
// change, and a per-user column layout in the file "lb%04d".
//
// The owning dialog attaches it in OnInitDialog (Attach, then Init) and
// answers the cells of a row through SetCellText; a view without a list is
// filled by its owner through SetRowCount.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/typeahead.h"
#include "platform/ui/dialog.h"

namespace dialogs {

// One shown column: title, width in percent of the usable width (at least
// 2), right alignment.
struct ListCol {
  std::string title;
  int width = 10;
  bool right = false;
};

// One column definition of a list with a saved layout.
struct ListColDef {
  std::string title;
  int width = 10;
  bool right = false;
  bool hiddenByDefault = false;
  bool titleFromLayout = false;  // the title is the layout record's
};

// One record of the layout file, 64 bytes on disk (see ListColLayoutCodec).
struct ListColLayout {
  uint32_t width = 0;
  uint32_t hidden = 0;
  int32_t order = 0;
  std::string title;  // at most 51 characters
};
constexpr int kListColLayoutSize = 64;
void EncodeListColLayout(const ListColLayout& rec, uint8_t out[kListColLayoutSize]);
ListColLayout DecodeListColLayout(const uint8_t in[kListColLayoutSize]);

class CSearchView : public ArrowKeyList, public SelIdSource {
 public:
  // The cell text of a row: (row, entry index or -1 without a list, column).
  using CellText = std::function<std::string(int row, int entry, int col)>;

  void Attach(ui::Dialog& dialog, int controlId);
  void Init(core::ListboxServer* list, int32_t curId, const std::vector<ListCol>& columns, int addId = -1,
            int editId = -1, int deleteId = -1, int maximum = -1, int counterId = -1, const char* noun = nullptr);
  void SetCellText(CellText cells) { cells_ = std::move(cells); }
  void SetList(core::ListboxServer* list) { list_ = list; }
  void SetCurId(int32_t id) { curId_ = id; }
  void SetLayoutId(int layoutId) { layoutId_ = layoutId; }

  void Reload();
  void SaveSel();
  void RestoreSel();
  void SelectRow(int row) override;
  void SelectId(int32_t id);
  int GetSelRow() const override;
  int GetSelId() const override;
  int GetRowCount() const override { return rowCount_; }
  int RowToItem(int row) const { return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)] : -1; }
  // A view without a list: its owner's row count.
  void SetRowCount(int rows);

  // Column layouts (layout number -1: none kept).
  void LoadLayout(const std::vector<ListColDef>& defs, std::vector<ListColLayout>& layout,
                  std::vector<ListCol>& columns) const;
  static void OrderColumns(const std::vector<ListColDef>& defs, const std::vector<ListColLayout>& layout,
                           std::vector<ListCol>& columns);
  void SaveLayout(const std::vector<ListColDef>& defs, const std::vector<ListColLayout>& layout,
                  std::vector<ListCol>& columns);
  std::string LayoutPath() const;
  // Where the per-user files are (the open company's user folder; tests
  // give their own).
  std::function<std::string(const std::string& name)> userFile;

  // How rows and the header are drawn (the skin's paint styles 40 to 45).
  static void DrawCell(ui::DC& dc, const ui::Dialog::CellDraw& cell);
  static void DrawHeader(ui::DC& dc, const ui::Dialog::HeaderDraw& header);

  // Moves a control of the dialog over the cell of `column` in row 0.
  void PlaceOverCell(int column, int controlId);

  const std::vector<ListCol>& Columns() const { return columns_; }
  const std::string& Prefix() const { return typeAhead_.Prefix(); }
  TypeAhead& TypeAheadState() { return typeAhead_; }
  void Tick();
  // The list's own handling of a typed character (for owners that take
  // some characters for themselves and pass the rest on).
  bool TypeChar(int ch) { return OnChar(ch); }

 private:
  bool OnChar(int ch);
  void InsertColumns();
  int32_t IdOfRow(int row) const;

  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
  core::ListboxServer* list_ = nullptr;
  int32_t curId_ = -1;
  std::vector<ListCol> columns_;
  std::vector<int> rows_;  // entry index per row
  int rowCount_ = 0;
  int saved_ = -1;
  int addId_ = -1, editId_ = -1, deleteId_ = -1;
  int maximum_ = -1;
  int counterId_ = -1;
  std::string noun_;
  bool hasNoun_ = false;
  int layoutId_ = -1;
  CellText cells_;
  TypeAhead typeAhead_;
};

// The counter text of a list: "No %ss", "%d %s%s" or "%d %s%s (max. %d)"
// with a noun; "", "%d" or "%d (max. %d)" without one (maximum -1: none).
std::string ListCounterText(int count, int maximum, const char* noun);
// "%d %s" with the singular for exactly one and the plural otherwise
// ("1 entry", "0 entries", "2 users").
std::string CountText(int count, const char* one, const char* many);

}  // namespace dialogs
