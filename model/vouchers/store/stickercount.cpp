// Sticker counts from vouchers.
#include "model/vouchers/store/stickercount.h"

#include <climits>

#include "core/values/amount.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/posting/stockpost.h"
#include "model/vouchers/store/voulist.h"

namespace model {

int AddStickerCounts(const CVoucher& v, CAccList& accs) {
  const VouType* vt = GetVouType(v.hdr.type);
  if (!vt) return 0;
  if (!PostsStock(*vt, v.hdr) || !(vt->stockBySign == 0 || vt->stockPos != 0)) return 0;
  int total = 0;
  // Bounded by the header's count and by the lines actually loaded, so a larger header count
  // cannot index past the vector.
  for (int32_t k = 0; k < v.hdr.cISplit && k < int32_t(v.items.size()); ++k) {
    const ISplit& l = v.items[size_t(k)];
    if (l.item == -1 || core::AmtLt(l.qty, 0, 4)) continue;
    // Whole units; a quantity beyond the int range cannot be a sticker count.
    const int n = l.qty >= double(INT_MAX) ? INT_MAX : int(l.qty);
    // The cast drops the fraction: 2.7 gives 2 stickers, 0.6 gives 0 and the line is skipped.
    if (n == 0) continue;
    accs.AddWork(l.item, n);
    // Compared by subtraction because total + n could overflow; n is above 0 here, so INT_MAX - n
    // cannot.
    total = total > INT_MAX - n ? INT_MAX : total + n;
  }
  return total;
}

int AddStickerCounts(CVouList& vous, CAccList& accs, int32_t id) {
  CVoucher v;
  CVouList::InitVoucher(v);
  // Item lines are enough, since the count uses no other part.
  if (vous.Read(id, v, kVpItems) != 1) return 0;
  const int total = AddStickerCounts(v, accs);
  CVouList::FreeParts(v);
  return total;
}

}  // namespace model
