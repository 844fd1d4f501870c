// The follow-up dialogs of an accepted account line. Until the cost-centre
// and bill dialogs are registered these steps do nothing (each of them
// decides by itself whether it applies).
#include "vouentry/items/linefollow.h"

namespace vouentry {

void RunCostSplit(model::CVoucher& vou, int line, int newLine, int readOnly) {
  (void)vou, (void)line, (void)newLine, (void)readOnly;
}

void RunBillAdjust(model::CVoucher& vou, const model::CVoucher* orig, int line, int readOnly) {
  (void)vou, (void)orig, (void)line, (void)readOnly;
}

}  // namespace vouentry
