// The Insert Variable dialog's catalogue: seven categories of print
// variables with the shown texts and the options each variable takes.
#pragma once

#include <cstdint>
#include <span>

namespace printing {

struct RVarEntry {
  const char* name;   // the variable as written in the field
  const char* shown;  // the text in the variables list
  bool amount;        // the amount format and digit options apply
  uint32_t cusKinds;  // custom field kinds it reads (0 none)
  bool unitDigits;    // "As Defined in Item Unit" applies
};

struct RVarCategory {
  const char* name;
  bool needsVoucher, accountEntry, itemEntry, party;
  std::span<const RVarEntry> entries;
};

// The seven categories in their fixed order.
std::span<const RVarCategory> RVarCategories();

}  // namespace printing
