// CVoucher: the in-memory voucher that every reader and writer of vouchers
// passes around: the header, up to 500 item lines and 100 account lines, and
// the parts read by part bits (splits, adjustments, texts, custom values,
// batches of new lines). An ordinary C++ object; only the records it is made
// of have a fixed layout on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/accounts/masterpick.h"
#include "model/vouchers/buffer/batchrec.h"
#include "model/vouchers/buffer/vourec.h"

namespace model {

// Part bits of CVouList::Read and CVouList::Rewrite.
enum VouParts : int32_t {
  kVpHeader = 0x0,
  kVpItems = 0x1,
  kVpLines = 0x2,
  kVpRemark = 0x4,
  kVpNote = 0x8,
  kVpSplits = 0x20,    // with kVpLines: cost splits and bill adjustments
  kVpCusData = 0x40,   // custom values and the additional information
  kVpDescr = 0x80,     // line descriptions
  kVpAll = 239,        // every bit but 0x10
};

// Status bits of CVouList::GetStatus.
enum VouStatus : int32_t { kVsAudited = 1, kVsCanceled = 2, kVsNoPost = 4 };

class CVoucher {
 public:
  // A buffer initialised as a new voucher dated `date` (CVouList::InitVoucher).
  explicit CVoucher(int32_t date);
  // A buffer initialised as a new voucher dated the open company's current date.
  CVoucher();

  VouHdr hdr;
  std::vector<ISplit> items;                       // kMaxISplit entries, hdr.cISplit used
  std::vector<ASplit> lines;                       // kMaxASplit entries, hdr.cASplit used
  // Per account line: cost splits and bill adjustments. Their sizes are the
  // counts held in memory; the writers copy them into nCostSplit and nOsbSplit.
  std::vector<std::vector<CSplit>> costSplits;     // kMaxASplit
  std::vector<std::vector<OsbSplit>> osbSplits;    // kMaxASplit
  std::string remark;                              // at most 500 characters
  std::string note;                                // at most 2000 characters
  std::vector<uint8_t> marks;                      // work marks per item line
  // Texts owned by the buffer; empty = none.
  std::string cusData;                             // header custom values
  std::vector<std::string> lineCusData;            // kMaxASplit
  std::vector<std::string> itemCusData;            // kMaxISplit
  std::vector<std::string> lineDescr;              // kMaxASplit, at most 800 characters
  std::vector<std::string> itemDescr;              // kMaxISplit, at most 800 characters
  std::string addInfo;                             // additional (party) information
  std::vector<uint8_t> newBatch;                   // 1 = the line's batch is created on write
  std::vector<BatchRec> batches;                   // kMaxISplit
  // The masters the voucher names as the person or script picked them
  // (VouChecks::NotePicks); the store compares them with the rows where it
  // writes. Never written to the files; a read or a reset empties it.
  std::vector<MasterPick> picks;

  int32_t CostCount(int line) const { return int32_t(costSplits[line].size()); }
  int32_t OsbCount(int line) const { return int32_t(osbSplits[line].size()); }
};

}  // namespace model
