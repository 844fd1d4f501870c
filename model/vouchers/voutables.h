// Joins the voucher store, the numbering series and the custom fields and types to
// the company's registry of subsystem tables (create, open, close in the
// company's fixed orders) and to the lifecycle hooks that extend the voucher
// statistics and the numbering counters and count the year's vouchers.
#pragma once

namespace core {
class CCompany;
}

namespace model {

void JoinVoucherTables(core::CCompany& company);

}  // namespace model
