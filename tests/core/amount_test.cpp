// Amount comparison, rounding, texts, words and reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/store/recfile.h"
#include "tests/support/large_sum_cases.h"
#include "tests/support/step_round_cases.h"

namespace {

// Each test starts from a fresh company context (Indian grouping, "Rs.").
class AmountTest : public ::testing::Test {
 protected:
  void SetUp() override { core::CompanyCtx() = core::CompanyContext{}; }
  void TearDown() override { core::CompanyCtx() = core::CompanyContext{}; }
};

TEST_F(AmountTest, ComparisonUsesTheToleranceOfTheDecimals) {
  // The tolerance is a tenth of the last decimal: amounts one unit of the
  // last decimal apart always differ, whatever the binary noise.
  EXPECT_TRUE(core::AmtEq(1.0004, 1.0, 2));
  EXPECT_FALSE(core::AmtEq(1.004, 1.0, 2));
  EXPECT_FALSE(core::AmtEq(1.01, 1.0, 2));
  EXPECT_FALSE(core::AmtEq(2.01, 2.0, 2));  // 0.00999999999999979 apart in binary
  EXPECT_TRUE(core::AmtEq(1.04, 1.0, 0));
  EXPECT_FALSE(core::AmtEq(1.00002, 1.0, 4));
  EXPECT_TRUE(core::AmtEq(NAN, 5.0, 2));
  EXPECT_FALSE(core::AmtLt(0.9999, 1.0, 2));
  EXPECT_TRUE(core::AmtLt(0.98, 1.0, 2));
  EXPECT_FALSE(core::AmtGt(1.0001, 1.0, 2));
  EXPECT_TRUE(core::AmtGt(1.02, 1.0, 2));
  EXPECT_EQ(core::AmtCompare(0.9999, 1.0, 2), 0);
  EXPECT_EQ(core::AmtCompare(0.98, 1.0, 2), -1);
  EXPECT_EQ(core::AmtCompare(1.02, 1.0, 2), 1);
  EXPECT_EQ(core::AmtCompare(NAN, 1.0, 2), 0);
}

struct RoundCase {
  int mode;
  double x, step, want;
};

TEST_F(AmountTest, RoundingGivesAMultipleOfTheStepAndKeepsTheSign) {
  const RoundCase cases[] = {
      {1, 12.01, 1, 13},      {2, -12.99, 1, -12},   {0, 2.5, 1, 3},       {0, 2.49, 1, 2},
      {1, 12.34, 0.5, 12.5},  {2, 12.34, 0.5, 12.0}, {0, -2.5, 1, -3},     {1, 12.0, 1, 12},
      {0, 1234.0, 10, 1230},  {0, 1235.0, 10, 1240}, {1, 5.0, 0, 5.0},     {7, 5.55, 1, 5.55},
      // 1.15 is 1.1499999... in binary; it is still a multiple of 0.05.
      {2, 1.15, 0.05, 1.15},  {1, 1.15, 0.05, 1.15}, {0, 0.07, 0.05, 0.05}, {1, -0.01, 0.05, -0.05},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(core::RoundAmt(c.mode, c.x, c.step), c.want) << "mode " << c.mode << " x " << c.x << " step " << c.step;
  }
  EXPECT_DOUBLE_EQ(core::RoundUp(12.01, 1), 13);
  EXPECT_DOUBLE_EQ(core::RoundDown(-12.99, 1), -12);
  EXPECT_DOUBLE_EQ(core::RoundNearest(2.5, 1), 3);
}

// Roundings to a step first rounded the value to 5 decimals: 1.5449974 to
// 0.01 gave 1.55, 2.4999961 to 1 gave 3, RoundUp(1.000004, 0.01) 1.00 (below
// its input) and RoundDown(4.9999962, 1) 5 (above it). Each case is now the
// figure counted in whole units of 10^-7, and Up and Down never cross |x|.
TEST_F(AmountTest, StepRoundingsFromTheDecimalValueMatchWholeNumbers) {
  int differences = 0;
  for (const step_round::Case& c : step_round::Cases()) {
    const double x = std::strtod(c.value.c_str(), nullptr), step = std::strtod(c.step.c_str(), nullptr);
    const double got = core::RoundAmt(c.mode, x, step);
    if (got != std::strtod(c.want.c_str(), nullptr)) {
      ++differences;
      ADD_FAILURE() << "mode " << c.mode << " " << c.value << " to " << c.step << ": " << got << ", want " << c.want;
    }
    if (c.mode == 1) { EXPECT_GE(std::fabs(got), std::fabs(x)) << c.value << " up to " << c.step; }
    if (c.mode == 2) { EXPECT_LE(std::fabs(got), std::fabs(x)) << c.value << " down to " << c.step; }
  }
  EXPECT_EQ(differences, 0);
  // A value a hair below zero rounds up away from zero on its own side.
  EXPECT_EQ(core::RoundUp(-0.004, 0.01), -0.01);
  EXPECT_EQ(core::RoundNearest(-0.007, 0.01), -0.01);
  // Binary noise past the 15th digit is no part of the value.
  EXPECT_EQ(core::RoundUp(0.1 + 0.2, 0.1), 0.3);
  EXPECT_EQ(core::RoundDown(1.1 * 1.1, 0.01), 1.21);
  // Nor is the noise of a difference of two large figures, which reads a
  // hair above or below the decimal it stands for at the 15th digit.
  EXPECT_EQ(core::RoundUp(100000.11 - 100000, 0.01), 0.11);
  EXPECT_EQ(core::RoundDown(1000000.07 - 1000000, 0.01), 0.07);
  EXPECT_EQ(core::RoundUp(-(100000.11 - 100000), 0.05), -0.15);
}

// A difference of two large figures worked in binary carried a tail a step
// rounding took as a paisa: 1000000000.11 - 1000000000 read
// 0.11000001430511475 and rounded up to 0.12. Sums and differences are now
// worked on the decimal values: every pair of the table, in both signs,
// gives the figure counted in whole units, and its step roundings the
// figure rounded in whole units.
TEST_F(AmountTest, RoundUpOfADifferenceOfLargeFiguresCountedTheBinaryTail) {
  int differences = 0;
  for (const large_sum::Case& c : large_sum::Cases()) {
    const double a = std::strtod(c.a.c_str(), nullptr), b = std::strtod(c.b.c_str(), nullptr);
    const double exact = std::strtod(c.exact.c_str(), nullptr);
    const std::string what = c.a + " " + c.op + " " + c.b;
    const double r = c.op == '-' ? core::ExactDifference(a, b) : core::ExactSum(a, b);
    // The same figures with their signs turned: -a - b, -a + b, b - a.
    const double turned = c.op == '-' ? core::ExactSum(-a, b) : core::ExactDifference(-a, b);
    const double got = core::RoundAmt(c.mode, r, std::strtod(c.step.c_str(), nullptr));
    if (r != exact || turned != -exact || got != std::strtod(c.want.c_str(), nullptr)) {
      ++differences;
      ADD_FAILURE() << what << ": " << r << " (turned " << turned << "), want " << c.exact << "; mode " << c.mode
                    << " to " << c.step << ": " << got << ", want " << c.want;
    }
  }
  EXPECT_EQ(differences, 0);
  // Figures far apart or not finite are left to the binary sum.
  EXPECT_EQ(core::ExactSum(1e300, 1e-300), 1e300);
  EXPECT_EQ(core::ExactDifference(1e-300, 1e300), -1e300);
  EXPECT_TRUE(std::isinf(core::ExactSum(INFINITY, 1)));
  EXPECT_TRUE(std::isnan(core::ExactDifference(INFINITY, INFINITY)));
  // A tail of binary arithmetic is no part of a figure either.
  EXPECT_EQ(core::ExactSum(0.1, 0.2), 0.3);
  EXPECT_EQ(core::ExactDifference(0.3, 0.1), 0.2);
  EXPECT_EQ(core::ExactSum(-0.005, 0.005), 0.0);
  // A figure of 15 digits ending at the step's last digit is that figure,
  // though its binary value lies a hair below it.
  EXPECT_EQ(core::RoundDown(1847867609779.74, 0.01), 1847867609779.74);
  EXPECT_EQ(core::RoundUp(-1383408601867.84, 0.01), -1383408601867.84);
}

// A product or quotient read as its shortest decimal carried its binary tail
// into a difference: 82069.54 * 5.25 is 430865.08499999996 in binary, and
// RoundTo of it less 430865 gave 0.08 for 0.085. Each operand of a sum is
// now read at the 15 digits RoundDec reads; every row of the table, worked
// as a script works it (the product or quotient in binary, then the exact
// difference), gives the figure counted in whole numbers.
TEST_F(AmountTest, RoundingOfAProductLessAFigureTookTheProductsBinaryTail) {
  int differences = 0;
  for (const large_sum::ScaledCase& c : large_sum::ScaledCases()) {
    const double a = std::strtod(c.a.c_str(), nullptr), k = std::strtod(c.k.c_str(), nullptr);
    const double b = std::strtod(c.b.c_str(), nullptr);
    const double r = core::ExactDifference(c.op == '*' ? a * k : a / k, b);
    const double got = core::RoundAmt(c.mode, r, std::strtod(c.step.c_str(), nullptr));
    if (got != std::strtod(c.want.c_str(), nullptr)) {
      ++differences;
      ADD_FAILURE() << c.a << " " << c.op << " " << c.k << " - " << c.b << " mode " << c.mode << " to " << c.step
                    << ": " << got << ", want " << c.want;
    }
  }
  EXPECT_EQ(differences, 0);
  // A figure whose 15 digits end at the step's last digit is rounded as
  // RoundDec rounds it: its 15 digits, not its shortest decimal ...925.595.
  EXPECT_EQ(core::RoundNearest(4948181357925.5945, 0.01), core::RoundDec(4948181357925.5945, 2));
  EXPECT_EQ(core::RoundNearest(4948181357925.5945, 0.01), 4948181357925.59);
  EXPECT_EQ(core::RoundUp(4948181357925.5945, 0.01), 4948181357925.59);
}

// a + b as the long way works it, apart from the code under test: each
// operand's 15 significant digits, their exact sum in whole numbers, and the
// double nearest it read from its text.
double ReferenceSum(double a, double b) {
  if (a == 0) return b;
  if (b == 0) return a;
  __int128 m[2];
  int e[2];
  const double in[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    char t[40];
    std::snprintf(t, sizeof t, "%.14e", std::fabs(in[i]));
    __int128 v = t[0] - '0';
    for (int k = 2; k < 16; ++k) v = v * 10 + (t[k] - '0');
    m[i] = in[i] < 0 ? -v : v;
    e[i] = std::atoi(t + 17) - 14;
  }
  const int c = e[0] < e[1] ? e[0] : e[1];
  for (int i = 0; i < 2; ++i)
    for (int k = c; k < e[i]; ++k) m[i] *= 10;
  __int128 r = m[0] + m[1];
  if (r == 0) return 0;
  const bool negative = r < 0;
  if (negative) r = -r;
  std::string digits;
  while (r > 0) {
    digits.insert(digits.begin(), char('0' + int(r % 10)));
    r /= 10;
  }
  const double out = std::strtod((digits + "e" + std::to_string(c)).c_str(), nullptr);
  return negative ? -out : out;
}

// Sums of figures of few decimals are worked in int64 and the rest the long
// way; both must give the double the long way gives: figures of 0 to 4
// decimals (whole numbers, paise, a mix), figures of more decimals, products
// with a binary tail, and figures up to and past 10^15.
TEST_F(AmountTest, ExactSumOfFewDecimalsMatchesTheLongWay) {
  uint64_t seed = 0x61880;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t(seed >> 11);
  };
  const double pow10[] = {1, 10, 100, 1000, 10000, 100000, 1e6, 1e7};
  auto figure = [&] {
    const int kind = int(next() % 4);
    const double magnitude[] = {1e3, 1e6, 1e9, 1e12, 1e14, 1e16};
    const double top = magnitude[next() % 6];
    const int d = int(next() % 8);
    double x = double(next() % int64_t(top)) + double(next() % int64_t(pow10[d])) / pow10[d];
    if (kind == 1) x = x * 1.05;      // a product with a tail
    if (kind == 2) x = std::floor(x);  // a whole number
    return next() % 2 == 0 ? -x : x;
  };
  int differences = 0;
  for (int i = 0; i < 200000; ++i) {
    const double a = figure(), b = i % 7 == 0 ? -a : figure();
    const double got = core::ExactSum(a, b), want = ReferenceSum(a, b);
    if (got != want || std::signbit(got) != std::signbit(want)) {
      if (++differences <= 20) ADD_FAILURE() << a << " + " << b << ": " << got << ", want " << want;
    }
  }
  EXPECT_EQ(differences, 0);
  // Sums at the edge of the int64 work (15 digits) and past it, and a
  // figure of 5 decimals beside one of 4.
  const double rows[][3] = {
      {999999999999999, 1, 1e15},
      {1e15, 1, 1000000000000001},
      {-999999999999999, -1, -1e15},
      {99999999999.99, 0.01, 100000000000},
      {9999999999.9999, 0.0001, 10000000000},
      {0.12345, 0.0001, 0.12355},
      {1000000000.11, -1000000000, 0.11},
      {0.1, 0.2, 0.3},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(core::ExactSum(r[0], r[1]), r[2]) << r[0] << " + " << r[1];
    EXPECT_EQ(core::ExactSum(r[0], r[1]), ReferenceSum(r[0], r[1])) << r[0] << " + " << r[1];
  }
}

