// Changes the designer's buttons make to its working copy of a format:
// adding and deleting fields (placed texts) and loops (body sections), and
// moving loops. Each returns 1 when it changed the format, 0 otherwise.
#pragma once

#include "vouprint/vprnfmt.h"

namespace vouprint {

constexpr int kMsgTooManyFields = 57685;   // "You cannot add more than %d fields..."
constexpr int kMsgAskDelete = 61224;       // "Are you sure you want to delete %s?"

// A new "New Field" at the section's top-left; 0 at 100 texts.
int AddField(VPrnSection& section);
int DeleteField(VPrnSection& section, int item);
// A new body section of one line over account lines; 0 at 10.
int AddLoop(VPrnFmt& format);
// Removes body section `body`; the only one is never removed.
int DeleteLoop(VPrnFmt& format, int body);
// Swaps body section `body` with the one before (dir -1) or after (dir 1).
int MoveLoop(VPrnFmt& format, int body, int dir);
// Both footers keep one height: after `edited` changed, the other takes it.
void MatchFooterHeights(VPrnFmt& format, const VPrnSection& edited);
// The Insert Variable flags for a text of `section`.
int VariableFlagsFor(const VPrnSection& section, bool isBody);

}  // namespace vouprint
