// The column types of a browser's result table (BrCol::type): how a column's
// value is stored, shown, totalled and printed. Stored in saved layouts and
// given by scripts. Named here, below browsers/ and the printing of a
// browser, so that the window, its exports and its print use one set of names.
#pragma once

#include <cstdint>

namespace printing {

// The amount types differ only in how the window shows them.
enum ColType : int32_t {
  kColTypeText = 0,        // `width` bytes of text
  kColTypeAmount = 1,      // amount with Dr/Cr sides
  kColTypeAccount = 2,     // account id
  kColTypeGroup = 3,       // group id
  kColTypeDate = 4,        // packed date
  kColTypeSigned = 5,      // signed amount
  kColTypeInt = 6,         // whole number
  kColTypeVoucher = 7,     // voucher id
  kColTypeLabel = 8,       // label word (kind << 16 | index)
  kColTypeAmountSub = 9,   // amount with Dr/Cr sides, may show a sub-amount column
  kColTypeSignedSub = 10,  // signed amount, may show a sub-amount column
  kColTypeEmpty = 11,      // no value
  kColTypeYesNo = 12,      // one byte flag
  kColTypeNumber2 = 13,    // number with 2 decimals
  kColTypeRemark = 14,     // voucher remark handle
  kColTypeInOut = 15,      // amount with sides, shown as in (+) and out (-)
  kColTypeInOutSub = 16,   // the same, may show a sub-amount column
  kColTypeStatus = 17,     // voucher status bits
};
inline constexpr int kColTypeCount = 18;

// An amount with Dr/Cr sides: it may show them as two columns (kColDrCr).
constexpr bool IsSidedAmountType(int type) {
  return type == kColTypeAmount || type == kColTypeAmountSub || type == kColTypeInOut || type == kColTypeInOutSub;
}
// A signed amount (one figure, no sides).
constexpr bool IsSignedAmountType(int type) { return type == kColTypeSigned || type == kColTypeSignedSub; }
// An amount whose sides show as in and out.
constexpr bool IsInOutType(int type) { return type == kColTypeInOut || type == kColTypeInOutSub; }
// An amount that may show a sub-amount column (kColSubAmt).
constexpr bool TakesSubAmount(int type) {
  return type == kColTypeAmountSub || type == kColTypeSignedSub || type == kColTypeInOutSub;
}
// An amount of money: shown through the amount layouts (one column, Dr/Cr
// columns, sub-amount column) and totalled in print. Type 13 is not one: a
// number with two decimals, shown plainly and never given a printed total.
constexpr bool IsMoneyType(int type) { return IsSidedAmountType(type) || IsSignedAmountType(type); }
// A value of eight bytes held as an amount: the money types and the number
// with two decimals. The window's total rows, filters, sorting and exports
// take these as amounts.
constexpr bool IsAmountType(int type) { return IsMoneyType(type) || type == kColTypeNumber2; }
// A column naming an account, a group or a label (the ledger and balance
// commands, hints and drill-down buttons act on it).
constexpr bool NamesMaster(int type) {
  return type == kColTypeAccount || type == kColTypeGroup || type == kColTypeLabel;
}

}  // namespace printing
