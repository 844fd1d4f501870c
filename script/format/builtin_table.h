// The table of built-in functions that compiled scripts call by row index.
// Shared by the engine (dispatch), the script compiler (names and argument
// checks) and the disassembler.
#pragma once

#include <cstdint>
#include <string_view>

namespace script {

// Value types of variables, built-in results and built-in arguments.
enum ValueType : int32_t {
  kTypeAmount = 0,
  kTypeBool = 1,
  kTypeInt = 2,
  kTypeAccount = 3,
  kTypeCusData = 4,
  kTypeVoucher = 5,
  kTypeDate = 6,
  kTypeString = 7,
  kTypeGroup = 8,
  kTypeFile = 9,
  kTypeStmtTable = 10,
  kTypeExcel = 11,
  kTypeMatrix = 12,
  kTypeLayout = 13,
  kTypeDbConn = 14,
};
constexpr int kTypeCount = 15;

// Bit 31 of an argument type: the argument is an output written into the
// variable passed for it.
constexpr int32_t kByRef = INT32_MIN;
constexpr int32_t ArgType(int32_t a) { return a & 0x7fffffff; }
constexpr bool ArgByRef(int32_t a) { return (a & kByRef) != 0; }

// Which part of the program runs a row. The engine fills one dispatcher per
// family; families of other subsystems are reached through their seams.
enum class BuiltinFamily : uint8_t {
  kReserved,      // row 3: always false
  kPlaceholder,   // the rows named None: do nothing, false
  kNoBehaviour,   // rows that only evaluate and release their arguments
  kVoucherValue,  // fields and lines of a voucher buffer
  kVoucherStore,  // stored vouchers, voucher tests, custom voucher types
  kMasters,       // parties, accounts, items, groups
  kBalances,      // balances, group trees, statement tables, registers
  kMatrix,        // account matrix
  kBrowser,       // browser building and parameters
  kReport,        // report printing
  kExcel,         // Excel workbooks
  kCustom,        // custom fields, forms and panels
  kSystem,        // files, database, pickers, progress, messages, system
  kValues,        // dates, amounts, numbers and texts
};
constexpr int kBuiltinFamilyCount = 14;

struct BuiltinRow {
  int32_t row;
  const char* name;
  int32_t result;     // a ValueType: 0, 1, 2, 3, 6, 7 or 8
  int32_t argc;       // 0 to 10
  int32_t args[10];   // ValueType, kByRef for outputs; 0 past argc
  const char* roles;  // argument roles, ", "-separated
  BuiltinFamily family;
};

constexpr int kBuiltinCount = 420;
constexpr int kMaxBuiltinArgs = 10;

// Row 0 to 419; the caller checks the range.
const BuiltinRow& BuiltinAt(int row);
// The first row with this exact name, or -1.
int FindBuiltin(std::string_view name);
// The name of a value type ("amount", "boolean", ...), "?" outside 0 to 14.
const char* TypeName(int32_t type);

}  // namespace script
