// Company folders read as files for a restore's questions (restore_words.h).
#include "exchange/restore_words.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/company/comphdr.h"
#include "exchange/bkuinfo.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace exchange::restore {
namespace {

// Takes the files of a company folder into memory whole and cuts fixed-size records and texts out
// of those bytes, bounds checked, to put vouchers, dates, amounts and masters in words.
// VoucherFiles loads everything in its constructor; Words, Amount and SameWork then fetch a
// voucher's lines through the start indexes and counts in its header. Dates stay packed, month
// index times 256 plus the day from 0, and mean something only with the HdrForm of their own
// folder. Damaged or absent files give fewer records or empty texts, not errors.
template <class Rec>
std::vector<Rec> Run(const std::string& bytes, size_t size, int32_t first, int32_t count, int32_t max) {
  std::vector<Rec> out;
  if (first < 0 || count <= 0) return out;
  // A damaged count is held to the most a voucher may have, and a record not wholly inside the
  // file ends the run; those before it are kept.
  count = std::min(count, max);
  for (int32_t n = 0; n < count; ++n) {
    const size_t at = (size_t(first) + size_t(n)) * size;
    if (at + size > bytes.size()) break;
    out.emplace_back().Load(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
  }
  return out;
}

}  // namespace

std::string ReadAll(const std::string& path) {
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return std::string();
  std::string bytes(size_t(std::max<int64_t>(f.Size(), 0)), '\0');
  // Cut to what was really read, so a short read leaves no padding of zeros behind.
  bytes.resize(f.ReadAt(bytes.data(), bytes.size(), 0));
  return bytes;
}

HdrForm ReadHdrForm(const std::string& folder) {
  const std::string hdr = ReadAll(plat::JoinPath(folder, "company"));
  HdrForm d;
  // A header too short leaves every field 0; with base year 0, DateWords then calls months 0 to 11
  // out of range.
  if (hdr.size() < core::CompHdr::kSize) return d;
  const auto* p = reinterpret_cast<const uint8_t*>(hdr.data());
  d.baseYear = plat::GetI32(p, 300);
  d.lastVouDate = plat::GetI32(p, 80336);
  d.dateFormat = plat::GetI32(p, 83420);
  d.firstMonth = plat::GetI32(p, 308);
  return d;
}

int32_t DataEndDate(bool any, int32_t latest, const HdrForm& form) {
  if (any) return latest;
  // Widened first, as a damaged month times 256 may not fit 32 bits. Books from month 3 give 768,
  // so a new company's last voucher date of 0 yields 768, April 1.
  const int64_t books = int64_t(form.firstMonth) * 256;  // day 0 of the first month
  // A first month no date can hold (a damaged header) says nothing of where
  // the books begin.
  if (books < INT32_MIN || books > INT32_MAX) return form.lastVouDate;
  return AbsoluteDay(form.lastVouDate, form.baseYear) < AbsoluteDay(int32_t(books), form.baseYear) ? int32_t(books)
                                                                                                    : form.lastVouDate;
}

std::string DateWords(int32_t packed, const HdrForm& form) {
  // Month indexes before the base year's January are negative.
  const int32_t m = packed >> 8;
  // Rounds down where plain division would round towards zero: month -1 gives year -1 and, below,
  // month -1 + 12 + 1 = 12, the December before the base year.
  const int32_t years = m >= 0 ? m / 12 : -((11 - m) / 12);
  const int64_t year = int64_t(form.baseYear) + years;  // a damaged header's base year may be anything
  if (year < 1 || year > 9999) return "(a date out of range)";
  // The low byte counts days from 0. With base year 2026, packed 1033 is month 4 and day byte 9:
  // 10 May 2026.
  return FormatDmy((packed & 0xFF) + 1, m - years * 12 + 1, int32_t(year), form.dateFormat);
}

int64_t AbsoluteDay(int32_t packed, int32_t baseYear) {
  // Good for order only, not for counting days between dates. Month 0 of base year 2026 and month
  // 12 of base year 2025 both give 777984.
  return (int64_t(baseYear) * 12 + (packed >> 8)) * 32 + (packed & 0xFF);
}

std::string AmountWords(double amount) {
  // The bound also keeps the digits well within the buffer below.
  if (!std::isfinite(amount) || std::fabs(amount) >= 1e15) return "(an amount out of range)";
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.2f", std::fabs(amount));
  std::string whole(digits, std::strchr(digits, '.'));
  // Commas go in from the right, so places still to come do not shift: "1234567" becomes
  // "1234,567", then "1,234,567".
  for (int at = int(whole.size()) - 3; at > 0; at -= 3) whole.insert(size_t(at), ",");
  return (amount < 0 ? "-" : "") + whole + std::strchr(digits, '.');
}

std::string BalanceWords(double balance) {
  const std::string amount = AmountWords(std::fabs(balance));
  // The amount was made without a sign, so a leading bracket can only be the out of range text,
  // which takes no Cr or Dr.
  if (amount.front() == '(' || balance == 0) return amount;
  return amount + (balance < 0 ? " Cr" : " Dr");
}

VoucherFiles::VoucherFiles(const std::string& folder)
    : form_(ReadHdrForm(folder)),
      asplit_(ReadAll(plat::JoinPath(folder, "asplit"))),
      isplit_(ReadAll(plat::JoinPath(folder, "isplit"))),
      remark_(ReadAll(plat::JoinPath(folder, "remark"))),
      addInfo_(ReadAll(plat::JoinPath(folder, "addInfo"))),
      cusData_(ReadAll(plat::JoinPath(folder, "cusdata"))) {
  const std::string bytes = ReadAll(plat::JoinPath(folder, "voulist"));
  // The division drops a partial record at the end of the file.
  hdrs_.resize(bytes.size() / model::kVouHdrSize);
  for (size_t i = 0; i < hdrs_.size(); ++i)
    hdrs_[i].Load(reinterpret_cast<const uint8_t*>(bytes.data()) + i * model::kVouHdrSize);
}

// May give fewer lines than the header counts when the file is cut short.
std::vector<model::ASplit> VoucherFiles::Lines(const model::VouHdr& h) const {
  return Run<model::ASplit>(asplit_, model::kASplitSize, h.firstASplit, h.cASplit, model::kMaxASplit);
}

std::vector<model::ISplit> VoucherFiles::Items(const model::VouHdr& h) const {
  return Run<model::ISplit>(isplit_, model::kISplitSize, h.firstISplit, h.cISplit, model::kMaxISplit);
}

double VoucherFiles::Amount(size_t i) const {
  const model::VouHdr& h = hdrs_[i];
  double sum = 0;
  // Only the positive side is added: lines of 750 and -750 make 750, not 0.
  for (const model::ASplit& l : Lines(h))
    if (l.amt > 0) sum += l.amt;
  if (sum == 0) sum = std::fabs(h.amtParty);
  if (sum == 0)
    for (const model::ISplit& l : Items(h)) sum += std::fabs(l.amt);
  return sum;
}

std::string VoucherFiles::Words(size_t i) const {
  const model::VouHdr& v = hdrs_[i];
  // An unknown type has no entry, so its number is shown instead.
  const model::VouType* t = model::GetVouType(v.type);
  std::string s = t ? t->name : "Voucher of type " + std::to_string(v.type);
  s += v.vNum.empty() ? " (no number)" : " No. " + v.vNum;
  return s + " of " + DateWords(v.date, form_) + ", " + AmountWords(Amount(i));
}

std::string VoucherFiles::Text(const std::string& heap, int32_t offset) {
  // Two bytes of length come before the text, and both must lie inside the heap.
  if (offset < 0 || size_t(offset) + 2 > heap.size()) return std::string();
  const int32_t len = plat::GetI16(reinterpret_cast<const uint8_t*>(heap.data()), size_t(offset));
  if (len <= 0) return std::string();
  // Read as the program reads it: up to a NUL a damaged file may hold.
  const std::string text = heap.substr(size_t(offset) + 2, size_t(len));
  return text.substr(0, text.find('\0'));
}

bool VoucherFiles::SameWork(size_t i, const VoucherFiles& other, size_t j) const {
  // Copies, because the fields that may rightly differ are cleared below. Lines and texts are
  // fetched first, while the copies still hold their indexes and offsets.
  model::VouHdr a = hdrs_[i], b = other.hdrs_[j];
  const std::vector<model::ASplit> la = Lines(a), lb = other.Lines(b);
  std::vector<model::ISplit> ia = Items(a), ib = other.Items(b);
  const std::string& r = remark_;
  const std::string& o = other.remark_;
  // Texts and custom values by what they say: an edit may write them where
  // they were, the voucher's records then unchanged.
  if (Text(r, a.rem) != Text(o, b.rem) || Text(r, a.note) != Text(o, b.note) ||
      Text(addInfo_, a.addInfo) != Text(other.addInfo_, b.addInfo) ||
      Text(cusData_, a.lfaCusData) != Text(other.cusData_, b.lfaCusData))
    return false;
  for (model::VouHdr* h : {&a, &b}) {
    h->next = 0;
    h->billRec = h->adjHead = 0;
    h->osbAmt = 0;
    // Only this bit is masked; a deleted voucher's flag still differs from a live one's.
    h->flags &= ~uint32_t(model::kVfAllAdjusted);
    h->firstASplit = h->firstISplit = 0;
    h->rem = h->note = h->addInfo = h->lfaCusData = 0;
  }
  if (!(a == b) || la.size() != lb.size() || ia.size() != ib.size()) return false;
  for (size_t n = 0; n < la.size(); ++n)
    if (la[n].acc != lb[n].acc || la[n].amt != lb[n].amt || la[n].nCostSplit != lb[n].nCostSplit ||
        la[n].nOsbSplit != lb[n].nOsbSplit || Text(r, la[n].descr) != Text(o, lb[n].descr) ||
        Text(cusData_, la[n].cusData) != Text(other.cusData_, lb[n].cusData))
      return false;
  for (size_t n = 0; n < ia.size(); ++n) {
    if (Text(r, ia[n].descr) != Text(o, ib[n].descr) ||
        Text(cusData_, ia[n].cusData) != Text(other.cusData_, ib[n].cusData))
      return false;
    ia[n].adjQty = ib[n].adjQty = 0;  // taken up by later vouchers based on the line
    ia[n].descr = ib[n].descr = ia[n].cusData = ib[n].cusData = 0;
    if (!(ia[n] == ib[n])) return false;
  }
  return true;
}

void LatestVoucher::Add(const model::VouHdr& h) {
  if (h.flags & model::kVfDeleted) return;
  // The first live date is taken whatever it is: a date before the base year is negative and would
  // lose to the initial 0.
  if (!any_ || AbsoluteDay(h.date, 0) > AbsoluteDay(latest_, 0)) latest_ = h.date;
  any_ = true;
}

bool LatestVoucher::Get(int32_t& packed) const {
  if (any_) packed = latest_;
  return any_;
}

bool VoucherFiles::LatestDate(int32_t& packed) const {
  LatestVoucher latest;
  for (const model::VouHdr& h : hdrs_) latest.Add(h);
  return latest.Get(packed);
}

MasterKinds::MasterKinds(const std::string& folder) {
  const std::string bytes = ReadAll(plat::JoinPath(folder, "groups"));
  parents_.resize(bytes.size() / model::kGrpRecSize);
  for (size_t g = 0; g < parents_.size(); ++g)
    parents_[g] = plat::GetI32(reinterpret_cast<const uint8_t*>(bytes.data()) + g * model::kGrpRecSize, 64);
}

std::string MasterKinds::Words(int32_t parent, const std::string& name) const {
  const char* kind = "master";
  // Up the tree to its root (a loop in a damaged tree ends at the bound).
  for (int32_t g = parent, steps = 0; g >= 0 && size_t(g) < parents_.size() && steps < model::kGrpSlots;
       g = parents_[size_t(g)], ++steps) {
    // Tested before the wider kinds, as climbing on could reach the ledger group and call a party
    // an account.
    if (g == model::kGrpDebtors || g == model::kGrpCreditors) {
      kind = "party";
      break;
    }
    if (g == model::kGrpLedger) kind = "account";
    if (g == model::kGrpItems) kind = "item";
    if (g == model::kGrpCostCenter) kind = "cost centre";
    if (g == model::kGrpService) kind = "service";
    // Stops at the first group in this range; one without a kind above stays "master", as does a
    // parent outside the file.
    if (g >= model::kGrpLedger && g <= model::kGrpService) break;
  }
  return std::string(kind) + " '" + name + "'";
}

}  // namespace exchange::restore
