// VouRecords: the voucher store's records, the second stop of a voucher's
// route (after the checks of vouchecks.h, before the posting of
// vouposting.h). Reading and writing whole vouchers by part bits over the
// files CVouList owns (record layouts in docs/voucher-files.md), and Append,
// the write section of a new voucher: checked again as the store is, numbered,
// written, linked into its day and posted, all inside one change section.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/store/recfile.h"
#include "model/vouchers/buffer/voucher.h"

namespace model {

struct VouRefusal;

class CVouList;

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

// How VouRecords::Append stores a voucher: as imported (it keeps the number
// it carries, keeps what posting derives as the source company had it, may
// adjust any voucher but a pending document, and its section is committed
// as the import's); the masters it names are held to what was picked.
struct VouAppendAsk {
  bool importing = false;
  bool checkPicks = false;
};

class VouRecords {
 public:
  explicit VouRecords(CVouList& store) : store_(store) {}
  VouRecords(const VouRecords&) = delete;
  VouRecords& operator=(const VouRecords&) = delete;

  // Reads voucher `id` with the parts named by `parts` (VouParts). 0 when the
  // header is marked deleted or the voucher's runs lie outside their files.
  int Read(int32_t id, CVoucher& v, int32_t parts, core::SrcLoc loc = core::SrcLoc::current());
  // Appends a voucher with all its parts inside its own change section (22);
  // its new id, or -1 when the section cannot be entered or a write fails.
  int32_t WriteNew(CVoucher& v);
  // Rewrites the parts of stored voucher `id` (buffer `nv`, stored version
  // `old`) in place where the runs do not grow; the header last.
  int Rewrite(int32_t id, CVoucher& nv, int32_t parts, const CVoucher& old);
  // Rewrites in place the account and item lines of a stored voucher.
  int PutLines(const CVoucher& v);

  // Numbers (unless `ask.importing`), writes, links and posts `v` inside
  // change section 23, after the lock date, the rights and RefuseInSection
  // as the section sees the store. `ask.checkPicks`: the masters `v` names
  // are compared with what was picked (v.picks); a rename updates the
  // record. `keep`: a refusal found inside the section is put there, not
  // shown. 1 when stored.
  int Append(CVoucher& v, const VouAppendAsk& ask, VouDeferredNotices* keep = nullptr);
  // The id the last Append wrote.
  int32_t Appended() const { return appended_; }

  // A buffer for a run of `count` records from `first` of a file of `fileCount`
  // records. A run that does not fit the file gets a one-record buffer: the
  // record-file size check then ends the program before anything is read.
  static std::vector<uint8_t> RunBuffer(int32_t first, int32_t count, int32_t fileCount, size_t size);

 private:
  // The inside of Append's write section: the id written, or -1 with `why`
  // saying why when there is something to tell.
  int32_t AppendInSection(CVoucher& v, const VouAppendAsk& ask, VouRefusal& why);
  int32_t WriteNewInSection(CVoucher& v);
  int WriteLineTexts(CVoucher& v, int32_t parts, bool fresh);
  // The cost splits and bill adjustments of account line `n`.
  int ReadSplits(CVoucher& v, int n, core::SrcLoc loc);
  int WriteCostRun(CVoucher& v, int n, int32_t oldCount, int32_t oldFirst);
  int WriteOsbRun(CVoucher& v, int32_t id, int n, int32_t oldCount, int32_t oldFirst);
  // What the next voucher of its type starts with: its remark, its first
  // accounts, whether its items post.
  void RememberDefaults(const CVoucher& v);

  CVouList& store_;
  int32_t appended_ = -1;
};

}  // namespace model
