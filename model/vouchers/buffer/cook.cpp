// Inserting account lines and cooking item lines into account lines.
#include "model/vouchers/buffer/cook.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/vouchers/buffer/voubuf.h"

namespace model {

int InsertAccLine(CVoucher& v, int at) {
  const int count = v.hdr.cASplit;
  if (count < 0 || count >= kMaxStoredASplit || at < 0 || at > count) return 0;
  OpenASplit(v, at);
  return 1;
}

int MakeAccLines(CVoucher& v) {
  // Each account's lines added up in whole units of the last decimal: the
  // figure the lines show, whatever the order.
  const int d = core::CompanyCtx().decimals;
  std::vector<std::pair<int32_t, int64_t>> sums;
  for (int i = 0; i < v.hdr.cISplit && i < kMaxISplit; ++i) {
    const ISplit& l = v.items[size_t(i)];
    auto at = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == l.acc; });
    if (at == sums.end()) sums.emplace_back(l.acc, core::AmtUnits(l.amt, d));
    else at->second += core::AmtUnits(l.amt, d);
  }
  // Line 0 is the party's: a buffer without lines gets it first. Checked
  // before any change so a voucher that cannot take the lines stays as it was.
  const int have = std::max(v.hdr.cASplit, 0);
  const int needLine0 = have == 0 ? 1 : 0;
  if (have + needLine0 + int(sums.size()) > kMaxStoredASplit) return 0;
  if (needLine0) {
    v.hdr.cASplit = 0;
    InsertAccLine(v, 0);
  }
  for (size_t k = 0; k < sums.size(); ++k) {
    const int at = int(k) + 1;
    InsertAccLine(v, at);
    ASplit& line = v.lines[size_t(at)];
    line.acc = sums[k].first;
    line.amt = core::UnitsAmt(sums[k].second, d);
    line.isCoocked = 1;
  }
  v.lines[0].acc = v.hdr.party;
  v.lines[0].amt = v.hdr.amtParty;
  return 1;
}

}  // namespace model
