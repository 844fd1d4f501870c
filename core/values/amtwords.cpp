// The amount in words, with the Indian (crore, lakh) or international
// (billion, million) scale by the user's option.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/values/amount.h"
#include "core/values/company_context.h"

namespace core {

namespace {

const char* const kUnits[] = {"",        "One",     "Two",       "Three",    "Four",
                              "Five",    "Six",     "Seven",     "Eight",    "Nine",
                              "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                              "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const kTens[] = {"",      "Ten",   "Twenty",  "Thirty", "Forty",
                             "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

struct ScaleWord {
  int64_t value;
  int64_t reachedAbove;  // the scale applies when n > this
  const char* word;
};
constexpr ScaleWord kIndian[] = {{10000000, 9999999, " Crore "},
                             {100000, 99999, " Lakh "},
                             {1000, 999, " Thousand "},
                             {100, 99, " Hundred "}};
constexpr ScaleWord kInternational[] = {{1000000000, 999999999, " Billion "},
                                    {1000000, 999999, " Million "},
                                    {1000, 999, " Thousand "},
                                    {100, 99, " Hundred "}};

}  // namespace

void NumToWords(int64_t n, std::string& text) {
  if (n < 0) n = -n;
  const ScaleWord* scales = CompanyCtx().amtInMillions ? kInternational : kIndian;
  for (int i = 0; i < 4; ++i) {
    if (n > scales[i].reachedAbove) {
      NumToWords(n / scales[i].value, text);
      text += scales[i].word;
      n %= scales[i].value;
    }
  }
  if (n >= 20) {
    // Two words, as a person writes them: "Sixty Two", not "SixtyTwo".
    text += kTens[n / 10];
    if (n % 10 != 0) {
      text += ' ';
      text += kUnits[n % 10];
    }
  } else {
    text += kUnits[n];
  }
}

const char* AmtInWords(double x, int decimals) {
  thread_local std::string out;
  int d = decimals < 0 ? 0 : decimals > 4 ? 4 : decimals;
  double mag = std::fabs(x);
  if (!(mag <= AmtTooBig(d))) return "Too big";
  // Whole and sub-units from one rounded count of sub-units: 0.29 is
  // 0.28999... in binary and must still read as twenty-nine paise.
  int64_t unit = 1;
  for (int i = 0; i < d; ++i) unit *= 10;
  int64_t count = std::llround(mag * static_cast<double>(unit));
  int64_t whole = count / unit;
  int64_t sub = count % unit;
  const CompanyContext& ctx = CompanyCtx();
  out = ctx.currHigh + " ";
  NumToWords(whole, out);
  if (sub != 0) {
    out += " and ";
    out += ctx.currLow;
    out += " ";
    NumToWords(sub, out);
  }
  return out.c_str();
}

}  // namespace core
