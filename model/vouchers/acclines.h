// Two reshapings of a voucher buffer's account lines: inserting a cleared
// line, and making the account lines of a sale or purchase from its item
// lines (one per sale or purchase account, in order of first use).
#pragma once

namespace model {

class CVoucher;

// Inserts a cleared account line at `index` (0 to the line count), moving
// the later lines with their splits, adjustments and texts down. 1, or 0
// when the buffer holds 100 lines already or the index is outside.
int InsertAccLine(CVoucher& v, int index);
// Adds after line 0 one line per distinct account of the item lines with
// the sum of their amounts, marked as made from items, and puts the party
// and its amount in line 0. 1, or 0 when a line cannot be inserted.
int MakeAccLines(CVoucher& v);

}  // namespace model
