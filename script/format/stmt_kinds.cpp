// The statement kind table.
#include "script/format/stmt_kinds.h"

namespace script {
namespace {

using F = Fld;
using K = StmtKind;
constexpr F N = F::kNone, S = F::kStmt, V = F::kVar, E = F::kExpr, O = F::kOperand, C = F::kConst;

// clang-format off
constexpr StmtKindInfo kKinds[kStmtKindCount] = {
    {K::kSet,              "set",            {V, C, E, N, N, N, N}},  // C is an operand word when B is 8
    {K::kIf,               "if",             {E, S, S, N, N, N, N}},
    {K::kCreate,           "create",         {V, N, N, N, N, N, N}},
    {K::kRelease,          "release",        {V, N, N, N, N, N, N}},
    {K::kFor,              "for",            {V, E, E, E, S, N, N}},
    {K::kWhile,            "while",          {E, S, N, N, N, N, N}},
    {K::kExclusive,        "exclusive",      {S, S, N, N, N, N, N}},
    {K::kWalk,             "walk",           {V, V, S, O, N, N, N}},
    {K::kOnEvent,          "onevent",        {C, S, N, N, N, N, N}},
    {K::kIfArg2,           "ifarg2",         {S, S, N, N, N, N, N}},
    {K::kIfArg3,           "ifarg3",         {S, S, N, N, N, N, N}},
    {K::kNop,              "nop",            {N, N, N, N, N, N, N}},
    {K::kRun,              "run",            {C, F::kRunArg, N, N, N, N, N}},
    {K::kForm,             "form",           {F::kForm, S, S, N, N, N, N}},
    {K::kFailForm,         "failform",       {V, E, N, N, N, N, N}},
    {K::kForAccounts,      "foraccounts",    {V, S, N, N, N, N, N}},
    {K::kForVouchers,      "forvouchers",    {V, V, V, V, O, C, S}},
    {K::kRow,              "row",            {F::kOpList, F::kWordList, V, C, N, N, N}},
    {K::kOnValue,          "onvalue",        {C, S, S, N, N, N, N}},
    {K::kForTree,          "fortree",        {V, O, S, N, N, N, N}},
    {K::kBalanceSheet,     "balancesheet",   {V, E, N, N, N, N, N}},
    {K::kTradingPL,        "tradingpl",      {V, E, N, N, N, N, N}},
    {K::kTradingAcc,       "tradingacc",     {V, E, N, N, N, N, N}},
    {K::kBrowsersMenu,     "browsersmenu",   {S, N, N, N, N, N, N}},
    {K::kSubMenu,          "submenu",        {O, S, N, N, N, N, N}},
    {K::kMenuItem,         "menuitem",       {O, C, C, C, C, C, N}},
    {K::kForItems,         "foritems",       {V, S, N, N, N, N, N}},
    {K::kMyMenu,           "mymenu",         {S, N, N, N, N, N, N}},
    {K::kForCostCentres,   "forcostcentres", {V, S, N, N, N, N, N}},
    {K::kForCostShares,    "forcostshares",  {V, V, V, V, S, N, N}},
    {K::kResult,           "result",         {C, N, N, N, N, N, N}},
    {K::kSetWord,          "setword",        {V, C, N, N, N, N, N}},
    {K::kReportLine,       "reportline",     {V, F::kOpList, N, N, N, N, N}},
    {K::kNop33,            "nop33",          {N, N, N, N, N, N, N}},
    {K::kOnField,          "onfield",        {F::kVarConst, S, S, N, N, N, N}},
    {K::kOdbc,             "odbc",           {F::kVarList, C, V, O, S, N, N}},
    {K::kForAdded,         "foradded",       {V, V, S, N, N, N, N}},
    {K::kForAdjustments,   "foradjustments", {V, V, V, V, V, S, N}},
};
// clang-format on

// Row k describes kind k.
constexpr bool RowsInKindOrder() {
  for (int k = 0; k < kStmtKindCount; ++k)
    if (int(kKinds[k].kind) != k) return false;
  return true;
}
static_assert(RowsInKindOrder());

}  // namespace

const StmtKindInfo& StmtKindAt(int kind) { return kKinds[kind]; }

}  // namespace script
