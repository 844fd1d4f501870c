// Fields of an unpacked company that the program never writes, which its
// open and rebuild read but do not check: a voucher's party out of the
// account list, a contra's party not among its own lines, two masters of
// one kind and name, names without their end, user blocks out of their
// rules. What is wrong, a line for each (at most a dozen); empty when
// nothing is.
#pragma once

#include <string>

namespace exchange {

std::string UnsoundFields(const std::string& folder);

}  // namespace exchange
