// Small pieces shared by the master dialogs: the data-lock test, the lock
// notice, the common prices of an item and the 1023 rule.
#pragma once

#include <string>

#include "dialogs/basedlg.h"

namespace masters {

// True when the company's data is locked up to a date.
bool DataLocked();
// Shows the lock notice with its picture (or hides both for an empty text).
void ShowLockNotice(ui::Dialog& dlg, const std::string& text);
// The sale and purchase prices of an item in the default price list, as
// named fields so that no caller can swap them.
struct ItemPrices {
  double sale = 0;
  double purchase = 0;
};

// Button 1023 of an edit dialog: with Ctrl held or the focus on OK it acts
// as OK (true), else the focus moves on (false).
bool NextFieldMeansOk(ui::Dialog& dlg);

}  // namespace masters
