// Refusals of typed input.
#include "dialogs/inputcheck.h"

#include <cstdio>

#include "core/amount.h"
#include "core/msgbox.h"
#include "core/textutil.h"

namespace shell {

void RefuseChar(uint32_t codePoint) { core::MsgBoxIdWarn(61421, core::CharName(codePoint)); }

bool AcceptAmountText(const std::string& text, int decimals) {
  if (core::AmtTextFits(text.c_str(), decimals)) return true;
  core::MsgBoxIdWarn(61422, text);
  return false;
}

bool AcceptAmountValue(double value, int decimals) {
  char text[400];  // the widest double in fixed notation
  std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, value < 0 ? -value : value);
  return AcceptAmountText(text, decimals);
}

}  // namespace shell
