// Typed custom-field text turned into its stored form.
#include "model/custom/cusvalue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/buffer/voucher.h"

namespace model {

int CusFieldDecimals(int32_t type) {
  if (type == kCftAmount) return core::CompanyCtx().decimals;
  if (type == kCftNumber) return 0;
  if (type >= kCftAmtDig0 && type <= kCftAmtDig4) return type - kCftAmtDig0;
  return -1;
}

namespace {

constexpr int kMsgOutsideCodePage = 61421, kMsgSeparator = 61455, kMsgNotNumber = 61451, kMsgOutOfRange = 61452,
              kMsgNotDate = 61453, kMsgNotFlag = 61454;

// A typed number: blanks around, an optional sign, digits with at most one
// decimal point. Anything else (letters, grouping commas, a second point)
// is not a number. Decimals past `decimals` are cut, as amounts are read.
bool ReadTypedNumber(const std::string& typed, int decimals, double& x) {
  std::string t = core::Trim(typed);
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  int digits = 0, points = 0;
  for (size_t k = i; k < t.size(); ++k) {
    if (t[k] >= '0' && t[k] <= '9') ++digits;
    else if (t[k] == '.' && ++points == 1) continue;
    else return false;
  }
  if (!digits) return false;
  const size_t point = t.find('.');
  if (point != std::string::npos && t.size() > point + 1 + size_t(decimals)) t.resize(point + 1 + size_t(decimals));
  x = core::RoundDec(std::strtod(t.c_str(), nullptr), decimals);
  return std::isfinite(x);
}

// A Number or Amount field's text: blank (0) or a number within the field's
// range, its value in `x`; else the refusal.
CusRefusal CheckNumber(const CusFldDef& def, const std::string& text, double& x) {
  x = 0;
  if (core::Trim(text).empty()) return {};
  if (!ReadTypedNumber(text, CusFieldDecimals(def.type), x)) return {kMsgNotNumber, def.name, "", ""};
  if (def.type == kCftNumber) {
    if (x < double(INT32_MIN) || x > double(INT32_MAX)) return {kMsgOutOfRange, def.name, "-2147483648", "2147483647"};
  } else if (std::fabs(x) > core::kAmtRecordLimit) {
    return {kMsgOutOfRange, def.name, "-999999999999", "999999999999"};
  }
  return {};
}

// A stored date: day, month and year (two or four digits) in that order,
// separated as ParseDate separates them, naming a day of the calendar. Not
// held to the company's books: a date of birth, or one kept from an earlier
// company, is a value like any other.
bool IsStoredDate(const std::string& value) {
  const std::string t = core::Trim(value);
  const char sep = t.find('.') != std::string::npos ? '.' : t.find('-') != std::string::npos ? '-' : '/';
  long part[3] = {0, 0, 0};
  size_t at = 0;
  for (int k = 0; k < 3; ++k) {
    const size_t end = k < 2 ? t.find(sep, at) : t.size();
    if (end == std::string::npos || end == at || end - at > 4) return false;
    for (size_t i = at; i < end; ++i)
      if (t[i] < '0' || t[i] > '9') return false;
    part[k] = std::strtol(t.substr(at, end - at).c_str(), nullptr, 10);
    at = end + 1;
  }
  long year = part[2];
  if (year < 80) year += 2000;
  else if (year < 100) year += 1900;
  return part[1] >= 1 && part[1] <= 12 && part[0] >= 1 && part[0] <= core::DaysInCalendarMonth(year, int(part[1]));
}

}  // namespace

std::string CusRefusal::Text() const { return core::FormatMsgId(message, arg, low, high); }

void CusRefusal::Show() const { core::MsgBoxIdWarn(message, arg, low, high); }

CusRefusal CheckCusText(const std::string& value) {
  if (value.find('\t') != std::string::npos) return {kMsgSeparator, core::CharName('\t'), "", ""};
  const size_t bad = plat::FindUndefinedCp1252(value);
  if (bad != std::string::npos) return {kMsgOutsideCodePage, core::CharName((unsigned char)value[bad]), "", ""};
  return {};
}

CusRefusal CheckCusValue(const CusFldDef& def, const std::string& value) {
  if (const CusRefusal why = CheckCusText(value)) return why;
  if (def.type == kCftString || value.empty()) return {};
  // A flag or a date as the dialog stores it: "Yes" or "No" exactly (GetBool
  // reads "yes" as No), a whole date day first.
  if (def.type == kCftFlag) {
    return value == "Yes" || value == "No" ? CusRefusal{} : CusRefusal{kMsgNotFlag, def.name, "", ""};
  }
  if (def.type == kCftDate) return IsStoredDate(value) ? CusRefusal{} : CusRefusal{kMsgNotDate, def.name, "", ""};
  double x = 0;
  return CheckNumber(def, value, x);
}

CusRefusal CheckCusBlock(int place, const std::string& block) {
  const CusPlace* defs = CusData().GetPlace(place);
  const int count = defs ? std::min(defs->count, kCusMaxFields) : 0;
  const CusFldDef text{};  // a String field
  size_t start = 0;
  for (int i = 0; start <= block.size(); ++i) {
    size_t end = block.find('\t', start);
    if (end == std::string::npos) end = block.size();
    if (count > 0 && i >= count) return {kMsgSeparator, core::CharName('\t'), "", ""};
    const CusRefusal why = CheckCusValue(i < count ? defs->defs[size_t(i)] : text, block.substr(start, end - start));
    if (why) return why;
    start = end + 1;
  }
  return {};
}

CusRefusal CheckVoucherCusValues(const CVoucher& v, CusBlockAt* at) {
  CusBlockAt where;
  CusRefusal why = CheckCusBlock(CCusData::PlaceOfVoucher(v), v.cusData);
  for (int i = 0; !why && i < v.hdr.cASplit && size_t(i) < v.lineCusData.size(); ++i)
    if ((why = CheckCusBlock(CCusData::PlaceOfASplit(v, i), v.lineCusData[size_t(i)]))) where = {1, i};
  for (int i = 0; !why && i < v.hdr.cISplit && size_t(i) < v.itemCusData.size(); ++i)
    if ((why = CheckCusBlock(CCusData::PlaceOfISplit(v, i), v.itemCusData[size_t(i)]))) where = {2, i};
  if (at) *at = where;
  return why;
}

bool CusValueFromTyped(const CusFldDef& def, const std::string& typed, std::string& out) {
  if (def.type == kCftString) {
    if (const CusRefusal why = CheckCusText(typed)) {
      why.Show();
      return false;
    }
    out = typed;
  } else if (def.type == kCftFlag) {
    out = core::EqualNoCase(core::Trim(typed), "Yes") ? "Yes" : "No";
  } else if (def.type == kCftDate) {
    const std::string t = core::Trim(typed);
    if (t.empty()) {
      out.clear();
      return true;
    }
    core::PackedDate d = core::CompanyCtx().curDate;
    if (!core::ParseDate(t.c_str(), d, 1)) return false;
    out = core::DateText(d, 1);
  } else {
    double x = 0;
    if (const CusRefusal why = CheckNumber(def, typed, x)) {
      why.Show();
      return false;
    }
    out = def.type == kCftNumber ? std::to_string(int32_t(x)) : core::AmtPlain(x, CusFieldDecimals(def.type));
  }
  return true;
}

std::string CusValueShown(const CusFldDef& def, const std::string& value) {
  if (def.type != kCftDate || value.empty()) return value;
  core::PackedDate d = core::CompanyCtx().curDate;
  return core::ParseDate(value.c_str(), d, 0, 1) ? core::DateText(d) : value;
}

}  // namespace model
