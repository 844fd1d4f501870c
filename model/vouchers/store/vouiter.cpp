// Walking vouchers by date through the day chains (VouIter), renumbering,
// the current year's count, register totals over a range, the date test of
// stored vouchers and the one-line description used by the rebuild log.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "model/books_env.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

// A day chain that loops or strays: told once, rebuilt at the next open.
constexpr int kBrokenChainMsg = 61600;
constexpr const char* kBrokenChainDetail = "the vouchers of a day are linked wrongly";
// A day chain changed by another computer while it was walked: the walk
// ends there and says so; nothing is broken.
constexpr int kChangedChainMsg = 61603;

}  // namespace

void CVouList::IterStart(VouIter& it, const core::DateRange& range, int32_t type, int32_t party, int32_t parts,
                         int32_t filterFlags) {
  RefreshCounts();
  it.type = type;
  it.party = party;
  it.parts = parts;
  it.flags = filterFlags;
  it.skipped = 0;
  it.readItems = 0;
  it.readLines = 0;
  it.lastId = -1;
  it.seen.assign(size_t(std::max(vouCount_, 0)), 0);
  it.lastDay = std::min(DayNumber(range.to), dayCount_ - 1);
  it.curDay = std::max(DayNumber(range.from), 0);
  it.curId = -1;
  IterNextDay(it);
}

void CVouList::IterNextDay(VouIter& it) {
  it.curId = -1;
  while (it.curDay <= it.lastDay) {
    DayRec day;
    const int32_t d = it.curDay++;
    if (PeekDay(d, day) && day.first != -1) {
      it.curId = day.first;
      return;
    }
  }
}

int CVouList::IterNext(VouIter& it, CVoucher& v) {
  while (it.curId != -1) {
    // The chain being walked is that of the day before curDay. A link to a
    // voucher met before, of another day, past the store or deleted would
    // loop or stray: the walk ends there, and the person is told: when the
    // stored chain is indeed broken that it is, and the books are rebuilt;
    // else that another computer changed the day while it was walked.
    const int32_t day = it.curDay - 1;
    const int32_t id = it.curId;
    const bool revisit = id >= 0 && size_t(id) < it.seen.size() && it.seen[size_t(id)];
    const int read = revisit ? 0 : Read(id, v, it.parts);
    // Read keeps the counts in range or refuses the header before loading lines.
    it.readItems = std::max(it.readItems, std::clamp(v.hdr.cISplit, 0, kMaxISplit));
    it.readLines = std::max(it.readLines, std::clamp(v.hdr.cASplit, 0, kMaxASplit));
    if (!read || DayNumber(v.hdr.date) != day) {
      if (read && (it.parts & (kVpSplits | kVpCusData | kVpDescr))) FreeParts(v);
      it.curId = -1;
      if (!DayChainSound(day))
        TellBrokenChain(day);
      else
        core::MsgBoxId(kChangedChainMsg, core::DateText(DayNumberDate(day)));
      return 0;
    }
    if (size_t(id) >= it.seen.size()) it.seen.resize(size_t(id) + 1, 0);
    it.seen[size_t(id)] = 1;
    it.lastId = id;
    it.curId = v.hdr.next;
    if (it.curId == -1) IterNextDay(it);
    if (it.type != -1 && v.hdr.type != it.type) continue;
    if (it.party != -1 && v.hdr.party != it.party) continue;
    const uint32_t f = v.hdr.flags;
    bool pass = true;
    if (f & kVfCanceled) {
      pass = (it.flags & kViWithCanceled) != 0;
    } else {
      if ((it.flags & kViOnlyNoPost) && !(f & kVfNoPost)) pass = false;
      if (!(it.flags & kViWithNoPost) && (f & kVfNoPost)) pass = false;
    }
    if ((it.flags & kViNoAudited) && (f & kVfAudited)) pass = false;
    if ((it.flags & kViOnlyAudited) && !(f & kVfAudited)) pass = false;
    if (!pass) {
      it.skipped = 1;
      if (it.parts & (kVpSplits | kVpCusData | kVpDescr)) FreeParts(v);
      continue;
    }
    return 1;
  }
  return 0;
}

bool CVouList::DayChainSound(int32_t dayNumber) {
  DayRec day;
  if (!PeekDay(dayNumber, day)) return false;
  const int32_t count = HdrCount();
  std::vector<uint8_t> met(size_t(std::max(count, 0)), 0);
  int32_t last = -1;
  for (int32_t id = day.first; id != -1;) {
    VouHdr h;
    if (id < 0 || id >= count || met[size_t(id)] || !GetHdr(id, h) || (h.flags & kVfDeleted) ||
        DayNumber(h.date) != dayNumber)
      return false;
    met[size_t(id)] = 1;
    last = id;
    id = h.next;
  }
  return last == day.last;
}

