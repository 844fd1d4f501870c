// The browser built-ins over the innermost running browser's context.
#include "browsers/br_builtins.h"

#include <algorithm>

#include "browsers/balance_builtins.h"
#include "browsers/books_stmts.h"
#include "browsers/procs.h"
#include "browsers/runner.h"
#include "core/date.h"
#include "core/sync.h"
#include "platform/sys/codec.h"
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

void YearStartOf(script::Period& p) { p.yearStart = core::RangeYearStart(core::DateRange{p.from, p.to}); }

std::string Text(const script::CallArg& a) { return a.text ? *a.text : std::string(); }

// The cell writes of rows 256-261; false when the column is not the browser's.
bool WriteCell(script::BrowseContext& c, int row, const script::CallArgs& a) {
  const int32_t col = a.a[0].word;
  if (!ColOk(c, col) || c.run.row.size() < size_t(c.run.def.rowSize)) return false;
  const uint32_t flags = uint32_t(a.a[1].word);
  switch (row) {
    case 259: SetCellAmt(c.run, col, flags, a.a[2].amount); break;
    case 260: SetCellText(c.run, col, flags, Text(a.a[2])); break;
    default: SetCellInt(c.run, col, flags, a.a[2].word); break;
  }
  return true;
}

}  // namespace

bool BrowserBuiltins::Run(script::CScript& s, int row, script::CallArgs& a, script::CallResult& r) {
  script::Period& active = s.ActivePeriod();
  script::Period& program = script::CScript::ProgramPeriod();
  script::BrowseContext* c = Runner().Current();
  r.word = 1;
  switch (row) {
    // Periods and parameters.
    case 51: program.from = a.a[0].word; program.to = a.a[1].word; r.word = 0; return true;
    case 164: case 166: case 172: r.word = active.curAcc; return true;
    case 165: case 167: case 171: program.curAcc = a.a[0].word; return true;
    case 168: active.curAcc = a.a[0].word; return true;
    case 169: active.from = a.a[0].word; YearStartOf(active); return true;
    case 170: active.to = a.a[0].word; YearStartOf(active); return true;
    case 243: case 250: r.word = active.from; return true;
    case 244: case 251: r.word = active.to; return true;
    case 247: active.from = a.a[0].word; return true;
    case 248: active.to = a.a[0].word; return true;
    case 387: s.stopFlag = 1; r.word = 0; return true;
    default: break;
  }
  if (!c) {  // browser built-ins outside a running browser do nothing
    r.word = 0;
    return true;
  }
  switch (row) {
    case 121: r.word = c->param[0]; return true;
    case 122: c->param[0] = a.a[0].word; return true;
    case 123: r.word = c->param[1]; return true;
    case 124: c->param[1] = a.a[0].word; return true;
    case 118:
      c->run.range[0] = active.from;
      c->run.range[1] = active.to;
      c->run.chosen = active.curAcc;
      if (c->run.table.IsOpen()) InternalBr(c->run, a.a[0].word);
      r.word = 0;
      return true;
    case 160: case 161: {
      if (!c->run.table.IsOpen()) {
        r.word = 0;
        return true;
      }
      uint8_t v[8] = {};
      const int32_t col = a.a[1].word;
      if (ColOk(*c, col) && ColValueSize(c->run.cols[size_t(col)].type, 0) == 8) {
        plat::PutF64(v, 0, row == 161 ? a.a[2].amount : double(a.a[2].word));
      } else {
        plat::PutI32(v, 0, row == 161 ? int32_t(a.a[2].amount) : a.a[2].word);
      }
      r.word = BrWriteCellAt(c->run, a.a[0].word, col, v);
      return true;
    }
    case 191: case 192: case 193: r.word = Runner().DrillValue(); return true;
    case 245: {
      const bool keepTitle = c->saved && c->defCreated;
      const std::string title = c->run.def.title;
      c->run.def = NewBrDef(Text(a.a[0]));
      if (keepTitle) c->run.def.title = title;
      c->run.def.expandMap = c->run.expand.data();
      c->run.def.dateRange = c->run.range;
      c->defCreated = true;
      return true;
    }
    case 246:
      if (!c->saved) c->run.def.title = Text(a.a[0]).substr(0, 79);
      return true;
    case 249:
      if (ColOk(*c, a.a[0].word)) c->run.cols[size_t(a.a[0].word)].title = Text(a.a[1]).substr(0, 79);
      return true;
    case 252: c->dynCols.clear(); return true;
    case 253: {
      ColSource col{Text(a.a[0]).substr(0, 99), a.a[1].word, a.a[2].word, Text(a.a[3]).substr(0, 79)};
      r.word = int32_t(c->dynCols.size());
      c->dynCols.push_back(col);
      return true;
    }
    case 254:
      if (c->run.row.size() >= size_t(c->run.def.rowSize)) ClearRow(c->run);
      return true;
    case 255:
      if (ColOk(*c, a.a[0].word)) {
        BrCol& col = c->run.cols[size_t(a.a[0].word)];
        col.flags = ParseBrColAttrib(Text(a.a[1]), col.decSpec);
      }
      return true;
    case 256: case 257: case 258: case 259: case 260: case 261:
      r.word = WriteCell(*c, row, a) ? 1 : 0;
      return true;
    case 262:
      if (ColOk(*c, a.a[0].word) && c->run.row.size() >= size_t(c->run.def.rowSize)) {
        const BrCol& col = c->run.cols[size_t(a.a[0].word)];
        plat::PutU32(c->run.row.data(), size_t(col.cellOffset), uint32_t(a.a[1].word) | kCellIndent);
      }
      return true;
    case 263:
      if (c->run.table.IsOpen()) AddScriptRow(s, c->run, a.a[0].word);
      return true;
    case 386: c->stop = 1; r.word = 0; return true;
    case 407: r.word = c->run.def.GetBrowseOption(a.a[0].word); return true;
    default: return false;
  }
}

