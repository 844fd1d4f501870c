// Roundings to a step worked in whole numbers: values of up to 7 decimals
// near a tie (just below, on, just above), on a multiple and beside it,
// both signs, for the steps 0.01, 0.05, 0.5, 1 and 10 and the three modes.
// The wanted figure is counted in units of 10^-7, apart from any double, so
// every door that rounds to a step (the core, scripts, sundries, price
// lists) is checked against the same table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace step_round {

struct Case {
  std::string value;  // as typed, up to 7 decimals
  std::string step;
  int mode;           // 0 nearest, 1 up (away from zero), 2 down (toward zero)
  std::string want;   // with 2 decimals (every step here is whole paise)
  int64_t valueUnits, stepUnits, wantUnits;  // in 10^-7
};

constexpr int64_t kUnit = 10000000;  // 10^-7 per 1

// "-1.5449974" for -15449974.
inline std::string Text(int64_t units, int decimals = 7) {
  const int64_t a = units < 0 ? -units : units;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%lld.%07lld", units < 0 ? "-" : "", (long long)(a / kUnit),
                (long long)(a % kUnit));
  std::string s = buf;
  return s.substr(0, s.size() - size_t(7 - decimals));
}

// The rounding in whole numbers: |v| in whole steps, the sign put back.
inline int64_t Rounded(int64_t v, int64_t step, int mode) {
  const int64_t a = v < 0 ? -v : v;
  int64_t n = a / step;
  const int64_t rest = a % step;
  if (rest != 0 && (mode == 1 || (mode == 0 && 2 * rest >= step))) ++n;
  return v < 0 ? -n * step : n * step;
}

inline Case Make(int64_t v, int64_t step, int mode) {
  const int64_t w = Rounded(v, step, mode);
  return {Text(v), Text(step, step % 100000 == 0 ? 2 : 7), mode, Text(w, 2), v, step, w};
}

// The whole table, in a fixed order.
inline std::vector<Case> Cases() {
  const int64_t steps[] = {100000, 500000, 5000000, 10000000, 100000000};  // 0.01 0.05 0.5 1 10
  const int64_t multiples[] = {0, 1, 2, 3, 7, 30, 154, 2499, 12345};
  std::vector<Case> out;
  uint64_t seed = 0x85f00d;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t(seed >> 33);
  };
  for (int64_t s : steps) {
    for (int64_t k : multiples) {
      const int64_t base = k * s;
      // Offsets from the multiple: beside it, a half step below, on and
      // above by one and a few units of the 7th and the 6th decimal.
      const int64_t offsets[] = {0, 1, 10, s / 2 - 10, s / 2 - 1, s / 2, s / 2 + 1, s / 2 + 10,
                                 s - 1, s - 10, next() % s};
      for (int64_t off : offsets) {
        for (int sign : {1, -1}) {
          const int64_t v = sign * (base + off);
          for (int mode = 0; mode < 3; ++mode) out.push_back(Make(v, s, mode));
        }
      }
    }
  }
  // The figures of the report that found the fault.
  out.push_back(Make(15449974, 100000, 0));   // 1.5449974 to 0.01: 1.54
  out.push_back(Make(24999961, 10000000, 0)); // 2.4999961 to 1: 2
  out.push_back(Make(49960, 100000, 0));      // 0.004996 to 0.01: 0.00
  out.push_back(Make(10000040, 100000, 1));   // 1.000004 up to 0.01: 1.01
  out.push_back(Make(49999962, 10000000, 2)); // 4.9999962 down to 1: 4
  return out;
}

}  // namespace step_round
