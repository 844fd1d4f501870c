// Why an account box offers nothing for the name typed into it: the account
// the name begins is one its list leaves out (a cash or bank account in a
// Journal, a party in a Contra's cash side, a cash book page's own account).
// The voucher line, Multiple Vouchers and the cash book page say it alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/listctl.h"
#include "platform/ui/dialog.h"

namespace vouentry {

class HiddenAccountTeller {
 public:
  // `own`: the account of the page the box belongs to, left out as such
  // (-1: none).
  explicit HiddenAccountTeller(int32_t own = -1) : own_(own) {}

  // Says why, when the name typed into `box` chose nothing because the box
  // leaves out the account it names; once each time a name is typed, or each time with
  // `again` (OK says it on every press). `vouType` names the voucher in the
  // words. False when the typed name names no left-out account.
  bool Tell(const dialogs::CListCombo& box, int vouType, bool again);

  // Tells when the person moves on from `box` in `dialog`: not when the
  // focus leaves for another window (a message box, another program) or
  // for Cancel, nor for OK, which says it itself (a click on OK would
  // otherwise say it twice). `tell` decides and says.
  static void OnLeave(ui::Dialog& dialog, dialogs::CListCombo& box, std::function<void()> tell);

 private:
  int32_t own_;
  unsigned toldFor_ = 0;  // the box's typing a left-out account was told for
};

}  // namespace vouentry
