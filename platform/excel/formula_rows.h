// Row references of formulas as a spreadsheet program moves them: when rows
// are inserted into a sheet, and when a formula is copied to another row.
// Formulas are the stored text (A1 references, no leading '='); texts in
// quotes, function and defined names, whole-column ranges, references into
// other workbooks and 3-D references across sheets are never changed by an
// insertion.
#pragma once

#include <string>

namespace xl {

// A formula after `count` rows were inserted before row `at` (counted from
// 0) of the sheet named `target`; `inTarget` says whether the formula lies on
// that sheet. A reference to that sheet (unqualified ones when the formula
// lies on it, else by the sheet's name) whose row is `at` or below moves
// down by `count`, so a range that starts above `at` and ends at or below it
// grows. A cell pushed off the sheet becomes "#REF!"; the end of a range
// pushed off stays at the sheet's last row.
std::string InsertRowsInFormula(const std::string& formula, bool inTarget, const std::string& target, int at,
                                int count);

// A formula after row `row` (counted from 0) of the sheet named `target`
// came to stand `count` + 1 times, the copies inserted right below it, as a
// template's row repeated once per account: as InsertRowsInFormula at
// `row` + 1, and besides a range whose bottom end lies on the row itself
// (beginning on it or above) ends on its last copy, so that a total over
// the row covers every copy. For formulas outside the repeated rows; a
// formula of the row itself is moved as an insertion and then copied.
std::string RepeatRowInFormula(const std::string& formula, bool inTarget, const std::string& target, int row,
                               int count);

// The formula copied `rows` rows further down (up when negative): relative
// rows follow, absolute ("$") rows stay, whatever sheet they refer to. A
// reference that would leave the sheet becomes "#REF!".
std::string CopyFormulaRows(const std::string& formula, int rows);
// The formula copied `rows` rows down and `cols` columns right (negative:
// up, left), as a spreadsheet program fills a formula: relative rows and
// columns of cell references follow, absolute ones stay; a reference that
// would leave the sheet becomes "#REF!". Whole rows and columns stay.
std::string CopyFormula(const std::string& formula, int rows, int cols);

}  // namespace xl
