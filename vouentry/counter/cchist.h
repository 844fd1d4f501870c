// The counter history CCcHist (template 312): the counter sales of the
// working date, for every configuration or one, with their total; the
// viewer CCcViewVou (313) that steps through them; reprinting one sale
// through the voucher printing formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

// Prints counter sale `id` on demand: the formats that apply to it are
// offered and the chosen ones print. Nothing for a voucher that does not
// read (deleted); 57727 for one the user may not view. 1 when printed.
int PrintCounterSale(int32_t id);

// The history row texts of a voucher read with its item lines: the
// canceled mark, the number, the item names and the amount.
std::string CounterItemsText(const model::CVoucher& v);

class CCcHist : public dialogs::CBaseDlg {
 public:
  // `cfgList`: the configurations the user may use (the caller's).
  CCcHist(core::ListboxServer& cfgList, int curCfg, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  void Load();
  void ApplyRadio();
  std::string Cell(int row, int col);
  void Open();

  core::ListboxServer& m_cfgList;
  int m_cfg;
  dialogs::CListCombo m_cfgCombo;
  dialogs::CSearchView m_list;
  int32_t m_date = -1;
  std::vector<int32_t> m_ids;
  bool m_all = true;
  double m_total = 0;
  // The rows are drawn from a buffer of their own: the list repaints while
  // the viewer shows its voucher from the other.
  model::CVoucher m_rowVou;
  model::CVoucher m_vou;
};

class CCcViewVou : public dialogs::CBaseDlg {
 public:
  CCcViewVou(const std::vector<int32_t>& ids, int start, model::CVoucher& buffer, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void ShowVoucher();
  void MoveTo(int pos);
  std::string Cell(int row, int col) const;

  const std::vector<int32_t>& m_ids;
  int m_pos;
  model::CVoucher& m_vou;
  bool m_read = false;
  dialogs::CSearchView m_list;
};

}  // namespace vouentry
