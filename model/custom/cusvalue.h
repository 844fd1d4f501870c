// Typed custom-field text turned into its stored form, shared by every dialog
// that edits custom values (masters and voucher entry).
#pragma once

#include <cstdint>
#include <string>

#include "model/custom/cusrec.h"

namespace model {

class CVoucher;

// Why a value cannot be kept in a field: the message that says so (0: it
// can) and its arguments. 61421 names a character the code page lacks,
// 61455 the tab that separates values; 61451 a field whose value is not a
// number, 61452 one whose value lies out of its range (with the range),
// 61453 one whose value is not a date, 61454 a flag neither "Yes" nor "No".
struct CusRefusal {
  int message = 0;
  std::string arg, low, high;
  explicit operator bool() const { return message != 0; }
  std::string Text() const;  // the message filled in
  void Show() const;         // shown as a warning
};

// The refusal of the text of one value whatever its field: a tab (61455,
// the separator of a block's values: kept inside one, every later value
// would move along by one) or a byte the code page leaves undefined (61421).
CusRefusal CheckCusText(const std::string& value);
// The refusal of a value that reaches a field without being typed (a
// script's, an imported file's) by the rules the custom data dialog keeps:
// a text the code page cannot hold, for Number and Amount fields a value
// that is not a number or lies out of range, for Date fields one that is no
// whole calendar date day first (day, month, year; whether or not the books
// reach it) and for Flag fields any but "Yes" and "No".
// Blank is kept.
CusRefusal CheckCusValue(const CusFldDef& def, const std::string& value);
// The first refusal among the values of a block for `place`. A place with
// fields holds no more values than it has fields: a tab past the last one
// would split one value into hidden ones (61455). The values of a place
// without fields, or of no place, are checked as texts.
CusRefusal CheckCusBlock(int place, const std::string& block);
// Which block of a voucher a refusal came from: kind 0 its own, 1 account
// line `line`, 2 item line `line`.
struct CusBlockAt {
  int kind = 0;
  int line = -1;
};
// The first refusal among a voucher's blocks: its own and those of its
// account and item lines, each for the place its side gives; `at` (when
// given) is set to the block refused.
CusRefusal CheckVoucherCusValues(const CVoucher& v, CusBlockAt* at = nullptr);

// Decimals of an amount-like field type (the company's for kCftAmount); -1
// for text, flag and date types.
int CusFieldDecimals(int32_t type);

// The stored value of `typed` for a field of `def`'s type: text as typed, a
// flag as "Yes"/"No", a date in the stored form (blank stays blank), numbers
// in their decimals (blank is 0). False, with `out` untouched and the reason
// shown, for what would be stored as something else than was typed: a text
// that CheckCusText refuses (a pasted tab or control character), a date
// that does not parse (never replaced by the current date), a number or an
// amount that is not a number ("12abc") or lies outside its range (a Number
// beyond 32 bits, an amount beyond the record limit).
bool CusValueFromTyped(const CusFldDef& def, const std::string& typed, std::string& out);

// The text an edit shows for the stored `value` of a field of `def`'s type:
// a date in the company's date form, a date that does not parse as stored
// (so it is seen and can be mended, never blanked), anything else as is.
std::string CusValueShown(const CusFldDef& def, const std::string& value);

}  // namespace model
