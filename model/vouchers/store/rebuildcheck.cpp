// The rebuild's check of one stored voucher ("Scanning Vouchers"): one rule
// per part of the voucher (type and line counts, header amounts, dates and
// texts, item lines, account lines with their cost-centre and adjustment
// runs, the whole), each returning what it found; CheckVoucher writes back
// the parts repaired or marks the voucher deleted.
//
// Invariants (with those of model/vouchers/store/rebuildpasses.cpp):
//  1. Rules run in the order above and stop at the first that removes the
//     voucher; each finding is logged when it is made, so the description
//     in "rebuild.log" shows the voucher as repaired so far.
//  2. Item lines are written back after their rule, account lines after
//     theirs, the header last (with the deletion mark when removed). A
//     cost-centre or adjustment run keeps its sound entries, rewritten in
//     place by the rule that checked it.
#include <algorithm>
#include <vector>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/vouchers/records/cusheap.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/checks/linerules.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"

namespace model {

// What a rule found: the voucher must go, or which parts it repaired.
struct VouFindings {
  enum Part : unsigned { kHeader = 1, kItems = 2, kLines = 4 };
  bool remove = false;
  unsigned repaired = 0;

  static VouFindings Remove() { return {true, 0}; }
  void Repaired(unsigned parts) { repaired |= parts; }
};

class StoredVouCheck {
 public:
  StoredVouCheck(CVouList& store, CVoucher& v, int32_t id)
      : store_(store), v_(v), h_(v.hdr), id_(id), acc_(AccList()) {}

  VouFindings TypeAndCounts();
  VouFindings HeaderAmounts();
  VouFindings HeaderDates();
  VouFindings HeaderTexts();
  VouFindings ItemLines();
  VouFindings AccountLines();
  VouFindings HasEntries();
  VouFindings Balances();

  void WriteItems();
  void WriteLines();

 private:
  static constexpr const char* kBadItemRun = "Invalid Item Entries.\nVoucher Deleted.\n%s";
  static constexpr const char* kBadAccRun = "Invalid Voucher Entries.\nVoucher Deleted.\n%s";

  // A run of `count` lines from `first` must lie within the `stored` lines
  // of the file (at most `max`); then `line` checks each in turn until one
  // removes the voucher.
  VouFindings LineRun(int32_t count, int32_t first, int32_t max, int32_t stored, const char* invalid,
                      VouFindings (StoredVouCheck::*line)(int));
  VouFindings ItemLine(int n);
  VouFindings BaseLink(ISplit& l);
  VouFindings AccountLine(int n);
  // Each keeps the sound entries of line n's run; true when it changed the line.
  bool CostCentres(ASplit& l, int n);
  bool Adjustments(ASplit& l, int n);
  // A custom-field handle the heap cannot read (no heap: every one reads).
  bool BadCusData(int32_t handle) { return store_.cusHeap_ && !store_.cusHeap_->GetValues(handle, text_); }

  // Logs one finding: `format`'s last %s is the description of the voucher
  // as it stands now.
  template <typename... Args>
  void Log(const char* format, Args... args) {
    store_.Describe(v_, id_, desc_);
    core::Company().RebuildLog(format, args..., desc_.c_str());
  }

  CVouList& store_;
  CVoucher& v_;
  VouHdr& h_;
  const int32_t id_;
  CAccList& acc_;
  std::string desc_, text_;
  bool partyFirst_ = false;

