// Inserting account lines into a voucher buffer and making them from its
// item lines.
#include "model/vouchers/acclines.h"

#include <utility>
#include <vector>

#include "model/vouchers/voulist.h"

namespace model {

// Makes room in a voucher's parallel account-line vectors and uses it to turn item lines into
// account lines. MakeAccLines totals the item amounts per account, then calls InsertAccLine for
// each total; the count in `hdr.cASplit` ties the two together.
int InsertAccLine(CVoucher& v, int index) {
  const int n = v.hdr.cASplit;
  if (n < 0 || n >= kMaxASplit || index < 0 || index > n) return 0;
  for (int i = n; i > index; --i) {
    const size_t to = size_t(i), from = size_t(i - 1);
    v.lines[to] = v.lines[from];
    v.costSplits[to] = std::move(v.costSplits[from]);
    v.osbSplits[to] = std::move(v.osbSplits[from]);
    v.lineCusData[to] = std::move(v.lineCusData[from]);
    v.lineDescr[to] = std::move(v.lineDescr[from]);
  }
  const size_t at = size_t(index);
  CVouList::InitASplit(v.lines[at]);
  v.costSplits[at].clear();
  v.osbSplits[at].clear();
  v.lineCusData[at].clear();
  v.lineDescr[at].clear();
  v.hdr.cASplit = n + 1;
  return 1;
}

int MakeAccLines(CVoucher& v) {
  std::vector<std::pair<int32_t, double>> sums;
  for (int i = 0; i < v.hdr.cISplit && i < kMaxISplit; ++i) {
    const ISplit& l = v.items[size_t(i)];
    bool found = false;
    for (auto& s : sums)
      if (s.first == l.acc) {
        s.second += l.amt;
        found = true;
        break;
      }
    if (!found) sums.emplace_back(l.acc, l.amt);
  }
  // Line 0 is the party's line: a buffer without lines gets it first.
  if (v.hdr.cASplit <= 0 && !InsertAccLine(v, 0)) return 0;
  for (size_t k = 0; k < sums.size(); ++k) {
    if (!InsertAccLine(v, int(k) + 1)) return 0;
    ASplit& a = v.lines[k + 1];
    a.acc = sums[k].first;
    a.amt = sums[k].second;
    a.isCoocked = 1;
  }
  v.lines[0].acc = v.hdr.party;
  v.lines[0].amt = v.hdr.amtParty;
  return 1;
}

}  // namespace model
