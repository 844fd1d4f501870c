// Joins the voucher store, the numbering series, the batches, the bill and
// document lists and the copied vouchers to the company's registry of tables
// and lifecycle hooks, including the voucher passes of the rebuild of books.
#pragma once

namespace model {

// Called once by the program (and by tests) before a company is created or
// opened, after JoinBooks; it joins the voucher tables (JoinVoucherTables) too.
void JoinVoucherStore();

}  // namespace model