  // A live master as the log names it: its kind and name.
  std::string Named(int32_t row) const {
    return std::string("the ") + CAccList::KindWordOf(acc_.GetKind(row)) + " \"" + acc_.GetAccName(row) + "\"";
  }
};

VouFindings StoredVouCheck::TypeAndCounts() {
  if (!IsVouType(h_.type)) {
    Log("Bad Voucher Type.\nVoucher Deleted.\n%s");
    return VouFindings::Remove();
  }
  VouFindings f;
  const LineRule rule = LineRuleOf(h_.type);
  if (!rule.accAllowed && h_.cASplit != 0) {
    Log("Unexpected entries.\nEntries removed.\n%s");
    h_.cASplit = 0;
    h_.firstASplit = -1;
    f.Repaired(VouFindings::kHeader);
  } else if (h_.cASplit < rule.minAcc) {
    Log("Invalid number of entries.\nVoucher Deleted.\n%s");
    return VouFindings::Remove();
  }
  if (!rule.itemsAllowed && h_.cISplit != 0) {
    Log("Unexpected item entries.\nItem entries removed.\n%s");
    h_.cISplit = 0;
    h_.firstISplit = -1;
    f.Repaired(VouFindings::kHeader);
  } else if (h_.cISplit < rule.minItem) {
    Log("Invalid number of item entries.\nVoucher Deleted.\n%s");
    return VouFindings::Remove();
  }
  return f;
}

// The record check of every later read refuses a bad amount, which would
// end the rebuild. The adjusted sum is derived and recomputed by posting;
// the party's amount is the voucher's own.
VouFindings StoredVouCheck::HeaderAmounts() {
  if (!core::CheckAmt(h_.amtParty, "VouHdr amtParty")) {
    Log("Bad Party Amount in Voucher.\nVoucher Deleted.\n%s");
    return VouFindings::Remove();
  }
  VouFindings f;
  if (!core::CheckAmt(h_.osbAmt, "VouHdr osbAmt")) {
    h_.osbAmt = 0;
    f.Repaired(VouFindings::kHeader);
    Log("Bad Adjusted Amount in Voucher.\nAdjusted Amount reset to zero.\n%s");
  }
  return f;
}

VouFindings StoredVouCheck::HeaderDates() {
  VouFindings f;
  if (!store_.IsValidDate(h_.date)) {
    const int32_t last = core::Company().hdr.booksCount - 1;
    h_.date = core::MakeDate(last, core::DaysInMonth(last));
    f.Repaired(VouFindings::kHeader);
    const std::string when = core::DateText(h_.date);
    Log("Bad Voucher Date.\nVoucher shifted to date %s.\n%s", when.c_str());
  }
  if (h_.reConDate != -1 && !store_.IsValidDate(h_.reConDate)) {
    h_.reConDate = -1;
    f.Repaired(VouFindings::kHeader);
    Log("Bad Reconsiliation Date.\nVoucher is now not reconsiled.\n%s");
  }
  return f;
}

VouFindings StoredVouCheck::HeaderTexts() {
  VouFindings f;
  if (!store_.ReadText(h_.note, text_, kMaxNote)) {
    h_.note = -1;
    f.Repaired(VouFindings::kHeader);
    Log("Bad Voucher Note.\nNote Deleted.\n%s");
  }
  if (!store_.ReadText(h_.rem, text_, kMaxRemark)) {
    h_.rem = -1;
    f.Repaired(VouFindings::kHeader);
    Log("Bad Voucher Remark.\nRemark Deleted.\n%s");
  }
  if (BadCusData(h_.lfaCusData)) {
    h_.lfaCusData = -1;
    f.Repaired(VouFindings::kHeader);
    Log("Bad Custom Fields for Voucher.\nCustom Fields Deleted.\n%s");
  }
  if (!store_.ReadAddInfo(h_.addInfo, text_)) {
    h_.addInfo = -1;
    f.Repaired(VouFindings::kHeader);
    Log("Bad Party Info.\nParty Info. Deleted.\n%s");
  }
  return f;
}

VouFindings StoredVouCheck::LineRun(int32_t count, int32_t first, int32_t max, int32_t stored, const char* invalid,
                                    VouFindings (StoredVouCheck::*line)(int)) {
  if (count < 0 || count > max || (count > 0 && first < 0) || int64_t(first) + count > stored) {
    Log(invalid);
    return VouFindings::Remove();
  }
  VouFindings all;
  for (int n = 0; n < count; ++n) {
    const VouFindings f = (this->*line)(n);
    if (f.remove) return f;
    all.Repaired(f.repaired);
  }
  return all;
}

VouFindings StoredVouCheck::ItemLines() {
  return LineRun(h_.cISplit, h_.firstISplit, kMaxISplit, store_.iSplitCount, kBadItemRun, &StoredVouCheck::ItemLine);
}

VouFindings StoredVouCheck::ItemLine(int n) {
  uint8_t b[kISplitSize];
  if (!store_.isplit_.GetRaw(b, h_.firstISplit + n)) {
    Log(kBadItemRun);
    return VouFindings::Remove();
  }
  ISplit& l = v_.items[n];
  l.Load(b);
  if (l.item != -1 && !acc_.IsLive(l.item)) {
    Log("Invalid Item number %d in iten entry %d.\nVoucher Deleted.\n%s", l.item, n);
    return VouFindings::Remove();
  }
  // A row of another kind is another master than the line was made for.
  if (l.item != -1 && acc_.GetKind(l.item) != kItemLineKind) {
    Log("Item entry %d names %s, which is no item.\nVoucher Deleted.\n%s", n, Named(l.item).c_str());
    return VouFindings::Remove();
  }
  // The line's sale or purchase account (job-work lines have none): a dead
  // one would stop the rebuild in the record check of the next read.
  if (IsJobType(h_.type) ? l.acc != -1 : !acc_.IsLive(l.acc)) {
    Log("Invalid Account number %d in item entry %d.\nVoucher Deleted.\n%s", l.acc, n);
    return VouFindings::Remove();
  }
  if (l.acc != -1 && acc_.GetKind(l.acc) != kItemAccountKind) {
    Log("Item entry %d posts to %s, which is no account.\nVoucher Deleted.\n%s", n, Named(l.acc).c_str());
    return VouFindings::Remove();
  }
  VouFindings f;
  AccRec item;
  if (l.item != -1 && l.secUnit != 0 && acc_.GetAcc(l.item, item) && l.secUnit > item.Item().secUnitCount) {
    l.secUnit = 0;
    f.Repaired(VouFindings::kItems);
    Log("Bad Unit for Item entry %d in Voucher.\nItem Entry unit changed to Primary Unit.\n%s", n);
  }
  // Checked on every line, with or without an item, and the rate too: the
  // record check of the line refuses each of them on every read.
  const char* bad = !core::CheckAmt(l.adjQty, "Item entry Adj Qty")
                        ? "Bad Adjusted Qty for Item entry %d in Voucher.\nVoucher Deleted.\n%s"
                    : !core::CheckAmt(l.qty, "Item entry Quantity")
                        ? "Bad Quantity for Item entry %d in Voucher.\nVoucher Deleted.\n%s"
                    : !core::CheckAmt(l.secQty, "Item entry Sec. Quantity")
                        ? "Bad Sec. Quantity for Item entry %d in Voucher.\nVoucher Deleted.\n%s"
                    : !core::CheckAmt(l.rate, "Item entry Rate")
                        ? "Bad Rate for Item entry %d in Voucher.\nVoucher Deleted.\n%s"
                        : nullptr;
  if (bad) {
    Log(bad, n);
    return VouFindings::Remove();
  }
  // A base link outside the books is dropped on every line (the store
  // refuses such links, so only damaged data has them).
  if (l.basedOnVou < -1 || l.basedOnVou >= store_.vouCount_) {
    l.basedOnVou = -1;
    f.Repaired(VouFindings::kItems);
  }
  if (n == 0 && l.basedOnVou != -1) f.Repaired(BaseLink(l).repaired);
  if (!core::CheckAmt(l.amt, "Item entry Amount")) {
    Log("Bad Amount for Item entry %d in Voucher.\nVoucher Deleted.\n%s", n);
    return VouFindings::Remove();
  }
  if (BadCusData(l.cusData)) {
    l.cusData = -1;
    f.Repaired(VouFindings::kItems);
    Log("Bad Custom Fields for Item entry %d in Voucher.\nItem Entry Custom Fields Deleted.\n%s", n);
  }
  if (!store_.ReadDescr(l.descr, text_)) {
    l.descr = -1;
    f.Repaired(VouFindings::kItems);
    Log("Bad Description for Item Entry %d in voucher.\nDescription Deleted.\n%s", n);
  }
  return f;
}

// The first item line's base voucher decides whether this voucher posts its
// items: not when the base moved the stock already.
VouFindings StoredVouCheck::BaseLink(ISplit& l) {
  VouFindings f;
  VouHdr base;
  if (!store_.GetHdr(l.basedOnVou, base) || (base.flags & kVfDeleted)) {
    l.basedOnVou = -1;
    f.Repaired(VouFindings::kItems | VouFindings::kHeader);
    Log("Vouched %s based on BAD BASE VOUCHER. Link removed.\n\n");
  } else if (BaseMovedStock(base.type) && (h_.flags & kVfPostItems)) {
    h_.flags &= ~uint32_t(kVfPostItems);
    f.Repaired(VouFindings::kHeader);
    Log("Post item flag turned OFF in Voucher %s\n\n");
  } else if (!BaseMovedStock(base.type) && !(h_.flags & kVfPostItems)) {
    h_.flags |= kVfPostItems;
    f.Repaired(VouFindings::kHeader);
    Log("Post item flag turned ON in Voucher %s\n\n");
  }
  return f;
}

VouFindings StoredVouCheck::AccountLines() {
  // A service voucher held party-first keeps its order (linerules.h).
  partyFirst_ = false;
  if (h_.cASplit >= 2 && h_.firstASplit >= 0 && int64_t(h_.firstASplit) + 2 <= store_.aSplitCount) {
    uint8_t b0[kASplitSize], b1[kASplitSize];
    if (store_.asplit_.GetRaw(b0, h_.firstASplit) && store_.asplit_.GetRaw(b1, h_.firstASplit + 1)) {
      ASplit l0, l1;
      l0.Load(b0);
      l1.Load(b1);
      auto kind = [&](int32_t row) { return acc_.IsLive(row) ? acc_.GetKind(row) : -1; };
      partyFirst_ = PartyFirstService(h_.type, kind(l0.acc), kind(l1.acc));
    }
  }
  return LineRun(h_.cASplit, h_.firstASplit, kMaxASplit, store_.aSplitCount, kBadAccRun, &StoredVouCheck::AccountLine);
}

VouFindings StoredVouCheck::AccountLine(int n) {
  uint8_t b[kASplitSize];
  if (!store_.asplit_.GetRaw(b, h_.firstASplit + n)) {
    Log(kBadAccRun);
    return VouFindings::Remove();
  }
  ASplit& l = v_.lines[n];
  l.Load(b);
  if (!acc_.IsLive(l.acc)) {
    Log("Invalid Account number %d in voucher entry %d.\nVoucher Deleted.\n%s", l.acc, n);
    return VouFindings::Remove();
  }
  if (const int kind = StoredAccountLineKind(h_.type, n, partyFirst_); acc_.GetKind(l.acc) != kind) {
    Log("Voucher entry %d names %s, which is no %s.\nVoucher Deleted.\n%s", n, Named(l.acc).c_str(),
        CAccList::KindWordOf(kind));
    return VouFindings::Remove();
  }
  if (!core::CheckAmt(l.amt, "Voucher entry Amount")) {
    Log("Bad Amount for Voucher entry %d in Voucher.\nVoucher Deleted.\n%s", n);
    return VouFindings::Remove();
  }
  VouFindings f;
  if (l.nCostSplit < 0) {
    Log("Invalid Cost center count %d for Voucher Entry %d.\nCostcenter info. deleted.\n%s", l.nCostSplit, n);
    l.nCostSplit = 0;
    f.Repaired(VouFindings::kLines);
  }
  if (CostCentres(l, n)) f.Repaired(VouFindings::kLines);
  if (Adjustments(l, n)) f.Repaired(VouFindings::kLines);
  if (BadCusData(l.cusData)) {
    l.cusData = -1;
    f.Repaired(VouFindings::kLines);
    Log("Bad Custom Fields for voucher entry %d in Voucher.\nVoucher Entry Custom Fields Deleted.\n%s", n);
  }
  if (!store_.ReadDescr(l.descr, text_)) {
    l.descr = -1;
    f.Repaired(VouFindings::kLines);
    Log("Bad Description for Voucher Entry %d in voucher.\nDescription Deleted.\n%s", n);
  }
  return f;
}

bool StoredVouCheck::CostCentres(ASplit& l, int n) {
  if (l.nCostSplit <= 0) return false;
  core::CRecFile& file = store_.csplit_;
  std::vector<uint8_t> run(kCSplitSize * size_t(l.nCostSplit));
  if (l.firstCSplit < 0 || int64_t(l.firstCSplit) + l.nCostSplit > file.GetCount() ||
      !file.GetNRaw(run.data(), l.firstCSplit, l.nCostSplit)) {
    l.nCostSplit = 0;
    Log("Bad Cost center info. for Voucher entry %d.\nCost center info. deleted.\n%s", n);
    return true;
  }
  std::vector<CSplit> keep;
  for (int j = 0; j < l.nCostSplit; ++j) {
    CSplit c;
    c.Load(run.data() + kCSplitSize * size_t(j));
    if (!core::CheckAmt(c.amt, "Cost center Amount"))
      Log("Bad Cost center Amount for Voucher entry %d (%d) in Voucher.\nCost center info. deleted.\n%s", n, j);
    else if (!acc_.IsLive(c.cost) || acc_.GetKind(c.cost) != kCostLineKind)
      Log("Bad Cost center for Voucher entry %d (%d).\nCost center info. deleted.\n%s", n, j);
    else
      keep.push_back(c);
  }
  if (int32_t(keep.size()) == l.nCostSplit) return false;
  l.nCostSplit = int32_t(keep.size());
  for (size_t j = 0; j < keep.size(); ++j) {
    uint8_t cb[kCSplitSize];
    keep[j].Store(cb);
    file.PutRaw(cb, l.firstCSplit + int32_t(j));
  }
  if (keep.empty()) l.firstCSplit = -1;
  return true;
}

bool StoredVouCheck::Adjustments(ASplit& l, int n) {
  if (l.nOsbSplit == 0) return false;
  core::CRecFile& file = store_.osb_;
  // A negative adjustment count is a damaged run like an unreadable one.
  std::vector<uint8_t> run(kOsbSplitSize * size_t(std::max(l.nOsbSplit, 1)));
  if (l.nOsbSplit < 0 || l.firstOsb < 0 || int64_t(l.firstOsb) + l.nOsbSplit > file.GetCount() ||
      !file.GetNRaw(run.data(), l.firstOsb, l.nOsbSplit)) {
    l.nOsbSplit = 0;
    l.firstOsb = -1;
    Log("Bad Adjusted data for Voucher entry %d.\nAdjustment deleted.\n%s", n);
    return true;
  }
  std::vector<OsbSplit> keep;
  for (int j = 0; j < l.nOsbSplit; ++j) {
    OsbSplit a;
    a.Load(run.data() + kOsbSplitSize * size_t(j));
    if (!core::CheckAmt(a.amt, "Adjusted entry Amount")) {
      Log("Bad Adjusted Amount for Voucher entry %d (%d) in Voucher.\nAdjustment deleted.\n%s", n, j);
    } else if (a.bill < 0 || a.bill >= store_.vouCount_) {
      // A negative bill id is as impossible as one past the end.
      Log("Bad Adjusted Bill Number %d for Voucher entry %d in Voucher.\nAdjustment deleted.\n%s", a.bill, n);
    } else if (store_.BillDeleted(a.bill)) {
      // Posting skips it, so it would stay as an amount against no bill,
      // which an export drops.
      Log("Adjusted Bill %d for Voucher entry %d in Voucher is deleted.\nAdjustment deleted.\n%s", a.bill, n);
    } else {
      keep.push_back(a);
    }
  }
  if (int32_t(keep.size()) == l.nOsbSplit) return false;
  l.nOsbSplit = int32_t(keep.size());
  for (size_t j = 0; j < keep.size(); ++j) {
    uint8_t ob[kOsbSplitSize];
    keep[j].Store(ob);
    file.PutRaw(ob, l.firstOsb + int32_t(j));
  }
  if (keep.empty()) l.firstOsb = -1;
  return true;
}

VouFindings StoredVouCheck::HasEntries() {
  if (h_.cASplit != 0 || h_.cISplit != 0) return {};
  Log("No Voucher Entries.\nVoucher Deleted.\n%s");
  return VouFindings::Remove();
}

// What the posting pass would refuse (lines that do not balance, a line
// count at the limit) is deleted here, where vouchers adjusting it or based
// on it are still repaired (ScanAll). Its adjustments and cost splits were
// checked by the line rules.
VouFindings StoredVouCheck::Balances() {
  for (int n = 0; n < std::clamp(h_.cASplit, 0, kMaxASplit); ++n) {
    v_.costSplits[size_t(n)].clear();
    v_.osbSplits[size_t(n)].clear();
  }
  if (store_.Checks().Validate(v_, 0)) return {};
  Log("Invalid voucher.\nVoucher Deleted.\n%s");
  return VouFindings::Remove();
}

void StoredVouCheck::WriteItems() {
  for (int n = 0; n < h_.cISplit; ++n) {
    uint8_t b[kISplitSize];
    v_.items[n].Store(b);
    store_.isplit_.PutRaw(b, h_.firstISplit + n);
  }
}

void StoredVouCheck::WriteLines() {
  for (int n = 0; n < h_.cASplit; ++n) {
    uint8_t b[kASplitSize];
    v_.lines[n].Store(b);
    store_.asplit_.PutRaw(b, h_.firstASplit + n);
  }
}

bool CVouList::BillDeleted(int32_t bill) {
  uint8_t rec[kVouHdrSize];
  return voulist_.GetRaw(rec, bill) && (plat::GetU32(rec, VouHdr::kFlagsOff) & kVfDeleted);
}

bool CVouList::CheckVoucher(int32_t id) {
  uint8_t rec[kVouHdrSize];
  if (!voulist_.GetRaw(rec, id)) return false;
  if (!scratch_) scratch_ = std::make_unique<CVoucher>(0);
  CVoucher& v = *scratch_;
  VouHdr& h = v.hdr;
  h.Load(rec);
  auto putHdr = [&] {
    h.Store(rec);
    voulist_.PutRaw(rec, id);
  };
  if (h.flags & kVfDeleted) {
    if (h.ref != kDeletedRef) {
      h.ref = kDeletedRef;
      putHdr();
    }
    return false;
  }

  using Rule = VouFindings (StoredVouCheck::*)();
  static constexpr Rule kRules[] = {
      &StoredVouCheck::TypeAndCounts, &StoredVouCheck::HeaderAmounts, &StoredVouCheck::HeaderDates,
      &StoredVouCheck::HeaderTexts,   &StoredVouCheck::ItemLines,     &StoredVouCheck::AccountLines,
      &StoredVouCheck::HasEntries,    &StoredVouCheck::Balances,
  };
  StoredVouCheck check(*this, v, id);
  bool remove = false, headerRepaired = false;
  for (Rule rule : kRules) {
    const VouFindings f = (check.*rule)();
    if (f.remove) {
      remove = true;
      break;
    }
    if (f.repaired & VouFindings::kItems) check.WriteItems();
    if (f.repaired & VouFindings::kLines) check.WriteLines();
    if (f.repaired & VouFindings::kHeader) headerRepaired = true;
  }
  if (remove) {
    h.flags |= kVfDeleted;
    h.ref = kDeletedRef;
    putHdr();
  } else if (headerRepaired) {
    putHdr();
  }
  return remove;
}

}  // namespace model
