// Joins the cash counter configurations to the company's table registry and
// to the seams of the voucher store, the numbering series and the account
// list that ask about them.
#pragma once

#include "core/host/event.h"

namespace core {
class CCompany;
}

namespace model {

// Called by JoinVoucherTables (model/join/store_join.h; once per program, and by tests).
void JoinCounterTables(core::CCompany& company, core::Joins& joins);

}  // namespace model
