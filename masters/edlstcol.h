// CEdLstCol: Edit Columns. Shows, hides, orders and names the columns of a
// list with a per-user layout; CSetCusFld names the custom field of a
// custom-field column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace masters {

class CEdLstCol : public dialogs::CBaseDlg {
 public:
  // On OK `layout` gets the edited records (the caller saves and applies them).
  CEdLstCol(const std::vector<dialogs::ListColDef>& defs, std::vector<dialogs::ListColLayout>& layout, uint32_t kinds,
            ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OrderRows();
  int SelectedColumn() const;
  void OnSelChange();
  void OnHide();
  void OnMove(int step);
  void OnSetField();
  void Redraw(int selectColumn);

  const std::vector<dialogs::ListColDef>& m_defs;
  std::vector<dialogs::ListColLayout> m_work;
  std::vector<dialogs::ListColLayout>& m_layout;
  uint32_t m_kinds;
  std::vector<int> m_rows;  // column of each row, in display order
  dialogs::CSearchView m_view;
};

class CSetCusFld : public dialogs::CBaseDlg {
 public:
  CSetCusFld(std::string& name, uint32_t kinds, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string& m_name;
  uint32_t m_kinds;
};

}  // namespace masters
