// The field list of one custom-field place (CEdCusFld, template 147) and the
// definition of one field (CEdCusFldDef, template 149). Both work on a copy
// of the place; the caller saves it after OK.
#pragma once

#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "model/custom/cusrec.h"

namespace masters {

class CEdCusFld : public shell::CBaseDlg {
 public:
  // `place`: the caller's copy, written back on OK.
  CEdCusFld(model::CusPlace& place, const std::string& caption, ui::WindowHandle parent = nullptr);
  bool Changed() const { return m_changed; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void RebuildOrder();
  void Redraw(int row);
  int SelField() const;
  void OnSelChange();
  void Add();
  void Edit();
  void Move(int delta);

  model::CusPlace m_copy;
  model::CusPlace& m_place;
  std::string m_caption;
  bool m_changed = false;
  std::vector<int> m_order;  // display row -> field index
  shell::CSearchView m_view;
};

class CEdCusFldDef : public shell::CBaseDlg {
 public:
  // `field`: the slot edited; -1 for a new field (in slot place.count).
  CEdCusFldDef(model::CusPlace& place, int field, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  model::CusPlace& m_place;
  int m_field;
  model::CusFldDef m_def;
};


}  // namespace masters
