// The formula language of a custom voucher type's formula entries: its
// tokens, read the one way by voucher entry's evaluation (SundCalc) and by
// the rule a formula must keep (FormulaFault), which the entry dialog, the
// store of definitions and a restore's check share.
#pragma once

#include <cstddef>
#include <string>

namespace model {

// The entries a1, a2... name and the item fields icus1, icus2... read.
constexpr int kFormulaEntries = 20;  // kCusVouMaxEntries
constexpr int kFormulaItemFields = 50;

struct FormulaToken {
  enum Kind { kEnd, kWord, kOperator, kOther };
  Kind kind = kEnd;
  std::string text;  // a word (a run of letters, digits and dots) or one character
};

// The token at `at` (blanks skipped), `at` moved past it.
FormulaToken NextFormulaToken(const std::string& formula, size_t& at);

// A word that is a number: digits with at most one dot.
bool IsFormulaNumber(const std::string& word);
// The number after a word's prefix ("a12" -> 12); 0 when the rest is not
// all digits or is empty.
int FormulaSuffix(const std::string& word, size_t prefix);

// What keeps `formula` from being worked out as written, "" when nothing:
// an optional sign, then operands (numbers, spTotal, qty, rTotal, nItems,
// a1 to a20, icus1 to icus50) joined by + - * /. The evaluation has no
// precedence and no brackets, and reads anything else as 0, so a formula
// outside this form computes what its writer did not mean. The formula of
// an entry with `entriesBefore` entries before it names only those (a1 to
// a<entriesBefore>): the evaluation reads its own and later ones as 0.
std::string FormulaFault(const std::string& formula, int entriesBefore = kFormulaEntries);

}  // namespace model