// A product rounded on the decimal values of its factors, as worked by hand.
TEST_F(AmountTest, RoundProductIsTheDecimalProductRounded) {
  const struct {
    double a, b;
    int d;
    const char* want;
  } cases[] = {
      {38.333, 9715.00, 2, "372405.10"},  // 372,405.095
      {0.125, 12.36, 2, "1.55"},          // 1.545
      {-0.125, 12.36, 2, "-1.55"},
      {1.235, 132.50, 2, "163.64"},       // 163.6375
      {0.0049999, 1, 2, "0.00"},
      {372405.10, 0.7676, 2, "285858.15"},  // 285,858.15476
      {2.5, 0.25, 0, "1"},                  // 0.625
      {12345678.9, 98765.4321, 2, "1219326311126.35"},  // 1,219,326,311,126.35269
  };
  for (const auto& c : cases) {
    const double r = core::RoundProduct(c.a, c.b, c.d);
    EXPECT_EQ(r, std::strtod(c.want, nullptr)) << c.a << " x " << c.b;
  }
  EXPECT_EQ(core::AmtUnits(2691.7999999999997, 2), 269180);
  EXPECT_EQ(core::AmtUnits(-1.545, 2), -155);
  EXPECT_EQ(core::UnitsAmt(-155, 2), -1.55);
}

