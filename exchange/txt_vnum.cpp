// Numbering series blocks of text command files: the series in use and,
// except for the next year's company, their counters block by block.
#include "core/values/date.h"
#include "core/host/host.h"
#include "exchange/txtblocks.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/buffer/voutype.h"

namespace exchange {

namespace {

// Moves numbering series and their counters between the company's numbering store and text blocks.
// Export writes the series in use first, then, unless the export is for the next year, a block for
// each month and series that has a counter set. Import takes one block per call: a series block
// fills a slot, and a counter block changes the slot of one month and series. Counter blocks name
// their series by slot number, so a series has to come back to the slot it was exported from.
constexpr int32_t kMaxBlocks = 100 * 12;  // the books' years at most, as for vouchers

}  // namespace

// Tells whether a slot has daily counters to export; -1 marks a day without one, so a single other
// value is enough.
bool DailySet(const model::VNumSlot& s) {
  for (int d = 0; d < 31; ++d)
    if (s.dayNext[d] != -1) return true;
  return false;
}

void ImportVNumSeriesTxt(CTxtCmd& r, int32_t beg) {
  core::GetHost().ProgressPush("Importing Voucher Numbering Information...");
  model::VNumSer ser;
  ser.type = -1;
  ser.reset = 1;
  ser.start = 1;
  int32_t id = -1;
  bool hasId = false;
  int32_t k;
  for (;;) {
    k = TxtCmdRead(r, beg, tk::VnumEnd,
                   {{tk::Name, ser.name, model::VNumSer::kNameWidth - 1}, {tk::Voutype, ser.type},
                    {tk::Reset, ser.reset}, {tk::Start, ser.start}, {tk::Manual, ser.isManual},
                    {tk::AllowEdit, ser.isEditable}, {tk::Renumber, ser.isRenumber}, {tk::Blank, ser.isBlank},
                    {tk::Format, ser.format, model::VNumSer::kFormatWidth - 1}});
    if (k == 0 || k == tk::VnumEnd) break;
    if (k == tk::Id) {
      id = r.GetInt();
      hasId = true;
    }
  }
  core::GetHost().ProgressPop();
  // A reading that ended inside the block gives 0 here, and nothing is stored.
  if (k != tk::VnumEnd) return;
  model::CVNum& vn = model::VNum();
  if (!hasId) {
    if (beg == tk::VnumBeg) {
      // A series of the user's own without an Id takes the first free slot past those of the
      // voucher types. With none free, id stops at kVNumSeries and goes to the slot check below.
      for (id = model::kVouTypeCount; id < model::kVNumSeries && vn.Series(id).inUse; ++id) {
      }
    } else {
      // A voucher type's own series is exported without an Id, since its type number is its slot.
      id = ser.type;
    }
  }
  if (!model::CVNum::IsSlot(id)) r.Fail("Numbering series number out of range");
  // The numbering reads a series' type and reset period as these: a series
  // outside them would leave "vnumsch" unreadable.
  if (ser.type != -1 && !model::IsVouType(ser.type)) r.Fail("Voucher type out of range");
  if (ser.reset < model::kResetNever || ser.reset > model::kResetDaily) r.Fail("Numbering reset out of range");
  // Also keeps the slot from being taken by a later block that has no Id.
  ser.inUse = 1;
  // Saved by the import driver when the run of series blocks ends.
  vn.PutSeries(id, ser);
}

void ImportVNumCountersTxt(CTxtCmd& r, int32_t beg) {
  int32_t id = -1, month = -1, count = -1, date = 0;
  int32_t counts[31], dates[31];
  // Days the block does not give stay at -1, no counter.
  for (int d = 0; d < 31; ++d) counts[d] = -1, dates[d] = 0;
  const int32_t k = TxtCmdRead(r, beg, tk::VnumCtrEnd,
                               {{tk::Id, id}, {tk::Month, month}, {tk::Count, count}, {tk::Date, date},
                                {tk::CountDaily, counts, 31}, {tk::DateDaily, dates, 31}});
  if (k != tk::VnumCtrEnd || id == -1 || month == -1) return;
  if (!model::CVNum::IsSlot(id)) r.Fail("Numbering series number out of range");
  if (month < 0 || month >= kMaxBlocks) r.Fail("Numbering month out of range");
  model::CVNum& vn = model::VNum();
  // The month's block must exist before its slot can be read; month 14, for example, needs the
  // books' counters to reach the third year.
  if (!vn.Extend(core::MakeDate(month, 1))) r.Fail("Numbering counters could not be extended");
  model::VNumSlot slot;
  // Read first because one slot may come as two blocks, daily and monthly: each replaces its own
  // half and keeps the other's.
  if (!vn.ReadSlot(month, id, slot)) r.Fail("Numbering counters could not be read");
  if (beg == tk::VnumDailyctrBeg) {
    for (int d = 0; d < 31; ++d) slot.dayNext[d] = counts[d], slot.dayDate[d] = dates[d];
  } else {
    slot.next = count;
    slot.lastDate = date;
  }
  if (!vn.WriteSlot(month, id, slot)) r.Fail("Numbering counters could not be written");
}

void ExportVNumTxt(CTxtCmd& w, FILE* f, int kind) {
  model::CVNum& vn = model::VNum();
  for (int32_t id = 0; id < model::kVNumSeries; ++id) {
    model::VNumSer s = vn.Series(id);
    if (!s.inUse) continue;
    const bool standard = id < model::kVouTypeCount;
    // Ends with ListEnd, not VnumEnd, so that the Id can still go inside the block before PutEnd
    // closes it.
    TxtCmdWrite(w, f, standard ? tk::VnumintBeg : tk::VnumBeg, tk::ListEnd,
                {{tk::Name, s.name, model::VNumSer::kNameWidth - 1}, {tk::Voutype, s.type}, {tk::Reset, s.reset},
                 {tk::Start, s.start}, {tk::Manual, s.isManual}, {tk::AllowEdit, s.isEditable},
                 {tk::Renumber, s.isRenumber}, {tk::Blank, s.isBlank},
                 {tk::Format, s.format, model::VNumSer::kFormatWidth - 1}});
    if (!standard) w.PutInt(f, tk::Id, id);
    w.PutEnd(f, tk::VnumEnd);
  }
  if (kind == kExpNextYear) return;
  const int32_t blocks = vn.BlockCount();
  for (int32_t id = 0; id < model::kVNumSeries; ++id) {
    if (!vn.Series(id).inUse) continue;
    for (int32_t month = 0; month < blocks; ++month) {
      model::VNumSlot s;
      if (!vn.ReadSlot(month, id, s)) continue;
      if (DailySet(s))
        TxtCmdWrite(w, f, tk::VnumDailyctrBeg, tk::VnumCtrEnd,
                    {{tk::Id, id}, {tk::Month, month}, {tk::CountDaily, s.dayNext, 31}, {tk::DateDaily, s.dayDate, 31}});
      if (s.next != -1)
        TxtCmdWrite(w, f, tk::VnumMonctrBeg, tk::VnumCtrEnd,
                    {{tk::Id, id}, {tk::Month, month}, {tk::Count, s.next}, {tk::Date, s.lastDate}});
    }
  }
}

}  // namespace exchange
