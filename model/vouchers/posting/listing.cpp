// The listing rule of bills and pending documents (see listing.h).
#include "model/vouchers/posting/listing.h"

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/vouchers/buffer/voutype.h"

namespace model {
namespace {

// Quantities taken up by several vouchers are sums of doubles (0.1 + 0.2 is
// not 0.3), so a document counts as taken up within 4 decimals (the pending
// lists' own test), both when it is posted itself and when a voucher based
// on it is, and so in the rebuild whatever the order in which the two are
// posted. The company's decimals are those of amounts: with 0 or 2 of them a
// document of 0.04 or 0.0004 units would never be pending at all.
constexpr int kQtyDecimals = 4;

}  // namespace

bool VouPosts(const VouHdr& h) { return !(h.flags & (kVfCanceled | kVfNoPost)); }

bool IsDocType(int32_t type) { return IsVouType(type) && (kVouType[type].classBits & kVcPending) != 0; }

bool MayBeAdjusted(const VouHdr& h) {
  return IsVouType(h.type) && !(h.flags & kVfDeleted) && VouPosts(h) && !IsDocType(h.type);
}

bool IsBillListed(const VouHdr& h) {
  if (!MayBeAdjusted(h)) return false;
  const int dec = core::CompanyCtx().decimals;
  if (!(h.flags & kVfCreateOsb) && core::AmtEq(h.osbAmt, 0, dec)) return false;
  return !core::AmtEq(h.amtParty + h.osbAmt, 0, dec);
}

bool IsFullyAdjusted(const CVoucher& v) {
  if (v.hdr.flags & kVfNeverPending) return true;
  for (int n = 0; n < v.hdr.cISplit; ++n) {
    const ISplit& l = v.items[n];
    if (!core::AmtEq(l.qty, l.adjQty, kQtyDecimals)) return false;
  }
  return true;
}

bool IsDocListed(const CVoucher& v) {
  return VouPosts(v.hdr) && IsDocType(v.hdr.type) && !IsFullyAdjusted(v);
}

}  // namespace model
