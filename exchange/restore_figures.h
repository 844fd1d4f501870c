// Two versions of a company file compared by what they hold, not by their
// bytes: the books (postings, register totals, the account matrix, batch
// balances, the accounts) record by record through the model's own
// decoders, each amount as a number, so that a zero stored as -0.0 (an
// earlier build's "0.00 Cr") is the 0.00 a rebuild writes; the header
// without the folder name it keeps, which every open writes as its own.
// Headless; reads bytes already read.
#pragma once

#include <string>

namespace exchange::restore {

// The bytes `a` and `b` of the company file `name` hold the same. A table
// (`records`: it has a counter), or a file of the books, also when one only
// has empty records past the other's end, as a rebuild makes the tables of
// every month of the books. Other files compare byte for byte.
bool SameHeld(const std::string& name, const std::string& a, const std::string& b, bool records);

}  // namespace exchange::restore
