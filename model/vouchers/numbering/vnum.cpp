// The numbering series table ("vnumsch") and the counters file ("vnum").
//
// Invariants:
//  1. "vnumsch" always holds 104 records and is replaced whole through the
//     record-file rewrite, so a crash leaves the old or the new table.
//  2. "vnum" only grows, by whole fresh blocks (every next number -1, every
//     date 0); a block is never moved or cut.
//  3. Only Assign and SetCounter extend the file; Peek, Preview and
//     GetCounter read a block only when it exists and otherwise show the
//     series' start.
#include "model/vouchers/numbering/vnum.h"

#include <cstring>
#include <vector>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/recfile_first.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"

namespace model {
namespace {


// The voucher number field holds 25 characters.
std::string FitVNum(std::string s) {
  // A longer number is cut at its end, not refused. Recover gives ReadVNumBack the same limit, so
  // it reads a stored number knowing where the cut falls.
  if (s.size() > kVNumWidth - 1) s.resize(kVNumWidth - 1);
  return s;
}

// Blocks follow one another and each holds its slots in series order, so with blocks of 26,624
// bytes slot 3 of block 2 begins three slot sizes after byte 53,248. The factors are widened
// before multiplying so that the offset is computed in 64 bits. The result is also the key of
// held_, which keeps that map in file order.
int64_t SlotOffset(int32_t block, int slot) {
  return int64_t(block) * int64_t(kVNumBlockSize) + int64_t(slot) * int64_t(kVNumSlotSize);
}

}  // namespace

CVNum& VNum() {
  static CVNum vnum;
  return vnum;
}

CVNum::CVNum() { InitStandard(); }

// Only takes back the registrations, so that the write-back machinery keeps no pointer to a
// destroyed object. Writing the held slots is the work of Close.
CVNum::~CVNum() {
  core::ClearWriteBackFirst(this);
  if (enrolled_) core::WithdrawWriteBack(this);
}

std::string CVNum::CountersPath() const { return plat::JoinPath(core::Global().CompanyPath(), "vnum"); }

void CVNum::InitStandard() {
  for (int s = 0; s < kVNumSeries; ++s) series_[s] = s < kVouTypeCount ? StandardSeries(s) : VNumSer{};
}

// CreateAlways leaves "vnum" with no blocks at all; the first Assign or SetCounter adds them
// through Extend. The handle is closed again because Open takes its own, shared one.
int CVNum::Create() {
  plat::File f = plat::OpenFile(CountersPath(), plat::Access::ReadWrite, plat::Share::DenyNone,
                                plat::Disposition::CreateAlways);
  if (!f.IsOpen()) return 0;
  f.Close();
  InitStandard();
  return Save();
}

// Closing first writes the held slots to the file they belong to and drops what was known of its
// length. Each later failure goes through Close too, so a failed Open never leaves the counters
// file open.
int CVNum::Open() {
  Close();
  if (!core::CSync::ShareOpen(counters_, CountersPath(), core::CSync::kShareUpdate)) return 0;
  counters_.AllowWriteMap();
  core::CRecFile table("vnumsch", kVNumSerSize);
  if (!table.Open() || table.GetCount() < kVNumSeries) {
    Close();
    return 0;
  }
  // Read into a buffer first: when the read fails, series_ still holds what it held before.
  std::vector<uint8_t> buf(kVNumSerSize * kVNumSeries);
  const int ok = table.GetN(buf.data(), 0, kVNumSeries, 0);
  table.Close();
  if (!ok) {
    Close();
    return 0;
  }
  for (int s = 0; s < kVNumSeries; ++s) series_[s].Load(buf.data() + kVNumSerSize * s);
  return 1;
}

void CVNum::Close() {
  // Must come before the file is closed, since the held slots are written through counters_.
  WriteBackNow();
  core::ClearWriteBackFirst(this);
  if (enrolled_) core::WithdrawWriteBack(this);
  enrolled_ = false;
  // Makes Extend and WriteSlot ask the next file for its length; knownBlocks_ counts for nothing
  // while this is 0.
  knownEpoch_ = 0;
  mark_.Forget();
  counters_.Close();
}

int CVNum::Save() {
  core::CRecFile table("vnumsch", kVNumSerSize);
  if (!plat::FileExists(table.DataPath()) && !table.Create()) return 0;
  std::vector<uint8_t> buf(kVNumSerSize * kVNumSeries);
  for (int s = 0; s < kVNumSeries; ++s) series_[s].Store(buf.data() + kVNumSerSize * s);
  if (!table.BeginRewrite()) return 0;
  const int ok = table.PutN(buf.data(), 0, kVNumSeries, 0);
  // Runs even when PutN failed, so that a begun rewrite is always ended; success needs both
  // results.
  const int done = table.EndRewrite();
  return ok && done;
}

int CVNum::StoreSeries(int slot, const VNumSer& series) { return PutSeries(slot, series) && Save(); }

int CVNum::PutSeries(int slot, const VNumSer& series) {
  if (!IsSlot(slot)) return 0;
  series_[slot] = series;
  return 1;
}

// Finds the slot a voucher is numbered from. The custom type or the counter configuration, both
// identified by cusVouId, decides when its function is set and names a valid slot. Otherwise the
// voucher type itself is the slot, which works because the standard series occupy the first slots
// in type order. The type is not checked here, so callers test the result with IsSlot.
int CVNum::SeriesOf(const CVoucher& v) const {
  if ((v.hdr.flags & kVfCusVou) && users.cusVouSeries) {
    const int s = users.cusVouSeries(v.hdr.cusVouId);
    if (IsSlot(s)) return s;
  } else if ((v.hdr.flags & kVfCcVou) && users.ccSeries) {
    const int s = users.ccSeries(v.hdr.cusVouId);
    if (IsSlot(s)) return s;
  }
  return v.hdr.type;
}

int CVNum::IsManualSeries(int slot) const { return IsSlot(slot) ? series_[slot].isManual : 0; }

int CVNum::CanEdit(const CVoucher& v, int manualOnly) const {
  const int slot = SeriesOf(v);
  if (!IsSlot(slot)) return 0;
  const VNumSer& s = series_[slot];
  if (manualOnly) return s.isManual;
  return s.isManual || s.isEditable ? 1 : 0;
}

// Only a manual series can forbid a blank number, through isBlank; an automatic series or an
// invalid slot gives 1.
int CVNum::AllowBlank(const CVoucher& v) const {
  const int slot = SeriesOf(v);
  if (!IsSlot(slot) || !series_[slot].isManual) return 1;
  return series_[slot].isBlank;
}

VNumCalendar CVNum::Calendar() const {
  VNumCalendar c;
  c.bookStart = core::CompanyCtx().bookStart;
  c.fyFirstMonth = core::CompanyCtx().firstMonth;
  c.numYearStart = core::Company().hdr.vnumYearMonth;
  return c;
}

// A size that cannot be had (negative) counts as no blocks, and an incomplete last block is not
// counted: 60,000 bytes are 2 blocks, with 6,752 bytes left over.
int32_t CVNum::BlockCount() const {
  const int64_t size = counters_.Size();
  return size < 0 ? 0 : int32_t(size / int64_t(kVNumBlockSize));
}

// The remainder test catches a torn last block even when enough whole blocks precede it. A
// negative size also ends up as missing.
bool CVNum::BlocksMissing(int32_t booksCount) const {
  const int64_t size = counters_.Size();
  return size % int64_t(kVNumBlockSize) != 0 || BlockCount() < booksCount;
}

int CVNum::Recover(const CVoucher& v, int32_t intact) {
  const int slot = SeriesOf(v);
  if (!IsSlot(slot) || series_[slot].isManual || v.hdr.date < 0) return 0;
  const VNumSer& s = series_[slot];
  const int32_t date = v.hdr.date;
  const int32_t block = VNumBlockFor(s.reset, date, Calendar());
  // Blocks below `intact` kept their counters and must not be raised from voucher texts; blocks
  // past the end have no slot to correct.
  if (block < intact || block >= BlockCount()) return 0;
  const int32_t n = ReadVNumBack(s.format, v.hdr.vNum, date, Calendar(), kVNumWidth - 1);
  if (n < 0) return 0;
  VNumSlot c;
  if (!ReadSlot(block, slot, c)) return 0;
  // A daily series counts in one of 31 entries chosen by the day, the low byte of the date; day 31
  // uses entry 0. Other series use the single counter of the block.
  int32_t* next = &c.next;
  int32_t* last = &c.lastDate;
  if (s.reset == kResetDaily) {
    next = &c.dayNext[(date & 0xff) % 31];
    last = &c.dayDate[(date & 0xff) % 31];
  }
  // Counters only rise, so the vouchers may come in any order: number 12 turns a next number of 5
  // into 13, and a later voucher numbered 9 leaves it at 13.
  if (*next == -1 || *next <= n) *next = n + 1;
  if (*last < date) *last = date;
  return WriteSlot(block, slot, c);
}

int CVNum::ReadSlot(int32_t block, int slot, VNumSlot& out) const {
  const int64_t at = SlotOffset(block, slot);
  // A held slot is newer than the file. Without this look, two Assign calls in one batch would
  // read the same counter and give the same number twice.
  if (!held_.empty()) {
    if (auto it = held_.find(at); it != held_.end()) {
      out = it->second;
      return 1;
    }
  }
  uint8_t buf[kVNumSlotSize];
  if (counters_.ReadAt(buf, kVNumSlotSize, at) != kVNumSlotSize) return 0;
  out.Load(buf);
  return 1;
}

int CVNum::WriteSlot(int32_t block, int slot, const VNumSlot& in) {
  const int64_t at = SlotOffset(block, slot);
  // Held only where the file has the slot: blocks are only ever added by
  // Extend, which writes at once.
  const uint64_t epoch = core::Sync().CacheEpoch();
  // Holding needs batch work, an open write section and a block the file already has. The length
  // remembered by Extend is tried first, which spares asking the file for its size on every slot.
  if (core::IsNoFlush() && core::Sync().WriteDepth() > 0 && counters_.IsOpen() && block >= 0 &&
      ((epoch != 0 && epoch == knownEpoch_ && block < knownBlocks_) || block < BlockCount())) {
    if (!enrolled_) {
      core::EnrollWriteBack(this);
      enrolled_ = true;
    }
    // Before any held record of the vouchers that carry the number.
    core::SetWriteBackFirst(this);
    held_[at] = in;
    return 1;
  }
  held_.erase(at);  // written now: an older held copy must not land over it
  uint8_t buf[kVNumSlotSize];
  in.Store(buf);
  const bool ok = counters_.WriteAt(buf, kVNumSlotSize, at) == kVNumSlotSize;
  mark_.Written();
  if (!ok) core::NoteRefusedWrite();
  return ok ? 1 : 0;
}

void CVNum::WriteBackNow() {
  if (held_.empty()) return;
  // Swapped out before writing, so held_ is already empty while the writes run and a refused slot
  // is not tried again. The map yields the slots by rising offset.
  std::map<int64_t, VNumSlot> held;
  held.swap(held_);
  uint8_t buf[kVNumSlotSize];
  for (const auto& [at, slot] : held) {
    slot.Store(buf);
    const bool ok = counters_.WriteAt(buf, kVNumSlotSize, at) == kVNumSlotSize;
    mark_.Written();
    // The voucher that took the number was told it was stored.
    if (!ok) core::NoteLostHeldWrite();
  }
}

// The block index is the month, the date without its low byte. With 2 blocks in the file and a
// date in month 4, blocks 2, 3 and 4 are added, making 5. A failure keeps the whole blocks already
// written; the next call goes on from there and overwrites a torn one.
int CVNum::Extend(int32_t date) {
  if (!counters_.IsOpen() || date < 0) return 0;
  const int32_t month = date >> 8;
  // Under one view of the company no other program writes the file and only
  // this function makes it longer: the blocks it saw are still there.
  const uint64_t epoch = core::Sync().CacheEpoch();
  if (epoch != 0 && epoch == knownEpoch_ && knownBlocks_ > month) return 1;
  // Nothing is trusted until the length is settled, so a failed write below leaves no stale block
  // count behind.
  knownEpoch_ = 0;
  int32_t blocks = BlockCount();
  if (blocks > month) {
    knownEpoch_ = epoch;
    knownBlocks_ = blocks;
    return 1;
  }
  std::vector<uint8_t> fresh(kVNumBlockSize);
  const VNumSlot empty;
  for (int s = 0; s < kVNumSeries; ++s) empty.Store(fresh.data() + kVNumSlotSize * s);
  for (; blocks <= month; ++blocks) {
    const size_t n = counters_.WriteAt(fresh.data(), kVNumBlockSize, int64_t(blocks) * int64_t(kVNumBlockSize));
    mark_.Written();
    if (n != kVNumBlockSize) {
      core::NoteRefusedWrite();
      return 0;
    }
  }
  knownEpoch_ = epoch;
  knownBlocks_ = blocks;
  return 1;
}

// Expects a valid slot; the callers check it. A missing block or an unreadable slot gives the
// start number, and the file stays as it is.
int32_t CVNum::PeekNext(int slot, int32_t date) {
  const VNumSer& s = series_[slot];
  const int32_t block = VNumBlockFor(s.reset, date, Calendar());
  VNumSlot counters;
  if (date < 0 || block < 0 || block >= BlockCount() || !ReadSlot(block, slot, counters)) return s.start;
  return PeekSlot(counters, s, date);
}

int CVNum::Assign(CVoucher& v, int renumbering) {
  const int slot = SeriesOf(v);
  if (!IsSlot(slot)) return 0;
  const VNumSer& s = series_[slot];
  if (s.isManual || (renumbering && !s.isRenumber)) return 0;
  const int32_t date = v.hdr.date;
  const int32_t block = VNumBlockFor(s.reset, date, Calendar());
  // The reset rule may keep the counter in another month's block than the date's own, so both
  // months must exist. MakeDate(block, 1) turns the block index back into a date of that month.
  if (!Extend(date) || !Extend(core::MakeDate(block, 1))) return 0;
  VNumSlot counters;
  if (!ReadSlot(block, slot, counters)) return 0;
  const int32_t number = TakeSlot(counters, s, date);
  // Stored before the voucher gets its text: if this fails, the voucher keeps its old vNum.
  // TakeSlot has changed only the local copy until here.
  if (!WriteSlot(block, slot, counters)) return 0;
  v.hdr.vNum = FitVNum(FormatVNum(s.format, number, date, Calendar()));
  return 1;
}

const char* CVNum::PeekNumber(int slot, int32_t date) {
  if (!IsSlot(slot) || series_[slot].isManual) return nullptr;
  peek_ = FitVNum(FormatVNum(series_[slot].format, PeekNext(slot, date), date, Calendar()));
  return peek_.c_str();
}

int CVNum::PreviewNumber(CVoucher& v) {
  const char* text = PeekNumber(SeriesOf(v), v.hdr.date);
  if (!text) return 0;
  v.hdr.vNum = text;
  return 1;
}

// The custom type goes before the counter configuration when both ids are given. Unlike SeriesOf,
// an id whose function returns -1 does not fall back to `slot`; the result is 0 with an empty
// text.
int CVNum::PeekNumberFor(int slot, int32_t cusVouId, int32_t ccId, int32_t date, std::string& out) {
  int s = slot;
  if (cusVouId != -1 && users.cusVouSeries) {
    s = users.cusVouSeries(cusVouId);
  } else if (ccId != -1 && users.ccSeries) {
    s = users.ccSeries(ccId);
  }
  const char* text = PeekNumber(s, date);
  out = text ? text : "";
  return text ? 1 : 0;
}

int32_t CVNum::GetCounter(int slot, int32_t date) {
  if (!IsSlot(slot) || series_[slot].isManual) return -1;
  return PeekNext(slot, date);
}

// Refused when the books are closed. It grows the file as Assign does, and replaces only the next
// number, leaving the stored last dates alone.
int CVNum::SetCounter(int slot, int32_t date, int32_t value) {
  if (!IsSlot(slot) || series_[slot].isManual || core::RefuseIfBooksClosed()) return 0;
  const VNumSer& s = series_[slot];
  const int32_t block = VNumBlockFor(s.reset, date, Calendar());
  if (!Extend(date) || !Extend(core::MakeDate(block, 1))) return 0;
  VNumSlot counters;
  if (!ReadSlot(block, slot, counters)) return 0;
  if (s.reset == kResetDaily)
    counters.dayNext[(date & 0xff) % 31] = value;
  else
    counters.next = value;
  return WriteSlot(block, slot, counters);
}

// Whole slots are replaced, day counters included, in every block. Series without isRenumber are
// left out because Assign refuses to renumber them, so their vouchers keep their numbers and the
// counters must stay past these.
void CVNum::ResetCounters() {
  const int32_t blocks = BlockCount();
  const VNumSlot fresh;
  for (int32_t b = 0; b < blocks; ++b)
    for (int s = 0; s < kVNumSeries; ++s)
      if (!series_[s].isManual && series_[s].isRenumber) WriteSlot(b, s, fresh);
}

// Freed slots keep their old name, so inUse has to be tested; among equal names the lowest slot
// wins.
int CVNum::Find(const std::string& name) const {
  for (int s = 0; s < kVNumSeries; ++s)
    if (series_[s].inUse && core::EqualNoCase(series_[s].name, name)) return s;
  return -1;
}

core::ListboxServer* CVNum::FillList(int32_t type) const {
  auto* list = new core::ListboxServer;
  list->Alloc(kVNumSeries);
  for (int s = 0; s < kVNumSeries; ++s)
    if (series_[s].inUse && (type == -1 || series_[s].type == type)) list->Add(series_[s].name, s);
  list->ShowAll();
  return list;
}

int CVNum::AddSeries(int32_t type) {
  int slot = -1;
  for (int s = 0; s < kVNumSeries && slot < 0; ++s)
    if (!series_[s].inUse) slot = s;
  if (slot < 0) return -1;
  VNumSer fresh;
  fresh.type = type;
  fresh.reset = kResetYearly;
  fresh.start = 1;
  series_[slot] = fresh;
  if (!core::Sync().BeginExclusive()) return -1;
  // The dialog works on a copy, so canceling it, or having no dialog set, leaves the slot unused
  // and returns -1.
  VNumSer copy = fresh;
  int result = -1;
  if (editDialog && editDialog(copy)) {
    copy.inUse = 1;
    series_[slot] = copy;
    if (Save()) {
      result = slot;
    } else {
      series_[slot].inUse = 0;  // not stored: the slot stays free
    }
  }
  core::Sync().EndExclusive();
  return result;
}

int CVNum::EditSeries(int slot) {
  if (!IsSlot(slot) || !series_[slot].inUse) return 0;
  if (!core::Sync().BeginExclusive()) return 0;
  const VNumSer before = series_[slot];
  VNumSer copy = before;
  int result = 0;
  if (editDialog && editDialog(copy)) {
    series_[slot] = copy;
    if (Save()) {
      result = 1;
    } else {
      series_[slot] = before;  // not stored: keep what "vnumsch" holds
    }
  }
  core::Sync().EndExclusive();
  return result;
}

// The slots of the voucher types are never deleted, since SeriesOf falls back on them. Other slots
// are refused while a custom type or counter configuration uses them. The question comes before
// exclusive use is taken, so other users are not shut out while it waits for an answer.
int CVNum::DeleteSeries(int slot) {
  if (!IsSlot(slot) || !series_[slot].inUse) return 0;
  const std::string& name = series_[slot].name;
  std::string user;
  if (slot < kVouTypeCount) {
    const VouType* t = GetVouType(series_[slot].type);
    core::MsgBoxId(61227, name, "internal vouchers", t ? t->name : "");
    return 0;
  }
  if (users.cusVouUsing && users.cusVouUsing(slot, user)) {
    core::MsgBoxId(61227, name, "custom voucher", user);
    return 0;
  }
  if (users.ccUsing && users.ccUsing(slot, user)) {
    core::MsgBoxId(61227, name, "cash counter configuration", user);
    return 0;
  }
  if (!core::MsgBoxIdYesNo(61223, "voucher numbering series", name)) return 0;
  if (!core::Sync().BeginExclusive()) return 0;
  // Only the mark is cleared; the rest of the record stays, so setting it back restores the series
  // when the save fails.
  series_[slot].inUse = 0;
  const int saved = Save();
  if (!saved) series_[slot].inUse = 1;
  core::Sync().EndExclusive();
  return saved;
}

}  // namespace model
