// CCusVou: choosing a custom voucher type through the host's pick list.
#include <algorithm>

#include "core/company/global.h"
#include "core/host/host.h"
#include "core/values/textutil.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/voutype.h"

namespace model {

namespace {

// Names that differ only in case compare equal and keep the order they were added in: "Sales" from
// slot 2 stays ahead of "SALES" from slot 5.
void SortRows(std::vector<std::pair<std::string, int32_t>>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return core::FoldCase(a.first) < core::FoldCase(b.first); });
}

}  // namespace

// A return of 1 with rec null means the standard type, picked or taken because no custom type
// matches; 0 means nothing usable was picked. The slot argument is written only together with a
// non-null rec, so callers must test rec first. A vouType of -1 lists the custom types of every
// voucher type.
int CCusVou::SelectForType(int vouType, CusVouRec*& rec, int& slot) {
  rec = nullptr;
  core::PickRequest req;
  req.caption = "Select Custom Type";
  for (int s = 0; s < kCusVouSlots; ++s) {
    const CusVouRec& r = recs_[size_t(s)];
    if (r.inUse && (vouType == -1 || r.vouType == vouType)) req.rows.emplace_back(r.name, s);
  }
  // Tested before "(Standard)" is added, so the user is not asked to pick from that row alone.
  if (req.rows.empty()) return 1;
  const bool real = IsVouType(vouType);
  if (real) req.rows.emplace_back("(Standard)", kCusVouStandard);
  SortRows(req.rows);
  core::ProgCnf& cnf = core::Global().cnf;
  req.chosen.push_back(real ? cnf.LastCusType(vouType) : lastAnyChoice_);
  if (!core::GetHost().PickFromList(req) || req.chosen.empty()) return 0;
  const int32_t id = req.chosen.front();
  if (id == kCusVouStandard && real) {
    cnf.SetLastCusType(vouType, id);
    return 1;
  }
  CusVouRec* chosen = GetDef(id);
  if (!chosen) return 0;
  // The choice goes back where the preselection above was read from, so the next call starts on
  // it.
  if (real)
    cnf.SetLastCusType(vouType, id);
  else
    lastAnyChoice_ = id;
  rec = chosen;
  slot = id;
  return 1;
}

// Offers every slot in use with no preselection; slot keeps its old value when 0 is returned.
int CCusVou::Select(int& slot) {
  core::PickRequest req;
  req.caption = "Select Custom Type";
  for (int s = 0; s < kCusVouSlots; ++s)
    if (recs_[size_t(s)].inUse) req.rows.emplace_back(recs_[size_t(s)].name, s);
  if (req.rows.empty()) return 0;
  SortRows(req.rows);
  if (!core::GetHost().PickFromList(req) || req.chosen.empty() || !GetDef(req.chosen.front())) return 0;
  slot = req.chosen.front();
  return 1;
}

}  // namespace model
