// Built-ins that store, delete and test vouchers: VouAdd (with its item
// lines cooked first), VouUpdate and VouDelete through the store's own
// checks, the ledger and on-account tests, and the register totals. The
// entry dialog, export and numbering rows go through the seams their
// subsystems fill (without them they report nothing done).
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/host/msgbox.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/cook.h"
#include "model/vouchers/buffer/vouround.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "script/builtin_index.h"
#include "script/builtins.h"
#include "script/excel_builtins.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"

namespace script {
namespace {

using model::CVoucher;

int Dec() { return core::CompanyCtx().decimals; }

bool HasItemsPosted(const CVoucher& v) {
  const model::VouType* t = model::GetVouType(v.hdr.type);
  return (v.hdr.flags & model::kVfPostItems) || (t && (t->classBits & model::kVcStock));
}

bool ItemPosted(const CVoucher& v, int n) {
  if (n < 0 || n >= v.hdr.cISplit || !HasItemsPosted(v) || v.items[size_t(n)].item == -1) return false;
  const model::VouType* t = model::GetVouType(v.hdr.type);
  if (!t || !t->stockBySign) return true;
  return core::AmtLt(v.items[size_t(n)].qty, 0, Dec()) ? t->stockNeg != 0 : t->stockPos != 0;
}

// The on-account test over the account's lines passing `sign` (-1 credits,
// 1 debits, 0 all); writes total, adjusted, unadjusted.
bool OnAccount(CScript& s, const CVoucher& v, CallArgs& a, int sign) {
  const int32_t acc = a.a[1].word;
  // In whole units of the last decimal, as the lines show.
  int64_t total = 0, adjusted = 0;
  for (int l = 0; l < v.hdr.cASplit && l < model::kMaxASplit; ++l) {
    const model::ASplit& line = v.lines[size_t(l)];
    if (line.acc != acc) continue;
    if (sign < 0 && !core::AmtLt(line.amt, 0, Dec())) continue;
    if (sign > 0 && !core::AmtLt(0, line.amt, Dec())) continue;
    total += core::AmtUnits(line.amt, Dec());
    for (const model::OsbSplit& o : v.osbSplits[size_t(l)]) adjusted += core::AmtUnits(o.amt, Dec());
  }
  SetRefAmount(s, a.a[2], core::UnitsAmt(total, Dec()));
  SetRefAmount(s, a.a[3], core::UnitsAmt(adjusted, Dec()));
  SetRefAmount(s, a.a[4], core::UnitsAmt(total - adjusted, Dec()));
  return total != adjusted;
}

bool OnAccountType(int type, bool wide) {
  if (type == 1 || type == 2 || type == 4) return true;
  return wide && (type == 13 || type == 14 || type == 22);
}

// The ledger view of a voucher for one account (VouCheckForAccLed).
bool CheckForAccLed(CScript& s, const CVoucher& v, CallArgs& a) {
  const int32_t acc = a.a[1].word;
  SetRefWord(s, a.a[6], -1);
  int64_t units = 0;  // the account's lines, in whole units of the last decimal
  bool found = false;
  int others = 0, credits = 0, debits = 0;
  int32_t firstCredit = -1, firstDebit = -1, descr = -1;
  for (int l = 0; l < v.hdr.cASplit && l < model::kMaxASplit; ++l) {
    const model::ASplit& line = v.lines[size_t(l)];
    if (line.acc == acc) {
      units += core::AmtUnits(line.amt, Dec());
      found = true;
      continue;
    }
    if (core::AmtLt(line.amt, 0, Dec())) {
      if (credits++ == 0) {
        firstCredit = line.acc;
        if (!line.isCoocked) descr = line.descr;
      }
    } else if (debits++ == 0) {
      firstDebit = line.acc;
      if (!line.isCoocked) descr = line.descr;
    }
    ++others;
  }
  SetRefWord(s, a.a[6], descr);
  if (!found) return false;
  const double sum = core::UnitsAmt(units, Dec());
  if (units == 0) {
    SetRefWord(s, a.a[2], 1);
  } else if (sum < 0) {
    SetRefWord(s, a.a[2], debits > 1);
    SetRefWord(s, a.a[3], firstDebit);
  } else {
    SetRefWord(s, a.a[2], credits > 1);
    SetRefWord(s, a.a[3], firstCredit);
  }
  SetRefAmount(s, a.a[4], sum);
  SetRefWord(s, a.a[5], others);
  return true;
}

bool HasLine(const CVoucher& v, const std::function<bool(int)>& test) {
  for (int l = 0; l < v.hdr.cASplit; ++l)
    if (test(v.lines[size_t(l)].acc)) return true;
  return false;
}

bool HasItem(const CVoucher& v, const std::function<bool(int)>& test) {
  for (int l = 0; l < v.hdr.cISplit; ++l)
    if (test(v.items[size_t(l)].item)) return true;
  return false;
}

// GetNextVNum: the series of the named custom type of the type, else of
// the named cash counter configuration, else the type's standard series;
// peeked, never taken. Empty for a manual series or a type out of range.
std::string NextNumber(int32_t type, const std::string& counter, const std::string& cusType, int32_t date) {
  if (!model::IsVouType(type)) return std::string();
  const int32_t cus = cusType.empty() ? -1 : model::CusVou().Find(cusType, type);
  const int32_t cc = cus != -1 || counter.empty() ? -1 : model::CcConfig().FindByName(counter);
  std::string number;
  model::VNum().PeekNumberFor(type, cus, cc, date, number);
  return number.substr(0, 25);
}

// The register total of a type (-1 all) over a date range.
double RegisterTotal(int32_t type, int32_t from, int32_t to) {
  model::RegTotRec out;
  model::VouList().RefreshCounts();
  if (!model::VouList().SumRegTot(core::DateRange{from, to}, type, out)) return 0;
  double sum = 0;
  for (int t = 0; t < model::kVouTypeCount; ++t)
    if (type == -1 || type == t) sum += out.amount[t];
  return sum;
}

void SelectCustomType(CScript& s, CallArgs& a, CallResult& r) {
  const VoucherSeams& seams = GetVoucherSeams();
  int32_t base = s.VarWord(a.a[1].ref);
  r.word = seams.selectCustomType ? seams.selectCustomType(a.a[0].word, base) : -1;
  if (r.word >= 0) SetRefWord(s, a.a[1], base);
}

// The script's amounts put on the company's decimals as a screen shows
// them before the store sees them: lines that balance still balance, each
// line moved for it told; a voucher whose every amount rounds to zero is
// refused, told.
bool OnTheDecimals(CVoucher& v) {
  const int d = core::CompanyCtx().decimals;
  std::vector<model::MovedMoneyLine> moved;
  if (!model::RoundVoucherMoney(v, d, &moved)) {
    core::MsgBoxIdWarn(61951, model::DescribeVoucher(v), core::AmtPlain(0, d));
    return false;
  }
  for (const model::MovedMoneyLine& m : moved) {
    const std::string was = core::AmtPlain(m.written, 4), is = core::AmtPlain(m.stored, d);
    core::MsgBoxId(61950, model::DescribeVoucher(v), m.line + 1, was, is);
  }
  return true;
}

// Cooking fills the account lines from the item lines and puts the header's
// party in line 0, so a voucher built line by line first takes its party
// from its own line 0; the store's checks then decide. A rename a refusal
// told is taken up in the script's finds too: the next voucher set from the
// same find names the master as it is now.
void Add(CScript& s, CVoucher& v, CallArgs&, CallResult& r) {
  // A company closed to writing is told once per run, not by the store at
  // every call of a loop.
  if (s.RefuseIfClosed()) {
    r.word = 0;
    return;
  }
  if (v.hdr.cASplit > 0) {
    v.hdr.party = v.lines[0].acc;
    v.hdr.amtParty = v.lines[0].amt;
  }
  if (!model::MakeAccLines(v)) {
    r.word = 0;
    return;
  }
  // Cooking added each account's item lines as shown; the lines are
  // rounded from the amounts as written, so a cooked line is their sum as
  // written until the rounding puts it and them on the decimals. A voucher
  // whose other lines were made from the item lines as a screen shows them
  // (each on the decimals, as an invoice adds them up) balances only so:
  // then the item lines are taken as shown.
  const int items = std::clamp(v.hdr.cISplit, 0, model::kMaxISplit);
  const auto cook = [&](bool asShown) {
    double sum = 0;
    for (int i = 0; i < v.hdr.cASplit && i < model::kMaxASplit; ++i) {
      model::ASplit& l = v.lines[size_t(i)];
      if (l.isCoocked) {
        l.amt = 0;
        for (int k = 0; k < items; ++k) {
          model::ISplit& it = v.items[size_t(k)];
          if (it.acc != l.acc) continue;
          if (asShown) it.amt = core::RoundDec(it.amt, Dec());
          l.amt += it.amt;
        }
      }
      sum += l.amt;
    }
    return std::fabs(sum) < 0.0005;
  };
  if (!cook(false)) cook(true);
  r.word = OnTheDecimals(v) && model::VouList().Add(v, {.skipAfterHook = true}) ? 1 : 0;
  if (!r.word) model::TakeUpRenames(s.found, v.picks);
}

void Update(CScript& s, CallArgs& a, CallResult& r) {
  CVoucher* v = VoucherOf(a.a[1]);
  if (!v) return;
  if (s.RefuseIfClosed()) {
    r.word = 0;
    return;
  }
  r.word = OnTheDecimals(*v) && model::VouList().Modify(a.a[0].word, *v) ? 1 : 0;
  if (!r.word) model::TakeUpRenames(s.found, v->picks);
}

using B = Builtin;
using Args = CallArgs&;
using Out = CallResult&;

// Rows whose arguments need no voucher first.
constexpr BuiltinHandler kStoreHandlers[] = {
    {B::GetRegTranFor, [](CScript&, Args a, Out r) { r.amount = RegisterTotal(a.a[0].word, a.a[1].word, a.a[2].word); }},
    {B::SelectCustomVoucher, SelectCustomType},
    {B::GetCusVouName,
     [](CScript&, Args a, Out r) {
       const VoucherSeams& seams = GetVoucherSeams();
       r.text = seams.customTypeName && a.a[0].word >= 0 ? seams.customTypeName(a.a[0].word) : std::string();
     }},
    {B::VouOpenDialog, [](CScript&, Args a, Out r) { r.word = GetVoucherSeams().openDialog ? GetVoucherSeams().openDialog(a.a[0].word) : 0; }},
    {B::VouDelete, [](CScript& s, Args a, Out r) { r.word = !s.RefuseIfClosed() && model::VouList().Delete(a.a[0].word, {.tell = a.a[1].word != 0}) ? 1 : 0; }},
    {B::vouExport,
     [](CScript&, Args a, Out r) {
       const CVoucher* v = VoucherOf(a.a[0]);
       r.word = v && GetVoucherSeams().exportVoucher && GetVoucherSeams().exportVoucher(*v, a.a[1].object);
     }},
    {B::GetNextVNum,
     [](CScript&, Args a, Out r) { r.text = NextNumber(a.a[0].word, a.a[1].text.value_or(""), a.a[2].text.value_or(""), a.a[3].word); }},
    {B::VouUpdate, Update},
    {B::IsBadVoucher, [](CScript&, Args a, Out r) { r.word = VoucherOf(a.a[0]) == nullptr; }},
};

// Rows on the voucher of the first argument: false without one.
using StoreVouFn = void (*)(CScript& s, CVoucher& v, Args a, Out r);
struct StoreVouHandler {
  Builtin row;
  StoreVouFn run;
};

// clang-format off
constexpr StoreVouHandler kStoreVouHandlers[] = {
    {B::VouAdd, Add},
    {B::vouHasAcc, [](CScript&, CVoucher& v, Args a, Out r) { r.word = HasLine(v, [&](int acc) { return acc == a.a[1].word; }); }},
    {B::IsVouOs, [](CScript&, CVoucher& v, Args, Out r) { r.word = !core::AmtEq(v.hdr.amtParty + v.hdr.osbAmt, 0, Dec()); }},
    {B::IsVouOnAcc, [](CScript& s, CVoucher& v, Args a, Out r) { r.word = OnAccountType(v.hdr.type, false) && OnAccount(s, v, a, 0); }},
    {B::vouHasAccPosted, [](CScript&, CVoucher& v, Args, Out r) {
       const model::VouType* t = model::GetVouType(v.hdr.type);
       r.word = t && (t->classBits & model::kVcPostAcc);
     }},
    {B::vouHasItem, [](CScript&, CVoucher& v, Args a, Out r) { r.word = HasItem(v, [&](int item) { return item == a.a[1].word; }); }},
    {B::vouHasItemsPosted, [](CScript&, CVoucher& v, Args, Out r) { r.word = HasItemsPosted(v); }},
    {B::vouHasItemUnderGroup, [](CScript&, CVoucher& v, Args a, Out r) {
       r.word = HasItem(v, [&](int item) { return item >= 0 && model::AccList().IsUnder(item, a.a[1].word); });
     }},
    {B::vouHasGrp, [](CScript&, CVoucher& v, Args a, Out r) {
       r.word = HasLine(v, [&](int acc) { return acc >= 0 && model::AccList().IsUnder(acc, a.a[1].word); });
     }},
    {B::VouIsItemPosted, [](CScript&, CVoucher& v, Args a, Out r) { r.word = ItemPosted(v, a.a[1].word); }},
    {B::VouCheckForAccLed, [](CScript& s, CVoucher& v, Args a, Out r) { r.word = CheckForAccLed(s, v, a); }},
    {B::VouIsOnaccRcpt, [](CScript& s, CVoucher& v, Args a, Out r) { r.word = OnAccountType(v.hdr.type, true) && OnAccount(s, v, a, -1); }},
    {B::VouIsOnaccPay, [](CScript& s, CVoucher& v, Args a, Out r) { r.word = OnAccountType(v.hdr.type, true) && OnAccount(s, v, a, 1); }},
    {B::VouIsOnaccTran, [](CScript& s, CVoucher& v, Args a, Out r) { r.word = OnAccountType(v.hdr.type, true) && OnAccount(s, v, a, 0); }},
};
// clang-format on

class VoucherStoreBuiltins : public BuiltinProvider {
 public:
  VoucherStoreBuiltins() : BuiltinProvider(true) {}  // writes only its calls' own argument slots
  bool Run(CScript& s, int row, CallArgs& a, CallResult& r) override {
    r.word = 0;
    if (const BuiltinHandler* h = plain_.Find(row)) {
      h->run(s, a, r);
      return true;
    }
    const StoreVouHandler* h = onVoucher_.Find(row);
    if (!h) return false;
    if (CVoucher* v = VoucherOf(a.a[0])) h->run(s, *v, a, r);
    return true;
  }
  std::vector<int> Rows() const override {
    std::vector<int> rows = plain_.Rows();
    rows.insert(rows.end(), onVoucher_.Rows().begin(), onVoucher_.Rows().end());
    return rows;
  }

