// The packaging dialogs: the list "Packaging" (CLstPkgGrp, 161), one
// definition "Edit Package" (CEdPkgGrp, 162) and one pack "Edit Packaged
// Item" (CEdPkg, 163). The edit dialogs work on copies.
#pragma once

#include <memory>
#include <vector>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/searchview.h"
#include "masters/stock/itemcombo.h"
#include "model/stock/stockrecs.h"

namespace masters {

class CLstPkgGrp : public dialogs::CBaseDlg {
 public:
  explicit CLstPkgGrp(ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void Refill();
  std::unique_ptr<core::ListboxServer> m_list;
  dialogs::CSearchView m_view;
};

class CEdPkgGrp : public dialogs::CBaseDlg {
 public:
  CEdPkgGrp(model::PkgDef& def, std::vector<model::PkgItem>& items, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Refill(int row);
  bool Locked(int row);  // a pack present at opening of a used definition
  void EditRow(int row, bool isNew);

  model::PkgDef m_copy;
  model::PkgDef& m_def;
  std::vector<model::PkgItem> m_work;
  std::vector<model::PkgItem>& m_items;
  int m_openCount;
  int m_index;
  ItemCombo m_loose;
  dialogs::CSearchView m_view;
};

class CEdPkg : public dialogs::CBaseDlg {
 public:
  CEdPkg(int32_t looseItem, model::PkgItem& item, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowSentence();

  int32_t m_loose;
  model::PkgItem m_copy;
  model::PkgItem& m_item;
  ItemCombo m_packed;
  dialogs::CAmtEdit m_ratio;
};

}  // namespace masters
