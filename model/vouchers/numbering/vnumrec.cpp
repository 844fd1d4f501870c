// Numbering records, counter periods and the number format.
#include "model/vouchers/numbering/vnumrec.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/values/date.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"

namespace model {

using namespace plat;

// Turns numbering series and counters into fixed-size records and back, gives out voucher numbers
// and builds their text. VNumBlockFor picks the counter block for a date, TakeSlot draws a number
// from a slot, FormatVNum writes it in a format, and ReadVNumBack runs FormatVNum on candidate
// numbers to recover it. Each Store and its Load must use the same offsets, or records already
// written would be misread. TakeSlot changes only the slot in memory, so its caller must store the
// slot to keep the count.
void VNumSer::Store(uint8_t* p) const {
  std::memset(p, 0, kVNumSerSize);
  PutI32(p, kTypeOff, type);
  PutI32(p, kInUseOff, inUse);
  PutStr(p, kNameOff, kNameWidth, name);
  PutI32(p, kResetOff, reset);
  PutI32(p, kStartOff, start);
  PutI32(p, kIsManualOff, isManual);
  PutI32(p, kIsEditableOff, isEditable);
  PutI32(p, kIsRenumberOff, isRenumber);
  PutI32(p, kIsBlankOff, isBlank);
  PutStr(p, kFormatOff, kFormatWidth, format);
}

void VNumSer::Load(const uint8_t* p) {
  type = GetI32(p, kTypeOff);
  inUse = GetI32(p, kInUseOff);
  name = GetStr(p, kNameOff, kNameWidth);
  reset = GetI32(p, kResetOff);
  start = GetI32(p, kStartOff);
  isManual = GetI32(p, kIsManualOff);
  isEditable = GetI32(p, kIsEditableOff);
  isRenumber = GetI32(p, kIsRenumberOff);
  isBlank = GetI32(p, kIsBlankOff);
  format = GetStr(p, kFormatOff, kFormatWidth);
}

// Two spare bytes bring 84 + 26 = 110 up to 112; Store leaves them zero.
static_assert(VNumSer::kFormatOff + VNumSer::kFormatWidth + 2 == kVNumSerSize);
static_assert(kVNumBlockSize == 0x6800);

VNumSlot::VNumSlot() {
  // The day arrays have no initializers in the class, so they are filled here; -1 makes a day's
  // first number the series' start.
  for (int d = 0; d < 31; ++d) {
    dayNext[d] = -1;
    dayDate[d] = 0;
  }
}

void VNumSlot::Store(uint8_t* p) const {
  std::memset(p, 0, kVNumSlotSize);
  PutI32(p, 0, next);
  PutI32(p, 4, lastDate);
  for (int d = 0; d < 31; ++d) {
    PutI32(p, 8 + 4 * d, dayNext[d]);
    PutI32(p, 132 + 4 * d, dayDate[d]);
  }
}

void VNumSlot::Load(const uint8_t* p) {
  next = GetI32(p, 0);
  lastDate = GetI32(p, 4);
  for (int d = 0; d < 31; ++d) {
    dayNext[d] = GetI32(p, 8 + 4 * d);
    dayDate[d] = GetI32(p, 132 + 4 * d);
  }
}

// The day arrays end exactly at 132 + 124 = 256, so the slot has no room for another field.
static_assert(132 + 4 * 31 <= kVNumSlotSize);

VNumSer StandardSeries(int32_t type) {
  VNumSer s;
  // The type indexes the table unchecked, so it must be a valid voucher type.
  const VouType& t = kVouType[type];
  s.type = type;
  s.inUse = 1;
  s.name = std::string(t.name) + " (Standard)";
  s.reset = kResetYearly;
  s.start = 1;
  s.isRenumber = (type == kVtSales || type == kVtQuotationOut || type == kVtPOOut) ? 0 : 1;
  s.format = std::string(t.code) + "#4";
  return s;
}

int32_t VNumBlockFor(int32_t reset, int32_t date, const VNumCalendar& cal) {
  const int32_t m = date >> 8;
  switch (reset) {
    case kResetNever: return 0;
    // Numbering years from the start month: blocks 0, 12, 24... Months of
    // the base year before that month form the numbering year before the
    // first; a negative block cannot be stored, so that year keeps its
    // counters in block 11, which no yearly series uses otherwise.
    case kResetYearly: {
      // With years starting in April (3), month 2 gives -12 and goes to block 11, months 3 to 14
      // give 0, and month 15 gives 12.
      const int32_t block = 12 * core::FloorDiv(m - cal.numYearStart, 12);
      return block >= 0 ? block : kVNumBlockBeforeYears;
    }
    // Daily series share the month's block too, since one slot holds 31 day counters.
    default: return m;
  }
}

int32_t PeekSlot(const VNumSlot& slot, const VNumSer& ser, int32_t date) {
  // The low byte of a date is the day counted from 0; the remainder keeps the index within the 31
  // entries.
  const int32_t next = ser.reset == kResetDaily ? slot.dayNext[(date & 0xff) % 31] : slot.next;
  return next == -1 ? ser.start : next;
}

int32_t TakeSlot(VNumSlot& slot, const VNumSer& ser, int32_t date) {
  int32_t* next = &slot.next;
  int32_t* last = &slot.lastDate;
  if (ser.reset == kResetDaily) {
    const int d = (date & 0xff) % 31;
    next = &slot.dayNext[d];
    last = &slot.dayDate[d];
  }
  if (*next == -1) *next = ser.start;
  const int32_t number = *next;
  // A voucher dated earlier than the latest one still takes the next number but leaves the latest
  // date alone.
  if (*last < date) *last = date;
  *next = number + 1;
  return number;
}

std::string FormatVNum(std::string_view format, int32_t number, int32_t date,
                       const VNumCalendar& cal) {
  const int32_t m = date >> 8;
  const int32_t day = (date & 0xff) + 1;
  const int32_t s = cal.fyFirstMonth % 12;
  const int32_t calYear = m / 12 + cal.bookStart;
  // Floor division: months of the base year before the financial year's
  // first month belong to the year that started the year before.
  const int32_t fyStart = core::FloorDiv(m - s, 12) + cal.bookStart;
  const int32_t fyEnd = core::FloorDiv(m - s + 12, 12) + cal.bookStart;
  const int32_t month = m % 12;
  std::string out;
  char buf[32];
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A '#' or '$' that ends the format sees '\0' here, matches no token and is copied as it
    // stands.
    const char n = i + 1 < format.size() ? format[i + 1] : '\0';
    if (c == '#' && (n == '0' || (n >= '4' && n <= '8'))) {
      // "%ld", or zero-padded to 4 to 8 digits ("%0*ld"; the sign leads the zeros).
      std::string digits = std::to_string(number < 0 ? -int64_t(number) : int64_t(number));
      // The minus sign uses one place of the width: "#4" gives 0007 for 7 and -007 for -7. Longer
      // numbers are never cut, so 12345 stays whole.
      const size_t width = n == '0' ? 0 : size_t(n - '0') - (number < 0 ? 1 : 0);
      if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
      if (number < 0) out += '-';
      out += digits;
      ++i;
      continue;
    }
    if (c == '$') {
      buf[0] = '\0';
      switch (std::toupper(static_cast<unsigned char>(n))) {
        case 'A': std::snprintf(buf, sizeof buf, "%d", day); break;
        case 'D': std::snprintf(buf, sizeof buf, "%02d", day); break;
        case 'M': std::snprintf(buf, sizeof buf, "%d", month + 1); break;
        case 'Z': std::snprintf(buf, sizeof buf, "%02d", month + 1); break;
        case 'N': std::snprintf(buf, sizeof buf, "%s", core::MonthNameShort(m, 0)); break;
        case 'Y': std::snprintf(buf, sizeof buf, "%04d", calYear); break;
        case 'X': std::snprintf(buf, sizeof buf, "%02d", calYear % 100); break;
        case 'F': std::snprintf(buf, sizeof buf, "%04d", fyStart); break;
        case 'G': std::snprintf(buf, sizeof buf, "%02d", fyStart % 100); break;
        case 'H': std::snprintf(buf, sizeof buf, "%04d", fyEnd); break;
        case 'I': std::snprintf(buf, sizeof buf, "%02d", fyEnd % 100); break;
        // Only the '$' is copied; the next character is read afresh, so "$#4" with 7 gives
        // "$0007".
        default: out += c; continue;
      }
      out += buf;
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

int32_t ReadVNumBack(std::string_view format, std::string_view vNum, int32_t date, const VNumCalendar& cal,
                     size_t width) {
  if (format.find('#') == std::string_view::npos) return -1;
  // Every run of up to nine digits is a candidate; the format decides.
  int32_t best = -1;
  for (size_t i = 0; i < vNum.size(); ++i) {
    int32_t n = 0;
    // Nine digits reach at most 999,999,999, so n cannot overflow an int32_t.
    for (size_t j = i; j < vNum.size() && j < i + 9 && std::isdigit(static_cast<unsigned char>(vNum[j])); ++j) {
      n = n * 10 + (vNum[j] - '0');
      std::string text = FormatVNum(format, n, date, cal);
      // The stored text was cut to this width, so the candidate must be cut as well or a long
      // number would never match.
      if (text.size() > width) text.resize(width);
      // For "S#4" and "S0012" the candidate 12 formats back to the same text, while 1 gives
      // "S0001" and is dropped.
      if (text == vNum && n > best) best = n;
    }
  }
  return best;
}

}  // namespace model
