// Typed custom-field text turned into its stored form, shared by every dialog
// that edits custom values (masters and voucher entry).
#pragma once

#include <cstdint>
#include <string>

#include "model/custom/cusrec.h"

namespace model {

// Decimals of an amount-like field type (the company's for kCftAmount); -1
// for text, flag and date types.
int CusFieldDecimals(int32_t type);

// The stored value of `typed` for a field of `def`'s type: text as typed, a
// flag as "Yes"/"No", a date in the stored form (blank stays blank), numbers
// in their decimals (blank is 0). False, with `out` untouched and the reason
// shown, for what would be stored as something else than was typed: a date
// that does not parse (never replaced by the current date), a number or an
// amount that is not a number ("12abc") or lies outside its range (a Number
// beyond 32 bits, an amount beyond the record limit).
bool CusValueFromTyped(const CusFldDef& def, const std::string& typed, std::string& out);

// The text an edit shows for the stored `value` of a field of `def`'s type:
// a date in the company's date form, a date that does not parse as stored
// (so it is seen and can be mended, never blanked), anything else as is.
std::string CusValueShown(const CusFldDef& def, const std::string& value);

}  // namespace model
