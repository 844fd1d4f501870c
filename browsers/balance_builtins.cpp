// The balance, group-tree, statement-table and account-register built-ins.
// Balances use the active period and its year start; account indexes from
// scripts are checked against the account table, statement lines against
// the table (0 outside it), groups against the 500 expansion bytes.
#include <algorithm>

#include "browsers/balance_builtins.h"
#include "browsers/runner.h"
#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/bills/osdoc.h"
#include "model/groups/grp.h"
#include "model/stock/valuation.h"
#include "script/builtin_index.h"
#include "script/builtins.h"
#include "script/script.h"
#include "script/stmt_table.h"

namespace browsers {

namespace {

// The range is half-open: with ten accounts, 0 to 9 pass, while -1 and 10 fail. Rows that read an
// account test this first and give 0 when it fails; rows that write one skip the write.
bool AccOk(int32_t a) { return a >= 0 && a < model::AccList().GetRecCount(); }

// Null when the argument holds no object or an object of another type, such as a voucher, so each
// caller tests the pointer before it reads the table.
script::StmtSides* Table(const script::CallArg& a) { return dynamic_cast<script::StmtSides*>(a.object); }

// Debit goes to the reference argument at outAt and credit to the one after it. The rows over the
// active period pass 1, filling arguments 1 and 2; the "For" rows pass 3, because their arguments
// 1 and 2 hold the dates.
void DrCr(script::CScript& s, script::CallArgs& a, bool group, int32_t from, int32_t to, int outAt) {
  // Both sums start at 0 and are stored whatever happens next, so an account outside the table
  // sets the script's two variables to 0 instead of leaving old figures in them.
  double dr = 0, cr = 0;
  if (group) model::GrpList().SumDrCr(a.a[0].word, from, to, dr, cr, 0);
  else if (AccOk(a.a[0].word)) model::AccList().GetDrCr(a.a[0].word, from, to, dr, cr);
  script::SetRefAmount(s, a.a[outAt], dr);
  script::SetRefAmount(s, a.a[outAt + 1], cr);
}

// Points into the innermost running browser's own context and is null when none runs. It is
// fetched anew for each call, because another browser may be the current one by the next.
uint8_t* ExpandMap() {
  script::BrowseContext* c = Runner().Current();
  return c ? c->run.expand.data() : nullptr;
}

using B = script::Builtin;
using S = script::CScript&;
using P = const script::Period&;
using Args = script::CallArgs&;
using Out = script::CallResult&;

// A balance row over the active period; the result starts true.
using BalanceFn = void (*)(S s, P p, Args a, Out r);
// Ties a built-in's row to its function. BalanceIndex builds its lookup from these, so a new
// built-in needs only a new entry in kBalanceHandlers.
struct BalanceHandler {
  script::Builtin row;
  BalanceFn run;
};

// The first argument as a word. In most rows it is an account, group or tree entry, in getOsbSlab
// a slab index, and in the stock rows a yes/no flag. It is not range-checked here.
int32_t X(Args a) { return a.a[0].word; }

// Gives one entry of the company header's slab array, or 0 for an index outside it.
void SlabDays(S, P, Args a, Out r) {
  const core::CompHdr& h = core::Company().hdr;
  const int32_t x = X(a);
  // Two limits apply, the count stored in the header and the array's real size, and the smaller
  // wins. With a count of 3, indexes 0 to 2 are read and 3 gives 0; a stored count larger than the
  // array cannot lead past its end.
  r.word = x >= 0 && x < std::min<int32_t>(h.osbSlabCount, int32_t(h.osbSlab.size())) ? h.osbSlab[size_t(x)] : 0;
}

// GetTableNode, GetTableAmt: a line's label or amount, 0 outside the table.
void TableLabel(S, P, Args a, Out r) {
  const script::StmtSides* t = Table(a.a[0]);
  const script::StmtLine* l = t ? t->At(a.a[1].word, a.a[2].word) : nullptr;
  // The word must be set on both paths, since Run has preset it to 1 and a missing line would
  // otherwise read as label 1.
  r.word = l ? l->label : 0;
  r.amount = 0;
}
void TableAmount(S, P, Args a, Out r) {
  const script::StmtSides* t = Table(a.a[0]);
  const script::StmtLine* l = t ? t->At(a.a[1].word, a.a[2].word) : nullptr;
  // Clears the 1 that Run put in the word, as this row answers through the amount.
  r.word = 0;
  r.amount = l ? l->amount : 0;
}

// The whole expansion map, or one group's byte of it.
template <uint8_t state>
void ExpandAll(S, P, Args, Out) {
  // Does nothing outside a running browser. ForEachTreeEntry hands this same map to GrpTreeList
  // before its first pass, so a change made inside a tree loop shows only in the next loop.
  if (uint8_t* m = ExpandMap()) std::fill(m, m + kExpandMapSize, state);
}
// Sets a single group's byte: grpTreeDetails with group 7 writes 3 into byte 7 and leaves the
// others alone. A group outside the map, or no running browser, changes nothing, and the result
// stays at 1 either way.
template <uint8_t state>
void ExpandGroup(S, P, Args a, Out) {
  if (uint8_t* m = ExpandMap(); m && X(a) >= 0 && X(a) < kExpandMapSize) m[X(a)] = state;
}

// Answers 1 and stores the balance in the third argument only when the account is valid and
// GetForcedBal reports one for the date. On 0 the script's variable keeps its earlier value,
// unlike in DrCr, so a script has to test the result first.
void ForcedBalance(S s, P, Args a, Out r) {
  double v = 0;
  r.word = AccOk(X(a)) && model::AccList().GetForcedBal(X(a), a.a[1].word, &v) ? 1 : 0;
  if (r.word) script::SetRefAmount(s, a.a[2], v);
}

// One lookup yields both sides and the template flag picks the one to return. An account outside
// the table gives 0 for either side.
template <bool debit>
void AccTran(S, P p, Args a, Out r) {
  double dr = 0, cr = 0;
  int32_t from = p.from, to = p.to;
  if (AccOk(X(a))) model::AccList().GetDrCr(X(a), from, to, dr, cr);
  r.amount = debit ? dr : cr;
}

// Closing value and quantity of every item at the period's end, left in M1
// and M2 for accM1Get and accM2Get; no stock account is forced.
template <int method>
void EvalStock(S, P p, Args a, Out r) {
  model::AccList().ValueStock(method, p.to, X(a) != 0, -1, nullptr);
  // The figures are in the registers, not in the result, so the script reads them with accM1Get
  // and accM2Get before anything resets or sets those registers.
  r.word = 0;
}

// clang-format off
constexpr BalanceHandler kBalanceHandlers[] = {
    {B::getOsdItemQty, [](S, P, Args a, Out r) { r.amount = model::OsDoc().PendingQty(a.a[0].word, a.a[1].word, a.a[2].word); }},
    {B::getOsbSlabCount, [](S, P, Args, Out r) { r.word = core::Company().hdr.osbSlabCount; }},
    {B::getOsbSlab, SlabDays},
    {B::GetBrTableLeftCount, [](S, P, Args a, Out r) { r.word = Table(a.a[0]) ? Table(a.a[0])->leftCount : 0; }},
    {B::GetBrTableRightCount, [](S, P, Args a, Out r) { r.word = Table(a.a[0]) ? Table(a.a[0])->rightCount : 0; }},
    {B::GetTableNode, TableLabel},
    {B::GetTableAmt, TableAmount},
    {B::GetFooterCount, [](S, P, Args a, Out r) { r.word = Table(a.a[0]) ? Table(a.a[0])->stmtKind : 0; }},
    {B::treeAllDetails, ExpandAll<3>},
    {B::treeNoDetails, ExpandAll<0>},
    {B::grpTreeNoDetails, ExpandGroup<0>},
    {B::grpTreeAccDetails, ExpandGroup<1>},
    {B::grpTreeDetails, ExpandGroup<3>},
    {B::getTreeType, [](S, P, Args a, Out r) { r.word = LabelKindWord(X(a)); }},
    {B::getTreeIndent, [](S, P, Args a, Out r) { r.word = TreeDepth(X(a)); }},
    {B::treeGetAcc, [](S, P, Args a, Out r) { r.word = LabelIndex(X(a)); }},
    {B::treeGetGrp, [](S, P, Args a, Out r) { r.word = LabelIndex(X(a)); }},
    {B::GetAccTran, [](S s, P p, Args a, Out r) { DrCr(s, a, false, p.from, p.to, 1); r.word = 0; }},
    {B::GetGrpTran, [](S s, P p, Args a, Out r) { DrCr(s, a, true, p.from, p.to, 1); r.word = 0; }},
    {B::GetAccTranFor, [](S s, P, Args a, Out r) { DrCr(s, a, false, a.a[1].word, a.a[2].word, 3); r.word = 0; }},
    {B::GetGrpTranFor, [](S s, P, Args a, Out r) { DrCr(s, a, true, a.a[1].word, a.a[2].word, 3); r.word = 0; }},
    {B::GetGrpOpBal, [](S, P p, Args a, Out r) { r.amount = model::GrpList().SumOpeningBal(X(a), p.from, p.yearStart, 0); }},
    {B::GetGrpClosingBal, [](S, P p, Args a, Out r) { r.amount = model::GrpList().SumPeriodBal(X(a), p.to, p.yearStart, 0); }},
    {B::accMI1ResetAll, [](S, P, Args, Out) { for (int i = 0; i < model::AccList().GetRecCount(); ++i) model::AccList().SetWork(i, 0); }},
    {B::accMI1Set, [](S, P, Args a, Out) { if (AccOk(X(a))) model::AccList().SetWork(X(a), a.a[1].word); }},
    {B::accMI1Get, [](S, P, Args a, Out r) { r.word = AccOk(X(a)) ? model::AccList().GetWork(X(a)) : 0; }},
    {B::accM1ResetAll, [](S, P, Args, Out) { model::AccList().ClearAccum(); }},
    {B::accM1Set, [](S, P, Args a, Out) { if (AccOk(X(a))) model::AccList().SetAccum(X(a), a.a[1].amount); }},
    {B::accM1Get, [](S, P, Args a, Out r) { r.amount = AccOk(X(a)) ? model::AccList().GetAccum(X(a)) : 0; }},
    {B::accM2ResetAll, [](S, P, Args, Out) { model::AccList().ClearAccum2(); }},
    {B::accM2Set, [](S, P, Args a, Out) { if (AccOk(X(a))) model::AccList().SetAccum2(X(a), a.a[1].amount); }},
    {B::accM2Get, [](S, P, Args a, Out r) { r.amount = AccOk(X(a)) ? model::AccList().GetAccum2(X(a)) : 0; }},
    {B::accM1Plus, [](S, P, Args a, Out) { if (AccOk(X(a))) model::AccList().AddAccum(X(a), a.a[1].amount); }},
    {B::accM2Plus, [](S, P, Args a, Out) { if (AccOk(X(a))) model::AccList().AddAccum2(X(a), a.a[1].amount); }},
    {B::accM1Minus, [](S, P, Args a, Out) { if (AccOk(X(a))) model::AccList().AddAccum(X(a), -a.a[1].amount); }},
    {B::accM2Minus, [](S, P, Args a, Out) { if (AccOk(X(a))) model::AccList().AddAccum2(X(a), -a.a[1].amount); }},
    {B::GetAccOpBal, [](S, P p, Args a, Out r) { r.amount = AccOk(X(a)) ? model::AccList().GetOpeningBal(X(a), p.from, p.yearStart) : 0; }},
    {B::IsBalanceForcedOn, ForcedBalance},
    {B::GetAccOpBalOn, [](S, P p, Args a, Out r) { r.amount = AccOk(X(a)) ? model::AccList().GetOpeningBal(X(a), a.a[1].word, p.yearStart) : 0; }},
    {B::GetGrpOpBalOn, [](S, P p, Args a, Out r) { r.amount = model::GrpList().SumOpeningBal(X(a), a.a[1].word, p.yearStart, 0); }},
    {B::GetAccDrTran, AccTran<true>},
    {B::GetAccCrTran, AccTran<false>},
    {B::GetAccClosingBal, [](S, P p, Args a, Out r) { r.amount = AccOk(X(a)) ? model::AccList().GetPeriodBal(X(a), p.to, p.yearStart) : 0; }},
    {B::GetAccClosingBalOn, [](S, P p, Args a, Out r) { r.amount = AccOk(X(a)) ? model::AccList().GetPeriodBal(X(a), a.a[1].word, p.yearStart) : 0; }},
    {B::GetGrpClosingBalOn, [](S, P p, Args a, Out r) { r.amount = model::GrpList().SumPeriodBal(X(a), a.a[1].word, p.yearStart, 0); }},
    {B::GetUnforcedAccClosingBalOn, [](S, P, Args a, Out r) { r.amount = AccOk(X(a)) ? model::AccList().GetBookBal(X(a), a.a[1].word) : 0; }},
    {B::EvalFifo, EvalStock<model::kStockFifo>},
    {B::EvalLifo, EvalStock<model::kStockLifo>},
    {B::EvalWtAvg, EvalStock<model::kStockAverage>},
};
// clang-format on

const script::HandlerIndex<BalanceHandler>& BalanceIndex() {
  // Built on the first call and kept for the rest of the program. The table it is built from is a
  // constant with static lifetime, so the span stays valid.
  static const script::HandlerIndex<BalanceHandler> index{std::span<const BalanceHandler>(kBalanceHandlers)};
  return index;
}

}  // namespace

// False means that the row is not one of this provider's. A known row gives true even when its
// arguments were out of range.
bool BalanceBuiltins::Run(script::CScript& s, int row, script::CallArgs& a, script::CallResult& r) {
  const BalanceHandler* h = BalanceIndex().Find(row);
  if (!h) return false;
  // Set before the handler runs, so that a handler may overwrite it. Those that leave it alone,
  // such as accM1Set, answer 1 even when the account was invalid and nothing was stored.
  r.word = 1;
  h->run(s, s.ActivePeriod(), a, r);
  return true;
}

// Taken from the same index that Run searches, so the rows announced and the rows handled cannot
// drift apart.
std::vector<int> BalanceBuiltins::Rows() const { return BalanceIndex().Rows(); }

}  // namespace browsers
