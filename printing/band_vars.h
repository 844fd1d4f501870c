// Band expressions: templates of the form {expression|format} over a table
// of 100 codes (a prefix expression: a code followed by its operands),
// used by report header and footer bands and by stationery on text printers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "printing/prnctx.h"

namespace printing {

enum VarType : int32_t { kVtAmount = 0, kVtAccount = 1, kVtInt = 2, kVtText = 3, kVtPeriod = 4, kVtDate = 5 };
enum VarCtx : int32_t { kCxGeneral = 1, kCxVoucher = 2, kCxAccEntry = 4, kCxItemEntry = 8 };

struct VarDef {
  const char* code;     // empty for the two constant rows
  int32_t type;         // VarType
  int32_t ctxMask;      // VarCtx
  int32_t evalId;       // the row index; -1 and -2 for the constants
  const char* display;
  int32_t pickMask;     // 0: not offered
  int32_t opCount;      // 0 to 2
  const char* opNames[5];
};

constexpr int kVarDefCount = 100;
extern const VarDef kVarDefs[kVarDefCount];

// The picker's list: the display names of the rows whose picker mask shares
// a bit with `mask` and that have operands (withOperands) or none, each with
// its row index.
std::vector<std::pair<std::string, int>> VarsFillPicker(int32_t mask, bool withOperands);

// The row of a code name (case ignored), -1 for none.
int VarFind(const char* name, size_t len);

struct VarToken {
  int32_t row = 0;
  int32_t intVal = 0;
  double decVal = 0;
};

// A parsed expression: at most 50 tokens and the current position.
struct VarExpr {
  static constexpr int kMaxTokens = 50;
  VarToken tokens[kMaxTokens];
  int32_t count = 0;
  int32_t pos = 0;
};

// Tokenizes an expression; the token count, 0 on failure (no token, an
// unknown word, more than 50 tokens).
int VarsParseExpr(VarExpr& expr, const char* text);

// Evaluates the parsed expression and formats it by `format` (the text after
// "|"): 1 with at most 499 characters in out (room for 500), 0 when the
// field fails.
int VarsEvalFormat(const PrnCtx& ctx, VarExpr& expr, char* out, const char* format);

// Expands every field of a template into out (at most outLen - 1 characters
// and a terminating zero). A field that fails is copied as written.
void ExpandVars(const PrnCtx& ctx, char* out, const char* tmpl, size_t outLen);

// Only digits; digits with at most one ".". 1 or 0.
int IsDigitText(const char* text);

// A format part of an integer or text field: [-|0][width][.precision],
// width at most 499. False for anything else; the field then fails.
struct FieldFormat {
  bool left = false;
  bool zero = false;
  int width = 0;
  int precision = -1;
};
bool ParseFieldFormat(const char* format, FieldFormat& f);
// Writes an integer or a text by a parsed format (as printf's %d and %s would).
void FormatInt(int64_t value, const FieldFormat& f, char* out, size_t size);
void FormatText(const char* text, const FieldFormat& f, char* out, size_t size);

}  // namespace printing
