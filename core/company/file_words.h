// What a company file holds, in a person's words: for the messages that
// must name one (a restore's changes, a put-back the disk refused), never
// the program's own name of the file.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// A month index of the company as "04/2026".
std::string MonthWords(int32_t month, int32_t baseYear);

// What a company file holds, in a person's words ("the list of outstanding
// bills", "the balances of 04/2026"); never the file's own name, but for a
// file a person put there to be imported. A table's record count is named
// as its table.
std::string FileWords(const std::string& name, int32_t baseYear);

}  // namespace core
