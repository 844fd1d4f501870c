// Writes copied-voucher entries straight into "cpvou" of the open company
// and reloads the list, for tests and renders that need copies without
// answering the naming prompt.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/store/recfile.h"
#include "model/vouchers/store/cpvou.h"
#include "platform/sys/fs.h"

namespace bookgen {

inline bool SeedCopiedVouchers(const std::vector<std::pair<int32_t, std::string>>& copies) {
  core::CRecFile f("cpvou", int32_t(model::kCpVouRecSize));
  if (!plat::FileExists(f.DataPath()) && !f.Create()) return false;
  std::vector<uint8_t> buf(model::kCpVouRecSize * std::max<size_t>(copies.size(), 1));
  for (size_t i = 0; i < copies.size(); ++i) {
    model::CpVouRec r;
    r.vou = copies[i].first;
    r.name = copies[i].second;
    r.Store(buf.data() + i * model::kCpVouRecSize);
  }
  if (!f.BeginRewrite()) return false;
  const int ok = f.PutN(buf.data(), 0, int32_t(copies.size()), 0);
  const int done = f.EndRewrite();
  return ok && done && model::CpVou().Open();
}

}  // namespace bookgen
