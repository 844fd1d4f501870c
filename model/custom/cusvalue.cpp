// Typed custom-field text turned into its stored form.
#include "model/custom/cusvalue.h"

#include "core/amount.h"
#include "core/company_context.h"
#include "core/date.h"
#include "core/textutil.h"

namespace model {

int CusFieldDecimals(int32_t type) {
  if (type == kCftAmount) return core::CompanyCtx().decimals;
  if (type == kCftNumber) return 0;
  if (type >= kCftAmtDig0 && type <= kCftAmtDig4) return type - kCftAmtDig0;
  return -1;
}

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
  } else if (def.type == kCftNumber) {
    double x = 0;
    core::TextToAmt(typed.c_str(), x, 0);
    out = std::to_string(int32_t(x));
  } else {
    const int dec = CusFieldDecimals(def.type);
    double x = 0;
    core::TextToAmt(typed.c_str(), x, dec);
    out = core::AmtPlain(x, dec);
  }
  return true;
}

std::string CusValueShown(const CusFldDef& def, const std::string& value) {
  if (def.type != kCftDate || value.empty()) return value;
  core::PackedDate d = core::CompanyCtx().curDate;
  return core::ParseDate(value.c_str(), d, 0, 1) ? core::DateText(d) : value;
}

}  // namespace model
