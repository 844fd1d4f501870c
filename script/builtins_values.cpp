// Built-ins over dates, amounts, numbers and texts. Formatting, rounding and
// the calendar come from the shared amount and date routines; the company's
// decimals, first month and working date from the company context.
// Out-of-range inputs (a negative month index, a bad date, decimals outside
// 0 to 4, a negative start or count) are refused: no text, 0 or the bad date.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "script/builtin_index.h"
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

namespace {

using B = Builtin;
using Ctx = const core::CompanyContext&;
using Out = CallResult&;
// Value rows read the company context and their arguments only.
using ValueFn = void (*)(Ctx c, const CallArg* a, Out r);
struct ValueHandler {
  Builtin row;
  ValueFn run;
};

// A day outside the packed day byte or a negative month would make another
// date: refused with the bad date.
int32_t MakeDateOf(int32_t day, int32_t month) {
  return day >= 0 && day <= 30 && month >= 0 && month < (1 << 23) ? int32_t((uint32_t(month) << 8) | uint32_t(day)) : -1;
}

std::string SpellRange(int32_t from, int32_t to) {
  char buf[100] = {};
  core::DateRangeText(core::DateRange{from, to}, buf, sizeof buf);
  return Fit(buf, 100);
}

// Too short a text for the start and count gives an empty text.
std::string SubStr(const std::string& t, int32_t start, int32_t count) {
  if (start >= 0 && count >= 0 && int64_t(start) + count <= int64_t(t.size())) return t.substr(size_t(start), size_t(count));
  return std::string();
}

constexpr ValueHandler kValueHandlers[] = {
    {B::GetFirstMonthOfYear, [](Ctx c, const CallArg*, Out r) { r.word = c.firstMonth; }},
    {B::GetFirstMonth, [](Ctx c, const CallArg*, Out r) { r.word = core::FloorMod(c.firstMonth, 12); }},
    {B::GetMaxMonth, [](Ctx c, const CallArg*, Out r) { r.word = c.booksCount - 1; }},
    {B::DateToInt, [](Ctx, const CallArg* a, Out r) { r.word = a[0].word; }},
    {B::GetMonth, [](Ctx, const CallArg* a, Out r) { r.word = a[0].word >> 8; }},
    {B::GetDaysOfMonth, [](Ctx, const CallArg* a, Out r) { r.word = a[0].word >= 0 ? core::DaysInMonth(a[0].word) : 0; }},
    {B::MakeDate, [](Ctx, const CallArg* a, Out r) { r.word = MakeDateOf(a[0].word, a[1].word); }},
    {B::GetMonthYear,
     [](Ctx, const CallArg* a, Out r) {
       r.text = GoodDate(a[0].word) ? Fit(core::MonthNameShort(a[0].word >> 8, 1), 20) : std::string();
     }},
    {B::SpellDateRange, [](Ctx, const CallArg* a, Out r) { r.text = SpellRange(a[0].word, a[1].word); }},
    {B::GetBadDate, [](Ctx, const CallArg*, Out r) { r.word = -1; }},
    {B::IsBadDate, [](Ctx, const CallArg* a, Out r) { r.word = a[0].word == -1; }},
    {B::GetColor,
     [](Ctx, const CallArg* a, Out r) {
       r.word = int32_t(uint32_t(a[0].word & 255) | (uint32_t(a[1].word & 255) << 8) | (uint32_t(a[2].word & 255) << 16));
     }},
    {B::GetCurDate, [](Ctx c, const CallArg*, Out r) { r.word = c.curDate; }},
    {B::Today, [](Ctx, const CallArg*, Out r) { r.word = core::TodayDate(); }},
    {B::RoundTo, [](Ctx, const CallArg* a, Out r) { r.amount = core::RoundNearest(a[0].amount, a[1].amount); }},
    {B::RoundUp, [](Ctx, const CallArg* a, Out r) { r.amount = core::RoundUp(a[0].amount, a[1].amount); }},
    {B::RoundDown, [](Ctx, const CallArg* a, Out r) { r.amount = core::RoundDown(a[0].amount, a[1].amount); }},
    {B::IntToAmt, [](Ctx, const CallArg* a, Out r) { r.amount = double(a[0].word); }},
    {B::StringToAmt,
     [](Ctx c, const CallArg* a, Out r) {
       double v = 0;
       core::TextToAmt(ArgText(a[0]).c_str(), v, c.decimals);
       r.amount = v;
     }},
    {B::StringToDate,
     [](Ctx c, const CallArg* a, Out r) {
       core::PackedDate date = c.curDate;
       r.word = core::ParseDate(ArgText(a[0]).c_str(), date, 0) ? date : -1;
     }},
    {B::AmtToInt, [](Ctx, const CallArg* a, Out r) { r.word = AmtToInt(a[0].amount); }},
    {B::StringToInt, [](Ctx, const CallArg* a, Out r) { r.word = TextToInt(ArgText(a[0])); }},
    {B::AmtToStrRaw, [](Ctx c, const CallArg* a, Out r) { r.text = Fit(Trim(core::AmtPlain(a[0].amount, c.decimals)), 32); }},
    {B::AmtToStr, [](Ctx c, const CallArg* a, Out r) { r.text = Fit(Trim(core::AmtTextRaw(a[0].amount, c.decimals)), 32); }},
    {B::AmtToStrDig,
     [](Ctx, const CallArg* a, Out r) {
       r.text = a[1].word >= 0 && a[1].word <= 4 ? Fit(Trim(core::AmtTextRaw(a[0].amount, a[1].word)), 32) : std::string();
     }},
    {B::AmtToStrSigned, [](Ctx c, const CallArg* a, Out r) { r.text = Fit(Trim(core::AmtTextDrCr(a[0].amount, c.decimals)), 32); }},
    {B::AmtToStrSignedQty,
     [](Ctx c, const CallArg* a, Out r) { r.text = Fit(Trim(core::AmtTextSigned(a[0].amount, c.decimals)), 32); }},
    {B::AmtToStrUnSigned, [](Ctx c, const CallArg* a, Out r) { r.text = Fit(Trim(core::AmtText(a[0].amount, c.decimals)), 32); }},
    {B::DateToString,
     [](Ctx, const CallArg* a, Out r) { r.text = GoodDate(a[0].word) ? Fit(core::DateText(a[0].word), 15) : std::string(); }},
    {B::GetFirstDate, [](Ctx c, const CallArg*, Out r) { r.word = core::MakeDate(c.firstMonth, 1); }},
    {B::GetLastDate, [](Ctx c, const CallArg*, Out r) { r.word = LastDay(c.firstMonth + 11); }},
    {B::GetToken, [](Ctx, const CallArg* a, Out r) { r.text = GetToken(ArgText(a[0]), a[1].word, ArgText(a[2])); }},
    {B::SubStr, [](Ctx, const CallArg* a, Out r) { r.text = SubStr(ArgText(a[0]), a[1].word, a[2].word); }},
    {B::IntToStr, [](Ctx, const CallArg* a, Out r) { r.text = std::to_string(a[0].word); }},
    {B::GetNextDate, [](Ctx, const CallArg* a, Out r) { r.word = GoodDate(a[0].word) ? core::NextDay(a[0].word) : -1; }},
    {B::GetWeekDay, [](Ctx, const CallArg* a, Out r) { r.word = GoodDate(a[0].word) ? core::WeekDay(a[0].word) : -1; }},
};

const HandlerIndex<ValueHandler>& ValueIndex() {
  static const HandlerIndex<ValueHandler> index{std::span<const ValueHandler>(kValueHandlers)};
  return index;
}

}  // namespace

bool RunValueBuiltin(CScript&, int row, CallArgs& args, CallResult& r) {
  const ValueHandler* h = ValueIndex().Find(row);
  if (!h) return false;
  h->run(core::CompanyCtx(), args.a, r);
  return true;
}

const std::vector<int>& ValueRows() { return ValueIndex().Rows(); }

}  // namespace script
