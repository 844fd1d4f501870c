// The counter sale screen CCashCtr (template 226), its Edit Item dialog
// CEdCcItem (325) and the way in from the menu (RunCounterSale).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "model/counter/ccrec.h"
#include "model/accounts/masterpick.h"
#include "vouentry/counter/countersale.h"

namespace vouentry {

// Messages of the counter sale.
constexpr int kMsgNoCounterConfig = 1394;
constexpr int kMsgLinesFull = 57686;
// A typed quantity or rate the screen would not use as typed.
constexpr int kMsgTooManyDecimals = 61470;
constexpr int kMsgEntryTooBig = 61471;
constexpr int kMsgLineTooBig = 61472;

// The quantity or rate typed in edit `id` of `dlg` (named `what` in the
// message): 1 when it is used as typed; 0 after a message, the focus in the
// edit with its text selected, when it has more decimal places than
// `decimals` (the field would cut them) or is too big for a voucher.
int CheckTypedAmount(ui::Dialog& dlg, int id, const char* what, int decimals);
// Whether `text` is an amount the field keeps as typed: no non-zero digit
// past `decimals` places and within what a voucher keeps.
bool TypedAmountKept(const std::string& text, int decimals);

class CCashCtr : public dialogs::CBaseDlg {
 public:
  explicit CCashCtr(ui::WindowHandle parent = nullptr);

  // Routed keys: hot keys with Ctrl, letters and digits to the code edit,
  // Up and Down to the lines, numeric-pad plus and minus on the selected line.
  int OnKey(int key) override;

 protected:
  bool OnInitDialog() override;
  void OnActivate(bool active) override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  // cashctr.cpp: configuration, enabling, item entry, the Enter routine.
  void ApplyConfig();
  void EnableByConfig();
  void ShowMode();
  void SetMode(int codeMode);
  void OnDateLeave();
  // The focus left a field for another field of this screen (not for a
  // button, a message or another window): its figure is checked as Enter
  // checks it.
  bool LeftForAnotherField() const;
  void OnDateLeft();
  void OnDiscountLeft();
  void OnCodeLeave();
  void OnNameChosen();
  void OnRateEnter();
  int ChosenItem() const;
  void ShowItem(int32_t item);
  double ItemPrice(int32_t item) const;
  void OnEnter();
  void AfterLineFromEdit(int editId, int added);
  int CheckPending(int withRate);
  int CheckDiscount();
  int HoldMaxDiscount(double sale);
  int CheckDate();
  bool m_dateRefused = false;  // the last line was refused for its date
  int DecimalsOf(int32_t item) const;
  void ResetPending();
  void ReturnToEntry();
  // cashctr_lines.cpp: lines, totals, line commands, the list's cells.
  int AddLine(double qty, double rate);
  void Refresh();
  void ShowTotals();
  std::string Cell(int row, int col) const;
  void StepSelected(int up);
  void EditSelected();
  void DeleteSelected();
  // cashctr_post.cpp: Add Voucher, Clear and the other buttons.
  void AddVoucher();
  void ShowHistory();
  void EditVoucherCustom();
  void EditPartyInfo();
  void ClearSale();
  void BackToDefault();

  const model::CcConfigRec* m_cfg = nullptr;
  int m_codeMode = 0;
  CounterSale m_sale;
  // The masters the sale names as the cashier picked them, kept for the
  // store: the watch records them before a section takes up another
  // computer's changes (the custom fields of the sale open one).
  std::vector<model::MasterPick> m_picks;
  std::unique_ptr<model::PickWatch> m_watch;
  void NoteSalePicks();
  dialogs::CSearchView m_lineList;
  std::string m_vouCusText;
  int32_t m_date = -1;
  std::unique_ptr<core::ListboxServer> m_cfgList;
  dialogs::CListCombo m_cfgCombo;
  dialogs::CListCombo m_itemCombo;
  int m_curCfg = -1;
  int m_defCfg = -1;
  dialogs::CAmtEdit m_qtyEdit, m_rateEdit, m_discEdit;
  double m_pendQty = 1.0, m_pendRate = 0.0, m_discount = 0.0;
  std::string m_partyText;
};

// "Edit Item": the quantity and rate of one line; a return stays a return.
class CEdCcItem : public dialogs::CBaseDlg {
 public:
  CEdCcItem(CounterLine& line, uint32_t cfgFlags, ui::WindowHandle parent = nullptr);
  // OK then refuses a change that takes `sale`, whose line `row` this is,
  // past what a voucher keeps. `sale` outlives the dialog.
  void CheckWith(const CounterSale& sale, int row) {
    m_sale = &sale;
    m_row = row;
  }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowAmount();

  CounterLine& m_line;
  CounterLine m_copy;
  uint32_t m_flags;
  bool m_return = false;
  dialogs::CAmtEdit m_qtyEdit, m_rateEdit;
  const CounterSale* m_sale = nullptr;
  int m_row = -1;
};

// Menu command 32884: the user's default configuration, else message 1394;
// then the screen until the cashier closes it.
void RunCounterSale();

}  // namespace vouentry
