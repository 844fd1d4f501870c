// CVNum: the voucher numbering series of the open company. The 104 series are
// held in memory and saved whole to "vnumsch"; the counters file "vnum" stays
// open while the company is open and only grows, one 26,624-byte block per
// counter period (docs/voucher-files.md). Numbers are taken by Assign inside
// the adding voucher's change section; Peek and Preview never take one and
// never grow the file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/store/durability.h"
#include "core/values/listbox.h"
#include "model/vouchers/numbering/vnumrec.h"
#include "platform/sys/file.h"
#include "core/host/seam.h"

namespace model {

class CVoucher;

class CVNum : public core::WriteBack {
 public:
  // Subsystems that name a series of their own. Unset functions mean that the
  // subsystem has nothing to say (no such custom type or configuration).
  struct Users {
    // The series of custom voucher type `id` / cash-counter configuration `id`; -1 none.
    core::Seam<int(int32_t id)> cusVouSeries{"VNum().cusVouSeries"};
    core::Seam<int(int32_t id)> ccSeries{"VNum().ccSeries"};
    // When a custom voucher type / configuration uses `slot`: true and its name.
    core::Seam<bool(int slot, std::string& name)> cusVouUsing{"VNum().cusVouUsing"};
    core::Seam<bool(int slot, std::string& name)> ccUsing{"VNum().ccUsing"};
  };

  CVNum();
  ~CVNum() override;
  CVNum(const CVNum&) = delete;
  CVNum& operator=(const CVNum&) = delete;

  // New company: an empty "vnum", the standard series, "vnumsch" saved. 0 on failure.
  int Create();
  // Company open: "vnum" for shared update, then the 104 series of "vnumsch". 0 on failure.
  int Open();
  void Close();
  // Writes "vnumsch" whole through a record-file rewrite, creating it when missing.
  int Save();
  // Fills slots 0 to 23 with the standard series and frees every other slot.
  void InitStandard();

  const VNumSer& Series(int slot) const { return series_[slot]; }
  // Stores a series in its slot and saves "vnumsch" (the common last step of
  // adding and editing a series). 0 for a slot outside 0 to 103.
  int StoreSeries(int slot, const VNumSer& series);
  // Stores a series in its slot without saving (an import saves a run of
  // series once, by Save). 0 for a slot outside 0 to 103.
  int PutSeries(int slot, const VNumSer& series);
  static bool IsSlot(int slot) { return slot >= 0 && slot < kVNumSeries; }

  int SeriesOf(const CVoucher& v) const;
  int IsManualSeries(int slot) const;
  int CanEdit(const CVoucher& v, int manualOnly) const;
  int AllowBlank(const CVoucher& v) const;

  // Gives the voucher the next number of its series: 1 when numbered, 0 for a
  // manual series, for a renumbering that the series does not take part in,
  // or when the counters cannot be read or written.
  int Assign(CVoucher& v, int renumbering);
  // The formatted next number without taking it; nullptr for a manual series.
  // The text lives in a buffer of this object until the next call.
  const char* PeekNumber(int slot, int32_t date);
  // 1 with the previewed number in the voucher's vNum; 0 for a manual series.
  int PreviewNumber(CVoucher& v);
  // 1 with the preview of the custom type's series (id not -1), else of the
  // configuration's (not -1), else of `slot`; 0 and "" for a manual series.
  int PeekNumberFor(int slot, int32_t cusVouId, int32_t ccId, int32_t date, std::string& out);
  // The next number of the series for the date (its start when none yet); -1 manual.
  int32_t GetCounter(int slot, int32_t date);
  // Stores `value` as the next number for the date; 0 for a manual series.
  int SetCounter(int slot, int32_t date, int32_t value);
  // Appends fresh blocks up to and including the date's month. 0 on failure.
  int Extend(int32_t date);
  // Before renumbering: clears the counters of every automatic series that renumbers.
  void ResetCounters();

  // Slot of the used series named `name` (ASCII case ignored), -1 none.
  int Find(const std::string& name) const;
  // A new list of the names of the used series of `type` (-1 all), each
  // entry's id being the slot; the caller owns it.
  core::ListboxServer* FillList(int32_t type) const;

  // Series maintenance, each change under exclusive use of the company (a
  // refusal has shown its message already). AddSeries: the slot of the new
  // series or -1; EditSeries: 1 when saved; DeleteSeries: 1 when deleted.
  int AddSeries(int32_t type);
  int EditSeries(int slot);
  int DeleteSeries(int slot);

  // The months the counters depend on: base year and financial year from the
  // company context, the numbering-year start month from the company header.
  VNumCalendar Calendar() const;
  // Number of blocks in "vnum".
  int32_t BlockCount() const;
  // Counter blocks are damage when the file ends inside a block or holds
  // fewer blocks than the books have months: numbering would restart.
  bool BlocksMissing(int32_t booksCount) const;
  // After the missing blocks were added fresh: raises the counters of the
  // voucher's series and block (from block `intact` on) past the number its
  // vNum reads back as.
  int Recover(const CVoucher& v, int32_t intact);

  Users users;
  // The series edit dialog: runs on a copy, 1 on OK with the copy changed.
  core::Seam<int(VNumSer& series)> editDialog{"VNum().editDialog"};

  // The counters of one series in one block (month index), as stored; the
  // text command files carry them whole. 1/0. In batch work inside a write
  // section (core::IsNoFlush) a written slot is held in memory and reaches
  // the file at the commit point (core::WriteBackAll), in file order, or
  // earlier, before any held record write (core::SetWriteBackFirst).
  int ReadSlot(int32_t block, int slot, VNumSlot& out) const;
  int WriteSlot(int32_t block, int slot, const VNumSlot& in);
  // Writes the held slots to "vnum"; a write the disk refuses is counted and
  // fails the commit point (core::NoteLostHeldWrite).
  void WriteBackNow() override;

 private:
  std::string CountersPath() const;
  // The next number for `date` from the counters, or the start when the file
  // has no block for the date yet.
  int32_t PeekNext(int slot, int32_t date);

  VNumSer series_[kVNumSeries];
  plat::File counters_;
  core::WriteTracker mark_{&counters_};
  // Blocks Extend knew the file to hold under the company view `knownEpoch_`
  // (core::CSync::CacheEpoch; 0 = none).
  uint64_t knownEpoch_ = 0;
  int32_t knownBlocks_ = 0;
  // Slots written in batch work and not yet in the file, by file offset.
  std::map<int64_t, VNumSlot> held_;
  bool enrolled_ = false;
  std::string peek_;
};

// The numbering series of the open company.
CVNum& VNum();

}  // namespace model
