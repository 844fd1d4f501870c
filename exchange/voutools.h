// Operations on many vouchers at once: replacing an account in every
// voucher.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/host/event.h"

namespace model {
class CVoucher;
}

namespace exchange {

// Replaces account `from` by `to` in every voucher whose type the new
// account's group allows on the line's side; rebuilds the books and ends
// with 1449 (postings left) or 1450.
void ReplaceAccount(int from, int to);


// Fills the account list's seam for the Replace Account command.
void JoinVouTools(core::Joins& joins);

}  // namespace exchange
