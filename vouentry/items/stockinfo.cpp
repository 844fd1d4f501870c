// Item stock with the voucher being entered, and the stock-limit warnings.
#include "vouentry/items/stockinfo.h"

#include "core/amount.h"
#include "core/company.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "core/textutil.h"
#include "model/accounts/acc.h"
#include "model/vouchers/stockpost.h"

namespace vouentry {

namespace {

// The quantity of `item` that `v`'s lines post (skipping one line).
double LinesQty(int item, const model::CVoucher& v, int skipLine) {
  const model::VouType* vt = model::GetVouType(v.hdr.type);
  if (!vt) return 0;
  double q = 0;
  for (int i = 0; i < v.hdr.cISplit && i < model::kMaxISplit; ++i) {
    const model::ISplit& l = v.items[size_t(i)];
    if (i == skipLine || l.item != item || !model::LinePosts(*vt, l)) continue;
    q += l.qty;
  }
  return q;
}

bool StoredPosts(const model::CVoucher& v) {
  const model::VouType* vt = model::GetVouType(v.hdr.type);
  return vt && model::PostsStock(*vt, v.hdr) && !(v.hdr.flags & (model::kVfCanceled | model::kVfNoPost));
}

}  // namespace

ItemStock StockWithVoucher(int item, const model::CVoucher& vou, const model::CVoucher* orig, int skipLine,
                           bool vouPosts) {
  ItemStock s;
  if (item < 0) return s;
  model::CAccList& acc = model::AccList();
  const int32_t date = vou.hdr.date;
  const int32_t start = core::YearStartOf(date), end = core::YearEndOf(date);
  double effectAt = 0, effectEnd = 0;
  if (vouPosts) effectAt = effectEnd = LinesQty(item, vou, skipLine);
  if (orig && StoredPosts(*orig)) {
    // The stored version is in the books already: take it out where it counts.
    const double stored = LinesQty(item, *orig, -1);
    if (orig->hdr.date <= date) effectAt -= stored;
    if (orig->hdr.date <= end && orig->hdr.date >= start) effectEnd -= stored;
  }
  s.atDate = acc.GetPeriodBal(item, date, start) + effectAt;
  s.yearEnd = acc.GetPeriodBal(item, end, start) + effectEnd;
  return s;
}

std::string StockClosingText(int item, const ItemStock& s) {
  if (item < 0) return std::string();
  const int d = core::Company().hdr.digits;
  const std::string end = core::Trim(std::string(core::AmtTextDrCr(s.yearEnd, d)));
  if (core::AmtEq(s.atDate, s.yearEnd, d)) return "Closing: " + end;
  const std::string at = core::Trim(std::string(core::AmtTextDrCr(s.atDate, d)));
  return "Closing: " + at + " (Year End: " + end + ")";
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
  if (core::AmtLt(change, 0, d)) {
    const bool at = core::AmtLt(newAt, info.minQty, d);
    if (at || core::AmtLt(newEnd, info.minQty, d))
      core::RtfMsgId(61191, rec.name, limit(info.minQty), level(at ? newAt : newEnd));
  } else if (!core::AmtEq(info.maxQty, 0, d)) {
    const bool at = core::AmtGt(newAt, info.maxQty, d);
    if (at || core::AmtGt(newEnd, info.maxQty, d))
      core::RtfMsgId(61192, rec.name, limit(info.maxQty), level(at ? newAt : newEnd));
  }
}

}  // namespace vouentry
