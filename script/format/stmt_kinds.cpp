// The statement kind table.
#include "script/format/stmt_kinds.h"

namespace script {
namespace {

using Fk = Fld;
using Sk = StmtKind;
// Holds one constant row per statement kind, giving its listing name and the meaning of its seven
// operand fields, and hands rows out by number. The position in a row is the field letter, A
// first, so moving an entry changes which stored word is read as a link, a variable or a number.
// The row order is checked while compiling, which lets the lookup be a plain array access. The
// one-letter constants only keep the rows narrow.
constexpr Fk N = Fk::kNone, S = Fk::kStmt, V = Fk::kVar, E = Fk::kExpr, O = Fk::kOperand, C = Fk::kConst;

// clang-format off
constexpr StmtKindInfo kKinds[kStmtKindCount] = {
    {Sk::kSet,              "set",            {V, C, E, N, N, N, N}},  // C is an operand word when B is 8
    {Sk::kIf,               "if",             {E, S, S, N, N, N, N}},
    {Sk::kCreate,           "create",         {V, N, N, N, N, N, N}},
    {Sk::kRelease,          "release",        {V, N, N, N, N, N, N}},
    {Sk::kFor,              "for",            {V, E, E, E, S, N, N}},
    {Sk::kWhile,            "while",          {E, S, N, N, N, N, N}},
    {Sk::kExclusive,        "exclusive",      {S, S, N, N, N, N, N}},
    {Sk::kWalk,             "walk",           {V, V, S, O, N, N, N}},
    {Sk::kOnEvent,          "onevent",        {C, S, N, N, N, N, N}},
    {Sk::kIfArg2,           "ifarg2",         {S, S, N, N, N, N, N}},
    {Sk::kIfArg3,           "ifarg3",         {S, S, N, N, N, N, N}},
    {Sk::kNop,              "nop",            {N, N, N, N, N, N, N}},
    {Sk::kRun,              "run",            {C, Fk::kRunArg, N, N, N, N, N}},
    {Sk::kForm,             "form",           {Fk::kForm, S, S, N, N, N, N}},
    {Sk::kFailForm,         "failform",       {V, E, N, N, N, N, N}},
    {Sk::kForAccounts,      "foraccounts",    {V, S, N, N, N, N, N}},
    {Sk::kForVouchers,      "forvouchers",    {V, V, V, V, O, C, S}},
    {Sk::kRow,              "row",            {Fk::kOpList, Fk::kWordList, V, C, N, N, N}},
    {Sk::kOnValue,          "onvalue",        {C, S, S, N, N, N, N}},
    {Sk::kForTree,          "fortree",        {V, O, S, N, N, N, N}},
    {Sk::kBalanceSheet,     "balancesheet",   {V, E, N, N, N, N, N}},
    {Sk::kTradingPL,        "tradingpl",      {V, E, N, N, N, N, N}},
    {Sk::kTradingAcc,       "tradingacc",     {V, E, N, N, N, N, N}},
    {Sk::kBrowsersMenu,     "browsersmenu",   {S, N, N, N, N, N, N}},
    {Sk::kSubMenu,          "submenu",        {O, S, N, N, N, N, N}},
    {Sk::kMenuItem,         "menuitem",       {O, C, C, C, C, C, N}},
    {Sk::kForItems,         "foritems",       {V, S, N, N, N, N, N}},
    {Sk::kMyMenu,           "mymenu",         {S, N, N, N, N, N, N}},
    {Sk::kForCostCentres,   "forcostcentres", {V, S, N, N, N, N, N}},
    {Sk::kForCostShares,    "forcostshares",  {V, V, V, V, S, N, N}},
    {Sk::kResult,           "result",         {C, N, N, N, N, N, N}},
    {Sk::kSetWord,          "setword",        {V, C, N, N, N, N, N}},
    {Sk::kReportLine,       "reportline",     {V, Fk::kOpList, N, N, N, N, N}},
    {Sk::kNop33,            "nop33",          {N, N, N, N, N, N, N}},
    {Sk::kOnField,          "onfield",        {Fk::kVarConst, S, S, N, N, N, N}},
    {Sk::kOdbc,             "odbc",           {Fk::kVarList, C, V, O, S, N, N}},
    {Sk::kForAdded,         "foradded",       {V, V, S, N, N, N, N}},
    {Sk::kForAdjustments,   "foradjustments", {V, V, V, V, V, S, N}},
};
// clang-format on

// Row k describes kind k.
constexpr bool RowsInKindOrder() {
  // Only the kind number is compared, so names and field meanings need care when a row is edited.
  // If the row for kind 11 were dropped, kind 12 would land at position 11 and the result would be
  // false.
  for (int k = 0; k < kStmtKindCount; ++k)
    if (int(kKinds[k].kind) != k) return false;
  return true;
}
// Stops the build when a row is misplaced. A row missing at the end is caught too: the array fills
// up with zeros, and kind 0 does not match that position.
static_assert(RowsInKindOrder());

}  // namespace

// The number is not tested here, so a caller holding a kind read from a file must first make sure
// it lies from 0 to 37.
const StmtKindInfo& StmtKindAt(int kind) { return kKinds[kind]; }

}  // namespace script
