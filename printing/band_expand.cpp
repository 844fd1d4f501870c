// Tokenizing, formatting and expanding band-expression fields. A format part
// is parsed as [-|0][width][.precision] and applied here; it never becomes
// part of a printf format, so no user text can steer a conversion.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "printing/band_eval.h"
#include "printing/band_vars.h"

namespace printing {
namespace {

// Replaces each {expression|format} in a template with its value. ExpandVars finds a field and
// splits it at the bar, VarsParseExpr turns its words into tokens, and VarsEvalFormat picks the
// evaluator by the type of the first token and lays out the result. A field that fails at any of
// these steps stays in the output as written. The value passes through a buffer of kMaxWidth + 1
// bytes, which the width limits here are matched to.
constexpr int kMaxWidth = 499;       // the longest field text
constexpr size_t kMaxFieldText = 4999;

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// `out` must hold kMaxWidth + 1 bytes; longer text is cut to leave room for the closing zero.
void Put(std::string text, char* out) {
  if (text.size() > size_t(kMaxWidth)) text.resize(size_t(kMaxWidth));
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = 0;
}

std::string AmountText(double x, const char* format) {
  int dec = core::CompanyCtx().decimals;
  const char* s;
  // Only the first letter counts, in either case; an empty format reaches the default. C prints
  // amounts below zero only and D those above, so two columns can share one amount and one of them
  // stays blank.
  switch (std::toupper(static_cast<unsigned char>(format[0]))) {
    case 'C': s = core::AmtLt(x, 0, dec) ? core::AmtText(x, dec) : ""; break;
    case 'D': s = core::AmtGt(x, 0, dec) ? core::AmtText(x, dec) : ""; break;
    case 'Q': s = core::AmtTextSigned(x, dec); break;
    case 'U': s = core::AmtText(x, dec); break;
    case 'W': s = core::AmtInWords(x, dec); break;
    default: s = core::AmtTextDrCr(x, dec); break;
  }
  return core::Trim(std::string(s));
}

}  // namespace

// Empty text also counts as digits; VarsParseExpr passes words of at least one character.
int IsDigitText(const char* text) {
  for (; *text; ++text)
    if (!std::isdigit(static_cast<unsigned char>(*text))) return 0;
  return 1;
}

// "-12.3" gives left alignment, width 12 and precision 3; "05" gives zero fill and width 5. A "."
// without digits sets precision 0.
bool ParseFieldFormat(const char* format, FieldFormat& f) {
  f = FieldFormat{};
  const char* p = format;
  if (*p == '-') {
    f.left = true;
    ++p;
  } else if (*p == '0') {
    f.zero = true;
    ++p;
  }
  auto number = [&p](int& n) {
    n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      n = n * 10 + (*p++ - '0');
      // Tested after each digit, so a long run of digits stops before n can overflow.
      if (n > kMaxWidth) return false;
    }
    return true;
  };
  if (!number(f.width)) return false;
  if (*p == '.') {
    ++p;
    if (!number(f.precision)) return false;
  }
  // Characters left over make the whole format invalid.
  return *p == 0;
}

// Precision sets the least number of digits, width the least length with the sign. For -7 at width
// 5, zero fill gives "-0007", left alignment "-7   ", and precision 3 " -007", because a precision
// switches zero fill off.
void FormatInt(int64_t value, const FieldFormat& f, char* out, size_t size) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // As in printf, zero with precision 0 has no digits, leaving just the padding.
  if (f.precision == 0 && value == 0) digits.clear();
  if (f.precision > 0 && digits.size() < size_t(f.precision)) digits.insert(0, size_t(f.precision) - digits.size(), '0');
  std::string sign = value < 0 ? "-" : "";
  size_t len = sign.size() + digits.size();
  std::string text;
  if (len >= size_t(f.width)) {
    text = sign + digits;
  } else if (f.left) {
    text = sign + digits + std::string(size_t(f.width) - len, ' ');
  } else if (f.zero && f.precision < 0) {
    text = sign + std::string(size_t(f.width) - len, '0') + digits;
  } else {
    text = std::string(size_t(f.width) - len, ' ') + sign + digits;
  }
  core::StrNCopy(out, text.c_str(), size);
}

void FormatText(const char* text, const FieldFormat& f, char* out, size_t size) {
  std::string s(text);
  // The cut comes before the padding: "abcdef" with width 5 and precision 3 becomes two spaces and
  // "abc".
  if (f.precision >= 0 && s.size() > size_t(f.precision)) s.resize(size_t(f.precision));
  if (s.size() < size_t(f.width)) {
    std::string pad(size_t(f.width) - s.size(), ' ');
    s = f.left ? s + pad : pad + s;
  }
  core::StrNCopy(out, s.c_str(), size);
}

