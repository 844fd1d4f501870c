// Roundings worked on the decimal value an amount stands for, in whole
// numbers: to a step, a product to D decimals, a sum, and amounts as counts
// of their last decimal.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/values/amount.h"

namespace core {

namespace {

using U128 = unsigned __int128;

// |value| = m x 10^e, m without trailing zeros (e 0 for a zero).
struct Decimal {
  U128 m = 0;
  int e = 0;
};

int DigitCount(U128 m) {
  int n = 0;
  while (m > 0) {
    m /= 10;
    ++n;
  }
  return n;
}

void Strip(Decimal& d) {
  if (d.m == 0) {
    d.e = 0;
    return;
  }
  while (d.m % 10 == 0) {
    d.m /= 10;
    ++d.e;
  }
}

// m x 10^k, false when it would pass 38 digits.
bool Scale(U128 m, int k, U128& out) {
  if (m == 0) {
    out = 0;
    return true;
  }
  if (k < 0 || DigitCount(m) + k > 38) return false;
  for (int i = 0; i < k; ++i) m *= 10;
  out = m;
  return true;
}

// |x| read as RoundDec reads it: its 15 significant digits. `last` is the
// place of the 15th digit (10^last), before trailing zeros are dropped.
Decimal Read15(double x, int& last) {
  char e[40];
  // "d.dddddddddddddde+XX"
  const auto r = std::to_chars(e, e + sizeof e, std::fabs(x), std::chars_format::scientific, 14);
  Decimal d;
  d.m = U128(e[0] - '0');
  for (int k = 2; k < 16; ++k) d.m = d.m * 10 + U128(e[k] - '0');
  int exp = 0;
  for (const char* p = e + 18; p < r.ptr; ++p) exp = exp * 10 + (*p - '0');
  d.e = (e[17] == '-' ? -exp : exp) - 14;
  last = d.e;
  Strip(d);
  return d;
}

// |x| as the shortest decimal that reads back as x (at most 17 digits): the
// figure typed or worked to, without the binary value's tail.
Decimal ReadShortest(double x) {
  char text[40];
  const auto r = std::to_chars(text, text + sizeof text - 1, std::fabs(x), std::chars_format::scientific);
  *r.ptr = 0;  // "d.ddde+XX", its exponent read up to here
  Decimal d;
  int fraction = 0;
  bool point = false;
  const char* p = text;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    d.m = d.m * 10 + U128(*p - '0');
    if (point) ++fraction;
  }
  d.e = (p < r.ptr ? std::atoi(p + 1) : 0) - fraction;
  Strip(d);
  return d;
}

// The double of the decimal value m x 10^e.
double ToDouble(U128 m, int e) {
  static constexpr double kPow[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (m < (U128(1) << 53) && e >= -22 && e <= 22) {
    const double v = double(uint64_t(m));
    return e < 0 ? v / kPow[-e] : v * kPow[e];
  }
  char digits[48];
  int n = 0;
  do {
    digits[n++] = char('0' + int(m % 10));
    m /= 10;
  } while (m > 0);
  char text[64];
  int o = 0;
  while (n > 0) text[o++] = digits[--n];
  std::snprintf(text + o, sizeof text - size_t(o), "e%d", e);
  return std::strtod(text, nullptr);
}

enum class Dir { Nearest, Up, Down };

// The decimals Up and Down take as meant; those past them are the noise of
// binary arithmetic.
constexpr int kNoiseDecimals = 9;

// Beyond 38 digits: the value is so many steps that its few fraction bits
// decide nothing a step could see, and the quotient rounds directly.
double RoundFar(double ax, double step, Dir dir) {
  const double q = ax / step;
  switch (dir) {
    case Dir::Nearest: return std::floor(q + 0.5) * step;
    case Dir::Up: return std::ceil(q) * step;
    default: return std::floor(q) * step;
  }
}

// |x| rounded to a whole number of steps, the sign put back: Nearest half
// away from zero, Up away from zero, Down toward zero. The value is the
// decimal one RoundDec reads (15 significant digits); a value whose 15
// digits end above the step's last digit is taken as its shortest decimal
// that reads back as the same double. A step below 0.00001 leaves x.
double RoundStep(double x, double step, Dir dir) {
  if (!std::isfinite(x) || !std::isfinite(step) || x == 0) return x;
  int last;
  const Decimal s = Read15(step, last);
  if (s.m == 0 || DigitCount(s.m) + s.e <= -5) return x;
  Decimal v = Read15(x, last);
  // 15 digits that end above the step's last digit cannot tell where the
  // rest below it lies: the shortest decimal that reads back as x does.
  // 15 digits that end at it are the figure, as RoundDec takes them
  // (1847867609779.74, whose binary value lies a hair below).
  if (last > s.e) v = ReadShortest(x);
  // Up and Down would turn the noise of binary arithmetic into a whole
  // step (0.11 computed as 100000.11 - 100000 reads 0.110000000000582):
  // digits past the 9th decimal are rounded off first. Nearest needs no
  // such care, as noise never reaches a tie that matters.
  if (dir != Dir::Nearest && v.e < -kNoiseDecimals) {
    const int drop = -kNoiseDecimals - v.e;
    U128 p;
    if (!Scale(1, drop, p)) return 0;
    v.m = (v.m + p / 2) / p;
    v.e = -kNoiseDecimals;
    Strip(v);
    if (v.m == 0) return 0;
  }
  const int c = v.e < s.e ? v.e : s.e;
  U128 value, unit;
  if (!Scale(v.m, v.e - c, value)) {
    const double out = RoundFar(std::fabs(x), std::fabs(step), dir);
    return x < 0 ? -out : out;
  }
  U128 n = 0, rest = value;
  bool half = false;  // rest at least half a step
  if (Scale(s.m, s.e - c, unit)) {
    n = value / unit;
    rest = value % unit;
    half = rest >= unit - rest;
  }
  if (rest != 0 && (dir == Dir::Up || (dir == Dir::Nearest && half))) ++n;
  if (n == 0) return 0;
  const double out = ToDouble(n * s.m, s.e);
  return x < 0 ? -out : out;
}

}  // namespace

double RoundNearest(double x, double step) { return RoundStep(x, step, Dir::Nearest); }
double RoundUp(double x, double step) { return RoundStep(x, step, Dir::Up); }
double RoundDown(double x, double step) { return RoundStep(x, step, Dir::Down); }

double RoundProduct(double a, double b, int decimals) {
  const int d = decimals < 0 ? 0 : decimals > 4 ? 4 : decimals;
  if (!std::isfinite(a) || !std::isfinite(b)) return 0;
  int last;
  const Decimal x = Read15(a, last), y = Read15(b, last);
  const U128 m = x.m * y.m;  // at most 30 digits
  const int e = x.e + y.e;
  if (m == 0) return 0;
  U128 units;
  if (e >= -d) {
    // Already on D decimals; too many digits for a whole count is far past
    // any amount, worked as a double.
    if (!Scale(m, e + d, units)) return RoundDec(a * b, d);
  } else {
    const int k = -d - e;
    if (k > 31) return 0;  // below half of the last decimal
    U128 p;
    Scale(1, k, p);
    units = m / p;
    const U128 rest = m % p;
    if (rest >= p - rest) ++units;
  }
  if (units == 0) return 0;
  const double out = ToDouble(units, -d);
  return (a < 0) != (b < 0) ? -out : out;
}

namespace {
// m x 10^e with the sign, cut toward zero to 15 significant digits.
double Cut15(U128 m, int e, bool negative) {
  if (m == 0) return 0;
  while (DigitCount(m) > 15) {
    m /= 10;
    ++e;
  }
  Decimal d{m, e};
  Strip(d);
  const double out = ToDouble(d.m, d.e);
  return negative ? -out : out;
}
}  // namespace

double ExactProduct(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return 0;
  int last;
  const Decimal x = Read15(a, last), y = Read15(b, last);
  return Cut15(x.m * y.m, x.e + y.e, (a < 0) != (b < 0));
}

namespace {

constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};
constexpr double kPow10d[] = {1, 10, 100, 1000, 10000};

// x as units / 10^decimals, |units| below 10^15, decimals up to 4; false
// for any other x. Such an x is the double nearest the figure, and its 15
// digits read that figure again. Below 10^11 every such figure is one of 4
// decimals: one product and one quotient tell.
bool FewDecimals(double x, int64_t& units, int& decimals) {
  const int from = std::fabs(x) < 1e11 ? 4 : 0;
  for (int d = from; d < 5; ++d) {
    const double y = x * kPow10d[d];
    if (!(std::fabs(y) < 1e15)) return false;
    const int64_t u = int64_t(y + (y < 0 ? -0.5 : 0.5));  // the nearest whole number
    if (u < 1000000000000000 && u > -1000000000000000 && double(u) / kPow10d[d] == x) {
      units = u;
      decimals = d;
      return true;
    }
  }
  return false;
}

// The sum of two figures of at most 4 decimals in int64, the double nearest
// it, as the long way gives it; false where it needs the long way.
bool FastSum(double a, double b, double& out) {
  int64_t ua, ub;
  int da, db;
  if (!FewDecimals(a, ua, da) || !FewDecimals(b, ub, db)) return false;
  const int d = da > db ? da : db;
  // Each scaled below 2^61, so the sum cannot overflow.
  constexpr int64_t kLimit = int64_t(1) << 61;
  if (std::llabs(ua) > kLimit / kPow10[d - da] || std::llabs(ub) > kLimit / kPow10[d - db]) return false;
  const int64_t r = ua * kPow10[d - da] + ub * kPow10[d - db];
  if (r > (int64_t(1) << 53) || r < -(int64_t(1) << 53)) return false;
  out = r == 0 ? 0.0 : double(r) / kPow10d[d];
  return true;
}

}  // namespace

