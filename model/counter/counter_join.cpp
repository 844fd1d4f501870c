// The cash counter configurations in the company's lifecycle: "cccnt" made
// with the company, both files at the configurations' place, and the
// rebuild step that zeroes the use counts before the vouchers are posted
// again.
#include "model/counter/counter_join.h"

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"

namespace model {

void JoinCounterTables(core::CCompany& company, core::Joins& joins) {
  company.Join(core::CCompany::kCashCounters, {
      [] { return CcConfig().CreateCnt(); },
      [] { return CcConfig().Open(); },
      [] { CcConfig().Close(); },
      [] { return CcConfig().ResetUseCounts(); }}, joins);
  company.NameRecordFiles(core::CCompany::kCashCounters, {{"ctrcnf", int32_t(CcConfigRec::kSize)}});
  // Every slot, used or not, holds what a configuration can hold (an open of
  // a file of another size keeps it aside and starts afresh).
  company.JoinCheck(core::CCompany::kCashCounters, [](const std::string& folder) {
    constexpr uint32_t kKnownFlags = kCcEditDate | kCcEditRate | kCcDefault | kCcUseCode | kCcEditCusFld |
                                     kCcEditCusFldSale | kCcEditCusFldItem | kCcEditQty | kCcUseGun | kCcAcceptReturn;
    return core::CheckRecordFile(folder, "ctrcnf", int32_t(CcConfigRec::kSize), kCcSlots, [](const uint8_t* p, int32_t) {
      CcConfigRec r;
      r.Load(p);
      return (r.inUse == 0 || r.inUse == 1) && (r.flags & ~kKnownFlags) == 0 &&
             (r.hotKey == 0 || (r.hotKey >= 'A' && r.hotKey <= 'Z')) && r.name.size() < kCcNameMax;
    });
  });
  joins.Fill(VouList().hooks.ccUse, [](int32_t id, int up) {
    if (up)
      CcConfig().IncUseCount(id);
    else
      CcConfig().DecUseCount(id);
  });
  joins.Fill(VouList().hooks.ccHeld, [](int32_t id) { return CcConfig().Get(id) != nullptr; });
  joins.Fill(VNum().users.ccSeries, [](int32_t id) {
    const CcConfigRec* r = CcConfig().Get(id);
    return r ? int(r->vNum) : -1;
  });
  joins.Fill(VNum().users.ccUsing, [](int slot, std::string& name) {
    const int s = CcConfig().FindByVNum(slot);
    if (s < 0) return false;
    name = CcConfig().GetName(s);
    return true;
  });
  joins.Hold(AccList().AddUseCheck([](int row, std::string& name) {
    const int s = CcConfig().FindByAcc(row);
    if (s < 0) return 0;
    name = CcConfig().GetName(s);
    return kMsgCcAccUsed;
  }));
}

}  // namespace model
