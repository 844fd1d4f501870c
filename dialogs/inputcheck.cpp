// Refusals of typed input.
#include "dialogs/inputcheck.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/values/amount.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"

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

bool ReadShownAmount(const std::string& text, bool sided, std::string& plain, char& side) {
  plain.clear();
  side = 0;
  // Blanks around a copied cell (amounts are shown right-aligned) are no part of it.
  std::string number = core::Trim(text);
  // The signed form of the reports, "(-)2,43,840.00", is a credit.
  if (sided && number.rfind("(-)", 0) == 0) {
    side = 'C';
    number.erase(0, 3);
    if (number.empty()) return false;
  }
  if (sided && !side && number.size() >= 2) {
    const std::string tail = number.substr(number.size() - 2);
    if (core::EqualNoCase(tail, "Dr") || core::EqualNoCase(tail, "Cr")) {
      side = char(std::toupper(static_cast<unsigned char>(tail[0])));
      number.resize(number.size() - 2);
      while (!number.empty() && number.back() == ' ') number.pop_back();
      if (number.empty()) return false;
    }
  }
  const size_t point = number.find('.');
  const std::string whole = number.substr(0, point);
  const std::string fraction = point == std::string::npos ? std::string() : number.substr(point + 1);
  auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
  if (!digits(fraction)) return false;
  // The groups of the whole part, last first: one group is plain digits.
  std::vector<std::string> groups(1);
  for (auto c = whole.rbegin(); c != whole.rend(); ++c) {
    if (*c == ',') groups.emplace_back();
    else groups.back().insert(groups.back().begin(), *c);
  }
  for (const std::string& g : groups)
    if (!digits(g)) return false;
  if (groups.size() > 1) {
    // The leading group 1-3 digits (1-2 under lakh grouping), the last 3,
    // those between all 3 or all 2.
    const size_t lead = groups.back().size(), between = groups.size() > 2 ? groups[1].size() : 0;
    if (groups[0].size() != 3 || lead < 1 || lead > 3) return false;
    for (size_t i = 1; i + 1 < groups.size(); ++i)
      if (groups[i].size() != between || (between != 2 && between != 3)) return false;
    if (between == 2 && lead > 2) return false;
  }
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) plain += *g;
  if (point != std::string::npos) plain += "." + fraction;
  return true;
}

bool AcceptAmountEntry(const std::string& text, int decimals, bool sided, std::string& plain, char& side) {
  if (!ReadShownAmount(text, sided, plain, side)) {
    core::MsgBoxIdWarn(61423, Quoted(text));
    return false;
  }
  return AcceptAmountText(plain, decimals);
}

}  // namespace shell
