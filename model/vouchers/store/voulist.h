// CVouList: the voucher store of the open company. It owns the voucher files
// ("voulist", "isplit", "asplit", "csplit", "osb", "prboes", "regTot", "stat"
// and the text heaps "remark" and "addInfo"); record layouts are in
// docs/voucher-files.md. A voucher's id is the index of its header in
// "voulist"; ids are never reused and nothing is ever removed.
//
// Invariants the store keeps:
//  1. A header's first-line fields address contiguous runs: items
//     [firstISplit, firstISplit + cISplit) in "isplit", account lines likewise
//     in "asplit", each account line's splits and adjustments in "csplit" and
//     "osb". A count of 0 reads nothing.
//  2. A rewritten run stays where it was when it is not longer than before; a
//     longer run goes to the end of its file. Records left behind are never
//     reused; the rebuild relies only on the runs the headers point at.
//  3. The vouchers of one day form a chain through the headers' `next` field
//     from the day's first to its last id ("prboes", one DayRec per day number).
//  4. A header marked deleted (flag 0x1, ref "!!DELETED!!") reads as not found.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/values/date.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/checks/vouchecks.h"
#include "model/vouchers/posting/vouposting.h"
#include "model/vouchers/records/voufiles.h"
#include "model/vouchers/records/vourecords.h"

namespace model {

class BatchStore;
class CCusHeap;

// One walk over the vouchers of a date range in date order (CVouList::IterStart).
struct VouIter {
  int32_t curId = -1;     // next voucher to read; -1 no more
  int32_t curDay = 0;     // next day number to look at when the chain ends
  int32_t lastDay = -1;   // last day number of the range
  int32_t lastId = -1;    // id of the voucher most recently returned
  int32_t parts = 0;      // part bits of the reads
  int32_t type = -1;      // type filter, -1 any
  int32_t party = -1;     // party filter, -1 any
  int32_t flags = 0;      // VouIterFlags
  int32_t skipped = 0;    // 1 once the status filter passed a voucher over
  // The most item and account lines any read of the walk put into the
  // buffer, those passed over included (a caller that resets the buffer
  // between vouchers may set them back to 0 when it does).
  int32_t readItems = 0;
  int32_t readLines = 0;
  // The vouchers returned or passed over so far (by id): a chain that comes
  // back to one loops.
  std::vector<uint8_t> seen;
};

enum VouIterFlags : int32_t {
  kViOnlyNoPost = 0x1, kViWithNoPost = 0x2, kViWithCanceled = 0x4,
  kViNoAudited = 0x8, kViOnlyAudited = 0x10,
};

// How CVouList::Add stores a new voucher: without its after-add notice
// (the caller reports the voucher itself); as imported (it keeps the
// number it carries, may adjust any voucher but a pending document, and is
// not printed on save); imported and not posted (`leavePosting`: written
// and linked into its day only, for an import whose closing rebuild posts
// every voucher anyway; the import posts what it left when more than the
// rebuild depends on it). `beforeAddRan`: the caller, which holds a write
// section around its adds, ran the before-add hook (CVouList::BeforeAdd)
// before that section, as a hook may wait on the person.
struct VouAddAsk {
  bool skipAfterHook = false;
  bool importing = false;
  bool leavePosting = false;
  bool beforeAddRan = false;
};

// The print-on-save and after-add notices of adds made inside a caller's
// change section, kept (as ids: a batch may hold hundreds of vouchers)
// until the section has ended and CVouList::RunDeferred hands them on.
struct VouDeferredNotices {
  std::vector<std::pair<bool, int32_t>> calls;  // (print-on-save, voucher id)
  // Why the last add was refused, kept here instead of shown (the caller
  // tells it once its section has ended); msg 0 when it was not, or when
  // the refusal was told already (a right, a lock, a hook).
  struct Why {
    int msg = 0;
    std::string text;
  } refused;
};

// How CVouList::Append stores a voucher: as imported (it keeps the number
// it carries, keeps what posting derives as the source company had it, may
// adjust any voucher but a pending document, and its section is committed
// as the import's); the masters it names are held to what was picked.
struct VouAppendAsk {
  bool importing = false;
  bool checkPicks = false;
  bool leavePosting = false;  // as VouAddAsk::leavePosting
};

// How CVouList::Delete deletes a voucher: whether a refusal is told.
struct VouDeleteAsk {
  bool tell = false;
};

// What CVouList::Edit offers the entry dialog: whether its Next and
// Previous buttons have a voucher to step to.
struct VouEditAsk {
  bool hasNext = false;
  bool hasPrev = false;
};

// Why the current user may not rewrite a stored voucher (its lines,
// accounts or number changed): CVouList::KeepsAsStored.
enum class VouKeep {
  kNone,
  kLocked,   // dated inside the lock
  kAudited,  // audited, and the user has not the right to unlock vouchers
};

// The voucher store: its files (VouFiles) and the operations over them.
// Add, Append, Modify and Delete run every write section of a voucher; the
// pieces of its route (VouChecks, VouRecords, VouPosting) work over the
// files alone.
class CVouList : public VouFiles {
 public:
  CVouList();
  CVouList(const CVouList&) = delete;
  CVouList& operator=(const CVouList&) = delete;

