// The rules of a master's name (a row of "accounts": an account, party,
// item, cost centre or service head), shared by the master dialogs, the
// store's uniqueness check and a restore's check of a backup's masters.
#pragma once

#include <string>

namespace model {

// The name as the dialogs keep it: without the blanks typed at its end,
// which no list shows.
std::string NameAsKept(const std::string& typed);
// A name of nothing but blanks shows as empty and cannot be told apart.
bool IsBlankName(const std::string& name);

}  // namespace model
