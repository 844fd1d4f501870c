// Typed custom-field text turned into its stored form.
#include "model/custom/cusvalue.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/amount.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/msgbox.h"
#include "core/textutil.h"

namespace model {

int CusFieldDecimals(int32_t type) {
  if (type == kCftAmount) return core::CompanyCtx().decimals;
  if (type == kCftNumber) return 0;
  if (type >= kCftAmtDig0 && type <= kCftAmtDig4) return type - kCftAmtDig0;
  return -1;
}

namespace {

constexpr int kMsgNotNumber = 61451, kMsgOutOfRange = 61452;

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

}  // namespace

bool CusValueFromTyped(const CusFldDef& def, const std::string& typed, std::string& out) {
  if (def.type == kCftString) {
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
    const int dec = CusFieldDecimals(def.type);
    double x = 0;
    if (!core::Trim(typed).empty() && !ReadTypedNumber(typed, dec, x)) {
      core::MsgBoxIdWarn(kMsgNotNumber, def.name);
      return false;
    }
    if (def.type == kCftNumber) {
      if (x < double(INT32_MIN) || x > double(INT32_MAX)) {
        core::MsgBoxIdWarn(kMsgOutOfRange, def.name, "-2147483648", "2147483647");
        return false;
      }
      out = std::to_string(int32_t(x));
    } else {
      if (std::fabs(x) > core::kAmtRecordLimit) {
        core::MsgBoxIdWarn(kMsgOutOfRange, def.name, "-999999999999", "999999999999");
        return false;
      }
      out = core::AmtPlain(x, dec);
    }
  }
  return true;
}

std::string CusValueShown(const CusFldDef& def, const std::string& value) {
  if (def.type != kCftDate || value.empty()) return value;
  core::PackedDate d = core::CompanyCtx().curDate;
  return core::ParseDate(value.c_str(), d, 0, 1) ? core::DateText(d) : value;
}

}  // namespace model
