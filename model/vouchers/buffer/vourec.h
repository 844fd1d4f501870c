// The records of the voucher files: "voulist" headers, "isplit" item lines,
// "asplit" account lines, "csplit" cost splits, "osb" bill adjustments,
// "prboes" day records, "regTot" register totals and "stat" month counts.
// Each record is encoded field by field at its offsets (docs/voucher-files.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace model {

constexpr int32_t kMaxISplit = 500;
constexpr int32_t kMaxASplit = 100;

constexpr size_t kVouHdrSize = 168;
constexpr size_t kISplitSize = 96;
constexpr size_t kASplitSize = 56;
constexpr size_t kCSplitSize = 16;
constexpr size_t kOsbSplitSize = 24;
constexpr size_t kDayRecSize = 8;
constexpr size_t kRegTotRecSize = 384;
constexpr size_t kStatRecSize = 4;

// Widths of the text fields, terminator included.
constexpr size_t kRefWidth = 25;
constexpr size_t kVNumWidth = 26;

// Text limits of the voucher texts in "remark" and "addInfo".
constexpr int32_t kMaxRemark = 500;
constexpr int32_t kMaxNote = 2000;
constexpr int32_t kMaxDescr = 800;
constexpr int32_t kMaxAddInfo = 600;
constexpr int32_t kMaxCusValues = 3050;

// The ref of a deleted header.
constexpr const char* kDeletedRef = "!!DELETED!!";

// VouHdr flags.
enum VouFlags : uint32_t {
  kVfDeleted = 0x1,
  kVfCons = 0x2,
  kVfNoPost = 0x4,
  kVfCanceled = 0x8,
  kVfAllAdjusted = 0x10,
  kVfAudited = 0x20,
  kVfCreateOsb = 0x40,
  kVfPostItems = 0x80,
  kVfNeverPending = 0x100,
  kVfCusVou = 0x200,
  kVfCcVou = 0x400,
};

// Header of a voucher; record of "voulist", 168 bytes. Its index is the voucher id.
struct VouHdr {
  // Field offsets.
  static constexpr size_t kNextOff = 0, kTypeOff = 4, kFlagsOff = 8, kPartyOff = 12,
                          kDateOff = 20, kReConDateOff = 24, kCusVouIdOff = 28,
                          kAmtPartyOff = 32, kOsbAmtOff = 40, kBillRecOff = 48,
                          kAdjHeadOff = 52, kCISplitOff = 56, kFirstISplitOff = 60,
                          kCASplitOff = 64, kFirstASplitOff = 68, kRefOff = 72, kVNumOff = 97,
                          kRemOff = 124, kNoteOff = 128, kTodel2Off = 136,
                          kLfaCusDataOff = 140, kAddInfoOff = 144;

  int32_t next = 0;         // next voucher of the same day, -1 last (a new buffer holds 0)
  int32_t type = 0;         // 0 to 23
  uint32_t flags = 0;       // VouFlags
  int32_t party = -1;
  int32_t date = 0;         // packed date
  int32_t reConDate = -1;   // bank reconciliation date, -1 none
  int32_t cusVouId = 0;     // custom voucher type (kVfCusVou) or cash-counter configuration (kVfCcVou)
  double amtParty = 0;
  double osbAmt = 0;
  int32_t billRec = -1;     // record in "osblist" or "osDoclst", -1 none
  int32_t adjHead = -1;     // first "osb" record adjusted against this voucher, -1 none
  int32_t cISplit = 0;
  int32_t firstISplit = -1;
  int32_t cASplit = 0;
  int32_t firstASplit = -1;
  std::string ref;          // at most 24 characters
  std::string vNum;         // at most 25 characters
  int32_t rem = -1;         // handles in "remark"
  int32_t note = -1;
  int32_t todel2 = -1;
  int32_t lfaCusData = -1;  // handle in "cusdata"
  int32_t addInfo = -1;     // handle in "addInfo"

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const VouHdr&) const = default;
};

