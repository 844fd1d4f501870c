// CVouList::PartyClosingText: the closing-balance line the entry dialogs
// show for a party, account or item, as the books will stand once the
// voucher being entered is stored: its stored version (when editing) taken
// out where it posted, the voucher counted in where it will post.
#include <algorithm>
#include <cstdio>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/posting/stockpost.h"
#include "model/vouchers/store/voulist.h"

namespace model {

namespace {
// What voucher `v` posts to `key` (items: quantity; accounts: amount), as
// Post does: nothing when canceled or not posted; item line `skipItemLine`
// (the one a line dialog is editing, -1 none) left out.
double EffectOf(int32_t key, const CVoucher& v, bool item, int skipItemLine) {
  const VouType* t = GetVouType(v.hdr.type);
  if (!t || (v.hdr.flags & (kVfCanceled | kVfNoPost))) return 0;
  double sum = 0;
  if (item) {
    if (!PostsStock(*t, v.hdr)) return 0;
    for (int n = 0; n < std::min(v.hdr.cISplit, kMaxISplit); ++n) {
      const ISplit& l = v.items[size_t(n)];
      if (n != skipItemLine && l.item == key && LinePosts(*t, l)) sum += l.qty;
    }
    return sum;
  }
  if (!(t->classBits & kVcPostAcc)) return 0;
  for (int n = 0; n < std::min(v.hdr.cASplit, kMaxASplit); ++n) {
    if (v.lines[size_t(n)].acc == key) sum += v.lines[size_t(n)].amt;
    for (const CSplit& c : v.costSplits[size_t(n)])
      if (c.cost == key) sum += c.amt;
  }
  return sum;
}

// Whether a posting dated `date` is in GetPeriodBal(key, to, from): revenue,
// cost-centre and profit-and-loss balances start at `from`, the others
// carry every earlier year.
bool InPeriodBal(int32_t key, int32_t date, int32_t to, int32_t from) {
  if (date > to) return false;
  if (date >= from) return true;
  CAccList& acc = AccList();
  return !acc.IsUnder(key, kGrpRevenue) && !acc.IsUnder(key, kGrpCostCenter) && !acc.IsUnder(key, kGrpProfitLoss);
}
}  // namespace

const char* CVouList::PartyClosingText(int32_t key, const CVoucher& v, const CVoucher* stored, double* yearEnd,
                                       double* atDate, int skipItemLine) {
  static char text[92];
  text[0] = 0;
  if (key == -1) return text;
  const bool item = AccList().GetKind(key) == 1;
  const core::PackedDate start = core::YearStartOf(v.hdr.date);
  const core::PackedDate last = core::YearEndOf(v.hdr.date);
  const double mine = EffectOf(key, v, item, skipItemLine);
  double end = AccList().GetPeriodBal(key, last, start) + mine;
  double at = AccList().GetPeriodBal(key, v.hdr.date, start) + mine;
  if (stored) {
    const double was = EffectOf(key, *stored, item, -1);
    if (InPeriodBal(key, stored->hdr.date, last, start)) end -= was;
    if (InPeriodBal(key, stored->hdr.date, v.hdr.date, start)) at -= was;
  }
  // An account's balance reads as an amount with its side; an item's stock
  // as a quantity in the item's decimals and unit.
  int dec = core::CompanyCtx().decimals;
  std::string unit;
  AccRec rec;
  if (item && AccList().GetAcc(key, rec) == 1) {
    const ItemInfo info = rec.Item();
    dec = info.unit[0].digits;
    unit = core::Trim(info.unit[0].name);
  }
  auto shown = [&](double x) {
    std::string t = core::Trim(std::string(item ? core::AmtTextSigned(x, dec) : core::AmtTextDrCr(x, dec)));
    return unit.empty() ? t : t + " " + unit;
  };
  const std::string endText = shown(end);
  if (core::AmtEq(end, at, dec)) {
    std::snprintf(text, sizeof text, "Closing: %s", endText.c_str());
  } else {
    const std::string atText = shown(at);
    std::snprintf(text, sizeof text, "Closing: %s (Year End: %s)", atText.c_str(), endText.c_str());
  }
  if (yearEnd) *yearEnd = end;
  if (atDate) *atDate = at;
  return text;
}

}  // namespace model
