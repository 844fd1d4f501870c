// Item stock with the voucher being entered, and the stock-limit warnings.
#include "vouentry/items/stockinfo.h"

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/voulist.h"

namespace vouentry {

// Reads an item's stock from the voucher store and checks a line's effect on it against the item's
// limits. WarnStockLimits adds the change itself, so the stock given to it must not contain that
// line yet, which is what skipLine is for. A negative item gives zero stock and an empty text.
ItemStock StockWithVoucher(int item, const model::CVoucher& vou, const model::CVoucher* orig, int skipLine,
                           std::string* text) {
  ItemStock s;
  if (text) text->clear();
  if (item < 0) return s;
  const char* line = model::CVouList::PartyClosingText(item, vou, orig, &s.yearEnd, &s.atDate, skipLine);
  if (text) *text = line;
  return s;
}

void WarnStockLimits(int item, double change, const ItemStock& s) {
  model::AccRec rec;
  if (item < 0 || !model::AccList().GetAcc(item, rec)) return;
  const model::ItemInfo info = rec.Item();
  const int d = info.unit[0].digits;
  const double newEnd = s.yearEnd + change, newAt = s.atDate + change;
  // The level shown is the one past the limit, the stock at the date first.
  auto level = [&](double v) {
    std::string t = core::Trim(std::string(core::AmtText(v, d)));
    return core::AmtLt(v, 0, d) ? t + " (-)" : t;
  };
  auto limit = [&](double v) { return core::Trim(std::string(core::AmtText(v, d))); };
  // Stock going out is checked against the minimum only. With 5 at the date, 20 at year end, a
  // change of -3 and a minimum of 4, the date's 2 is below it and is the level shown.
  if (core::AmtLt(change, 0, d)) {
    const bool at = core::AmtLt(newAt, info.minQty, d);
    // A maximum of 0 means no upper limit, while a minimum of 0 still warns once stock falls below
    // zero.
    if (at || core::AmtLt(newEnd, info.minQty, d))
      core::RtfMsgId(61191, rec.name, limit(info.minQty), level(at ? newAt : newEnd));
  } else if (!core::AmtEq(info.maxQty, 0, d)) {
    const bool at = core::AmtGt(newAt, info.maxQty, d);
    if (at || core::AmtGt(newEnd, info.maxQty, d))
      core::RtfMsgId(61192, rec.name, limit(info.maxQty), level(at ? newAt : newEnd));
  }
}

}  // namespace vouentry
