// Joins the voucher store, the numbering series, the custom fields and
// types, the cash counters, the batches, the bill and document lists and the
// copied vouchers to the company's registry of tables and lifecycle hooks,
// including the voucher passes of the rebuild of books. Above every model
// folder whose tables it joins.
#pragma once

#include "core/host/event.h"

namespace core {
class CCompany;
}

namespace model {

// The voucher files and the numbering (JoinVoucherFiles), the custom fields
// and types and the cash counters: the tables a voucher reads and writes.
void JoinVoucherTables(core::CCompany& company, core::Joins& joins);

// Called once by the program (and by tests) before a company is created or
// opened, after JoinBooks; it joins the voucher tables (JoinVoucherTables) too.
void JoinVoucherStore(core::Joins& joins);

}  // namespace model
