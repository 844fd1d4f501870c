// Reading typed dates, and the date test of new vouchers.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"

namespace core {

namespace {

constexpr int kMsgBadDay = 130;
constexpr int kMsgBadMonth = 61204;
constexpr int kMsgBeforeBooks = 57698;

bool IsNumber(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

long ToNumber(const std::string& s) {
  long v = std::strtol(s.c_str(), nullptr, 10);
  // A typed year or day beyond any calendar is refused later; keep it finite.
  return v < 0 ? 0 : v > 99999 ? 99999 : v;
}

int Refuse(int id, int show) {
  if (show) MsgBoxId(id);
  return 0;
}

}  // namespace

int ParseDate(const char* text, PackedDate& date, int show, int forceDayFirst) {
  const CompanyContext& ctx = CompanyCtx();
  std::string s = text ? text : "";
  size_t lead = 0;
  while (lead < s.size() && s[lead] == ' ') ++lead;
  s.erase(0, lead);
  char sep = s.find('.') != std::string::npos ? '.' : s.find('-') != std::string::npos ? '-' : '/';
  if (!s.empty() && s.back() == sep) s.pop_back();

  std::string parts[3];
  int count = 0;
  size_t pos = 0;
  while (count < 3) {
    size_t next = count < 2 ? s.find(sep, pos) : std::string::npos;
    parts[count++] = s.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    if (next == std::string::npos) break;
    pos = next + 1;
  }

  PackedDate base = date >= 0 ? date : ctx.curDate >= 0 ? ctx.curDate : MakeDate(ctx.firstMonth, 1);
  long day = 0, month = -1, year = -1;
  bool dayFirst = ctx.dateFormat != 1 || forceDayFirst;
  if (dayFirst || count == 1) {
    if (!IsNumber(parts[0])) return Refuse(kMsgBadDay, show);
    day = ToNumber(parts[0]);
    if (count >= 2) {
      if (!IsNumber(parts[1])) return Refuse(kMsgBadMonth, show);
      month = ToNumber(parts[1]);
    }
  } else {
    if (!IsNumber(parts[1])) return Refuse(kMsgBadDay, show);
    if (!IsNumber(parts[0])) return Refuse(kMsgBadMonth, show);
    month = ToNumber(parts[0]);
    day = ToNumber(parts[1]);
  }
  if (count == 3) {
    year = ToNumber(parts[2]);
    if (year < 80)
      year += 2000;
    else if (year < 100)
      year += 1900;
  }
  if (month < 0) month = CalendarMonth(MonthOf(base));
  if (month < 1 || month > 12) return Refuse(kMsgBadMonth, show);
  if (year < 0) {
    // The financial year of the given date: months before its first month
    // lie in its second calendar year.
    year = CalendarYear(YearStartMonthOf(base));
    if (month <= FloorMod(ctx.firstMonth, 12)) ++year;
  }
  if (day < 1 || day > DaysInCalendarMonth(year, int(month))) return Refuse(kMsgBadDay, show);
  long index = (year - ctx.bookStart) * 12 + (month - 1);
  if (index < 0) return Refuse(kMsgBeforeBooks, show);
  date = MakeDate(static_cast<int32_t>(index), static_cast<int32_t>(day));
  return 1;
}

int CheckVouDate(PackedDate date, const char* action) {
  const CompanyContext& ctx = CompanyCtx();
  // The year and the rights as another computer may have set them since
  // (Next Year there): the questions below ask of the company as it is.
  ctx.TakeUpGuards();
  int32_t m = MonthOf(date);
  // A locked date is refused before any question about the year: the
  // store would refuse the voucher after a Yes anyway.
  if (date < ctx.lockDate) {
    MsgBoxId(1355, DateText(ctx.lockDate - 1), action);
    return 0;
  }
  if (m >= 2400) {
    MsgBoxId(1416);
    return 0;
  }
  if (m >= ctx.firstMonth + 72 && !MsgBoxIdYesNo(1415)) return 0;
  if (m < ctx.firstMonth || m > ctx.firstMonth + 11) {
    if (!ctx.MayChangeCurYear(true)) {
      MsgBoxId(1392, "Voucher");
      return 0;
    }
    if (!MsgBoxIdYesNo(57742)) return 0;
  }
  if (ctx.booksCount > m) return 1;
  // Another computer may have created them since this program read the count.
  ctx.TakeUpBooks();
  if (ctx.booksCount > m) return 1;
  // No books for that month yet: only a user who may change the year may
  // have them created.
  int32_t start = YearStartMonthOf(date);
  std::string label = YearLabel(CalendarYear(start), FloorMod(ctx.firstMonth, 12) != 0);
  if (ctx.MayChangeCurYear(false)) {
    // Growth cannot be undone: more than a year at once (a mistyped year)
    // names the date and how far the books would grow, No the default.
    const int32_t growth = start + 12 - ctx.booksCount;
    const bool agreed = growth > 12 ? MsgBoxIdNoYes(61259, DateText(date, 1), growth) : MsgBoxIdYesNo(57741, label);
    // A Yes creates the books now: the store takes no voucher in a month
    // without them.
    return agreed && ctx.CreateBooks(start + 11) ? 1 : 0;
  }
  MsgBoxId(1392, "Voucher");
  return 0;
}

}  // namespace core
