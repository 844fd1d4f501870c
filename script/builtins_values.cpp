// Built-ins over dates, amounts, numbers and texts. Formatting, rounding and
// the calendar come from the shared amount and date routines; the company's
// decimals, first month and working date from the company context.
// Out-of-range inputs (a negative month index, a bad date, decimals outside
// 0 to 4, a negative start or count) are refused: no text, 0 or the bad date.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/amount.h"
#include "core/company_context.h"
#include "core/date.h"
#include "script/builtins.h"
#include "script/script.h"

namespace script {
namespace {

std::string Trim(const char* s) {
  std::string t = s ? s : "";
  size_t b = t.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  size_t e = t.find_last_not_of(' ');
  return t.substr(b, e - b + 1);
}

// A text cut to fit a buffer of `size` bytes with its terminator.
std::string Fit(std::string s, size_t size) {
  if (s.size() > size - 1) s.resize(size - 1);
  return s;
}

int32_t LastDay(int32_t month) { return core::MakeDate(month, core::DaysInMonth(month)); }

bool GoodDate(int32_t d) { return d >= 0; }

// The amount truncated toward zero; beyond the integer range it saturates and
// a value that is not a number gives 0.
int32_t AmtToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return int32_t(std::trunc(x));
}

// A number past the 32-bit range gives the nearest end of it, as AmtToInt does.
int32_t TextToInt(const std::string& text) {
  long long v = std::strtoll(text.c_str(), nullptr, 10);  // itself saturated at 64 bits
  return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

enum Row {
  kGetFirstMonthOfYear = 47, kGetFirstMonth = 48, kGetMaxMonth = 49, kDateToInt = 50, kGetMonth = 52,
  kGetDaysOfMonth = 53, kMakeDate = 54, kGetMonthYear = 55, kSpellDateRange = 57, kGetBadDate = 58,
  kIsBadDate = 59, kGetColor = 117, kGetCurDate = 119, kToday = 120, kRoundTo = 128, kRoundUp = 129,
  kRoundDown = 130, kIntToAmt = 220, kStringToAmt = 221, kStringToDate = 222, kAmtToInt = 223,
  kStringToInt = 224, kAmtToStrRaw = 225, kAmtToStr = 226, kAmtToStrDig = 227, kAmtToStrSigned = 228,
  kAmtToStrSignedQty = 229, kAmtToStrUnSigned = 230, kDateToString = 231, kGetFirstDate = 268,
  kGetLastDate = 269, kGetToken = 362, kSubStr = 363, kIntToStr = 383, kGetNextDate = 405,
  kGetWeekDay = 414,
};

}  // namespace

std::string GetToken(std::string text, int n, const std::string& separator) {
  if (separator.empty()) return text;
  size_t start = 0;
  for (int found = 0;; ++found) {
    size_t at = text.find(separator, start);
    if (at == std::string::npos) break;
    if (found == n) return text.substr(start, at - start);
    start = at + separator.size();
  }
  return text.substr(start);
}

bool RunValueBuiltin(CScript&, int row, CallArgs& args, CallResult& r) {
  const core::CompanyContext& c = core::CompanyCtx();
  CallArg* a = args.a;
  int32_t f = c.firstMonth;
  int d = c.decimals;
  switch (row) {
    case kGetFirstMonthOfYear: r.word = f; return true;
    case kGetFirstMonth: r.word = core::FloorMod(f, 12); return true;
    case kGetMaxMonth: r.word = c.booksCount - 1; return true;
    case kDateToInt: r.word = a[0].word; return true;
    case kGetMonth: r.word = a[0].word >> 8; return true;
    case kGetDaysOfMonth: r.word = a[0].word >= 0 ? core::DaysInMonth(a[0].word) : 0; return true;
    case kMakeDate:
      // A day outside the packed day byte or a negative month would make
      // another date: refused with the bad date.
      r.word = a[0].word >= 0 && a[0].word <= 30 && a[1].word >= 0 && a[1].word < (1 << 23)
                   ? int32_t((uint32_t(a[1].word) << 8) | uint32_t(a[0].word))
                   : -1;
      return true;
    case kGetMonthYear:
      r.text = GoodDate(a[0].word) ? Fit(core::MonthNameShort(a[0].word >> 8, 1), 20) : std::string();
      return true;
    case kSpellDateRange: {
      char buf[100] = {};
      core::DateRangeText(core::DateRange{a[0].word, a[1].word}, buf, sizeof buf);
      r.text = Fit(buf, 100);
      return true;
    }
    case kGetBadDate: r.word = -1; return true;
    case kIsBadDate: r.word = a[0].word == -1; return true;
    case kGetColor:
      r.word = int32_t(uint32_t(a[0].word & 255) | (uint32_t(a[1].word & 255) << 8) | (uint32_t(a[2].word & 255) << 16));
      return true;
    case kGetCurDate: r.word = c.curDate; return true;
    case kToday: r.word = core::TodayDate(); return true;
    case kRoundTo: r.amount = core::RoundNearest(a[0].amount, a[1].amount); return true;
    case kRoundUp: r.amount = core::RoundUp(a[0].amount, a[1].amount); return true;
    case kRoundDown: r.amount = core::RoundDown(a[0].amount, a[1].amount); return true;
    case kIntToAmt: r.amount = double(a[0].word); return true;
    case kStringToAmt: {
      double v = 0;
      core::TextToAmt(a[0].text.value_or("").c_str(), v, d);
      r.amount = v;
      return true;
    }
    case kStringToDate: {
      core::PackedDate date = c.curDate;
      r.word = core::ParseDate(a[0].text.value_or("").c_str(), date, 0) ? date : -1;
      return true;
    }
    case kAmtToInt: r.word = AmtToInt(a[0].amount); return true;
    case kStringToInt: r.word = TextToInt(a[0].text.value_or("")); return true;
    case kAmtToStrRaw: r.text = Fit(Trim(core::AmtPlain(a[0].amount, d)), 32); return true;
    case kAmtToStr: r.text = Fit(Trim(core::AmtTextRaw(a[0].amount, d)), 32); return true;
    case kAmtToStrDig:
      r.text = a[1].word >= 0 && a[1].word <= 4 ? Fit(Trim(core::AmtTextRaw(a[0].amount, a[1].word)), 32) : std::string();
      return true;
    case kAmtToStrSigned: r.text = Fit(Trim(core::AmtTextDrCr(a[0].amount, d)), 32); return true;
    case kAmtToStrSignedQty: r.text = Fit(Trim(core::AmtTextSigned(a[0].amount, d)), 32); return true;
    case kAmtToStrUnSigned: r.text = Fit(Trim(core::AmtText(a[0].amount, d)), 32); return true;
    case kDateToString: r.text = GoodDate(a[0].word) ? Fit(core::DateText(a[0].word), 15) : std::string(); return true;
    case kGetFirstDate: r.word = core::MakeDate(f, 1); return true;
    case kGetLastDate: r.word = LastDay(f + 11); return true;
    case kGetToken: r.text = GetToken(a[0].text.value_or(""), a[1].word, a[2].text.value_or("")); return true;
    case kSubStr: {
      std::string t = a[0].text.value_or("");
      int32_t start = a[1].word, count = a[2].word;
      if (start >= 0 && count >= 0 && int64_t(start) + count <= int64_t(t.size()))
        r.text = t.substr(size_t(start), size_t(count));
      else
        r.text = std::string();  // too short: an empty text
      return true;
    }
    case kIntToStr: r.text = std::to_string(a[0].word); return true;
    case kGetNextDate: r.word = GoodDate(a[0].word) ? core::NextDay(a[0].word) : -1; return true;
    case kGetWeekDay: r.word = GoodDate(a[0].word) ? core::WeekDay(a[0].word) : -1; return true;
    default: return false;
  }
}

}  // namespace script
