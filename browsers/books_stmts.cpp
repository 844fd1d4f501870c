// The statement kinds over the books: loops, rows, statement tables, menus.
#include "browsers/books_stmts.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "browsers/browse_context.h"
#include "browsers/ledger_walk.h"
#include "browsers/script_menu.h"
#include "browsers/statements.h"
#include "script/voucher_object.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"
#include "script/format/stmt_kinds.h"
#include "script/script.h"

namespace browsers {

namespace {

using script::CScript;

void ForEachOfKind(CScript& s, int kind, const int32_t* f, const script::RunArgs& args) {
  model::CAccList& acc = model::AccList();
  acc.FilterByKind(kind);
  const int n = acc.NameIndex().VisibleCount();
  for (int i = 0; i < n && s.Running(); ++i) {
    acc.FilterByKind(kind);  // the body may have used the list
    if (i >= acc.NameIndex().VisibleCount()) break;
    s.SetVarWord(f[0], acc.NameIndex().IdAt(i));
    s.Exec(f[1], args);
  }
}

int32_t PartsOfMode(int32_t mode) {
  switch (mode) {
    case script::kReadWhole: return model::kVpAll;
    case script::kReadLines: return model::kVpLines;
    case script::kReadItems: return model::kVpItems;
    case script::kReadItemsLines: return model::kVpItems | model::kVpLines;
    case script::kReadLinesSplits: return model::kVpLines | model::kVpSplits;
    default: return model::kVpLines;
  }
}

// The whole voucher and the lines with their splits give the body each voucher in a fresh buffer: nothing of the
// vouchers read before it (those passed over included) and nothing the body
// added shows. Only the lines that can differ from a fresh buffer are
// cleared: reads load and the line built-ins touch only lines below the
// buffer's count, which nothing but a read lowers, so every touched line lies
// below the highest count seen since the last reset.
void ForEachVoucher(CScript& s, const int32_t* f, const script::RunArgs& args) {
  const script::Period& p = s.ActivePeriod();
  const int32_t mode = f[5];
  const bool fresh = mode == script::kReadWhole || mode == script::kReadLinesSplits;
  script::BrowseContext* ctx = args.browse;
  model::CVouList& vl = model::VouList();
  model::VouIter it;
  vl.IterStart(it, core::DateRange{p.from, p.to}, s.GetInt(f[4]), -1, PartsOfMode(mode),
               ctx ? VouSelToIterFlags(ctx->run.def.vouSel) : 0);
  auto holder = std::make_shared<script::VoucherObject>(p.from);
  model::CVoucher& v = holder->v;
  s.SetVarObject(f[0], holder);
  int32_t freshDate = core::CompanyCtx().curDate;
  if (fresh) model::InitVoucher(v, freshDate);
  int32_t usedItems = 0, usedLines = 0;  // highest counts since the last reset
  auto noteCounts = [&] {
    usedItems = std::max({usedItems, it.readItems, v.hdr.cISplit});
    usedLines = std::max({usedLines, it.readLines, v.hdr.cASplit});
  };
  int32_t day = p.from;
  const bool dayFlag = s.VarWord(f[3]) != 0;
  auto dayPass = [&](int32_t until, bool inclusive) {
    while (day >= 0 && (inclusive ? day <= until : day < until) && s.Running()) {
      s.SetVarWord(f[2], day);
      s.SetVarWord(f[3], 1);
      s.Exec(f[6], args);
      day = core::NextDay(day);
    }
  };
  while (s.Running()) {
    if (fresh) noteCounts();  // what the day rows' bodies added
    if (!vl.IterNext(it, v)) break;
    if (dayFlag) dayPass(v.hdr.date, false);
    s.SetVarWord(f[1], it.lastId);
    s.SetVarWord(f[3], 0);
    s.Exec(f[6], args);
    if (!fresh) continue;
    noteCounts();
    const int32_t date = core::CompanyCtx().curDate;
    // A fresh buffer's batch records carry the current date: a new date
    // makes every one of them stale.
    if (date != freshDate) usedItems = model::kMaxISplit;
    freshDate = date;
    model::ResetVoucher(v, date, usedItems, usedLines);
    usedItems = usedLines = it.readItems = it.readLines = 0;
  }
  if (dayFlag) dayPass(p.to, true);
  if (ctx) ctx->skipped = it.skipped;
  s.SetVarObject(f[0], nullptr);
}

// Kind 17: the fixed columns from the operand list, then the row.
void WriteRow(CScript& s, const int32_t* f, const script::RunArgs& args) {
  script::BrowseContext* ctx = args.browse;
  if (!ctx || !ctx->run.table.IsOpen()) return;
  BrRun& run = ctx->run;
  const script::KsbFile& file = s.File();
  const int ops = file.Count(script::kTabOperands);
  const uint32_t extra = f[2] >= 0 ? uint32_t(s.VarWord(f[2])) : 0;
  const int fixed = run.FixedCount();
  // The two operand lists (values, cell flags) as far as the table holds them.
  const int valuesIn = f[0] >= 0 ? std::clamp(ops - f[0], 0, fixed) : 0;
  const int flagsIn = f[1] >= 0 ? std::clamp(ops - f[1], 0, fixed) : 0;
  for (int c = 0; c < fixed; ++c) {
    const BrCol& col = run.cols[size_t(c)];
    uint8_t* cell = run.row.data() + col.cellOffset;
    const int32_t op = c < valuesIn ? script::GetWord(file.Rec(script::kTabOperands, f[0] + c), 0) : script::kNoOperand;
    const uint32_t flags = c < flagsIn ? uint32_t(script::GetWord(file.Rec(script::kTabOperands, f[1] + c), 0)) : 0;
    plat::PutU32(cell, 0, flags | extra);
    if (col.type == kColTypeYesNo) continue;  // not set by this statement
    const int size = ColValueSize(col.type, col.width);
    // A word or an amount is written whole; anything else is cleared first.
    if (op != script::kNoOperand && col.type != kColTypeText && size == 4) {
      plat::PutI32(cell, 4, s.GetInt(op));
      continue;
    }
    if (op != script::kNoOperand && col.type != kColTypeText && size == 8) {
      plat::PutF64(cell, 4, s.GetAmount(op));
      continue;
    }
    std::memset(cell + 4, 0, size_t(size));
    if (op != script::kNoOperand && col.type == kColTypeText) {
      const std::optional<std::string> t = s.GetString(op);
      if (t) std::memcpy(cell + 4, t->data(), std::min(t->size(), size_t(size)));
    }
  }
  AddScriptRow(s, run, f[3]);
}

void ForEachTreeEntry(CScript& s, const int32_t* f, const script::RunArgs& args) {
  std::vector<int32_t> entries;
  GrpTreeList(s.GetGrp(f[1]), entries, 0, args.browse ? args.browse->run.expand.data() : nullptr);
  for (int32_t e : entries) {
    if (!s.Running()) break;
    s.SetVarWord(f[0], e);
    s.Exec(f[2], args);
  }
}

// Kinds 23 and 27: the "&Browsers" or "&My Commands" popup as the menu.
void MenuBar(CScript& s, int kind, const int32_t* f, const script::RunArgs& args) {
  ScriptMenuModel& m = ScriptCmds().Menus();
  if (m.browsers.popup.empty() && m.commands.popup.empty()) m.Init();
  script::RunArgs inner = args;
  inner.menu = kind == int(script::StmtKind::kBrowsersMenu) ? &m.browsers : &m.commands;
  s.Exec(f[0], inner);
}

void SubMenu(CScript& s, const int32_t* f, const script::RunArgs& args) {
  auto* menu = static_cast<MenuItem*>(args.menu);
  if (!menu) return;
  menu->popup.push_back(MenuItem{s.GetString(f[0]).value_or(""), 0, false, {}, true});
  script::RunArgs inner = args;
  inner.menu = &menu->popup.back();
  s.Exec(f[1], inner);
}

void MenuEntry(CScript& s, const int32_t* f, const script::RunArgs& args) {
  auto* menu = static_cast<MenuItem*>(args.menu);
  if (!menu) return;
  const uint32_t rightsA = uint32_t(f[4]);
  const uint32_t rightsB = f[4] < 0 ? 0xffffffffu : 0u;
  const std::string text = f[2] == 5 ? std::string() : s.GetString(f[0]).value_or("");
  ScriptCmds().Add(menu, &s, f[2], text, f[1], rightsA, rightsB, uint32_t(f[3]), f[5]);
}

// Kinds 20-22: a new statement record for the period into variable A.
void StatementTable(CScript& s, int kind, const int32_t* f) {
  const script::Period& ap = s.ActivePeriod();
  (void)s.EvalCond(f[1]);  // the flag argument the builders ignore
  auto table = std::make_shared<script::StmtSides>();
  const Period p = MakePeriod(ap.from, ap.to);
  if (kind == int(script::StmtKind::kBalanceSheet)) GetBalSheet(p, *table);
  else if (kind == int(script::StmtKind::kTradingPL)) GetTradingPL(p, *table);
  else GetTradingAcc(p, *table);
  s.SetVarObject(f[0], table);
}

// Kind 29: the cost-centre shares of a voucher for one cost centre.
void CostShares(CScript& s, const int32_t* f, const script::RunArgs& args) {
  auto* o = dynamic_cast<script::VoucherObject*>(s.VarObject(f[2]));
  if (!o) return;
  const model::CVoucher& v = o->v;
  const int32_t centre = s.VarWord(f[3]);
  for (int l = 0; l < v.hdr.cASplit && l < model::kMaxASplit && s.Running(); ++l) {
    for (const model::CSplit& c : v.costSplits[size_t(l)]) {
      if (c.cost != centre) continue;
      s.SetVarWord(f[0], v.lines[size_t(l)].acc);
      s.SetVarAmount(f[1], c.amt);
      s.Exec(f[4], args);
    }
  }
}

// Kind 36: the vouchers added since the company was opened, newest first.
void AddedVouchers(CScript& s, const int32_t* f, const script::RunArgs& args) {
  auto holder = std::make_shared<script::VoucherObject>(0);
  s.SetVarObject(f[0], holder);
  const model::VouAdded& added = model::VouAddedList();
  for (int32_t i = added.Count() - 1; i >= 0 && s.Running(); --i) {
    const int32_t id = added.Get(i);
    s.SetVarWord(f[1], id);
    if (model::VouList().Read(id, holder->v, model::kVpItems | model::kVpLines)) s.Exec(f[2], args);
  }
  s.SetVarObject(f[0], nullptr);
}

// Kind 37: the adjustments against a bill; the chain is walked at most as
// many steps as "osb" has records, so a damaged chain cannot loop.
void BillAdjustments(CScript& s, const int32_t* f, const script::RunArgs& args) {
  auto holder = std::make_shared<script::VoucherObject>(0);
  s.SetVarObject(f[1], holder);
  model::CVouList& vl = model::VouList();
  model::CVoucher bill(0);
  if (vl.Read(s.VarWord(f[0]), bill, model::kVpHeader)) {
    const int32_t limit = vl.OsbFile().GetCount();
    int32_t n = bill.hdr.adjHead;
    for (int32_t steps = 0; n >= 0 && steps <= limit && s.Running(); ++steps) {
      model::OsbSplit o;
      if (!vl.GetOsbSplit(n, o)) break;
      if (o.vou != -1 && vl.Read(o.vou, holder->v, model::kVpLines)) {
        s.SetVarWord(f[2], o.vou);
        s.SetVarWord(f[3], o.line);
        s.SetVarAmount(f[4], o.amt);
        s.Exec(f[5], args);
      }
      n = o.next;
    }
  }
  s.SetVarObject(f[1], nullptr);
}

}  // namespace

int AddScriptRow(CScript& s, BrRun& run, int newGroup) {
  // Candidate accounts from the key columns' cells (not blank, not the
  // opening-balance cell); for label columns only account entries.
  std::array<int32_t, 4> cand{-1, -1, -1, -1};
  for (int k = 0; k < 4; ++k) {
    const int col = s.candColumn[k];
    if (col < 0 || col >= run.ColCount()) continue;
    const BrCol& bc = run.cols[size_t(col)];
    const uint32_t fl = plat::GetU32(run.row.data(), size_t(bc.cellOffset));
    if (fl & (kCellBlank | kCellOpBal)) continue;
    const int32_t v = plat::GetI32(run.row.data(), size_t(bc.cellOffset) + 4);
    if (bc.type == kColTypeAccount) cand[size_t(k)] = v;
    else if (bc.type == kColTypeLabel && LabelKind(v) == kLabelAccount) cand[size_t(k)] = LabelIndex(v);
  }
  for (int k = 0; k < 4; ++k) s.candAccount[k] = cand[size_t(k)];
  MarkItemQtyDecimals(run, s.ActivePeriod().curAcc);
  RowSource src;
  src.cand = cand;
  if (auto* o = dynamic_cast<script::VoucherObject*>(s.rowVoucher)) {
    const model::CVoucher& v = o->v;
    src.hdr = &v.hdr;
    if (s.rowItemLine >= 0 && s.rowItemLine < v.hdr.cISplit && s.rowItemLine < model::kMaxISplit)
      src.item = &v.items[size_t(s.rowItemLine)];
    if (s.rowAccLine >= 0 && s.rowAccLine < v.hdr.cASplit && s.rowAccLine < model::kMaxASplit)
      src.line = &v.lines[size_t(s.rowAccLine)];
  }
  return BrAddRowCus(newGroup, run, src);
}

bool ExecBrowserStmt(CScript& s, int kind, const int32_t* f, const script::RunArgs& args) {
  using K = script::StmtKind;
  switch (K(kind)) {
    case K::kForAccounts: ForEachOfKind(s, 0, f, args); return true;
    case K::kForItems: ForEachOfKind(s, 1, f, args); return true;
    case K::kForCostCentres: ForEachOfKind(s, 2, f, args); return true;
    case K::kForVouchers: ForEachVoucher(s, f, args); return true;
    case K::kRow: WriteRow(s, f, args); return true;
    case K::kForTree: ForEachTreeEntry(s, f, args); return true;
    case K::kBalanceSheet: case K::kTradingPL: case K::kTradingAcc: StatementTable(s, kind, f); return true;
    case K::kForCostShares: CostShares(s, f, args); return true;
    case K::kForAdded: AddedVouchers(s, f, args); return true;
    case K::kForAdjustments: BillAdjustments(s, f, args); return true;
    case K::kBrowsersMenu: case K::kMyMenu: MenuBar(s, kind, f, args); return true;
    case K::kSubMenu: SubMenu(s, f, args); return true;
    case K::kMenuItem: MenuEntry(s, f, args); return true;
    default: return false;
  }
}

}  // namespace browsers
