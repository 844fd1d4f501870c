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
#include <string>

#include "core/recfile.h"
#include "core/textstore.h"
#include "model/voucher.h"

namespace model {

class BatchStore;
class CCusHeap;

class CVouList {
 public:
  CVouList();
  CVouList(const CVouList&) = delete;
  CVouList& operator=(const CVouList&) = delete;

  // Where custom values and batches of vouchers are kept (set by the owner
  // before the store is used; without them those parts are left alone).
  void SetCusHeap(CCusHeap* heap) { cusHeap_ = heap; }
  void SetBatchStore(BatchStore* batches) { batches_ = batches; }

  // New company: creates the files; "stat" gets a zero count for every month
  // up to the last month of the company's first year. 0 when any creation fails.
  int Create();
  // Company open: opens the files. A missing "prboes" is created again and a
  // rebuild requested (reason 8); any other missing file gives 0.
  int Open();
  void Close();
  // Voucher, day and register-total counts from the record counts.
  void RefreshCounts();
  // Extends "stat" with zero counts through month index `lastMonth`.
  int ExtendStat(int32_t lastMonth);
  // The current-year count: the sum of the 12 "stat" counts from the first
  // month of the current financial year.
  void CountYear();

  // Buffer operations (model/voubuf.h), as the store names them.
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

  // Reads voucher `id` with the parts named by `parts` (VouParts). 0 when the
  // header is marked deleted or the voucher's runs lie outside their files.
  int Read(int32_t id, CVoucher& v, int32_t parts, core::SrcLoc loc = core::SrcLoc::current());
  // Appends a voucher with all its parts inside its own change section (22);
  // its new id, or -1 when the section cannot be entered or a write fails.
  int32_t WriteNew(CVoucher& v);
  // Rewrites the parts of stored voucher `id` (buffer `nv`, stored version
  // `old`) in place where the runs do not grow; the header last.
  int Rewrite(int32_t id, CVoucher& nv, int32_t parts, const CVoucher& old);
  int PutHdr(int32_t id, const VouHdr& h);
  // Rewrites in place the account and item lines of a stored voucher.
  int PutLines(const CVoucher& v);
  // The same for voucher `id` (whose runs the buffer's header names).
  int RewriteLines(int32_t id, const CVoucher& v) { return id >= 0 && id < vouCount_ ? PutLines(v) : 0; }

  // The same-day link alone (the first four bytes of a header).
  int SetNext(int32_t id, int32_t next);
  int32_t GetNext(int32_t id);
  int GetHdr(int32_t id, VouHdr& h);
  int32_t GetParty(int32_t id);
  uint32_t GetFlags(int32_t id);
  int SetBillId(int32_t id, int32_t record);
  int SetDocState(int32_t id, int32_t record, uint32_t flags);

  int GetOsbSplit(int32_t n, OsbSplit& out);
  int32_t GetOsbNext(int32_t n);
  int SetOsbNext(int32_t n, int32_t next);

  // Texts of "remark" (max: 2000 notes, 500 remarks, 800 descriptions) and "addInfo".
  int ReadText(int32_t handle, std::string& out, int32_t max);
  int ReadDescr(int32_t handle, std::string& out);
  int32_t WriteText(int32_t handle, const std::string& text);
  int ReadAddInfo(int32_t handle, std::string& out);
  int32_t WriteAddInfo(int32_t handle, const std::string& text);

  // Day records. GetDay and PutDay first extend "prboes" with empty days up to
  // the date's day number; PeekDay reads without extending ({-1, -1} beyond).
  int GetDay(int32_t date, DayRec& out);
  int PeekDay(int32_t dayNumber, DayRec& out);
  int PutDay(const DayRec& rec, int32_t date);
  // Links `id` at the end of the chain of `date`'s day.
  int LinkDay(int32_t id, int32_t date);
  // Takes `id` (its header `h`) out of its day's chain; its own link stays.
  int UnlinkDay(int32_t id, const VouHdr& h);

  int32_t VouCount() const { return vouCount_; }
  int32_t DayCount() const { return dayCount_; }
  int32_t RegTotCount() const { return regTotCount_; }

  // The files, for the store operations built on these records.
  core::CRecFile& VouFile() { return voulist_; }
  core::CRecFile& ISplitFile() { return isplit_; }
  core::CRecFile& ASplitFile() { return asplit_; }
  core::CRecFile& CSplitFile() { return csplit_; }
  core::CRecFile& OsbFile() { return osb_; }
  core::CRecFile& DayFile() { return prboes_; }
  core::CRecFile& RegTotFile() { return regTot_; }
  core::CRecFile& StatFile() { return stat_; }

  // Counts kept for the rebuild and the status bar.
  int32_t iSplitCount = 0;
  int32_t aSplitCount = 0;
  int32_t curYearCount = 0;

 private:
  int ExtendDays(int32_t dayNumber);
  int32_t WriteNewInSection(CVoucher& v);
  int WriteLineTexts(CVoucher& v, int32_t parts, bool fresh);
  int ReadSplits(CVoucher& v, int n, core::SrcLoc loc);
  int WriteCostRun(CVoucher& v, int n, int32_t oldCount, int32_t oldFirst);
  int WriteOsbRun(CVoucher& v, int32_t id, int n, int32_t oldCount, int32_t oldFirst);

  core::CRecFile voulist_;
  core::CRecFile isplit_;
  core::CRecFile asplit_;
  core::CRecFile csplit_;
  core::CRecFile osb_;
  core::CRecFile prboes_;
  core::CRecFile regTot_;
  core::CRecFile stat_;
  core::CTextStore remark_;
  core::CTextStore addInfo_;
  CCusHeap* cusHeap_ = nullptr;
  BatchStore* batches_ = nullptr;
  int32_t vouCount_ = 0;
  int32_t dayCount_ = 0;
  int32_t regTotCount_ = 0;
};

// Record validators of the voucher files (the caller value of "isplit" is the
// voucher type; "voulist" accepts every partial access made with value 1).
int ValidateVouHdr(const uint8_t* rec, int32_t index, int32_t value, int mode);
int ValidateISplit(const uint8_t* rec, int32_t index, int32_t value, int mode);
int ValidateASplit(const uint8_t* rec, int32_t index, int32_t value, int mode);
int ValidateCSplit(const uint8_t* rec, int32_t index, int32_t value, int mode);
int ValidateOsb(const uint8_t* rec, int32_t index, int32_t value, int mode);

// The voucher store of the open company.
CVouList& VouList();

}  // namespace model
