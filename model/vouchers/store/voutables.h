// Joins the voucher store and the numbering series to
// the company's registry of subsystem tables (create, open, close in the
// company's fixed orders) and to the lifecycle hooks that extend the voucher
// statistics and the numbering counters and count the year's vouchers.
#pragma once

#include "core/host/event.h"

namespace core {
class CCompany;
}

namespace model {

// Called by JoinVoucherTables (model/join/store_join.h).
void JoinVoucherFiles(core::CCompany& company, core::Joins& joins);

}  // namespace model
