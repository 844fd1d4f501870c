// What posting derived from the stored vouchers, taken as it stands (posting
// files, totals, counts, lists, batches, use counts, adjusted sums), so that
// a rebuild can be checked to derive exactly the same. Shared by the
// store's property tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/bills/batch.h"
#include "model/bills/osb.h"
#include "model/bills/osdoc.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "tests/model/store_derived.h"

namespace store_test {

struct Books {
  std::map<std::string, std::vector<uint8_t>> files;  // posting files, "regTot", "stat"
  std::vector<int> postCounts;
  Rows bills, docs, openBatches;
  std::vector<std::pair<double, bool>> batches;  // balance, open
  std::map<int32_t, int> packUses, cusUses;
  std::vector<std::tuple<double, int32_t, std::vector<double>>> vouchers;  // osbAmt, listed?, adjQty

  bool operator==(const Books&) const = default;
};

// Record files that only grow with zero records compare without their zero tail.
inline std::vector<uint8_t> TrimZeroRecords(std::vector<uint8_t> bytes, size_t recSize) {
  while (bytes.size() >= recSize &&
         std::all_of(bytes.end() - std::ptrdiff_t(recSize), bytes.end(), [](uint8_t c) { return c == 0; }))
    bytes.resize(bytes.size() - recSize);
  return bytes;
}

// The books as they stand; `fileBytes` reads a file of the company folder.
// The use counts are those the test's hooks counted (zero counts left out).
inline Books Snapshot(const std::function<std::vector<uint8_t>(const std::string&)>& fileBytes,
                      std::map<int32_t, int> packUses = {}, std::map<int32_t, int> cusUses = {}) {
  using namespace model;
  Books s;
  const int32_t months = core::Company().hdr.booksCount;
  for (int m = 0; m < months; ++m) {
    char name[16];
    snprintf(name, sizeof name, "t%04d", m);
    s.files[name] = fileBytes(name);
  }
  s.files["regTot"] = TrimZeroRecords(fileBytes("regTot"), kRegTotRecSize);
  s.files["stat"] = TrimZeroRecords(fileBytes("stat"), kStatRecSize);
  for (int r = 0; r < AccList().GetRecCount(); ++r) s.postCounts.push_back(AccList().GetPostingCount(r));
  for (int32_t i = 1; i < Osb().RecCount(); ++i) {
    OsListRec r;
    if (Osb().GetRec(i, r) && r.party != -1) s.bills.insert({r.vou, r.party, r.kind});
  }
  for (int32_t i = 1; i < OsDoc().RecCount(); ++i) {
    OsListRec r;
    if (OsDoc().GetRec(i, r) && r.party != -1) s.docs.insert({r.vou, r.party, r.kind});
  }
  for (int32_t i = 0; i < BatchList().GetCount(); ++i) {
    BatchRec br;
    BatchList().GetBatch(i, br);
    s.batches.push_back({br.balance, br.openSlot != -1});
    if (br.openSlot != -1) {
      BatchOsRec o;
      EXPECT_EQ(BatchList().GetOsRec(br.openSlot, o), 1);
      EXPECT_EQ(o.batch, i) << "an open batch's row names it";
    }
  }
  for (int32_t i = 1; i < BatchList().GetOsCount(); ++i) {
    BatchOsRec o;
    if (BatchList().GetOsRec(i, o) && o.batch != -1) s.openBatches.insert({o.item, o.batch, 0});
  }
  std::erase_if(packUses, [](const auto& p) { return p.second == 0; });
  std::erase_if(cusUses, [](const auto& p) { return p.second == 0; });
  s.packUses = std::move(packUses);
  s.cusUses = std::move(cusUses);
  CVoucher v(0);
  for (int32_t id = 0; id < VouList().VouCount(); ++id) {
    if (!VouList().Read(id, v, kVpItems)) continue;
    std::vector<double> adj;
    for (int n = 0; n < v.hdr.cISplit; ++n) adj.push_back(v.items[n].adjQty);
    // A listed voucher's record names it in the list it belongs to.
    if (v.hdr.billRec != -1) {
      OsListRec r;
      const bool doc = kVouType[v.hdr.type].classBits & kVcPending;
      EXPECT_EQ(doc ? OsDoc().GetRec(v.hdr.billRec, r) : Osb().GetRec(v.hdr.billRec, r), 1);
      EXPECT_EQ(r.vou, id);
    }
    s.vouchers.push_back({v.hdr.osbAmt, v.hdr.billRec != -1, adj});
  }
  return s;
}

// Fails the test on each part of `after` that differs from `before`.
inline void ExpectSameBooks(const Books& before, const Books& after) {
  for (const auto& [name, bytes] : before.files) EXPECT_TRUE(bytes == after.files.at(name)) << name;
  if (before.postCounts != after.postCounts) {
    std::string rows;
    for (size_t r = 0; r < std::max(before.postCounts.size(), after.postCounts.size()); ++r) {
      const int was = r < before.postCounts.size() ? before.postCounts[r] : -1;
      const int is = r < after.postCounts.size() ? after.postCounts[r] : -1;
      if (was != is) rows += " row " + std::to_string(r) + ": " + std::to_string(was) + " -> " + std::to_string(is);
    }
    ADD_FAILURE() << "posting counts differ:" << rows;
  }
  EXPECT_EQ(before.bills, after.bills);
  EXPECT_EQ(before.docs, after.docs);
  EXPECT_EQ(before.batches, after.batches);
  EXPECT_EQ(before.openBatches, after.openBatches);
  EXPECT_EQ(before.packUses, after.packUses);
  EXPECT_EQ(before.cusUses, after.cusUses);
  EXPECT_TRUE(before.vouchers == after.vouchers);
}

}  // namespace store_test