// Anything but letters and digits merely separates words, so "12.5" gives the two numbers 12 and
// 5. One unknown word, or too many words, drops the whole expression: count goes back to 0, which
// callers take as failure.
int VarsParseExpr(VarExpr& expr, const char* text) {
  expr.count = 0;
  expr.pos = 0;
  const char* p = text;
  for (;;) {
    while (*p && !IsWordChar(*p)) ++p;
    if (!*p) break;
    const char* start = p;
    while (IsWordChar(*p)) ++p;
    // Checked before the slot is written, so a full token array is never overrun.
    if (expr.count == VarExpr::kMaxTokens) return expr.count = 0;
    VarToken& t = expr.tokens[expr.count];
    t = VarToken{};
    std::string word(start, size_t(p - start));
    if (IsDigitText(word.c_str())) {
      // The test is on length: 999999999 is accepted, while 1000000000 is refused although it
      // would fit. It also keeps stoi from throwing.
      if (word.size() > 9) return expr.count = 0;  // beyond an int32
      t.row = 0;
      t.intVal = std::stoi(word);
      t.decVal = t.intVal;
    } else {
      t.row = VarFind(start, word.size());
      if (t.row < 0) return expr.count = 0;
    }
    ++expr.count;
  }
  return expr.count;
}

// Returns 1 when the field was evaluated, even if its text is empty, and 0 when it was not. The
// first token alone decides the type, and tokens left after its operands are not looked at.
int VarsEvalFormat(const PrnCtx& ctx, VarExpr& expr, char* out, const char* format) {
  out[0] = 0;
  if (expr.count == 0) return 0;
  expr.pos = 0;
  const VarDef& def = kVarDefs[expr.tokens[0].row];
  try {
    switch (def.type) {
      case kVtAmount: Put(AmountText(VarsEvalAmount(ctx, expr), format), out); return 1;
      case kVtAccount: {
        int acc = VarsEvalAccount(ctx, expr);
        Put(acc < 0 ? std::string() : model::AccList().GetAccName(acc), out);
        return 1;
      }
      case kVtInt: {
        FieldFormat f;
        if (!ParseFieldFormat(format, f)) return 0;
        int32_t n = VarsEvalInt(ctx, expr);
        FormatInt(n, f, out, size_t(kMaxWidth) + 1);
        return 1;
      }
      case kVtText: {
        FieldFormat f;
        if (!ParseFieldFormat(format, f)) return 0;
        std::string s = VarsEvalString(ctx, expr);
        FormatText(s.c_str(), f, out, size_t(kMaxWidth) + 1);
        return 1;
      }
      case kVtPeriod: {
        core::DateRange r;
        char buf[64] = "";
        // A report standing at a date names it as the screen's heading does.
        if (!VarsEvalPeriod(ctx, expr, r)) buf[0] = '\0';
        else if (ctx.asOn) std::snprintf(buf, sizeof buf, "Ason : %s", core::DateText(r.to));
        else core::DateRangeText(r, buf, sizeof buf);
        Put(buf, out);
        return 1;
      }
      case kVtDate: Put(core::DateText(VarsEvalDate(ctx, expr)), out); return 1;
      default: return 0;
    }
  } catch (const VarEvalFail&) {
    out[0] = 0;
    return 0;
  }
}

// outLen counts the closing zero; a result that does not fit is cut.
void ExpandVars(const PrnCtx& ctx, char* out, const char* tmpl, size_t outLen) {
  if (outLen == 0) return;
  size_t n = 0;
  const char* p = tmpl;
  VarExpr expr;
  char value[kMaxWidth + 1];
  while (*p && n + 1 < outLen) {
    if (*p != '{') {
      out[n++] = *p++;
      continue;
    }
    const char* close = std::strchr(p + 1, '}');
    if (!close) {  // an unclosed "{" is dropped
      ++p;
      continue;
    }
    bool ok = false;
    size_t len = size_t(close - p - 1);
    // Longer fields are not parsed and stay as written.
    if (len <= kMaxFieldText) {
      std::string field(p + 1, len);
      std::string format;
      // The first bar splits the field; later ones belong to the format.
      size_t bar = field.find('|');
      if (bar != std::string::npos) {
        format = field.substr(bar + 1);
        field.resize(bar);
      }
      ok = VarsParseExpr(expr, field.c_str()) > 0 && VarsEvalFormat(ctx, expr, value, format.c_str()) == 1;
    }
    if (!ok) {  // printed as written; a "{" inside is tried again
      // Only the brace is copied. In "{x {y}" the first try reads "x {y"; if that fails, "{x " is
      // output and "{y}" gets its own try.
      out[n++] = *p++;
      continue;
    }
    // The value goes straight to the output and is not scanned again, so braces inside a name or
    // remark are not expanded.
    for (const char* v = value; *v && n + 1 < outLen; ++v) out[n++] = *v;
    p = close + 1;
  }
  out[n] = 0;
}

}  // namespace printing
