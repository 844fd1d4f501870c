// Joins the price lists, the packaging definitions and the production
// procedures to the company's registry of tables and to the seams of the
// account list and the voucher store.
#pragma once

#include "core/host/event.h"

namespace model {

// Called once by the program (and by tests) before a company is created or
// opened, after JoinBooks and JoinVoucherStore.
void JoinStock(core::Joins& joins);

}  // namespace model
