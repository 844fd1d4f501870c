// The row test of a browser's filter block and the condition texts the
// Filters dialog lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browsers/brdef.h"

namespace browsers {

// The text operators 0-7 on `text` (0 has, 1 does not have, 2 begins with,
// 3 does not begin with, 4 ends in, 5 does not end in, 6 is empty, 7 is not
// empty); case-insensitive, an empty operand is found everywhere.
bool BrTextHas(const std::string& text, const std::string& what);
bool BrTextBegins(const std::string& text, const std::string& what);
bool BrTextEnds(const std::string& text, const std::string& what);
bool BrTextOp(const std::string& text, const FilterCond& cond);

// 1 when the row passes the filter, else 0. Counts are clamped to the block's
// room; a condition on a column the browser does not have holds.
int BrFilterRow(const uint8_t* row, const std::vector<BrCol>& cols, const FilterBlock& filter);

// The condition as the Filters dialog lists it: the title and the test.
int BrCondText(const FilterCond& cond, int colType, std::string& out, const std::string& title);
std::string BrTextOpText(const FilterCond& cond);

}  // namespace browsers
