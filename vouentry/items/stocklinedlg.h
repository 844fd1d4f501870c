// CStockLineDlg: what the packaging-item and production-item dialogs share:
// one item line edited as a copy (line, batch record, new-batch flag,
// custom values, description), the batch row, the item's unit and closing
// stock, the description and custom-data buttons, and the OK that writes
// the copy back. Each dialog gives its control ids and the stored sign.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "model/custom/cusrec.h"
#include "model/accounts/masterpick.h"
#include "model/vouchers/buffer/voucher.h"
#include "vouentry/items/batchcombo.h"

namespace vouentry {

class CStockLineDlg : public dialogs::CBaseDlg {
 public:
  struct Ids {
    int itemLabel, item, qtyLabel, qty;
  };
  // `outgoing`: the line is stored with negative quantities (stock goes out).
  CStockLineDlg(int templateId, const char* help, const Ids& ids, model::CVoucher& vou, const model::CVoucher* orig,
                const model::CusVouRec* cusVou, int lineIndex, bool outgoing, int readOnly, ui::WindowHandle parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // The item list of the combo (filter, then Fill).
  virtual void FillItems() = 0;
  // The item change: batch row, first unit, closing stock.
  void ItemChanged();
  int CurItem() const { return m_itemCombo.GetSelId(); }

  model::CVoucher& m_vou;
  const model::CVoucher* m_orig;
  const model::CusVouRec* m_cusVou;
  int m_line;
  bool m_outgoing;
  int m_readOnly;
  Ids m_ids;
  model::ISplit m_work;
  model::BatchRec m_batch;
  uint8_t m_newBatch = 0;
  std::string m_cusText;
  dialogs::CListCombo m_itemCombo;
  // The items the person chose here, handed to the voucher on OK.
  model::Choices m_chosen;
  dialogs::CAmtEdit m_qtyEdit;
  CBatchCombo m_batchCombo;

 private:
  void OnNewBatch();
  void OnCustomData();
  void OnEditDescr();
  bool BatchesFor(int item) const;
};

}  // namespace vouentry