TEST_F(AmountTest, RoundDecAndNonNumbers) {
  EXPECT_DOUBLE_EQ(core::RoundDec(1.005001, 2), 1.01);
  EXPECT_DOUBLE_EQ(core::RoundDec(-7.4449, 3), -7.445);
  EXPECT_DOUBLE_EQ(core::RoundDec(2.6, 0), 3);
  EXPECT_EQ(core::RoundDec(NAN, 2), 0);
  EXPECT_EQ(core::RoundDec(INFINITY, 2), 0);
}

// RoundDec took ties to even and values a hair below a tie in binary down:
// 0.125 x 12.36 (1.5449999... in binary) gave 1.54, the exact 0.5 x 1.25
// gave 0.62, 2.675 gave 2.67. It now rounds the decimal value half away
// from zero; the wanted figures are the decimal ones, worked by hand.
TEST_F(AmountTest, RoundDecRoundsTheDecimalValueHalfAwayFromZero) {
  const struct {
    const char* name;
    double x;
    int decimals;
    const char* want;  // as written with the decimals
  } cases[] = {
      {"binary tie just below", 0.125 * 12.36, 2, "1.55"},
      {"typed tie", 1.545, 2, "1.55"},
      {"exact binary tie", 0.5 * 1.25, 2, "0.63"},
      {"exact tie 0.625", 0.625, 2, "0.63"},
      {"three eighths", 0.375 * 12.36, 2, "4.64"},
      {"2.675", 2.675, 2, "2.68"},
      {"1.005", 1.005, 2, "1.01"},
      {"a sum a hair past 1.545", 12.36 - 300 + 300 - 10.815, 2, "1.55"},
      {"below the tie", 1.5449, 2, "1.54"},
      {"far below the tie", 1.54499999999, 2, "1.54"},
      {"negative tie", -0.625, 2, "-0.63"},
      {"negative binary tie", -(0.125 * 12.36), 2, "-1.55"},
      {"half a paisa", 0.005, 2, "0.01"},
      {"under half a paisa", 0.0049, 2, "0.00"},
      {"tiny", 1e-12, 2, "0.00"},
      {"whole units", 12.5, 0, "13"},
      {"whole units negative", -2.5, 0, "-3"},
      {"four decimals", 0.00005, 4, "0.0001"},
      {"one decimal 1.15", 1.15, 1, "1.2"},
      {"large with paise", 123456789012.345, 2, "123456789012.35"},
      {"the record limit", 999999999999.995, 2, "1000000000000.00"},
      {"beyond the digits a double holds", 12345678901234567.0, 2, "12345678901234568.00"},
  };
  for (const auto& c : cases) {
    const double r = core::RoundDec(c.x, c.decimals);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", c.decimals, r);
    EXPECT_STREQ(text, c.want) << c.name;
    // The result is the double of the decimal figure itself.
    EXPECT_EQ(r, std::strtod(c.want, nullptr)) << c.name;
    // And it is what an amount text shows of the unrounded value.
    std::string plain = core::AmtPlain(c.x, c.decimals);
    if (std::fabs(c.x) <= core::AmtTooBig(c.decimals)) {
      EXPECT_EQ(plain, c.want) << c.name;
    }
  }
}

