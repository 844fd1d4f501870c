// Amounts that fall on half a paisa, shared by the tests of every door an
// amount comes through (item lines, the counter, sundries, formulas): each
// door must show and store the same figure, rounded half away from zero.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace money_ties {

// qty x rate, both as typed.
struct LineTie {
  const char* qty;
  const char* rate;
  int64_t qtyMilli;   // the quantity in thousandths
  int64_t ratePaise;  // the rate in hundredths
  const char* shown;
};
inline constexpr LineTie kLineTies[] = {
    {"0.125", "12.36", 125, 1236, "1.55"},
    {"0.5", "1.25", 500, 125, "0.63"},
    {"0.375", "12.36", 375, 1236, "4.64"},
};

// A percentage of a base: pct in hundredths of a percent, base in paise.
struct PctTie {
  const char* pct;
  int64_t pctHundredths;
  int64_t basePaise;
  const char* shown;
};
inline constexpr PctTie kPctTies[] = {
    {"5", 500, 1250, "0.63"},
    {"12.5", 1250, 100, "0.13"},
    {"12.5", 1250, 500, "0.63"},
    {"12.5", 1250, 1236, "1.55"},
};

// A formula over the items' total: the exact result as num / den paise.
struct FormulaTie {
  const char* formula;
  int64_t basePaise;
  int64_t num, den;  // the result is basePaise x num / den paise
  const char* shown;
};
inline constexpr FormulaTie kFormulaTies[] = {
    {"spTotal/8", 500, 1, 8, "0.63"},
    {"spTotal*0.125", 1236, 1, 8, "1.55"},
    {"spTotal*0.05", 1250, 1, 20, "0.63"},
};

// Paise of the exact fraction num / den paise, half away from zero: the
// rounding worked in whole numbers, apart from any double.
inline int64_t HalfUp(int64_t num, int64_t den) { return (2 * num + den) / (2 * den); }
inline int64_t LinePaise(const LineTie& t) { return HalfUp(t.qtyMilli * t.ratePaise, 1000); }
inline int64_t PctPaise(const PctTie& t) { return HalfUp(t.pctHundredths * t.basePaise, 10000); }
inline int64_t FormulaPaise(const FormulaTie& t) { return HalfUp(t.basePaise * t.num, t.den); }

// "1.55" for 155 paise.
inline std::string PaiseText(int64_t paise) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(paise / 100),
                static_cast<long long>(paise % 100));
  return text;
}

}  // namespace money_ties
