// What the books must hold, recomputed from the stored vouchers alone with
// the posting rules written out here (never through Post), and the check of
// the books against it. Shared by the store's property and crash tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/company/company.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/bills/osb.h"
#include "model/groups/grprec.h"
#include "model/bills/osdoc.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"

namespace store_test {

using Rows = std::multiset<std::tuple<int32_t, int32_t, int32_t>>;

// Balances, stock, each bill's adjusted sum and adjustment chain, each
// line's adjusted quantity, and the rows of the bill and document lists.
struct Derived {
  std::map<int, double> balance, stock;
  // Keyed by voucher id. Every voucher that reads gets an entry, even if it stays 0.
  std::map<int32_t, double> osbAmt;
  std::map<int32_t, std::vector<double>> adjQty;
  // Positions of the adjusting splits in the bill-split file. As a set it ignores the order in
  // which the store linked them.
  std::map<int32_t, std::set<int32_t>> chains;
  // Each row is {voucher, party, kind}. The kind is the side (0 or 1) for a bill and the voucher
  // type for a document.
  Rows bills, docs;
};

inline bool Posts(const model::VouHdr& h) { return !(h.flags & (model::kVfCanceled | model::kVfNoPost)); }
inline bool IsDoc(int type) { return (model::kVouType[type].classBits & model::kVcPending) != 0; }

// Loads all vouchers before adding anything up, since a voucher may name one with a higher id.
// List rows come last, because they depend on the finished sums.
inline Derived Recompute() {
  using namespace model;
  Derived d;
  std::map<int32_t, CVoucher> all;
  for (int32_t id = 0; id < VouList().VouCount(); ++id) {
    CVoucher v(0);
    if (VouList().Read(id, v, kVpAll)) all.emplace(id, std::move(v));
  }
  for (auto& [id, v] : all) {
    std::vector<double>& adj = d.adjQty[id];
    const bool job = kVouType[v.hdr.type].classBits & kVcJobWork;
    // A job-work line based on another voucher starts as fully taken up: quantity 5 starts at 5,
    // so 5 - 5 leaves nothing pending.
    for (int n = 0; n < v.hdr.cISplit; ++n) adj.push_back(job && v.items[n].basedOnVou != -1 ? v.items[n].qty : 0);
    d.osbAmt[id] = 0;
  }
  for (auto& [id, v] : all) {
    const VouHdr& h = v.hdr;
    if (!Posts(h)) continue;
    const VouType& vt = kVouType[h.type];
    if (vt.classBits & kVcPostAcc)
      for (int n = 0; n < h.cASplit; ++n) {
        d.balance[v.lines[n].acc] += v.lines[n].amt;
        // Cost splits add to the same map as accounts, so both are later checked through the
        // account list.
        for (const CSplit& c : v.costSplits[n]) d.balance[c.cost] += c.amt;
        for (int j = 0; j < v.OsbCount(n); ++j) {
          const OsbSplit& a = v.osbSplits[n][size_t(j)];
          auto bill = all.find(a.bill);
          // A canceled bill still collects its adjustments here; only its list row is withheld
          // further down.
          if (bill == all.end() || IsDoc(bill->second.hdr.type)) continue;
          d.osbAmt[a.bill] += a.amt;
          d.chains[a.bill].insert(v.lines[n].firstOsb + j);
        }
      }
    const bool stock = (vt.classBits & kVcStock) || ((vt.classBits & kVcStockIfFlag) && (h.flags & kVfPostItems));
    for (int n = 0; n < h.cISplit; ++n) {
      const ISplit& l = v.items[n];
      // Where the sign decides, a zero quantity goes by stockPos.
      if (stock && l.item != -1 && (!vt.stockBySign || (l.qty < 0 ? vt.stockNeg : vt.stockPos)))
        d.stock[l.item] += l.qty;
      auto base = all.find(l.basedOnVou);
      if (l.basedOnVou == -1 || base == all.end() || l.basedOnSplit < 0 || l.basedOnSplit >= base->second.hdr.cISplit)
        continue;
      // The mask holds one bit per type of the base voucher. If it is set, a quantity of 4 counts
      // as -4 on the base line.
      const bool sub = (vt.adjSubMask >> base->second.hdr.type) & 1;
      d.adjQty[l.basedOnVou][size_t(l.basedOnSplit)] += sub ? -l.qty : l.qty;
    }
  }
  for (auto& [id, v] : all) {
    const VouHdr& h = v.hdr;
    if (!Posts(h)) continue;
    if (IsDoc(h.type)) {
      bool pending = false;
      // One open line is enough: 10 ordered and 4 taken up leaves 6. The absolute value keeps an
      // over-delivered line pending too.
      for (int n = 0; n < h.cISplit; ++n) pending |= std::fabs(v.items[n].qty - d.adjQty[id][size_t(n)]) >= 0.00005;
      if (pending && !(h.flags & kVfNeverPending)) d.docs.insert({id, h.party, h.type});
    } else {
      const double osb = d.osbAmt[id], rest = h.amtParty + osb;
      // A voucher without kVfCreateOsb is listed once something adjusts it: 500 with -200 leaves
      // 300, kind 0. With 1000 and -1500 the rest is -500, kind 1.
      if (((h.flags & kVfCreateOsb) || std::fabs(osb) >= 0.005) && std::fabs(rest) >= 0.005)
        d.bills.insert({id, h.party, rest < 0 ? 1 : 0});
    }
  }
  return d;
}

// Compares the books with what the stored vouchers say they must hold.
inline void CheckAgainstVouchers(const char* when) {
  using namespace model;
  SCOPED_TRACE(when);
  const Derived d = Recompute();
  const int32_t end = core::MakeDate(core::Company().hdr.booksCount - 1, 31);
  for (int r = 0; r < AccList().GetRecCount(); ++r) {
    if (!AccList().IsLive(r)) continue;
    const bool item = AccList().GetKind(r) == kKindItem;
    const auto& want = item ? d.stock : d.balance;
    const auto it = want.find(r);
    // An account missing from the map had no postings, so its balance must be 0.
    EXPECT_NEAR(AccList().GetBal(r, end), it == want.end() ? 0.0 : it->second, 1e-6) << "account " << r;
  }
  CVoucher v(0);
  for (const auto& [id, adj] : d.adjQty) {
    ASSERT_EQ(VouList().Read(id, v, kVpItems), 1);
    EXPECT_NEAR(v.hdr.osbAmt, d.osbAmt.at(id), 1e-6) << "osbAmt of " << id;
    for (int n = 0; n < v.hdr.cISplit; ++n)
      EXPECT_NEAR(v.items[n].adjQty, adj[size_t(n)], 1e-9) << "adjQty of " << id << " line " << n;
    std::set<int32_t> chain;
    int32_t steps = 0;
    // The step limit ends the walk if the chain loops back on itself.
    for (int32_t a = v.hdr.adjHead; a != -1 && steps <= VouList().OsbFile().GetCount(); a = VouList().GetOsbNext(a), ++steps)
      EXPECT_TRUE(chain.insert(a).second) << "chain of " << id << " meets " << a << " twice";
    const auto want = d.chains.find(id);
    EXPECT_EQ(chain, want == d.chains.end() ? std::set<int32_t>{} : want->second) << "chain of " << id;
  }
  Rows bills, docs;
  // Records count from 1, and those with party -1 are skipped as holding no row.
  for (int32_t i = 1; i < Osb().RecCount(); ++i) {
    OsListRec r;
    if (Osb().GetRec(i, r) && r.party != -1) bills.insert({r.vou, r.party, r.kind});
  }
  for (int32_t i = 1; i < OsDoc().RecCount(); ++i) {
    OsListRec r;
    if (OsDoc().GetRec(i, r) && r.party != -1) docs.insert({r.vou, r.party, r.kind});
  }
  // Looks only for presence, not how often a row occurs. A row listed twice therefore fails the
  // comparison while both printed lists stay empty.
  auto missing = [](const Rows& a, const Rows& b) {
    std::string out;
    for (const auto& [vou, party, kind] : a)
      if (!b.count({vou, party, kind}))
        out += " (" + std::to_string(vou) + "," + std::to_string(party) + "," + std::to_string(kind) + ")";
    return out;
  };
  EXPECT_EQ(bills, d.bills) << "listed only:" << missing(bills, d.bills) << "; due only:" << missing(d.bills, bills);
  EXPECT_EQ(docs, d.docs) << "listed only:" << missing(docs, d.docs) << "; due only:" << missing(d.docs, docs);
}

}  // namespace store_test