void BrowserHostSeam::RunBrowser(script::CScript& s, int browser) { Runner().RunBrowser(s, browser, 0); }

void BrowserHostSeam::RunGroup(script::CScript& s, int group) { Runner().RunGroup(s, group, 0); }

void BrowserHostSeam::OpenBrowser(const std::string& groupName) {
  script::CScript* browse = Runner().browseScript ? Runner().browseScript() : nullptr;
  if (browse) Runner().OpenBrowser(*browse, groupName, 0);
}

bool BrowserHostSeam::BeginExclusive() { return core::Sync().BeginExclusive() != 0; }

void BrowserHostSeam::EndExclusive() { core::Sync().EndExclusive(); }

void BrowserHostSeam::ExecBooks(script::CScript& s, int kind, const int32_t* f, const script::RunArgs& args) {
  ExecBrowserStmt(s, kind, f, args);
}

namespace {
BrowserBuiltins& Provider() {
  static BrowserBuiltins provider;
  return provider;
}
BalanceBuiltins& Balances() {
  static BalanceBuiltins provider;
  return provider;
}
BrowserHostSeam& Seam() {
  static BrowserHostSeam seam;
  return seam;
}
}  // namespace

void InstallBrowserSeams() {
  script::SetBuiltinProvider(script::BuiltinFamily::kBrowser, &Provider());
  script::SetBuiltinProvider(script::BuiltinFamily::kBalances, &Balances());
  script::SetBuiltinProvider(script::BuiltinFamily::kMatrix, &script::MatrixProvider());
  script::SetBuiltinProvider(script::BuiltinFamily::kVoucherValue, &script::VoucherValueProvider());
  script::SetBuiltinProvider(script::BuiltinFamily::kVoucherStore, &script::VoucherStoreProvider());
  script::SetBuiltinProvider(script::BuiltinFamily::kSystem, &script::SystemProvider());
  script::SetBuiltinProvider(script::BuiltinFamily::kCustom, &script::CustomProvider());
  script::SetBuiltinProvider(script::BuiltinFamily::kReport, &script::ReportProvider());
  script::SetBuiltinProvider(script::BuiltinFamily::kMasters, &script::MastersProvider());
  script::SetBuiltinProvider(script::BuiltinFamily::kExcel, &script::ExcelProvider());
  script::SetObjectFactory(&script::BooksObjectFactory());
  script::SetScriptHostSeam(&Seam());
}

void RemoveBrowserSeams() {
  script::SetBuiltinProvider(script::BuiltinFamily::kBrowser, nullptr);
  script::SetBuiltinProvider(script::BuiltinFamily::kBalances, nullptr);
  script::SetBuiltinProvider(script::BuiltinFamily::kMatrix, nullptr);
  script::SetBuiltinProvider(script::BuiltinFamily::kVoucherValue, nullptr);
  script::SetBuiltinProvider(script::BuiltinFamily::kVoucherStore, nullptr);
  script::SetBuiltinProvider(script::BuiltinFamily::kSystem, nullptr);
  script::SetBuiltinProvider(script::BuiltinFamily::kCustom, nullptr);
  script::SetBuiltinProvider(script::BuiltinFamily::kReport, nullptr);
  script::SetBuiltinProvider(script::BuiltinFamily::kMasters, nullptr);
  script::SetBuiltinProvider(script::BuiltinFamily::kExcel, nullptr);
  script::SetObjectFactory(nullptr);
  script::SetScriptHostSeam(nullptr);
}

}  // namespace browsers
