// SundCalc: formulas, bases, rounding and item-tax entries, and the journal
// balancing of fixed entries.
#include "vouentry/sundcalc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusformula.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/text.h"
#include "vouentry/entry_amounts.h"

namespace vouentry {

namespace {

double Apply(char op, double acc, double x) {
  switch (op) {
    case '+': return core::ExactSum(acc, x);
    case '-': return core::ExactDifference(acc, x);
    case '*': return core::ExactProduct(acc, x);
    case '/': return core::AmtEq(x, 0, Dec()) ? 0 : acc / x;
    default: return x;  // '=': the first operand
  }
}
}  // namespace

SundCalc::SundCalc(std::array<model::CusVouEntry, model::kCusVouMaxEntries>& entries, int count,
                   const model::CVoucher& v, bool journal)
    : e_(entries), count_(std::clamp(count, 0, model::kCusVouMaxEntries)), v_(v), journal_(journal) {
  nItems = std::clamp(v.hdr.cISplit, 0, model::kMaxISplit);
  // The items' total in whole units of the last decimal: the figure the
  // lines show added up, whatever the order or the binary noise of a sum.
  // The quantities likewise, in millionths (finer than any unit's decimals).
  int64_t units = 0;
  __int128 millionths = 0;
  for (int n = 0; n < nItems; ++n) {
    units += core::AmtUnits(v.items[size_t(n)].amt, Dec());
    millionths += std::llround(v.items[size_t(n)].qty * 1e6);
  }
  spTotal = core::UnitsAmt(units, Dec());
  qty = core::ExactDecimal(millionths, 6);
}

// The running total after an amount: both on the company's decimals, so the
// sum is kept exact on them.
double SundCalc::AddTo(double total, double amount) {
  return core::UnitsAmt(core::AmtUnits(total, Dec()) + core::AmtUnits(amount, Dec()), Dec());
}

double SundCalc::EvalFormula(const std::string& formula, int m) const {
  // The tokens of model/custom/cusformula.h; any character other than a
  // word or an operator is an operand of value 0.
  double acc = 0, operand = 0;
  char pending = '=';
  auto value = [&](const std::string& t) -> double {
    if (model::IsFormulaNumber(t)) return std::atof(t.c_str());
    if (plat::EqualNoCase(t, "spTotal")) return std::fabs(spTotal);
    if (plat::EqualNoCase(t, "qty")) return std::fabs(qty);
    if (plat::EqualNoCase(t, "nItems")) return nItems;
    if (plat::EqualNoCase(t, "rTotal")) return m > 0 ? std::fabs(e_[size_t(m - 1)].runTotal) : std::fabs(spTotal);
    if (t.size() > 1 && (t[0] == 'a' || t[0] == 'A')) {
      const int k = model::FormulaSuffix(t, 1);
      return k >= 1 && k - 1 < m ? std::fabs(e_[size_t(k - 1)].selAmt) : 0;
    }
    if (t.size() > 4 && plat::EqualNoCase(t.substr(0, 4), "icus")) {
      const int k = model::FormulaSuffix(t, 4);
      if (k < 1 || v_.hdr.cISplit < 1) return 0;
      model::AccRec r;
      if (!model::AccList().GetAcc(v_.items[0].item, r)) return 0;
      return model::CusData().GetAmt(r.cusData, k - 1);
    }
    return 0;
  };
  size_t at = 0;
  for (model::FormulaToken t = model::NextFormulaToken(formula, at); t.kind != model::FormulaToken::kEnd;
       t = model::NextFormulaToken(formula, at)) {
    if (t.kind == model::FormulaToken::kWord) {
      operand = value(t.text);
    } else if (t.kind == model::FormulaToken::kOperator) {
      acc = Apply(pending, acc, operand);
      operand = 0;
      pending = t.text[0];
    } else {
      operand = 0;
    }
  }
  return Apply(pending, acc, operand);
}

double SundCalc::TaxMultiplier(int account) {
  model::AccRec r;
  if (account < 0 || !model::AccList().GetAcc(account, r)) return 0;
  return r.Tax().percent / 100;
}

double SundCalc::ItemTaxes(int account) const {
  const int type = v_.hdr.type;
  bool sale;
  if (type == model::kVtSales || type == model::kVtQuotationOut || type == model::kVtPOIn) sale = true;
  else if (type == model::kVtPurchase || type == model::kVtQuotationIn || type == model::kVtPOOut) sale = false;
  else return 0;
  // Each line's tax exactly, in units of 10^-(D + 8) (the line's last
  // decimal times millionths of a percent, over 100), summed and rounded
  // once: a sum of binary products lands a tie on either side.
  const int d = Dec();
  __int128 u = 0;
  for (int n = 0; n < nItems; ++n) {
    model::AccRec r;
    if (!model::AccList().GetAcc(v_.items[size_t(n)].item, r)) continue;
    const model::ItemInfo info = r.Item();
    const int taxes = std::clamp(sale ? info.taxSaleCount : info.taxPurcCount, 0, 5);
    for (int t = 0; t < taxes; ++t) {
      const model::ItemTax& tax = sale ? info.taxSale[size_t(t)] : info.taxPurc[size_t(t)];
      if (tax.acc == account)
        u += __int128(std::llabs(core::AmtUnits(v_.items[size_t(n)].amt, d))) * std::llround(tax.percent * 1e6);
    }
  }
  return core::ExactDecimal(u, d + 8);
}

double SundCalc::RawValue(int m, double rTotal) {
  model::CusVouEntry& e = e_[size_t(m)];
  switch (e.amtType) {
    case 0: return 0;
    case 1: return e.selAmt;
    case 2: {
      // The working multiplier, times its base exactly: a binary product of
      // a large total reads as a tie it is not.
      const double k = e.selPerc;
      const int b = e.amtBasedOn;
      if (b == 0) return core::ExactProduct(spTotal, k);
      if (b == 1) return core::ExactProduct(k, qty);
      if (b == 2) return core::ExactProduct(k, rTotal);
      if (b == 3) return k * nItems;
      if (b == 4) return m > 0 ? core::ExactProduct(k, e_[size_t(m - 1)].selAmt) : 0;
      if (b >= 5 && b <= 12) {
        // The entries summed in whole units of the last decimal first.
        const int count = b - 3;
        if (m < count) return 0;
        int64_t units = 0;
        for (int j = m - count; j < m; ++j) units += core::AmtUnits(e_[size_t(j)].selAmt, Dec());
        return core::ExactProduct(core::ExactDecimal(units, Dec()), k);
      }
      if (b >= 13 && b <= 21) {
        const int k2 = b - 13;
        return k2 < m ? core::ExactProduct(k, std::fabs(e_[size_t(k2)].selAmt)) : 0;
      }
      if (b == 22) return EvalFormula(e.formula, m);
      return 0;
    }
    case 3: {
      if (e.roundType == 0) {
        const double to = core::RoundNearest(rTotal, e.roundTo);
        negative_[size_t(m)] = to < rTotal ? 1 : 0;
        return std::fabs(to - rTotal);
      }
      const double to = e.roundType == 1 ? core::RoundUp(rTotal, e.roundTo) : core::RoundDown(rTotal, e.roundTo);
      return to - rTotal;
    }
    case 4: return ItemTaxes(e.selAcc);
    default: return 0;
  }
}

bool SundCalc::Signed(int m) const {
  const model::CusVouEntry& e = e_[size_t(m)];
  return e.signType == 1 || (e.signType == 2 && negative_[size_t(m)]);
}

void SundCalc::Recalc(int start) {
  start = std::clamp(start, 0, count_);
  double rTotal = spTotal;
  for (int m = 0; m < start; ++m) {
    rTotal = AddTo(rTotal, e_[size_t(m)].selAmt);
    e_[size_t(m)].runTotal = rTotal;
  }
  typedKept = 0;
  for (int m = start; m < count_; ++m) {
    model::CusVouEntry& e = e_[size_t(m)];
    double u = RawValue(m, rTotal);
    if (keepTyped && e.isEditAmt) {
      typedKept = 1;
    } else {
      if (e.amtType != 3 && e.roundTo != 0) u = core::RoundAmt(e.roundType, u, e.roundTo);
      e.selAmt = core::RoundDec(u, Dec());
    }
    e.selAmt = Signed(m) ? -std::fabs(e.selAmt) : std::fabs(e.selAmt);
    rTotal = AddTo(rTotal, e.selAmt);
    e.runTotal = rTotal;
  }
  if (!journal_) return;
  // The first balancing entry, wherever the pass started, takes what
  // balances the others (its own amount taken out). None: nothing assigned.
  int bal = -1;
  for (int m = 0; m < count_ && bal < 0; ++m)
    if (e_[size_t(m)].amtType == 0) bal = m;
  if (bal < 0) return;
  model::CusVouEntry& b = e_[size_t(bal)];
  double amt = -AddTo(rTotal, -b.selAmt);
  if ((b.signType == 1 && !core::AmtLt(amt, 0, Dec())) || (b.signType == 0 && core::AmtLt(amt, 0, Dec()))) amt = 0;
  b.selAmt = core::RoundDec(amt, Dec());
  double rt = spTotal;
  for (int m = 0; m < count_; ++m) {
    rt = AddTo(rt, e_[size_t(m)].selAmt);
    e_[size_t(m)].runTotal = rt;
  }
}

void SundCalc::SetTyped(int m, double value) {
  e_[size_t(m)].selAmt = Signed(m) ? -std::fabs(value) : std::fabs(value);
}

bool SundCalc::PositiveIsAdd() const {
  return !(model::IsVouType(v_.hdr.type) && model::kVouType[v_.hdr.type].side == 1);
}

void SundCalc::SetAdd(int m, bool add) { negative_[size_t(m)] = add != PositiveIsAdd() ? 1 : 0; }

std::string SundCalc::SignText(int m) const {
  const model::CusVouEntry& e = e_[size_t(m)];
  if (e.signType < 0 || e.signType > 2) return {};
  const bool neg = Signed(m);
  if (journal_) return neg ? "Cr" : "Dr";
  return neg != PositiveIsAdd() ? "Add" : "Less";
}

}  // namespace vouentry
