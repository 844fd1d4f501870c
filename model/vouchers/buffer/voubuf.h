// Operations on a voucher buffer that touch no file: initialising a new
// voucher and its lines, removing lines with their parts, freeing the parts
// read into a buffer, and the status and blank tests.
#pragma once

#include <cstdint>

#include "model/vouchers/buffer/voucher.h"

namespace model {

// Clears the buffer as a new voucher dated `date`: handles, first-line records,
// party, todel2 and reConDate -1; every item line, account line and batch record
// initialised; all parts empty.
void InitVoucher(CVoucher& v, int32_t date);
// The same for a buffer of which only the first `items` item lines and
// `lines` account lines (with their parts and batch records) may differ from
// what InitVoucher(v, date) left: a walk that reuses one buffer clears what
// its reads and its callers touched, not all 500 item lines each time.
void ResetVoucher(CVoucher& v, int32_t date, int32_t items, int32_t lines);
void InitISplit(ISplit& line);
void InitASplit(ASplit& line);
void InitCSplit(CSplit& split);

// A voucher kept among many (a batch that runs each row's before-add
// handler before its one section keeps what every handler left): only its
// used item and account lines, with their parts, stay in memory.
void ShrinkVoucher(CVoucher& v);
// Gives a shrunk voucher the buffer's whole size back, the lines past its
// used ones as InitVoucher(v, v.hdr.date) leaves them.
void RegrowVoucher(CVoucher& v);

// Drops the allocated parts (splits, adjustments, custom values, descriptions,
// additional information). Counts in the header and in the records stay.
void FreeParts(CVoucher& v);

// Removes item line n with its custom values, description, new-batch flag and
// batch record, moving the later lines down. 0 when n is not a line.
int RemoveISplit(CVoucher& v, int n);
// Removes account line n with its splits, adjustments, custom values and description.
int RemoveASplit(CVoucher& v, int n);
// Opens a cleared account line at `at` (0..count), moving the later lines
// down with their parts; the count grows by one. The caller checks room.
void OpenASplit(CVoucher& v, int at);

// 1 when two buffers hold the same voucher as far as the user can change it
// (party, amtParty and the additional information are not compared); line
// amounts compare within the company's decimals.
int IsSame(const CVoucher& a, const CVoucher& b);

// 3-bit status: 1 Audited, 2 canceled, 4 noPost.
int32_t GetStatus(const VouHdr& h);

// 1 when nothing was entered: no ref, remark or note; item lines only as the one
// default line of a packaging dialog; account lines only as the one default line
// of a sales/purchase dialog.
int IsBlank(const CVoucher& v);

// 1 when the account lines of `v` sum to zero within `decimals`: the one
// test of a balanced voucher, used by the store before a write and by the
// entry dialogs. A line amount that is not a finite number never balances.
int LinesBalance(const CVoucher& v, int decimals);

}  // namespace model
