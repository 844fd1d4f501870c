// The account matrix built-ins over a matrix held by a script variable
// (type 12): pairs, head amounts, the pair walk and the outstanding summary.
// Matrix numbers from scripts are bounded to 0-9999.
#include <memory>

#include "core/store/section.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/accounts/amat.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "script/builtin_index.h"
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

using B = Builtin;
using Mat = model::CAccMatrix&;
using Out = CallResult&;

// A matrix row on the matrix of the first argument (nothing without one).
using MatrixFn = void (*)(CScript& s, Mat m, CallArgs& a, Out r);
struct MatrixHandler {
  Builtin row;
  MatrixFn run;
};

int32_t Acc(const CallArgs& a) { return a.a[1].word; }

// A numbered matrix is a file of the company folder: in a company closed to
// writing it is only read, and a call that would write it is refused with
// the closure's words (once a run). A temporary one is the script's own.
bool Refused(CScript& s, const Mat m) { return m.Number() >= 0 && s.RefuseIfClosed(); }

void Set(CScript& s, Mat m, CallArgs& a, Out r) {
  r.word = !Refused(s, m) && m.SetPair(Acc(a), a.a[2].word, a.a[3].amount);
}
void Plus(CScript& s, Mat m, CallArgs& a, Out r) {
  r.word = !Refused(s, m) && m.AddPair(Acc(a), a.a[2].word, a.a[3].amount);
}
void Minus(CScript& s, Mat m, CallArgs& a, Out r) {
  r.word = !Refused(s, m) && m.SubPair(Acc(a), a.a[2].word, a.a[3].amount);
}

// amOpen: a matrix kept earlier is opened to be read where the company is
// closed to writing; one not there yet would be made: refused.
void OpenNumbered(CScript& s, Mat m, CallArgs& a, Out r) {
  const int32_t n = a.a[1].word;
  if (n < 0 || n > 9999) {
    r.word = 0;
  } else if (!core::BooksClosedRefusal()) {
    r.word = m.Open(n);
  } else {
    r.word = m.OpenForReading(n);
    if (!r.word) s.RefuseIfClosed();
  }
}

void Get(CScript& s, Mat m, CallArgs& a, Out r) {
  int found = 0;
  r.amount = m.GetPair(Acc(a), a.a[2].word, &found);
  SetRefWord(s, a.a[3], found ? 1 : 0);
}

// The next pair after the cursor in the third argument's variable.
void GetNext(CScript& s, Mat m, CallArgs& a, Out r) {
  int cursor = s.VarWord(a.a[2].ref);
  if (a.a[2].ref < 0) cursor = a.a[2].word;
  double amount = 0;
  r.word = m.NextPair(Acc(a), &cursor, &amount) ? 1 : 0;
  if (r.word) {
    SetRefWord(s, a.a[2], cursor);
    SetRefAmount(s, a.a[3], amount);
  }
}

constexpr MatrixHandler kMatrixHandlers[] = {
    {B::amOpenTemp, [](CScript&, Mat m, CallArgs&, Out r) { r.word = m.OpenTemp(); }},
    {B::amOpen, OpenNumbered},
    {B::amSet, Set},
    {B::amintSet, Set},
    {B::amPlus, Plus},
    {B::amintPlus, Plus},
    {B::amMinus, Minus},
    {B::amintMinus, Minus},
    {B::amClear, [](CScript& s, Mat m, CallArgs&, Out r) { r.word = !Refused(s, m) && m.Reset(); }},
    {B::amGet, Get},
    {B::amIntGet, Get},
    {B::amSetHdr, [](CScript& s, Mat m, CallArgs& a, Out r) { r.word = !Refused(s, m) && m.SetTotal(Acc(a), a.a[2].amount); }},
    {B::amPlusHdr, [](CScript& s, Mat m, CallArgs& a, Out r) { r.word = !Refused(s, m) && m.AddTotal(Acc(a), a.a[2].amount); }},
    {B::amMinusHdr, [](CScript& s, Mat m, CallArgs& a, Out r) { r.word = !Refused(s, m) && m.SubTotal(Acc(a), a.a[2].amount); }},
    {B::amGetHdr, [](CScript&, Mat m, CallArgs& a, Out r) { r.amount = m.GetTotal(Acc(a)); }},
    {B::amFillOsSummary, [](CScript& s, Mat m, CallArgs&, Out) { if (!Refused(s, m)) FillOsSummary(m, s.ActivePeriod().from, s.ActivePeriod().to); }},
    {B::amGetNext, GetNext},
};

class MatrixBuiltins : public BuiltinProvider {
 public:
  MatrixBuiltins() : BuiltinProvider(true) {}  // writes only its calls' own argument slots
  bool Run(CScript& s, int row, CallArgs& a, CallResult& r) override {
    const MatrixHandler* h = index_.Find(row);
    if (!h) return false;
    r.word = 0;
    r.amount = 0;
    if (model::CAccMatrix* m = MatrixOf(a.a[0])) h->run(s, *m, a, r);
    return true;
  }
  std::vector<int> Rows() const override { return index_.Rows(); }

 private:
  HandlerIndex<MatrixHandler> index_{std::span<const MatrixHandler>(kMatrixHandlers)};
};

}  // namespace

BuiltinProvider& MatrixProvider() {
  static MatrixBuiltins provider;
  return provider;
}

}  // namespace script