// Item line; record of "isplit", 96 bytes.
struct ISplit {
  static constexpr size_t kItemOff = 0, kQtyOff = 8, kRateOff = 16, kAmtOff = 24,
                          kAdjQtyOff = 32, kSecUnitOff = 40, kSecQtyOff = 48, kCusDataOff = 56,
                          kBasedOnVouOff = 60, kBasedOnSplitOff = 64, kAccOff = 68,
                          kBatchIdOff = 72, kDescrOff = 76, kMark88Off = 88;

  int32_t item = -1;
  double qty = 0;           // primary unit; outward lines negative
  double rate = 0;
  double amt = 0;
  double adjQty = 0;        // adjusted by later vouchers based on this line
  uint8_t secUnit = 0;      // 0 primary unit, n the item's extra unit n
  double secQty = 0;
  int32_t cusData = -1;
  int32_t basedOnVou = -1;
  int16_t basedOnSplit = -1;
  int32_t acc = -1;         // sale or purchase account of the line
  int32_t batchId = -1;
  int32_t descr = -1;       // handle in "remark"
  int32_t mark88 = -1;      // the int32 at offset 88 of the reserved area; new lines carry -1

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const ISplit&) const = default;
};

// Account line; record of "asplit", 56 bytes.
struct ASplit {
  static constexpr size_t kAccOff = 0, kAmtOff = 8, kIsCoockedOff = 16, kCusDataOff = 20,
                          kNCostSplitOff = 24, kFirstCSplitOff = 28, kNOsbSplitOff = 32,
                          kFirstOsbOff = 36, kDescrOff = 40;

  int32_t acc = -1;
  double amt = 0;           // debit positive
  uint8_t isCoocked = 0;    // set by the entry dialogs on lines they build themselves
  int32_t cusData = -1;
  int32_t nCostSplit = 0;
  int32_t firstCSplit = -1;
  int32_t nOsbSplit = 0;
  int32_t firstOsb = 0;     // InitASplit leaves it 0; the writers set -1 when there are none
  int32_t descr = -1;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const ASplit&) const = default;
};

// Cost-centre split; record of "csplit", 16 bytes.
struct CSplit {
  static constexpr size_t kAmtOff = 0, kCostOff = 8;
  double amt = 0;
  int32_t cost = 0;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const CSplit&) const = default;
};

// Bill adjustment; record of "osb", 24 bytes.
struct OsbSplit {
  static constexpr size_t kAmtOff = 0, kBillOff = 8, kVouOff = 12, kLineOff = 16, kNextOff = 20;
  double amt = 0;
  int32_t bill = 0;         // id of the bill voucher
  int32_t vou = 0;          // id of the adjusting voucher
  int32_t line = 0;         // account line index within the adjusting voucher
  int32_t next = -1;        // next adjustment against the same bill, -1 end

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const OsbSplit&) const = default;
};

// First and last voucher of a day; record of "prboes", 8 bytes, one per day number.
struct DayRec {
  int32_t first = -1;
  int32_t last = -1;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const DayRec&) const = default;
};

// Per-day register totals; record of "regTot", 384 bytes: one 16-byte slot per
// voucher type {double amount, int32 count, 4 reserved}.
struct RegTotRec {
  static constexpr size_t kSlotSize = 16;
  double amount[24] = {};
  int32_t count[24] = {};

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const RegTotRec&) const = default;
};

// Day numbers: month index × 31 + (day − 1); "prboes" and "regTot" are indexed by it.
inline int32_t DayNumber(int32_t packedDate) {
  return (packedDate >> 8) * 31 + (packedDate & 0xff);
}
// The packed date of a day number (months take 31 slots whatever their length).
inline int32_t DayNumberDate(int32_t dayNumber) {
  return ((dayNumber / 31) << 8) | (dayNumber % 31);
}

}  // namespace model
