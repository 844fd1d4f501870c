// The rules of a master's name (a row of "accounts": an account, party,
// item, cost centre or service head; and a group), shared by the master
// dialogs, the stores' lookups and uniqueness checks and a restore's check
// of a backup's masters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace model {

// The name as the dialogs keep it: without the blanks typed at its end,
// which no list shows.
std::string NameAsKept(const std::string& typed);
// The name as a store keeps it: cut to its field of `width` bytes (the last
// holds the end mark), then as NameAsKept. A view into `typed`.
std::string_view KeptInField(std::string_view typed, size_t width);
// The key a master is found by and must be unique under: the name kept in
// its field with its case folded, so "Rent ", "rent" and a stored "Rent "
// meet. Written into `out`, whose buffer a caller may reuse.
void NameKeyInto(std::string_view name, size_t width, std::string& out);
std::string NameKey(std::string_view name, size_t width);
// A name of nothing but blanks shows as empty and cannot be told apart.
bool IsBlankName(const std::string& name);

}  // namespace model
