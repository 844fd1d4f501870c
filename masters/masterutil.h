// Small pieces shared by the master dialogs: the data-lock test, the lock
// notice, the Cost Centers button's split dialog and the 1023 rule.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"
#include "model/accounts/accrec.h"
#include "model/groups/ccsplit.h"

namespace masters {

// Controls shared by several master layouts.
constexpr int kLockNotice = 1241, kLockPicture = 1365, kNewGroup = 1439, kCostCentres = 1417;

// True when the company's data is locked up to a date.
bool DataLocked();
// Shows the lock notice with its picture (or hides both for an empty text).
void ShowLockNotice(ui::Dialog& dlg, const std::string& text);
// The Default Cost Center Split dialog on `split`; the split dialog is
// reached through this seam so that the edit dialogs do not depend on it
// (tests and the split dialog's own file set it). True on OK.
using SplitEditor = std::function<bool(model::CcSplit& split, ui::WindowHandle parent)>;
void SetSplitEditor(SplitEditor editor);
bool EditCcSplit(model::CcSplit& split, ui::WindowHandle parent);
// The sale and purchase prices of an item in the default price list, as
// named fields so that no caller can swap them.
struct ItemPrices {
  double sale = 0;
  double purchase = 0;
};

// The sub-dialogs that Edit Account runs on OK, reached through one table so
// that each lives in its own file (InstallMasterDialogs fills it; a missing
// entry is skipped).
struct SubDialogs {
  std::function<bool(model::AccRec& rec, ItemPrices& prices, bool isNew, ui::WindowHandle parent)> itemInfo;
  std::function<bool(model::TaxInfo& tax, ui::WindowHandle parent)> taxInfo;
  std::function<bool(model::DeprInfo& depr, ui::WindowHandle parent)> deprInfo;
  // Search Accounts or Search Items (kind 0 or 1): the found id, -1 none.
  std::function<int(int kind, ui::WindowHandle parent)> findAccount;
};
SubDialogs& MasterSubDialogs();

// Button 1023 of an edit dialog: with Ctrl held or the focus on OK it acts
// as OK (true), else the focus moves on (false).
bool NextFieldMeansOk(ui::Dialog& dlg);

}  // namespace masters
