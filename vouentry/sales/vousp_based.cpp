// CVouSP's Based On: the pending documents or items of the party picked in
// CLstOsDoc / CLstOsItem become item lines of the voucher, with their
// pending (or chosen) quantities, rates, units and accounts.
#include <cmath>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/company/company.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/bills/osdoc.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/docs/lstosdoc.h"
#include "vouentry/sales/vousp.h"

namespace vouentry {

namespace {
// Lines are written at index cISplit before they are counted, so this cap keeps the last one added
// at index kMaxISplit - 2.
constexpr int kBasedItems = model::kMaxISplit - 1;
bool IsChallanType(int type) {
  return type == model::kVtChallanIn || type == model::kVtChallanOut || type == model::kVtJobberProd ||
         type == model::kVtPrincipalProd;
}
}  // namespace

// Bit n of the result offers document type n. The type table's mask stands unless invModeFixed_ is
// set; then a sale or purchase with kVfPostItems loses the challan types, and one without it is
// offered only those. Other voucher types keep the table's mask.
int32_t CVouSP::BasedOnMask() const {
  const model::CVoucher& v = *vouBuf;
  int32_t mask = model::kVouType[v.hdr.type].baseMask;
  if (!invModeFixed_) return mask;
  const bool post = (v.hdr.flags & model::kVfPostItems) != 0;
  const int32_t challanOut = (1 << model::kVtChallanOut) | (1 << model::kVtPrincipalProd);
  if (v.hdr.type == model::kVtSales) mask = post ? (mask & ~challanOut) : challanOut;
  if (v.hdr.type == model::kVtPurchase) mask = post ? (mask & ~(1 << model::kVtChallanIn)) : (1 << model::kVtChallanIn);
  return mask;
}

void CVouSP::OnBasedOn() {
  model::CVoucher& v = *vouBuf;
  const int party = partyCombo_.GetSelId();
  const int32_t mask = BasedOnMask();
  int32_t doc = -1;
  std::vector<OsPick> picks;
  // The two dialogs alternate until one ends with OK, so either doc or picks is filled, not both.
  // Any other way out returns before the voucher is touched.
  for (int show = kShowVouchers;;) {
    if (show == kShowVouchers) {
      CLstOsDoc dlg(party, v.hdr.type, mask, v, const_cast<model::CVoucher*>(origVou), Handle());
      const int end = dlg.DoModal();
      if (end == ui::kIdOk) {
        doc = dlg.Picked();
        break;
      }
      if (end != kShowItems) return;
      show = kShowItems;
    } else {
      CLstOsItem dlg(party, v.hdr.type, mask, v, const_cast<model::CVoucher*>(origVou), Handle());
      const int end = dlg.DoModal();
      if (end == ui::kIdOk) {
        picks = dlg.Picked();
        break;
      }
      if (end != kShowVouchers) return;
      show = kShowVouchers;
    }
  }
  int account = -2;  // the account picked once for every line that needs one; -2 not asked yet
  model::CVoucher src;
  auto take = [&](int32_t docId, int line, double qty) -> bool {
    if (v.hdr.cISplit >= kBasedItems) {
      core::MsgBoxIdWarn(57691);
      return false;
    }
    return AddBasedLine(src, docId, line, qty, account);
  };
  if (doc >= 0) {
    if (!model::VouList().Read(doc, src, model::kVpAll)) return;
    // The whole document is refused before its first line is added. The test counts all its lines,
    // even those the loop then skips as fully adjusted.
    if (v.hdr.cISplit + src.hdr.cISplit > kBasedItems) {
      core::MsgBoxIdWarn(57691);
      return;
    }
    model::COsDoc::ApplyPending(src, doc, v, const_cast<model::CVoucher*>(origVou));
    for (int i = 0; i < src.hdr.cISplit; ++i) {
      const model::ISplit& l = src.items[size_t(i)];
      // A line with nothing pending to four decimals adds nothing; quantity 10 with 4 adjusted
      // brings in 6.
      if (core::AmtEq(l.qty, l.adjQty, 4)) continue;
      if (!take(doc, i, l.qty - l.adjQty)) break;
    }
    CopyHeaderCustom(src);
  } else {
    for (const OsPick& p : picks) {
      if (!model::VouList().Read(p.doc, src, model::kVpAll)) continue;
      if (v.hdr.cISplit + 1 > kBasedItems) {
        core::MsgBoxIdWarn(57691);
        break;
      }
      // src is read afresh for each pick, and v already holds the lines of the earlier picks when
      // it is passed here.
      model::COsDoc::ApplyPending(src, p.doc, v, const_cast<model::CVoucher*>(origVou));
      if (!take(p.doc, p.line, p.qty)) break;
    }
  }
  sundriesChanged_ = 1;
  RefreshItems();
}

// Builds the line in the slot just past the counted ones and raises cISplit only at the end. A
// false return therefore leaves the voucher's line count as it was, and the next added line
// overwrites the slot.
bool CVouSP::AddBasedLine(const model::CVoucher& src, int32_t docId, int line, double qty, int& account) {
  model::CVoucher& v = *vouBuf;
  const model::ISplit& from = src.items[size_t(line)];
  const int n = v.hdr.cISplit;
  model::ISplit& l = v.items[size_t(n)];
  model::CVouList::InitISplit(l);
  v.itemDescr[size_t(n)].clear();
  v.itemCusData[size_t(n)].clear();
  v.newBatch[size_t(n)] = 0;
  l.item = from.item;
  l.secUnit = from.secUnit;
  l.rate = from.rate;
  if (UsesItemAccount()) l.acc = from.acc;
  CopyItemCustom(src, line);
  // Pending = quantity - adjusted; types in the reverse-copy mask take it negated.
  const bool reverse = (model::kVouType[v.hdr.type].revCopyMask >> src.hdr.type) & 1;
  l.qty = reverse ? -qty : qty;
  // Keeps the source line's ratio of the two quantities: 10 with a secQty of 120 and 6 pending
  // gives 6 * 120 / 10 = 72. A zero source quantity has no ratio and would divide by zero, so both
  // are then equal.
  l.secQty = core::AmtEq(from.qty, 0, 4) ? l.qty : l.qty * from.secQty / from.qty;
  l.basedOnVou = docId;
  l.basedOnSplit = int16_t(line);
  // The rate applies to secQty, not qty: 72 at a rate of 5 gives 360. A negated quantity gives a
  // negative amount.
  l.amt = core::RoundProduct(l.secQty, l.rate, core::CompanyCtx().decimals);
  if (UsesItemAccount()) {
    model::CAccList& acc = model::AccList();
    // The name index is shared, so its filters are set again here before the visibility test and
    // the pick list read it.
    acc.FilterByVouType(side_[0], v.hdr.type, 1);
    if (cusVou && (cusVou->sale.flags & 2)) acc.FilterByGrpSet(cusVou->sale.grpList.data());
    if (l.acc < 0 || !acc.NameIndex().IsVisible(l.acc)) {
      if (account == -2) {
        core::PickRequest req;
        req.caption = side_[0] == 1 ? "Select Sale Account" : "Select Purchase Account";
        core::ListboxServer& names = acc.NameIndex();
        for (int vis = 0; vis < names.VisibleCount(); ++vis) req.rows.emplace_back(names.NameAt(vis), names.IdAt(vis));
        // Cancelling stores -1, which differs from the unasked -2. The false return that follows
        // also ends the caller's loop, so one refusal stops the remaining lines.
        account = core::GetHost().PickFromList(req) && !req.chosen.empty() ? req.chosen[0] : -1;
      }
      if (account < 0) {
        RefreshItems();
        return false;
      }
      l.acc = account;
    }
  }
  // Only the voucher's first item line decides this; lines added later leave it alone.
  if (n == 0) basedOnChallan_ = IsChallanType(src.hdr.type) ? 1 : 0;
  ++v.hdr.cISplit;
  return true;
}

}  // namespace vouentry
