// CVouList::PartyClosingText: the closing-balance line the entry dialogs
// show for a party, account or item, with the voucher being entered counted
// in and its stored version (when editing) taken out.
#include <cstdio>

#include "core/amount.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/textutil.h"
#include "model/accounts/acc.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"

namespace model {

namespace {
// What voucher `v` adds to `key`'s balance (items: quantity; accounts: amount).
double EffectOf(int32_t key, const CVoucher& v, bool item) {
  // An unknown type adds nothing, and the check keeps the table index below in range.
  if (!IsVouType(v.hdr.type)) return 0;
  const VouType& t = kVouType[v.hdr.type];
  double sum = 0;
  if (item) {
    const bool posts = (t.classBits & kVcStock) || ((t.classBits & kVcStockIfFlag) && (v.hdr.flags & kVfPostItems));
    if (!posts) return 0;
    // The count is capped at the buffer's capacity, so a damaged header cannot lead the loop past
    // the last line.
    for (int n = 0; n < std::min(v.hdr.cISplit, kMaxISplit); ++n) {
      const ISplit& l = v.items[size_t(n)];
      if (l.item != key) continue;
      // A sign the type does not post is skipped, as the stock never moves for it; a zero quantity
      // goes with the positive side.
      if (t.stockBySign && ((l.qty < 0 && !t.stockNeg) || (l.qty >= 0 && !t.stockPos))) continue;
      sum += l.qty;
    }
    return sum;
  }
  if (!(t.classBits & kVcPostAcc)) return 0;
  for (int n = 0; n < std::min(v.hdr.cASplit, kMaxASplit); ++n)
    if (v.lines[size_t(n)].acc == key) sum += v.lines[size_t(n)].amt;
  for (int n = 0; n < std::min(v.hdr.cISplit, kMaxISplit); ++n)
    if (v.items[size_t(n)].acc == key) sum += v.items[size_t(n)].amt;
  return sum;
}
}  // namespace

const char* CVouList::PartyClosingText(int32_t key, const CVoucher& v, const CVoucher* stored, double* yearEnd,
                                       double* atDate) {
  static char text[92];
  // The buffer is static, so each call overwrites the text returned before. For key -1 the text is
  // empty and yearEnd and atDate stay unset.
  text[0] = 0;
  if (key == -1) return text;
  const bool item = AccList().GetKind(key) == 1;
  double effect = EffectOf(key, v, item);
  // An amount of 100 edited to 130 on the same date leaves an effect of 30.
  if (stored && (item || v.hdr.date >= stored->hdr.date)) effect -= EffectOf(key, *stored, item);
  const core::PackedDate start = core::YearStartOf(v.hdr.date);
  const double end = AccList().GetPeriodBal(key, core::YearEndOf(v.hdr.date), start) + effect;
  const double at = AccList().GetPeriodBal(key, v.hdr.date, start) + effect;
  const int dec = core::CompanyCtx().decimals;
  const std::string endText = core::Trim(core::AmtTextDrCr(end, dec));
  // Compared at the company's decimals, so a difference too small to show does not add a second
  // figure.
  if (core::AmtEq(end, at, dec)) {
    std::snprintf(text, sizeof text, "Closing: %s", endText.c_str());
  } else {
    const std::string atText = core::Trim(core::AmtTextDrCr(at, dec));
    std::snprintf(text, sizeof text, "Closing: %s (Year End: %s)", atText.c_str(), endText.c_str());
  }
  // Callers get the unrounded balances, and may pass null for one they do not need.
  if (yearEnd) *yearEnd = end;
  if (atDate) *atDate = at;
  return text;
}

}  // namespace model
