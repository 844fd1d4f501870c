// The string table: message texts by id, built into the program from
// resources/strings.txt.
#pragma once

#include <string>
#include <vector>

namespace core {

// The text of a message id; an empty text when the table lacks it.
const std::string& LoadStr(int id);
bool HasStr(int id);

}  // namespace core
