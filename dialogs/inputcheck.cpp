// Refusals of typed input.
#include "dialogs/inputcheck.h"

#include <cmath>
#include <cstdio>

#include "core/amount.h"
#include "core/msgbox.h"
#include "core/textutil.h"

namespace shell {

namespace {

// The refused text as a message names it: a long one shortened, since the
// message box wraps at spaces only and would cut it off.
std::string Quoted(const std::string& text) {
  constexpr size_t kShown = 40;
  return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

// A computed value as the field would show it: plain, with its decimals.
std::string FixedText(double value, int decimals) {
  char text[400];  // the widest double in fixed notation
  std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, value);
  return text;
}

}  // namespace

void RefuseChar(uint32_t codePoint) { core::MsgBoxIdWarn(61421, core::CharName(codePoint)); }

bool AcceptAmountText(const std::string& text, int decimals) {
  // The field shows a stored amount with its decimals: that text must read
  // back too, or the amount would reopen as 0.
  double value = 0;
  if (core::AmtTextFits(text.c_str(), decimals) && core::TextToAmt(text.c_str(), value, decimals) &&
      core::AmtTextFits(FixedText(std::fabs(value), decimals).c_str(), decimals))
    return true;
  core::MsgBoxIdWarn(61422, Quoted(text));
  return false;
}

bool AcceptAmountValue(double value, int decimals) {
  return AcceptAmountText(FixedText(value < 0 ? -value : value, decimals), decimals);
}

bool AcceptCalculatorResult(double& value, int decimals) {
  const std::string shown = FixedText(value, decimals);
  if (!std::isfinite(value)) {  // past the largest number: "inf", "-nan"
    core::MsgBoxIdWarn(61422, Quoted(shown));
    return false;
  }
  if (shown[0] == '-') {
    if (shown.find_first_of("123456789") != std::string::npos) {
      core::MsgBoxIdWarn(61423, Quoted(shown));
      return false;
    }
    value = 0;  // "-0.00": the field shows it as 0.00
  }
  return AcceptAmountValue(value, decimals);
}

bool AcceptAmountEntry(const std::string& text, int decimals) {
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) point = true;
    else if (c < '0' || c > '9') {
      core::MsgBoxIdWarn(61423, Quoted(text));
      return false;
    }
  }
  return AcceptAmountText(text, decimals);
}

}  // namespace shell
