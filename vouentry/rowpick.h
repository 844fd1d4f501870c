// CRowPickDlg: what the bill and document pickers share: rows kept in a
// temporary file, sorted by a chosen column either way, listed through a
// quick search over another column, and amounts typed on a row that move
// the selection on to the next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "core/store/recsort.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "platform/sys/file.h"

namespace vouentry {

class CRowPickDlg : public dialogs::CBaseDlg {
 public:
  using CBaseDlg::CBaseDlg;
  int RowCount() const { return rows_; }

 protected:

  // Fills both column boxes with `titles` and shows the current columns and order.
  void InitOrderControls(const std::vector<std::string>& titles);
  // The column boxes and the order buttons re-sort; keys typed on the list
  // go to OnListChar.
  void WireListControls();
  virtual void Resort() = 0;
  virtual bool OnListChar(int ch) { return list_.TypeChar(ch); }
  // Sorts the file's rows of `size` bytes by `compare` in the chosen order.
  void SortRows(size_t size, const core::RecCompare& compare);
  // Shows the refilled quick search in the list, keeping the selection.
  void ShowRows();
  // After a row was edited: the list reloaded and the next row selected, or
  // the focus on OK after the last.
  void ReloadToNextRow();
  // The file row of the selected entry, or -1.
  int SelectedRecord() const;
  void OnDestroy() override;

  plat::File file_;
  int rows_ = 0;
  int sortCol_ = 0;
  bool ascending_ = true;
  int quickCol_ = 0;
  core::ListboxServer quick_;
  dialogs::CSearchView list_;
};

}  // namespace vouentry
