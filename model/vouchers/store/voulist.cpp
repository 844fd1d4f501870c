// The voucher store's files: create, open and close, counts, the small header
// accessors, the texts of "remark" and "addInfo", and the day records and
// their chains.
#include "model/vouchers/store/voulist.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/values/company_context.h"
#include "core/company/global.h"
#include "model/vouchers/buffer/voubuf.h"
#include "platform/sys/codec.h"

namespace model {

// Opens and closes the voucher store's record files as one set and keeps, for each day, a linked
// chain of voucher ids. Create prepares the files of a new company; Open then makes them usable
// and caches their record counts, which the later range and loop checks rely on. A day record
// holds only the first and last id, while the links between them sit in the voucher headers, so
// linking or unlinking a voucher may write both places. Day records are added on demand as later
// dates are touched. Methods returning int give 0 on failure.
CVouList& VouList() {
  static CVouList store;
  return store;
}

CVouList::CVouList() = default;

int CVouList::Create() {
  if (!remark_.Create() || !csplit_.Create() || !addInfo_.Create() || !osb_.Create() ||
      !isplit_.Create() || !asplit_.Create())
    return 0;
  // The file must be open for InitData to fill it, and is closed again because Open opens the
  // whole set later. With firstMonth 0 this writes 12 records, with 24 it writes 36: the index
  // counts from month 0, not from the company's start.
  if (!stat_.Create() || !stat_.Open()) return 0;
  // One zero count per month up to the last month of the first year.
  const int32_t months = core::CompanyCtx().firstMonth + 12;
  const uint8_t zero[kStatRecSize] = {};
  const int ok = stat_.InitData(zero, 0, months);
  stat_.Close();
  if (!ok) return 0;
  if (!voulist_.Create() || !prboes_.Create() || !regTot_.Create()) return 0;
  return 1;
}

int CVouList::Open() {
  if (!remark_.Open() || !csplit_.Open() || !addInfo_.Open() || !osb_.Open() ||
      !isplit_.Open() || !asplit_.Open() || !stat_.Open() || !voulist_.Open()) {
    Close();
    return 0;
  }
  if (!prboes_.Open()) {
    if (!prboes_.Create() || !prboes_.Open()) {
      Close();
      return 0;
    }
    // The fresh file has no day records, so every day reads as having no vouchers until the
    // rebuild has run.
    core::Global().SetRebuild(core::CGlobal::kRebuildVoucherStore);
  }
  if (!regTot_.Open()) {
    Close();
    return 0;
  }
  // Must come before the check below, which compares each month's count with vouCount_.
  RefreshCounts();
  // A month's voucher count that no store of this size can hold is damage:
  // the rebuild counts the months again from the vouchers.
  if (!StatCountsInRange()) core::Global().SetRebuild(core::CGlobal::kRebuildVoucherStore);
  return 1;
}

bool CVouList::StatCountsInRange() {
  const int32_t n = stat_.GetCount();
  if (n <= 0) return true;
  std::vector<uint8_t> all(size_t(n) * kStatRecSize);
  // A failed read gives the same answer as a bad count, so Open asks for the rebuild in both
  // cases.
  if (!stat_.GetN(all.data(), 0, n, 0)) return false;
  for (int32_t m = 0; m < n; ++m) {
    const int32_t count = plat::GetI32(all.data() + size_t(m) * kStatRecSize, 0);
    // With 50 vouchers stored, a month's count of 50 passes, while 51 or -1 fails.
    if (count < 0 || count > vouCount_) return false;
  }
  return true;
}

void CVouList::Close() {
  remark_.Close();
  csplit_.Close();
  addInfo_.Close();
  osb_.Close();
  isplit_.Close();
  asplit_.Close();
  stat_.Close();
  voulist_.Close();
  prboes_.Close();
  regTot_.Close();
}

void CVouList::RefreshCounts() {
  vouCount_ = voulist_.GetCount();
  dayCount_ = prboes_.GetCount();
  regTotCount_ = regTot_.GetCount();
}

void CVouList::InitVoucher(CVoucher& v) { model::InitVoucher(v, core::CompanyCtx().curDate); }
void CVouList::InitISplit(ISplit& line) { model::InitISplit(line); }
void CVouList::InitASplit(ASplit& line) { model::InitASplit(line); }
void CVouList::InitCSplit(CSplit& split) { model::InitCSplit(split); }
void CVouList::FreeParts(CVoucher& v) { model::FreeParts(v); }
int CVouList::RemoveISplit(CVoucher& v, int n) { return model::RemoveISplit(v, n); }
int CVouList::RemoveASplit(CVoucher& v, int n) { return model::RemoveASplit(v, n); }
int CVouList::IsSame(const CVoucher& a, const CVoucher& b) { return model::IsSame(a, b); }
int CVouList::IsBlank(const CVoucher& v) { return model::IsBlank(v); }
int32_t CVouList::GetStatus(const CVoucher& v) { return model::GetStatus(v.hdr); }

int CVouList::ExtendDays(int32_t dayNumber) {
  const int32_t count = prboes_.GetCount();
  if (dayNumber < count) return 1;
  uint8_t empty[kDayRecSize];
  DayRec{}.Store(empty);
  // Fills the gap up to and including the wanted day: with 4 records and day number 9, six empty
  // ones are written from index 4.
  const int ok = prboes_.InitData(empty, count, dayNumber + 1 - count);
  dayCount_ = prboes_.GetCount();
  return ok;
}

int CVouList::GetDay(int32_t date, DayRec& out) {
  const int32_t dn = DayNumber(date);
  out = DayRec{};
  if (dn < 0) return 0;
  // A day past the end has no vouchers yet, so `out` stays empty and the result tells only whether
  // the file could be extended.
  if (dn >= prboes_.GetCount()) return ExtendDays(dn);
  uint8_t rec[kDayRecSize];
  if (!prboes_.Get(rec, dn, 0)) return 0;
  out.Load(rec);
  return 1;
}

int CVouList::PeekDay(int32_t dayNumber, DayRec& out) {
  out = DayRec{};
  // Unlike GetDay, a day outside the file counts as a successful read of an empty day, even for a
  // negative number.
  if (dayNumber < 0 || dayNumber >= prboes_.GetCount()) return 1;
  uint8_t rec[kDayRecSize];
  if (!prboes_.Get(rec, dayNumber, 0)) return 0;
  out.Load(rec);
  return 1;
}

int CVouList::PutDay(const DayRec& rec, int32_t date) {
  const int32_t dn = DayNumber(date);
  if (dn < 0 || !ExtendDays(dn)) return 0;
  uint8_t b[kDayRecSize];
  rec.Store(b);
  return prboes_.Put(b, dn, 0);
}

int CVouList::LinkDay(int32_t id, int32_t date) {
  DayRec day;
  if (!GetDay(date, day)) return 0;
  // The old last voucher is pointed at `id` before the day record is written. The link of `id`
  // itself is not touched here, so it must already be -1 for the chain to end there.
  if (day.last != -1 && !SetNext(day.last, id)) return 0;
  if (day.first == -1) day.first = id;
  day.last = id;
  return PutDay(day, date);
}

// Relies on `h.next` being the voucher's current link, since that value closes the gap. In the
// chain 4, 7, 9, removing 7 links 4 to 9; removing 9 sets the link of 7 to -1 and makes 7 the
// last.
int CVouList::UnlinkDay(int32_t id, const VouHdr& h) {
  DayRec day;
  if (!GetDay(h.date, day)) return 0;
  if (day.first == id) {
    day.first = h.next;
    // The only voucher of the day: its link is normally -1, which leaves both ends empty.
    if (day.last == id) day.last = h.next;
  } else {
    // Walk the chain to the predecessor; a chain that does not lead to id
    // (damaged data) is left as it is.
    int32_t prev = day.first;
    for (int32_t steps = 0; prev != -1; ++steps) {
      // A cycle, or a link past the store.
      if (steps > vouCount_ || prev < 0 || prev >= HdrCount()) return 0;
      const int32_t next = GetNext(prev);
      if (next == id) break;
      prev = next;
    }
    // The chain ended without meeting `id`, so nothing has been written yet and the day stays
    // unchanged.
    if (prev == -1) return 0;
    if (!SetNext(prev, h.next)) return 0;
    if (day.last == id) day.last = prev;
  }
  return PutDay(day, h.date);
}

}  // namespace model
