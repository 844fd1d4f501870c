// Built-ins that store, delete and test vouchers: VouAdd (with its item
// lines cooked first), VouUpdate and VouDelete through the store's own
// checks, the ledger and on-account tests, and the register totals. The
// entry dialog, export and numbering rows go through the seams their
// subsystems fill (without them they report nothing done).
#include <algorithm>
#include <functional>

#include "core/amount.h"
#include "core/company_context.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/cook.h"
#include "model/vouchers/vnum.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"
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
  double total = 0, adjusted = 0;
  for (int l = 0; l < v.hdr.cASplit; ++l) {
    const model::ASplit& line = v.lines[size_t(l)];
    if (line.acc != acc) continue;
    if (sign < 0 && !core::AmtLt(line.amt, 0, Dec())) continue;
    if (sign > 0 && !core::AmtLt(0, line.amt, Dec())) continue;
    total += line.amt;
    for (const model::OsbSplit& o : v.osbSplits[size_t(l)]) adjusted += o.amt;
  }
  const double unadjusted = total - adjusted;
  SetRefAmount(s, a.a[2], total);
  SetRefAmount(s, a.a[3], adjusted);
  SetRefAmount(s, a.a[4], unadjusted);
  return !core::AmtEq(unadjusted, 0, Dec());
}

bool OnAccountType(int type, bool wide) {
  if (type == 1 || type == 2 || type == 4) return true;
  return wide && (type == 13 || type == 14 || type == 22);
}

