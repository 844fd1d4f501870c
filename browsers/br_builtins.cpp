// The browser built-ins over the innermost running browser's context.
#include "browsers/br_builtins.h"

#include <algorithm>

#include "browsers/balance_builtins.h"
#include "browsers/books_stmts.h"
#include "browsers/procs.h"
#include "browsers/runner.h"
#include "core/values/date.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "script/builtin_index.h"
#include "script/script.h"
#include "script/custom_builtins.h"
#include "script/excel_builtins.h"
#include "script/masters_builtins.h"
#include "script/report_seam.h"
#include "script/sys_builtins.h"
#include "script/voucher_builtins.h"

namespace browsers {

namespace {

// The script's column index checked against the browser's columns.
bool ColOk(const script::BrowseContext& c, int32_t col) { return col >= 0 && col < c.run.ColCount(); }

// The opening and closing balance built-ins take yearStart from the period, so SetParamFrom and
// SetParamTo refresh it after moving a date. brSetFromDate and brSetToDate change the date alone.
void YearStartOf(script::Period& p) { p.yearStart = core::RangeYearStart(core::DateRange{p.from, p.to}); }

// Copies the argument's text and turns a missing one into an empty string, so the callers can cut
// or parse it without a null test.
std::string Text(const script::CallArg& a) { return a.text ? *a.text : std::string(); }

using B = script::Builtin;
using S = script::CScript&;
using Args = script::CallArgs&;
using Out = script::CallResult&;
using Ctx = script::BrowseContext&;

// The period held by the script class as a whole, not by one script. SetParamGroup,
// SetParamAccount and SetParamInt write here, while the GetParam rows and SetMyParamAccount work
// on the calling script's active period.
script::Period& Program() { return script::CScript::ProgramPeriod(); }

// Periods and parameters: they need no running browser. The result starts
// true.
// clang-format off
constexpr script::BuiltinHandler kPeriodHandlers[] = {
    {B::brSetNextDateRange, [](S, Args a, Out r) {
       Program().from = a.a[0].word;
       Program().to = a.a[1].word;
       r.word = 0;
     }},
    {B::GetParamGroup, [](S s, Args, Out r) { r.word = s.ActivePeriod().curAcc; }},
    {B::GetParamAccount, [](S s, Args, Out r) { r.word = s.ActivePeriod().curAcc; }},
    {B::GetParamInt, [](S s, Args, Out r) { r.word = s.ActivePeriod().curAcc; }},
    {B::SetParamGroup, [](S, Args a, Out) { Program().curAcc = a.a[0].word; }},
    {B::SetParamAccount, [](S, Args a, Out) { Program().curAcc = a.a[0].word; }},
    {B::SetParamInt, [](S, Args a, Out) { Program().curAcc = a.a[0].word; }},
    {B::SetMyParamAccount, [](S s, Args a, Out) { s.ActivePeriod().curAcc = a.a[0].word; }},
    {B::SetParamFrom, [](S s, Args a, Out) {
       // The new date has to be stored before the call below, which works out the year start from
       // both ends of the period.
       s.ActivePeriod().from = a.a[0].word;
       YearStartOf(s.ActivePeriod());
     }},
    {B::SetParamTo, [](S s, Args a, Out) {
       s.ActivePeriod().to = a.a[0].word;
       YearStartOf(s.ActivePeriod());
     }},
    {B::scrGetFromDate, [](S s, Args, Out r) { r.word = s.ActivePeriod().from; }},
    {B::brGetFromDate, [](S s, Args, Out r) { r.word = s.ActivePeriod().from; }},
    {B::scrGetToDate, [](S s, Args, Out r) { r.word = s.ActivePeriod().to; }},
    {B::brGetToDate, [](S s, Args, Out r) { r.word = s.ActivePeriod().to; }},
    {B::brSetFromDate, [](S s, Args a, Out) { s.ActivePeriod().from = a.a[0].word; }},
    {B::brSetToDate, [](S s, Args a, Out) { s.ActivePeriod().to = a.a[0].word; }},
    {B::SelectFailed, [](S s, Args, Out r) {
       // This flag belongs to the script, so the row works without a running browser; BrAbort sets
       // the browser context's stop field instead.
       s.stopFlag = 1;
       r.word = 0;
     }},
};
// clang-format on

// Rows over the innermost running browser: outside one they do nothing and
// give false.
using ContextFn = void (*)(S s, Ctx c, Args a, Out r);
// The context comes by reference because BrowserBuiltins::Run calls these only while a browser is
// running; the handlers need no null test of their own.
struct ContextHandler {
  script::Builtin row;
  ContextFn run;
};

// Copies the script's active dates and account into the run before InternalBr reads that run, so
// changes made by SetParamFrom or SetMyParamAccount reach it. The copy is made even when no table
// is open and InternalBr is skipped.
void RunInternal(S s, Ctx c, Args a, Out r) {
  const script::Period& active = s.ActivePeriod();
  c.run.range[0] = active.from;
  c.run.range[1] = active.to;
  c.run.chosen = active.curAcc;
  if (c.run.table.IsOpen()) InternalBr(c.run, a.a[0].word);
  r.word = 0;
}

// WriteCellInt, WriteCellAmt: a cell of a stored row of the open table.
template <bool amount>
void WriteStoredCell(S, Ctx c, Args a, Out r) {
  if (!c.run.table.IsOpen()) {
    r.word = 0;
    return;
  }
  // Large enough for either kind of value; a word fills the first four bytes and the rest stay
  // zero.
  uint8_t v[8] = {};
  const int32_t col = a.a[1].word;
  // The column's type, not the built-in's name, decides how the value is stored. WriteCellInt with
  // 5 on an eight-byte column stores 5.0, and WriteCellAmt with 12.75 on any other column stores
  // 12, the fraction being cut off. ColOk comes first so that a bad index never reaches cols.
  if (ColOk(c, col) && ColValueSize(c.run.cols[size_t(col)].type, 0) == 8) {
    plat::PutF64(v, 0, amount ? a.a[2].amount : double(a.a[2].word));
  } else {
    plat::PutI32(v, 0, amount ? int32_t(a.a[2].amount) : a.a[2].word);
  }
  r.word = BrWriteCellAt(c.run, a.a[0].word, col, v);
}

// Replaces the browser's whole definition with one made from the text. In a saved browser whose
// definition already exists the present title survives; otherwise the title comes from the new
// definition.
void SetAttrib(S, Ctx c, Args a, Out) {
  const bool keepTitle = c.saved && c.defCreated;
  // Copied before the assignment below, which overwrites the title along with the rest of the
  // definition.
  const std::string title = c.run.def.title;
  c.run.def = NewBrDef(Text(a.a[0]));
  if (keepTitle) c.run.def.title = title;
  // The assignment replaced these two members as well, so they are tied again to this run's
  // expansion map and date range.
  c.run.def.expandMap = c.run.expand.data();
  c.run.def.dateRange = c.run.range;
  c.defCreated = true;
}

// Collects a column in dynCols, with its two texts cut to 99 and 79 characters.
void AddCol(S, Ctx c, Args a, Out r) {
  ColSource col{Text(a.a[0]).substr(0, 99), a.a[1].word, a.a[2].word, Text(a.a[3]).substr(0, 79)};
  // Taken before the push, so it is the new column's index: after brResetCols the first call gives
  // 0 and the second 1.
  r.word = int32_t(c.dynCols.size());
  c.dynCols.push_back(col);
}

// The cell writes of the current row: false when the column is not the
// browser's.
enum class CellKind { kInt, kAmount, kText };
// Arguments are the column, the cell flags and the value. Dates, accounts and remarks share the
// kInt form because they are passed as plain words. A successful write leaves the result at the 1
// set by Run.
template <CellKind kind>
void WriteCell(S, Ctx c, Args a, Out r) {
  const int32_t col = a.a[0].word;
  // Besides the column, the row buffer is checked: it must hold a full row before the setters may
  // write at a cell's offset.
  if (!ColOk(c, col) || c.run.row.size() < size_t(c.run.def.rowSize)) {
    r.word = 0;
    return;
  }
  const uint32_t flags = uint32_t(a.a[1].word);
  if (kind == CellKind::kAmount) SetCellAmt(c.run, col, flags, a.a[2].amount);
  else if (kind == CellKind::kText) SetCellText(c.run, col, flags, Text(a.a[2]));
  else SetCellInt(c.run, col, flags, a.a[2].word);
}

// Changes only the four flag bytes at the start of the cell; the value behind them stays. The
// given flags replace the old ones, so any still wanted must be passed again, and kCellIndent is
// added to them.
void WriteIndent(S, Ctx c, Args a, Out) {
  if (!ColOk(c, a.a[0].word) || c.run.row.size() < size_t(c.run.def.rowSize)) return;
  const BrCol& col = c.run.cols[size_t(a.a[0].word)];
  plat::PutU32(c.run.row.data(), size_t(col.cellOffset), uint32_t(a.a[1].word) | kCellIndent);
}

// clang-format off
constexpr ContextHandler kContextHandlers[] = {
    {B::getParam1Int, [](S, Ctx c, Args, Out r) { r.word = c.param[0]; }},
    {B::setParam1Int, [](S, Ctx c, Args a, Out) { c.param[0] = a.a[0].word; }},
    {B::getParam2Int, [](S, Ctx c, Args, Out r) { r.word = c.param[1]; }},
    {B::setParam2Int, [](S, Ctx c, Args a, Out) { c.param[1] = a.a[0].word; }},
    {B::InternalBr, RunInternal},
    {B::WriteCellInt, WriteStoredCell<false>},
    {B::WriteCellAmt, WriteStoredCell<true>},
    {B::brGetSelectedInt, [](S, Ctx, Args, Out r) { r.word = Runner().DrillValue(); }},
    {B::brGetSelectedAcc, [](S, Ctx, Args, Out r) { r.word = Runner().DrillValue(); }},
    {B::brGetSelectedDate, [](S, Ctx, Args, Out r) { r.word = Runner().DrillValue(); }},
    {B::brSetAttrib, SetAttrib},
    {B::brSetTitle, [](S, Ctx c, Args a, Out) { if (!c.saved) c.run.def.title = Text(a.a[0]).substr(0, 79); }},
    {B::brSetColumnTitle, [](S, Ctx c, Args a, Out) {
       if (ColOk(c, a.a[0].word)) c.run.cols[size_t(a.a[0].word)].title = Text(a.a[1]).substr(0, 79);
     }},
    {B::brResetCols, [](S, Ctx c, Args, Out) { c.dynCols.clear(); }},
    {B::brAddCol, AddCol},
    {B::brResetRecord, [](S, Ctx c, Args, Out) { if (c.run.row.size() >= size_t(c.run.def.rowSize)) ClearRow(c.run); }},
    {B::brSetColAttrib, [](S, Ctx c, Args a, Out) {
       if (!ColOk(c, a.a[0].word)) return;
       BrCol& col = c.run.cols[size_t(a.a[0].word)];
       // The attribute text is read twice, here for the flags and decimals and below for the
       // quantity mark, so both follow the latest call.
       col.flags = ParseBrColAttrib(Text(a.a[1]), col.decSpec);
       col.qty = IsQtyAttrib(Text(a.a[1]));
     }},
    {B::brWriteCellDate, WriteCell<CellKind::kInt>},
    {B::brWriteCellAcc, WriteCell<CellKind::kInt>},
    {B::brWriteCellInt, WriteCell<CellKind::kInt>},
    {B::brWriteCellAmt, WriteCell<CellKind::kAmount>},
    {B::brWriteCellString, WriteCell<CellKind::kText>},
    {B::brWriteCellRem, WriteCell<CellKind::kInt>},
    {B::brWriteCellIndent, WriteIndent},
    {B::brFlushRecord, [](S s, Ctx c, Args a, Out) { if (c.run.table.IsOpen()) AddScriptRow(s, c.run, a.a[0].word); }},
    {B::BrAbort, [](S, Ctx c, Args, Out r) {
       c.stop = 1;
       r.word = 0;
     }},
    {B::GetBrowseOption, [](S, Ctx c, Args a, Out r) { r.word = c.run.def.GetBrowseOption(a.a[0].word); }},
};
// clang-format on

const script::HandlerIndex<script::BuiltinHandler>& PeriodIndex() {
  // Period rows and context rows have different function signatures, hence two indexes, each built
  // on first use over its constant table.
  static const script::HandlerIndex<script::BuiltinHandler> index{std::span<const script::BuiltinHandler>(kPeriodHandlers)};
  return index;
}
const script::HandlerIndex<ContextHandler>& ContextIndex() {
  static const script::HandlerIndex<ContextHandler> index{std::span<const ContextHandler>(kContextHandlers)};
  return index;
}

}  // namespace

// Looks in the period table first, as those rows work without a browser, then in the context
// table. False is returned only when neither has the row.
bool BrowserBuiltins::Run(script::CScript& s, int row, script::CallArgs& a, script::CallResult& r) {
  if (const script::BuiltinHandler* h = PeriodIndex().Find(row)) {
    r.word = 1;
    h->run(s, a, r);
    return true;
  }
  const ContextHandler* h = ContextIndex().Find(row);
  if (!h) return false;
  script::BrowseContext* c = Runner().Current();
  // A known context row still counts as handled when no browser runs: the call returns true, with
  // 0 as the script's result.
  r.word = c ? 1 : 0;  // browser built-ins outside a running browser do nothing
  if (c) h->run(s, *c, a, r);
  return true;
}

// Joins both tables' rows, since Run answers for both.
std::vector<int> BrowserBuiltins::Rows() const {
  std::vector<int> rows = PeriodIndex().Rows();
  rows.insert(rows.end(), ContextIndex().Rows().begin(), ContextIndex().Rows().end());
  return rows;
}

void BrowserHostSeam::RunBrowser(script::CScript& s, int browser) { Runner().RunBrowser(s, browser, 0); }

void BrowserHostSeam::RunGroup(script::CScript& s, int group) { Runner().RunGroup(s, group, 0); }

// The browseScript hook may be unset or may return null; in either case nothing is opened.
void BrowserHostSeam::OpenBrowser(const std::string& groupName) {
  script::CScript* browse = Runner().browseScript ? Runner().browseScript() : nullptr;
  if (browse) Runner().OpenBrowser(*browse, groupName, 0);
}

bool BrowserHostSeam::BeginExclusive() { return core::Sync().BeginExclusive() != 0; }

void BrowserHostSeam::EndExclusive() { core::Sync().EndExclusive(); }

// The false that ExecBrowserStmt gives for a kind it does not handle is dropped here, so such a
// statement passes without effect.
void BrowserHostSeam::ExecBooks(script::CScript& s, int kind, const int32_t* f, const script::RunArgs& args) {
  ExecBrowserStmt(s, kind, f, args);
}

namespace {
// Created on first use and alive until the program ends, which the pointers handed out by
// InstallBrowserSeams rely on.
BrowserBuiltins& Provider() {
  static BrowserBuiltins provider;
  return provider;
}
BalanceBuiltins& Balances() {
  static BalanceBuiltins provider;
  return provider;
}
}  // namespace

BrowserHostSeam& PlainBrowserHost() {
  static BrowserHostSeam seam;
  return seam;
}

// The single list that both InstallBrowserSeams and RemoveBrowserSeams walk, so a family added
// here is registered and withdrawn together. The array is static, which keeps the returned span
// valid.
std::span<const FamilyProvider> BuiltinProviders() {
  using F = script::BuiltinFamily;
  static const FamilyProvider providers[] = {
      {F::kBrowser, Provider()},
      {F::kBalances, Balances()},
      {F::kMatrix, script::MatrixProvider()},
      {F::kVoucherValue, script::VoucherValueProvider()},
      {F::kVoucherStore, script::VoucherStoreProvider()},
      {F::kSystem, script::SystemProvider()},
      {F::kCustom, script::CustomProvider()},
      {F::kReport, script::ReportProvider()},
      {F::kMasters, script::MastersProvider()},
      {F::kExcel, script::ExcelProvider()},
  };
  return providers;
}

// Registers the providers' addresses, not copies, along with the factory for script objects.
// Built-ins of these families are reached through these registrations, so this belongs before any
// script runs.
void InstallBrowserSeams() {
  for (const FamilyProvider& p : BuiltinProviders()) script::SetBuiltinProvider(p.family, &p.provider);
  script::SetObjectFactory(&script::BooksObjectFactory());
}

// Undoes InstallBrowserSeams by setting null for the same families and for the object factory. The
// providers themselves live on, so installing again works.
void RemoveBrowserSeams() {
  for (const FamilyProvider& p : BuiltinProviders()) script::SetBuiltinProvider(p.family, nullptr);
  script::SetObjectFactory(nullptr);
}

}  // namespace browsers
