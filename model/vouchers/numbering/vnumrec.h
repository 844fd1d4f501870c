// Voucher numbering records and the number format: the series record of
// "vnumsch", the counter slots of "vnum", which counter block a date uses,
// and the format tokens. Pure functions; CVNum (model/vouchers/numbering/vnum.h) does the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace model {

constexpr int32_t kVNumSeries = 104;     // series slots; 0 to 23 the standard series
constexpr size_t kVNumSerSize = 112;     // record of "vnumsch"
constexpr size_t kVNumSlotSize = 256;    // one series' counters within a block
constexpr size_t kVNumBlockSize = kVNumSlotSize * kVNumSeries;  // 26,624 (0x6800)

// Counter reset periods (VNumSer::reset).
enum VNumReset : int32_t { kResetNever = 0, kResetYearly = 1, kResetMonthly = 2, kResetDaily = 3 };

// One numbering series; record of "vnumsch", 112 bytes, slot = record index.
struct VNumSer {
  static constexpr size_t kTypeOff = 0, kInUseOff = 4, kNameOff = 8, kNameWidth = 52,
                          kResetOff = 60, kStartOff = 64, kIsManualOff = 68,
                          kIsEditableOff = 72, kIsRenumberOff = 76, kIsBlankOff = 80,
                          kFormatOff = 84, kFormatWidth = 26;
  int32_t type = 0;        // voucher type; -1 while a new series has none
  int32_t inUse = 0;
  std::string name;        // at most 51 characters
  int32_t reset = 0;
  int32_t start = 0;
  int32_t isManual = 0;
  int32_t isEditable = 0;
  int32_t isRenumber = 0;
  int32_t isBlank = 0;
  std::string format;      // at most 25 characters

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const VNumSer&) const = default;
};

// The counters of one series within one block of "vnum", 256 bytes.
struct VNumSlot {
  int32_t next = -1;       // next number of the period; -1 = nothing numbered yet
  int32_t lastDate = 0;    // latest date numbered from this slot
  int32_t dayNext[31];     // daily series: next number per day of the month
  int32_t dayDate[31];     // daily series: latest date numbered per day

  VNumSlot();
  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const VNumSlot&) const = default;
};

// The company words the numbering depends on.
struct VNumCalendar {
  int32_t bookStart = 0;        // base year of the packed dates
  int32_t fyFirstMonth = 0;     // first month index of the current financial year
  int32_t numYearStart = 0;     // month (0 January .. 11 December) numbering years start at
};

// The standard series of voucher type t (slots 0 to 23).
VNumSer StandardSeries(int32_t type);

// The counter block of the numbering year before the first (months of the
// base year before the numbering years start).
constexpr int32_t kVNumBlockBeforeYears = 11;
// The block of "vnum" a series with `reset` uses for `date`.
int32_t VNumBlockFor(int32_t reset, int32_t date, const VNumCalendar& cal);

// The next number a slot gives for `date` without taking it (`start` when none yet).
int32_t PeekSlot(const VNumSlot& slot, const VNumSer& ser, int32_t date);
// Takes the next number for `date`: the number is returned, the slot's next
// number goes up by one and its latest date is raised to `date`.
int32_t TakeSlot(VNumSlot& slot, const VNumSer& ser, int32_t date);

// Formats a voucher number: "#0", "#4" to "#8" the number; "$A" "$D" day,
// "$M" "$Z" month, "$N" short month name, "$Y" "$X" calendar year, "$F" "$G"
// financial start year, "$H" "$I" financial end year ("$" letters in either
// case); everything else is copied.
std::string FormatVNum(std::string_view format, int32_t number, int32_t date,
                       const VNumCalendar& cal);

// The number a stored voucher number was formatted from: the highest n for
// which FormatVNum (format, n, date), cut to `width` characters, gives
// `vNum`; -1 when none does (a number typed by hand, a format without a
// number token).
int32_t ReadVNumBack(std::string_view format, std::string_view vNum, int32_t date, const VNumCalendar& cal,
                     size_t width);

}  // namespace model
