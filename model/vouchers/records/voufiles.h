// VouFiles: the voucher store's files and the tables held beside them, and
// the record-level reads and writes of headers, bill adjustments and texts
// that every piece of the store uses. The pieces of a voucher's route (the
// checks, the records, the posting) work over this struct alone; CVouList
// is these files with the operations that run the write sections.
// Record layouts are in docs/voucher-files.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/host/event.h"
#include "core/store/recfile.h"
#include "core/store/textstore.h"
#include "model/vouchers/buffer/voucher.h"

namespace model {

class BatchStore;
class CCusHeap;

// What the entry dialog seam of CVouList::Edit gets and gives back.
struct VouEntryCall {
  int32_t id = -1;
  int32_t uiMode = 0;            // entry dialog family of the type
  CVoucher* work = nullptr;      // the working copy the dialog edits
  const CVoucher* stored = nullptr;  // the voucher as stored, unchanged
  int hasNext = 0, hasPrev = 0;
  int readOnly = 0;              // the scripts' before-edit hook refused
  int changed = 0;               // out: the dialog saved a change
  int more = 1;                  // out: the dialog's second result (stepping)
};

// Events the scripts, voucher printing and the status bar listen to (a
// question refused by any listener is refused), and seams of the entry
// dialogs and the other tables. Unset ones allow or do nothing.
enum class AddHook { kBefore, kAfter };

struct VouHooks {
  core::Event<int(CVoucher& v)> beforeAdd{"VouList().hooks.beforeAdd"};  // 0 refuses
  core::Event<void(CVoucher& v, int32_t id)> afterAdd{"VouList().hooks.afterAdd"};
  // Whether the listeners of beforeAdd (afterAdd) run a handler now (the
  // company's scripts have one); unset: whenever the event has listeners.
  core::Seam<bool(AddHook hook)> runsHandler{"VouList().hooks.runsHandler"};
  core::Event<void(CVoucher& v, int32_t id)> printOnSave{"VouList().hooks.printOnSave"};
  core::Event<int(CVoucher& v, int32_t id)> beforeEdit{"VouList().hooks.beforeEdit"};  // 0 opens read-only
  core::Event<int(CVoucher& v, int32_t id)> beforeDelete{"VouList().hooks.beforeDelete"};  // 0 refuses
  core::Seam<int(VouEntryCall& call)> entryDialog{"VouList().hooks.entryDialog"};  // 1 = OK
  core::Event<void()> refreshPanes{"VouList().hooks.refreshPanes"};
  // Use counts of custom voucher types, cash-counter configurations and
  // packaging definitions (up = 1 raise, 0 lower).
  core::Seam<void(int32_t id, int up)> cusVouUse{"VouList().hooks.cusVouUse"};
  core::Seam<void(int32_t id, int up)> ccUse{"VouList().hooks.ccUse"};
  core::Seam<void(int32_t item, int up)> packUse{"VouList().hooks.packUse"};
  // What a voucher may name as the way it was entered: the base type of
  // custom voucher type `id` (-1 when the company holds none of that id),
  // and whether the company holds cash-counter configuration `id`.
  core::Seam<int32_t(int32_t id)> cusVouType{"VouList().hooks.cusVouType"};
  core::Seam<bool(int32_t id)> ccHeld{"VouList().hooks.ccHeld"};
};

// A small table held whole in memory while the posting pass adds to its
// records ("regTot", "stat"): reads and writes go to `bytes`, written
// back in one run at the end of the pass.
struct VouHeldTable {
  bool on = false;
  size_t recSize = 1;
  std::vector<uint8_t> bytes;
  int32_t Count() const { return int32_t(bytes.size() / recSize); }
  uint8_t* Rec(int32_t i) { return bytes.data() + recSize * size_t(i); }
  void Extend(int32_t count) {
    if (count > Count()) bytes.resize(recSize * size_t(count), 0);
  }
};

struct VouFiles {
  VouFiles();
  VouFiles(const VouFiles&) = delete;
  VouFiles& operator=(const VouFiles&) = delete;

