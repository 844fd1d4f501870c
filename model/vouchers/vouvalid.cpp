// Record validators of the voucher files, run by the record-file layer on
// every write and on reads. A refused record is described with SetErrInfo
// and ends in the record-file error report.
#include <cstring>

#include "core/amount.h"
#include "core/recfile.h"
#include "core/textutil.h"
#include "model/accounts/acc.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

using plat::GetF64;
using plat::GetI32;

int AmtOk(double x, const char* what) { return core::CheckAmt(x, what); }


}  // namespace

int ValidateVouHdr(const uint8_t* rec, int32_t index, int32_t value, int /*mode*/) {
  // Partial reads and writes of the same-day link pass only four bytes.
  if (value == 1) return 1;
  const uint32_t flags = plat::GetU32(rec, VouHdr::kFlagsOff);
  if (flags & kVfDeleted) {
    const std::string ref = plat::GetStr(rec, VouHdr::kRefOff, kRefWidth);
    if (core::EqualNoCase(ref, kDeletedRef)) return 1;
    core::SetErrInfo("Uninit Del (%d %s).", index, ref.c_str());
    return 0;
  }
  const int32_t type = GetI32(rec, VouHdr::kTypeOff);
  if (!IsVouType(type)) {
    core::SetErrInfo("Bad voucher type (%d).", type);
    return 0;
  }
  if (!AmtOk(GetF64(rec, VouHdr::kAmtPartyOff), "VouHdr amtParty") ||
      !AmtOk(GetF64(rec, VouHdr::kOsbAmtOff), "VouHdr osbAmt"))
    return 0;
  const int32_t cA = GetI32(rec, VouHdr::kCASplitOff);
  if (cA < 0 || cA > kMaxASplit) {
    core::SetErrInfo("cASplit OOR (%d).", cA);
    return 0;
  }
  const int32_t cI = GetI32(rec, VouHdr::kCISplitOff);
  if (cI < 0 || cI > kMaxISplit) {
    core::SetErrInfo("cISplit OOR (%d).", cI);
    return 0;
  }
  return 1;
}

int ValidateISplit(const uint8_t* rec, int32_t /*index*/, int32_t value, int /*mode*/) {
  const int32_t acc = GetI32(rec, ISplit::kAccOff);
  if (IsJobType(value)) {
    if (acc != -1) {
      core::SetErrInfo("Job Vou iSplit acc != -1. (%d)", acc);
      return 0;
    }
  } else if (!AccList().CheckAccRef(acc, "ISplit acc")) {
    return 0;
  }
  const int32_t item = GetI32(rec, ISplit::kItemOff);
  if (item != -1 && !AccList().CheckAccRef(item, "ISplit item")) return 0;
  return AmtOk(GetF64(rec, ISplit::kAmtOff), "ISplit amt") &&
         AmtOk(GetF64(rec, ISplit::kAdjQtyOff), "ISplit adjQty") &&
         AmtOk(GetF64(rec, ISplit::kQtyOff), "ISplit qty") &&
         AmtOk(GetF64(rec, ISplit::kRateOff), "ISplit rate") &&
         AmtOk(GetF64(rec, ISplit::kSecQtyOff), "ISplit secQty");
}

int ValidateASplit(const uint8_t* rec, int32_t /*index*/, int32_t /*value*/, int /*mode*/) {
  return AccList().CheckAccRef(GetI32(rec, ASplit::kAccOff), "ASplit acc") &&
         AmtOk(GetF64(rec, ASplit::kAmtOff), "ASplit amt");
}

int ValidateCSplit(const uint8_t* rec, int32_t /*index*/, int32_t /*value*/, int /*mode*/) {
  return AccList().CheckAccRef(GetI32(rec, CSplit::kCostOff), "CSplit acc") &&
         AmtOk(GetF64(rec, CSplit::kAmtOff), "CSplit amt");
}

int ValidateOsb(const uint8_t* rec, int32_t /*index*/, int32_t /*value*/, int /*mode*/) {
  return AmtOk(GetF64(rec, OsbSplit::kAmtOff), "Osb amt");
}

}  // namespace model
