// The account matrix built-ins over a matrix held by a script variable
// (type 12): pairs, head amounts, the pair walk and the outstanding summary.
// Matrix numbers from scripts are bounded to 0-9999.
#include <memory>

#include "core/amount.h"
#include "core/company_context.h"
#include "core/date.h"
#include "model/accounts/acc.h"
#include "model/accounts/amat.h"
#include "model/groups/grprec.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"
#include "script/builtins.h"
#include "script/script.h"
#include "script/voucher_builtins.h"

namespace script {
namespace {

model::CAccMatrix* MatrixOf(const CallArg& a) {
  auto* o = dynamic_cast<MatrixObject*>(a.object);
  return o ? &o->m : nullptr;
}

// Adds the outstanding summary of [from, to] into the matrix.
void FillOsSummary(model::CAccMatrix& m, int32_t from, int32_t to) {
  model::CVouList& vl = model::VouList();
  model::VouIter it;
  model::CVoucher v(from);
  const int dec = core::CompanyCtx().decimals;
  vl.IterStart(it, core::DateRange{from, to}, -1, -1, model::kVpAll, 0);
  while (vl.IterNext(it, v)) {
    const int type = v.hdr.type;
    if ((type == model::kVtPurchase || type == model::kVtSales) && v.hdr.cASplit > 0) {
      m.AddPair(v.lines[0].acc, type == model::kVtSales ? 0 : 4, v.lines[0].amt);
    } else if (type == model::kVtJournal || type == model::kVtPayment || type == model::kVtReceipt) {
      for (int l = 0; l < v.hdr.cASplit; ++l) {
        const model::ASplit& line = v.lines[size_t(l)];
        model::CAccList& acc = model::AccList();
        if (!acc.IsUnder(line.acc, model::kGrpDebtors) && !acc.IsUnder(line.acc, model::kGrpCreditors)) continue;
        double adjusted = 0;
        for (const model::OsbSplit& o : v.osbSplits[size_t(l)]) adjusted += o.amt;
        const double unadjusted = line.amt - adjusted;
        const bool credit = core::AmtLt(line.amt, 0, dec) != 0;
        m.AddPair(line.acc, credit ? 1 : 5, line.amt);
        m.AddPair(line.acc, credit ? 3 : 7, unadjusted);
        m.AddPair(line.acc, credit ? 2 : 6, line.amt - unadjusted);
      }
    }
    model::CVouList::FreeParts(v);
  }
}

class MatrixBuiltins : public BuiltinProvider {
 public:
  bool Run(CScript& s, int row, CallArgs& a, CallResult& r) override {
    model::CAccMatrix* m = MatrixOf(a.a[0]);
    r.word = 0;
    r.amount = 0;
    if (!m) return (row >= 79 && row <= 94) || row == 406;
    const int32_t acc = a.a[1].word;
    switch (row) {
      case 79: r.word = m->OpenTemp(); return true;
      case 80: r.word = a.a[1].word >= 0 && a.a[1].word <= 9999 ? m->Open(a.a[1].word) : 0; return true;
      case 81: case 90: r.word = m->SetPair(acc, a.a[2].word, a.a[3].amount); return true;
      case 82: case 91: r.word = m->AddPair(acc, a.a[2].word, a.a[3].amount); return true;
      case 83: case 92: r.word = m->SubPair(acc, a.a[2].word, a.a[3].amount); return true;
      case 84: r.word = m->Reset(); return true;
      case 85: case 93: {
        int found = 0;
        r.amount = m->GetPair(acc, a.a[2].word, &found);
        SetRefWord(s, a.a[3], found ? 1 : 0);
        return true;
      }
      case 86: r.word = m->SetTotal(acc, a.a[2].amount); return true;
      case 87: r.word = m->AddTotal(acc, a.a[2].amount); return true;
      case 88: r.word = m->SubTotal(acc, a.a[2].amount); return true;
      case 89: r.amount = m->GetTotal(acc); return true;
      case 94: FillOsSummary(*m, s.ActivePeriod().from, s.ActivePeriod().to); return true;
      case 406: {
        int cursor = s.VarWord(a.a[2].ref);
        if (a.a[2].ref < 0) cursor = a.a[2].word;
        double amount = 0;
        r.word = m->NextPair(acc, &cursor, &amount) ? 1 : 0;
        if (r.word) {
          SetRefWord(s, a.a[2], cursor);
          SetRefAmount(s, a.a[3], amount);
        }
        return true;
      }
      default: return false;
    }
  }
};

}  // namespace

BuiltinProvider& MatrixProvider() {
  static MatrixBuiltins provider;
  return provider;
}

}  // namespace script
