// What a company file holds, in a person's words: for the messages that
// must name one (a restore's changes, a put-back the disk refused), never
// the program's own name of the file.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// A month index of the company as "04/2026".
std::string MonthWords(int32_t month, int32_t baseYear);
// The month of a company's balances as a person finds it: "04/2026", and
// for a month before the books (firstMonth; no report shows it, its
// balances are what the first month brings forward) "the opening of 04/2026".
std::string BooksMonthWords(int32_t month, int32_t baseYear, int32_t firstMonth);

// What a company file holds, in a person's words ("the list of outstanding
// bills", "the balances of 04/2026", for a month before the books "the
// balances of the opening of 04/2026"); never the file's own name, but for
// a file a person put there to be imported. A table's record count is
// named as its table.
std::string FileWords(const std::string& name, int32_t baseYear, int32_t firstMonth);

}  // namespace core
