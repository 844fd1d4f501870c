// Lookups both template forms share: party accounts, their address fields,
// and the vouchers an item line is based on.
#pragma once

#include <string>

namespace model {
class CVoucher;
}

namespace printing {

// True for an account under Sundry Debtors (28) or Sundry Creditors (31).
bool IsPartyAcc(int acc);
// Field of a debtor or creditor: 0-3 Addr1-Addr4, 4 cst, 5 sst, 6 pan,
// 7 email, 8 phoneF, 9 phoneM, 10 phoneO, 11 phoneR; empty for other accounts.
std::string PartyAccField(int acc, int field);
// Reads the voucher that item line `line` of v is based on, `levels` deep
// (1: its basedOnVou; 2: the one line basedOnSplit of that is based on...).
// False when a level has none or its read fails.
bool ReadBaseVoucher(const model::CVoucher& v, int line, int levels, model::CVoucher& out);

}  // namespace printing
