// Joins the custom fields and the custom voucher types to the company's
// table registry and to the seams of the account list, the voucher store and
// the numbering series that ask about them.
#pragma once

#include "core/host/event.h"

namespace core {
class CCompany;
}

namespace model {

// Called by JoinVoucherTables (model/join/store_join.h; once per program, and by tests).
void JoinCustomTables(core::CCompany& company, core::Joins& joins);

}  // namespace model
