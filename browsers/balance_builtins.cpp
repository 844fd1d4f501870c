// The balance, group-tree, statement-table and account-register built-ins.
// Balances use the active period and its year start; account indexes from
// scripts are checked against the account table, statement lines against
// the table (0 outside it), groups against the 500 expansion bytes.
#include <algorithm>

#include "browsers/balance_builtins.h"
#include "browsers/runner.h"
#include "core/company.h"
#include "model/accounts/acc.h"
#include "model/bills/osdoc.h"
#include "model/groups/grp.h"
#include "script/builtins.h"
#include "script/script.h"
#include "script/stmt_table.h"

namespace browsers {

namespace {

model::CAccList& Acc() { return model::AccList(); }
model::CGrpList& Grp() { return model::GrpList(); }

bool AccOk(int32_t a) { return a >= 0 && a < Acc().GetRecCount(); }

script::StmtSides* Table(const script::CallArg& a) { return dynamic_cast<script::StmtSides*>(a.object); }

void DrCr(script::CScript& s, script::CallArgs& a, bool group, int32_t from, int32_t to, int outAt) {
  double dr = 0, cr = 0;
  if (group) Grp().SumDrCr(a.a[0].word, from, to, dr, cr, 0);
  else if (AccOk(a.a[0].word)) Acc().GetDrCr(a.a[0].word, from, to, dr, cr);
  script::SetRefAmount(s, a.a[outAt], dr);
  script::SetRefAmount(s, a.a[outAt + 1], cr);
}

uint8_t* ExpandMap() {
  script::BrowseContext* c = Runner().Current();
  return c ? c->run.expand.data() : nullptr;
}

}  // namespace

bool BalanceBuiltins::Run(script::CScript& s, int row, script::CallArgs& a, script::CallResult& r) {
  const script::Period& p = s.ActivePeriod();
  const int32_t x = a.a[0].word;
  r.word = 1;
  switch (row) {
    case 5: r.amount = model::OsDoc().PendingQty(a.a[0].word, a.a[1].word, a.a[2].word); return true;
    case 115: r.word = core::Company().hdr.osbSlabCount; return true;
    case 116: {
      const core::CompHdr& h = core::Company().hdr;
      r.word = x >= 0 && x < std::min<int32_t>(h.osbSlabCount, int32_t(h.osbSlab.size())) ? h.osbSlab[size_t(x)] : 0;
      return true;
    }
    case 157: r.word = Table(a.a[0]) ? Table(a.a[0])->leftCount : 0; return true;
    case 158: r.word = Table(a.a[0]) ? Table(a.a[0])->rightCount : 0; return true;
    case 159: case 162: {
      const script::StmtSides* t = Table(a.a[0]);
      const script::StmtLine* l = t ? t->At(a.a[1].word, a.a[2].word) : nullptr;
      r.word = l && row == 159 ? l->label : 0;
      r.amount = l && row == 162 ? l->amount : 0;
      return true;
    }
    case 163: r.word = Table(a.a[0]) ? Table(a.a[0])->stmtKind : 0; return true;
    case 173: case 174:
      if (uint8_t* m = ExpandMap()) std::fill(m, m + kExpandMapSize, row == 173 ? 3 : 0);
      return true;
    case 175: case 176: case 177:
      if (uint8_t* m = ExpandMap(); m && x >= 0 && x < kExpandMapSize) m[x] = uint8_t(row == 175 ? 0 : row == 176 ? 1 : 3);
      return true;
    case 178: r.word = x & 0xff0000; return true;
    case 179: DrCr(s, a, false, p.from, p.to, 1); r.word = 0; return true;
    case 180: DrCr(s, a, true, p.from, p.to, 1); r.word = 0; return true;
    case 181: r.word = int32_t(uint32_t(x) >> 24); return true;
    case 182: DrCr(s, a, false, a.a[1].word, a.a[2].word, 3); r.word = 0; return true;
    case 183: DrCr(s, a, true, a.a[1].word, a.a[2].word, 3); r.word = 0; return true;
    case 185: r.amount = Grp().SumOpeningBal(x, p.from, p.yearStart, 0); return true;
    case 186: r.amount = Grp().SumPeriodBal(x, p.to, p.yearStart, 0); return true;
    case 189: case 190: r.word = x & 0xffff; return true;
    case 300: for (int i = 0; i < Acc().GetRecCount(); ++i) Acc().SetWork(i, 0); return true;
    case 301: if (AccOk(x)) Acc().SetWork(x, a.a[1].word); return true;
    case 302: r.word = AccOk(x) ? Acc().GetWork(x) : 0; return true;
    case 303: Acc().ClearAccum(); return true;
    case 304: if (AccOk(x)) Acc().SetAccum(x, a.a[1].amount); return true;
    case 305: r.amount = AccOk(x) ? Acc().GetAccum(x) : 0; return true;
    case 306: Acc().ClearAccum2(); return true;
    case 307: if (AccOk(x)) Acc().SetAccum2(x, a.a[1].amount); return true;
    case 308: r.amount = AccOk(x) ? Acc().GetAccum2(x) : 0; return true;
    case 309: if (AccOk(x)) Acc().AddAccum(x, a.a[1].amount); return true;
    case 310: if (AccOk(x)) Acc().AddAccum2(x, a.a[1].amount); return true;
    case 311: if (AccOk(x)) Acc().AddAccum(x, -a.a[1].amount); return true;
    case 312: if (AccOk(x)) Acc().AddAccum2(x, -a.a[1].amount); return true;
    case 370: r.amount = AccOk(x) ? Acc().GetOpeningBal(x, p.from, p.yearStart) : 0; return true;
    case 374: {
      double v = 0;
      r.word = AccOk(x) && Acc().GetForcedBal(x, a.a[1].word, &v) ? 1 : 0;
      if (r.word) script::SetRefAmount(s, a.a[2], v);
      return true;
    }
    case 375: r.amount = AccOk(x) ? Acc().GetOpeningBal(x, a.a[1].word, p.yearStart) : 0; return true;
    case 376: r.amount = Grp().SumOpeningBal(x, a.a[1].word, p.yearStart, 0); return true;
    case 377: case 378: {
      double dr = 0, cr = 0;
      int32_t from = p.from, to = p.to;
      if (AccOk(x)) Acc().GetDrCr(x, from, to, dr, cr);
      r.amount = row == 377 ? dr : cr;
      return true;
    }
    case 379: r.amount = AccOk(x) ? Acc().GetPeriodBal(x, p.to, p.yearStart) : 0; return true;
    case 380: r.amount = AccOk(x) ? Acc().GetPeriodBal(x, a.a[1].word, p.yearStart) : 0; return true;
    case 381: r.amount = Grp().SumPeriodBal(x, a.a[1].word, p.yearStart, 0); return true;
    case 382: r.amount = AccOk(x) ? Acc().GetBookBal(x, a.a[1].word) : 0; return true;
    default: return false;  // the stock valuations come with the inventory layer
  }
}

}  // namespace browsers
