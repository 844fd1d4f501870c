// CVouSPEnt (template 152): one item line of a sales or purchase voucher:
// account, item by name or code, batch, quantity in one of the item's
// units, rate from the party's price list, discount and amount worked into
// each other, stock warnings. It works on copies of the line, its batch
// record, new-batch flag, custom values and description: only OK writes.
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "model/accounts/masterpick.h"
#include "model/custom/cusrec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/buffer/voucher.h"
#include "vouentry/items/batchcombo.h"
#include "vouentry/items/itemcalc.h"
#include "vouentry/items/stockinfo.h"

namespace vouentry {

class CVouSPEnt : public dialogs::CBaseDlg {
 public:
  // `sideInfo` points at the caller's side (0 in, 1 out) followed by its
  // stock-affected flag; `icusUsed` (50 marks or null) names the item
  // custom fields used by formula sundries; `otherTotal` is the total of
  // the other item lines and the sundries.
  CVouSPEnt(model::CVoucher& vou, const model::CVoucher* orig, int lineIndex, const int* sideInfo, int party,
            int readOnly, int isReturn, const model::CusVouRec* cusVou, const int* icusUsed, double otherTotal,
            ui::WindowHandle parent = nullptr);

  // A line is outgoing on an outward type unless it is a return, and on an
  // inward type when it is.
  bool Outgoing() const { return (m_side == 1) != (m_isReturn != 0); }
  // After OK: the line's sale/purchase account, which the next new line
  // starts with (-1 for a type without one).
  int LearntAccount() const { return m_learntAcc; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // Set-up steps. The account and item lists share the name index with
  // every other list: each fill applies its own filter first.
  // PrepareWork turns an outgoing line positive for the fields and
  // proposes a new line's price.
  void PrepareWork();
  void InitAmountFields();
  void InitItemFields();
  // A company without inventory: the item rows hidden, the rest moved up.
  void HideItemPart();
  // Read-only, a custom type's fixed account, no discount, an adjusted quantity.
  void DisableWhatIsFixed();
  void WireFields();
  void FilterAccounts();
  void FillAccounts();
  // The first account the filtered list shows under `group`; -1 when none.
  int32_t FirstShownUnder(int group) const;
  void FilterItems();
  void FillItems();
  void SetCodeView(bool codes);
  void ApplyUseItem();
  // Steps of OK: the checks (false after the message, focus on the field),
  // then the line settled from the fields in its stored signs.
  bool CheckFormulaFields(int item);
  bool CheckItem(int& item);
  bool CheckAmountAndAccount();
  void SettleLine(int item);
  // Reactions.
  // Another item in the box: the line follows it.
  void OnItemChosen(int comboId);
  // The item the box shows taken (changed or not): the person's choice.
  void OnItemTaken(int comboId);
  void ItemRefresh();
  void OnUnitChosen();
  void UnitQuantities();
  void Recalc(int kind);
  void ShowBill();
  void StockWarnings();
  void OnUseCodes();
  void OnNewBatch();
  void OnCustomData();
  void OnEditDescr();
  void OnNewAccount();
  void OnNewItem();
  void OnFindAccount();
  void OnFindItem();
  void OnNextField();
  // Helpers. FlipSigns: quantities and amount between the working
  // (positive) form and the stored form of an outgoing line.
  void FlipSigns();
  int CurItem() const;
  int CurUnit() const;
  bool TypeHasAccount() const;
  bool TypePostsStock() const;
  void SelectItem(int item);
  int Decimals() const;

  model::CVoucher& m_vou;
  const model::CVoucher* m_orig;
  int m_lineIndex;
  int m_side;
  int m_stockAffected;
  int m_party;
  int m_readOnly;
  int m_isReturn;
  const model::CusVouRec* m_cusVou;
  const int* m_icusUsed;
  double m_otherTotal;
  int m_isNewLine;
  model::PriceSide m_priceSide;
  int m_useCode = 0;
  int m_cfPlace = 0;
  int m_skipRecalc = 0;
  int m_learntAcc = -1;

  // The masters the person chose here, handed to the voucher on OK.
  model::Choices m_chosen;
  // The working copies; written into the voucher on OK only.
  model::ISplit m_work;
  model::BatchRec m_batch;
  uint8_t m_newBatch = 0;
  std::string m_cusText;
  std::string m_descr;

  ItemLineCalc m_calc;
  ItemStock m_stock;

  dialogs::CListCombo m_accCombo, m_nameCombo, m_codeCombo;
  CBatchCombo m_batchCombo;
  dialogs::CAmtEdit m_qtyEdit, m_priQtyEdit, m_rateEdit, m_amtEdit, m_discAmtEdit, m_discPctEdit;
  dialogs::ScriptDataTable m_scriptData;
  int32_t m_scriptLine = 0;
};

}  // namespace vouentry