struct TextCase {
  const char* name;
  double x;
  int d;
  bool intl;
  std::string plain, signedText, drcr, raw;
};

// Expected texts are right-aligned: plain and raw 18, signed and Dr/Cr 21.
std::string R(const std::string& s, size_t width) { return std::string(width - s.size(), ' ') + s; }

TEST_F(AmountTest, AmountTextsAlignGroupAndSign) {
  const TextCase cases[] = {
      {"indian 2", 1234567.5, 2, false, R("12,34,567.50", 18), R("12,34,567.50", 21), R("12,34,567.50", 18) + " Dr", R("12,34,567.50", 18)},
      {"intl 2", 1234567.5, 2, true, R("1,234,567.50", 18), R("1,234,567.50", 21), R("1,234,567.50", 18) + " Dr", R("1,234,567.50", 18)},
      {"indian 0", 12345, 0, false, R("12,345", 18), R("12,345", 21), R("12,345", 18) + " Dr", R("12,345", 18)},
      {"intl 0", 12345, 0, true, R("12,345", 18), R("12,345", 21), R("12,345", 18) + " Dr", R("12,345", 18)},
      {"negative", -5, 2, false, R("5.00", 18), R("(-)5.00", 21), R("5.00", 18) + " Cr", R("-5.00", 18)},
      {"negative grouped", -123456.789, 3, false, R("1,23,456.789", 18), R("(-)1,23,456.789", 21), R("1,23,456.789", 18) + " Cr", R("-1,23,456.789", 18)},
      {"zero", 0, 2, false, R("0.00", 18), R("0.00", 21), R("0.00", 18) + " Dr", R("0.00", 18)},
      // An exact tie shows rounded half away from zero, as it is stored.
      {"one decimal", 1000.25, 1, true, R("1,000.3", 18), R("1,000.3", 21), R("1,000.3", 18) + " Dr", R("1,000.3", 18)},
      {"four decimals", 9876543.21, 4, false, R("98,76,543.2100", 18), R("98,76,543.2100", 21), R("98,76,543.2100", 18) + " Dr", R("98,76,543.2100", 18)},
      {"11 digits", 12345678901.25, 2, false, "12,34,56,78,901.25", R("12,34,56,78,901.25", 21), "12,34,56,78,901.25 Dr", "12,34,56,78,901.25"},
      {"11 digits intl", 12345678901.25, 2, true, R("12,345,678,901.25", 18), R("12,345,678,901.25", 21), R("12,345,678,901.25", 18) + " Dr", R("12,345,678,901.25", 18)},
      {"too big", 1e15, 2, false, "Too big", "Too big", "Too big", "Too big"},
      {"too big 4", -1e13, 4, true, "Too big", "Too big", "Too big", "-10,000,000,000,000.0000"},
  };
  for (const auto& c : cases) {
    core::CompanyCtx().amtInMillions = c.intl;
    EXPECT_EQ(core::AmtText(c.x, c.d), c.plain) << c.name;
    EXPECT_EQ(core::AmtTextSigned(c.x, c.d), c.signedText) << c.name;
    EXPECT_EQ(core::AmtTextDrCr(c.x, c.d), c.drcr) << c.name;
    EXPECT_EQ(core::AmtTextRaw(c.x, c.d), c.raw) << c.name;
  }
}

