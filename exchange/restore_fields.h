// The fields of an unpacked company that the program reads from its tables
// against their rules (no company is opened): what its open and rebuild
// read but do not check, the custom voucher types, the vouchers' own
// types, the masters' names, the users' settings and the header's fields.
// A field the program cannot work with (a text without its end, a voucher
// of a type or cash counter the company does not hold, a master of no name
// or of another's name) is refused; one it reads within a bound is asked
// about, each line saying what the program makes of it. At most a dozen
// lines of each; both empty when nothing breaks a rule.
#pragma once

#include <string>

namespace exchange {

struct FieldFaults {
  std::string refused;  // a line each, "  " before and a line break after
  std::string asked;
};

FieldFaults UnsoundFields(const std::string& folder);

}  // namespace exchange
