// The formula language's tokens and the form a formula must keep.
#include "model/custom/cusformula.h"

#include <cctype>
#include <cstdlib>

#include "platform/sys/text.h"

namespace model {

namespace {

// The dot counts as part of a word, so "2.5" comes out as one token. The cast keeps isalnum
// defined for characters above 127, which are negative where char is signed.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.'; }
bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// What is wrong with an operand, "" when it is one the evaluation knows
// in an entry with `before` entries before it.
std::string OperandFault(const std::string& w, int before) {
  if (IsFormulaNumber(w)) return {};
  for (const char* name : {"spTotal", "qty", "rTotal", "nItems"})
    if (plat::EqualNoCase(w, name)) return {};
  // A digit must follow the "a", so a word like "abc" falls through to the last message, while
  // "a1x" counts as an entry name with suffix 0 and is refused below.
  if (w.size() > 1 && (w[0] == 'a' || w[0] == 'A') && std::isdigit(static_cast<unsigned char>(w[1]))) {
    const int k = FormulaSuffix(w, 1);
    if (k < 1 || k > kFormulaEntries)
      return "'" + w + "' names no entry (a1 to a" + std::to_string(kFormulaEntries) + ")";
    // With two entries before this one, "a2" passes and "a3" is refused, since an entry may read
    // only results already worked out.
    if (k > before)
      return "'" + w + "' names no entry before its own (" +
             (before == 0 ? std::string("it is the first") : "a1 to a" + std::to_string(before)) + ")";
    return {};
  }
  if (w.size() > 4 && plat::EqualNoCase(w.substr(0, 4), "icus")) {
    const int k = FormulaSuffix(w, 4);
    if (k >= 1 && k <= kFormulaItemFields) return {};
    return "'" + w + "' names no item field (icus1 to icus" + std::to_string(kFormulaItemFields) + ")";
  }
  return "'" + w + "' is neither a number nor a name the formula knows";
}

}  // namespace

// Unless the text has run out, a call moves `at` forward by at least one character, so a caller
// looping until kEnd terminates; further calls at the end keep returning kEnd.
FormulaToken NextFormulaToken(const std::string& formula, size_t& at) {
  while (at < formula.size() && (formula[at] == ' ' || formula[at] == '\t')) ++at;
  if (at >= formula.size()) return {};
  const size_t from = at;
  if (IsWordChar(formula[at])) {
    while (at < formula.size() && IsWordChar(formula[at])) ++at;
    return {FormulaToken::kWord, formula.substr(from, at - from)};
  }
  ++at;
  return {IsOperator(formula[from]) ? FormulaToken::kOperator : FormulaToken::kOther, formula.substr(from, 1)};
}

bool IsFormulaNumber(const std::string& word) {
  int dots = 0, digits = 0;
  for (char c : word) {
    if (c == '.') ++dots;
    else if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
    else return false;
  }
  // "5." and ".5" pass, a lone "." fails for want of a digit, and "1.2.3" fails on its second dot.
  return digits > 0 && dots <= 1;
}

int FormulaSuffix(const std::string& word, size_t prefix) {
  // Six digits at most keep atoi below from overflowing; a longer suffix gives 0, which the
  // callers' lower bound of 1 turns down.
  if (word.size() <= prefix || word.size() - prefix > 6) return 0;
  for (size_t i = prefix; i < word.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return 0;
  return std::atoi(word.c_str() + prefix);
}

// Alternates between expecting an operand and expecting an operator, stopping at the first fault.
// "2 * a1" reads 2, keeps "*" in `op`, accepts a1 if an entry comes before, then meets the end and
// returns "".
std::string FormulaFault(const std::string& formula, int entriesBefore) {
  size_t at = 0;
  FormulaToken t = NextFormulaToken(formula, at);
  if (t.kind == FormulaToken::kEnd) return "it is empty";
  std::string op;  // the operator before the operand expected
  // Only + and - may lead. A leading "*" stays in `t` with `op` empty, which is how the loop tells
  // "begins with" from "follows".
  if (t.kind == FormulaToken::kOperator && (t.text == "+" || t.text == "-")) {
    op = t.text;
    t = NextFormulaToken(formula, at);
  }
  for (;;) {
    if (t.kind == FormulaToken::kOther) return "'" + t.text + "' is not a number, a name or one of + - * /";
    // `op` is never empty here: an empty formula has already returned, so the end can only come
    // after a sign or an operator.
    if (t.kind == FormulaToken::kEnd) return "it ends in '" + op + "'";
    if (t.kind == FormulaToken::kOperator)
      return op.empty() ? "it begins with '" + t.text + "'"
                        : "'" + t.text + "' follows '" + op + "' without an operand between";
    if (std::string why = OperandFault(t.text, entriesBefore); !why.empty()) return why;
    const std::string operand = t.text;
    t = NextFormulaToken(formula, at);
    if (t.kind == FormulaToken::kEnd) return {};
    if (t.kind == FormulaToken::kOther) return "'" + t.text + "' is not a number, a name or one of + - * /";
    if (t.kind == FormulaToken::kWord) return "'" + t.text + "' follows '" + operand + "' without + - * / between";
    op = t.text;
    t = NextFormulaToken(formula, at);
  }
}

}  // namespace model
