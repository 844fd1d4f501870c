// The evaluators of band expressions: each takes the token at the current
// position and its operands, moves past them, and throws VarEvalFail when no
// token is left, the code is not of its type, its context is missing or an
// index lies outside the lines.
#pragma once

#include <string>

#include "core/values/date.h"
#include "printing/band_vars.h"

namespace printing {

struct VarEvalFail {};

std::string VarsEvalString(const PrnCtx& ctx, VarExpr& e);
double VarsEvalAmount(const PrnCtx& ctx, VarExpr& e);
int32_t VarsEvalInt(const PrnCtx& ctx, VarExpr& e);
int32_t VarsEvalAccount(const PrnCtx& ctx, VarExpr& e);
core::PackedDate VarsEvalDate(const PrnCtx& ctx, VarExpr& e);
// False when there is no period to print.
bool VarsEvalPeriod(const PrnCtx& ctx, VarExpr& e, core::DateRange& pair);

}  // namespace printing