TEST_F(AmountTest, WideAmountsKeepEveryDigitAndTheSign) {
  // 14 integer digits with 2 decimals do not fit 18 characters: the text grows.
  EXPECT_EQ(std::string(core::AmtText(99999999999999.0, 2)), "99999,99,99,99,999.00");
  EXPECT_EQ(std::string(core::AmtTextSigned(-99999999999999.0, 2)), "(-)99999,99,99,99,999.00");
  EXPECT_EQ(std::string(core::AmtPlain(-12.5, 1)), "-12.5");
  EXPECT_EQ(std::string(core::AmtPlain(1e17, 0)), "Too big");
}

struct WordsCase {
  double x;
  int d;
  bool intl;
  const char* want;
};

TEST_F(AmountTest, AmountInWords) {
  const WordsCase cases[] = {
      {1005.5, 2, false, "Rs. One Thousand Five and Paise Fifty"},
      {100, 2, false, "Rs. One Hundred "},
      {123456, 0, false, "Rs. One Lakh Twenty Three Thousand Four Hundred Fifty Six"},
      {123456, 0, true, "Rs. One Hundred Twenty Three Thousand Four Hundred Fifty Six"},
      {25000000, 2, false, "Rs. Two Crore Fifty Lakh "},
      {25000000, 2, true, "Rs. Twenty Five Million "},
      {2000000000, 0, true, "Rs. Two Billion "},
      {0.29, 2, false, "Rs.  and Paise Twenty Nine"},
      {-45.05, 2, false, "Rs. Forty Five and Paise Five"},
      {17.125, 3, false, "Rs. Seventeen and Paise One Hundred Twenty Five"},
      {1e15, 2, false, "Too big"},
      // Tens and units read as two words ("Paise SixtyTwo" was one).
      {362.62, 2, false, "Rs. Three Hundred Sixty Two and Paise Sixty Two"},
      {90.4, 2, false, "Rs. Ninety and Paise Forty"},
  };
  for (const auto& c : cases) {
    core::CompanyCtx().amtInMillions = c.intl;
    EXPECT_EQ(std::string(core::AmtInWords(c.x, c.d)), c.want) << c.x;
  }
}

