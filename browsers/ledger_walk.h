// The vouchers of a period that touch one account, found through the
// account's daily posting totals: only the days on which the account has
// postings are read, not every voucher of the year. A month whose posting
// count shows more lines than its marked days hold (lines of amount 0 leave
// no daily total) is read whole.
#pragma once

#include <cstdint>
#include <functional>

#include "model/vouchers/buffer/vourec.h"

namespace browsers {

// What a ledger row needs of one voucher.
struct AccVoucher {
  int32_t id = -1;
  model::VouHdr hdr;
  int32_t status = 0;
  double sum = 0;           // the sum of the account's lines
  int32_t contra = -1;      // the first line of the opposite sign, or the account
  bool touchesCash = false; // a line below Cash-in-hand, Bank Accounts or Bank OD a/c
};

// Iterator flags of the browser's voucher selection bits.
int32_t VouSelToIterFlags(uint32_t vouSel);

// Calls visit for every voucher of [from, to] whose type posts to accounts
// and which has a line of `account`, in date order, once each. With a
// selection that shows unposted or canceled vouchers (which leave no
// posting) every day is read.
void ForEachAccVoucher(int account, int32_t from, int32_t to, uint32_t vouSel,
                       const std::function<void(const AccVoucher&)>& visit);

}  // namespace browsers