  // Where custom values and batches of vouchers are kept (set by the owner
  // before the store is used; without them those parts are left alone).
  void SetCusHeap(CCusHeap* heap) { cusHeap_.Set(heap); }
  void SetBatchStore(BatchStore* batches) { batches_.Set(batches); }

  // New company: creates the files; "stat" gets a zero count for every month
  // up to the last month of the company's first year. 0 when any creation fails.
  int Create();
  // Company open: opens the files. A missing "prboes" is created again and a
  // rebuild requested (reason 8); any other missing file gives 0.
  int Open();
  void Close();
  // Voucher, day and register-total counts from the record counts.
  void RefreshCounts();

  // Buffer operations (model/vouchers/buffer/voubuf.h), as the store names them.
  static void InitVoucher(CVoucher& v);
  static void InitISplit(ISplit& line);
  static void InitASplit(ASplit& line);
  static void InitCSplit(CSplit& split);
  static void FreeParts(CVoucher& v);
  static int RemoveISplit(CVoucher& v, int n);
  static int RemoveASplit(CVoucher& v, int n);
  static int IsSame(const CVoucher& a, const CVoucher& b);
  static int IsBlank(const CVoucher& v);
  static int32_t GetStatus(const CVoucher& v);

  // ---- The record store (VouRecords, model/vouchers/records/vourecords.h) ----------------
  VouRecords& Records() { return records_; }
  // Rewrites the lines of voucher `id` (whose runs the buffer's header
  // names), unless the stored voucher is kept as it is (KeepsAsStored):
  // 1 written, 0 not.
  int RewriteLines(int32_t id, const CVoucher& v);

  // Day records. GetDay and PutDay first extend "prboes" with empty days up to
  // the date's day number; PeekDay reads without extending ({-1, -1} beyond).
  int GetDay(int32_t date, DayRec& out);
  int PeekDay(int32_t dayNumber, DayRec& out);
  int PutDay(const DayRec& rec, int32_t date);
  // Links `id` at the end of the chain of `date`'s day.
  int LinkDay(int32_t id, int32_t date);
  // Takes `id` (its header `h`) out of its day's chain; its own link stays.
  int UnlinkDay(int32_t id, const VouHdr& h);

  // The date of the latest voucher (deleted ones left out), -1 for none.
  int32_t LastVoucherDate();

  // ---- Hooks of the operations below ------------------------------------------------
  // Events the scripts, voucher printing and the status bar listen to (a
  // question refused by any listener is refused), and seams of the entry
  // dialogs and the other tables. Unset ones allow or do nothing.
  using Hooks = VouHooks;
  // Trusted callers (the import) skip the user's add, edit and delete
  // rights; the read-only open, the lock date and the voucher checks hold.
  int skipRights = 0;

  // ---- The checks (VouChecks, model/vouchers/checks/vouchecks.h) -------------------------
  using Refusal = VouRefusal;
  VouChecks& Checks() { return checks_; }

