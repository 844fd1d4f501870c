// The production dialogs: the list "Production Procedures" (CLstProd, 167),
// one procedure (CEdProd, 168), one line (CEdProdItem, 169) and the lines of
// a procedure for a jobwork production voucher (CLstAuto, 297).
#pragma once

#include <memory>
#include <vector>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/searchview.h"
#include "masters/stock/itemcombo.h"
#include "model/stock/stockrecs.h"

namespace model {
class CVoucher;
}

namespace masters {

class CLstProd : public dialogs::CBaseDlg {
 public:
  explicit CLstProd(ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void Refill();
  std::unique_ptr<core::ListboxServer> m_list;
  dialogs::CSearchView m_view;
};

class CEdProd : public dialogs::CBaseDlg {
 public:
  CEdProd(model::ProdDef& def, int index, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Refill(int row);
  model::ProdDef m_copy;
  model::ProdDef& m_def;
  int m_index;
  dialogs::CSearchView m_view;
};

class CEdProdItem : public dialogs::CBaseDlg {
 public:
  // `line`: the line edited; `proc`: the procedure's lines (items already used are not offered).
  CEdProdItem(model::ProdItem& line, const std::vector<model::ProdItem>& proc, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowUnit();
  model::ProdItem& m_line;
  const std::vector<model::ProdItem>& m_proc;
  ItemCombo m_item;
  dialogs::CAmtEdit m_qty;
};

// One line of CLstAuto's buffer: item, quantity (negative consumed), available.
struct AutoLine {
  int32_t item = -1;
  double qty = 0;
  double available = 0;
};

class CLstAuto : public dialogs::CBaseDlg {
 public:
  CLstAuto(int procIndex, int32_t party, int32_t typeMask, const model::CVoucher& voucher,
           std::vector<AutoLine>& lines, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool Short(const AutoLine& l) const;
  void EditLine();

  int m_proc;
  int32_t m_party, m_mask;
  const model::CVoucher& m_voucher;
  std::vector<AutoLine>& m_lines;
  dialogs::CSearchView m_view;
};

}  // namespace masters
