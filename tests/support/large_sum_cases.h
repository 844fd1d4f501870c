// Sums and differences of large figures worked in whole numbers, then
// rounded to a step: operands of 2 to 6 decimals up to 10^12 (at most 15
// digits, as a double holds them), pairs a paisa or a few units apart, equal
// pairs and pairs far apart, both orders; each result rounded to 0.01, 0.05,
// 0.5, 1 and 10 by the three modes. The wanted figures are counted in units of the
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
  std::string step;   // "0.01", "0.05", "0.5", "1" or "10"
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
    // The steps in units of 10^-k.
    const int64_t steps[] = {Pow10(k - 2), 5 * Pow10(k - 2), 5 * Pow10(k - 1), Pow10(k), Pow10(k + 1)};
    const char* stepText[] = {"0.01", "0.05", "0.5", "1", "10"};
    for (int s = 0; s < 5; ++s)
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

// A product or a quotient, then a difference: a op k - b, the product or
// quotient exact at 15 digits or fewer, whose binary value carries a tail
// past them (82069.54 * 5.25 is 430865.08499999996 in binary).
struct ScaledCase {
  std::string a, k;
  char op;  // '*' or '/'
  std::string b;
  std::string step;  // as in Case
  int mode;          // as in Case
  std::string want;  // a op k - b rounded to the step, 2 decimals
};

// r: the exact a op k - b in units of 10^-rk (rk 2 or 4).
inline void AddScaled(std::vector<ScaledCase>& out, const std::string& a, const std::string& k, char op,
                      const std::string& b, int64_t r, int rk) {
  const int64_t steps[] = {Pow10(rk - 2), 5 * Pow10(rk - 2), 5 * Pow10(rk - 1), Pow10(rk), Pow10(rk + 1)};
  const char* stepText[] = {"0.01", "0.05", "0.5", "1", "10"};
  for (int s = 0; s < 5; ++s)
    for (int mode = 0; mode < 3; ++mode)
      out.push_back({a, k, op, b, stepText[s], mode, Text(Rounded(r, steps[s], mode) / Pow10(rk - 2), 2)});
}

// The whole table of products and quotients, in a fixed order.
inline std::vector<ScaledCase> ScaledCases() {
  std::vector<ScaledCase> out;
  uint64_t seed = 0x85a2;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t(seed >> 11);
  };
  // The figures of the report: 0.085 rounded to 0.08, 0.5 to 0 and a
  // quotient's exact 0 rounded up to 0.01.
  AddScaled(out, "82069.54", "5.25", '*', "430865.00", 850, 4);
  AddScaled(out, "584.81", "50", '*', "29240.00", 50, 2);
  AddScaled(out, "227672364.96", "3", '/', "75890788.32", 0, 2);
  // The difference lies within a few units either side of zero, often on a
  // tie of the step (gaps that are whole halves).
  auto gap = [&next](int64_t half) {
    const int64_t g = next() % 4 == 0 ? half * (1 + 2 * (next() % 3)) : next() % (4 * half);
    return next() % 2 == 0 ? g : -g;
  };
  for (int i = 0; i < 100; ++i) {
    // a (2 decimals, up to 10^9) x k (whole, 2 to 99) - b.
    const int64_t a = 10000 + next() % 100000000000, k = 2 + next() % 98, r = gap(50);
    AddScaled(out, Text(a, 2), std::to_string(k), '*', Text(a * k - r, 2), r, 2);
  }
  for (int i = 0; i < 100; ++i) {
    // a (2 decimals, up to 10^8) x k (2 decimals, 1.01 to 99.99) - b, the
    // product exact at 4 decimals.
    const int64_t a = 10000 + next() % 10000000000, k = 101 + next() % 9899;
    const int64_t p = a * k, b = p / 100 - gap(50);
    AddScaled(out, Text(a, 2), Text(k, 2), '*', Text(b, 2), p - b * 100, 4);
  }
  for (int i = 0; i < 100; ++i) {
    // p / k - b, p = a x k (2 decimals, up to 10^12), so p / k is a.
    const int64_t a = 10000 + next() % 1000000000000, k = 2 + next() % 98, r = gap(50);
    AddScaled(out, Text(a * k, 2), std::to_string(k), '/', Text(a - r, 2), r, 2);
  }
  return out;
}

}  // namespace large_sum
