// Name lookup over the built-in table.
#include "script/format/builtin_table.h"

namespace script {

// Finds a built-in's row by a case-sensitive scan from row 0, so the lowest match wins, and names
// value types, with a fallback for numbers out of range.
int FindBuiltin(std::string_view name) {
  for (int i = 0; i < kBuiltinCount; ++i)
    if (name == BuiltinAt(i).name) return i;
  return -1;
}

const char* TypeName(int32_t type) {
  static const char* const kNames[kTypeCount] = {
      "amount", "boolean", "integer",   "account", "custom data", "voucher", "date",
      "string", "group",   "file",      "statement table", "excel", "matrix",
      "layout", "database"};
  return type >= 0 && type < kTypeCount ? kNames[type] : "?";
}

}  // namespace script