  // Reads voucher `id` with the parts named by `parts` (VouParts). 0 when the
  // header is marked deleted or the voucher's runs lie outside their files.
  int Read(int32_t id, CVoucher& v, int32_t parts, core::SrcLoc loc = core::SrcLoc::current());
  // A buffer for a run of `count` records from `first` of a file of `fileCount`
  // records. A run that does not fit the file gets a one-record buffer: the
  // record-file size check then ends the program before anything is read.
  static std::vector<uint8_t> RunBuffer(int32_t first, int32_t count, int32_t fileCount, size_t size);

  int PutHdr(int32_t id, const VouHdr& h);
  int GetHdr(int32_t id, VouHdr& h);
  // The same-day link alone (the first four bytes of a header).
  int SetNext(int32_t id, int32_t next);
  int32_t GetNext(int32_t id);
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

  // Extends "stat" with zero counts through month index `lastMonth`.
  int ExtendStat(int32_t lastMonth);
  // The current-year count: the sum of the 12 "stat" counts from the first
  // month of the current financial year.
  void CountYear();
  // 1 when `date` is a day of the company's books (a count another
  // computer grew is taken up first).
  int IsValidDate(int32_t date);

  int32_t VouCount() const { return vouCount_; }
  int32_t DayCount() const { return dayCount_; }

  // The files, for the store operations built on these records.
  core::CRecFile& VouFile() { return voulist_; }
  core::CRecFile& ISplitFile() { return isplit_; }
  core::CRecFile& ASplitFile() { return asplit_; }
  core::CRecFile& CSplitFile() { return csplit_; }
  core::CRecFile& OsbFile() { return osb_; }
  core::CRecFile& DayFile() { return prboes_; }
  core::CRecFile& StatFile() { return stat_; }

  VouHooks hooks;
  // Raised by the main frame's periodic timer: the next Post recounts the year.
  bool recountDue = false;
  // Counts kept for the rebuild and the status bar.
  int32_t iSplitCount = 0;
  int32_t aSplitCount = 0;
  int32_t curYearCount = 0;

  // The voucher headers.
  int32_t HdrCount();
  int GetHdrRec(uint8_t* rec, int32_t id, core::SrcLoc loc = core::SrcLoc::current());
  int PutHdrRec(const uint8_t* rec, int32_t id, core::SrcLoc loc = core::SrcLoc::current());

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
  // Where custom values and batches of vouchers are kept (set by the owner;
  // without them those parts are left alone).
  core::InterfaceSeam<CCusHeap> cusHeap_{"VouList().SetCusHeap"};
  core::InterfaceSeam<BatchStore> batches_{"VouList().SetBatchStore"};
  int32_t vouCount_ = 0;
  int32_t dayCount_ = 0;
  int32_t regTotCount_ = 0;
  VouHeldTable heldRegTot_, heldStat_;

 private:
  // The cost splits and bill adjustments of account line `n`.
  int ReadSplits(CVoucher& v, int n, core::SrcLoc loc);
};

// Record validators of the voucher files (the caller value of "isplit" is the
// voucher type; "voulist" accepts every partial access made with value 1).
int ValidateVouHdr(const uint8_t* rec, int32_t index, int32_t value, int mode);
int ValidateISplit(const uint8_t* rec, int32_t index, int32_t value, int mode);
int ValidateASplit(const uint8_t* rec, int32_t index, int32_t value, int mode);
int ValidateCSplit(const uint8_t* rec, int32_t index, int32_t value, int mode);
int ValidateOsb(const uint8_t* rec, int32_t index, int32_t value, int mode);

// The item and account lines, cost splits and bill adjustments of every live
// voucher of a company folder that is not open (its "accounts" and "voulist"
// passed their checks), each as the validators would see it, accounts
// looked up in that folder; the file of the first bad run or record.
core::FileFault CheckVoucherLines(const std::string& folder);

}  // namespace model
