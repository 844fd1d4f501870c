// Sums and differences of large figures worked in whole numbers, then
// rounded to a step: operands of 2 to 6 decimals up to 10^12 (at most 15
// digits, as a double holds them), pairs a paisa or a few units apart, equal
// pairs and pairs far apart, both orders; each result rounded to 0.01, 0.05
// and 1 by the three modes. The wanted figures are counted in units of the
// operands' last decimal, apart from any double, so the core, a script and a
// sundry formula are checked against the same table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace large_sum {

struct Case {
  std::string a, b;   // as typed, positive, with `decimals` decimals
  char op;            // '+' or '-'
  int decimals;
  std::string exact;  // a op b
  std::string step;   // "0.01", "0.05" or "1"
  int mode;           // 0 nearest, 1 up (away from zero), 2 down (toward zero)
  std::string want;   // the exact result rounded to the step, 2 decimals
  std::string off;    // want - exact, with `decimals` decimals
};

inline int64_t Pow10(int k) {
  int64_t p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

// "-12.345" for units -12345 at 3 decimals.
inline std::string Text(int64_t units, int decimals) {
  const int64_t a = units < 0 ? -units : units, p = Pow10(decimals);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%lld.%0*lld", units < 0 ? "-" : "", (long long)(a / p), decimals,
                (long long)(a % p));
  return buf;
}

// |v| in whole steps, the sign put back.
inline int64_t Rounded(int64_t v, int64_t step, int mode) {
  const int64_t a = v < 0 ? -v : v;
  int64_t n = a / step;
  const int64_t rest = a % step;
  if (rest != 0 && (mode == 1 || (mode == 0 && 2 * rest >= step))) ++n;
  return v < 0 ? -n * step : n * step;
}

inline void Add(std::vector<Case>& out, int64_t a, int64_t b, int k) {
  for (char op : {'-', '+'}) {
    const int64_t r = op == '-' ? a - b : a + b;
    // 0.01, 0.05 and 1 in units of 10^-k.
    const int64_t steps[] = {Pow10(k - 2), 5 * Pow10(k - 2), Pow10(k)};
    const char* stepText[] = {"0.01", "0.05", "1"};
    for (int s = 0; s < 3; ++s)
      for (int mode = 0; mode < 3; ++mode) {
        const int64_t w = Rounded(r, steps[s], mode);
        out.push_back({Text(a, k), Text(b, k), op, k, Text(r, k), stepText[s], mode, Text(w / Pow10(k - 2), 2),
                       Text(w - r, k)});
      }
  }
}

// The whole table, in a fixed order.
inline std::vector<Case> Cases() {
  std::vector<Case> out;
  uint64_t seed = 0x85a11d;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t(seed >> 11);
  };
  // The figures of the report that found the fault: 0.11 rounded up to 0.12.
  Add(out, 100000000011, 100000000000, 2);
  const int64_t magnitudes[] = {1000, 1000000, 1000000000, 1000000000000};
  for (int64_t m : magnitudes) {
    for (int k = 2; k <= 6; ++k) {
      // At most 15 digits in an operand and in a sum.
      int64_t top = m * Pow10(k);
      if (top > 400000000000000) top = 400000000000000;
      for (int i = 0; i < 10; ++i) {
        const int64_t a = top / 2 + next() % (top / 2);
        int64_t gap;
        switch (i % 5) {
          case 0: gap = 0; break;                              // equal
          case 1: gap = next() % Pow10(k - 1); break;          // under a tenth
          case 2: gap = Pow10(k - 2) * (next() % 1000); break; // whole paise
          case 3: gap = next() % (Pow10(k) * 50); break;       // up to 50
          default: gap = next() % a; break;                    // far apart
        }
        if (i % 2 == 0) Add(out, a, a - gap, k);
        else Add(out, a - gap, a, k);
      }
    }
  }
  return out;
}

}  // namespace large_sum
