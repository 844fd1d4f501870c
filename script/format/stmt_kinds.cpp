// The statement kind table.
#include "script/format/stmt_kinds.h"

namespace script {
namespace {

using F = Fld;
constexpr F N = F::kNone, S = F::kStmt, V = F::kVar, E = F::kExpr, O = F::kOperand, C = F::kConst;

// clang-format off
constexpr StmtKindInfo kKinds[kStmtKindCount] = {
    {"set",            {V, C, E, N, N, N, N}},  // C is an operand word when B is 8
    {"if",             {E, S, S, N, N, N, N}},
    {"create",         {V, N, N, N, N, N, N}},
    {"release",        {V, N, N, N, N, N, N}},
    {"for",            {V, E, E, E, S, N, N}},
    {"while",          {E, S, N, N, N, N, N}},
    {"exclusive",      {S, S, N, N, N, N, N}},
    {"walk",           {V, V, S, O, N, N, N}},
    {"onevent",        {C, S, N, N, N, N, N}},
    {"ifarg2",         {S, S, N, N, N, N, N}},
    {"ifarg3",         {S, S, N, N, N, N, N}},
    {"nop",            {N, N, N, N, N, N, N}},
    {"run",            {C, F::kRunArg, N, N, N, N, N}},
    {"form",           {F::kForm, S, S, N, N, N, N}},
    {"failform",       {V, E, N, N, N, N, N}},
    {"foraccounts",    {V, S, N, N, N, N, N}},
    {"forvouchers",    {V, V, V, V, O, C, S}},
    {"row",            {F::kOpList, F::kWordList, V, C, N, N, N}},
    {"onvalue",        {C, S, S, N, N, N, N}},
    {"fortree",        {V, O, S, N, N, N, N}},
    {"balancesheet",   {V, E, N, N, N, N, N}},
    {"tradingpl",      {V, E, N, N, N, N, N}},
    {"tradingacc",     {V, E, N, N, N, N, N}},
    {"browsersmenu",   {S, N, N, N, N, N, N}},
    {"submenu",        {O, S, N, N, N, N, N}},
    {"menuitem",       {O, C, C, C, C, C, N}},
    {"foritems",       {V, S, N, N, N, N, N}},
    {"mymenu",         {S, N, N, N, N, N, N}},
    {"forcostcentres", {V, S, N, N, N, N, N}},
    {"forcostshares",  {V, V, V, V, S, N, N}},
    {"result",         {C, N, N, N, N, N, N}},
    {"setword",        {V, C, N, N, N, N, N}},
    {"reportline",     {V, F::kOpList, N, N, N, N, N}},
    {"nop33",          {N, N, N, N, N, N, N}},
    {"onfield",        {F::kVarConst, S, S, N, N, N, N}},
    {"odbc",           {F::kVarList, C, V, O, S, N, N}},
    {"foradded",       {V, V, S, N, N, N, N}},
    {"foradjustments", {V, V, V, V, V, S, N}},
};
// clang-format on

}  // namespace

const StmtKindInfo& StmtKindAt(int kind) { return kKinds[kind]; }

}  // namespace script