  // ---- Operations (model/vouchers/store/vouops.cpp) ------------------------------------
  // Adds `v` (the checks, the rights and the before-add hook, then Append).
  // `defer`: collect the notices there instead of making them now.
  using DeferredNotices = VouDeferredNotices;
  int Add(CVoucher& v, const VouAddAsk& ask = {}, DeferredNotices* defer = nullptr);
  // The before-add hook (the company script's handler, which may change the
  // voucher and may wait on the person): 0 when it refuses. Run with no
  // write section held.
  int BeforeAdd(CVoucher& v);
  // The after-add hook of voucher `id`, for a caller that asked Add to skip
  // it (with no write section held).
  void AfterAdd(CVoucher& v, int32_t id);
  // Whether that hook runs a handler now (one that may wait on the person):
  // a caller holding one write section around many adds sets it aside
  // (core::SetAside) for each voucher only then.
  bool RunsHandler(AddHook hook) const;
  // Makes the deferred notices in the order the adds collected them, each
  // with the voucher read back from the store, and empties the list.
  void RunDeferred(DeferredNotices& notices);
  // The write section of a new voucher: checked again as the section sees
  // the store (the lock date, the rights, VouChecks::RefuseInSection),
  // numbered unless imported, written (VouRecords::WriteNew), linked into
  // its day and posted (VouPosting::Post); a refusal found inside is told
  // once the section has ended, or put in `keep`. The current date and the
  // status panes follow. 1 when stored; Appended() is its id.
  int Append(CVoucher& v, const VouAppendAsk& ask, DeferredNotices* keep = nullptr);
  // The id the last Append wrote.
  int32_t Appended() const { return appended_; }
  int AddPlaceholder();
  int Edit(int32_t id, const VouEditAsk& ask, int& more, int& gone);
  int Modify(int32_t id, CVoucher& nv);
  int Delete(int32_t id, const VouDeleteAsk& ask = {});
  // Sets or clears the audited mark: 1 written, 0 not (the section was not
  // had, the voucher is gone, or the mark would come off a voucher the user
  // may not unlock: AuditKept, or go on by a user who may not mark:
  // MarkRefused).
  int SetAudited(int32_t id, int on);
  // The one judgement of every door that rewrites stored vouchers (Modify,
  // RewriteLines, Renumber; Replace Account through RewriteLines): whether
  // the voucher with stored header `h` stays as it is for the current user,
  // from the lock and the rights the header holds (as a write section took
  // them up). A door
  // that passes over a voucher counts it by this answer and tells how many.
  VouKeep KeepsAsStored(const VouHdr& h);
  // Audited, and the current user has not the right to unlock vouchers (an
  // administrator has every right): the voucher is read-only for that user.
  static bool AuditKept(const VouHdr& h);
  // The audited mark set on a voucher whose flags were `had` (0 for a new
  // one) by flags `wants`, and the current user has not the right to lock
  // vouchers: Add, Modify and SetAudited refuse it.
  static bool MarkRefused(uint32_t had, uint32_t wants);
  // The same as the refusal of storing `h` (61969), msg 0 when allowed.
  static VouRefusal MarkRefusal(uint32_t had, const VouHdr& h);
  int SetReconDate(int32_t id, int32_t date);
  int IsReconciled(int32_t id);
  void GetSummary(int32_t id, std::string& out);
  // The closing line of account or item `key` for the entry dialogs: the
  // balance as it will be once `v` is stored, i.e. with `v` counted in and
  // its stored version `stored` (null for a new voucher) taken out, each
  // only where it posts (never when canceled or not posted). Item line
  // `skipItemLine` of `v` (the one a line dialog edits, -1 none) is left
  // out. A static text of at most 91 characters (overwritten by the next
  // call); "" for key -1. The optional outputs get the year-end and at-date
  // values (items: quantities in the first unit).
  static const char* PartyClosingText(int32_t key, const CVoucher& v, const CVoucher* stored,
                                      double* yearEnd = nullptr, double* atDate = nullptr, int skipItemLine = -1);
  // The remembered last remark of a type (this program run).
  const std::string& LastRemark(int type) const;

  // ---- Posting (VouPosting, model/vouchers/posting/vouposting.h) --------------------------
  VouPosting& Posting() { return posting_; }

  // ---- Iteration and whole-company passes (model/vouchers/store/vouiter.cpp, rebuildpasses.cpp)
  void IterStart(VouIter& it, const core::DateRange& range, int32_t type, int32_t party, int32_t parts,
                 int32_t filterFlags);
  void IterNextDay(VouIter& it);
  int IterNext(VouIter& it, CVoucher& v);
  // Walks the stored chain of day `dayNumber` (bounded): true when each link
  // names a voucher of the store that is not deleted, is dated that day and
  // was not met before, and the day's last voucher ends the chain.
  bool DayChainSound(int32_t dayNumber);
  // The days whose chains are not sound, or that miss a voucher dated on
  // them (raw reads, for the rebuild's scan).
  std::vector<int32_t> BrokenDays();
  // Numbers every voucher of an automatic, renumbering series afresh in date
  // order. Vouchers dated on or before the lock date keep their numbers
  // (the counters still count them, so the numbers after them follow on).
  // Audited vouchers the user may not unlock keep theirs too.
  struct RenumberResult {
    int32_t changed = 0;  // vouchers that got a number other than they had
    int32_t locked = 0;   // locked vouchers whose number would have changed
    int32_t audited = 0;  // audited ones kept (KeepsAsStored) whose number would have changed
    bool refused = false;  // the books are closed to writing: nothing renumbered
  };
  RenumberResult Renumber();
  // out: per type the summed amount and count over the range. 0 when the
  // range starts past the last "regTot" record.
  int SumRegTot(const core::DateRange& range, int32_t type, RegTotRec& out);
  void Describe(const CVoucher& v, int32_t id, std::string& out);
  // True when it deleted the voucher (one deleted before is left as it is).
  bool CheckVoucher(int32_t id);
  int ScanAll();
  int PostAll();

