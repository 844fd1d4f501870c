// Record validators of the voucher files, run by the record-file layer on
// every write and on reads. A refused record is described with SetErrInfo
// and ends in the record-file error report. CheckVoucherLines applies the
// same rules to the lines of a company folder that is not open.
#include <cstring>
#include <functional>
#include <vector>

#include "core/values/amount.h"
#include "core/store/recfile.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/records/voufiles.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace model {
namespace {

using plat::GetF64;
using plat::GetI32;

int AmtOk(double x, const char* what) { return core::CheckAmt(x, what); }


}  // namespace

// `value` is the tag given with the file access: PutHdrRec and GetHdrRec pass 0 and get the full
// check, SetNext and GetNext pass 1.
int ValidateVouHdr(const uint8_t* rec, int32_t index, int32_t value, int /*mode*/) {
  // Partial reads and writes of the same-day link pass only four bytes.
  if (value == 1) return 1;
  const uint32_t flags = plat::GetU32(rec, VouHdr::kFlagsOff);
  if (flags & kVfDeleted) {
    // A deleted header is judged by its reference alone, compared without regard to case; its
    // type, amounts and line counts are not looked at.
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
  // 0 and the maximum itself both pass. VouFiles::Read fills the voucher buffer by these two
  // counts, so the limits must stay in step with what CVoucher can hold.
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

namespace {

// The line rules, with the account look-up given: the open company's list,
// or the accounts of a folder being checked.
using AccRef = std::function<int(int32_t index, const char* label)>;

// `type` is the type of the voucher that owns the line; it has to be handed in because it comes
// from the header, not from the item line.
int ISplitOk(const uint8_t* rec, int32_t type, const AccRef& accRef) {
  const int32_t acc = GetI32(rec, ISplit::kAccOff);
  // An item line of a job voucher must carry -1 as its account. For other types -1 gets no
  // exemption here and goes to the look-up like any other index.
  if (IsJobType(type)) {
    if (acc != -1) {
      core::SetErrInfo("Job Vou iSplit acc != -1. (%d)", acc);
      return 0;
    }
  } else if (!accRef(acc, "ISplit acc")) {
    return 0;
  }
  // An item is optional, and is looked up through the same `accRef` as the accounts.
  const int32_t item = GetI32(rec, ISplit::kItemOff);
  if (item != -1 && !accRef(item, "ISplit item")) return 0;
  return AmtOk(GetF64(rec, ISplit::kAmtOff), "ISplit amt") &&
         AmtOk(GetF64(rec, ISplit::kAdjQtyOff), "ISplit adjQty") &&
         AmtOk(GetF64(rec, ISplit::kQtyOff), "ISplit qty") &&
         AmtOk(GetF64(rec, ISplit::kRateOff), "ISplit rate") &&
         AmtOk(GetF64(rec, ISplit::kSecQtyOff), "ISplit secQty");
}

// The runs of cost splits and adjustments that the line names are not judged here; their bounds
// are tested where they are read.
int ASplitOk(const uint8_t* rec, const AccRef& accRef) {
  return accRef(GetI32(rec, ASplit::kAccOff), "ASplit acc") && AmtOk(GetF64(rec, ASplit::kAmtOff), "ASplit amt");
}

// A cost centre is looked up like an account, and unlike an item it has no exemption for -1.
int CSplitOk(const uint8_t* rec, const AccRef& accRef) {
  return accRef(GetI32(rec, CSplit::kCostOff), "CSplit acc") && AmtOk(GetF64(rec, CSplit::kAmtOff), "CSplit amt");
}

int OsbOk(const uint8_t* rec) { return AmtOk(GetF64(rec, OsbSplit::kAmtOff), "Osb amt"); }

// Binds the rules to the open company's list; CheckVoucherLines passes a look-up over its folder's
// accounts instead.
int OpenAccRef(int32_t index, const char* label) { return AccList().CheckAccRef(index, label); }

// Reads `count` records of `size` from `first` of `file`; 0 when the run
// does not lie within the file (the read would end the program).
bool ReadRun(plat::File& file, int32_t first, int32_t count, size_t size, std::vector<uint8_t>& out) {
  if (first < 0 || count < 0) return false;
  const int64_t total = file.Size();
  // The division drops an incomplete last record, and the 64-bit sum cannot overflow. In a file of
  // 10 records, first 8 with count 2 passes (10 <= 10) and first 8 with count 3 is refused.
  if (total < 0 || int64_t(first) + count > total / int64_t(size)) return false;
  out.resize(size * size_t(count));
  // An empty run succeeds without touching the file; a short read counts as a failure.
  return count == 0 || file.ReadAt(out.data(), out.size(), int64_t(first) * int64_t(size)) == out.size();
}

}  // namespace

// `value` carries the voucher type here, so every access to "isplit" must pass it, as
// VouFiles::Read does with `h.type`.
int ValidateISplit(const uint8_t* rec, int32_t /*index*/, int32_t value, int /*mode*/) {
  return ISplitOk(rec, value, OpenAccRef);
}

int ValidateASplit(const uint8_t* rec, int32_t /*index*/, int32_t /*value*/, int /*mode*/) {
  return ASplitOk(rec, OpenAccRef);
}

int ValidateCSplit(const uint8_t* rec, int32_t /*index*/, int32_t /*value*/, int /*mode*/) {
  return CSplitOk(rec, OpenAccRef);
}

int ValidateOsb(const uint8_t* rec, int32_t /*index*/, int32_t /*value*/, int /*mode*/) { return OsbOk(rec); }

core::FileFault CheckVoucherLines(const std::string& folder) {
  // The folder's accounts are read once, and the look-up below captures the result for all lines
  // of all vouchers.
  const std::vector<bool> live = CAccList::LiveInFolder(folder);
  const AccRef accRef = [&](int32_t index, const char* label) { return CAccList::CheckAccRefIn(live, index, label); };
  const auto open = [&](const char* name) { return plat::OpenUnshared(plat::JoinPath(folder, name), plat::Access::Read); };
  plat::File isplit = open("isplit"), asplit = open("asplit"), csplit = open("csplit"), osb = open("osb");
  const auto damaged = [](const char* name) { return core::FileFault{core::FileFault::kDamaged, name}; };
  // Kept outside the callback so that the buffers' memory is reused from voucher to voucher.
  std::vector<uint8_t> items, lines, costs, adjs;
  core::FileFault fault;
  // This call serves as the walk over the headers; its own result is not used. The callback
  // reports through `fault` and returns false as soon as one is set.
  core::CheckRecordFile(folder, "voulist", int32_t(kVouHdrSize), 0, [&](const uint8_t* rec, int32_t) {
    VouHdr h;
    h.Load(rec);
    if (h.flags & kVfDeleted) return true;
    if (h.cISplit > 0) {
      if (!ReadRun(isplit, h.firstISplit, h.cISplit, kISplitSize, items)) fault = damaged("isplit");
      // Testing `fault` first skips the loop after a failed ReadRun, when `items` may not hold
      // this voucher's records, and keeps the first fault as the one returned.
      for (int32_t n = 0; !fault && n < h.cISplit; ++n)
        if (!ISplitOk(items.data() + kISplitSize * size_t(n), h.type, accRef)) fault = damaged("isplit");
    }
    if (!fault && h.cASplit > 0) {
      if (!ReadRun(asplit, h.firstASplit, h.cASplit, kASplitSize, lines)) fault = damaged("asplit");
      for (int32_t n = 0; !fault && n < h.cASplit; ++n) {
        const uint8_t* lineRec = lines.data() + kASplitSize * size_t(n);
        if (!ASplitOk(lineRec, accRef)) {
          // Leaves before the refused line is loaded, so its split runs are not followed.
          fault = damaged("asplit");
          break;
        }
        ASplit line;
        line.Load(lineRec);
        if (line.nCostSplit > 0) {
          if (!ReadRun(csplit, line.firstCSplit, line.nCostSplit, kCSplitSize, costs)) fault = damaged("csplit");
          for (int32_t j = 0; !fault && j < line.nCostSplit; ++j)
            if (!CSplitOk(costs.data() + kCSplitSize * size_t(j), accRef)) fault = damaged("csplit");
        }
        if (!fault && line.nOsbSplit > 0) {
          if (!ReadRun(osb, line.firstOsb, line.nOsbSplit, kOsbSplitSize, adjs)) fault = damaged("osb");
          for (int32_t j = 0; !fault && j < line.nOsbSplit; ++j)
            if (!OsbOk(adjs.data() + kOsbSplitSize * size_t(j))) fault = damaged("osb");
        }
      }
    }
    return !fault;
  });
  // Still empty when no live voucher had a bad run or record.
  return fault;
}

}  // namespace model
