// CStockCheck: every item's quantity by the books on one date, with the
// counted quantity forced where the user sets it.
#pragma once

#include "core/values/date.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace masters {

class CStockCheck : public dialogs::CBaseDlg {
 public:
  CStockCheck(core::PackedDate date, ui::WindowHandle parent = nullptr);
  int OnKey(int key) override;

 protected:
  bool OnInitDialog() override;

 private:
  void Refresh();
  void MoveDown(int row);
  void OnSet();
  void OnReset();
  std::string CellText(int entry, int col) const;

  core::PackedDate m_date;
  int m_firstKey = -1;
  dialogs::CSearchView m_view;
};

}  // namespace masters
