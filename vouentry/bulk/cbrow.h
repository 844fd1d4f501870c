// One pending row of the cash and bank quick entry, and the rule that turns
// it into a voucher of the cash or bank account.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

struct CbEntry {
  int32_t date = 0;
  int32_t type = 0;     // 0 Contra, 2 Payment, 4 Receipt
  std::string ref;      // at most 24 characters
  std::string vNum;     // at most 25 characters
  std::string remark;   // at most 500 characters
  double amount = 0;    // this account's side: positive received, negative given
  int32_t account = -1; // the other account
  // The other account as the person picked it, kept for the store.
  std::vector<model::MasterPick> picks;
};

// The type of a row: Contra when the other account is a cash or bank
// account (under group 24, 23 or 32), else Payment for money given and
// Receipt for money received.
int CbRowType(int32_t other, double amount);
// Fills an initialised buffer with the row's voucher for cash or bank
// account `own`: type, date, number, reference, remark and the two lines.
void BuildCbVoucher(const CbEntry& row, int32_t own, model::CVoucher& v);

}  // namespace vouentry
