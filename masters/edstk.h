// CEdStk: Edit Stock. The closing balance of one stock account for every
// day or month of the current year, set by hand or valued by a method.
#pragma once

#include "core/values/date.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace masters {

class CEdStk : public dialogs::CBaseDlg {
 public:
  CEdStk(int account, ui::WindowHandle parent = nullptr);

  int OnKey(int key) override;
  // The date of a row in the current view.
  core::PackedDate RowDate(int row) const;
  int RowCount() const { return m_rows; }

 protected:
  bool OnInitDialog() override;

 private:
  void ComputeRows();
  void Refresh();
  void OnEdit();
  void OnEvaluate(int method);
  void OnClearAll();

  int m_account;
  bool m_monthly = false;
  int m_rows = 0;
  int m_firstKey = -1;
  dialogs::CSearchView m_view;
};

}  // namespace masters