TEST_F(AmountTest, TextToAmtKeepsDecimalsAndRefusesOverlongTexts) {
  struct Case {
    const char* text;
    int d;
    double want;
  } cases[] = {
      {"12.349", 2, 12.34}, {"12.3", 2, 12.3}, {"-7.5", 0, -7}, {"abc", 2, 0},
      {"1234567890123456", 2, 0}, {"123456789012345", 2, 0}, {"99999999999", 2, 99999999999.0}, {"5.67891", 4, 5.6789},
  };
  for (const auto& c : cases) {
    double out = -1;
    EXPECT_EQ(core::TextToAmt(c.text, out, c.d), 1);
    EXPECT_DOUBLE_EQ(out, c.want) << c.text;
  }
}

TEST_F(AmountTest, RecordLimit) {
  EXPECT_EQ(core::IsAmtOk(999999999998.0), 1);
  EXPECT_EQ(core::IsAmtOk(-999999999998.0), 1);
  EXPECT_EQ(core::IsAmtOk(1e12), 0);
  EXPECT_EQ(core::IsAmtOk(-1e13), 0);
  EXPECT_EQ(core::IsAmtOk(NAN), 0);

  core::SetErrInfo("%s", "");
  EXPECT_EQ(core::CheckAmt(999999999999.0, "osbAmt"), 1);
  EXPECT_EQ(core::CheckAmt(-999999999999.0, "osbAmt"), 1);
  EXPECT_STREQ(core::GetErrInfo(), "");
  EXPECT_EQ(core::CheckAmt(-1e13, "osbAmt"), 0);  // a huge credit is as bad as a huge debit
  EXPECT_STREQ(core::GetErrInfo(), "Bad Amt osbAmt");
  EXPECT_EQ(core::CheckAmt(NAN, "amt"), 0);
}

}  // namespace