void CVouList::TellBrokenChain(int32_t dayNumber) {
  core::CGlobal& g = core::Global();
  const bool told = g.RebuildPending() && g.RebuildDetail() == kBrokenChainDetail;
  if (told) return;
  g.SetRebuild(core::CGlobal::kRebuildVoucherStore, kBrokenChainDetail);
  core::Company().NoteRebuildRequest();
  core::MsgBoxId(kBrokenChainMsg, core::DateText(DayNumberDate(dayNumber)));
}

CVouList::RenumberResult CVouList::Renumber() {
  RenumberResult result;
  // Refused before the counters are reset.
  if (core::RefuseIfBooksClosed()) {
    result.refused = true;
    return result;
  }
  CVNum& vnum = VNum();
  vnum.ResetCounters();
  RefreshCounts();
  core::Host& host = core::GetHost();
  host.ProgressPush("Renumbering Vouchers");
  const int32_t total = vouCount_;
  const int32_t months = core::Company().hdr.booksCount;
  core::DateRange range{0, core::MakeDate(months - 1, 31)};
  VouIter it;
  CVoucher v(0);
  // The numbers the renumbering leaves alone, per series: those of the
  // vouchers kept as stored (locked, or audited for a user who may not
  // unlock them), a not-posted voucher's at any date, and any in a series
  // it does not number. Typed by hand they may be any; the counter passes
  // over them, so no other voucher takes one.
  std::map<int, std::set<std::string>> kept;
  IterStart(it, range, -1, -1, kVpHeader, kViWithCanceled | kViWithNoPost);
  while (IterNext(it, v)) {
    const int slot = vnum.SeriesOf(v);
    const bool renumbered = CVNum::IsSlot(slot) && !vnum.IsManualSeries(slot) && vnum.Series(slot).isRenumber;
    if (KeepsAsStored(v.hdr) != VouKeep::kNone || (v.hdr.flags & kVfNoPost) || !renumbered)
      kept[slot].insert(core::FoldCase(v.hdr.vNum));
  }
  IterStart(it, range, -1, -1, kVpHeader, kViWithCanceled);
  int32_t done = 0;
  while (IterNext(it, v)) {
    const std::string had = v.hdr.vNum;
    if (!(v.hdr.flags & kVfNoPost) && vnum.Assign(v, 1)) {
      // A voucher kept as stored keeps its number; its turn of the counter
      // is taken all the same.
      if (const VouKeep keep = KeepsAsStored(v.hdr); keep != VouKeep::kNone) {
        if (v.hdr.vNum != had) ++(keep == VouKeep::kLocked ? result.locked : result.audited);
      } else {
        const auto taken = kept.find(vnum.SeriesOf(v));
        bool numbered = true;
        while (numbered && taken != kept.end() && taken->second.count(core::FoldCase(v.hdr.vNum)))
          numbered = vnum.Assign(v, 1) != 0;
        if (numbered && v.hdr.vNum != had) {
          PutHdr(it.lastId, v.hdr);
          ++result.changed;
        }
      }
    }
    host.ProgressStep(++done, total);
  }
  host.ProgressPop();
  return result;
}

int CVouList::SumRegTot(const core::DateRange& range, int32_t type, RegTotRec& out) {
  const int32_t have = regTot_.GetCount();
  const int32_t first = std::max(DayNumber(range.from), 0);
  if (first >= have) return 0;
  out = RegTotRec{};
  const int32_t last = std::min(DayNumber(range.to), have - 1);
  if (last < first) return 1;
  std::vector<uint8_t> buf(kRegTotRecSize * size_t(last - first + 1));
  if (!regTot_.GetN(buf.data(), first, last - first + 1, 0)) return 0;
  for (int32_t d = 0; d <= last - first; ++d) {
    RegTotRec r;
    r.Load(buf.data() + kRegTotRecSize * size_t(d));
    for (int t = 0; t < kVouTypeCount; ++t) {
      if (type != -1 && t != type) continue;
      out.amount[t] += r.amount[t];
      out.count[t] += r.count[t];
    }
  }
  return 1;
}

void CVouList::Describe(const CVoucher& v, int32_t id, std::string& out) {
  auto trim = [](std::string s, size_t max) {
    const size_t b = s.find_first_not_of(' ');
    s = b == std::string::npos ? std::string() : s.substr(b);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s.substr(0, max);
  };
  const VouType* vt = GetVouType(v.hdr.type);
  char buf[400];
  snprintf(buf, sizeof buf, "Type:%s  Date:%s  Vou.Num:%s  Ref:%s  Internal Id:%d  ", vt ? vt->name : "BAD",
           IsValidDate(v.hdr.date) ? core::DateText(v.hdr.date) : "BAD", trim(v.hdr.vNum, 26).c_str(),
           trim(v.hdr.ref, 25).c_str(), id);
  out = buf;
}

}  // namespace model
