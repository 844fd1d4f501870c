// CVouSP (template 151): the entry dialog of the sales and purchase family
// (entry mode 1): the party, item lines through CVouSPEnt, sundry lines
// through CVouSPSnd or the custom type's formulas, and on OK the account
// lines: the party line, one generated line per sale/purchase account of
// the item lines (in order of first appearance, their cost-centre splits
// kept while their amounts stay), then the sundry lines.
#pragma once

#include <array>

#include "dialogs/listctl.h"
#include "dialogs/searchview.h"
#include "core/host/event.h"
#include "vouentry/voudlg.h"

namespace vouentry {

class CVouSP : public CVouDlg {
 public:
  explicit CVouSP(const EntryArgs& args);

  int GenCount() const { return genCount_; }
  // The document types Based On offers (bit n = type n).
  int32_t OfferedMask() const { return BasedOnMask(); }
  double ItemTotal() const { return itemTotal_; }
  // Brings the generated lines up to date from the item lines; with `quiet`
  // nothing is changed and 0 says they differ. 1 when in order.
  int UpdateGenerated(bool quiet);

 protected:
  bool OnInitDialog() override;
  void EnableControls() override;
  void OnDateChange() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // Set-up steps (vousp.cpp).
  void SettleFromLines();
  void FindFormulaItemFields();
  void InitTypeControls();
  void FindGeneratedLines();
  void InitLists();
  void InitParty();
  void WireControls();
  // Lists and totals (vousp.cpp).
  static void KeepCursorRow(dialogs::CSearchView& list, int rows);
  void RefreshItems();
  void RefreshSundries();
  std::string ItemCell(int row, int col) const;
  std::string SundryCell(int row, int col) const;
  void FilterParties();
  // Fills the party list again (its own filter first: the line dialogs share
  // the name index) with `party` selected.
  void RefillParties(int party);
  void OnPartyChange();
  void ShowPartyLine();
  bool BillParty() const;
  bool UsesItemAccount() const;
  int ReadHeader(bool quiet);
  int BuildAccountLines(bool quiet);
  // Lines (vousp_lines.cpp).
  void OnItemAdd(int isReturn);
  void OnItemModify();
  void OnItemDelete();
  void OnSundryAdd();
  void OnSundryModify();
  void OnSundryDelete();
  void RunFormulaSundries();
  void OnCostCenters();
  void OnPartyInfo();
  void OnNewAccount();
  void OnFindAccount();
  void OnReturnKey();
  // Based On (vousp_based.cpp).
  int32_t BasedOnMask() const;
  void OnBasedOn();
  bool AddBasedLine(const model::CVoucher& src, int32_t docId, int line, double qty, int& account);
  bool IsReturnLine(int line) const;
  bool Frozen() const { return locked || audited; }

  int invModeFixed_ = 0;
  int basedOnChallan_ = 0;
  std::array<int, 50> icusUsed_{};
  int sundriesChanged_ = 0;
  int genFirst_ = 1;
  int genCount_ = 0;
  int lastParty_ = -1;
  dialogs::CSearchView sundryList_;
  dialogs::CSearchView itemList_;
  dialogs::CListCombo partyCombo_;
  double itemTotal_ = 0;
  double sundryTotal_ = 0;
  int stopAdding_ = 0;
  int side_[2] = {0, 1};  // the type's side, then whether item lines move stock
  bool shortColumns_ = false;
  // The account new item lines start with: the company's remembered one,
  // then the last one entered; remembered by the company on an accepted OK.
  int lineAcc_ = -1;
};

// Joins CVouSP as the dialog of entry mode 1 while `joins` holds it.
void InstallSalesPurchase(core::Joins& joins);

}  // namespace vouentry