 private:
  HandlerIndex<BuiltinHandler> plain_{std::span<const BuiltinHandler>(kStoreHandlers)};
  HandlerIndex<StoreVouHandler> onVoucher_{std::span<const StoreVouHandler>(kStoreVouHandlers)};
};

class BooksFactory : public ObjectFactory {
 public:
  std::shared_ptr<ScriptObject> Create(CScript&, int type) override {
    if (type == kTypeVoucher) return std::make_shared<VoucherObject>(core::CompanyCtx().curDate);
    if (type == kTypeMatrix) return std::make_shared<MatrixObject>();
    if (type == kTypeExcel) return std::make_shared<ExcelObject>();
    return nullptr;
  }
};

}  // namespace

namespace {

// The custom voucher types of the open company: the "Select Custom Type"
// picker and the names.
VoucherSeams CustomTypeSeams() {
  VoucherSeams seams;
  seams.selectCustomType = [](int32_t baseType, int32_t& typeOut) -> int32_t {
    model::CusVouRec* rec = nullptr;
    int slot = -1;
    if (!model::CusVou().SelectForType(baseType, rec, slot) || !rec) return -1;
    typeOut = rec->vouType;
    return slot;
  };
  seams.customTypeName = [](int32_t index) { return model::CusVou().GetName(index); };
  return seams;
}

}  // namespace

VoucherSeams& GetVoucherSeams() {
  static VoucherSeams seams = CustomTypeSeams();
  return seams;
}

BuiltinProvider& VoucherStoreProvider() {
  static VoucherStoreBuiltins provider;
  return provider;
}

ObjectFactory& BooksObjectFactory() {
  static BooksFactory factory;
  return factory;
}

}  // namespace script
