// Amounts: doubles, debit positive and credit negative, with D decimals
// (0 to 4). The one family of routines that compares, rounds, shows, spells
// out and reads them. Texts come back in a static buffer per routine, valid
// until that routine's next call (these run for every cell of every report).
#pragma once

#include <cstdint>
#include <string>

namespace core {

// Two amounts closer than this count as equal, by decimals.
double AmtTolerance(int decimals);
// Magnitudes above this are "Too big" to show or accept, by decimals.
double AmtTooBig(int decimals);
// Validators of records refuse magnitudes above this.
constexpr double kAmtRecordLimit = 999999999999.0;

int AmtEq(double a, double b, int decimals);  // also true when either is not a number
int AmtLt(double a, double b, int decimals);
int AmtGt(double a, double b, int decimals);
// -1, 0 or 1 as a is below, equal to or above b, equal within the tolerance.
int AmtCompare(double a, double b, int decimals);
double AbsAmt(double x);

// Rounding to a step in currency units (0.05, 1, 10...) on the decimal
// value x stands for (its 15 significant digits, as RoundDec reads it; a
// figure whose 15 digits end above the step's last digit, its shortest
// decimal that reads back as x), in whole steps: Nearest half away from
// zero, Up away from zero (never below |x|), Down toward zero (never above
// |x|). The result is a multiple of the step and keeps the sign of x; a step
// below 0.00001 leaves x.
double RoundNearest(double x, double step);
double RoundUp(double x, double step);
double RoundDown(double x, double step);
// mode 0 nearest, 1 up, 2 down; any other mode leaves x.
double RoundAmt(int mode, double x, double step);
// x rounded to D decimals, half away from zero on its decimal value (the
// one rounding of every amount); 0 for a value that is not a finite number.
double RoundDec(double x, int decimals);
// a x b on the decimal values of a and b (15 significant digits each),
// rounded to D decimals as RoundDec rounds, worked in whole numbers: no
// binary product stands between (38.333 x 9,715.00 is 372,405.10).
double RoundProduct(double a, double b, int decimals);
// a x b on the decimal values of a and b (15 significant digits each), cut
// toward zero to its 15 leading digits: RoundDec and the step roundings
// then round it as they would the exact product (the nearest double of a
// longer product can read as a tie it is not, 4,447,485,329.30 x 0.932645
// as ...954.945 for ...954.9449985).
double ExactProduct(double a, double b);
// a + b and a - b on the decimal values a and b stand for, each read at the
// 15 significant digits RoundDec reads, then the double nearest the exact
// sum: two figures exact at k decimals give a sum exact at k decimals
// (1000000000.11 - 1000000000 is 0.11, where the binary difference reads
// 0.11000001430511475 and rounds up to 0.12), and a product's binary tail
// past its 15 digits is no part of it (82069.54 x 5.25 - 430865 is 0.085).
double ExactSum(double a, double b);
double ExactDifference(double a, double b);
// The decimal value units x 10^-decimals, cut as ExactProduct cuts: a sum
// worked exactly in whole units, handed on to be rounded once.
double ExactDecimal(__int128 units, int decimals);
// An amount as a whole count of its last decimal (10^-D): RoundDec(x, D)
// x 10^D. Money summed or subtracted in these counts does not depend on
// the order of the additions.
int64_t AmtUnits(double x, int decimals);
// The amount of a count of 10^-D.
double UnitsAmt(int64_t units, int decimals);

// |x| right-aligned in 18 characters with D decimals and group separators
// (Indian 3-2-2 or international 3-3-3 by the user's option); "Too big"
// above the limit. An amount whose digits need more room gets a wider text.
const char* AmtText(double x, int decimals);
// As AmtText in 21 characters, a negative x with "(-)" before its first digit.
const char* AmtTextSigned(double x, int decimals);
// As AmtText but keeping the sign.
const char* AmtTextRaw(double x, int decimals);
// AmtText of |x| followed by " Dr" (x >= 0) or " Cr" (x < 0).
const char* AmtTextDrCr(double x, int decimals);
// "%.*f" with D decimals, or "Too big".
const char* AmtPlain(double x, int decimals);

// The amount in words: "<currHigh> <whole part> and <currLow> <sub-units>".
const char* AmtInWords(double x, int decimals);
// Appends the words of n (Indian or international scale by the user's option).
void NumToWords(int64_t n, std::string& text);

// Reads an amount typed as text (kept to D decimals); unreadable, too long
// or too big texts give 0. Always 1.
int TextToAmt(const char* text, double& out, int decimals);
// 1 when TextToAmt takes the text's value as typed: shorter than 16
// characters once cut to D decimals and not above the "Too big" limit of D;
// 0 for a text it would turn into 0.
int AmtTextFits(const char* text, int decimals);

// For record validators: 0 (with the error information "Bad Amt <what>")
// when |x| is above the record limit or not a number, else 1. The limit
// holds for credits (negative) as for debits.
int CheckAmt(double x, const char* what);
// 1 when |x| is below the record limit and a number.
int IsAmtOk(double x);

}  // namespace core