  enum Action { kAdd, kEdit, kDelete };
  // Whether the user may do `action` on a voucher of `type` dated `date`,
  // as a refusal to tell (msg 0: permitted): the read-only open and Read
  // Only Access, the lock date, then the rights. Bulk entry judges its rows
  // by it too.
  VouRefusal PermitRefusal(int action, int type, int32_t date);

 private:
  int ExtendDays(int32_t dayNumber);
  // A broken day chain met by a walk: the person is told once, and the
  // books are rebuilt at the next open.
  void TellBrokenChain(int32_t dayNumber);
  // The posting pass's day table, read and written whole.
  int ReadDays(std::vector<DayRec>& days);
  int WriteDays(const std::vector<DayRec>& days, size_t had);
  using HeldTable = VouHeldTable;
  static int Hold(core::CRecFile& table, HeldTable& held);
  static int WriteHeld(core::CRecFile& table, HeldTable& held);

  // Whether the user may do `action` on a voucher of `type` dated `date`:
  // the read-only open, the lock date, then the rights.
  int Permit(int action, int type, int32_t date, int show);
  // PermitRefusal for the stored voucher `id` (read in a read section),
  // with the refusal of an edit of an audited voucher (AuditRefusal).
  VouRefusal StoredPermitRefusal(int action, int32_t id);
  // An edit of stored voucher `h` that AuditKept refuses (61962), msg 0 when
  // it may be edited.
  static VouRefusal AuditRefusal(const VouHdr& h);
  // The inside of Modify's and Delete's write sections: 1 done, 0 refused
  // (`why` says why, when there is something to tell); Delete's -1 when the
  // voucher was deleted meanwhile.
  int ModifyInSection(int32_t id, CVoucher& nv, VouRefusal& why, bool& moved);
  int DeleteInSection(int32_t id, VouRefusal& why);
  static void KeepAdjustedQuantities(const CVoucher& old, CVoucher& nv);
  // Why voucher `id` (read as `v`) may not be deleted (msg 0: it may).
  VouRefusal DeleteRefusal(int32_t id, const CVoucher& v);
  // Reads voucher `id` when it is a row of the list.
  bool ReadLive(int32_t id, CVoucher& v, int32_t parts);
  // Whether the disk refused a write since the refused-write count was
  // `before`; if so, undoes the section or asks for a rebuild of the books
  // (kept in the company folder too), and keeps what to tell the user (once
  // per pending rebuild) for after the section: TakeWriteRefusal.
  bool WritesRefused(uint64_t before);
  VouRefusal TakeWriteRefusal() { return std::exchange(writeRefusal_, VouRefusal{}); }
  // The same as the last check of an operation: at the end of an outermost
  // section the held writes (posting rows) are written first.
  bool HeldWritesRefused(uint64_t before);
  // Every month's count of "stat" lies between 0 and the number of vouchers.
  bool StatCountsInRange();

  // The inside of Append's write section: the id written, or -1 with `why`
  // saying why when there is something to tell.
  int32_t AppendInSection(CVoucher& v, const VouAppendAsk& ask, VouRefusal& why);
  // What the next voucher of its type starts with: its remark, its first
  // accounts, whether its items post.
  void RememberDefaults(const CVoucher& v);
  int32_t appended_ = -1;
  std::string lastRemark_[24];
  // The rebuild's raw look at a bill's header: 1 when it reads as deleted.
  bool BillDeleted(int32_t bill);
  friend class StoredVouCheck;  // the rebuild's rules, reading the files raw
  std::unique_ptr<CVoucher> scratch_;  // the rebuild's working buffer
  // The company's last voucher date as the current Add, Modify or Delete
  // found it: posting moves it on, an undone section puts it back.
  int32_t lastVouDateAtStart_ = -1;
  VouRefusal writeRefusal_;  // what WritesRefused found, told after the section
  // The pieces of a voucher's route, over the files.
  VouChecks checks_{*this};
  VouRecords records_{*this};
  VouPosting posting_{*this};
};

// The voucher store of the open company.
CVouList& VouList();

}  // namespace model
