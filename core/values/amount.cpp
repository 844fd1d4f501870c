// Amount comparison, rounding, texts and reading.
#include "core/values/amount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/values/company_context.h"
#include "core/host/errinfo.h"

namespace core {

namespace {

constexpr double kTolerance[] = {0.1, 0.01, 0.001, 0.0001, 0.00001};
constexpr double kTooBig[] = {1e16, 999999999999999.0, 99999999999999.0, 9999999999999.0, 999999999999.0};

int ClampDec(int d) { return d < 0 ? 0 : d > 4 ? 4 : d; }

// Room for the widest amount text: 17 digits, 5 separators, sign, point,
// 4 decimals, "(-)" and " Dr", with plenty to spare.
constexpr size_t kTextCap = 64;

// Writes `v` with D decimals, its integer digits grouped, right-aligned in
// at least `width` characters. With `keepSign` a minus sign stands before the
// first digit; otherwise the magnitude is written.
void FormatAmount(char* out, double v, int d, int width, bool keepSign) {
  char work[kTextCap];
  // Shown as it rounds when stored: the one rounding of money.
  v = RoundDec(v, d);
  std::snprintf(work, sizeof work, "%.*f", d, keepSign ? v : std::fabs(v));
  const char* p = work;
  bool minus = false;
  if (*p == '-') {
    minus = true;
    ++p;
  }
  const char* point = std::strchr(p, '.');
  size_t intLen = point ? static_cast<size_t>(point - p) : std::strlen(p);
  bool intl = CompanyCtx().amtInMillions;
  // Build right to left in a scratch buffer.
  char rev[kTextCap];
  size_t n = 0;
  if (point) {
    for (size_t i = std::strlen(point); i-- > 0;) rev[n++] = point[i];
  }
  for (size_t k = 1; k <= intLen; ++k) {
    rev[n++] = p[intLen - k];
    bool more = k < intLen;
    bool sep = intl ? (k == 3 || k == 6 || k == 9 || k == 12) : (k == 3 || k == 5 || k == 7 || k == 9);
    if (sep && more) rev[n++] = ',';
  }
  if (minus) rev[n++] = '-';
  size_t pad = n < static_cast<size_t>(width) ? static_cast<size_t>(width) - n : 0;
  size_t o = 0;
  for (size_t i = 0; i < pad; ++i) out[o++] = ' ';
  while (n > 0) out[o++] = rev[--n];
  out[o] = 0;
}

}  // namespace

double AmtTolerance(int decimals) { return kTolerance[ClampDec(decimals)]; }
double AmtTooBig(int decimals) { return kTooBig[ClampDec(decimals)]; }

int AmtEq(double a, double b, int decimals) {
  if (std::isnan(a) || std::isnan(b)) return 1;
  return std::fabs(a - b) < AmtTolerance(decimals) ? 1 : 0;
}
int AmtLt(double a, double b, int decimals) { return a < b && !AmtEq(a, b, decimals) ? 1 : 0; }
int AmtGt(double a, double b, int decimals) { return a > b && !AmtEq(a, b, decimals) ? 1 : 0; }
int AmtCompare(double a, double b, int decimals) {
  if (AmtEq(a, b, decimals)) return 0;
  return a < b ? -1 : 1;
}
double AbsAmt(double x) { return std::fabs(x); }

double RoundAmt(int mode, double x, double step) {
  switch (mode) {
    case 0:
      return RoundNearest(x, step);
    case 1:
      return RoundUp(x, step);
    case 2:
      return RoundDown(x, step);
    default:
      return x;
  }
}

// The one rounding of money: half away from zero on the decimal value the
// double stands for. A double holds 15 significant decimal digits exactly,
// so x is first written with 15 significant digits; that text is the decimal
// value (1.545 and the product 0.125 x 12.36, 1.54499999999999993 in binary,
// both read "1.54500000000000"), and its digits are rounded half away from
// zero at D decimals. Rounding the binary value itself would take a tie
// that is a hair below in binary down, and an exact binary tie to even.
double RoundDec(double x, int decimals) {
  if (!std::isfinite(x)) return 0;
  const int d = ClampDec(decimals);
  static constexpr double kPow[] = {1, 10, 100, 1000, 10000};
  // Most amounts are already on D decimals: x is the double nearest some
  // u / 10^D with |u| < 10^15, whose 15 digits are u, so it is kept as it is.
  // One product and one quotient tell, where the long way prints the value.
  // A zero goes the long way, which gives +0.
  if (x != 0) {
    const double u = std::nearbyint(x * kPow[d]);
    if (std::fabs(u) < 1e15 && u / kPow[d] == x) return x;
  }
  char e[40];
  std::snprintf(e, sizeof e, "%.14e", std::fabs(x));  // "d.dddddddddddddde+XX"
  char digits[15];
  digits[0] = e[0];
  std::memcpy(digits + 1, e + 2, 14);
  const int exp = std::atoi(std::strchr(e, 'e') + 1);
  // Digit k stands for 10^(exp - k); the last one kept stands for 10^-d.
  const int kept = exp + d + 1;
  if (kept > 15) {
    // Every digit of the value is kept: it only needs to be a value of D
    // decimals in binary, which is past the digits a double holds.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", d, x);
    return std::strtod(buf, nullptr);
  }
  if (kept < 0) return 0;  // below half of the last decimal
  int64_t units = 0;
  for (int k = 0; k < kept; ++k) units = units * 10 + (digits[k] - '0');
  if (kept < 15 && digits[kept] >= '5') ++units;
  if (units == 0) return 0;
  const double out = static_cast<double>(units) / kPow[d];
  return x < 0 ? -out : out;
}

const char* AmtText(double x, int decimals) {
  thread_local char buf[kTextCap];
  int d = ClampDec(decimals);
  if (!(std::fabs(x) <= AmtTooBig(d))) return "Too big";
  FormatAmount(buf, x, d, 18, false);
  return buf;
}

const char* AmtTextSigned(double x, int decimals) {
  thread_local char buf[kTextCap];
  int d = ClampDec(decimals);
  if (!(std::fabs(x) <= AmtTooBig(d))) return "Too big";
  char text[kTextCap];
  FormatAmount(text, x, d, 21, false);
  if (x < 0) {
    size_t blanks = std::strspn(text, " ");
    if (blanks >= 3) {
      std::memcpy(text + blanks - 3, "(-)", 3);
      std::snprintf(buf, sizeof buf, "%s", text);
    } else {
      // Too wide for the field: the sign is never dropped.
      std::snprintf(buf, sizeof buf, "(-)%s", text + blanks);
    }
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%s", text);
  return buf;
}

const char* AmtTextRaw(double x, int decimals) {
  thread_local char buf[kTextCap];
  int d = ClampDec(decimals);
  if (std::isnan(x) || x > AmtTooBig(d) || x < -1e18) return "Too big";
  FormatAmount(buf, x, d, 18, true);
  return buf;
}

const char* AmtTextDrCr(double x, int decimals) {
  thread_local char buf[kTextCap];
  int d = ClampDec(decimals);
  if (!(std::fabs(x) <= AmtTooBig(d))) return "Too big";
  FormatAmount(buf, x, d, 18, false);
  std::strcat(buf, x >= 0 ? " Dr" : " Cr");
  return buf;
}

const char* AmtPlain(double x, int decimals) {
  thread_local char buf[kTextCap];
  int d = ClampDec(decimals);
  if (!(std::fabs(x) <= AmtTooBig(d))) return "Too big";
  std::snprintf(buf, sizeof buf, "%.*f", d, RoundDec(x, d));
  return buf;
}

// The value of an amount text, false when it is too long or too big.
static bool ReadAmtText(const char* text, double& out, int decimals) {
  int d = ClampDec(decimals);
  out = 0;
  if (!text) return true;
  char work[32];
  size_t len = std::strlen(text);
  const char* point = std::strchr(text, '.');
  if (point) len = std::min(len, static_cast<size_t>(point - text) + 1 + static_cast<size_t>(d));
  if (len >= 16) return false;
  std::memcpy(work, text, len);
  work[len] = 0;
  double x = RoundDec(std::strtod(work, nullptr), d);
  if (std::fabs(x) > AmtTooBig(d)) return false;
  out = x;
  return true;
}

int TextToAmt(const char* text, double& out, int decimals) {
  ReadAmtText(text, out, decimals);
  return 1;
}

int AmtTextFits(const char* text, int decimals) {
  double unused = 0;
  return ReadAmtText(text, unused, decimals) ? 1 : 0;
}

int CheckAmt(double x, const char* what) {
  if (std::isnan(x) || std::fabs(x) > kAmtRecordLimit) {
    SetErrInfo("%s %s", "Bad Amt", what ? what : "");
    return 0;
  }
  return 1;
}

int IsAmtOk(double x) { return std::fabs(x) < kAmtRecordLimit ? 1 : 0; }

}  // namespace core
