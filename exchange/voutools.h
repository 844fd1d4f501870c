// Operations on many vouchers at once: replacing an account in every
// voucher, the binary voucher dump with its read-back, and the check of the
// store's reserved header word.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/host/event.h"

namespace model {
class CVoucher;
class LeavingVou;
}

namespace exchange {

// Replaces account `from` by `to` in every voucher whose type the new
// account's group allows on the line's side; rebuilds the books and ends
// with 1449 (postings left) or 1450.
void ReplaceAccount(int from, int to);

// One voucher record of the dump, of a voucher that passed the view check.
// 1, or 0 when a write failed.
int DumpVoucher(FILE* f, const model::LeavingVou& v);
// Reads the next record into `v`: 1, or 0 at the end of the file or at a
// record whose counts or lengths are out of range.
int ReadDumpVoucher(FILE* f, model::CVoucher& v);
// The vouchers of the current financial year that the user may view, in
// date order, into `path` (then how many were left out is told); the
// number written, -1 when the file cannot be created or a write to it
// fails (the dump is then incomplete).
int DumpVouchers(const std::string& path);
// Adds every record of `path` as a new voucher; the number added, -1 when
// the file cannot be opened. A record the store refuses is passed over.
int ReadVoucherDump(const std::string& path);
// The first voucher whose reserved word todel2 is not -1 (after its
// message), or -1 when there is none.
int32_t CheckTodel();

// Fills the account list's seam for the Replace Account command.
void JoinVouTools(core::Joins& joins);

}  // namespace exchange
