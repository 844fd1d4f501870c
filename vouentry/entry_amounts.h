// Amounts and texts as the entry windows show them: the company's
// decimals, no blanks around.
#pragma once

#include <string>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"

namespace vouentry {

inline int Dec() { return core::CompanyCtx().decimals; }
inline std::string Amt(double x) { return core::Trim(core::AmtText(x, Dec())); }
inline std::string DrCr(double x) { return core::Trim(core::AmtTextDrCr(x, Dec())); }
inline int CompareAmt(double a, double b) { return core::AmtCompare(a, b, Dec()); }
inline std::string Trimmed(const char* text) { return core::Trim(std::string(text)); }

}  // namespace vouentry