double ExactSum(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return a + b;
  if (a == 0) return b;
  if (b == 0) return a;
  double fast;
  if (FastSum(a, b, fast)) return fast;
  int last;
  const Decimal x = Read15(a, last), y = Read15(b, last);
  const int c = x.e < y.e ? x.e : y.e;
  U128 mx, my;
  // Exponents too far apart for 38 digits: the smaller lies far below the
  // larger's last digit, where the binary sum is as good.
  if (!Scale(x.m, x.e - c, mx) || !Scale(y.m, y.e - c, my)) return a + b;
  const bool na = a < 0, nb = b < 0;
  U128 m;
  bool negative;
  if (na == nb) {
    m = mx + my;
    negative = na;
  } else if (mx >= my) {
    m = mx - my;
    negative = na;
  } else {
    m = my - mx;
    negative = nb;
  }
  if (m == 0) return 0;
  const double out = ToDouble(m, c);
  return negative ? -out : out;
}

double ExactDifference(double a, double b) { return ExactSum(a, -b); }

double ExactDecimal(__int128 units, int decimals) {
  const bool negative = units < 0;
  return Cut15(negative ? U128(-units) : U128(units), -decimals, negative);
}

int64_t AmtUnits(double x, int decimals) {
  static constexpr double kPow[] = {1, 10, 100, 1000, 10000};
  const int d = decimals < 0 ? 0 : decimals > 4 ? 4 : decimals;
  const double u = RoundDec(x, d) * kPow[d];
  return std::fabs(u) < 9e18 ? std::llround(u) : 0;
}

double UnitsAmt(int64_t units, int decimals) {
  static constexpr double kPow[] = {1, 10, 100, 1000, 10000};
  const int d = decimals < 0 ? 0 : decimals > 4 ? 4 : decimals;
  return units == 0 ? 0.0 : double(units) / kPow[d];
}

}  // namespace core