// The ledger view of a voucher for one account (VouCheckForAccLed).
bool CheckForAccLed(CScript& s, const CVoucher& v, CallArgs& a) {
  const int32_t acc = a.a[1].word;
  SetRefWord(s, a.a[6], -1);
  double sum = 0;
  bool found = false;
  int others = 0, credits = 0, debits = 0;
  int32_t firstCredit = -1, firstDebit = -1, descr = -1;
  for (int l = 0; l < v.hdr.cASplit; ++l) {
    const model::ASplit& line = v.lines[size_t(l)];
    if (line.acc == acc) {
      sum += line.amt;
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
  if (core::AmtEq(sum, 0, Dec())) {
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

class VoucherStoreBuiltins : public BuiltinProvider {
 public:
  bool Run(CScript& s, int row, CallArgs& a, CallResult& r) override {
    r.word = 0;
    switch (row) {
      case 184: {
        model::RegTotRec out;
        model::VouList().RefreshCounts();
        r.amount = 0;
        if (!model::VouList().SumRegTot(core::DateRange{a.a[1].word, a.a[2].word}, a.a[0].word, out)) return true;
        for (int t = 0; t < model::kVouTypeCount; ++t)
          if (a.a[0].word == -1 || a.a[0].word == t) r.amount += out.amount[t];
        return true;
      }
      case 211: {
        const VoucherSeams& seams = GetVoucherSeams();
        int32_t base = s.VarWord(a.a[1].ref);
        r.word = seams.selectCustomType ? seams.selectCustomType(a.a[0].word, base) : -1;
        if (r.word >= 0) SetRefWord(s, a.a[1], base);
        return true;
      }
      case 212: {
        const VoucherSeams& seams = GetVoucherSeams();
        r.text = seams.customTypeName && a.a[0].word >= 0 ? seams.customTypeName(a.a[0].word) : std::string();
        return true;
      }
      case 215: r.word = GetVoucherSeams().openDialog ? GetVoucherSeams().openDialog(a.a[0].word) : 0; return true;
      case 218: r.word = model::VouList().Delete(a.a[0].word, a.a[1].word) ? 1 : 0; return true;
      case 364: {
        const CVoucher* v = VoucherOf(a.a[0]);
        r.word = v && GetVoucherSeams().exportVoucher && GetVoucherSeams().exportVoucher(*v, a.a[1].object);
        return true;
      }
      case 412: r.text = NextNumber(a.a[0].word, a.a[1].text.value_or(""), a.a[2].text.value_or(""), a.a[3].word);
        return true;
      default: break;
    }
    CVoucher* v = VoucherOf(a.a[0]);
    if (row == 216) {
      v = VoucherOf(a.a[1]);
      r.word = v && model::VouList().Modify(a.a[0].word, *v) ? 1 : 0;
      return true;
    }
    if (row == 327) {
      r.word = v == nullptr;
      return true;
    }
    if (!v) return IsStoreRow(row);
    switch (row) {
      case 217:
        // Cooking fills the account lines from the item lines and puts the
        // header's party in line 0, so a voucher built line by line first
        // takes its party from its own line 0; the store's checks then decide.
        if (v->hdr.cASplit > 0) {
          v->hdr.party = v->lines[0].acc;
          v->hdr.amtParty = v->lines[0].amt;
        }
        r.word = model::MakeAccLines(*v) && model::VouList().Add(*v, 1, 0) ? 1 : 0;
        return true;
      case 326: r.word = HasLine(*v, [&](int acc) { return acc == a.a[1].word; }); return true;
      case 328: r.word = !core::AmtEq(v->hdr.amtParty + v->hdr.osbAmt, 0, Dec()); return true;
      case 329: r.word = OnAccountType(v->hdr.type, false) && OnAccount(s, *v, a, 0); return true;
      case 330: {
        const model::VouType* t = model::GetVouType(v->hdr.type);
        r.word = t && (t->classBits & model::kVcPostAcc);
        return true;
      }
      case 331: r.word = HasItem(*v, [&](int item) { return item == a.a[1].word; }); return true;
      case 332: r.word = HasItemsPosted(*v); return true;
      case 333: r.word = HasItem(*v, [&](int item) { return item >= 0 && model::AccList().IsUnder(item, a.a[1].word); }); return true;
      case 334: r.word = HasLine(*v, [&](int acc) { return acc >= 0 && model::AccList().IsUnder(acc, a.a[1].word); }); return true;
      case 335: r.word = ItemPosted(*v, a.a[1].word); return true;
      case 339: r.word = CheckForAccLed(s, *v, a); return true;
      case 353: r.word = OnAccountType(v->hdr.type, true) && OnAccount(s, *v, a, -1); return true;
      case 354: r.word = OnAccountType(v->hdr.type, true) && OnAccount(s, *v, a, 1); return true;
      case 355: r.word = OnAccountType(v->hdr.type, true) && OnAccount(s, *v, a, 0); return true;
      default: return false;
    }
  }

 private:
  // GetNextVNum: the series of the named custom type of the type, else of
  // the named cash counter configuration, else the type's standard series;
  // peeked, never taken. Empty for a manual series or a type out of range.
  static std::string NextNumber(int32_t type, const std::string& counter, const std::string& cusType, int32_t date) {
    if (!model::IsVouType(type)) return std::string();
    const int32_t cus = cusType.empty() ? -1 : model::CusVou().Find(cusType, type);
    const int32_t cc = cus != -1 || counter.empty() ? -1 : model::CcConfig().FindByName(counter);
    std::string number;
    model::VNum().PeekNumberFor(type, cus, cc, date, number);
    return number.substr(0, 25);
  }
  static bool IsStoreRow(int row) {
    return row == 217 || (row >= 326 && row <= 335) || row == 339 || (row >= 353 && row <= 355);
  }
  static bool HasLine(const CVoucher& v, const std::function<bool(int)>& test) {
    for (int l = 0; l < v.hdr.cASplit; ++l)
      if (test(v.lines[size_t(l)].acc)) return true;
    return false;
  }
  static bool HasItem(const CVoucher& v, const std::function<bool(int)>& test) {
    for (int l = 0; l < v.hdr.cISplit; ++l)
      if (test(v.items[size_t(l)].item)) return true;
    return false;
  }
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
